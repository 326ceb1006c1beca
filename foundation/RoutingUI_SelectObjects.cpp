/*
 * Turns a preselected set of tags into a builder, attaches it to the dialog and creates the block
 * tree, and separately hands one command's cue, scope and route types to the collector block.
 */
#include "RoutingUI_SelectObjects.hpp"

#include "RoutingUI_Utilities.hpp"

#include "part/Assembly.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"

#include <set>

namespace Velt::RoutingUI {

int SelectObjects::step_status(UICOMP*) {
    return m_objectCollector ? m_objectCollector->step_status(nullptr) : UICOMP::step_status(nullptr);
}

void SelectObjects::StartWithPreselection(void* initObject, const CreateBuilder& create, const char* stem,
                                          int line, const char* builderClass) {
    // Without a preselection, create still runs and receives count 0 with a null array.
    int count = 0;
    tag_t* objects = nullptr;
    if (auto* preselected = static_cast<std::set<tag_t>*>(initObject)) {
        CopyTagSetToArray(*preselected, &count, &objects);
        // The caller's set ends up empty, while its tags live on in the copied array.
        preselected->clear();
    }
    tag_t builder = NULL_TAG;
    int status = 0;
    try {
        status = create(CONTEXT_ask_work_part(), count, objects, &builder);
    } catch (...) {
        // The copied array belongs to this method, so it is freed here too before the exception
        // travels on.
        SM_free(objects);
        throw;
    }
    SM_free(objects);
    // A zero status without a builder is a failed creation too: the dialog cannot work without one.
    AttachCreatedBuilder<Routing::SelectObjectsBuilder>(this, status, builder, builderClass, stem, line);
    create_tree(false);
}

void SelectObjects::ConfigureCollector(const char* title, const CollectorSetup& setup) {
    set_title(title);
    // Without a collector block, only the dialog title is set.
    RouteObjectCollector* collector = m_objectCollector;
    if (!collector)
        return;
    collector->set_with_group(true);
    collector->set_title("Select Routing Objects");
    collector->SetSelectionLabel("Select Routing Objects");
    collector->SetSelectionTooltip("Routing Object");
    collector->SetSelectionCue(setup.cue);
    collector->SetSelectionScope(setup.scope);
    collector->SetRouteTypes(setup.routeTypes);
    // This is the method flag 1, not a method list position.
    collector->SetSelectionMethod(RouteMethodStandard);
}

} // namespace Velt::RoutingUI
