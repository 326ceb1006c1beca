// Transform Path as the host runs it: opened by name or by Place Part with a tag set, the scripted
// user picks, drags the motion block's manipulator, switches between moving and copying, applies
// and cancels; the tests read the builder's journal, the motion's journal, the model, the undo
// marks, the clash settings and what the user was shown.
#include "TransformPathRun.hpp"
#include "control/transform_path_control.hpp"
#include "geom/Geometry.hpp"
#include "geom/ModlMotion.hpp"
#include "part/PartLoad.hpp"
#include "routing/Duplicates.hpp"
#include "routing/Route.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using Velt::Math::Point3;

namespace {

using transform_path::kTransformPath;
constexpr const char* kBuilder = "Routing.TransformPathBuilder";

struct TransformPath : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});

    // Runs the dialog on the objects (none: opened by name alone) with the user's script.
    int run(std::set<tag_t> objects, const transform_path::Script& script) {
        return transform_path::Run(host, std::move(objects), script);
    }
    std::vector<std::string> operations(const char* interfaceName) {
        std::vector<std::string> out;
        for (const JAM::Call& call : host.journal().calls(interfaceName))
            out.push_back(call.operation);
        return out;
    }
    static Dialog manipulator(Dialog& dlg) { return dlg.child("m_transform").child("orientation"); }
    static int segmentCount() {
        int count = 0;
        tag_t* segments = nullptr;
        ROUTE_ask_part_segs(NULL_TAG, &count, &segments);
        SM_free(segments);
        return count;
    }
    std::vector<std::string> markNames() {
        std::vector<std::string> names;
        for (const auto& mark : host.undoMarks())
            names.push_back(mark.name);
        return names;
    }
};

void ExpectNear(const Point3& actual, const Point3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST_F(TransformPath, OpensOnTheGivenObjectsWithTheMotionBlockAtTheirDefaultOrientation) {
    std::set<tag_t> given = {path.segment(0), path.segment(1)};
    host.user().on(kTransformPath, [&](Dialog& dlg) {
        auto& ui = dynamic_cast<TransformPathUI&>(dlg.component());
        HackModlMotion& motion = *ui.GetTransform();
        EXPECT_EQ(ui.ask_title(), UString("Transform Path"));
        EXPECT_FALSE(motion.ask_option_visibility("Delta XYZ"));
        EXPECT_FALSE(motion.ask_option_visibility("None"));
        EXPECT_TRUE(motion.ask_option_visibility("Dynamic"));
        for (UICOMP* child : motion.AskScopedChildren())
            EXPECT_EQ(motion.AskSelectionScope(child), 3);
        // The manipulator stands at the builder's default orientation, with no delta.
        Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
        const std::set<tag_t> objects(builder->GetObjectList().begin(), builder->GetObjectList().end());
        EXPECT_EQ(objects, (std::set<tag_t>{path.segment(0), path.segment(1)}));
        Point3 origin;
        Math::Matrix3 orientation;
        builder->AskDefaultOrientation(objects, &origin, &orientation);
        EXPECT_FALSE(motion.GetOrientation()->IsOriginUnspecified());
        EXPECT_EQ(motion.GetOrientation()->ask_origin(), origin);
        EXPECT_EQ(motion.GetOrientation()->ask_matrix(), orientation);
        EXPECT_EQ(builder->GetTransform()->AskTransform(), Math::Transform::Identity());
        // Moving: no copies to count, the clash block usable.
        EXPECT_FALSE(ui.GetNumberOfCopies()->ask_visibility());
        EXPECT_TRUE(ui.GetClashBlock()->ask_sensitivity());
        EXPECT_FALSE(ui.GetCopyConnectedParts()->ask_sensitivity());
        EXPECT_TRUE(ui.GetCheckForDuplicates()->ask_value());
        return Press::Cancel;
    });
    EXPECT_EQ(host.framework().createCommand(kTransformPath, nullptr, &given), UIFW_CANCELLED);
    EXPECT_TRUE(given.empty()) << "the dialog takes the caller's set over";
}

// Closed either way, the dialog makes the host's display current again.
TEST_F(TransformPath, ClosingMakesTheDisplayCurrent) {
    for (Press press : {Press::Cancel, Press::Ok}) {
        int open = -1;
        run({path.segment(0)}, [&](Dialog&, TransformPathUI&) {
            open = host.display().currents();
            return press;
        });
        EXPECT_GT(host.display().currents(), open);
    }
}

TEST_F(TransformPath, WithoutObjectsTheManipulatorOriginIsUnspecified) {
    run({}, [&](Dialog&, TransformPathUI& ui) {
        EXPECT_TRUE(ui.GetTransform()->GetOrientation()->IsOriginUnspecified());
        EXPECT_FALSE(ui.okay());
        return Press::Cancel;
    });
}

// A creation refused, or answered with no builder and no error, raises from the dialog.
TEST_F(TransformPath, ARefusedBuilderCreationRaisesCreateFailed) {
    constexpr const char* kCreate = "Routing.RouteManager.CreateTransformPathBuilder";
    struct Case {
        const char* name;
        std::function<void(hostsim::Failures&)> script;
        int code;
    };
    const Case cases[] = {
        {"refused", [&](hostsim::Failures& f) { f.failNext(kCreate, 7); }, 7},
        {"a null tag with no error", [&](hostsim::Failures& f) { f.emptyNext(kCreate); },
         Geom::BadObjectCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(host.failures());
        try {
            run({path.segment(0)}, [](Dialog&, TransformPathUI&) { return Press::Cancel; });
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_TransformPathUI");
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), "Create TransformPathBuilder failed");
        }
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
}

// A drag of the manipulator, flag clear: the builder's dynamic transform goes to the motion
// (translation, then the rotation transposed), the first change begins the drag and the objects
// follow.
TEST_F(TransformPath, DraggingTheManipulatorMovesTheObjectsLive) {
    const Math::Matrix3 quarterTurn = Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2);
    host.user().answer(0); // Yes, the move is discarded
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        Modl::ModlMotion* motion = ui.GetTransformPathBuilder()->GetTransform();
        const Point3 base = motion->AskBaseOrigin();
        const Math::Matrix3 baseOrientation = motion->AskBaseOrientation();
        host.journal().clear();
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 3, base + Math::Vector3{0, 0, 10},
                              quarterTurn * baseOrientation);
        EXPECT_EQ(operations("GeometricUtilities.ModlMotion"),
                  (std::vector<std::string>{"SetTranslation", "SetRotation"}));
        // Every update ends with the attribute copy's fill, which clears the builder's list.
        EXPECT_EQ(operations(kBuilder),
                  (std::vector<std::string>{"BeginDrag", "Drag", "SetCharacteristicList"}));
        // The base frame stays; the delta carries it onto the manipulator.
        EXPECT_EQ(motion->AskBaseOrigin(), base);
        // The base frame is the path's own: origin at its start, X along its first segment. The
        // turned manipulator's X axis is its first row, (0, -1, 0): the segment's far end, 100
        // along the base X, lands 100 along -Y from the lifted origin.
        EXPECT_EQ(base, (Point3{0, 0, 0}));
        EXPECT_EQ(baseOrientation, Math::Matrix3::Identity());
        ExpectNear(host.model().position(path.start()), {0, 0, 10});
        ExpectNear(host.model().position(path.controlPoint(1)), {0, -100, 10});
        // Sent as the motion stores it: the transpose of the turn, column by column, so that its
        // first column is the turn's first row.
        const auto rotation = host.journal().calls("GeometricUtilities.ModlMotion")[1];
        ExpectNear(Math::AsPoint(std::get<Math::Vector3>(rotation.args[1])), {0, 1, 0});
        return Press::Cancel;
    });
    ExpectNear(host.model().position(path.start()), {0, 0, 0});
}

TEST_F(TransformPath, TheFirstMotionAsksBeforeAFixedComponentMoves) {
    struct Case {
        const char* name;
        int response;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"No leaves it where it is", UIFW_CANCELLED, {"SetCharacteristicList"}},
        {"Yes begins the drag", UIFW_ACCEPTED, {"BeginDrag", "Drag", "SetCharacteristicList"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t component = host.model().component(host.model().part("VALVE"));
        host.model().setFixed(component, true);
        host.user().respond(c.response);
        if (c.response == UIFW_ACCEPTED)
            host.user().answer(0);
        run({path.segment(0), component}, [&](Dialog& dlg, TransformPathUI& ui) {
            host.journal().clear();
            const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
            manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{5, 0, 0});
            EXPECT_EQ(operations(kBuilder), c.sent);
            return Press::Cancel;
        });
        ASSERT_FALSE(host.messages().suppressible().empty());
        EXPECT_EQ(host.messages().suppressible().back().id, "tarnsform_path_fixed_component_warning_message");
        const auto& shown = host.messages().all();
        const auto question = std::find_if(shown.begin(), shown.end(), [](const host::Message& m) {
            return m.kind == "suppressible message";
        });
        ASSERT_NE(question, shown.end());
        EXPECT_EQ(question->title, "Transform Path");
        EXPECT_EQ(question->sent,
                  "You are trying to move a fixed component., Are you sure you want to move it?");
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
}

TEST_F(TransformPath, SwitchingToCopyWithADragOpenMovesBackWithClashesIgnored) {
    host.transformPath().setClashActive(true);
    host.user().answer(0);
    run({path.segment(0), path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
        const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 20, 0});
        ExpectNear(host.model().position(path.start()), {0, 20, 0});
        host.journal().clear();
        dlg.child("m_moveOrCopyOption").choose(1);
        EXPECT_EQ(operations(kBuilder),
                  (std::vector<std::string>{"EndDrag", "BeginDrag", "Drag", "EndDrag", "SetCopyTransform",
                                            "SetCharacteristicList"}));
        EXPECT_EQ(host.transformPath().ignoreClashSettings(), (std::vector<bool>{true, false}));
        EXPECT_FALSE(host.transformPath().ignoresClashes());
        ExpectNear(host.model().position(path.start()), {0, 0, 0});
        EXPECT_TRUE(ui.GetNumberOfCopies()->ask_visibility());
        EXPECT_FALSE(ui.GetClashBlock()->ask_sensitivity());
        EXPECT_FALSE(ui.GetMoveWithExtensionSegments()->ask_sensitivity());
        return Press::Cancel;
    });
    const std::vector<std::string> marks = markNames();
    EXPECT_NE(std::find(marks.begin(), marks.end(), "Move Path"), marks.end());
}

// The switch to copy with a drag open sets "Move Path" only once clashes are ignored: a refused
// ignore-clashes setting leaves no such mark, and the mark and its update come between the end of
// the drag and the drag back.
TEST_F(TransformPath, SwitchingToCopyMarksTheMoveOnlyWithClashesIgnored) {
    const auto moveMarks = [&] {
        const std::vector<std::string> marks = markNames();
        return std::count(marks.begin(), marks.end(), "Move Path");
    };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "ignore-clashes refused" : "ignore-clashes set");
        host.transformPath().setClashActive(true);
        host.user().answer(0);
        run({path.segment(0), path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
            const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
            manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 20, 0});
            host.journal().clear();
            const auto marksBefore = moveMarks();
            if (refused) {
                host.failures().raiseNext("CLASH_set_ignore_clashes", 3, "refused");
                EXPECT_THROW(dlg.child("m_moveOrCopyOption").choose(1), Error::Exception);
                EXPECT_EQ(moveMarks(), marksBefore);
                return Press::Cancel;
            }
            dlg.child("m_moveOrCopyOption").choose(1);
            EXPECT_EQ(moveMarks(), marksBefore + 1);
            std::vector<std::string> order;
            for (const JAM::Call& call : host.journal().calls()) {
                if (call.interfaceName == kBuilder || call.interfaceName == "Session" ||
                    call.interfaceName == "Update")
                    order.push_back(call.interfaceName + "." + call.operation);
            }
            const std::string b = std::string(kBuilder) + ".";
            const std::vector<std::string> expected = {
                b + "EndDrag", "Session.SetUndoMark", "Update.DoUpdate", b + "BeginDrag",       b + "Drag",
                b + "EndDrag", "Session.SetUndoMark", "Update.DoUpdate", b + "SetCopyTransform"};
            order.resize(std::min(order.size(), expected.size()));
            EXPECT_EQ(order, expected);
            return Press::Cancel;
        });
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
}

// Apply with the dialog kept up settles the move: the objects are no longer being dragged, and
// the manipulator, dragged on from where it stands, moves them only by the further step.
TEST_F(TransformPath, ADragAfterApplyMovesOnFromTheAppliedPosition) {
    host.user().answer(0);
    run({path.segment(0), path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
        const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 0, 10});
        ExpectNear(host.model().position(path.start()), {0, 0, 10});
        dlg.apply();
        for (tag_t object : {path.start(), path.segment(0), path.segment(1)})
            EXPECT_FALSE(ROUTE_qtr3_is_being_dragged(object)) << object;
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 0, 15});
        ExpectNear(host.model().position(path.start()), {0, 0, 15});
        ExpectNear(host.model().position(path.end()), {100, 50, 15});
        return Press::Cancel;
    });
}

TEST_F(TransformPath, ARefusedCommitRaisesCommitFailedAndKeepsThePreview) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        host.failures().failNext("Builder.Commit", 5);
        try {
            dlg.apply();
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Message(), "Commit failed");
            EXPECT_EQ(e.Code(), 5);
        }
        EXPECT_FALSE(ui.GetDoneProcessing());
        EXPECT_EQ(host.journal().count("Update", "DeleteObjects"), 0u);
        return Press::Cancel;
    });
    const std::vector<std::string> marks = markNames();
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "Copy Path"), 0)
        << "no duplicate search after a refusal";
}

// A result list the host refuses to allocate stops the duplicate search with the host's status;
// nothing is written into the missing list and the lists already made are freed.
TEST_F(TransformPath, ARefusedResultListRaisesTheHostsStatusAndLeaksNothing) {
    run({path.segment(0), path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
        ui.GetCheckForDuplicates()->set_value(true);
        const std::size_t outstanding = host.memory().outstanding();
        host.failures().failNext("ROUTE_alloc_tag_list", 7);
        try {
            dlg.apply();
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), "Allocating a result list failed");
        }
        EXPECT_EQ(host.memory().outstanding(), outstanding);
        EXPECT_EQ(host.memory().badFrees(), 0u);
        return Press::Cancel;
    });
    const std::vector<std::string> marks = markNames();
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "Copy Path"), 0);
}

TEST_F(TransformPath, CancelAsksOnlyAfterAChangeAndNoAppliesIt) {
    struct Case {
        const char* name;
        bool drag;
        int answer; // -1: no question
        bool committed;
        Point3 start;
        bool applied = false;    // Apply pressed after the drag
        bool movedAfter = false; // and the manipulator dragged on after it
    };
    const Case cases[] = {
        {"nothing moved", false, -1, false, {0, 0, 0}},
        {"Yes discards", true, 0, false, {0, 0, 0}},
        {"No applies", true, 1, true, {0, 30, 0}},
        {"applied, nothing since", true, -1, true, {0, 30, 0}, true},
        {"applied, Yes discards only what came after", true, 0, true, {0, 30, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer >= 0)
            host.user().answer(c.answer);
        run({path.segment(0), path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
            const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
            if (c.drag)
                manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 30, 0});
            if (c.applied)
                dlg.apply();
            if (c.movedAfter)
                manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 45, 0});
            return Press::Cancel;
        });
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.committed ? 1u : 0u);
        ExpectNear(host.model().position(path.start()), c.start);
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
}

} // namespace

namespace {

// Apply commits, then looks for what the transform or the copies made coincide: duplicates
// among the transformed objects themselves stay, those of the copies go, and duplicate control
// points are merged only when the application view asks for it.
TEST_F(TransformPath, ApplyResolvesTheDuplicatesOfTheCopiesOnly) {
    struct Case {
        const char* name;
        int copies;  // 0: move
        double lift; // how far the objects are dragged along Z before Apply (move)
        bool merge;
        bool searched; // "Copy Path" set after the search found something
        bool deleted;
        bool merged;
    };
    const Case cases[] = {
        {"a move onto another path keeps its duplicates", 0, -10, true, true, false, false},
        {"a move clear of everything finds nothing", 0, 40, true, false, false, false},
        {"two copies in place go again", 2, 0, false, true, true, false},
        {"two copies in place, merging on", 2, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.healPath().setMergeDuplicates(c.merge);
        const hostsim::Path lifted = host.model().linearPath({{0, 0, 10}, {100, 0, 10}, {100, 50, 10}});
        const int segmentsBefore = segmentCount();
        std::string cue;
        run({lifted.segment(0), lifted.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
            if (c.copies > 0) {
                dlg.child("m_moveOrCopyOption").choose(1);
                dlg.child("m_numberOfCopies").type(c.copies);
            } else {
                const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
                manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 0, c.lift});
            }
            dlg.apply();
            cue = ui.ask_cue().str();
            return Press::Cancel;
        });
        const std::vector<std::string> marks = markNames();
        EXPECT_EQ(std::count(marks.begin(), marks.end(), "Copy Path"), c.searched ? 1 : 0);
        EXPECT_EQ(host.journal().count("Update", "DeleteObjects"), c.deleted ? 1u : 0u);
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "MergeControlPoints") > 0, c.merged);
        // With the merge setting on, the cue tells of the merge, whether or not anything merges.
        const char* lastCue = !c.searched ? nullptr
                              : c.merge   ? "Merging duplicate control points..."
                                          : "Checking for duplicate segments and control points...";
        if (lastCue) {
            EXPECT_EQ(cue, lastCue);
        }
        EXPECT_TRUE(TAG_ask_pointer_of_tag(path.segment(0))) << "the path below stays";
        if (c.copies > 0) {
            EXPECT_EQ(segmentCount(), segmentsBefore) << "every copy coincided";
        }
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
}

// A refusal of the duplicate search's host calls after the commit is told with the host's
// status: the commit stands, the copies' duplicates stay where they are, nothing is deleted or
// merged (but what the host did before it refused) and no "Copy Path" is marked.
TEST_F(TransformPath, ARefusalInTheDuplicateSearchRaisesTheHostsStatus) {
    struct Case {
        const char* call;
        const char* message;
        std::size_t merges;    // merge calls the host heard, the refused one included
        std::size_t deletions; // deletions the host heard, the refused one included
    };
    const Case cases[] = {
        {"Routing.TransformPathBuilder.GetResultSet", "Routing::TransformPathBuilder::GetResultSet failed", 0,
         0},
        {"UI_ROUTE_resolve_duplicates", "UI_ROUTE_resolve_duplicates failed", 0, 0},
        {"Routing.RouteManager.MergeControlPoints", "Routing::RouteManager::MergeControlPoints failed", 1, 0},
        {"Update.DeleteObjects", "Routing::UpdateInterface::DeleteObjects failed", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        host.healPath().setMergeDuplicates(true);
        const hostsim::Path lifted = host.model().linearPath({{0, 0, 10}, {100, 0, 10}, {100, 50, 10}});
        const int segmentsBefore = segmentCount();
        run({lifted.segment(0), lifted.segment(1)}, [&](Dialog& dlg, TransformPathUI&) {
            dlg.child("m_moveOrCopyOption").choose(1);
            dlg.child("m_numberOfCopies").type(2);
            host.failures().failNext(c.call, 9);
            try {
                dlg.apply();
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Message(), c.message);
                EXPECT_EQ(e.Code(), 9);
            }
            return Press::Cancel;
        });
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        EXPECT_EQ(segmentCount(), segmentsBefore + 4) << "both copies stay";
        EXPECT_EQ(host.journal().count("Update", "DeleteObjects"), c.deletions);
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "MergeControlPoints"), c.merges);
        const std::vector<std::string> marks = markNames();
        EXPECT_EQ(std::count(marks.begin(), marks.end(), "Copy Path"), 0);
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
}

// The motion block in the dialog: the focus follows the motion's option, and with "move handle
// only" a drag moves the base frame and nothing else.
TEST_F(TransformPath, TheMotionBlockFocusesTheBlockOfItsOptionAndMovesOnlyItsHandleWhenAsked) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        HackModlMotion& motion = *ui.GetTransform();
        const std::pair<int, UICOMP*> focus[] = {
            {Modl::MotionType::Distance, motion.GetDistanceVector()},
            {Modl::MotionType::Angle, motion.GetAngularAxis()},
            {Modl::MotionType::DistanceBetweenPoints, motion.GetDistanceBetweenPointsOriginPoint()},
            {Modl::MotionType::RadialDistance, motion.GetRadialAxis()},
            {Modl::MotionType::PointToPoint, motion.GetFromPoint()},
            {Modl::MotionType::ThreePoints, motion.GetRotateVector()},
            {Modl::MotionType::AlignAxes, motion.GetAlignVector()},
            {Modl::MotionType::CoordinateSystems, motion.GetFromCsys()},
            {Modl::MotionType::Dynamic, motion.GetOrientation()},
        };
        for (const auto& [option, expected] : focus) {
            SCOPED_TRACE(option);
            dlg.child("m_transform").child("motionOption").choose(option);
            EXPECT_EQ(motion.ask_default_focus(), expected);
        }
        // Back in the dynamic option: its blocks without the plane, the manipulator focused.
        EXPECT_FALSE(motion.GetPlane()->ask_visibility());
        EXPECT_TRUE(motion.GetOrientation()->ask_visibility());
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), motion.GetOrientation());

        Modl::ModlMotion* object = ui.GetTransformPathBuilder()->GetTransform();
        dlg.child("m_transform").child("moveHandleOnly").toggle(true);
        host.journal().clear();
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, {7, 7, 7});
        EXPECT_EQ(object->AskBaseOrigin(), (Point3{7, 7, 7}));
        EXPECT_TRUE(host.journal().calls("GeometricUtilities.ModlMotion").empty());
        EXPECT_TRUE(host.journal().calls(kBuilder).empty());
        ExpectNear(host.model().position(path.start()), {0, 0, 0});
        return Press::Cancel;
    });
}

// Timing lines go to the log only while the checking level and the debug flag ask for them.
TEST_F(TransformPath, TimedStepsAreLoggedOnlyWithTheTimingFlag) {
    for (bool timing : {false, true}) {
        SCOPED_TRACE(timing);
        host.transformPath().setDebugFlag("ROUTE_transform_path_timing", timing ? 1 : 0);
        host.transformPath().setTimedStep(0.5, 0.25);
        host.setCheckingLevel(1);
        const std::size_t logged = host.messages().log().size();
        run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
            const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
            manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 0, 3});
            return Press::Ok;
        });
        const std::vector<std::string> lines(host.messages().log().begin() + logged,
                                             host.messages().log().end());
        if (timing)
            EXPECT_EQ(lines,
                      (std::vector<std::string>{"Transform Path : Begin Drag : 0.5 s (cpu), 0.25 s (real)\n",
                                                "Transform Path : Drag : 0.5 s (cpu), 0.25 s (real)\n",
                                                "Transform Path : Commit: 0.5 s (cpu), 0.25 s (real)\n"}));
        else
            EXPECT_TRUE(lines.empty());
    }
}

} // namespace

namespace {

// The picks of the path selection and of the motion block's own blocks, by what is picked and
// whether the constraint solver drags it.
TEST_F(TransformPath, PicksAreFilteredByTheAskingBlockTheObjectAndItsDragState) {
    const tag_t valve = host.model().part("VALVE");
    const tag_t component = host.model().component(valve);
    const tag_t solidInComponent = host.model().occurrence(host.model().body(valve), component);
    const tag_t plainBody = host.model().body();
    const tag_t stockBody = host.model().stockBodies(host.model().stock({path.segment(0)})).at(0);
    const tag_t overstockBody =
        host.model()
            .stockBodies(host.model().stock({path.segment(1)}, ROUTE_cross_section::Circle(12.0),
                                            Routing::StockKind::Overstock))
            .at(0);
    std::vector<tag_t> fittingBodies;
    Routing::FittingOverstockUtils::AskFittingOverstockBodies(
        host.model().fittingOverstock(host.model().component(host.model().part("ELBOW")), 1), fittingBodies);
    const tag_t fittingOverstockBody = fittingBodies.at(0);
    const tag_t facetted = host.geometry().body({}, {}, true);
    const tag_t facetsInComponent =
        host.model().occurrence(host.geometry().body({}, {}, true, valve), component);
    struct Case {
        const char* name;
        const char* block; // "path" or "motion"
        tag_t object;
        bool dragged;
        bool accepted;
    };
    const Case cases[] = {
        {"a segment for the path selection", "path", path.segment(0), false, true},
        {"a dragged segment for the path selection", "path", path.segment(0), true, true},
        {"a segment for a motion block", "motion", path.segment(0), false, true},
        {"a dragged segment for a motion block", "motion", path.segment(0), true, false},
        {"a component's solid that is no routing object", "path", solidInComponent, false, false},
        {"a plain body of the work part", "path", plainBody, false, true},
        {"a stock's body", "path", stockBody, false, true},
        {"an overstock's body", "path", overstockBody, false, false},
        {"a fitting overstock's body", "path", fittingOverstockBody, false, false},
        {"a facetted body of the work part", "path", facetted, false, true},
        {"a component's facetted body that is no routing object", "path", facetsInComponent, false, false},
    };
    run({}, [&](Dialog& dlg, TransformPathUI&) {
        const Dialog pathPicks = dlg.child("m_pathSelection").child("m_routingObjects");
        const Dialog motionPicks = dlg.child("m_transform").child("fromPoint");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            host.model().setDragged(c.object, c.dragged);
            EXPECT_EQ((std::string(c.block) == "path" ? pathPicks : motionPicks).offer(c.object), c.accepted);
            host.model().setDragged(c.object, false);
        }
        return Press::Cancel;
    });
}

} // namespace

namespace {

// The move back when copying starts ignores clashes; a drag the host refuses meanwhile still
// leaves the setting as it was.
TEST_F(TransformPath, ARaisingMoveBackRestoresTheIgnoreClashesSetting) {
    host.user().answer(0);
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        const Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 20, 0});
        host.failures().raiseNext("Routing.TransformPathBuilder.Drag", 9, "drag refused");
        EXPECT_THROW(dlg.child("m_moveOrCopyOption").choose(1), Error::Exception);
        EXPECT_EQ(host.transformPath().ignoreClashSettings(), (std::vector<bool>{true, false}));
        EXPECT_FALSE(host.transformPath().ignoresClashes());
        return Press::Cancel;
    });
}

} // namespace

namespace {

// Clash stopping: a position let through becomes the one to go back to; one held back sends the
// motion back to it, or, with none yet, is only dropped.
TEST_F(TransformPath, AMoveHeldBackByAClashGoesBackToTheLastPositionLetThrough) {
    host.transformPath().setClashActive(true);
    host.transformPath().addObstacle({-10, -10, 90}, {110, 10, 110});
    struct Case {
        const char* name;
        std::vector<double> lifts;
        double standsAt; // the path's start, along Z
        bool remembered; // a position let through is kept
    };
    const Case cases[] = {
        {"let through", {20}, 20, true},
        {"held back without a position before", {100}, 0, false},
        {"held back after a position let through", {20, 100}, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.standsAt > 0)
            host.user().answer(0); // Cancel asks only after a move
        run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
            Modl::ModlMotion* motion = ui.GetTransformPathBuilder()->GetTransform();
            const Point3 base = motion->AskBaseOrigin();
            for (double lift : c.lifts)
                manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 0, lift});
            ExpectNear(host.model().position(path.start()), {0, 0, c.standsAt});
            EXPECT_EQ(ui.GetPreviousXform() != NULL_TAG, c.remembered);
            if (c.lifts.size() > 1) {
                EXPECT_NEAR(motion->AskTransform().translation.z, c.standsAt, 1e-9) << "the motion went back";
                EXPECT_NEAR(ui.GetTransform()->GetOrientation()->ask_origin().z, base.z + c.standsAt, 1e-9);
            }
            return Press::Cancel;
        });
    }
}

// A first motion change that moves nothing begins the drag and sends no drag step.
TEST_F(TransformPath, AnIdentityMotionBeginsTheDragWithoutADragStep) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        host.journal().clear();
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0,
                              ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin());
        EXPECT_EQ(operations(kBuilder), (std::vector<std::string>{"BeginDrag", "SetCharacteristicList"}));
        return Press::Cancel;
    });
}

} // namespace

namespace {

// Picking components: one with a position override is told once per pick, and one whose part is
// not fully loaded has the part loaded.
TEST_F(TransformPath, PickedComponentsWithOverridesAreToldAndTheirPartsLoaded) {
    const tag_t valve = host.model().part("VALVE");
    const tag_t overridden = host.model().component(valve);
    host.transformPath().setOverride(overridden, true);
    host.model().setLoaded(valve, false);
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        EXPECT_TRUE(dlg.child("m_pathSelection").child("m_routingObjects").pick(overridden));
        return Press::Cancel;
    });
    const auto& shown = host.messages().all();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const host::Message& m) {
                                return m.kind == "display" &&
                                       m.sent ==
                                           "Selected Objects have Position Overrides. The transformation "
                                           "may happen at the parent assembly level of the selected "
                                           "components.";
                            }),
              1);
    EXPECT_TRUE(PART_is_part_fully_loaded(valve));
}

// A selected segment occurrence has the part of the segment it shows loaded, found from the segment
// alone: the part occurrence it is seen through is not asked (here it cannot be).
TEST_F(TransformPath, SelectedSegmentOccurrenceHasThePartOfItsSegmentLoaded) {
    const tag_t valve = host.model().part("VALVE");
    const tag_t segment = host.model().linearPath({{0, 0, 0}, {10, 0, 0}}, valve).segment(0);
    const tag_t shown = host.model().occurrence(segment, host.model().component(valve));
    host.model().setLoaded(valve, false);
    host.failures().raiseAlways("OCC_ask_part_occurrence", 1, "no part occurrence");
    run({path.segment(0), shown}, [&](Dialog&, TransformPathUI&) { return Press::Cancel; });
    host.failures().clear();
    EXPECT_TRUE(PART_is_part_fully_loaded(valve));
    EXPECT_EQ(host.messages().shown(), std::vector<std::string>{});
}

} // namespace

namespace {

// Another command over the dialog: the positioning network goes unless the dialog's command
// keeps it (state 1), also when the framework answers no command, and comes back when the dialog
// does.
TEST_F(TransformPath, AnotherCommandOverTheDialogReleasesThePositioningNetwork) {
    struct Case {
        const char* name;
        int state;
        bool noCommand;
        bool released;
    };
    const Case cases[] = {
        {"state 0", 0, false, true},
        {"state 1 keeps it", 1, false, false},
        {"no command", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({path.segment(0)}, [&](Dialog&, TransformPathUI& ui) -> Press {
            Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
            EXPECT_NE(builder->GetPositioningNetwork(), NULL_TAG);
            UIFW_ask_command(&ui)->SetState(c.state);
            if (c.noCommand)
                host.failures().emptyNext("UIFW_ask_command");
            ui.deactivate();
            EXPECT_EQ(builder->GetPositioningNetwork() == NULL_TAG, c.released);
            ui.reactivate();
            EXPECT_NE(builder->GetPositioningNetwork(), NULL_TAG);
            return Press::Cancel;
        });
    }
}

} // namespace

namespace {

// Whether the builder copies connected parts follows the toggle: when it is switched while
// copying, on every pick while copying, and on the switch to copying (only when it is on). A pick
// while moving tells the builder nothing of it.
TEST_F(TransformPath, TheBuilderCopiesConnectedPartsByTheToggle) {
    using Step = std::function<void(Dialog&, TransformPathUI&)>;
    const hostsim::Path other = host.model().linearPath({{0, 80, 0}, {100, 80, 0}});
    const Step copy = [](Dialog& dlg, TransformPathUI&) { dlg.child("m_moveOrCopyOption").choose(1); };
    const Step toggleOn = [](Dialog& dlg, TransformPathUI&) {
        dlg.child("m_copyConnectedParts").toggle(true);
    };
    const Step toggleOff = [](Dialog& dlg, TransformPathUI&) {
        dlg.child("m_copyConnectedParts").toggle(false);
    };
    const Step pick = [&](Dialog& dlg, TransformPathUI&) {
        EXPECT_TRUE(dlg.child("m_pathSelection").child("m_routingObjects").pick(other.segment(0)));
    };
    const Step valueOn = [](Dialog&, TransformPathUI& ui) { ui.GetCopyConnectedParts()->set_value(true); };
    struct Case {
        const char* name;
        std::vector<Step> before;
        Step act;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"switched on while copying", {copy}, toggleOn, {"CopyConnectedPartsOn"}},
        {"switched off while copying", {copy, toggleOn}, toggleOff, {"CopyConnectedPartsOff"}},
        {"a pick while copying, the toggle on", {copy, toggleOn}, pick, {"CopyConnectedPartsOn"}},
        {"a pick while copying, the toggle off", {copy}, pick, {"CopyConnectedPartsOff"}},
        {"a pick while moving, the toggle on", {valueOn}, pick, {}},
        {"the switch to copying, the toggle on", {valueOn}, copy, {"CopyConnectedPartsOn"}},
        {"the switch to copying, the toggle off", {}, copy, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
            for (const Step& step : c.before)
                step(dlg, ui);
            host.journal().clear();
            c.act(dlg, ui);
            std::vector<std::string> told;
            for (const std::string& operation : operations(kBuilder))
                if (operation.rfind("CopyConnectedParts", 0) == 0)
                    told.push_back(operation);
            EXPECT_EQ(told, c.told);
            return Press::Cancel;
        });
    }
}

// Cancel with a move not applied asks in a warning titled "Transform Path", three lines, Yes and
// No.
TEST_F(TransformPath, CancelAsksWithItsTitleLinesAndButtons) {
    host.user().answer(0);
    host.user().answer(0); // the framework's own Cancel asks again
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0,
                              ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin() +
                                  Math::Vector3{0, 30, 0});
        const std::size_t from = host.messages().all().size();
        EXPECT_EQ(ui.on_cancel(), 1);
        EXPECT_EQ(host.messages().all().size(), from + 1);
        if (host.messages().all().size() <= from)
            return Press::Cancel;
        const auto& asked = host.messages().all()[from];
        EXPECT_EQ(asked.kind, "warning");
        EXPECT_EQ(asked.title, "Transform Path");
        EXPECT_EQ(asked.shown,
                  "You have unapplied changes.\nDo you really want to cancel?\n(If you choose 'Yes', "
                  "the unapplied changes will be lost.)");
        EXPECT_EQ(asked.buttons, (std::vector<std::string>{"&Yes", "&No"}));
        return Press::Cancel;
    });
}

} // namespace
