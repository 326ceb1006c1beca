#include "geom/Geometry.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateSplinePathBuilder(tag_t part, tag_t spline, tag_t* builder) {
    return Invoke("CreateSplinePathBuilder", {JAM::TagValue{part}, JAM::TagValue{spline}}, [&] {
        if (!builder)
            return 1;
        if (spline != NULL_TAG && !Geom::Find<Geom::Curve>(spline))
            return Geom::BadObjectCode;
        *builder = MakeSplinePathBuilder(part, spline)->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
