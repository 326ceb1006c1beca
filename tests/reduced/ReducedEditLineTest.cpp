// Edit Line Segment in the reduced library: the dialog edits the length itself. The fixed end is
// held by a temporary fix constraint while the length lock takes the typed length and the model
// updates; the constraint goes again, the lock stays only when asked for, and a refused step
// takes the whole edit back and is told.
#include "RoutingUI_EditLineUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "journal/JournalState.hpp"
#include "om/OMState.hpp"
#include "part/Undo.hpp"
#include "routing/PathCreation.hpp"
#include "routing/SegmentLengthLock.hpp"
#include "routing/SegmentRoles.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;

namespace {

constexpr const char* kEditLine = "Velt::RoutingUI::EditLineUI";

// Each test builds its own dialog run on this shared setup. `host` is declared before `path`
// because `path` is made from its model, and members are initialised in declaration order.
struct ReducedEditLine : ::testing::Test {
    hostsim::Host host;
    // (0,0,0) - (100,0,0) - (100,50,0): segment 0 is 100 long, segment 1 shares its end.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});

    // The edit asks for the newest visible undo mark before it updates the model, so one has to
    // exist before a dialog applies. A test that resets the host must set it again.
    ReducedEditLine() { UNDO_set_mark(UNDO_visible, "session"); }

    // Registers `user` as the person at the dialog, then starts the command, and returns the
    // command's answer. The handler holds `user` by reference, so it may run only while this
    // function does. With the default NULL_TAG the dialog gets a null object and starts with its
    // pick block.
    int run(const std::function<Press(hostsim::Dialog&, EditLineUI&)>& user, tag_t initObject = NULL_TAG) {
        host.user().on(kEditLine, [&](hostsim::Dialog& dlg) {
            return user(dlg, dynamic_cast<EditLineUI&>(dlg.component()));
        });
        return host.framework().createCommand(kEditLine,
                                              initObject ? TAG_ask_pointer_of_tag(initObject) : nullptr);
    }
    // The direct calls the dialog made, in order, as "Interface.Operation".
    static std::vector<std::string> DirectCalls() {
        std::vector<std::string> out;
        // No interface is filtered out, so an unexpected direct call of another kind fails the
        // comparison too. Callers clear the list just before the step they measure.
        for (const JAM::Call& call : host::journal().unjournalledCalls)
            out.push_back(call.interfaceName + "." + call.operation);
        return out;
    }
    static int LiveConstraints() {
        int n = 0;
        // Looks through the live objects of the whole host, not just those on the path, so a
        // constraint left on another object is counted as well. Each cast that succeeds adds one.
        for (OM::Object* object : OM::LiveObjects())
            n += dynamic_cast<Routing::PositionerConstraint*>(object) != nullptr;
        return n;
    }
    static std::string LastError(hostsim::Host& host) {
        // Only the newest message counts: an error followed by a message of another kind gives the
        // empty string, just as no message does.
        const auto& messages = host.messages().all();
        return messages.empty() || messages.back().kind != "block error" ? "" : messages.back().shown;
    }
};

} // namespace

TEST_F(ReducedEditLine, TheLengthEditRunsInJournalOrderAndLeavesNoConstraint) {
    // `sent` is what the apply alone may call directly; `start` and `end` are where the first two
    // control points must lie afterwards.
    struct Case {
        const char* name;
        bool flip, lock, lockedBefore;
        double typed;
        std::vector<std::string> sent;
        Point3 start, end;
    };
    // For a changed length that is not to stay locked: the lock drives the length through the
    // updates, then goes again, and one more update follows its removal.
    const std::vector<std::string> unlocked = {"Routing.ISegment.LockLength",
                                               "Session.NewestVisibleUndoMark",
                                               "Update.DoUpdate",
                                               "Update.DoUpdate",
                                               "Routing.ISegment.UnlockLength",
                                               "Update.DoUpdate"};
    // Typing 60 on the 100 long segment moves the end to x = 60 when the start is kept, and the
    // start to x = 100 - 60 = 40 when flipped. Typing 100 changes no length, so just the lock
    // difference causes calls, and with no difference there are none.
    const Case cases[] = {
        {"the start stays", false, false, false, 60.0, unlocked, {0, 0, 0}, {60, 0, 0}},
        {"flipped, the end stays", true, false, false, 60.0, unlocked, {40, 0, 0}, {100, 0, 0}},
        {"locked as asked",
         false,
         true,
         false,
         130.0,
         {"Routing.ISegment.LockLength", "Session.NewestVisibleUndoMark", "Update.DoUpdate",
          "Update.DoUpdate"},
         {0, 0, 0},
         {130, 0, 0}},
        {"only the lock asked",
         false,
         true,
         false,
         100.0,
         {"Routing.ISegment.LockLength", "Session.NewestVisibleUndoMark", "Update.DoUpdate"},
         {0, 0, 0},
         {100, 0, 0}},
        {"only the unlock asked",
         false,
         false,
         true,
         100.0,
         {"Session.NewestVisibleUndoMark", "Update.DoUpdate", "Routing.ISegment.UnlockLength",
          "Update.DoUpdate"},
         {0, 0, 0},
         {100, 0, 0}},
        {"nothing to do", false, false, false, 100.0, {}, {0, 0, 0}, {100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched line. The path and the undo mark belong to the host before
        // the reset, so both are made again before anything uses them.
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
        UNDO_set_mark(UNDO_visible, "session");
        // Set before the dialog opens, so that the pick has a lock state to read into the toggle.
        host.model().setLengthLocked(path.segment(0), c.lockedBefore);
        const int answer = run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            EXPECT_TRUE(dlg.child("m_lineSelection").pick(path.segment(0)));
            EXPECT_DOUBLE_EQ(dialog.m_length->ask_value(), 100.0);
            EXPECT_EQ(dialog.m_lockLength->ask_value(), c.lockedBefore);
            // The flip is remembered from one dialog to the next, so flipping whenever the case
            // asks for it could undo it. The case after the flipped one, for example, opens
            // flipped and has to flip back.
            if (c.flip != dialog.GetFlipped())
                dlg.child("m_length").flip();
            EXPECT_EQ(dialog.m_length->ask_origin(), c.flip ? (Point3{100, 0, 0}) : (Point3{0, 0, 0}));
            EXPECT_TRUE(dlg.child("m_length").type(c.typed));
            dlg.child("m_lockLength").toggle(c.lock);
            // Cleared after the pick, the flip and the typing, so that the list holds the calls of
            // the apply and no others.
            host::journal().unjournalledCalls.clear();
            EXPECT_EQ(dlg.apply(), 0);
            EXPECT_EQ(DirectCalls(), c.sent);
            // Cancelling after the apply shows that the applied edit stays: the positions below
            // are read once the dialog has closed.
            return Press::Cancel;
        });
        EXPECT_EQ(answer, UIFW_CANCELLED);
        EXPECT_EQ(host.journal().calls("Routing.ISegment").size(), 0u) << "nothing journalled";
        EXPECT_EQ(host.model().position(path.controlPoint(0)), c.start);
        EXPECT_EQ(host.model().position(path.controlPoint(1)), c.end);
        // The segment stays along X, so the difference in x is its length: 100 - 40 = 60 in the
        // flipped case.
        EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(0)), c.end.x - c.start.x);
        EXPECT_EQ(host.model().segmentsAt(path.controlPoint(1)), path.segments) << "still joined";
        // The final state follows the toggle, whatever the lock was before the edit.
        EXPECT_EQ(ROUTE_qtr3_is_length_locked(path.segment(0)), c.lock);
        EXPECT_EQ(LiveConstraints(), 0) << "the temporary fix is gone";
    }
}

TEST_F(ReducedEditLine, ARefusedStepTakesTheEditBackAndIsTold) {
    struct Case {
        const char* call;
        int status;
        std::vector<std::string> sent; // up to the refusal
    };
    // A refused call does not appear in `sent`. Refusing the constraint leaves the list empty,
    // which shows that the fix is made before the length is locked; refusing the update comes
    // after the lock and the mark.
    const Case cases[] = {
        {"JA_ROUTE_LSEG_lock_length", ROUTE_ERR_LENGTH_LOCK_OVERCONSTRAINED, {}},
        {"JA_UPDATE_do_update",
         ROUTE_ERR_NO_VISIBLE_UNDO_MARK,
         {"Routing.ISegment.LockLength", "Session.NewestVisibleUndoMark"}},
        {"POSITIONER_create_constraint", ROUTE_ERR_NO_VISIBLE_UNDO_MARK, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
        UNDO_set_mark(UNDO_visible, "session");
        run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            EXPECT_TRUE(dlg.child("m_lineSelection").pick(path.segment(0)));
            EXPECT_TRUE(dlg.child("m_length").type(60.0));
            // Taken after the typing and right before the apply, so the comparison covers what the
            // apply changed and had to take back.
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            host::journal().unjournalledCalls.clear();
            // Armed last, because the failure hits the next call of that function and the pick or
            // the typing must not use it up.
            host.failures().failNext(c.call, c.status);
            EXPECT_EQ(dlg.apply(), 1) << "the refusal is the answer";
            EXPECT_EQ(DirectCalls(), c.sent);
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            EXPECT_EQ(LastError(host), HostErrorText(c.status).c_str());
            EXPECT_DOUBLE_EQ(dialog.m_length->ask_value(), 100.0) << "the dimension shows the line again";
            return Press::Cancel;
        });
        EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(0)), 100.0);
        EXPECT_FALSE(ROUTE_qtr3_is_length_locked(path.segment(0)));
        EXPECT_EQ(LiveConstraints(), 0) << "no temporary fix is left behind";
    }
}

// With the line given no pick is made; without one any routing segment can be picked, and OK
// waits for a length above the tolerance.
TEST_F(ReducedEditLine, TheGivenLineNeedsNoPickAndAnySegmentCanBePicked) {
    auto& model = host.model();
    const tag_t built = model.linearPath({{0, 9, 0}, {10, 9, 0}}).segment(0);
    model.setBuiltInPath(built, true);
    const tag_t curve = host.geometry().line({0, 5, 0}, {10, 5, 0});
    run(
        [&](hostsim::Dialog&, EditLineUI& dialog) {
            EXPECT_EQ(dialog.m_lineSelection, nullptr) << "no pick";
            EXPECT_EQ(dialog.GetLine(), path.segment(1));
            EXPECT_DOUBLE_EQ(dialog.m_length->ask_value(), 50.0);
            EXPECT_TRUE(dialog.m_length->ask_sensitivity());
            EXPECT_EQ(dialog.ask_cue(), UString("Define new parameters for line segment."));
            return Press::Cancel;
        },
        path.segment(1));
    // Raised only for the second run, where 0.5 puts the limits at 0.5 for OK and 1.0 for typing.
    model.setLengthTolerance(0.5);
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        EXPECT_EQ(dialog.ask_cue(), UString("Select line segment."));
        EXPECT_FALSE(dialog.m_length->ask_sensitivity());
        EXPECT_FALSE(dialog.m_lockLength->ask_sensitivity());
        const hostsim::Dialog pick = dlg.child("m_lineSelection");
        EXPECT_TRUE(pick.offer(built)) << "a segment built in a path too";
        EXPECT_FALSE(pick.offer(curve)) << "a curve that is no segment";
        EXPECT_TRUE(pick.pick(path.segment(0)));
        EXPECT_EQ(dialog.GetLine(), path.segment(0));
        EXPECT_TRUE(dialog.m_lockLength->ask_sensitivity());
        // OK needs more than the tolerance; typing needs twice the tolerance.
        EXPECT_TRUE(dlg.child("m_length").type(1.0));
        EXPECT_TRUE(dlg.okay());
        // Set directly, since typing would not take a value this small. It is above 0.5 by only
        // 1e-11 and OK still refuses it, so the comparison has some slack.
        dialog.m_length->set_value(0.5 + 1e-11, UIEvent::Quiet);
        EXPECT_FALSE(dlg.okay());
        return Press::Cancel;
    });
}

// A line segment picked through the component that shows it is edited as the line it shows; a
// segment that is no line is not offered at all, so that no pick is taken and then dropped.
TEST_F(ReducedEditLine, APickedOccurrenceIsEditedAsItsLineAndNoOtherSegmentIsOffered) {
    auto& model = host.model();
    const tag_t other = model.part("other");
    // The line lives in another part and is seen here through a component, so the occurrence and
    // the prototype have different tags.
    const tag_t prototype = model.linearPath({{0, 0, 0}, {40, 0, 0}}, other).segment(0);
    const tag_t occurrence = model.occurrence(prototype, model.component(other));
    const tag_t arc = model.arc(path.end(), model.controlPoint({150, 100, 0}), {150, 50, 0});
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        // Starts as true, so a false afterwards can come only from the filter itself.
        bool accept = true;
        dialog.filter(dialog.m_lineSelection, arc, &accept);
        EXPECT_FALSE(accept) << "an arc segment";
        EXPECT_TRUE(dlg.child("m_lineSelection").pick(occurrence));
        // The dialog holds the prototype's tag, not the picked occurrence's, and takes the length
        // of 40 from it.
        EXPECT_EQ(dialog.GetLine(), prototype);
        EXPECT_DOUBLE_EQ(dialog.m_length->ask_value(), 40.0);
        EXPECT_TRUE(dialog.m_length->ask_sensitivity());
        EXPECT_EQ(dialog.ask_cue(), UString("Define new parameters for line segment."));
        return Press::Cancel;
    });
}

// A flip of the length dimension keeps the other end: the dimension stands there and points back
// along the line, and the next dialog opens with the end the user chose.
TEST_F(ReducedEditLine, AFlipKeepsTheOtherEndAndIsRememberedForTheNextDialog) {
    // Origin and direction go into one list, so a single comparison checks both. The line lies
    // along X, which keeps the numbers exact.
    const auto frame = [](EditLineUI& dialog) {
        const Point3 o = dialog.m_length->ask_origin();
        const Math::Vector3 d = dialog.m_length->ask_orientation();
        return std::vector<double>{o.x, o.y, o.z, d.x, d.y, d.z};
    };
    bool flippedAtStart = true;
    run(
        [&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            // An earlier dialog may have left the flip on. The test notes what it found and starts
            // unflipped, so that the first frame is known.
            flippedAtStart = dialog.GetFlipped();
            if (flippedAtStart)
                dlg.child("m_length").flip();
            EXPECT_EQ(frame(dialog), (std::vector<double>{0, 0, 0, 1, 0, 0}));
            dlg.child("m_length").flip();
            EXPECT_TRUE(dialog.GetFlipped());
            EXPECT_EQ(frame(dialog), (std::vector<double>{100, 0, 0, -1, 0, 0}));
            return Press::Cancel;
        },
        path.segment(0));
    run(
        [&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            EXPECT_TRUE(dialog.GetFlipped()) << "remembered";
            EXPECT_EQ(frame(dialog), (std::vector<double>{100, 0, 0, -1, 0, 0}));
            // The remembered flip outlives this test, so it is turned back if the first dialog
            // opened unflipped.
            if (!flippedAtStart)
                dlg.child("m_length").flip(); // the remembered end as this test found it
            return Press::Cancel;
        },
        path.segment(0));
}
