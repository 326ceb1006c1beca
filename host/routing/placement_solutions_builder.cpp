/*
 * Finds the ways a component can be attached at a picked location, one candidate per free port of
 * the component, and moves the component to the chosen one. Load builds the candidate list and
 * places the first; Next, Previous and First change the index and RotatePort turns the current
 * candidate, each of them ending in Place. ApplyConstraints connects and locks the ports and
 * empties the list, so stepping fails until Load fills it again. m_applied holds the transform the
 * builder has put on the component so far, which lets a new placement replace the last one instead
 * of adding to it.
 */
#include "base/ScriptedFailures.hpp"
#include "part/AssemblyState.hpp"
#include "routing/PlacementSolutionsBuilder.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"

#include <cmath>

namespace Velt::Routing {

namespace {

// Bound on the sine between two unit vectors up to which they count as parallel; their cross
// product is then too short to serve as a rotation axis.
constexpr double kParallel = 1e-9;

// The rotation that turns the unit vector from onto the unit vector to (about their common
// normal; half a turn about a perpendicular when they are opposite).
Math::Matrix3 RotationOnto(const Math::Vector3& from, const Math::Vector3& to) {
    const Math::Vector3 normal = Math::Cross(from, to);
    const double sine = Math::Norm(normal), cosine = Math::Dot(from, to);
    // For unit vectors the length of the cross product is the sine and the dot product the cosine.
    // Turning (1,0,0) onto (0,1,0) gives sine 1 and cosine 0, so 90 degrees about +Z.
    if (sine > kParallel)
        return Math::Matrix3::Rotation(normal, std::atan2(sine, cosine));
    // Without a usable normal the vectors either agree, cosine near 1, or oppose each other, near
    // -1.
    if (cosine > 0.0)
        return Math::Matrix3::Identity();
    // Any perpendicular will do for half a turn. The cross product with X vanishes when from lies
    // along X, so Y takes over there.
    Math::Vector3 perpendicular = Math::Cross(from, {1, 0, 0});
    if (Math::Norm(perpendicular) <= kParallel)
        perpendicular = Math::Cross(from, {0, 1, 0});
    return Math::Matrix3::Rotation(perpendicular, Math::Pi);
}

// Where a solution puts its port, and the axis the port takes there (zero: it keeps its own).
struct Location {
    Math::Point3 at;
    Math::Vector3 axis;
    // True only when the picked object is itself a port, the one case in which a connection can
    // follow.
    bool port = false;
};

// The picked point is the fallback: a port gives position and axis, a control point its position
// and, with a segment attached, an axis, and another entity at most a position.
Location LocationOf(tag_t object, const Math::Point3& point) {
    Location location{point, {}, false};
    if (const auto* port = Geom::Find<ROUTE_port>(object)) {
        location.at = port->GetPosition();
        // Mating ports face each other, so the axis is reversed: a picked port pointing along +Z
        // asks the component's port to point along -Z.
        location.axis = -Math::Unit(port->GetAlignVector());
        location.port = true;
    } else if (const auto* controlPoint = Geom::Find<ROUTE_control_point>(object)) {
        location.at = controlPoint->GetPosition();
        const std::vector<tag_t> segments = controlPoint->AskSegments();
        if (!segments.empty()) {
            // The control point may be at either end of the segment, so the far end is whichever
            // one is not object. The axis runs toward it.
            const tag_t start = host::SegmentEnd(segments.front(), 0);
            const tag_t other = host::SegmentEnd(segments.front(), start == object ? 1 : 0);
            if (const auto* end = Geom::Find<ROUTE_control_point>(other))
                location.axis = Math::Unit(end->GetPosition() - location.at);
        }
    } else if (const auto* entity = Geom::Find<Geom::Entity>(object)) {
        Math::Point3 at;
        if (entity->AskLocation(&at))
            location.at = at;
    }
    return location;
}

} // namespace

PlacementSolutionsBuilder::PlacementSolutionsBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }

// A bad instance is refused before any member changes. Having no free port is not an error: the
// call returns 0, the component stays where it is, and the stepping methods then fail.
int PlacementSolutionsBuilder::Load(tag_t object, const Math::Point3& point, tag_t instance) {
    const auto* placed = Geom::Find<Assy::Instance>(instance);
    const auto* component = placed ? Geom::Find<Assy::PartOccurrence>(placed->PartOccurrence()) : nullptr;
    if (!component)
        return Geom::BadObjectCode;
    // This builder has not moved the new component yet, so the remembered transform starts at
    // identity. For the same component it must be kept, or the next move would add to the previous
    // one.
    if (component->Tag() != m_component) {
        m_component = component->Tag();
        m_applied = Math::Transform::Identity();
    }
    const Location location = LocationOf(object, point);
    std::vector<Solution> solutions;
    const auto& ports = host::routing().componentPorts;
    if (auto found = ports.find(component->Tag()); found != ports.end()) {
        for (tag_t tag : found->second) {
            const auto* port = Geom::Find<ROUTE_port>(tag);
            // A port that is gone, has a control point or is connected already gives no candidate.
            if (!port || port->GetControlPoint() != NULL_TAG ||
                host::portConnections().connectionOf.count(tag))
                continue;
            // Placements start from where the component stood before this builder moved it.
            const Math::Point3 at = m_applied.Inverse().Apply(port->GetPosition());
            const Math::Vector3 align = Math::Unit(m_applied.Inverse().ApplyVector(port->GetAlignVector()));
            // Without an axis the component is only shifted, and the port's own align direction
            // becomes the axis that RotatePort turns about.
            const bool hasAxis = location.axis != Math::Vector3{};
            Math::Transform placement;
            placement.rotation = hasAxis ? RotationOnto(align, location.axis) : Math::Matrix3::Identity();
            // Brings the rotated port position onto the location. Without rotation, a port at
            // (10,0,0) and a location at (50,20,0) give a translation of (40,20,0).
            placement.translation = AsVector(location.at) - placement.rotation * AsVector(at);
            solutions.push_back({tag, placement, hasAxis ? location.axis : align, location.at});
        }
    }
    m_locationPort = location.port ? object : NULL_TAG;
    m_solutions = std::move(solutions);
    m_index = m_solutions.empty() ? -1 : 0;
    m_rotation = 0.0;
    if (!m_solutions.empty())
        Place();
    return 0;
}

int PlacementSolutionsBuilder::Next() {
    if (m_solutions.empty())
        return ROUTE_ERR_NO_PLACEMENT_SOLUTION;
    // Wraps past the end: with three solutions, index 2 goes to 3 % 3 = 0. The turn belongs to one
    // solution, so it restarts at 0.
    m_index = (m_index + 1) % GetNumberOfSolutions();
    m_rotation = 0.0;
    Place();
    return 0;
}

int PlacementSolutionsBuilder::Previous() {
    if (m_solutions.empty())
        return ROUTE_ERR_NO_PLACEMENT_SOLUTION;
    // Adding the count first keeps the left side from going negative: from index 0 of three, (0 +
    // 3 - 1) % 3 = 2.
    m_index = (m_index + GetNumberOfSolutions() - 1) % GetNumberOfSolutions();
    m_rotation = 0.0;
    Place();
    return 0;
}

int PlacementSolutionsBuilder::First() {
    if (m_solutions.empty())
        return ROUTE_ERR_NO_PLACEMENT_SOLUTION;
    m_index = 0;
    m_rotation = 0.0;
    Place();
    return 0;
}

// Turns add up, so 90 followed by 45 gives 135 degrees. A NaN or infinite angle is refused because
// it would spoil the sum until the next change of solution.
int PlacementSolutionsBuilder::RotatePort(double degrees) {
    if (m_solutions.empty() || !std::isfinite(degrees))
        return ROUTE_ERR_NO_PLACEMENT_SOLUTION;
    m_rotation += degrees;
    Place();
    return 0;
}

// Locks the ports do not allow are skipped without an error, so 0 does not prove that a requested
// lock exists. Without solutions the component can still be fixed.
int PlacementSolutionsBuilder::ApplyConstraints(bool lockEngagement, bool lockRotation, bool fixPart) {
    if (m_component == NULL_TAG || !Geom::Find<Assy::PartOccurrence>(m_component))
        return ROUTE_ERR_NO_PLACEMENT_SOLUTION;
    bool engagementLockable = false, rotationLockable = false;
    Lockable(&engagementLockable, &rotationLockable);
    if (engagementLockable) {
        const tag_t used = m_solutions[static_cast<std::size_t>(m_index)].port;
        // The ports are connected even when no lock is asked for. A pair joined already is left
        // alone, since CreatePortConnection raises an error for a connected port.
        if (ConnectedPort(used) != m_locationPort) {
            host::CreatePortConnection(used, m_locationPort);
            host::Touch();
        }
        tag_t made = NULL_TAG;
        if (lockEngagement)
            host::LockPortEngagement(used, m_locationPort, &made);
        // A rotation lock holds only on an engaged pair: it goes with the engagement lock.
        if (lockEngagement && lockRotation && rotationLockable)
            host::LockPortRotation(used, m_locationPort, &made);
    }
    if (fixPart)
        host::SetComponentFixed(m_component, true);
    // m_component and m_applied survive, so loading the same component again still measures from
    // its first position.
    m_solutions.clear();
    m_index = -1;
    m_rotation = 0.0;
    return 0;
}

void PlacementSolutionsBuilder::CanLockEngageRotation(bool* engagement, bool* rotation) const {
    if (host::ScriptedEmpty("Routing::PlacementSolutionsBuilder::CanLockEngageRotation")) {
        if (engagement)
            *engagement = false;
        if (rotation)
            *rotation = false;
        return;
    }
    Lockable(engagement, rotation);
}

tag_t PlacementSolutionsBuilder::ConnectedPort(tag_t port) {
    const auto& index = host::portConnections().connectionOf;
    auto found = index.find(port);
    const auto* connection = found == index.end() ? nullptr : Geom::Find<PortConnection>(found->second);
    return connection ? connection->OtherPort(port) : NULL_TAG;
}

// Both answers are false without a current solution or when the location was not a port. Either
// pointer may be null.
void PlacementSolutionsBuilder::Lockable(bool* engagement, bool* rotation) const {
    bool joinable = false, turnable = false;
    if (m_index >= 0 && m_locationPort != NULL_TAG) {
        const tag_t used = m_solutions[static_cast<std::size_t>(m_index)].port;
        const auto* from = Geom::Find<ROUTE_port>(used);
        const auto* to = Geom::Find<ROUTE_port>(m_locationPort);
        const auto& notMating = host::portConnections().notMating;
        // A port joined to its intended partner still counts as free, so locks can be added to an
        // existing pair; a connection to a third port rules it out.
        const auto free = [&](tag_t port, tag_t partner) {
            const tag_t connected = ConnectedPort(port);
            return connected == NULL_TAG || connected == partner;
        };
        joinable = from && to && from->Part() == to->Part() && !notMating.count(host::PortPrototype(used)) &&
                   !notMating.count(host::PortPrototype(m_locationPort)) && free(used, m_locationPort) &&
                   free(m_locationPort, used);
        turnable = joinable && from->HasRotateVector() && to->HasRotateVector();
    }
    if (engagement)
        *engagement = joinable;
    if (rotation)
        *rotation = turnable;
}

tag_t PlacementSolutionsBuilder::GetUsedPort() const {
    if (host::ScriptedEmpty("Routing::PlacementSolutionsBuilder::GetUsedPort") || m_index < 0)
        return NULL_TAG;
    return m_solutions[static_cast<std::size_t>(m_index)].port;
}

void PlacementSolutionsBuilder::IsPlacedObjectGrounded(bool* grounded) const {
    const bool scripted = host::ScriptedEmpty("Routing::PlacementSolutionsBuilder::IsPlacedObjectGrounded");
    if (grounded)
        *grounded = !scripted && m_component != NULL_TAG && host::IsComponentFixed(m_component);
}

// Needs a valid m_index. The solution's placement comes first, then the turn about its axis.
Math::Transform PlacementSolutionsBuilder::Target() const {
    const Solution& solution = m_solutions[static_cast<std::size_t>(m_index)];
    Math::Transform turn;
    turn.rotation = Math::Matrix3::Rotation(solution.axis, m_rotation * Math::Pi / 180.0);
    // Makes the turn pivot on the location instead of the origin. For (10,0,0) and 90 degrees
    // about Z the rotated point is (0,10,0), and the translation (10,-10,0) brings it back.
    turn.translation = AsVector(solution.location) - turn.rotation * AsVector(solution.location);
    return turn.After(solution.placement);
}

void PlacementSolutionsBuilder::Place() {
    const Math::Transform target = Target();
    // Undoes the former placement and applies the new one in a single move: a component shifted by
    // 40 whose target is 60 moves by 20. m_applied must be updated afterwards, as the next move
    // inverts it.
    host::TransformObjects({m_component}, target.After(m_applied.Inverse()));
    m_applied = target;
    m_placedIn = host::WorkPart();
}

int PlacementSolutionsBuilderInterface::LoadPlacementSolutions(PlacementSolutionsBuilder* builder,
                                                               tag_t object, const Math::Point3& point,
                                                               tag_t instance) {
    // A null builder is reported as NULL_TAG and answers 1; the other wrappers below follow the
    // same pattern.
    return Invoke("LoadPlacementSolutions",
                  {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{object}, point,
                   JAM::TagValue{instance}},
                  [&] { return builder ? builder->Load(object, point, instance) : 1; });
}

int PlacementSolutionsBuilderInterface::NextSolution(PlacementSolutionsBuilder* builder) {
    return Invoke("NextSolution", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}},
                  [&] { return builder ? builder->Next() : 1; });
}

int PlacementSolutionsBuilderInterface::PreviousSolution(PlacementSolutionsBuilder* builder) {
    return Invoke("PreviousSolution", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}},
                  [&] { return builder ? builder->Previous() : 1; });
}

int PlacementSolutionsBuilderInterface::FirstSolution(PlacementSolutionsBuilder* builder) {
    return Invoke("FirstSolution", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}},
                  [&] { return builder ? builder->First() : 1; });
}

int PlacementSolutionsBuilderInterface::RotatePort(PlacementSolutionsBuilder* builder, double angle) {
    return Invoke("RotatePort", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, angle},
                  [&] { return builder ? builder->RotatePort(angle) : 1; });
}

int PlacementSolutionsBuilderInterface::ApplyConstraints(PlacementSolutionsBuilder* builder,
                                                         bool lockEngagement, bool lockRotation,
                                                         bool fixPart) {
    return Invoke(
        "ApplyConstraints",
        {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, lockEngagement, lockRotation, fixPart},
        [&] { return builder ? builder->ApplyConstraints(lockEngagement, lockRotation, fixPart) : 1; });
}

namespace {
JAM::InterfaceRegistration placementSolutionsBuilderInterface("Routing.PlacementSolutionsBuilder", [] {
    return new PlacementSolutionsBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
