/*
 * Creates the builders for fitting overstock and for its faces. The faces builder needs only a
 * part, while the fitting builder can also be given an existing overstock to edit.
 */
#include "geom/Geometry.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateOverstockFacesBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateOverstockFacesBuilder", part, builder,
                     [&] { return new OverstockFacesBuilder(part); });
}

int RouteManager::CreateFittingOverstockBuilder(tag_t part, tag_t edited, tag_t* builder) {
    return Invoke("CreateFittingOverstockBuilder", {JAM::TagValue{part}, JAM::TagValue{edited}}, [&] {
        if (!builder)
            return 1;
        // NULL_TAG is accepted and means no existing overstock; any other tag must name a
        // FittingOverstock.
        if (edited != NULL_TAG && !Geom::Find<FittingOverstock>(edited))
            return Geom::BadObjectCode;
        *builder = (new FittingOverstockBuilder(part, edited))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
