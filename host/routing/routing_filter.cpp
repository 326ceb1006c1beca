/*
 * Decides whether a selection filter admits a routing object, and installs that decision as the
 * routing admission hook while statics are initialized. Segments are judged first by detail type
 * or flag; other objects go by their entity type.
 */
#include "routing/Route.hpp"
#include "selection/RoutingFilter.hpp"
#include "selection/Selection.hpp"

namespace Velt::host {

namespace {

bool admitsRoutingObject(const SEL_filter_s& filter, tag_t object, int type) {
    if (ROUTE_is_segment(object)) {
        // Arcs match the arc detail and any other segment type the line detail. The segment flag
        // admits both, even when the filter has no triples.
        const int detail = type == EntityType::Arc ? EntityDetail::ArcSegment : EntityDetail::LineSegment;
        for (const SEL_filter_triple_s& t : filter.triples) {
            if (t.detail == detail || (filter.routeFlags & SEL_ROUTE_SEGMENTS))
                return true;
        }
        return (filter.routeFlags & SEL_ROUTE_SEGMENTS) != 0;
    }
    const unsigned flags = filter.routeFlags;
    switch (type) {
    case EntityType::ControlPoint:
        return flags & SEL_ROUTE_CONTROL_POINTS;
    case EntityType::Port:
        return flags & SEL_ROUTE_PORTS;
    case EntityType::Corner:
        return flags & SEL_ROUTE_CORNERS;
    case EntityType::Stock:
        return flags & SEL_ROUTE_STOCK;
    case EntityType::FittingOverstock:
        return flags & SEL_ROUTE_FITTING_OVERSTOCK;
    case EntityType::Component:
        // The flag alone is not enough: an ordinary component must also be a route object.
        return (flags & SEL_ROUTE_COMPONENTS) && ROUTE_is_route_object(object);
    default:
        // A body that stock sweeps answers the routing subtype of stock bodies as well.
        if (filter.subtypes.count({EntityType::Stock, EntitySubtype::StockBody}) &&
            ROUTE_is_body_stock(object))
            return true;
        return (flags & SEL_ROUTE_STOCK) && (ROUTE_is_body_stock(object) || ROUTE_is_segment_stock(object));
    }
}

// The variable exists so that its initializer runs the installation; the comma expression supplies
// its value.
const bool installed = (InstallRoutingAdmission(&admitsRoutingObject), true);

} // namespace

} // namespace Velt::host
