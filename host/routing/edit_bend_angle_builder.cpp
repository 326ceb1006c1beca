/*
 * Changes the angle at a constrained bend between two line segments, one held as the anchor and
 * the other free to turn about the corner. SetCorner picks the control point and must succeed
 * before an angle can be set, the segments swapped or a commit made. SetAngle tries the angle with
 * PlanFor and merely stores it; DoCommit measures and plans again, then moves the geometry.
 * Measure reads the present geometry on each call, so the stored angle and the measured one differ
 * while a change is pending. The interface methods wrap these calls in Invoke and turn a null
 * builder into status 1.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "routing/Corners.hpp"
#include "routing/EditBendAngleBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace Velt::Routing {

namespace {

// Angles this close (degrees) are one.
constexpr double kAngleTolerance = 1e-9;

// Accepts null because the interface methods build their argument lists before they test the
// builder.
tag_t TagOf(const EditBendAngleBuilder* builder) { return builder ? builder->Tag() : NULL_TAG; }

std::vector<tag_t> SegmentsAt(tag_t controlPoint) {
    auto& at = host::routing().segmentsAt;
    auto found = at.find(controlPoint);
    return found == at.end() ? std::vector<tag_t>{} : found->second;
}

bool IsLineSegment(tag_t segment) {
    const auto* curve = Geom::Find<Geom::Curve>(segment);
    return host::routing().segments.count(segment) && curve && curve->EntityType() == EntityType::Line;
}

// Expects controlPoint to be one of the segment's ends; for any other point it answers the start.
tag_t FarEnd(tag_t segment, tag_t controlPoint) {
    const tag_t start = host::SegmentEnd(segment, 0);
    return start == controlPoint ? host::SegmentEnd(segment, 1) : start;
}

// A tag that is no control point gives a default point rather than an error, so callers check the
// tag where that matters.
Math::Point3 PositionOf(tag_t controlPoint) {
    const auto* point = Geom::Find<ROUTE_control_point>(controlPoint);
    return point ? point->GetPosition() : Math::Point3{};
}

// The control points reached from start over segments without passing the corner.
std::set<tag_t> ReachedFrom(tag_t start, tag_t corner) {
    std::set<tag_t> reached{start};
    std::vector<tag_t> open{start};
    while (!open.empty()) {
        const tag_t point = open.back();
        open.pop_back();
        for (tag_t segment : SegmentsAt(point)) {
            const tag_t other = FarEnd(segment, point);
            // A failed insert means the point was reached before, which ends the walk in closed
            // loops. The corner is never entered, so what lies behind it is found only if another
            // path leads there.
            if (other == NULL_TAG || other == corner || !reached.insert(other).second)
                continue;
            open.push_back(other);
        }
    }
    return reached;
}

} // namespace

EditBendAngleBuilder::EditBendAngleBuilder(tag_t part, tag_t object) : m_part(part), m_madeFor(object) {
    OM::AdoptHostObject(this);
}

tag_t EditBendAngleBuilder::GetFreeSegment() const {
    if (host::ScriptedEmpty("Routing::EditBendAngleBuilder::GetFreeSegment"))
        return NULL_TAG;
    return m_free;
}

double EditBendAngleBuilder::GetCurrentAngle() const {
    host::ScriptedRaise("Routing::EditBendAngleBuilder::GetCurrentAngle");
    return m_corner == NULL_TAG ? 0.0 : m_angle;
}

// The angle is the deviation from going straight on, not the angle enclosed by the segments. With
// the anchor's far end at (-1,0,0), the corner at the origin and the free end at (0,2,0), the
// reference is (1,0,0), the free length 2, the axis (0,0,1) and the angle 90. Needs a corner that
// SetCorner accepted, because parallel segments have no axis.
EditBendAngleBuilder::Geometry EditBendAngleBuilder::Measure() const {
    Geometry g;
    g.at = PositionOf(m_corner);
    g.farEnd = FarEnd(m_free, m_corner);
    const Math::Vector3 in = Math::Unit(g.at - PositionOf(FarEnd(m_anchor, m_corner)));
    const Math::Vector3 out = PositionOf(g.farEnd) - g.at;
    g.freeLength = Math::Norm(out);
    g.reference = in;
    g.axis = Math::Unit(Math::Cross(in, out));
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN; the clamp prevents that.
    g.angle = std::acos(std::clamp(Math::Dot(in, Math::Unit(out)), -1.0, 1.0)) * Math::RadiansToDegrees;
    return g;
}

EditBendAngleBuilder::Plan EditBendAngleBuilder::PlanFor(double angle) const {
    Plan plan;
    // Written as a negated range so that NaN is refused along with 0, 180 and anything outside
    // them.
    if (!(angle > 0.0 && angle < 180.0)) {
        plan.status = ROUTE_ERR_BEND_ANGLE_CONSTRAINED;
        return plan;
    }
    const Geometry g = Measure();
    const Math::Vector3 along = Math::Matrix3::Rotation(g.axis, angle * Math::DegreesToRadians) * g.reference;
    if (m_moveAttached) {
        const std::set<tag_t> side = ReachedFrom(g.farEnd, m_corner);
        // The network loops from the free end back to the anchor's far end, so turning that side
        // would drag the anchor along.
        if (side.count(FarEnd(m_anchor, m_corner))) {
            plan.status = ROUTE_ERR_BEND_ANGLE_CONSTRAINED;
            return plan;
        }
        plan.turned.assign(side.begin(), side.end());
        // About the axis through the corner: p -> at + R (p - at).
        plan.transform.rotation = Math::Matrix3::Rotation(g.axis, (angle - g.angle) * Math::DegreesToRadians);
        plan.transform.translation = Math::AsVector(g.at) - plan.transform.rotation * Math::AsVector(g.at);
        return plan;
    }
    // Starting answer: the far end swings about the corner and the free segment keeps its length.
    // It stands when the far end does not join exactly one other line segment.
    plan.farEndTo = g.at + along * g.freeLength;
    std::vector<tag_t> others;
    for (tag_t segment : SegmentsAt(g.farEnd)) {
        if (segment != m_free)
            others.push_back(segment);
    }
    if (others.size() != 1 || !IsLineSegment(others.front()))
        return plan;
    // The far end slides along the other line: where at + t along meets far + s slide.
    const Math::Point3 far = PositionOf(g.farEnd);
    const Math::Vector3 slide = Math::Unit(PositionOf(FarEnd(others.front(), g.farEnd)) - far);
    const Math::Vector3 normal = Math::Cross(along, slide);
    const double tolerance = host::routing().lengthTolerance;
    const double sine = Math::Norm(normal);
    // Below this sine the two directions are parallel and have no single meeting point. Example:
    // corner at the origin, far end (0,2,0), slide (1,0,0) and a new direction of (0.707,0.707,0)
    // give t = 2.828 and s = 2, so both points are (2,2,0) and the free segment grows from 2 to
    // 2.828.
    if (sine > 1e-9) {
        const Math::Vector3 between = far - g.at;
        const double t = Math::Dot(Math::Cross(between, slide), normal) / (sine * sine);
        const double s = Math::Dot(Math::Cross(between, along), normal) / (sine * sine);
        const Math::Point3 onFree = g.at + along * t;
        const Math::Point3 onSlide = far + slide * s;
        // The meeting point must lie ahead of the corner, and lines that pass each other in space
        // are turned down by the distance test. Otherwise the equal-length position stays in the
        // plan and the status says approximated.
        if (t > tolerance && Math::Distance(onFree, onSlide) <= tolerance) {
            plan.farEndTo = onFree;
            return plan;
        }
    }
    plan.status = ROUTE_ERR_BEND_ANGLE_APPROXIMATED;
    return plan;
}

// Takes an occurrence through its prototype. Members are assigned after the last check, so a
// refusal keeps the corner chosen before.
int EditBendAngleBuilder::SetCorner(tag_t controlPoint) {
    const tag_t point = host::PrototypeOf(controlPoint);
    auto& corners = host::routing().cornerAt;
    auto at = corners.find(point);
    if (!Geom::Find<ROUTE_control_point>(point) || at == corners.end() ||
        !Geom::Find<ConstrainedBendCorner>(at->second))
        return ROUTE_ERR_NO_CONSTRAINED_BEND;
    const std::vector<tag_t> segments = SegmentsAt(point);
    if (segments.size() != 2 || !IsLineSegment(segments[0]) || !IsLineSegment(segments[1]))
        return ROUTE_ERR_CORNER_NOT_AT_TURN;
    const Math::Point3 here = PositionOf(point);
    const Math::Vector3 first = PositionOf(FarEnd(segments[0], point)) - here;
    const Math::Vector3 second = PositionOf(FarEnd(segments[1], point)) - here;
    // Parallel directions mean a straight run or a fold back on itself; Measure could derive no
    // rotation axis from either.
    if (Math::Norm(Math::Cross(Math::Unit(first), Math::Unit(second))) <= 1e-9)
        return ROUTE_ERR_CORNER_NOT_AT_TURN;
    m_corner = point;
    m_anchor = segments[0];
    m_free = segments[1];
    m_angle = Measure().angle;
    return 0;
}

// An approximated angle is stored and its status returned as a notice; a constrained one leaves
// the previous angle in place.
int EditBendAngleBuilder::SetAngle(double angle) {
    if (m_corner == NULL_TAG)
        return ROUTE_ERR_NO_CONSTRAINED_BEND;
    const Plan plan = PlanFor(angle);
    if (plan.status == ROUTE_ERR_BEND_ANGLE_CONSTRAINED)
        return plan.status;
    m_angle = angle;
    return plan.status;
}

int EditBendAngleBuilder::SetMoveAttachedGeometry(bool move) {
    // The pending angle was checked under the present setting, so the setting cannot change until
    // that angle is committed or put back to the measured one.
    if (m_corner != NULL_TAG && std::fabs(m_angle - Measure().angle) > kAngleTolerance)
        return ROUTE_ERR_BEND_ANGLE_CHANGED;
    m_moveAttached = move;
    return 0;
}

int EditBendAngleBuilder::SwapAnchorSegment() {
    if (m_corner == NULL_TAG)
        return ROUTE_ERR_NO_CONSTRAINED_BEND;
    // The stored angle stays valid: both directions reverse and trade places, which leaves the
    // angle between them the same and flips only the axis.
    std::swap(m_anchor, m_free);
    return 0;
}

// The point and both vectors come from the present geometry, while the angle is the stored one and
// may still be waiting for a commit.
int EditBendAngleBuilder::AskAngleGeometry(Math::Point3* p, Math::Vector3* u, Math::Vector3* v,
                                           double* angle) const {
    if (!p || !u || !v || !angle)
        return 1;
    if (m_corner == NULL_TAG)
        return ROUTE_ERR_NO_CONSTRAINED_BEND;
    const Geometry g = Measure();
    *p = g.at;
    *u = g.reference;
    *v = g.axis;
    *angle = m_angle;
    return 0;
}

int EditBendAngleBuilder::ClearCorner() {
    m_corner = m_anchor = m_free = NULL_TAG;
    m_angle = 0.0;
    return 0;
}

int EditBendAngleBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (m_corner == NULL_TAG)
        return ROUTE_ERR_NO_CONSTRAINED_BEND;
    const Geometry g = Measure();
    // An unchanged angle moves nothing, yet the commit still succeeds and reports the corner.
    if (std::fabs(m_angle - g.angle) > kAngleTolerance) {
        // Planned afresh because the segments or their neighbours may have changed since SetAngle.
        // An approximated plan is carried out as well.
        const Plan plan = PlanFor(m_angle);
        if (plan.status == ROUTE_ERR_BEND_ANGLE_CONSTRAINED)
            return plan.status;
        if (m_moveAttached)
            host::TransformObjects(plan.turned, plan.transform);
        else
            host::MoveControlPoint(g.farEnd, plan.farEndTo);
    }
    if (result)
        *result = host::routing().cornerAt[m_corner];
    return 0;
}

int EditBendAngleBuilderInterface::SetCorner(EditBendAngleBuilder* builder, tag_t controlPoint) {
    return Invoke("SetCorner", {JAM::TagValue{TagOf(builder)}, JAM::TagValue{controlPoint}},
                  [&] { return builder ? builder->SetCorner(controlPoint) : 1; });
}

int EditBendAngleBuilderInterface::SetAngle(EditBendAngleBuilder* builder, double angle) {
    return Invoke("SetAngle", {JAM::TagValue{TagOf(builder)}, angle},
                  [&] { return builder ? builder->SetAngle(angle) : 1; });
}

int EditBendAngleBuilderInterface::SetMoveAttachedGeometry(EditBendAngleBuilder* builder, bool move) {
    return Invoke("SetMoveAttachedGeometry", {JAM::TagValue{TagOf(builder)}, move},
                  [&] { return builder ? builder->SetMoveAttachedGeometry(move) : 1; });
}

int EditBendAngleBuilderInterface::SwapAnchorSegment(EditBendAngleBuilder* builder) {
    return Invoke("SwapAnchorSegment", {JAM::TagValue{TagOf(builder)}},
                  [&] { return builder ? builder->SwapAnchorSegment() : 1; });
}

int EditBendAngleBuilderInterface::AskAngleGeometry(EditBendAngleBuilder* builder, Math::Point3* p,
                                                    Math::Vector3* u, Math::Vector3* v, double* angle) {
    return Invoke("AskAngleGeometry", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder)
            return 1;
        const int status = builder->AskAngleGeometry(p, u, v, angle);
        // The outputs are read only on success, since a failing call may have been given null
        // pointers.
        if (status == 0) {
            Result(*p);
            Result(*u);
            Result(*v);
            Result(*angle);
        }
        return status;
    });
}

int EditBendAngleBuilderInterface::ClearCorner(EditBendAngleBuilder* builder) {
    return Invoke("ClearCorner", {JAM::TagValue{TagOf(builder)}},
                  [&] { return builder ? builder->ClearCorner() : 1; });
}

int RouteManager::CreateEditBendAngleBuilder(tag_t part, tag_t object, tag_t* builder) {
    return Invoke("CreateEditBendAngleBuilder", {JAM::TagValue{part}, JAM::TagValue{object}}, [&] {
        if (!builder)
            return 1;
        *builder = (new EditBendAngleBuilder(part, object))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

namespace {
// Constructed during static initialisation, which registers the factory under this name.
JAM::InterfaceRegistration editBendAngleBuilderInterface("Routing.EditBendAngleBuilder",
                                                         [] { return new EditBendAngleBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
