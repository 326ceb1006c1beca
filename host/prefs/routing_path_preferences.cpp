#include "base/ScriptedFailures.hpp"
#include "prefs/RoutingPathPreferencesState.hpp"

#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"

namespace Velt::host {
RoutingPathPreferencesState& routingPathPreferences() {
    static RoutingPathPreferencesState state;
    return state;
}
} // namespace Velt::host

using Velt::host::routingPathPreferences;

int ROUTE_ask_prefs_down_dir(tag_t part, tag_t* direction) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_prefs_down_dir"))
        return *s;
    if (!direction)
        return 1;
    *direction = NULL_TAG;
    const tag_t owner = part != NULL_TAG ? part : CONTEXT_ask_work_part();
    if (owner == NULL_TAG)
        return 1;
    auto& state = routingPathPreferences();
    tag_t& known = state.downDirections[owner];
    const auto* existing = Velt::Geom::Find<Velt::Geom::Direction>(known);
    if (!existing || Velt::Math::Norm(existing->Vector() - Velt::Math::Unit(state.down)) > 1e-12)
        known = Velt::Geom::CreateDirection(owner, {}, state.down)->Tag();
    *direction = known;
    return 0;
}

const char* ROUTE_ask_app_view_default_stock_offset_exp(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_default_stock_offset_exp"))
        return nullptr;
    const auto& text = routingPathPreferences().defaultStockOffsetExpression;
    return view && text ? text->c_str() : nullptr;
}

int ROUTE_ask_prefs_stock_style(void) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_prefs_stock_style"))
        return 0;
    return routingPathPreferences().stockStyle;
}
