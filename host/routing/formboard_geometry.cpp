/*
 * Supplies the geometry used in formboard work: plane and line intersection, curve length, segment
 * ends, the control point two segments share, interpolated splines and the fillet at a corner. The
 * C functions return 0 on success and a nonzero code otherwise, and each first lets ScriptedStatus
 * answer in its place. FilletCurve keeps three points and a radius, from which ReComputeFilletData
 * derives the rest, so it has to run again after SetPoints.
 */
#include "routing/FormboardGeometry.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Velt;

namespace {
const host::SegmentData* DataOf(tag_t segment) {
    const auto& segments = host::routing().segments;
    const auto found = segments.find(segment);
    return found == segments.end() ? nullptr : &found->second;
}
} // namespace

extern "C" {

// Treats the line as endless, so the hit may lie outside lineStart to lineEnd. With the plane at z
// = 5, normal (0,0,1) and a line from (0,0,0) to (0,0,2), dot is 2, the factor 5 / 2 = 2.5 and the
// hit (0,0,5). The normal need not be a unit vector, since its length cancels in the division.
int ROUTE_plane_line_intersect(const Math::Point3* planePoint, const Math::Vector3* planeNormal,
                               const Math::Point3* lineStart, const Math::Point3* lineEnd,
                               Math::Point3* intersection) {
    if (auto s = host::ScriptedStatus("ROUTE_plane_line_intersect"))
        return *s;
    if (!planePoint || !planeNormal || !lineStart || !lineEnd || !intersection)
        return 1;
    const Math::Vector3 along = *lineEnd - *lineStart;
    const double dot = Math::Dot(along, *planeNormal);
    // The second test is scaled by both lengths, so it judges the angle rather than the size of
    // the vectors; a zero normal fails it too, which keeps the division below from dividing by
    // zero.
    if (Math::Norm(along) <= Geom::DistanceTolerance ||
        std::fabs(dot) <= 1e-10 * Math::Norm(along) * Math::Norm(*planeNormal))
        return 1;
    *intersection = *lineStart + along * (Math::Dot(*planePoint - *lineStart, *planeNormal) / dot);
    return 0;
}

int ROUTE_compute_curve_length(tag_t curve, double* length) {
    if (auto s = host::ScriptedStatus("ROUTE_compute_curve_length"))
        return *s;
    const auto* c = Geom::Find<Geom::Curve>(curve);
    if (!c || !length)
        return Geom::BadObjectCode;
    *length = Geom::CurveLength(*c);
    return 0;
}

int ES_ROUTE_ask_segment_end_pnts(tag_t segment, Math::Point3 ends[2]) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_segment_end_pnts"))
        return *s;
    // The tag must have a segment record and also resolve to a curve; a curve that is no segment
    // is refused.
    const auto* c = DataOf(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
    if (!c || !ends)
        return Geom::BadObjectCode;
    ends[0] = c->PointAt(c->Start());
    ends[1] = c->PointAt(c->End());
    return 0;
}

int ROUTE_ask_segments_common_rcp(tag_t first, tag_t second, tag_t* controlPoint, int* firstEnd,
                                  int* secondEnd) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segments_common_rcp"))
        return *s;
    const host::SegmentData* a = DataOf(first);
    const host::SegmentData* b = DataOf(second);
    if (!a || !b || !controlPoint)
        return 1;
    // Pairs are tried in the order (0,0), (0,1), (1,0), (1,1), and the first match wins, so two
    // segments that share both ends report just one of them. Unset ends never match each other.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (a->ends[i] == NULL_TAG || a->ends[i] != b->ends[j])
                continue;
            *controlPoint = a->ends[i];
            if (firstEnd)
                *firstEnd = i;
            if (secondEnd)
                *secondEnd = j;
            return 0;
        }
    }
    return 1;
}
}

namespace Velt::Routing {

EVC_p_t ROUTE_CreateEVCSpline(int kind, const std::vector<Math::Point3>& points, bool, bool) {
    if (host::ScriptedEmpty("Routing::ROUTE_CreateEVCSpline"))
        return nullptr;
    if (kind != 1 || points.size() < 2)
        return nullptr;
    // Only neighbouring points are compared, so a path that comes back to its first point still
    // passes.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (Math::Distance(points[i - 1], points[i]) <= Geom::DistanceTolerance)
            return nullptr;
    }
    return Geom::NewEvaluator(std::make_shared<Geom::InterpolatingSpline>(NULL_TAG, points));
}

double ROUTE_GetSmallExtensionValue(int) {
    host::ScriptedRaise("Routing::ROUTE_GetSmallExtensionValue");
    return 10.0 * host::routing().lengthTolerance;
}

FilletCurve::FilletCurve(double radius, const Math::Point3& first, const Math::Point3& corner,
                         const Math::Point3& third)
    : m_status(1), m_radius(radius) {
    SetPoints(first, corner, third);
    ReComputeFilletData();
}

void FilletCurve::SetPoints(const Math::Point3& first, const Math::Point3& corner,
                            const Math::Point3& third) {
    m_points[0] = first;
    m_points[1] = corner;
    m_points[2] = third;
}

void FilletCurve::ReComputeFilletData() {
    host::ScriptedRaise("Routing::FilletCurve::ReComputeFilletData");
    const Math::Point3& corner = m_points[1];
    const Math::Vector3 toFirst = m_points[0] - corner;
    const Math::Vector3 toThird = m_points[2] - corner;
    const Math::Vector3 axis = Math::Cross(toFirst, toThird);
    const double lengths = Math::Norm(toFirst) * Math::Norm(toThird);
    // Lines that do not turn (or turn right back) have no fillet.
    if (!(m_radius > 0.0) || lengths <= Geom::DistanceTolerance || Math::Norm(axis) <= 1e-10 * lengths) {
        // Only the status changes on this path; the tangent points, centre, frame and sweep are
        // not updated, so read the status before using them.
        m_status = 2;
        return;
    }
    const Math::Vector3 u1 = Math::Unit(toFirst), u2 = Math::Unit(toThird);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    const double opening = std::acos(std::clamp(Math::Dot(u1, u2), -1.0, 1.0));
    // With radius 10 and an opening of 60 degrees, the tangent points lie 10 / tan 30 = 17.32 from
    // the corner, the centre 10 / sin 30 = 20 from it, and the sweep is 120 degrees.
    const double along = m_radius / std::tan(opening / 2.0);
    m_tangentPoints[0] = corner + u1 * along;
    m_tangentPoints[1] = corner + u2 * along;
    m_center = corner + Math::Unit(u1 + u2) * (m_radius / std::sin(opening / 2.0));
    const Math::Vector3 x = Math::Unit(m_tangentPoints[0] - m_center);
    // The frame's x axis points from the centre to the first tangent point, and z is chosen so
    // that a positive turn about it leads to the second.
    const Math::Vector3 z = Math::Unit(Math::Cross(x, m_tangentPoints[1] - m_center));
    m_frame = Math::Matrix3::FromRows(x, Math::Cross(z, x), z);
    m_sweep = Math::Pi - opening;
    m_status = 0;
}

} // namespace Velt::Routing
