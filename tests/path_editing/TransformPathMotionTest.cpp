// Transform Path's motion block on paths whose own frame is turned against the work part's, and
// the move taken back before the extension mode changes, as the host runs them: the scripted user
// picks, drags the manipulator, switches the extension toggle or to copying; the tests read the
// manipulator, the motion, the model, the journal of the builder, "Session" and "Update", the
// undo marks and the clash settings.
#include "TransformPathRun.hpp"
#include "control/transform_path_control.hpp"
#include "geom/ModlMotion.hpp"
#include "routing/TransformPathBuilder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using Velt::Math::Matrix3;
using Velt::Math::Point3;

namespace {

constexpr const char* kBuilder = "Routing.TransformPathBuilder";

// The frame of a path that starts along +Y: X along it, Z up, Y = Z x X = -X of the work part.
const Matrix3 kAlongY = Matrix3::FromRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});

void ExpectNear(const Point3& actual, const Point3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

void ExpectNear(const Matrix3& actual, const Matrix3& expected) {
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        ExpectNear(Math::AsPoint(actual.rows[r]), Math::AsPoint(expected.rows[r]));
    }
}

struct TransformPathMotion : ::testing::Test {
    hostsim::Host host;

    int run(std::set<tag_t> objects, const transform_path::Script& script) {
        return transform_path::Run(host, std::move(objects), script);
    }
    static Dialog manipulator(Dialog& dlg) { return dlg.child("m_transform").child("orientation"); }
    std::vector<std::string> markNames() {
        std::vector<std::string> names;
        for (const auto& mark : host.undoMarks())
            names.push_back(mark.name);
        return names;
    }
    // The calls of the builder, "Session" and "Update" since the journal was cleared, in order.
    std::vector<std::string> moveCalls() {
        std::vector<std::string> order;
        for (const JAM::Call& call : host.journal().calls()) {
            if (call.interfaceName == kBuilder)
                order.push_back(call.operation);
            else if (call.interfaceName == "Session" || call.interfaceName == "Update")
                order.push_back(call.interfaceName + "." + call.operation);
        }
        return order;
    }
};

// Picked with the motion block on any option, a path along Y puts the manipulator on its own
// turned frame, with no delta, also when the motion still held a move; and after the builder's
// motion was replaced, when the block has no motion left to edit.
TEST_F(TransformPathMotion, APickPutsTheManipulatorOnThePathsTurnedFrame) {
    struct Case {
        const char* name;
        int option;
        bool motionReplaced;
        bool moveLeft = false;
    };
    const Case cases[] = {
        {"dynamic", Modl::MotionType::Dynamic, false},
        {"distance", Modl::MotionType::Distance, false},
        {"dynamic, a move left in the motion", Modl::MotionType::Dynamic, false, true},
        {"distance, a move left in the motion", Modl::MotionType::Distance, false, true},
        {"the block's motion gone", Modl::MotionType::Dynamic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path path = host.model().linearPath({{10, 20, 0}, {10, 120, 0}, {60, 120, 0}});
        run({}, [&](Dialog& dlg, TransformPathUI& ui) {
            HackModlMotion& block = *ui.GetTransform();
            EXPECT_TRUE(block.GetOrientation()->IsOriginUnspecified());
            dlg.child("m_transform").child("motionOption").choose(c.option);
            if (c.motionReplaced) {
                ui.GetTransformPathBuilder()->SetTransformTag(NULL_TAG);
                EXPECT_EQ(block.ask_component(), nullptr);
            }
            if (c.moveLeft) {
                block.ask_component()->SetDeltaTranslation({0, 0, 20});
                block.ask_component()->SetDeltaRotation(kAlongY);
            }
            EXPECT_TRUE(dlg.child("m_pathSelection").child("m_routingObjects").pick(path.segment(0)));
            EXPECT_FALSE(block.GetOrientation()->IsOriginUnspecified());
            EXPECT_EQ(block.GetOrientation()->ask_origin(), (Point3{10, 20, 0}));
            ExpectNear(block.GetOrientation()->ask_matrix(), kAlongY);
            if (const Modl::ModlMotion* motion = block.ask_component()) {
                EXPECT_EQ(motion->AskBaseOrigin(), (Point3{10, 20, 0}));
                ExpectNear(motion->AskBaseOrientation(), kAlongY);
                EXPECT_EQ(motion->AskTransform(), Math::Transform::Identity());
                ExpectNear(Math::AsPoint(motion->AskDeltaTranslation()), {0, 0, 0});
            }
            return Press::Cancel;
        });
        host.reset();
    }
}

// Held back by a clash, a turning move sends the manipulator back onto the frame last let
// through: the path's turned frame followed by the turn dragged then.
TEST_F(TransformPathMotion, AMoveHeldBackPutsTheManipulatorBackOnTheTurnedFrameLetThrough) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {0, 100, 0}, {50, 100, 0}});
    host.transformPath().setClashActive(true);
    host.transformPath().addObstacle({-10, -10, 90}, {10, 110, 110});
    // A quarter turn about the path's own X axis: Y takes the place of Z, and Z of -Y.
    const Matrix3 turned = Matrix3::FromRows(kAlongY.rows[0], kAlongY.rows[2], -kAlongY.rows[1]);
    host.user().answer(0); // Cancel: discard the move
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        HackModlMotion& block = *ui.GetTransform();
        ExpectNear(block.GetOrientation()->ask_matrix(), kAlongY);
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 3, {0, 0, 20}, turned);
        ExpectNear(host.model().position(path.controlPoint(1)), {0, 100, 20});
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, {0, 0, 100}, kAlongY);
        ExpectNear(host.model().position(path.controlPoint(1)), {0, 100, 20});
        ExpectNear(block.GetOrientation()->ask_origin(), {0, 0, 20});
        ExpectNear(block.GetOrientation()->ask_matrix(), turned);
        return Press::Cancel;
    });
}

// The move is taken back before the extension mode changes: the drag ended, "Move Path" marked,
// clash violations unprocessed, the objects dragged back with clashes ignored, "Copy Path" marked.
// Switching the toggle then drags the objects to the motion again; switching to copying leaves
// them, and the extension segments taken along, where they stood.
TEST_F(TransformPathMotion, TheMoveIsTakenBackBeforeTheExtensionModeChanges) {
    enum class Then { ToggleOn, ToggleOff, Copy };
    struct Case {
        const char* name;
        Then then; // the extension toggle is on before the drag unless the case switches it on
        bool clashActive;
        std::vector<std::string> calls;
        std::vector<std::size_t> lifted; // the control points standing 20 up along Z afterwards
        std::vector<std::size_t> down;   // those standing where they were
    };
    const std::vector<std::string> takenBack = {
        "EndDrag", "Session.SetUndoMark", "Update.DoUpdate", "BeginDrag", "Drag",
        "EndDrag", "Session.SetUndoMark", "Update.DoUpdate"};
    const auto then = [&](std::vector<std::string> more) {
        std::vector<std::string> all = takenBack;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The path's ends carry the extension segments 0 and 2: with the mode on they go along.
    const Case cases[] = {
        {"the toggle switched on, clash checking on",
         Then::ToggleOn,
         true,
         then({"ExtensionSegmentsOn", "BeginDrag", "Drag", "Refresh"}),
         {0, 1, 2, 3},
         {}},
        {"the toggle switched on, clash checking off",
         Then::ToggleOn,
         false,
         then({"ExtensionSegmentsOn", "BeginDrag", "Drag", "Refresh"}),
         {0, 1, 2, 3},
         {}},
        {"the toggle switched off",
         Then::ToggleOff,
         false,
         then({"ExtensionSegmentsOff", "BeginDrag", "Drag", "Refresh"}),
         {1, 2},
         {0, 3}},
        {"copying with the toggle on: the extension segments back too",
         Then::Copy,
         true,
         then({"SetCopyTransform"}),
         {},
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path path =
            host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
        host.transformPath().setClashActive(c.clashActive);
        host.user().answer(0); // Cancel: discard the changes
        run({path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
            Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
            if (c.then != Then::ToggleOn)
                dlg.child("m_moveWithExtensionSegments").toggle(true);
            manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0,
                                  builder->GetTransform()->AskBaseOrigin() + Math::Vector3{0, 0, 20});
            ExpectNear(host.model().position(path.controlPoint(1)), {100, 0, 20});
            host.journal().clear();
            const std::size_t marks = markNames().size();
            const int unprocessed = host.transformPath().unprocessCalls();
            const std::size_t ignored = host.transformPath().ignoreClashSettings().size();
            if (c.then == Then::Copy)
                dlg.child("m_moveOrCopyOption").choose(1);
            else
                dlg.child("m_moveWithExtensionSegments").toggle(c.then == Then::ToggleOn);
            std::vector<std::string> calls = moveCalls();
            calls.resize(std::min(calls.size(), c.calls.size()));
            EXPECT_EQ(calls, c.calls);
            const std::vector<std::string> names = markNames();
            EXPECT_EQ(
                std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(marks), names.end()),
                (std::vector<std::string>{"Move Path", "Copy Path"}));
            EXPECT_EQ(host.transformPath().unprocessCalls() - unprocessed, c.clashActive ? 1 : 0);
            const std::vector<bool>& settings = host.transformPath().ignoreClashSettings();
            EXPECT_EQ(
                std::vector<bool>(settings.begin() + static_cast<std::ptrdiff_t>(ignored), settings.end()),
                (std::vector<bool>{true, false}));
            EXPECT_FALSE(host.transformPath().ignoresClashes());
            for (const auto& [points, z] : {std::pair{c.lifted, 20.0}, std::pair{c.down, 0.0}}) {
                for (std::size_t i : points) {
                    SCOPED_TRACE(i);
                    ExpectNear(host.model().position(path.controlPoint(i)),
                               {100.0 * static_cast<double>(i), 0, z});
                }
            }
            EXPECT_EQ(ui.GetMoveWithExtensionSegments()->ask_sensitivity(), c.then != Then::Copy);
            return Press::Cancel;
        });
        host.reset();
    }
}

// "Move Path" is marked before clash violations are unprocessed: a refused unprocess leaves that
// mark and nothing dragged back.
TEST_F(TransformPathMotion, TakingTheMoveBackMarksItBeforeUnprocessingTheClashes) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
    host.transformPath().setClashActive(true);
    host.user().answer(0); // Cancel: discard the move
    run({path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0,
                              ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin() +
                                  Math::Vector3{0, 0, 20});
        host.journal().clear();
        const std::size_t marks = markNames().size();
        host.failures().raiseNext("CLASH_unprocess_violations", 4, "unprocess refused");
        EXPECT_THROW(dlg.child("m_moveWithExtensionSegments").toggle(true), Error::Exception);
        EXPECT_EQ(moveCalls(),
                  (std::vector<std::string>{"EndDrag", "Session.SetUndoMark", "Update.DoUpdate"}));
        const std::vector<std::string> names = markNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(marks), names.end()),
                  std::vector<std::string>{"Move Path"});
        EXPECT_TRUE(host.transformPath().ignoreClashSettings().empty());
        return Press::Cancel;
    });
}

} // namespace

namespace {

// A pick while a drag is open ends the drag, marks "Move Path" and runs its update, then resets
// the drag for the new selection, in this order, after the builder's refresh.
TEST_F(TransformPathMotion, APickWithADragOpenEndsItMarksTheMoveAndResetsTheDrag) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {100, 50, 0}});
    host.user().answer(0); // Cancel: discard the changes
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0,
                              ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin() +
                                  Math::Vector3{0, 0, 20});
        EXPECT_TRUE(ui.GetTransformPathBuilder()->IsDragging());
        host.journal().clear();
        const std::size_t marks = markNames().size();
        EXPECT_TRUE(dlg.child("m_pathSelection").child("m_routingObjects").pick(other.segment(0)));
        std::vector<std::string> calls = moveCalls();
        const auto refresh = std::find(calls.begin(), calls.end(), "Refresh");
        EXPECT_NE(refresh, calls.end());
        EXPECT_EQ(std::vector<std::string>(refresh, std::min(refresh + 5, calls.end())),
                  (std::vector<std::string>{"Refresh", "EndDrag", "Session.SetUndoMark", "Update.DoUpdate",
                                            "ResetDragForSelection"}));
        const std::vector<std::string> names = markNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(marks), names.end()),
                  std::vector<std::string>{"Move Path"});
        EXPECT_FALSE(ui.GetTransformPathBuilder()->IsDragging());
        return Press::Cancel;
    });
}

// Without a drag open a pick neither ends one nor marks anything.
TEST_F(TransformPathMotion, APickWithoutADragMarksNothing) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {100, 50, 0}});
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        host.journal().clear();
        const std::size_t marks = markNames().size();
        EXPECT_TRUE(dlg.child("m_pathSelection").child("m_routingObjects").pick(other.segment(0)));
        const std::vector<std::string> calls = moveCalls();
        for (const char* absent : {"EndDrag", "Session.SetUndoMark", "ResetDragForSelection"}) {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), absent), 0) << absent;
        }
        EXPECT_EQ(markNames().size(), marks);
        return Press::Cancel;
    });
}

} // namespace
