/*
 * Supplies the callback that creates the delete-objects builder and the collector's settings, then
 * reads the collected objects back from that builder when the collector raises an event. The
 * update only warns; it removes nothing itself.
 */
#include "RoutingUI_DeleteObjects.hpp"

#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/RoutingMessages.hpp"

#include <set>

namespace Velt::RoutingUI {

void DeleteObjects::implement_init(void* initObject) {
    StartWithPreselection(
        initObject,
        [](tag_t part, int count, tag_t* objects, tag_t* builder) {
            return JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                ->CreateDeleteObjectsBuilder(part, count, objects, builder);
        },
        "RoutingUI_DeleteObjects", 61, "DeleteObjectsBuilder");
}

void DeleteObjects::set_default_configuration() {
    ConfigureCollector("Delete Routing Objects", {"Select routing objects to delete", 1, 107});
}

OM::UpdateResult DeleteObjects::update() {
    OM::UpdateResult result(0);
    if (!m_objectCollector || ask_event(m_objectCollector) == 0)
        return result;
    auto* builder = dynamic_cast<Routing::DeleteObjectsBuilder*>(GetBuilder());
    if (!builder)
        return result;
    const std::vector<tag_t> collected = builder->GetObjectCollector()->GetObjects();
    if (collected.empty())
        return result;
    // Being a set, it holds a part once even when several collected instances resolve to the same
    // part occurrence.
    std::set<tag_t> parts;
    for (tag_t object : collected) {
        int type = 0;
        RM_ask_entity_type(object, &type);
        // An instance is swapped for its part occurrence because the test below works on
        // occurrences. Other objects enter unchanged, and those that are no occurrence drop out at
        // that test.
        const tag_t part = type == EntityType::Instance ? OCC_ask_part_occ_of_instance_tol(object) : object;
        if (part != NULL_TAG)
            parts.insert(part);
    }
    for (tag_t part : parts) {
        if (OCC_is_occurrence_p(TAG_ask_pointer_of_tag(part)) &&
            ROUTE_part_has_overstockdefining_dependent_rcps(part)) {
            UI_ROUTE_simplify_deletes_overstock_message("DeleteObjectsOverStockDeleteMsg",
                                                        "Delete Routing Objects");
            // One message serves the whole selection, so the search ends at the first part that
            // qualifies.
            break;
        }
    }
    return OM::UpdateResult(1);
}

} // namespace Velt::RoutingUI
