/*
 * Creates an overstock builder, either for a new overstock or for an existing one.
 */
#include "geom/Geometry.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateOverstockBuilder(tag_t part, tag_t edited, tag_t* builder) {
    return Invoke("CreateOverstockBuilder", {JAM::TagValue{part}, JAM::TagValue{edited}}, [&] {
        if (!builder)
            return 1;
        // NULL_TAG means nothing is being edited; any other tag must name a ROUTE_overstock, or no
        // builder is made.
        if (edited != NULL_TAG && !Geom::Find<ROUTE_overstock>(edited))
            return Geom::BadObjectCode;
        *builder = (new OverstockBuilder(part, edited))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
