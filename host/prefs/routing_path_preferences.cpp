/*
 * Keeps the routing path preferences in one shared state, which the journalled setters write and
 * the queries read. The setters fill the corner preference and answer 1 without writing when an
 * argument is refused. The down direction is made on demand as an object in the part, and its tag
 * is remembered per part.
 */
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
    // A reference into the state: assigning it below also updates the tag remembered for this
    // part.
    tag_t& known = state.downDirections[owner];
    const auto* existing = Velt::Geom::Find<Velt::Geom::Direction>(known);
    // Makes a new direction when none is found or the preference has turned. Comparing against the
    // unit vector ignores length: with a stored (0, 0, -1), a down of (0, 0, -2) gives a
    // difference of 0 and the tag is reused.
    if (!existing || Velt::Math::Norm(existing->Vector() - Velt::Math::Unit(state.down)) > 1e-12)
        known = Velt::Geom::CreateDirection(owner, {}, state.down)->Tag();
    *direction = known;
    return 0;
}

// A null view gives null here instead of raising, and so does an unset expression.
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

namespace Velt::Preferences {

RoutingPath* RoutingPath::Get() {
    static RoutingPath preferences;
    return &preferences;
}

int RoutingPathInterface::SetCornerType(RoutingPath* preferences, int cornerType) {
    return Invoke("SetCornerType", {static_cast<long long>(cornerType)}, [&] {
        if (!preferences || cornerType < -1 || cornerType > 2)
            return 1;
        // Type 2 is stored as 4, while -1, 0 and 1 are stored as given, so readers of the corner
        // must expect 4 and not 2.
        routingPathPreferences().corner.corner = cornerType == 2 ? 4 : cornerType;
        return 0;
    });
}

int RoutingPathInterface::SetBendMethod(RoutingPath* preferences, int bendMethod) {
    return Invoke("SetBendMethod", {static_cast<long long>(bendMethod)}, [&] {
        if (!preferences || bendMethod < 0 || bendMethod > 2)
            return 1;
        routingPathPreferences().bendMethod = bendMethod;
        // Keeps the flag in step with the method: 1 sets it, 0 and 2 clear it.
        routingPathPreferences().corner.byRatio = bendMethod == 1;
        return 0;
    });
}

// Zero is accepted. Setting a radius does not switch the bend method, so a radius and a ratio can
// be held at once.
int RoutingPathInterface::SetBendRadius(RoutingPath* preferences, double radius) {
    return Invoke("SetBendRadius", {radius}, [&] {
        if (!preferences || radius < 0.0)
            return 1;
        routingPathPreferences().corner.radius = radius;
        return 0;
    });
}

int RoutingPathInterface::SetBendRatio(RoutingPath* preferences, double ratio) {
    return Invoke("SetBendRatio", {ratio}, [&] {
        if (!preferences || ratio < 0.0)
            return 1;
        routingPathPreferences().corner.ratio = ratio;
        return 0;
    });
}

// The name is not looked up here; ROUTE_ask_corner_pref_table_rad answers 1 later if no table has
// it.
int RoutingPathInterface::SetBendTableName(RoutingPath* preferences, const char* tableName) {
    return Invoke("SetBendTableName", {std::string(tableName ? tableName : "")}, [&] {
        if (!preferences || !tableName)
            return 1;
        routingPathPreferences().corner.bendTableName = tableName;
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration routingPathInterface("Preferences.RoutingPath",
                                                [] { return new RoutingPathInterface(); });
} // namespace

} // namespace Velt::Preferences
