// The stand-in's port connections: connecting coincident ports through "Routing.Port", the
// engagement and angle locks between connected ports with their refusals, the angle following a
// turn of the component, the update deleting an unlocked angle constraint, forcing a connection
// valid under the host's user, and every change taken back by undo.
#include "base/Base.hpp"
#include "base/ErrorText.hpp"
#include "base/Machine.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/PortConnections.hpp"
#include "routing/RouteContext.hpp"
#include "routing/SplitDuct.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// Two components whose ports meet at the origin: a valve's outlet along +X (clocked from +Y) and
// a flange's inlet along -X (clocked from +Z), and a lone port elsewhere.
struct PortConnectionsHost : ::testing::Test {
    // Members are initialized in the order of their declaration: the host must come first because
    // the others are made through it, and each component before its ports. The order also gives
    // the outlet a lower tag than the inlet, which the choice of a mate depends on.
    hostsim::Host host;
    tag_t valve = host.model().component(host.model().part("valve"));
    tag_t flange = host.model().component(host.model().part("flange"));
    tag_t outlet = host.model().port({0, 0, 0}, {1, 0, 0}, valve);
    tag_t inlet = host.model().port({0, 0, 0}, {-1, 0, 0}, flange);
    tag_t lone = host.model().port({50, 0, 0}, {1, 0, 0}, valve);
    Routing::PortInterface* ports = JAM::GetInterface<Routing::PortInterface>("Routing.Port");

    // The lone port gets no rotate vector, and the tests of refusals and angles rely on that.
    PortConnectionsHost() {
        host.ports().setRotateVector(outlet, {0, 1, 0});
        host.ports().setRotateVector(inlet, {0, 0, 1});
    }
    // Locks through the interface; answers how many constraints were made, freeing the array.
    int Lock(bool rotation, tag_t a, tag_t b, int* status = nullptr) {
        // Starts at -1 so that a count of 0, meaning that nothing had to be made, differs from a
        // count that was not written.
        int count = -1;
        tag_t* made = nullptr;
        const int answer =
            rotation ? ports->LockRotation(a, b, &count, &made) : ports->LockEngagement(a, b, &count, &made);
        if (status)
            *status = answer;
        // The caller owns the array the interface allocates. Only the count is of use to the
        // tests, so the tags are dropped here.
        SM_free(made);
        return count;
    }
};

// Follows a connection through its whole life: no mate found, a refusal, the joining, a repeated
// request and the disconnection. Both ends have to give the same answers at each stage.
TEST_F(PortConnectionsHost, ConnectJoinsTheCoincidentPortOfAnotherOwnerOnce) {
    // A value that is no expected answer, so the null tag below must have been written by the
    // call. Finding no mate is not an error: the status is 0 and the tag null.
    tag_t connection = 7;
    EXPECT_EQ(ports->Connect(lone, &connection), 0);
    EXPECT_EQ(connection, NULL_TAG) << "no port stands there";
    EXPECT_FALSE(ES_ROUTE_is_port_connected(lone));
    // A component is not accepted in place of a port, even one that owns ports.
    EXPECT_EQ(ports->Connect(valve, &connection), Geom::BadObjectCode);

    ASSERT_EQ(ports->Connect(outlet, &connection), 0);
    ASSERT_NE(connection, NULL_TAG);
    EXPECT_TRUE(ES_ROUTE_is_port_connected(outlet));
    EXPECT_TRUE(ES_ROUTE_is_port_connected(inlet));
    EXPECT_EQ(ROUTE_ask_port_connected_port(outlet), inlet);
    EXPECT_EQ(ROUTE_ask_port_connected_port(inlet), outlet);
    tag_t asked = NULL_TAG;
    EXPECT_EQ(ES_ROUTE_ask_port_connection(inlet, &asked), 0);
    EXPECT_EQ(asked, connection);
    tag_t both[2] = {};
    EXPECT_EQ(ES_ROUTE_ask_connection_ports(connection, both), 0);
    // The port that Connect was called on comes first and the mate it found second.
    EXPECT_EQ(both[0], outlet);
    EXPECT_EQ(both[1], inlet);
    // A port's tag is refused where a connection's is wanted.
    EXPECT_EQ(ES_ROUTE_ask_connection_ports(outlet, both), Geom::BadObjectCode);

    tag_t again = NULL_TAG;
    EXPECT_EQ(ports->Connect(inlet, &again), 0);
    EXPECT_EQ(again, connection) << "a connected port answers its connection";
    const auto calls = host.journal().calls("Routing.Port", "Connect");
    // The journal holds the calls for the lone port, the valve, the outlet and the inlet, the
    // refused one among them. Index 2 is therefore the outlet's call, the one that made the
    // connection.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].results, (std::vector<JAM::Value>{JAM::TagValue{connection}}));

    // Either end may be named. The connection was made from the outlet and is dissolved from the
    // inlet, after which its tag leads to no object.
    EXPECT_EQ(ports->Disconnect(inlet), 0);
    EXPECT_FALSE(ES_ROUTE_is_port_connected(outlet));
    EXPECT_EQ(TAG_ask_pointer_of_tag(connection), nullptr);
}

// The mate is of another owner: a coincident port of the same component, though it faces the
// port and has the lower tag, is passed over; a port connected already is never asked again.
TEST_F(PortConnectionsHost, ConnectPassesOverAPortOfTheSameOwnerAndAConnectedPortRaisesItsOwnError) {
    // Four ports now stand at the origin: outlet and twin on the valve, inlet and other on the
    // flange. The twin takes the inlet, the lower tag of the flange's two, which leaves the other
    // port for the outlet.
    const tag_t twin = host.model().port({0, 0, 0}, {-1, 0, 0}, valve);
    const tag_t other = host.model().port({0, 0, 0}, {-1, 0, 0}, flange);
    tag_t connection = NULL_TAG;
    ASSERT_EQ(ports->Connect(twin, &connection), 0);
    EXPECT_EQ(ROUTE_ask_port_connected_port(twin), inlet)
        << "the outlet, though lowest and facing, is its own";
    ASSERT_EQ(ports->Connect(outlet, &connection), 0);
    EXPECT_EQ(ROUTE_ask_port_connected_port(outlet), other) << "the inlet is taken, the twin its own";

    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    try {
        // The host's own connect takes both ports by name and throws, whereas the interface's
        // Connect looks for the mate and answers an existing connection with status 0.
        host.ports().connect(inlet, lone);
        ADD_FAILURE() << "a connected port was connected again";
    } catch (const Error::Exception& raised) {
        EXPECT_EQ(raised.Code(), ROUTE_ERR_PORT_CONNECTED_ALREADY);
        // The error text is written into a buffer of the caller's, which must have room for
        // ERROR_MESSAGE_SIZE characters.
        char text[ERROR_MESSAGE_SIZE] = "";
        EXPECT_EQ(ERROR_decode(raised.Code(), text), 0);
        EXPECT_STREQ(text, "The port is connected already");
    }
    // The refusal must come before anything is changed, so the model compares equal to the
    // snapshot taken ahead of the call.
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

// The count of updates belongs to the state that undo restores. The update runs under the visible
// session mark, but the undo goes back to the later invisible mark, set just before the update,
// and takes the count from 1 to 0.
TEST_F(PortConnectionsHost, AnUndoneUpdateIsNotCounted) {
    const int session = UNDO_set_mark(UNDO_visible, "session");
    const int mark = UNDO_set_mark(UNDO_invisible, nullptr);
    int status = -1;
    EXPECT_EQ(JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(session, &status), 0);
    EXPECT_EQ(host.updates(), 1);
    EXPECT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(host.updates(), 0);
}

// Takes one connected pair through both locks and back. The engagement lock goes as soon as it is
// released, while the angle constraint outlives its release until an update deletes it.
TEST_F(PortConnectionsHost, LocksRoundTripAndTheUpdateDeletesTheUnlockedAngleConstraint) {
    host.ports().connect(outlet, inlet);
    EXPECT_FALSE(ROUTE_qtr3_is_port_engaged(outlet, inlet));
    EXPECT_EQ(Lock(false, outlet, inlet), 1);
    EXPECT_TRUE(ROUTE_qtr3_is_port_engaged(outlet, inlet));
    EXPECT_TRUE(ROUTE_qtr3_is_port_engaged(inlet, outlet)) << "either order names the pair";
    EXPECT_EQ(Lock(false, inlet, outlet), 0) << "locked already: nothing made";

    EXPECT_EQ(Lock(true, outlet, inlet), 1);
    tag_t constraint = NULL_TAG;
    // Asked with the ports in the opposite order to the one they were locked in, because the
    // constraint belongs to the pair.
    EXPECT_EQ(ROUTE_qtr3_get_angle_constraint_between_ports(inlet, outlet, &constraint), 0);
    ASSERT_NE(constraint, NULL_TAG);
    EXPECT_TRUE(ROUTE_qtr3_is_port_rotation_locked(outlet));
    EXPECT_TRUE(ROUTE_qtr3_is_port_rotation_locked(inlet));
    EXPECT_FALSE(ROUTE_qtr3_is_port_rotation_locked(lone));
    // The angle is held by an expression that belongs to the constraint. Its value is read through
    // the expression and from the host directly, and both must equal the angle measured between
    // the ports.
    tag_t expression = NULL_TAG;
    EXPECT_EQ(JAM::GetInterface<Routing::ConstraintInterface>("Positioning.Constraint")
                  ->ConstraintExpression(constraint, &expression),
              0);
    double value = 0;
    EXPECT_EQ(EXP_ask_value_of_exp(expression, &value), 0);
    EXPECT_DOUBLE_EQ(value, ROUTE_ask_rot_angle_between_ports(outlet, inlet)) << "the angle as it was locked";
    EXPECT_DOUBLE_EQ(host.ports().constraintAngle(constraint), value);

    // Unlocking takes the constraint from the pair, so neither port counts as locked any more, but
    // the object itself still exists.
    EXPECT_EQ(ports->UnlockRotation(outlet, inlet), 0);
    EXPECT_EQ(host.ports().angleConstraint(outlet, inlet), NULL_TAG);
    EXPECT_FALSE(ROUTE_qtr3_is_port_rotation_locked(outlet));
    ASSERT_NE(TAG_ask_pointer_of_tag(constraint), nullptr) << "it waits for its deletion";
    // Logging only marks the constraint for deletion, and the DoUpdate below carries it out.
    // Without this step and the update that follows, the released constraint would stay in the
    // model.
    UPDATE_log_entity_to_delete(constraint);
    const int mark = UNDO_set_mark(UNDO_visible, "Lock Part");
    int newest = 0;
    // The update has to run under a visible mark that exists, so the newest one is asked for and
    // handed to DoUpdate.
    EXPECT_EQ(JAM::GetInterface<Routing::SessionInterface>("Session")->NewestVisibleUndoMark(&newest), 0);
    EXPECT_EQ(newest, mark);
    // DoUpdate reports twice: by its return value and through this argument. Starting at -1 shows
    // that the argument is written on success as well.
    int status = -1;
    EXPECT_EQ(JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(newest, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TAG_ask_pointer_of_tag(constraint), nullptr);
    EXPECT_EQ(TAG_ask_pointer_of_tag(expression), nullptr) << "the expression goes with its constraint";

    EXPECT_EQ(ports->UnlockEngagement(inlet, outlet), 0);
    EXPECT_FALSE(ROUTE_qtr3_is_port_engaged(outlet, inlet));
    EXPECT_EQ(ports->UnlockEngagement(inlet, outlet), 0) << "no lock: nothing to do";
}

// Each case makes one call that must be refused with its own code. The loop compares the model
// before and after each call, so a refusal that came after a partial change would show.
TEST_F(PortConnectionsHost, RefusalsChangeNothing) {
    host.ports().connect(outlet, inlet);
    // Stands on the lone port and faces it, but belongs to the flange. The two can be connected
    // yet have no rotate vectors, so locking their rotation fails for that reason alone.
    const tag_t bare = host.model().port({50, 0, 0}, {-1, 0, 0}, flange);
    host.ports().connect(lone, bare);
    // The only mark is set and deleted at once. That leaves no visible mark for the session to
    // find, and a number that no longer names a mark for the update case.
    const int gone = UNDO_set_mark(UNDO_visible, "gone");
    UNDO_delete_mark(gone);
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    const Case cases[] = {
        {"engagement of ports connected to others",
         [&] {
             int status = 0;
             // Both ports are connected, but not to each other. The count is ignored here, as the
             // case is about the status.
             Lock(false, outlet, lone, &status);
             return status;
         },
         ROUTE_ERR_PORTS_NOT_CONNECTED},
        {"rotation without rotate vector",
         [&] {
             int status = 0;
             Lock(true, lone, bare, &status);
             return status;
         },
         ROUTE_ERR_PORT_WITHOUT_ROTATE_VECTOR},
        {"unlock of ports not connected", [&] { return ports->UnlockRotation(outlet, bare); },
         ROUTE_ERR_PORTS_NOT_CONNECTED},
        {"a blank reason",
         [&] {
             // Spaces, line breaks and tabs alone count as no reason.
             return JAM::GetInterface<Routing::PortConnectionInterface>("Routing.PortConnection")
                 ->ForceValid(host.ports().connection(outlet), " \n\t");
         },
         ROUTE_ERR_FORCE_VALID_NO_REASON},
        {"force valid of a port",
         [&] {
             // The reason is good here, so the refusal can only come from the tag, which names a
             // port and not a connection.
             return JAM::GetInterface<Routing::PortConnectionInterface>("Routing.PortConnection")
                 ->ForceValid(outlet, "ok");
         },
         Geom::BadObjectCode},
        {"no visible mark",
         [&] {
             int mark = -1;
             const int status =
                 JAM::GetInterface<Routing::SessionInterface>("Session")->NewestVisibleUndoMark(&mark);
             // On failure the output is set to 0 and does not keep the -1 it came with.
             EXPECT_EQ(mark, 0);
             return status;
         },
         ROUTE_ERR_NO_VISIBLE_UNDO_MARK},
        {"an update under a deleted mark",
         [&] {
             int status = 0;
             const int answer =
                 JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(gone, &status);
             // A refused update reports the same code through the argument and the return value.
             EXPECT_EQ(status, answer);
             return answer;
         },
         ROUTE_ERR_NO_VISIBLE_UNDO_MARK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
    // The refused update must not be counted either.
    EXPECT_EQ(host.updates(), 0);
}

TEST_F(PortConnectionsHost, TheAngleFollowsATurnOfTheComponentAboutThePort) {
    // The outlet's +Y, seen about +X from the inlet's +Z, lies a quarter turn back.
    EXPECT_DOUBLE_EQ(ROUTE_ask_rot_angle_between_ports(outlet, inlet), 270.0);
    // The answer is the same in either order because the axis turns round with it. From +Z to +Y
    // about +X is 270 degrees, and so is from +Y to +Z about -X.
    EXPECT_DOUBLE_EQ(ROUTE_ask_rot_angle_between_ports(inlet, outlet), 270.0);
    EXPECT_EQ(ROUTE_ask_rot_angle_between_ports(outlet, lone), 0.0) << "the lone port has no rotate vector";
    Math::Transform turn;
    // Turning about +X through the origin leaves the outlet where it is and carries its rotate
    // vector from +Y to (0, cos 30, sin 30). The angle grows by the same turn, from 270 to 300
    // degrees.
    turn.rotation = Math::Matrix3::Rotation({1, 0, 0}, 30.0 * Math::Pi / 180.0);
    host.model().transform({valve}, turn);
    EXPECT_NEAR(ROUTE_ask_rot_angle_between_ports(outlet, inlet), 300.0, 1e-9);
    Math::Vector3 rotate;
    // The vector is answered as the turned component carries it, not as it was set in the fixture.
    // A port without one gives Geom::BadObjectCode.
    ASSERT_EQ(Routing::GetRotateVectorInContext(outlet, &rotate), 0);
    EXPECT_NEAR(rotate.y, std::cos(30.0 * Math::Pi / 180.0), 1e-12);
    EXPECT_NEAR(rotate.z, std::sin(30.0 * Math::Pi / 180.0), 1e-12);
    EXPECT_EQ(Routing::GetRotateVectorInContext(lone, &rotate), Geom::BadObjectCode);
    EXPECT_TRUE(Routing::GetRotateVectorFlag(outlet));
    EXPECT_FALSE(Routing::GetRotateVectorFlag(lone));
}

// The user is taken from the host at the moment of forcing; the caller passes only the reason.
TEST_F(PortConnectionsHost, ForceValidRecordsTheHostsUserWithTheReason) {
    const tag_t connection = host.ports().connect(outlet, inlet);
    // One end that is no valid mate is enough to make the whole connection invalid, which gives
    // the forcing something to override.
    host.ports().setMating(inlet, false);
    auto* held = Geom::Find<Routing::PortConnection>(connection);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->IsValid());
    EXPECT_FALSE(ROUTE_port_mate_is_valid_mating_port(inlet));
    EXPECT_TRUE(held->GetForcedValidReason().empty());
    EXPECT_EQ(std::string(MACH_ask_username()), "designer");
    host.ports().setUser("jkowalski");
    const int mark = UNDO_set_mark(UNDO_invisible, "force");
    // Taken after the mating flag and the user were changed, so the comparison at the end covers
    // only what forcing did.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    auto* facade = JAM::GetInterface<Routing::PortConnectionInterface>("Routing.PortConnection");
    ASSERT_EQ(facade->ForceValid(connection, "checked on site\nlast line"), 0);
    EXPECT_TRUE(held->IsForcedValid());
    // The reason is kept whole, line break included.
    EXPECT_EQ(held->GetForcedValidReason().str(), "checked on site\nlast line");
    EXPECT_EQ(held->GetForcedValidUser(), "jkowalski");
    const auto calls = host.journal().calls("Routing.PortConnection", "ForceValid");
    ASSERT_EQ(calls.size(), 1u);
    // The journal lists the recorded user as the call's result, which shows whose name was stored.
    EXPECT_EQ(calls[0].results, (std::vector<JAM::Value>{std::string("jkowalski")}));
    EXPECT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    // Undo restores the connection in place: the pointer obtained before the forcing still leads
    // to it.
    EXPECT_FALSE(held->IsForcedValid());
}

// A connection and its locks depend on both ports. Removing one port takes them from the other as
// well, and a single undo must reverse the removal together with the connecting and locking before
// it.
TEST_F(PortConnectionsHost, UndoTakesBackConnectionsAndLocksAndADeletedPortTakesThemAlong) {
    const fixtures::ModelSnapshot original = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "locks");
    tag_t connection = NULL_TAG;
    ASSERT_EQ(ports->Connect(outlet, &connection), 0);
    EXPECT_EQ(Lock(false, outlet, inlet), 1);
    EXPECT_EQ(Lock(true, outlet, inlet), 1);
    // Kept for the last check. If snapshots left out connections and locks, the comparison after
    // the undo would pass without proving anything.
    const fixtures::ModelSnapshot locked = fixtures::SnapshotModel();
    host.model().remove(inlet);
    EXPECT_FALSE(ES_ROUTE_is_port_connected(outlet));
    EXPECT_FALSE(ROUTE_qtr3_is_port_rotation_locked(outlet));
    EXPECT_EQ(TAG_ask_pointer_of_tag(connection), nullptr);
    EXPECT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(original, fixtures::SnapshotModel()), "");
    EXPECT_NE(fixtures::SnapshotDifference(original, locked), "")
        << "the snapshot sees connections and locks";
}

// Values are set on the ports of the part and read through their occurrences in the component, so
// this covers the way from an occurrence back to its port.
TEST(PortConnections, ComponentsPortsClockIncrementsMatingAndGroundingFollowThePartsPorts) {
    hostsim::Host host;
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(host.model());
    host.ports().setRotateVector(elbow.ports[0], {0, 0, 1});
    host.ports().setClockAngle(elbow.ports[0], 90.0);
    EXPECT_DOUBLE_EQ(Routing::GetClockAngle(elbow.portOccurrences[0]), 90.0);
    // A port whose clock angle was not set answers 0.
    EXPECT_EQ(Routing::GetClockAngle(elbow.portOccurrences[1]), 0.0);
    EXPECT_TRUE(Routing::GetRotateVectorFlag(elbow.portOccurrences[0]))
        << "the occurrence shows its port's vector";
    host.ports().setMating(elbow.ports[1], false);
    EXPECT_FALSE(ROUTE_port_mate_is_valid_mating_port(elbow.portOccurrences[1]));
    EXPECT_TRUE(ROUTE_port_mate_is_valid_mating_port(elbow.portOccurrences[0]));
    // A component is no port and so no valid mate; the question is answered with false and not
    // with an error.
    EXPECT_FALSE(ROUTE_port_mate_is_valid_mating_port(elbow.component));

    int count = 0;
    tag_t* listed = nullptr;
    ASSERT_EQ(ROUTE_ask_object_ports(elbow.component, &count, &listed), 0);
    // The component lists its occurrences in the order of the part's ports, not the part's ports
    // themselves.
    EXPECT_EQ(std::vector<tag_t>(listed, listed + count),
              (std::vector<tag_t>{elbow.portOccurrences[0], elbow.portOccurrences[1]}));
    SM_free(listed);
    // A port is its own port, an occurrence and the port of the part alike.
    for (tag_t port : {elbow.portOccurrences[1], elbow.ports[0]}) {
        ASSERT_EQ(ROUTE_ask_object_ports(port, &count, &listed), 0);
        EXPECT_EQ(std::vector<tag_t>(listed, listed + count), std::vector<tag_t>{port});
        // Each call allocates a new array and overwrites the pointer, so it is freed on every
        // pass.
        SM_free(listed);
    }

    EXPECT_FALSE(ROUTE_qtr3_is_object_grounded(elbow.component));
    host.model().setFixed(elbow.component, true);
    EXPECT_TRUE(ROUTE_qtr3_is_object_grounded(elbow.component));
    // Being grounded belongs to the component that was fixed and is not passed on to its ports.
    EXPECT_FALSE(ROUTE_qtr3_is_object_grounded(elbow.portOccurrences[0]));

    // Forced showing nests, so each request needs its own release. After two requests and one
    // release the depth is still 1, and the second release brings it to 0. The number of requests
    // stays at 2, as releases do not lower it.
    ROUTE_display_force_show_ports();
    ROUTE_display_force_show_ports();
    ROUTE_display_dont_force_show_ports();
    EXPECT_EQ(host.ports().forcedShowDepth(), 1);
    ROUTE_display_dont_force_show_ports();
    EXPECT_EQ(host.ports().forcedShowDepth(), 0);
    EXPECT_EQ(host.ports().forceShowCalls(), 2);
}

} // namespace
