// Clock Part driven as the host drives it: the clock steps a typed angle turns the component to,
// the fixed-component question and its answers, the single-position port, the locks written at
// OK and Apply only, Cancel leaving ports, constraints and the component's placement as they
// were, a removed pick, a picked component's clockable ports, and the errors of the builder.
#include "RoutingUI_ClockPart.hpp"

#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "geom/View.hpp"
#include "routing/ClockPartBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/DimensionBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// The name the dialog is created under and its scripts are registered for, so Run and the refusal
// test must use the same string.
constexpr const char* kClockPart = "Velt::RoutingUI::ClockPart";
// The name the journal files the builder's calls under. Count and the direct journal queries rely
// on it, and a wrong name would let the checks for zero calls pass without proving anything.
constexpr const char* kBuilder = "Routing.ClockPartBuilder";
// The texts are compared as whole strings, punctuation and line breaks included, so any change to
// the dialog's wording has to be made here too.
constexpr const char* kSingleSolution =
    "There is only one solution for selected component.The clocking increment angle is 360";
constexpr const char* kFixedText =
    "You are trying to move a fixed component.\n Are you sure you want to move it?\n";

// An elbow whose inlet meets a pipe's end at the origin, both clocked from +Y, so that the angle
// between them starts at 0; the elbow's outlet is connected to nothing. The inlet clocks in steps
// of 45 degrees.
struct ElbowOnPipe {
    // The body runs after the member initialisers below, so the ports it gives rotate vectors to
    // exist by then. Rotate vectors and the clock angle are set on the ports of the parts, while
    // the tests pick and connect the occurrences of those ports.
    explicit ElbowOnPipe(hostsim::Host& h) : host(h) {
        for (tag_t p : {pipeEnd, elbowInlet, elbowOutlet})
            host.ports().setRotateVector(p, {0, 1, 0});
        host.ports().setClockAngle(elbowInlet, 45.0);
    }
    // Members are initialised in the order they are declared. The host must stay first, and each
    // part, port and component must stand before the occurrences built from it.
    hostsim::Host& host;
    tag_t pipePart = host.model().part("pipe.prt");
    tag_t elbowPart = host.model().part("elbow.prt");
    tag_t pipeEnd = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, pipePart);
    tag_t elbowInlet = host.model().port({0, 0, 0}, {-1, 0, 0}, NULL_TAG, elbowPart);
    tag_t elbowOutlet = host.model().port({10, 0, 0}, {1, 0, 0}, NULL_TAG, elbowPart);
    tag_t pipe = host.model().component(pipePart);
    tag_t elbow = host.model().component(elbowPart);
    tag_t mate = host.model().occurrence(pipeEnd, pipe);
    tag_t port = host.model().occurrence(elbowInlet, elbow);
    tag_t outlet = host.model().occurrence(elbowOutlet, elbow);

    // Connecting is a separate step because some tests need the dialog to make the connection
    // itself. It goes straight to the simulated host, so the journal's "Routing.Port" Connect
    // count covers the dialog's connections and not this one.
    void Connect() { host.ports().connect(port, mate); }
    // A second pipe whose end meets the elbow's outlet, unconnected, with a rotate vector (+Z) or
    // none; answers the end's occurrence.
    tag_t PipeAtOutlet(bool rotates) {
        // The two kinds of pipe get different part names. Without a rotate vector the end gives no
        // direction to measure the clock angle from, which is how a test gets a port that stays
        // unusable even when connected.
        const tag_t part = host.model().part(rotates ? "pipe2.prt" : "bare.prt");
        const tag_t end = host.model().port({10, 0, 0}, {-1, 0, 0}, NULL_TAG, part);
        if (rotates)
            host.ports().setRotateVector(end, {0, 0, 1});
        return host.model().occurrence(end, host.model().component(part));
    }
    // The model as it stands, with the work view the angle's handle is sized in made first.
    fixtures::ModelSnapshot Snapshot() const {
        // Making the view here keeps it from counting as a difference when a dialog run would
        // otherwise be the first to need it.
        host.views().work();
        return fixtures::SnapshotModel();
    }
    // Runs the dialog with the script, started on the object (null: no preselection).
    int Run(std::function<hostsim::Press(hostsim::Dialog&, ClockPart&)> script,
            tag_t preselected = NULL_TAG) {
        // The script is queued for the next opening and has run by the time createCommand returns,
        // so callers can capture their locals by reference. The cast to a reference throws
        // std::bad_cast if another kind of dialog opens, instead of handing the script a null.
        host.user().next(kClockPart, [script](hostsim::Dialog& dialog) {
            return script(dialog, dynamic_cast<ClockPart&>(dialog.component()));
        });
        // The result is how the dialog ended, UIFW_ACCEPTED or UIFW_CANCELLED in the tests that
        // look at it. An error raised by the dialog passes through to the caller.
        return host.framework().createCommand(kClockPart,
                                              preselected ? TAG_ask_pointer_of_tag(preselected) : nullptr);
    }
    // Measured on the model and not read from the dialog, so a test can tell a component that
    // really turned from a block that merely shows the angle.
    double Angle() const { return ROUTE_ask_rot_angle_between_ports(port, mate); }
    std::size_t Count(const char* operation) const { return host.journal().count(kBuilder, operation); }
};

// GoogleTest builds a new fixture for each TEST_F, but not for each row of a table. Tests that
// loop therefore call Host::reset() and build a new ElbowOnPipe per row, since the tags of the
// former model belong to the state that was reset.
struct ClockPartTest : ::testing::Test {
    hostsim::Host host;
};

// Dereferences without a check, so it may be used only while the dialog holds its builder, as it
// does inside the scripts.
Routing::ClockPartBuilder& BuilderOf(ClockPart& dialog) { return *dialog.GetClockPartBuilder(); }

// Also used for directions, which callers repack as points. The checks are non-fatal, so all three
// coordinates are reported and the caller goes on.
void ExpectNear(const Math::Point3& got, const Math::Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// Each row types one or two angles, then compares the block, the model and the journal. Cancel at
// the end must undo both turns together, not just the last one.
TEST_F(ClockPartTest, ATypedAngleTurnsThePartToTheNearestClockStepAndCancelTurnsItBack) {
    struct Case {
        double increment;
        double typed;
        double step;
        // A second angle typed after the first (NaN: none), and the step it ends at; the turn
        // asked is the difference from where the port stands.
        double then = std::nan("");
        double thenStep = 0;
    };
    // With steps of 45, 100 is 2.2 steps and goes to 90, 22 is just under half a step and goes to
    // 0, -30 goes to -45 and is shown as 315, and 359 goes to 360 and is shown as 0. An increment
    // of 0 means no stepping, so 37.5 stays. The last two rows type a second angle, once forwards
    // and once backwards.
    const Case cases[] = {{45, 100, 90}, {45, 22, 0},     {45, -30, 315},       {45, 359, 0},
                          {30, 100, 90}, {0, 37.5, 37.5}, {45, 45, 45, 90, 90}, {45, 270, 270, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.increment) + " " + std::to_string(c.typed));
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        model.Connect();
        // Replaces the 45 degrees the fixture set, and comes before the snapshot so that it is
        // part of the state Cancel has to restore.
        model.host.ports().setClockAngle(model.elbowInlet, c.increment);
        const fixtures::ModelSnapshot before = model.Snapshot();
        const int answer = model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
            EXPECT_TRUE(dialog.child("m_portSelection").pick(model.port));
            EXPECT_EQ(clock.GetSelectedPort(), model.port);
            EXPECT_EQ(clock.GetConnectedPort(), model.mate);
            EXPECT_TRUE(dialog.okay());
            EXPECT_TRUE(dialog.child("m_rotationAngle").type(c.typed));
            // The block is corrected to the step reached, so after typing 100 it reads 90.
            EXPECT_NEAR(clock.GetRotationAngle()->ask_value(), c.step, 1e-9);
            EXPECT_NEAR(model.Angle(), c.step, 1e-9) << "the component turned to the step shown";
            // The inlet sits at the origin on the axis of the turn, so a correct turn leaves its
            // position alone. A turn about another point would move it off the pipe.
            ExpectNear(Geom::Find<ROUTE_port>(model.port)->GetPosition(), {0, 0, 0});
            const bool twice = !std::isnan(c.then);
            if (twice) {
                EXPECT_TRUE(dialog.child("m_rotationAngle").type(c.then));
                EXPECT_NEAR(clock.GetRotationAngle()->ask_value(), c.thenStep, 1e-9);
                EXPECT_NEAR(model.Angle(), c.thenStep, 1e-9);
            }
            // The builder is asked for the raw turn and finds the step itself: for a typed 100 the
            // journal holds 100, not 90.
            const auto turns = model.host.journal().calls(kBuilder, "Rotate");
            EXPECT_EQ(turns.size(), twice ? 2u : 1u);
            // EXPECT_EQ does not stop the script, so the size is tested again before indexing.
            // ASSERT_EQ cannot be used here because it needs a function returning void, and the
            // script returns a Press.
            if (!turns.empty()) {
                EXPECT_EQ(turns[0].args[1], JAM::Value(c.typed));
            }
            if (twice && turns.size() == 2) {
                // Going from 270 to a typed 90 asks for a turn of -180. The difference is taken
                // from the step reached and not from the angle typed before it.
                EXPECT_EQ(turns[1].args[1], JAM::Value(c.then - c.step)) << "requested minus current";
            }
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(answer, UIFW_CANCELLED);
        EXPECT_NEAR(model.Angle(), 0.0, 1e-9);
        // Compares the whole model, so anything else the run left behind fails too, even with the
        // angle back at 0.
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

// The answer can come from the user or from an earlier suppression, and both must have the same
// effect. Refusing the move blocks turning and the rotation lock, but the engagement can still be
// locked.
TEST_F(ClockPartTest, TheFixedComponentQuestionDecidesWhetherThePartTurns) {
    struct Case {
        const char* name;
        bool fixed;
        // The stored answer stands in for the question, so a row with this set expects no message
        // at all.
        std::optional<int> suppressedWith; // the user suppressed the question earlier
        std::optional<int> response;       // the answer to the question shown
        bool asked;
        bool turns;
    };
    const Case cases[] = {
        {"a free component is not asked about", false, std::nullopt, std::nullopt, false, true},
        {"Yes turns the fixed component", true, std::nullopt, UIFW_ACCEPTED, true, true},
        {"No keeps it as it stands", true, std::nullopt, UIFW_CANCELLED, true, false},
        {"suppressed with Yes", true, UIFW_ACCEPTED, std::nullopt, false, true},
        {"suppressed with No", true, UIFW_CANCELLED, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        model.Connect();
        // The elbow is the component that would turn, because the port picked below is on it.
        model.host.model().setFixed(model.elbow, c.fixed);
        if (c.suppressedWith)
            model.host.user().suppressMessage("clock_part_fixed_component_warning_message",
                                              *c.suppressedWith);
        // Queued before the dialog runs, because the question comes up in the middle of the pick.
        if (c.response)
            model.host.user().respond(*c.response);
        model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
            dialog.child("m_portSelection").pick(model.port);
            // A clocked port is one the builder may turn. After "No" it holds none, although
            // GetPort still answers the port picked.
            EXPECT_EQ(BuilderOf(clock).HoldsClockedPort(), c.turns);
            EXPECT_EQ(clock.GetRotationAngle()->ask_sensitivity(), c.turns);
            EXPECT_EQ(clock.GetLockRotation()->ask_sensitivity(), false) << "the engagement is not locked";
            dialog.child("m_lockEngagement").toggle(true);
            // Locking the engagement is needed before the rotation can be locked, but it is not
            // enough: with the component kept fixed the rotation lock stays unavailable.
            EXPECT_EQ(clock.GetLockRotation()->ask_sensitivity(), c.turns);
            // The port is taken for locking either way.
            EXPECT_EQ(BuilderOf(clock).GetPort(), model.port);
            if (c.turns)
                dialog.child("m_rotationAngle").type(90.0);
            return hostsim::Press::Ok;
        });
        const auto& shown = host.messages().suppressible();
        // Fatal on purpose, since the lines below index the first message. Being in the test body,
        // it ends the whole test and not just this row.
        ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(shown[0].id, "clock_part_fixed_component_warning_message");
            EXPECT_EQ(shown[0].type, 1);
            EXPECT_TRUE(shown[0].allowSuppress);
            EXPECT_EQ(shown[0].defaultResponse, 1);
            const Velt::host::Message& message = host.messages().all().back();
            EXPECT_EQ(message.title, "Clock Part");
            EXPECT_EQ(message.sent, kFixedText);
        }
        // Activating is what hands the port over for turning, so a declined port must not reach
        // that call even once.
        EXPECT_EQ(model.Count("ActivatePort"), c.turns ? 1u : 0u);
        EXPECT_NEAR(model.Angle(), c.turns ? 90.0 : 0.0, 1e-9) << "OK keeps the turn";
        // Expected in all five rows: refusing to move the component does not stop OK from writing
        // the engagement lock.
        EXPECT_TRUE(model.host.ports().engaged(model.port, model.mate));
    }
}

// The port is taken once by preselection and once by a pick, as the two start differently but must
// end in the same state.
TEST_F(ClockPartTest, ASinglePositionPortIsStillSetAndLockedButNotTurned) {
    for (const bool preselected : {true, false}) {
        SCOPED_TRACE(preselected ? "started on the port" : "the port picked");
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        model.Connect();
        // A step of a full circle brings the part back to where it stands, so there is nothing to
        // turn to.
        model.host.ports().setClockAngle(model.elbowInlet, 360.0);
        const int answer = model.Run(
            [&](hostsim::Dialog& dialog, ClockPart& clock) {
                if (!preselected)
                    dialog.child("m_portSelection").pick(model.port);
                // A usable preselection closes the selection to further picks, while a port picked
                // in the dialog leaves it open.
                EXPECT_EQ(clock.GetDisallowSelection(), preselected);
                EXPECT_FALSE(BuilderOf(clock).HoldsClockedPort());
                EXPECT_EQ(BuilderOf(clock).GetPort(), model.port);
                EXPECT_FALSE(clock.GetRotationAngle()->ask_sensitivity());
                EXPECT_TRUE(clock.GetAngleValue()->ask_visibility());
                EXPECT_EQ(clock.GetAngleValue()->ask_title().str(), "360.00");
                EXPECT_TRUE(clock.GetLockEngagement()->ask_sensitivity());
                dialog.child("m_lockEngagement").toggle(true);
                // Having no clocked port does not rule out this lock here, unlike after declining
                // to move a fixed component. The constraint checked at the end shows that it was
                // written.
                dialog.child("m_lockRotation").toggle(true);
                return hostsim::Press::Ok;
            },
            preselected ? model.port : NULL_TAG);
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        const auto shown = host.messages().shown();
        // Exactly one message, so neither way of starting may skip the notice or show it twice.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), kSingleSolution), 1);
        EXPECT_EQ(model.Count("ActivatePort"), 0u);
        EXPECT_EQ(model.Count("Rotate"), 0u);
        EXPECT_TRUE(host.ports().engaged(model.port, model.mate));
        EXPECT_NE(host.ports().angleConstraint(model.port, model.mate), NULL_TAG);
    }
}

// One run checks three moments: before Apply, after Apply, and after a further change that Cancel
// drops.
TEST_F(ClockPartTest, TheLocksReachThePortsOnlyAtApplyAndOk) {
    ElbowOnPipe model(host);
    model.Connect();
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        dialog.child("m_portSelection").pick(model.port);
        EXPECT_FALSE(clock.GetLockEngagement()->ask_value());
        dialog.child("m_lockEngagement").toggle(true);
        dialog.child("m_lockRotation").toggle(true);
        EXPECT_FALSE(host.ports().engaged(model.port, model.mate)) << "nothing is locked before Apply";
        EXPECT_EQ(host.ports().angleConstraint(model.port, model.mate), NULL_TAG);

        // Drops the calls recorded during the pick and the toggles, so that the list compared
        // below holds just what Apply did.
        host.journal().clear();
        EXPECT_EQ(dialog.apply(), 0);
        // The whole list is compared, so the order counts and an extra builder call fails as well.
        const std::vector<std::string> applied = {"LockRotation", "LockEngagement"};
        std::vector<std::string> operations;
        for (const JAM::Call& call : host.journal().calls(kBuilder))
            operations.push_back(call.operation);
        EXPECT_EQ(operations, applied);
        // The commit is recorded under "Builder" and not under the clock part builder, which is
        // why it does not appear in the list above.
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        EXPECT_TRUE(host.ports().engaged(model.port, model.mate));
        EXPECT_NE(host.ports().angleConstraint(model.port, model.mate), NULL_TAG);

        // Switching the engagement off takes the rotation lock with it, in the dialog until Apply.
        dialog.child("m_lockEngagement").toggle(false);
        EXPECT_FALSE(clock.GetLockRotation()->ask_value());
        EXPECT_FALSE(clock.GetLockRotation()->ask_sensitivity());
        // The toggle has changed but the model has not. Cancel then drops the pending change
        // without touching the locks Apply wrote.
        EXPECT_TRUE(host.ports().engaged(model.port, model.mate));
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.ports().engaged(model.port, model.mate)) << "Cancel keeps what Apply wrote";
    EXPECT_NE(host.ports().angleConstraint(model.port, model.mate), NULL_TAG);
}

// The four rows cover a connection that was there before, one the dialog makes and undoes at
// Cancel, one it must not even try, and one it makes, finds useless and undoes at once.
TEST_F(ClockPartTest, CancelLeavesPortsConstraintsAndPlacementAsTheyWere) {
    struct Case {
        const char* name;
        bool connected;          // the port is connected before the dialog starts
        bool rotationLocked;     // an angle constraint holds the two
        bool mating;             // the mate is a valid mating port
        bool mateRotates = true; // else the outlet, meeting a pipe end without rotate vector, is taken
    };
    const Case cases[] = {
        {"a connected port with its angle constraint", true, true, true},
        {"a port the dialog connects", false, false, true},
        {"a port whose mate mates with nothing", false, false, false},
        {"a port the connection does not make clockable", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        if (c.connected)
            model.Connect();
        if (!c.mating)
            host.ports().setMating(model.elbowInlet, false);
        // Locks the pair through the port interface before the dialog starts, the engagement first
        // and the rotation second. Each call returns an array that the caller has to free.
        if (c.rotationLocked) {
            auto* ports = JAM::GetInterface<Routing::PortInterface>("Routing.Port");
            int count = 0;
            tag_t* made = nullptr;
            ASSERT_EQ(ports->LockEngagement(model.port, model.mate, &count, &made), 0);
            SM_free(made);
            ASSERT_EQ(ports->LockRotation(model.port, model.mate, &count, &made), 0);
            SM_free(made);
            // Keeps the setup's own calls out of the counts checked after the run.
            host.journal().clear();
        }
        const tag_t picked = c.mateRotates ? model.port : model.outlet;
        if (!c.mateRotates)
            model.PipeAtOutlet(false);
        // Both conditions are needed for the dialog to accept the port. This decides whether the
        // script goes on to edit or stops at the refused preselection.
        const bool usable = c.mating && c.mateRotates;
        // NULL_TAG in the rows without a rotation lock, which also switches off the formula checks
        // before and after the run.
        const tag_t constraint = host.ports().angleConstraint(model.port, model.mate);
        const fixtures::ModelSnapshot before = model.Snapshot();
        std::string formula;
        if (constraint != NULL_TAG) {
            tag_t expression = NULL_TAG;
            JAM::GetInterface<Routing::ConstraintInterface>("Positioning.Constraint")
                ->ConstraintExpression(constraint, &expression);
            // The text is saved because the expression itself survives the run. What Cancel must
            // restore is its contents.
            formula = Geom::Find<Expr::Expression>(expression)->Formula();
        }
        model.Run(
            [&](hostsim::Dialog& dialog, ClockPart& clock) {
                // The port is preselected, so OK is already available or not when the script
                // starts, without any pick.
                EXPECT_EQ(dialog.okay(), usable);
                if (!usable) {
                    EXPECT_FALSE(ES_ROUTE_is_port_connected(picked)) << "no useless connection is kept";
                    EXPECT_FALSE(clock.GetDisallowSelection());
                    EXPECT_EQ(clock.GetSelectedPort(), NULL_TAG);
                    return hostsim::Press::Cancel;
                }
                EXPECT_TRUE(ES_ROUTE_is_port_connected(model.port));
                EXPECT_EQ(clock.GetLockRotation()->ask_value(), c.rotationLocked);
                // Bound to the angle constraint's expression without an edit of it.
                EXPECT_EQ(clock.GetRotationAngle()->ask_expression() != NULL_TAG, c.rotationLocked);
                // Binding the block at the start must not write the shown value back into the
                // expression. Checked before the angle is typed, since typing is expected to edit
                // it.
                EXPECT_EQ(host.journal().count("ExpressionCollection", "EditExpression"), 0u);
                dialog.child("m_rotationAngle").type(270.0);
                EXPECT_NEAR(model.Angle(), 270.0, 1e-9);
                // Sets the engagement to the opposite of what the model holds, so each usable row
                // has a pending lock change for Cancel to drop.
                dialog.child("m_lockEngagement").toggle(!c.rotationLocked);
                return hostsim::Press::Cancel;
            },
            picked);
        // Gives 0 for the connected row and for the row that cannot mate, and 1 for the two
        // others. A port that cannot mate is refused before connecting, while a missing rotate
        // vector is found only once the connection exists.
        EXPECT_EQ(host.journal().count("Routing.Port", "Connect"), c.connected || !c.mating ? 0u : 1u)
            << "only a port that passes every other check is connected";
        // The same condition as for Connect: each connection the dialog makes in these rows is
        // undone once, and one that was there before is left alone.
        EXPECT_EQ(host.journal().count("Routing.Port", "Disconnect"), c.connected || !c.mating ? 0u : 1u);
        EXPECT_EQ(ES_ROUTE_is_port_connected(picked), c.connected);
        if (!usable) {
            EXPECT_EQ(host.messages().all().back().sent, "The selected port is not valid for clocking!");
            EXPECT_EQ(host.messages().all().back().title, "Clock Part");
        }
        // Repeats the check on the inlet, because in the last row the picked port is the outlet
        // and the line above says nothing about the inlet.
        EXPECT_EQ(ES_ROUTE_is_port_connected(model.port), c.connected);
        EXPECT_NEAR(model.Angle(), 0.0, 1e-9);
        EXPECT_EQ(fixtures::SnapshotDifference(before, model.Snapshot()), "");
        if (constraint != NULL_TAG) {
            tag_t expression = NULL_TAG;
            JAM::GetInterface<Routing::ConstraintInterface>("Positioning.Constraint")
                ->ConstraintExpression(constraint, &expression);
            EXPECT_EQ(Geom::Find<Expr::Expression>(expression)->Formula(), formula)
                << "the typed angle written into the expression is taken back";
            // Proves that the formula was edited during the run. Without this, the equal text
            // above would also hold if typing had not reached the expression.
            EXPECT_GT(host.journal().count("ExpressionCollection", "EditExpression"), 0u);
        }
    }
}

// An angle is typed before the pick is removed, so the block holds a value that has to be cleared
// along with the port.
TEST_F(ClockPartTest, RemovingThePickReleasesTheClockedPortAndTakesOffTheHighlights) {
    ElbowOnPipe model(host);
    model.Connect();
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        const hostsim::Dialog selection = dialog.child("m_portSelection");
        selection.pick(model.port);
        EXPECT_TRUE(BuilderOf(clock).HoldsClockedPort());
        EXPECT_TRUE(host.display().highlighted(model.mate));
        EXPECT_TRUE(clock.GetAngleValue()->ask_visibility());
        dialog.child("m_rotationAngle").type(90.0);
        selection.deselect(model.port);
        // Checked right after the deselect, while the dialog is still open, so closing it cannot
        // be what released the port.
        EXPECT_FALSE(BuilderOf(clock).HoldsClockedPort()) << "released before the pick was cleared";
        EXPECT_EQ(clock.GetSelectedPort(), NULL_TAG);
        EXPECT_EQ(clock.GetConnectedPort(), NULL_TAG);
        EXPECT_FALSE(host.display().highlighted(model.mate));
        EXPECT_FALSE(dialog.okay());
        // As in a dialog without a port.
        EXPECT_FALSE(clock.GetIncrAngle()->ask_visibility());
        EXPECT_FALSE(clock.GetAngleValue()->ask_visibility());
        EXPECT_EQ(clock.GetAngleValue()->ask_title().str(), "0.00");
        // The 90 typed above must not remain in the block, where it would look like the angle of a
        // port no longer selected.
        EXPECT_EQ(clock.GetRotationAngle()->ask_value(), 0.0);
        EXPECT_EQ(clock.GetRotationAngle()->ask_expression(), NULL_TAG);
        return hostsim::Press::Cancel;
    });
    // Looks at every object once the dialog has closed, not just at the mate.
    EXPECT_TRUE(host.display().highlightedObjects().empty());
}

// Offering a component is refused as a pick but has a side effect: the dialog makes a set of its
// clockable ports and shows them. Two sets are kept, the current and the last.
TEST_F(ClockPartTest, APickedComponentShowsItsClockablePortsAndKeepsTwoComponentsSets) {
    ElbowOnPipe model(host);
    model.Connect();
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        const hostsim::Dialog selection = dialog.child("m_portSelection");
        EXPECT_FALSE(selection.offer(model.elbow)) << "a component is never picked itself";
        // Refusing a port must not disturb the component shown, so the elbow is still current on
        // the next line.
        EXPECT_FALSE(selection.offer(model.outlet)) << "a port connected to nothing";
        EXPECT_EQ(clock.GetCurrentComponent(), model.elbow);
        // The script cannot use ASSERT, so it records the failure and leaves before the null set
        // is dereferenced.
        if (!clock.GetCurrentPortSet()) {
            ADD_FAILURE() << "no port set";
            return hostsim::Press::Cancel;
        }
        // The inlet alone, because the elbow's outlet has no connection to clock against.
        EXPECT_EQ(clock.GetCurrentPortSet()->Members(), std::set<tag_t>{model.port});
        // Kept as a pointer, so that the later checks show the same set being reused and not an
        // equal one made again.
        const OM::Set* first = clock.GetCurrentPortSet();

        selection.offer(model.elbow);
        EXPECT_EQ(clock.GetCurrentPortSet(), first) << "the same component again changes nothing";
        // A second component moves the elbow's set to last and makes a new current one holding the
        // pipe's end.
        selection.offer(model.pipe);
        EXPECT_EQ(clock.GetLastPortSet(), first);
        EXPECT_EQ(clock.GetLastComponent(), model.elbow);
        EXPECT_EQ(clock.GetCurrentPortSet()->Members(), std::set<tag_t>{model.mate});
        selection.offer(model.elbow);
        // The elbow is now the last component and not the current one. Offering it again keeps the
        // sets in place instead of swapping them.
        EXPECT_EQ(clock.GetLastPortSet(), first) << "nor does the one before";
        EXPECT_GE(host.ports().forceShowCalls(), 2);
        // Each forced showing must be matched by a release, so the depth is back at zero however
        // often ports were shown.
        EXPECT_EQ(host.ports().forcedShowDepth(), 0);
        return hostsim::Press::Cancel;
    });
    // The end check finds any set left alive.
}

// Each of the two host calls is made to raise in its own run. Releasing the forced display
// therefore has to happen while the exception unwinds, not just at the normal end.
TEST_F(ClockPartTest, ARedrawOrHighlightThatRaisesWhileAComponentsPortsShowLeavesPortsNoLongerForced) {
    for (const char* raising : {"DSS_REGEN_regen_objs_in_views", "UI_ROUTE_highlight_tags"}) {
        SCOPED_TRACE(raising);
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        model.Connect();
        model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
            const hostsim::Dialog selection = dialog.child("m_portSelection");
            // A port has to be taken first, or there would be no taken ports to draw and highlight
            // when the pipe is offered.
            selection.pick(model.port);
            EXPECT_EQ(clock.GetSelectedPort(), model.port);
            const int before = host.ports().forceShowCalls();
            // The taken ports are drawn and highlighted first, while the ports are forced visible.
            host.failures().raiseNext(raising, 1525001, "display busy");
            // A try block and not EXPECT_THROW, because the stem has to show that the scripted
            // call raised and not some other one.
            try {
                selection.offer(model.pipe);
                ADD_FAILURE() << "nothing raised";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Stem(), raising);
            }
            // One more forced showing than before proves that the error struck after the ports
            // were forced visible. Otherwise a depth of zero would say nothing.
            EXPECT_EQ(host.ports().forceShowCalls(), before + 1) << "the ports were forced visible";
            EXPECT_EQ(host.ports().forcedShowDepth(), 0);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(ClockPartTest, APickedComponentsOldLastSetGoesBeforeItsNewSetIsMade) {
    // A redraw of the old last set that raises stops the pick before a new set exists: no set is
    // made that nothing holds.
    ElbowOnPipe model(host);
    model.Connect();
    const tag_t otherPart = host.model().part("tee.prt");
    // A third component is needed: with two sets already held, taking another is what pushes out
    // the old last set.
    const tag_t other = host.model().component(otherPart);
    host.model().occurrence(host.model().port({20, 0, 0}, {1, 0, 0}, NULL_TAG, otherPart), other);
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        const hostsim::Dialog selection = dialog.child("m_portSelection");
        // After these two offers the current set is the pipe's and the last set is the elbow's.
        selection.offer(model.elbow);
        selection.offer(model.pipe);
        const OM::Set* oldLast = clock.GetLastPortSet();
        // The old last set must show a port, since its redraw is the step meant to raise. With
        // nothing in it the test could pass or fail for another reason.
        if (!oldLast || oldLast->Members().empty()) {
            ADD_FAILURE() << "the elbow's set shows no port";
            return hostsim::Press::Cancel;
        }
        // The tag is taken while the dialog still holds the set. Afterwards the dialog no longer
        // leads to it, and the test needs the tag to delete it.
        const tag_t oldLastTag = oldLast->Tag();
        const OM::Set* current = clock.GetCurrentPortSet();
        // An unchanged number of live objects after the failed offer shows that no new set was
        // made. Taken just before, so earlier sets do not matter.
        const std::size_t live = host.om().liveObjects();
        host.failures().raiseNext("DSS_REGEN_regen_objs_in_views", 1525001, "display busy");
        EXPECT_THROW(selection.offer(other), Error::Exception);
        EXPECT_EQ(host.om().liveObjects(), live) << "a new set was made before the old one went";
        // The failed offer leaves the current set and component alone. Just the last set is gone
        // from the dialog.
        EXPECT_EQ(clock.GetCurrentPortSet(), current);
        EXPECT_EQ(clock.GetCurrentComponent(), model.pipe);
        // The set the host would not redraw is no longer the dialog's: it is deleted here.
        EXPECT_EQ(clock.GetLastPortSet(), nullptr);
        EXPECT_EQ(OM_delete_object(oldLastTag), 0);

        // The failure was scripted for one call, so the same offer now goes through: the pipe's
        // set becomes the last and the tee is current.
        selection.offer(other);
        EXPECT_EQ(clock.GetLastPortSet(), current);
        EXPECT_EQ(clock.GetCurrentComponent(), other);
        return hostsim::Press::Cancel;
    });
}

// The first two rows fail while the builder is created and the last two while OK commits. In all
// four the error has to leave createCommand and the model has to be unchanged.
TEST_F(ClockPartTest, ARefusedBuilderOrCommitIsRaisedAndTheModelStaysAsItWas) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Failures&)> script;
        // The place the raised error reports, which follows the dialog's source. Moving the code
        // that raises there means updating the table.
        int line;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"builder refused",
         [](hostsim::Failures& f) { f.failNext("Routing.RouteManager.CreateClockPartBuilder", 77); }, 204, 77,
         "Create ClockPartBuilder failed"},
        {"no builder answered",
         [](hostsim::Failures& f) { f.emptyNext("Routing.RouteManager.CreateClockPartBuilder"); }, 204,
         Geom::BadObjectCode, "Create ClockPartBuilder failed"},
        {"commit refused", [](hostsim::Failures& f) { f.failNext("Builder.Commit", 78); }, 757, 78,
         "Commit failed"},
        {"a lock the commit writes refused",
         [](hostsim::Failures& f) { f.failNext("Routing::ClockPartBuilder::WriteRotationLock", 79); }, 757,
         79, "Commit failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        model.Connect();
        const fixtures::ModelSnapshot before = model.Snapshot();
        // Armed after the model is built and the snapshot taken, so the failure is left for the
        // dialog to meet.
        c.script(host.failures());
        // Not queued: a dialog that never opens leaves no script unused.
        host.user().on(kClockPart, [](hostsim::Dialog& dialog) {
            // Both locks and a turn are pending when OK is pressed, so a failed commit has
            // something of each kind to undo.
            dialog.child("m_lockEngagement").toggle(true);
            dialog.child("m_lockRotation").toggle(true);
            dialog.child("m_rotationAngle").type(90.0);
            return hostsim::Press::Ok;
        });
        try {
            host.framework().createCommand(kClockPart, TAG_ask_pointer_of_tag(model.port));
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_ClockPart");
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), c.message);
        }
        // Matters most when the rotation lock is refused: the engagement lock of the same commit
        // must not be left behind alone.
        EXPECT_FALSE(host.ports().engaged(model.port, model.mate)) << "nothing half-written";
        EXPECT_EQ(fixtures::SnapshotDifference(before, model.Snapshot()), "");
    }
}

// The first port binds the angle block to its constraint's expression. If the block were still
// bound when the second port's angle is shown, that angle would be written into the first port's
// expression.
TEST_F(ClockPartTest, APortTakenAfterOneBoundToItsAngleExpressionLeavesThatExpressionAlone) {
    ElbowOnPipe model(host);
    model.Connect();
    // A second pipe meets the elbow's outlet, clocked from +Z: 90 degrees from the outlet.
    const tag_t otherPipePart = host.model().part("pipe2.prt");
    const tag_t otherEnd = host.model().port({10, 0, 0}, {-1, 0, 0}, NULL_TAG, otherPipePart);
    host.ports().setRotateVector(otherEnd, {0, 0, 1});
    const tag_t otherMate = host.model().occurrence(otherEnd, host.model().component(otherPipePart));
    host.ports().connect(model.outlet, otherMate);
    auto* ports = JAM::GetInterface<Routing::PortInterface>("Routing.Port");
    int count = 0;
    tag_t* made = nullptr;
    ASSERT_EQ(ports->LockEngagement(model.port, model.mate, &count, &made), 0);
    SM_free(made);
    ASSERT_EQ(ports->LockRotation(model.port, model.mate, &count, &made), 0);
    SM_free(made);
    tag_t expression = NULL_TAG;
    JAM::GetInterface<Routing::ConstraintInterface>("Positioning.Constraint")
        ->ConstraintExpression(host.ports().angleConstraint(model.port, model.mate), &expression);
    const std::string formula = Geom::Find<Expr::Expression>(expression)->Formula();

    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        const hostsim::Dialog selection = dialog.child("m_portSelection");
        selection.pick(model.port);
        // Confirms that the block really is bound, without which the rest of the test would prove
        // nothing.
        EXPECT_EQ(clock.GetRotationAngle()->ask_expression(), expression);
        // Picked without removing the first port, so the dialog has to let go of the old binding
        // as part of the new pick.
        selection.pick(model.outlet);
        EXPECT_EQ(clock.GetSelectedPort(), model.outlet);
        EXPECT_EQ(clock.GetRotationAngle()->ask_expression(), NULL_TAG);
        // The outlet stands at 90 degrees to its mate and the inlet at 0, so a value carried over
        // from the inlet would show up here.
        EXPECT_NEAR(clock.GetRotationAngle()->ask_value(),
                    ROUTE_ask_rot_angle_between_ports(model.outlet, otherMate), 1e-9);
        EXPECT_EQ(Geom::Find<Expr::Expression>(expression)->Formula(), formula);
        return hostsim::Press::Cancel;
    });
    // Checked again after Cancel, since undoing the edits is a second chance to write to the
    // expression.
    EXPECT_EQ(Geom::Find<Expr::Expression>(expression)->Formula(), formula);
}

TEST_F(ClockPartTest, AConnectionMadeForAPortLetGoDoesNotOutliveTheDialog) {
    ElbowOnPipe model(host);
    // The outlet meets a second pipe and is connected; the inlet is not, until the dialog
    // connects it for the preselection. The builder does not take the inlet at the start, so the
    // selection stays open and another port can be taken.
    const tag_t otherMate = model.PipeAtOutlet(true);
    host.ports().connect(model.outlet, otherMate);
    // Applies to the next validity check, the one for the preselection. The outlet picked later is
    // judged normally.
    host.failures().emptyNext("Routing::ClockPartBuilder::IsPortValid");
    const int answer = model.Run(
        [&](hostsim::Dialog& dialog, ClockPart& clock) {
            EXPECT_TRUE(ES_ROUTE_is_port_connected(model.port)) << "connected for the preselection";
            EXPECT_FALSE(clock.GetDisallowSelection());
            EXPECT_TRUE(dialog.child("m_portSelection").pick(model.outlet));
            EXPECT_EQ(clock.GetSelectedPort(), model.outlet);
            // Undone as soon as another port is taken. Waiting for the end would not do, because
            // OK keeps the model as it is.
            EXPECT_FALSE(ES_ROUTE_is_port_connected(model.port)) << "let go with the port";
            return hostsim::Press::Ok;
        },
        model.port);
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    // One connection in all, the dialog's own: the outlet was connected through the host directly,
    // which this count does not include.
    EXPECT_EQ(host.journal().count("Routing.Port", "Connect"), 1u);
    EXPECT_EQ(host.journal().count("Routing.Port", "Disconnect"), 1u);
    EXPECT_FALSE(ES_ROUTE_is_port_connected(model.port));
    EXPECT_TRUE(ES_ROUTE_is_port_connected(model.outlet)) << "the clocked port's connection stays";
}

// Two ports of the same joint are picked in turn: the elbow is free and the pipe fixed, so the
// question comes up for the second pick alone.
TEST_F(ClockPartTest, DecliningToMoveAFixedComponentLeavesTheBuilderHoldingNoStalePort) {
    ElbowOnPipe model(host);
    model.Connect();
    host.model().setFixed(model.pipe, true);
    // One answer is enough, since neither pick of the elbow's port asks anything. The message
    // count at the end confirms it.
    host.user().respond(UIFW_CANCELLED);
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        const hostsim::Dialog selection = dialog.child("m_portSelection");
        selection.pick(model.port);
        EXPECT_EQ(BuilderOf(clock).GetClockedPort(), model.port);
        // The pipe's end, on the fixed pipe: "No".
        selection.pick(model.mate);
        EXPECT_EQ(clock.GetSelectedPort(), model.mate);
        EXPECT_FALSE(BuilderOf(clock).HoldsClockedPort()) << "the port clocked before is released";
        EXPECT_EQ(BuilderOf(clock).GetClockedPort(), NULL_TAG);
        // The builder keeps two ports apart: the one taken for locking, now the pipe's end, and
        // the one clocked, now none.
        EXPECT_EQ(BuilderOf(clock).GetPort(), model.mate) << "still taken for locking";
        EXPECT_FALSE(clock.GetRotationAngle()->ask_sensitivity());
        // The next pick has nothing stale to release and clocks as usual.
        selection.pick(model.port);
        EXPECT_EQ(BuilderOf(clock).GetClockedPort(), model.port);
        dialog.child("m_rotationAngle").type(90.0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.messages().suppressible().size(), 1u);
    EXPECT_NEAR(model.Angle(), 0.0, 1e-9);
}

// The outlet and its mate differ in both axis and rotate vector, so the checks can tell which of
// the two each value was taken from.
TEST_F(ClockPartTest, TheAngleHandleStandsAtTheMateAboutThePortsAxisFromTheMatesRotateVector) {
    ElbowOnPipe model(host);
    const tag_t otherMate = model.PipeAtOutlet(true);
    host.ports().connect(model.outlet, otherMate);
    // With a scale other than 1, a length on the screen and the same length in the model differ,
    // so a handle that ignored the view would be caught below.
    host.views().setScale(host.views().work(), 2.5);
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        dialog.child("m_portSelection").pick(model.outlet);
        const UICOMP_angular_dim& angle = *clock.GetRotationAngle();
        EXPECT_TRUE(angle.ask_has_handle());
        ExpectNear(angle.ask_position(), {10, 0, 0});
        // The outlet's own direction. The mate points the other way, along -X, so using its axis
        // would reverse the sense of the turn.
        ExpectNear(Math::Point3{angle.ask_axis().x, angle.ask_axis().y, angle.ask_axis().z}, {1, 0, 0});
        // The mate's +Z, not the outlet's +Y: the angle is measured from the mate, which stays in
        // place while the component turns.
        ExpectNear(Math::Point3{angle.ask_reference().x, angle.ask_reference().y, angle.ask_reference().z},
                   {0, 0, 1});
        EXPECT_DOUBLE_EQ(angle.ask_handle_value(), DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 1.0));
        EXPECT_NE(angle.ask_handle_value(), 1.0) << "sized in the work view";
        return hostsim::Press::Cancel;
    });
}

// The typed 90 must not stay in the block when the builder refuses the turn, as the block would
// then disagree with the model.
TEST_F(ClockPartTest, ARefusedTurnShowsWhereTheComponentStands) {
    ElbowOnPipe model(host);
    model.Connect();
    model.Run([&](hostsim::Dialog& dialog, ClockPart& clock) {
        dialog.child("m_portSelection").pick(model.port);
        host.failures().failNext("Routing.ClockPartBuilder.Rotate", 5);
        dialog.child("m_rotationAngle").type(90.0);
        EXPECT_NEAR(model.Angle(), 0.0, 1e-9);
        EXPECT_NEAR(clock.GetRotationAngle()->ask_value(), 0.0, 1e-9);
        // The same angle again, now that the one scripted failure is used up. It must be taken as
        // a new request and not ignored as already entered.
        dialog.child("m_rotationAngle").type(90.0);
        EXPECT_NEAR(clock.GetRotationAngle()->ask_value(), 90.0, 1e-9);
        return hostsim::Press::Cancel;
    });
    // The refused call is counted as well, so this shows that the second entry led to a second
    // attempt.
    EXPECT_EQ(model.Count("Rotate"), 2u);
}

// The model is the same in both rows and only the preselection differs, so each difference in the
// dialog comes from that.
TEST_F(ClockPartTest, HowTheDialogStartsWithAndWithoutAValidPreselection) {
    struct Case {
        const char* name;
        bool preselected;
        bool okay;
        bool picksAccepted;
        const char* increment; // the label's text, shown; null: hidden
    };
    const Case cases[] = {
        {"started empty", false, false, true, nullptr},
        {"started on a valid port", true, true, false, "45.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        ElbowOnPipe model(host);
        model.Connect();
        // The engagement is locked in the model: the toggles show, and write back, the builder's
        // locks of the port taken.
        auto* ports = JAM::GetInterface<Routing::PortInterface>("Routing.Port");
        int count = 0;
        tag_t* made = nullptr;
        // Locks the engagement but not the rotation, so the two toggles must read differently and
        // cannot pass by sharing one value.
        ASSERT_EQ(ports->LockEngagement(model.port, model.mate, &count, &made), 0);
        SM_free(made);
        // The builder calls counted in the script are then those made by starting the dialog.
        host.journal().clear();
        model.Run(
            [&](hostsim::Dialog& dialog, ClockPart& clock) {
                EXPECT_EQ(dialog.okay(), c.okay);
                EXPECT_EQ(clock.GetDisallowSelection(), !c.picksAccepted);
                // The pipe's end is a valid port, so a refusal here comes from the closed
                // selection and not from the port.
                EXPECT_EQ(dialog.child("m_portSelection").offer(model.mate), c.picksAccepted);
                EXPECT_EQ(clock.GetIncrAngle()->ask_visibility(), c.increment != nullptr);
                EXPECT_EQ(clock.GetAngleValue()->ask_visibility(), c.increment != nullptr);
                // The text is checked even while the label is hidden: without a port it reads
                // "0.00" and not an empty or former value.
                EXPECT_EQ(clock.GetAngleValue()->ask_title().str(), c.increment ? c.increment : "0.00");
                EXPECT_EQ(clock.GetRotationAngle()->ask_value(), 0.0);
                EXPECT_EQ(clock.GetLockEngagement()->ask_value(), c.preselected);
                EXPECT_EQ(host.display().highlighted(model.mate), c.preselected);
                const auto engagement = host.journal().calls(kBuilder, "LockEngagement");
                const auto rotation = host.journal().calls(kBuilder, "LockRotation");
                EXPECT_EQ(engagement.size(), c.preselected ? 1u : 0u);
                EXPECT_EQ(rotation.size(), c.preselected ? 1u : 0u);
                // The sizes checked above do not stop the script, and the row without a
                // preselection has no calls to index.
                if (!engagement.empty() && !rotation.empty()) {
                    EXPECT_EQ(engagement[0].args[1], JAM::Value(true));
                    EXPECT_EQ(rotation[0].args[1], JAM::Value(false));
                }
                return hostsim::Press::Cancel;
            },
            c.preselected ? model.port : NULL_TAG);
    }
}

// The port is as valid as in the tests where it is clocked, so the filter's refusal is the sole
// reason it is turned down.
TEST_F(ClockPartTest, APreselectionThePickFilterRefusesIsWarnedAboutAndNotClocked) {
    ElbowOnPipe model(host);
    model.Connect();
    host.failures().failNext("UI_ROUTE_select_filter", 0);
    model.Run(
        [&](hostsim::Dialog&, ClockPart& clock) {
            EXPECT_FALSE(clock.GetDisallowSelection()) << "picks stay open";
            EXPECT_EQ(clock.GetSelectedPort(), NULL_TAG);
            EXPECT_FALSE(BuilderOf(clock).HoldsClockedPort());
            // The port is not even taken for locking, unlike one whose fixed component the user
            // declined to move.
            EXPECT_EQ(BuilderOf(clock).GetPort(), NULL_TAG);
            return hostsim::Press::Cancel;
        },
        model.port);
    EXPECT_EQ(host.messages().all().back().sent, "The selected port is not valid for clocking!");
    EXPECT_EQ(model.Count("ActivatePort"), 0u);
    // The builder was not told of the port at all, so the empty answers in the script are not the
    // result of setting it and clearing it again.
    EXPECT_EQ(model.Count("SetPort"), 0u);
}

} // namespace
