/*
 * Makes splines for tests and hands back only their tags: one through given points with optional
 * end directions, one as a segment between two control points.
 */
#include "control/GeometryControl.hpp"
#include "control/model.hpp"
#include "geom/InterpolatingSpline.hpp"

namespace hostsim {

using namespace Velt;

tag_t Geometry::splineThrough(const std::vector<Point3>& points, std::optional<Vector3> startDirection,
                              std::optional<Vector3> endDirection, tag_t part) {
    return Geom::CreateInterpolatingSpline(part, points, startDirection, endDirection)->Tag();
}

tag_t Model::spline(tag_t fromControlPoint, tag_t toControlPoint, const host::SplineShape& shape) {
    const auto* from = Geom::Find<ROUTE_control_point>(fromControlPoint);
    // The first control point decides the part; if the tag finds none, the part passed on is
    // NULL_TAG.
    const tag_t part = from ? from->Part() : NULL_TAG;
    return host::CreateSplineSegment(part, fromControlPoint, toControlPoint, shape)->Tag();
}

} // namespace hostsim
