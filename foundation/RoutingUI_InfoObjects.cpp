/*
 * Turns the collected routing objects into a set of reportable objects and passes them to the
 * listing window on apply. Each collected object is first resolved to the work part, then kept,
 * replaced by related objects or dropped according to its entity type. The set merges duplicates,
 * so picking a stock together with one of its bodies lists that body once.
 */
#include "RoutingUI_InfoObjects.hpp"

#include "RoutingUI_Utilities.hpp"

#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/ObjectInfo.hpp"

namespace Velt::RoutingUI {

void InfoObjects::implement_init(void* initObject) {
    StartWithPreselection(
        initObject,
        [](tag_t part, int count, tag_t* objects, tag_t* builder) {
            return JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                ->CreateInfoObjectsBuilder(part, count, objects, builder);
        },
        "RoutingUI_InfoObjects", 67, "InfoObjectsBuilder");
}

void InfoObjects::set_default_configuration() {
    ConfigureCollector("Routing Objects Information", {"Select routing objects", 8, 511});
}

void InfoObjects::AddReportObjects(tag_t collected, std::set<tag_t>& report) {
    if (!TAG_ask_pointer_of_tag(collected))
        return;
    // Everything below works on the work-part object, so a pick without one adds nothing.
    const tag_t object = ROUTE_ask_object_in_work(collected);
    if (object == NULL_TAG)
        return;
    int type = 0;
    RM_ask_entity_type(object, &type);
    switch (type) {
    case EntityType::Point:
    case EntityType::ControlPoint:
    case EntityType::Port:
        report.insert(object);
        break;
    case EntityType::Line:
    case EntityType::Arc:
    case EntityType::Spline:
        // Curves that are no route segment are left out of the report.
        if (ROUTE_is_segment(object))
            report.insert(object);
        break;
    case EntityType::Component:
        // Only components whose instance belongs to the work part itself are kept. If the work
        // part holds subassembly B and B holds C, the instance of C lies in B, so C is skipped.
        if (PART_ask_part_of_object(OCC_ask_instance_of_part_occ(object)) == CONTEXT_ask_work_part())
            report.insert(object);
        break;
    case EntityType::Instance:
        report.insert(OCC_ask_part_occ_of_instance(object));
        break;
    case EntityType::Solid:
    case EntityType::FacetBody:
        // A body counts only when it carries stock or a fitting overstock; either one is enough.
        if (ROUTE_ask_object_stock(object) != NULL_TAG ||
            Routing::FittingOverstockUtils::AskObjectFittingOverstock(object) != NULL_TAG)
            report.insert(object);
        break;
    case EntityType::FittingOverstock: {
        std::vector<tag_t> bodies;
        Routing::FittingOverstockUtils::AskFittingOverstockBodies(object, bodies);
        report.insert(bodies.begin(), bodies.end());
        break;
    }
    // A stock is represented by its bodies, not by itself. The returned array must be released
    // here once its tags are in the set, and null entries are passed over.
    case EntityType::Stock: {
        int count = 0;
        tag_t* bodies = nullptr;
        ROUTE_stock_ask_bodies(object, &count, &bodies);
        for (int i = 0; i < count; ++i) {
            if (bodies[i] != NULL_TAG)
                report.insert(bodies[i]);
        }
        SM_free(bodies);
        break;
    }
    default:
        break;
    }
}

int InfoObjects::on_apply() {
    std::set<tag_t> report;
    if (auto* builder = dynamic_cast<Routing::InfoObjectsBuilder*>(GetBuilder())) {
        for (tag_t collected : builder->GetObjectCollector()->GetObjects())
            AddReportObjects(collected, report);
    }
    int count = 0;
    tag_t* objects = nullptr;
    // The array follows the set's tag order, not the order of picking. The listing call is made
    // even when the report is empty.
    CopyTagSetToArray(report, &count, &objects);
    try {
        bui_Object_ListInfo_odb(objects, count);
    } catch (...) {
        // Releases the array before passing the exception on, so the caller still sees the failure
        // and nothing leaks.
        SM_free(objects);
        throw;
    }
    // The listing window copies what it lists.
    SM_free(objects);
    return 0;
}

} // namespace Velt::RoutingUI
