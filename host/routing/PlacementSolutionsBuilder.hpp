// The placement-solutions builder: the ways a component can be placed at a location, one per
// free port of the component (a port connected to no control point and no port), in the order of the
// component's ports. A solution puts that port on the location: at a port, facing it (the placed port's
// alignment against the port's); at a control point with a segment, aligned toward the other end
// of its first segment; at any other object, or a point alone, translated there keeping its
// orientation. The component stands placed by the current solution and its rotation about the
// port's axis; each change moves it through the model's edits (TransformObjects), recorded for
// undo while a mark is live. Stepping wraps round at either end. Made by the route manager
// (CreatePlacementSolutionsBuilder) and driven through "Routing.PlacementSolutionsBuilder".
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"

#include <vector>

namespace Velt::Routing {

class PlacementSolutionsBuilder : public JAX_BUILDER {
public:
    explicit PlacementSolutionsBuilder(tag_t part);
    const char* BuilderClassName() const override { return "PlacementSolutionsBuilder"; }

    // The solutions of the instance's component at the object (a port, a control point, any
    // object standing at a position, or none) and point; the component is placed by the first.
    // Geom::BadObjectCode for a tag that is no instance of a component, changing nothing; with no
    // free port there is no solution (0 answered, the component stays where it is).
    int Load(tag_t object, const Math::Point3& point, tag_t instance);
    // Steps to the next, the previous or the first solution; each answers
    // ROUTE_ERR_NO_PLACEMENT_SOLUTION while there is none.
    int Next();
    int Previous();
    int First();
    // Turns the component by the angle (degrees) about the current solution's port axis;
    // ROUTE_ERR_NO_PLACEMENT_SOLUTION while there is no solution.
    int RotatePort(double degrees);
    // The component keeps its place: a solution that meets a port it can join connects the used
    // port to it (routing/PortConnections.hpp), and the solver locks the pair's engagement as
    // asked, as "Routing.Port" LockEngagement locks it, and its rotation when asked and allowed
    // and the engagement is locked with it: a rotation lock holds only on an engaged pair, as
    // Lock Part and Clock Part make it. The fix is placed on the component; the solutions are
    // cleared. Without a solution only the fix is placed; without a loaded component
    // ROUTE_ERR_NO_PLACEMENT_SOLUTION.
    int ApplyConstraints(bool lockEngagement, bool lockRotation, bool fixPart);

    // The engagement can be locked when the current solution meets a port the used port can
    // join (a valid mating port of the same part, connected to no other port), the rotation
    // when besides both ports have a rotate vector; both false without a solution or at
    // anything but a port.
    void CanLockEngageRotation(bool* engagement, bool* rotation) const;
    // The component's port the current solution uses; null without one.
    tag_t GetUsedPort() const;
    // Whether the component is fixed in the assembly; false without one.
    void IsPlacedObjectGrounded(bool* grounded) const;

    // The current solution counted from 0 (-1 while there is none), and how many there are.
    int GetCurrentSolutionIndex() const { return m_index; }
    int GetNumberOfSolutions() const { return static_cast<int>(m_solutions.size()); }
    tag_t GetComponent() const { return m_component; }
    double GetRotation() const { return m_rotation; }
    // The work part the component was last placed in (the host places it within the work part's
    // context); null before the first placement.
    tag_t GetPlacedInPart() const { return m_placedIn; }

private:
    struct Solution {
        tag_t port;
        // Where the component goes (applied to it as it stood when loaded), before the rotation.
        Math::Transform placement;
        // The port's axis at the location: the location's own, or the port's alignment kept.
        Math::Vector3 axis;
        Math::Point3 location;
    };
    // Moves the component from where it stands to the current solution turned by the rotation.
    void Place();
    Math::Transform Target() const;
    // CanLockEngageRotation as the builder itself needs it (unscripted).
    void Lockable(bool* engagement, bool* rotation) const;
    // The port the port is connected to, or null.
    static tag_t ConnectedPort(tag_t port);

    tag_t m_part;
    tag_t m_component = NULL_TAG;
    // The port the solutions meet; null at anything else.
    tag_t m_locationPort = NULL_TAG;
    std::vector<Solution> m_solutions;
    int m_index = -1;
    double m_rotation = 0.0;
    // What has been applied to the component since it was loaded.
    Math::Transform m_applied;
    tag_t m_placedIn = NULL_TAG;
};

// "Routing.PlacementSolutionsBuilder"; each operation on a null builder answers 1.
class PlacementSolutionsBuilderInterface : public JAM::JournalledInterface {
public:
    PlacementSolutionsBuilderInterface() : JAM::JournalledInterface("Routing.PlacementSolutionsBuilder") {}
    int LoadPlacementSolutions(PlacementSolutionsBuilder* builder, tag_t object, const Math::Point3& point,
                               tag_t instance);
    int NextSolution(PlacementSolutionsBuilder* builder);
    int PreviousSolution(PlacementSolutionsBuilder* builder);
    int FirstSolution(PlacementSolutionsBuilder* builder);
    int RotatePort(PlacementSolutionsBuilder* builder, double angle);
    int ApplyConstraints(PlacementSolutionsBuilder* builder, bool lockEngagement, bool lockRotation,
                         bool fixPart);
};

} // namespace Velt::Routing
