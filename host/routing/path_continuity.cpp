/*
 * Works out how segments meet at control points: which point lies at a position or under a port,
 * which segments refer to it, and whether two segments run straight through it. The lookups by
 * position share one nearest-point search. The continuity check compares the directions in which
 * two segments leave their common point. A curve that is not registered in the routing state does
 * not count as a segment.
 */
#include "routing/PathContinuity.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

#include <cmath>

namespace {

using namespace Velt;

// The unit direction of the segment leaving the control point, or zero when it does not end
// there.
Math::Vector3 leaving(tag_t segment, tag_t controlPoint) {
    const auto* curve = Geom::Find<Geom::Curve>(segment);
    if (!curve || !host::routing().segments.count(segment))
        return {};
    if (host::SegmentEnd(segment, 0) == controlPoint)
        return Math::Unit(curve->DerivativeAt(curve->Start()));
    // The derivative at the curve's end points out of the segment, so it is negated to lead from
    // the control point back into it.
    if (host::SegmentEnd(segment, 1) == controlPoint)
        return Math::Unit(-curve->DerivativeAt(curve->End()));
    return {};
}

// The control point of the part nearest to the position within the tolerance, or null.
tag_t nearestControlPoint(tag_t part, const Math::Point3& position, double tolerance) {
    tag_t best = NULL_TAG;
    // Starting from the tolerance with an inclusive comparison accepts a point exactly at the
    // limit. Of two equally near points, the later one wins.
    double bestDistance = tolerance;
    for (tag_t cp : host::PartControlPoints(part)) {
        const double d = Math::Distance(Geom::Find<ROUTE_control_point>(cp)->GetPosition(), position);
        if (d <= bestDistance) {
            best = cp;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

extern "C" {

// Finding no control point is a success too: the result is 0 and the output null.
int ROUTE_find_rcp_at_position(const Math::Point3* position, double tolerance, tag_t* controlPoint) {
    if (auto s = host::ScriptedStatus("ROUTE_find_rcp_at_position"))
        return *s;
    if (!position || !controlPoint)
        return 1;
    *controlPoint = nearestControlPoint(CONTEXT_ask_work_part(), *position, tolerance);
    return 0;
}

tag_t ROUTE_ask_port_coincident_rcp(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_ask_port_coincident_rcp"))
        return NULL_TAG;
    const auto* p = Geom::Find<ROUTE_port>(port);
    if (!p)
        return NULL_TAG;
    // A recorded control point wins over the search by position, even if another lies nearer.
    if (p->GetControlPoint() != NULL_TAG)
        return p->GetControlPoint();
    return nearestControlPoint(p->Part(), p->GetPosition(), host::routing().lengthTolerance);
}

bool ROUTE_path_check_C1(tag_t segment1, tag_t segment2, tag_t controlPoint, const char*) {
    if (host::ScriptedEmpty("ROUTE_path_check_C1"))
        return false;
    // Both directions lead away from the point, so a straight passage makes them opposite: (1,0,0)
    // and (-1,0,0) have dot product -1 and no cross product. At a right angle the dot product is 0
    // and the check fails.
    const Math::Vector3 a = leaving(segment1, controlPoint);
    const Math::Vector3 b = leaving(segment2, controlPoint);
    if (segment1 == segment2 || Math::Norm(a) == 0.0 || Math::Norm(b) == 0.0)
        return false;
    // Opposite directions within a small angle: the path goes straight on through the point.
    return Math::Dot(a, b) < 0.0 && Math::Norm(Math::Cross(a, b)) <= 1e-6;
}
}

namespace Velt::Routing {

bool IsSegmentLinear(tag_t segment) {
    if (host::ScriptedEmpty("Routing::IsSegmentLinear"))
        return false;
    return host::routing().segments.count(segment) > 0 && Geom::Find<Geom::Line>(segment) != nullptr;
}

void GetReferencingSegments(tag_t controlPoint, std::vector<tag_t>& segments) {
    host::ScriptedRaise("Routing::GetReferencingSegments");
    segments.clear();
    auto found = host::routing().segmentsAt.find(controlPoint);
    if (found != host::routing().segmentsAt.end())
        segments = found->second;
}

} // namespace Velt::Routing
