// Transform Path's ways out and what they leave: Cancel with unapplied changes (discarded, or
// applied with the update failures listed, also when that apply raises), a refused commit that
// leaves the preview and the extension toggle as they were, the host memory of the objects given
// and of the duplicate search, and the motion's transform where the host gives the dialog none
// or holds a move back by a clash.
#include "TransformPathRun.hpp"
#include "control/transform_path_control.hpp"
#include "geom/Geometry.hpp"
#include "geom/ModlMotion.hpp"
#include "part/UpdateFailures.hpp"
#include "routing/PreviewSolid.hpp"
#include "routing/TransformPathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using Velt::Math::Point3;

namespace {

constexpr const char* kBuilder = "Routing.TransformPathBuilder";

struct TransformPathWaysOut : transform_path::Fixture {
    static Dialog manipulator(Dialog& dlg) { return dlg.child("m_transform").child("orientation"); }
};

void ExpectNear(const Point3& actual, const Point3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// A motion that is defined but gives no xform stands for no motion at all: nothing is dragged in
// move mode, and a switch to copy previews the identity.
TEST_F(TransformPathWaysOut, AMotionWithoutAnXformIsTheIdentity) {
    struct Case {
        const char* name;
        bool copy; // switch to "Copy Original" instead of dragging
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a drag in move mode begins nothing", false, {"SetCharacteristicList"}},
        {"the switch to copy sets the identity", true, {"SetCopyTransform", "SetCharacteristicList"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
            host.journal().clear();
            host.failures().emptyNext("Modl::ModlMotion::AskCurrentXform");
            if (c.copy)
                dlg.child("m_moveOrCopyOption").choose(1);
            else
                transform_path::DragBy(dlg, ui, {0, 0, 10});
            EXPECT_EQ(transform_path::Operations(host, kBuilder), c.sent);
            if (c.copy) {
                const JAM::Call set = host.journal().calls(kBuilder).front();
                EXPECT_EQ(std::get<Math::Vector3>(set.args[1]), (Math::Vector3{0, 0, 0}));
                for (int row = 0; row < 3; ++row)
                    EXPECT_EQ(std::get<Math::Vector3>(set.args[2 + row]),
                              Math::Matrix3::Identity().rows[row]);
            }
            EXPECT_EQ(ui.GetPreviousXform(), NULL_TAG);
            return Press::Cancel;
        });
        ExpectNear(host.model().position(path.start()), {0, 0, 0});
        next();
    }
}

// A move held back by a clash sends the motion back to the last position let through; the xform
// of that position was made by the dynamic motion in the frame it stood in then, and taking it
// keeps the frame the manipulator was moved to since.
TEST_F(TransformPathWaysOut, AMoveHeldBackKeepsTheFrameTheHandleWasMovedTo) {
    host.transformPath().setClashActive(true);
    host.transformPath().addObstacle({-10, -10, 90}, {110, 10, 110});
    host.user().answer(0); // Yes: the move is discarded
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        Modl::ModlMotion* motion = ui.GetTransformPathBuilder()->GetTransform();
        transform_path::DragBy(dlg, ui, {0, 0, 20});
        const tag_t letThrough = ui.GetPreviousXform();
        EXPECT_NE(letThrough, NULL_TAG);
        EXPECT_NE(dynamic_cast<const Geom::XformDynamicParms*>(SO_ask_parms(letThrough)), nullptr);
        // Only the handle moves: the base frame goes to the manipulator, nothing else.
        dlg.child("m_transform").child("moveHandleOnly").toggle(true);
        const Point3 moved = motion->AskBaseOrigin() + Math::Vector3{0, 40, 0};
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, moved);
        EXPECT_EQ(motion->AskBaseOrigin(), moved);
        dlg.child("m_transform").child("moveHandleOnly").toggle(false);
        // Into the obstacle: held back.
        manipulator(dlg).drag(UICOMP_MANIP_MOVE_DRAG, 0, moved + Math::Vector3{0, 0, 100});
        ExpectNear(host.model().position(path.start()), {0, 0, 20});
        EXPECT_EQ(ui.GetPreviousXform(), letThrough);
        EXPECT_NEAR(motion->AskTransform().translation.z, 20, 1e-9) << "the motion went back";
        EXPECT_EQ(motion->AskBaseOrigin(), moved);
        ExpectNear(ui.GetTransform()->GetOrientation()->ask_origin(), moved + Math::Vector3{0, 0, 20});
        return Press::Cancel;
    });
}

// Cancel after a move: without a positioning network there is nothing to ask and the move goes;
// "Yes" discards it; "No" applies it with the update failures listed, and an apply that raises is
// acknowledged and leaves the dialog up. The host's own failure handler is in force again after
// each.
TEST_F(TransformPathWaysOut, CancelDiscardsOrAppliesTheMoveAndListsWhatTheUpdateCouldNotDo) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&, const hostsim::Path&)> script;
        std::vector<int> answers; // to the question, in order (the framework's Cancel that follows included)
        bool releaseNetwork;
        int response;
        std::string acknowledged; // the acknowledged error's log line; empty: none
        bool listsFailures;       // the two failures of the update shown in a list
        int unprocessed;
        double standsAt; // the path's start along Y after the cancel, and at the end
        double finallyAt;
    };
    const Case cases[] = {
        {"no positioning network",
         [](hostsim::Host&, const hostsim::Path&) {},
         {},
         true,
         1,
         "",
         false,
         1,
         30,
         0},
        {"Yes discards", [](hostsim::Host&, const hostsim::Path&) {}, {0, 0}, false, 1, "", false, 1, 30, 0},
        {"No applies and lists the update failures",
         [](hostsim::Host& h, const hostsim::Path& p) {
             h.transformPath().failNextUpdate(p.segment(0), "##07Blocked");
             h.transformPath().failNextUpdate(p.segment(1), "Out of date");
         },
         {1},
         false,
         0,
         "",
         true,
         0,
         30,
         30},
        {"No with a commit the host refuses",
         [](hostsim::Host& h, const hostsim::Path&) { h.failures().failNext("Builder.Commit", 5); },
         {1, 0},
         false,
         0,
         "acknowledged error 5 at RoutingUI_TransformPathUI:1043: Commit failed",
         false,
         0,
         30,
         0},
        {"No with a commit that raises",
         [](hostsim::Host& h, const hostsim::Path&) {
             h.failures().raiseNext("Builder.Commit", 9, "commit lost");
         },
         {1, 0},
         false,
         0,
         "acknowledged error 9 at RoutingUI_TransformPathUI:1043: commit lost",
         false,
         0,
         30,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.transformPath().setClashActive(true);
        for (int answer : c.answers)
            host.user().answer(answer);
        run({path.segment(0), path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
            transform_path::DragBy(dlg, ui, {0, 30, 0});
            if (c.releaseNetwork)
                ui.deactivate();
            c.script(host, path);
            const std::size_t logged = host.messages().log().size();
            const std::size_t shown = host.messages().all().size();
            const int unprocessed = host.transformPath().unprocessCalls();
            EXPECT_EQ(ui.on_cancel(), c.response);
            std::vector<std::string> acknowledged;
            for (auto line = host.messages().log().begin() + logged; line != host.messages().log().end();
                 ++line)
                if (line->rfind("acknowledged error", 0) == 0)
                    acknowledged.push_back(*line);
            EXPECT_EQ(acknowledged, c.acknowledged.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.acknowledged});
            std::vector<host::Message> lists;
            for (auto m = host.messages().all().begin() + shown; m != host.messages().all().end(); ++m)
                if (m->kind == "message list")
                    lists.push_back(*m);
            const std::size_t expectedLists = c.listsFailures ? 1 : 0;
            EXPECT_EQ(lists.size(), expectedLists);
            if (c.listsFailures && lists.size() == 1) {
                EXPECT_EQ(lists[0].title, "Update failure list");
                EXPECT_EQ(lists[0].code, 2);
                EXPECT_EQ(lists[0].sent, "Object " + std::to_string(path.segment(0)) + " (Blocked)\nObject " +
                                             std::to_string(path.segment(1)) + " (Out of date)");
            }
            EXPECT_EQ(UPDATE_declare_end_fail_handler(nullptr), nullptr) << "the host's own handler again";
            EXPECT_EQ(host.transformPath().unprocessCalls() - unprocessed, c.unprocessed);
            ExpectNear(host.model().position(path.start()), {0, c.standsAt, 0});
            return Press::Cancel;
        });
        EXPECT_EQ(host.user().pendingAnswers(), 0u);
        ExpectNear(host.model().position(path.start()), {0, c.finallyAt, 0});
        next();
    }
}

// What the host allocates for the dialog goes back on every way: the array of the objects given,
// also when the builder is refused, and the result lists with the two further arrays of duplicate
// sets when the copies turn out duplicates.
TEST_F(TransformPathWaysOut, TheHostMemoryOfTheObjectsAndOfTheDuplicateSearchGoesBack) {
    struct Case {
        const char* name;
        std::function<void(TransformPathWaysOut&)> act;
    };
    const Case cases[] = {
        {"a refused builder with objects given",
         [](TransformPathWaysOut& t) {
             t.host.failures().failNext("Routing.RouteManager.CreateTransformPathBuilder", 7);
             EXPECT_THROW(t.run({t.path.segment(0), t.path.segment(1)},
                                [](Dialog&, TransformPathUI&) { return Press::Cancel; }),
                          Error::Exception);
         }},
        {"two copies in place, duplicates found and resolved",
         [](TransformPathWaysOut& t) {
             t.run({t.path.segment(0), t.path.segment(1)}, [&](Dialog& dlg, TransformPathUI&) {
                 dlg.child("m_moveOrCopyOption").choose(1);
                 dlg.child("m_numberOfCopies").type(2);
                 const std::size_t outstanding = t.host.memory().outstanding();
                 dlg.apply();
                 EXPECT_EQ(t.host.journal().count("Update", "DeleteObjects"), 1u) << "duplicates were found";
                 EXPECT_EQ(t.host.memory().outstanding(), outstanding);
                 return Press::Cancel;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.healPath().setMergeDuplicates(true);
        const std::size_t outstanding = host.memory().outstanding();
        c.act(*this);
        EXPECT_EQ(host.memory().outstanding(), outstanding);
        EXPECT_EQ(host.memory().badFrees(), 0u);
        next();
    }
}

// A commit that fails leaves the dialog as the user had it: the preview shown as before and
// "Move with Extension Segments" as chosen, though apply turns it off where it is not offered.
TEST_F(TransformPathWaysOut, AFailedCommitPutsThePreviewAndTheExtensionToggleBack) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
    };
    const Case cases[] = {
        {"refused", [](hostsim::Host& h) { h.failures().failNext("Builder.Commit", 5); }},
        {"raised", [](hostsim::Host& h) { h.failures().raiseNext("Builder.Commit", 9, "commit lost"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path straight =
            host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
        run({straight.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
            EXPECT_TRUE(ui.GetMoveWithExtensionSegments()->ask_sensitivity());
            dlg.child("m_moveWithExtensionSegments").toggle(true);
            dlg.child("m_moveOrCopyOption").choose(1);
            EXPECT_FALSE(ui.GetMoveWithExtensionSegments()->ask_sensitivity());
            Routing::PreviewSolidManagerModuleRoot* previews = Routing::GetPreviewSolidManagerModuleRoot();
            const bool shown = previews->GetPreviewFlag();
            c.script(host);
            EXPECT_THROW(dlg.apply(), Error::Exception);
            EXPECT_EQ(previews->GetPreviewFlag(), shown);
            EXPECT_TRUE(ui.GetMoveWithExtensionSegments()->ask_value());
            EXPECT_FALSE(ui.GetDoneProcessing()) << "the preview body is shown again";
            return Press::Cancel;
        });
        next();
    }
}

} // namespace

namespace {

// The tag set the collision candidates are collected into goes also when the collecting raises.
TEST_F(TransformPathWaysOut, TheCandidatesSetGoesAlsoWhenCollectingRaises) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        dlg.child("m_checkForDuplicates").toggle(true);
        const std::size_t live = host.om().liveObjects();
        host.failures().raiseNext("Routing::TransformPathBuilder::CollectCollisionCandidates", 3,
                                  "collect lost");
        EXPECT_THROW(dlg.child("m_checkForDuplicates").toggle(false), Error::Exception);
        EXPECT_EQ(host.om().liveObjects(), live);
        return Press::Cancel;
    });
}

} // namespace
