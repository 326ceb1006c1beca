// Runs and their objects: the run a routing object belongs to, and the picks that stand for a run.
#include "RoutingUI_Utilities_Runs.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "routing/Route.hpp"
#include "routing/SplitDuct.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt::RoutingUI {

// Finds the run behind a routing object and sets up the selection block that picks such objects.
// The entity type decides the way: a component is searched through its ports, each turned into its
// extract port first, while other objects are asked for their owning run directly. A failed host
// query ends as type 0, an empty port list or a null run, not as an error.
int HostEntityType(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

std::vector<tag_t> ExtractedPortsOf(tag_t object) {
    int count = 0;
    tag_t* ports = nullptr;
    const int status = ROUTE_ask_object_ports(object, &count, &ports);
    // Takes hold of the host's array before the status is looked at, so that both returns below
    // release it.
    const HostTags release(ports);
    std::vector<tag_t> extracted;
    if (status != 0)
        return extracted;
    for (int i = 0; i < count; ++i)
        extracted.push_back(ROUTE_ask_extract_port_of_occ(ports[i]));
    return extracted;
}

tag_t RunOfRoutingObject(tag_t object) {
    if (object == NULL_TAG)
        return NULL_TAG;
    if (HostEntityType(object) == EntityType::Component) {
        // Ports without an extract port are passed over, and the first port with an owning run
        // decides. With the ports null, one without a run and one on run R, the answer is R, and
        // later ports are not asked for their run.
        for (tag_t port : ExtractedPortsOf(object))
            if (const tag_t run = port == NULL_TAG ? NULL_TAG : ROUTE_run_return_owning_run(port))
                return run;
        return NULL_TAG;
    }
    return ROUTE_run_return_owning_run(object);
}

void SetUpRunSelection(UICOMP_selection* selection, RunSelectionOrder order, int scope, const char* label,
                       const char* cue, const char* tooltip) {
    static constexpr int kRunPickTypes[] = {EntityType::Component, EntityType::ControlPoint, EntityType::Port,
                                            EntityType::Stock, EntityType::Line};
    static constexpr int kRunPickSubtypes[] = {EntitySubtype::StockBody};
    // The two orders differ in more than the scope: icon, label and cue change places too. Keep
    // both sequences when adding a property.
    const bool scopeFirst = order == RunSelectionOrder::ScopeFirst;
    SEL_filter_s* filter = selection->ask_filter();
    if (scopeFirst)
        selection->set_scope(scope);
    // Everything is switched off first, so that the filter admits only what the next two calls
    // enable.
    SEL_disable_all_types(filter);
    SEL_enable_rm_types(filter, static_cast<int>(std::size(kRunPickTypes)), kRunPickTypes);
    // Solids are not among the types above; they come in through this subtype alone, so faces,
    // edges and other bodies stay out.
    SEL_enable_rm_subtypes(filter, EntityType::Solid, static_cast<int>(std::size(kRunPickSubtypes)),
                           kRunPickSubtypes);
    if (scopeFirst) {
        selection->set_icon("run_manage");
        UI::FW::SetStringProperty(selection, "Label", label);
        UI::FW::SetStringProperty(selection, "Cue", cue);
        selection->set_tooltip_string(tooltip);
        return;
    }
    selection->set_scope(scope);
    UI::FW::SetStringProperty(selection, "Cue", cue);
    UI::FW::SetStringProperty(selection, "Label", label);
    selection->set_tooltip_string(tooltip);
    selection->set_icon("run_manage");
}

} // namespace Velt::RoutingUI
