/*
 * Builds spline segments between two route control points and finds the control point at a
 * position. CreateSplineSegment reads both end positions, has SplineCurvePoints assemble the point
 * list, makes the curve from it and registers the result as a segment between the two tags. The
 * shape's byPoles flag decides whether the points serve as poles or as points to interpolate.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "om/OMState.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"

namespace Velt::host {

namespace {
Math::Point3 controlPointPosition(tag_t tag) {
    const auto* cp = Geom::Find<ROUTE_control_point>(tag);
    if (!cp)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a route control point", tag);
    return cp->GetPosition();
}
} // namespace

// Poles come out as start, start tangent pole, inner points, end tangent pole, end. A direction
// gives only its heading: from (0,0,0) to (9,0,0) with start direction (0,2,0), the extra pole is
// (0,3,0), a third of the chord away.
std::vector<Math::Point3> SplineCurvePoints(const Math::Point3& start, const Math::Point3& end,
                                            const SplineShape& shape) {
    std::vector<Math::Point3> points{start};
    if (shape.byPoles) {
        const double third = Math::Distance(start, end) / 3.0;
        if (shape.startDirection && Math::Norm(*shape.startDirection) > Geom::DistanceTolerance)
            points.push_back(start + Math::Unit(*shape.startDirection) * third);
        points.insert(points.end(), shape.inner.begin(), shape.inner.end());
        if (shape.endDirection && Math::Norm(*shape.endDirection) > Geom::DistanceTolerance)
            points.push_back(end - Math::Unit(*shape.endDirection) * third);
    } else {
        points.insert(points.end(), shape.inner.begin(), shape.inner.end());
    }
    points.push_back(end);
    return points;
}

Geom::Curve* CreateSplineSegment(tag_t part, tag_t from, tag_t to, const SplineShape& shape) {
    const Math::Point3 start = controlPointPosition(from);
    const Math::Point3 end = controlPointPosition(to);
    // SplineCurvePoints would skip a zero-length direction silently, so it is rejected here,
    // before the curve is made.
    for (const auto* direction : {&shape.startDirection, &shape.endDirection}) {
        if (shape.byPoles && *direction && Math::Norm(**direction) <= Geom::DistanceTolerance)
            ERROR_raise("route", __LINE__, Geom::BadObjectCode, "A spline end direction has no length");
    }
    const std::vector<Math::Point3> points = SplineCurvePoints(start, end, shape);
    Geom::Curve* curve = shape.byPoles ? static_cast<Geom::Curve*>(Geom::CreateSpline(part, points))
                                       : Geom::CreateInterpolatingSpline(part, points, shape.startDirection,
                                                                         shape.endDirection);
    RecordCreated(curve);
    MakeSegment(curve->Tag(), from, to);
    return curve;
}

// Among points within tolerance the lowest tag wins, so the answer does not depend on the order of
// the live objects. NULL_TAG means none matched.
tag_t FindControlPointAt(tag_t part, const Math::Point3& at) {
    tag_t found = NULL_TAG;
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* cp = dynamic_cast<const ROUTE_control_point*>(object);
        if (cp && cp->Part() == part &&
            Math::Distance(cp->GetPosition(), at) <= ROUTE_ask_length_tolerance() &&
            (found == NULL_TAG || cp->Tag() < found))
            found = cp->Tag();
    }
    return found;
}

} // namespace Velt::host
