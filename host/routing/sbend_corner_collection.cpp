/*
 * Builds an S-shaped spline between two points from four poles: the points themselves and one
 * inner pole standing out from each along its direction. The radius and the type set how far the
 * inner poles stand out, and input that allows no such curve gets an error code instead. The class
 * is registered by name so that it can be created through the interface registry.
 */
#include "base/RoutingErrorCodes.hpp"
#include "geom/Spline.hpp"
#include "routing/CornerGeometryState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SBendCornerCollection.hpp"

namespace Velt::Routing {

namespace {
// How far each end's pole stands out along its direction, as a share of the radius: the types
// with a straight portion between their arcs (2, 3, 5) draw it tighter.
constexpr double kHandle[] = {1.0, 0.5, 0.5, 0.75, 0.5};
} // namespace

int SBendCornerCollection::CreateSBendCurve(tag_t part, const Math::Point3& pointA,
                                            const Math::Point3& pointB, const Math::Vector3& directionA,
                                            const Math::Vector3& directionB, double radius, int type,
                                            tag_t* curve) {
    return Invoke(
        "CreateSBendCurve",
        {JAM::TagValue{part}, pointA, pointB, directionA, directionB, radius, static_cast<long long>(type)},
        [&] {
            if (!curve)
                return 1;
            *curve = NULL_TAG;
            const double tolerance = host::routing().lengthTolerance;
            const Math::Vector3 uA = Math::Unit(directionA);
            const Math::Vector3 uB = Math::Unit(directionB);
            // The type range check comes first because the type indexes a five-entry table below.
            // The dot product demands that B lies ahead of A: from the origin along +X, a B at
            // (-5, 3, 0) gives -5 and is refused.
            if (type < 1 || type > 5 || host::cornerGeometry().failingSBendTypes.count(type) ||
                radius <= tolerance || Math::Norm(uA) == 0.0 || Math::Norm(uB) == 0.0 ||
                Math::Distance(pointA, pointB) < tolerance || Math::Dot(pointB - pointA, uA) <= 0.0)
                return ROUTE_ERR_NO_SBEND_SOLUTION;
            // Types count from 1 and the table from 0: type 4 with radius 10 reads entry 3 and
            // gives 0.75 * 10 = 7.5.
            const double handle = kHandle[type - 1] * radius;
            *curve =
                Geom::CreateSpline(part, {pointA, pointA + handle * uA, pointB + handle * uB, pointB})->Tag();
            Result(JAM::TagValue{*curve});
            return 0;
        });
}

namespace {
JAM::InterfaceRegistration sBendCornerCollection("Routing.SBendCornerCollection",
                                                 [] { return new SBendCornerCollection(); });
} // namespace

} // namespace Velt::Routing
