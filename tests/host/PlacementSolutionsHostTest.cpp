// The stand-in's placement-solutions builder, the work-part switch and linked interpart copies:
// solutions from the component's free ports, stepping round at the ends, refusals without a
// solution, placements and links taken back by undo, and the work part set by part or component.
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/Undo.hpp"
#include "routing/PlacementSolutionsBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Velt;

namespace {

// Moves an elbow component onto a target port through a placement-solutions builder, and reads the
// ports, connections and locks back from the simulated host. The order is Make, Load with a target
// and an instance, stepping, an optional RotatePort, then ApplyConstraints; before a successful
// Load these later calls are refused. Load already moves the component and ApplyConstraints joins
// the used port to the target, so a later Load finds fewer free ports. The last test needs no
// builder and uses the components to switch the work part.
struct PlacementSolutionsHost : ::testing::Test {
    hostsim::Host host;
    // The members build on one another in this order: the component needs the part, and the
    // instance and the ports need the component.
    tag_t part = host.model().part("elbow.prt");
    tag_t component = host.model().component(part);
    tag_t instance = host.model().instanceOf(component);
    tag_t inlet = host.model().port({0, 0, 0}, {-1, 0, 0}, component);
    tag_t outlet = host.model().port({5, 5, 0}, {0, 1, 0}, component);
    // Made without a component, so it is not one of the ports that could become a solution.
    tag_t target = host.model().port({50, 0, 0}, {1, 0, 0});

    // The tests delete the builder themselves with OM::DeleteObject.
    Routing::PlacementSolutionsBuilder* Make() {
        tag_t made = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreatePlacementSolutionsBuilder(CONTEXT_ask_work_part(), &made),
                  0);
        return dynamic_cast<Routing::PlacementSolutionsBuilder*>(TAG_ask_pointer_of_tag(made));
    }
    // Needs the tag of an existing port, as the lookup result is dereferenced directly.
    static Math::Point3 At(tag_t port) { return Geom::Find<ROUTE_port>(port)->GetPosition(); }
};

TEST_F(PlacementSolutionsHost, SolutionsAreTheFreePortsSteppedRoundAtTheEnds) {
    Routing::PlacementSolutionsBuilder* builder = Make();
    ASSERT_NE(builder, nullptr);
    // Nothing is loaded yet, so stepping, turning and applying have no solution to act on.
    EXPECT_EQ(builder->Next(), ROUTE_ERR_NO_PLACEMENT_SOLUTION);
    EXPECT_EQ(builder->RotatePort(10.0), ROUTE_ERR_NO_PLACEMENT_SOLUTION);
    EXPECT_EQ(builder->ApplyConstraints(true, true, true), ROUTE_ERR_NO_PLACEMENT_SOLUTION);
    EXPECT_EQ(builder->Load(target, {}, component), Geom::BadObjectCode) << "a component is no instance";
    // A refused Load leaves the builder as it was: no solutions, and -1 for the index.
    EXPECT_EQ(builder->GetNumberOfSolutions(), 0);
    EXPECT_EQ(builder->GetCurrentSolutionIndex(), -1);

    ASSERT_EQ(builder->Load(target, {}, instance), 0);
    // Both elbow ports are free, so there are two solutions, and the first one is applied to the
    // component at once.
    EXPECT_EQ(builder->GetNumberOfSolutions(), 2);
    EXPECT_EQ(builder->GetUsedPort(), inlet);
    // The inlet faces the target port already (-X against +X): it is only moved onto it.
    EXPECT_EQ(At(inlet), (Math::Point3{50, 0, 0}));
    EXPECT_EQ(Geom::Find<ROUTE_port>(inlet)->GetAlignVector(), (Math::Vector3{-1, 0, 0}));
    // Stepping back from index 0 goes round to the last solution, index 1; the Next below goes
    // round the other way.
    EXPECT_EQ(builder->Previous(), 0);
    EXPECT_EQ(builder->GetCurrentSolutionIndex(), 1);
    EXPECT_EQ(builder->GetUsedPort(), outlet);
    const Math::Point3 outletAt = At(outlet);
    // The outlet points along +Y and has to be turned to face the target, so its position is
    // compared with a tolerance for rounding.
    EXPECT_NEAR(outletAt.x, 50.0, 1e-9);
    EXPECT_NEAR(outletAt.y, 0.0, 1e-9);
    EXPECT_EQ(builder->Next(), 0);
    EXPECT_EQ(builder->GetCurrentSolutionIndex(), 0);
    EXPECT_EQ(builder->First(), 0);
    EXPECT_EQ(builder->GetCurrentSolutionIndex(), 0);

    // A port connected since is no solution any more.
    host.model().connect(outlet, host.model().controlPoint(At(outlet)));
    // The solutions are collected by Load, so it must run again before the new connection of the
    // outlet counts.
    ASSERT_EQ(builder->Load(target, {}, instance), 0);
    EXPECT_EQ(builder->GetNumberOfSolutions(), 1);
    // Applied on the target, the inlet is joined to it: connected to a port, it is no solution
    // either, and the target takes no other port.
    ASSERT_EQ(builder->ApplyConstraints(false, false, false), 0);
    EXPECT_EQ(ROUTE_ask_port_connected_port(inlet), target);
    // Having no free port left is not an error: Load still answers 0 and only the count tells.
    ASSERT_EQ(builder->Load(target, {}, instance), 0);
    EXPECT_EQ(builder->GetNumberOfSolutions(), 0);
    OM::DeleteObject(builder);
}

// The locks the builder places are those Lock Part and Clock Part can make: the rotation is
// locked only together with the engagement of the pair.
TEST_F(PlacementSolutionsHost, TheRotationIsLockedOnlyWithTheEngagement) {
    struct Case {
        bool engagement, rotation;      // asked
        bool engagedAfter, turnedAfter; // locked between the used port and the target
    };
    const Case cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "engagement " << c.engagement << ", rotation " << c.rotation);
        // Every row starts from an empty host, so no lock of the row before can be mistaken for a
        // new one. The old tags mean nothing afterwards, hence the members are assigned again.
        hostsim::Host::reset();
        // The fixture's model made anew.
        part = host.model().part("elbow.prt");
        component = host.model().component(part);
        instance = host.model().instanceOf(component);
        inlet = host.model().port({0, 0, 0}, {-1, 0, 0}, component);
        target = host.model().port({50, 0, 0}, {1, 0, 0});
        // Both ports get the same rotate vector, square to their X axes, which gives the rotation
        // something to be locked by.
        host.ports().setRotateVector(inlet, {0, 0, 1});
        host.ports().setRotateVector(target, {0, 0, 1});
        Routing::PlacementSolutionsBuilder* builder = Make();
        ASSERT_EQ(builder->Load(target, {}, instance), 0);
        bool engagementLockable = false, rotationLockable = false;
        builder->CanLockEngageRotation(&engagementLockable, &rotationLockable);
        // Checked first so that the row asking for rotation alone fails to lock it for want of the
        // engagement, not because the ports could not be locked.
        ASSERT_TRUE(engagementLockable && rotationLockable);
        ASSERT_EQ(builder->ApplyConstraints(c.engagement, c.rotation, false), 0);
        EXPECT_EQ(ROUTE_ask_port_connected_port(inlet), target) << "joined in any case";
        EXPECT_EQ(ROUTE_qtr3_is_port_engaged(inlet, target), c.engagedAfter);
        tag_t angle = NULL_TAG;
        // The tag stays NULL_TAG when the ports have no angle constraint, so it is the tag that is
        // tested.
        ROUTE_qtr3_get_angle_constraint_between_ports(inlet, target, &angle);
        EXPECT_EQ(angle != NULL_TAG, c.turnedAfter);
        // The same locks are read a second way, from the component's constraints, and both views
        // have to agree.
        const auto held = host.model().constraints(component);
        EXPECT_EQ(held.engagementLocked, c.engagedAfter);
        EXPECT_EQ(held.rotationLocked, c.turnedAfter);
        OM::DeleteObject(builder);
    }
}

TEST_F(PlacementSolutionsHost, PlacementsLocksAndLinksAreTakenBackByUndo) {
    // The builder is made and the work part switched before the snapshot, so neither counts as a
    // difference after the undo.
    Routing::PlacementSolutionsBuilder* builder = Make();
    host.model().setWork(host.model().component(host.model().part("skid.prt")));
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "Place");
    ASSERT_EQ(builder->Load(target, {}, instance), 0);
    ASSERT_EQ(builder->Next(), 0);
    ASSERT_EQ(builder->RotatePort(45.0), 0);
    ASSERT_EQ(builder->ApplyConstraints(true, true, true), 0);
    EXPECT_TRUE(host.model().constraints(component).fixed);
    const tag_t copy = host::CreateLinkedCopy(target, true);
    ASSERT_NE(copy, NULL_TAG);
    EXPECT_EQ(host.model().linkSource(copy), target);
    // Shows that the steps did change the model; otherwise the comparison after the undo would
    // prove nothing.
    EXPECT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_EQ(At(inlet), (Math::Point3{0, 0, 0}));
    EXPECT_FALSE(host.model().constraints(component).fixed);
    EXPECT_FALSE(host.model().exists(copy));
    // Asking for the source of a copy that is gone gives NULL_TAG.
    EXPECT_EQ(host.model().linkSource(copy), NULL_TAG);
    // The mark is still there after undoing to it and is removed on its own.
    UNDO_delete_mark(mark);
    OM::DeleteObject(builder);
}

TEST_F(PlacementSolutionsHost, TheWorkPartIsSetByPartOrByComponent) {
    // With a second component showing the part, setting the work part by part alone leaves a
    // choice between two occurrences.
    const tag_t second = host.model().component(part);
    const tag_t display = host.model().displayPart();

    CONTEXT_set_work_occ(second);
    EXPECT_EQ(CONTEXT_ask_work_part(), part);
    EXPECT_EQ(CONTEXT_ask_work_occ(), second);
    CONTEXT_set_work_part(part);
    EXPECT_EQ(CONTEXT_ask_work_occ(), second) << "the work occurrence shows the part: it stays";
    // The display part is not shown through a component, so it becomes the work part with no work
    // occurrence.
    CONTEXT_set_work_part(display);
    EXPECT_EQ(CONTEXT_ask_work_part(), display);
    EXPECT_EQ(CONTEXT_ask_work_occ(), NULL_TAG);
    CONTEXT_set_work_part(part);
    // From the display part there is no current occurrence to keep, so the lower of the two tags
    // is taken.
    EXPECT_EQ(CONTEXT_ask_work_occ(), std::min(component, second)) << "the first component showing it";

    const tag_t unshown = host.model().part("spare.prt");
    // Three refusals: a part that no component shows, a port given as a part and a port given as
    // an occurrence. After each one the work part must be unchanged.
    for (const auto& refused : std::vector<std::function<void()>>{[&] { CONTEXT_set_work_part(unshown); },
                                                                  [&] { CONTEXT_set_work_part(inlet); },
                                                                  [&] { CONTEXT_set_work_occ(inlet); }}) {
        EXPECT_THROW(refused(), Error::Exception);
        EXPECT_EQ(CONTEXT_ask_work_part(), part) << "nothing changed";
    }
    // NULL_TAG is a valid argument here and leads back to the display part.
    CONTEXT_set_work_occ(NULL_TAG);
    EXPECT_EQ(CONTEXT_ask_work_part(), display);
    EXPECT_EQ(CONTEXT_ask_work_occ(), NULL_TAG);
}

} // namespace
