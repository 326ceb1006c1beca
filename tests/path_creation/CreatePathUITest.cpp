// Create Linear Path end to end through the framework: points, the "Z" take-back, stock and
// settings, OK and Cancel, and the builder the command starts from.
#include "RoutingUI_CreatePathUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/CreateLinearPath.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;

namespace {

// The shared fixture opens the command by the same name, so scripts set here and commands opened
// there refer to one dialog.
constexpr const char* kCreatePath = fixtures::kCreateLinearPath;

// Adds lookups into the dialog's nested blocks and readings of the path under construction to the
// shared fixture, which supplies the host, run() and the builder. The builder ends with the
// dialog, so the members that go through it are for use inside a script; a test that needs its
// data later copies tags or positions out before returning from the script.
struct CreateLinearPath : fixtures::CreateLinearPathTest {
    static hostsim::Dialog pointTool(hostsim::Dialog& dlg) {
        return dlg.child("m_pointSelector").child("m_pointTool");
    }
    static hostsim::Dialog modes(hostsim::Dialog& dlg) {
        return dlg.child("m_pointSelector").child("m_modeOption");
    }
#ifndef VOXA_REDUCED_BUILD
    // The offset block sits inside the eccentric block, which the reduced build does not have, so
    // this helper and its tests are left out there.
    static hostsim::Dialog eccentricOffset(hostsim::Dialog& dlg) {
        return dlg.child("m_pointSelector").child("m_eccentricBranchPoint").child("m_offsetVal");
    }
    // Whether "Eccentric Branch Point" is offered; the list and the popup menu must agree.
    static bool eccentricOffered(hostsim::Dialog& dlg, CreatePathUI& dialog) {
        const bool inList = dialog.GetPointSelector()->GetModeOption()->ask_option_sensitivity(
            PathPointSelectorEccentricBranchPoint);
        // The popup items are indexed by the mode's enumerator, so their order has to follow the
        // enumeration. Here an item is offered when its unavailable flag is clear. A list that is
        // too short makes at() throw instead of reading past the end.
        const std::vector<DYN_POP_item_s> items = dlg.child("m_pointSelector").popupItems();
        EXPECT_EQ(inList, (items.at(PathPointSelectorEccentricBranchPoint).flags & DYN_POP_UNAVAILABLE) == 0)
            << "list and popup agree";
        return inList;
    }
#endif
    // A point fixed where it is, on no object, as a block that fixes a corner does.
    void fixAt(const Point3& at) {
        auto* journal = JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
        tag_t cp = NULL_TAG;
        journal->AddPreviewControlPoint(builder, at, &cp);
        journal->SetControlPointDefiningObject(builder, cp, at, NULL_TAG);
    }
    // The route control points the builder made for the path under construction.
    std::vector<tag_t> ownControlPoints() const {
        const std::vector<tag_t>* own = builder->GetObjectList(0);
        return own ? *own : std::vector<tag_t>{};
    }
    // None of the control points carries a segment (or still exists).
    bool noSegmentsAt(const std::vector<tag_t>& controlPoints) const {
        for (tag_t rcp : controlPoints) {
            const auto* cp = Geom::Find<ROUTE_control_point>(rcp);
            if (cp && !cp->AskSegments().empty())
                return false;
        }
        return true;
    }

    // Lists positions in path order and is empty when the builder has no list yet. A point that is
    // still a preview is not among them: tests that expect an eccentric preview read it through
    // GetPreviewControlPoint instead.
    std::vector<Point3> placed() const {
        std::vector<Point3> out;
        if (const Routing::PathControlPointList* list = builder->GetControlPointList()) {
            for (int i = 0; i < list->Count(); ++i)
                out.push_back(list->At(i)->GetPosition());
        }
        return out;
    }
};

} // namespace

#ifndef VOXA_REDUCED_BUILD
// The reduced stock block offers "Assign Stock" only, and its builder calls are direct.
TEST_F(CreateLinearPath, WholeSessionCommitsThePathWithItsStockAndSettings) {
    // The dialog's builder goes with the dialog: what it holds is read while the dialog is up.
    std::vector<tag_t> rcps;
    // Tags are kept and not pointers, since a tag can still be asked about once its object is
    // gone.
    std::vector<tag_t> made; // the path builder, its settings, elbow snap and stock builders
    bool defaultCorner = false;
    // Stays at -1 when the stock builder is missing or of another class, which matches no expected
    // method.
    int stockMethod = -1;
    const int answer = run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        EXPECT_EQ(dialog.ask_title(), UString("Create Linear Path"));
        EXPECT_EQ(dialog.ask_cue(), UString("Define start point."));
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        const hostsim::Dialog tool = pointTool(dlg);
        tool.typePoint({0, 0, 0});
        tool.typePoint({100, 0, 0});
        tool.typePoint({100, 50, 0});
        // A stray fourth point, placed so that "Z" has something to take back; the three before it
        // form the path that is committed.
        tool.typePoint({7, 7, 7});
        EXPECT_EQ(dlg.accelerator("Z", 1), 1) << "the dialog declares Z";
        EXPECT_EQ(placed(), (std::vector<Point3>{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}));
        // The stock and the corner setting are chosen after the points, so the commit must use the
        // settings as they stand at OK.
        dlg.child("m_stockPreference").child("m_assignStockMethod").choose(PathStockPreference::Circular);
        dlg.child("m_pathPreference").child("m_assignDefaultCorner").toggle(true);
        EXPECT_TRUE(dlg.okay());
        for (int i = 0; i < builder->GetControlPointList()->Count(); ++i)
            rcps.push_back(builder->GetControlPointList()->At(i)->GetRCP());
        defaultCorner = builder->GetSettings()->AssignDefaultCorner();
        auto* stock = dynamic_cast<Routing::PathStockBuilder*>(builder->GetStockBuilder());
        stockMethod = stock ? stock->GetAssignMethod() : -1;
        // The stock builder's tag falls back to NULL_TAG, so a missing one is reported by the loop
        // after the session and does not crash the script.
        made = {builder->Tag(), builder->GetSettings()->Tag(), builder->GetElbowSnapSettings()->Tag(),
                stock ? stock->Tag() : NULL_TAG};
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    // Two segments join the three placed points in the model.
    ASSERT_EQ(rcps.size(), 3u);
    // A path of three points has two segments: the end points carry one each and the middle point
    // carries both.
    EXPECT_EQ(host.model().segmentsAt(rcps[0]).size(), 1u);
    EXPECT_EQ(host.model().segmentsAt(rcps[1]).size(), 2u);
    EXPECT_EQ(host.model().segmentsAt(rcps[2]).size(), 1u);
    for (tag_t segment : host.model().segmentsAt(rcps[1]))
        EXPECT_TRUE(ROUTE_is_segment(segment));
    // Whether the middle point has a corner is all that is asked, so no output is requested for
    // the corner itself.
    EXPECT_TRUE(ROUTE_ask_tag_corner_info(rcps[1], nullptr, nullptr)) << "the default corner was assigned";
    EXPECT_TRUE(defaultCorner);
    EXPECT_EQ(stockMethod, PathStockPreference::Circular);
    // The framework ended the builders the command made; the dialog destroyed none itself.
    ASSERT_EQ(made.size(), 4u);
    for (tag_t builderTag : made) {
        // Comes before the lookup of the pointer, so that a builder that was missing from the
        // start is reported as such and not taken for one that was ended.
        EXPECT_NE(builderTag, NULL_TAG);
        EXPECT_EQ(TAG_ask_pointer_of_tag(builderTag), nullptr);
    }
    // Together with the lookups above, this shows that the builders ended without a journalled
    // Destroy call.
    EXPECT_EQ(host.journal().count("Builder", "Destroy"), 0u);
    // The stock builder learnt the path's start as soon as the first point was placed.
    EXPECT_GE(host.journal().count("Routing.PathStockBuilder", "SetStartObject"), 1u);
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "RemoveLastNonPreviewControlPoint"), 1u);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}
#endif

// Two sessions are cancelled: an ordinary one, and one in which the builder raises during its
// cancel. In both, the builder must be ended and its control points gone.
TEST_F(CreateLinearPath, CancelLeavesTheModelAndCommitsNothing) {
    std::vector<tag_t> made;
    tag_t builderTag = NULL_TAG;
    const int answer = run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        const hostsim::Dialog tool = pointTool(dlg);
        tool.typePoint({0, 0, 0});
        tool.typePoint({100, 0, 0});
        // Read before pressing Cancel, while the builder still holds its list.
        made = ownControlPoints();
        builderTag = builder->Tag();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(answer, UIFW_CANCELLED);
    ASSERT_FALSE(host.framework().commands().empty());
    EXPECT_EQ(host.framework().commands().back().outcome, "cancel") << "the framework's Cancel ran";
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_EQ(TAG_ask_pointer_of_tag(builderTag), nullptr) << "the framework ended the builder";
    // Guards the loop below: with an empty list it would check nothing and still pass.
    EXPECT_EQ(made.size(), 2u);
    for (tag_t rcp : made)
        EXPECT_FALSE(host.model().exists(rcp)) << "route control points the builder made are gone";

    // The framework's Cancel is what tells the builder to cancel, once: a cancel the builder
    // refuses surfaces from the command, and the framework still ends the builder.
    hostsim::Host::reset();
    // The builder raises an exception here, unlike failNext elsewhere, which has a host call
    // return a code.
    host.failures().raiseNext("LinearPathBuilder::Cancel", 1525102, "cannot cancel");
    // Emptied so that the size check after the second session cannot be met by tags from the
    // first.
    made.clear();
    try {
        run([&](hostsim::Dialog& dlg, CreatePathUI&) {
            pointTool(dlg).typePoint({0, 0, 0});
            pointTool(dlg).typePoint({100, 0, 0});
            made = ownControlPoints();
            builderTag = builder->Tag();
            return hostsim::Press::Cancel;
        });
        ADD_FAILURE() << "the builder was not told to cancel";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "LinearPathBuilder::Cancel");
    }
    // The recorded outcome is "error", against "cancel" for the first session, though the user
    // pressed the same button.
    EXPECT_EQ(host.framework().commands().back().outcome, "error");
    EXPECT_EQ(TAG_ask_pointer_of_tag(builderTag), nullptr);
    EXPECT_EQ(made.size(), 2u);
    for (tag_t rcp : made)
        EXPECT_FALSE(host.model().exists(rcp));
    // A scripted failure that nobody met would be listed here, so an empty list proves that the
    // builder's cancel was really reached.
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}

TEST_F(CreateLinearPath, TakeBackAcceleratorTable) {
    struct Case {
        const char* name;
        int type;
        std::size_t pointsLeft;
    };
    // Two points are placed each time. Type 1 with either case of the letter takes one back and
    // leaves 1; the same letter with type 2, or another letter, leaves both.
    const Case cases[] = {{"Z", 1, 1}, {"z", 1, 1}, {"Z", 2, 2}, {"X", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        run([&](hostsim::Dialog& dlg, CreatePathUI&) {
            const hostsim::Dialog tool = pointTool(dlg);
            tool.typePoint({0, 0, 0});
            tool.typePoint({10, 0, 0});
            dlg.accelerator(c.name, c.type);
            EXPECT_EQ(placed().size(), c.pointsLeft);
            return hostsim::Press::Cancel;
        });
    }
}

#ifndef VOXA_REDUCED_BUILD
// The reduced selector has no stock-offset or eccentric mode.
TEST_F(CreateLinearPath, TakingBackTheLastPointReturnsToSpecifyPoints) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        // A single point is placed, so the first "Z" empties the path.
        pointTool(dlg).typePoint({0, 0, 0});
        // The mode is set on the selector directly. It is one that differs from "Specify Points",
        // so the return to that mode can be seen.
        dialog.GetPointSelector()->SetMode(PathPointSelectorStockOffsetPoints);
        dlg.accelerator("Z", 1);
        EXPECT_TRUE(placed().empty());
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        dlg.accelerator("Z", 1); // nothing left: the builder decides, the dialog does not fail
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        return hostsim::Press::Cancel;
    });
}
#endif

TEST_F(CreateLinearPath, OkIsRefusedUntilThePathCanBeCommitted) {
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        // Asked with none, one and two points: a path needs two before there is a segment to
        // commit, so only the third question is answered with yes.
        EXPECT_FALSE(dlg.okay());
        pointTool(dlg).typePoint({0, 0, 0});
        EXPECT_FALSE(dlg.okay());
        pointTool(dlg).typePoint({0, 10, 0});
        EXPECT_TRUE(dlg.okay());
        return hostsim::Press::Cancel;
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog makes its builder through the host's direct function.
TEST_F(CreateLinearPath, AFailedBuilderCreationRaisesAndLeavesNothing) {
    host.failures().failNext("Routing.RouteManager.CreateLinearPathBuilder", 1525101);
    // The script would simply press Ok. It is there in case the dialog opens after all, as the
    // command is expected to raise before a user can act.
    host.user().on(kCreatePath, [](hostsim::Dialog&) { return hostsim::Press::Ok; });
    // The host's code 1525101 has to come through unchanged, along with the dialog's own message
    // and source position. The 41 is a line in the dialog's source and has to follow when that
    // statement moves.
    fixtures::ExpectOpeningRaises(host, kCreatePath, nullptr,
                                  {"RoutingUI_CreatePathUI", 41, 1525101, "Create LinearPathBuilder failed"});
}

TEST_F(CreateLinearPath, TheApplicationThatNeedsItGetsThePathContextOnce) {
    struct Case {
        int application;
        std::size_t calls;
    };
    // Application 84 gets the path context exactly once and 83 not at all, so the call must depend
    // on the application.
    for (const Case& c : {Case{84, 1}, Case{83, 0}}) {
        SCOPED_TRACE(c.application);
        // Cleared for each case, otherwise the call made for 84 would still be counted for 83.
        host.journal().clear();
        // Set before the command opens, because the session itself does nothing but cancel: the
        // call has to come from opening the dialog.
        host.navigator().setApplication(c.application);
        run([](hostsim::Dialog&, CreatePathUI&) { return hostsim::Press::Cancel; });
        const auto calls = host.journal().calls("Routing.RouteManager", "SetPathContext");
        // The number of calls is asserted before the first one is read; with 83 the list is empty
        // and there are no arguments to look at.
        ASSERT_EQ(calls.size(), c.calls);
        if (!calls.empty()) {
            EXPECT_EQ(std::get<long long>(calls[0].args[1]), 6);
        }
    }
}

// The reduced dialog refreshes its builder through the host's direct function.
TEST_F(CreateLinearPath, ReactivateRefreshesTheBuilder) {
    run([&](hostsim::Dialog&, CreatePathUI& dialog) {
        // Called directly on the dialog with no other change, so the one SettingChanged call can
        // be put down to the reactivation.
        dialog.reactivate();
        EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SettingChanged"), 1u);
        return hostsim::Press::Cancel;
    });
}

// The reduced selector has no eccentric mode.
TEST_F(CreateLinearPath, EccentricBranchPointNeedsAPointToBranchFromAndNoDefaultCorner) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        const hostsim::Dialog corner = dlg.child("m_pathPreference").child("m_assignDefaultCorner");
        EXPECT_FALSE(eccentricOffered(dlg, dialog)) << "an empty path has nothing to branch from";
        // Switching on and off again makes the dialog work out the offer anew; a handler that
        // looked at the corner alone would now offer the mode on the empty path.
        corner.toggle(true);
        corner.toggle(false);
        EXPECT_FALSE(eccentricOffered(dlg, dialog))
            << "turning the corner off offers nothing on an empty path";

        corner.toggle(true);
        // The point is picked on the end of an existing path, so there is a parent to branch from,
        // and the corner is still on as the remaining obstacle.
        EXPECT_TRUE(pointTool(dlg).pick(parent.end(), {100, 0, 0}));
        EXPECT_FALSE(eccentricOffered(dlg, dialog))
            << "a placed point does not bring it back with the corner on";
        // The scripted user cannot choose an unavailable item. The host throws and also records
        // the attempt, so the record is taken off and counted on the next line.
        EXPECT_THROW(modes(dlg).choose(PathPointSelectorEccentricBranchPoint), hostsim::ScriptError);
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u) << "the user could not choose it";
        corner.toggle(false);
        EXPECT_TRUE(eccentricOffered(dlg, dialog));
        corner.toggle(true);
        EXPECT_FALSE(eccentricOffered(dlg, dialog));
        return hostsim::Press::Cancel;
    });
}

TEST_F(CreateLinearPath, EachEccentricBranchStartsFromItsOwnParent) {
    const hostsim::Path first = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path second = host.model().linearPath({{0, 200, 0}, {100, 200, 0}});
    // A parent is registered only with its one stock.
    host.model().stock({first.segment(0)}, ROUTE_cross_section::Circle(100.0));
    host.model().stock({second.segment(0)}, ROUTE_cross_section::Circle(100.0));
    // For each branch: the point picked on the parent, where the eccentric point must land, the
    // point typed after it, and the segments its Apply made.
    struct Branch {
        const hostsim::Path& parent;
        Point3 onParent, eccentric, next;
        std::vector<tag_t> committed;
    };
    // An offset of 12 moves the picked point by 12 against z, so (100,0,0) becomes (100,0,-12).
    // The next point lies 50 further in y at the same depth. The second branch is the same shape
    // moved by 200 in y, next to its own parent.
    Branch branches[] = {{first, {100, 0, 0}, {100, 0, -12}, {100, 50, -12}, {}},
                         {second, {100, 200, 0}, {100, 200, -12}, {100, 250, -12}, {}}};
    // Both branches are made in one dialog with Apply in between. A parent or start point
    // remembered from the first would put the second branch in the wrong place.
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        for (Branch& branch : branches) {
            SCOPED_TRACE(branch.onParent.y);
            // Picked before the mode is chosen, because the eccentric mode is not offered on an
            // empty path.
            EXPECT_TRUE(pointTool(dlg).pick(branch.parent.end(), branch.onParent));
            modes(dlg).choose(PathPointSelectorEccentricBranchPoint);
            // Typing the offset creates the preview that the next lines read; choosing the mode
            // alone places no branch point.
            EXPECT_TRUE(eccentricOffset(dlg).type(12.0));
            const Routing::PathControlPoint* eccentric = builder->GetPreviewControlPoint(0);
            EXPECT_TRUE(eccentric && Math::Distance(eccentric->GetPosition(), branch.eccentric) < 1e-9)
                << "the branch leaves the point the user placed on this parent";
            // Leaving the eccentric mode turns the preview into a placed point, which takes the
            // place of the point picked on the parent. The list then holds the eccentric point and
            // the one typed next.
            modes(dlg).choose(PathPointSelectorSpecifyPoints);
            pointTool(dlg).typePoint(branch.next);
            EXPECT_EQ(placed(), (std::vector<Point3>{branch.eccentric, branch.next}))
                << "the user's own point is the only one replaced";
            EXPECT_EQ(dlg.apply(), 0);
            // Copied after each Apply, since the builder goes on to the next path and ends with
            // the dialog.
            branch.committed = builder->CommittedSegments();
        }
        return hostsim::Press::Cancel;
    });
    for (const Branch& branch : branches) {
        SCOPED_TRACE(branch.onParent.y);
        ASSERT_EQ(branch.committed.size(), 1u);
        const tag_t segment = branch.committed[0];
        // The parent is recorded on the new segment and is not visible from the geometry, as the
        // branch starts 12 away from the parent's end.
        EXPECT_EQ(ROUTE_ask_eccentric_parent_segment(segment), branch.parent.segment(0));
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(segment, ends), 0);
        EXPECT_EQ(Geom::Find<ROUTE_control_point>(ends[0])->GetPosition(), branch.eccentric);
        // The branch is not joined to the parent's end point, which still carries the parent's
        // segment alone.
        EXPECT_EQ(host.model().segmentsAt(branch.parent.end()),
                  (std::vector<tag_t>{branch.parent.segment(0)}))
            << "the parent is left as it was";
    }
}

// In "Eccentric Branch Point" every change hands the eccentric block the branch's stock diameter
// and its parent's: "Match Eccentric Stock End" is offered only for a branch narrower than its
// parent, and is offered no more once the branch is made as wide.
TEST_F(CreateLinearPath, TheMatchToggleIsOfferedOnlyForABranchNarrowerThanItsParent) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    host.model().stock({parent.segment(0)}, ROUTE_cross_section::Circle(40.0));
    struct Case {
        double branch;
        bool offered;
    };
    // The diameters are tried in turn against a parent of 40: 20 is narrower and gets the toggle,
    // 60 is wider, and 40 shows that equal is not narrower. The last 20 shows that the toggle
    // comes back.
    const Case cases[] = {{20.0, true}, {60.0, false}, {40.0, false}, {20.0, true}};
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        EXPECT_TRUE(pointTool(dlg).pick(parent.end(), {100, 0, 0}));
        // The mode is entered before the stock is set, so the diameters must reach the eccentric
        // block through later changes and not just on entry.
        modes(dlg).choose(PathPointSelectorEccentricBranchPoint);
        const hostsim::Dialog stock = dlg.child("m_stockPreference");
        // The method is chosen first so that the diameter typed in the loop belongs to a circular
        // stock.
        stock.child("m_assignStockMethod").choose(PathStockPreference::Circular);
        const EccentricBranchPoint& eccentric = *dialog.GetPointSelector()->GetEccentricBranchPointComp();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.branch);
            EXPECT_TRUE(stock.child("m_diameterValue").type(c.branch));
            // The two diameters are checked along with the toggle, so a failure shows whether the
            // values or the comparison went wrong.
            EXPECT_DOUBLE_EQ(eccentric.GetBranchSegmentStockDiameter(), c.branch);
            EXPECT_DOUBLE_EQ(eccentric.GetParentSegmentStockDiameter(), 40.0);
            EXPECT_EQ(eccentric.GetMatchEccentricStockEnd()->ask_sensitivity(), c.offered);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(CreateLinearPath, ABranchAfterAVisitWithoutOneStartsFromTheLastPoint) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    host.model().stock({parent.segment(0)}, ROUTE_cross_section::Circle(100.0));
    // A second place on the same parent, at x = 40, so that the two possible starting points of
    // the branch differ in position but not in parent.
    const tag_t later = host.geometry().pointOnCurve(parent.segment(0), {40, 0, 0});
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        EXPECT_TRUE(pointTool(dlg).pick(parent.end(), {100, 0, 0}));
        // The user looks at the eccentric mode and goes back without placing a branch point.
        modes(dlg).choose(PathPointSelectorEccentricBranchPoint);
        // No offset was typed in between, so this visit leaves no preview; the point at x = 100
        // must stay as it was placed.
        modes(dlg).choose(PathPointSelectorSpecifyPoints);
        EXPECT_TRUE(pointTool(dlg).pick(later, {40, 0, 0}));
        modes(dlg).choose(PathPointSelectorEccentricBranchPoint);
        EXPECT_TRUE(eccentricOffset(dlg).type(12.0));
        const Routing::PathControlPoint* eccentric = builder->GetPreviewControlPoint(0);
        // The start is (40,0,0) moved by 12 against z. A start kept from the first visit would
        // give (100,0,-12).
        EXPECT_TRUE(eccentric && Math::Distance(eccentric->GetPosition(), {40, 0, -12}) < 1e-9)
            << "the branch leaves the last point, not the one of the first visit";
        // Two points were picked but one is listed: the second is replaced by the preview while
        // that stands, and the first is untouched.
        EXPECT_EQ(placed(), (std::vector<Point3>{{100, 0, 0}}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(CreateLinearPath, TakingBackAnEccentricPointGivesBackThePointItReplaced) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    host.model().stock({parent.segment(0)}, ROUTE_cross_section::Circle(100.0));
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        // An ordinary point ahead of the branch, to show that taking back the eccentric point
        // reaches no further than that.
        pointTool(dlg).typePoint({100, -50, 0});
        EXPECT_TRUE(pointTool(dlg).pick(parent.end(), {100, 0, 0}));
        modes(dlg).choose(PathPointSelectorEccentricBranchPoint);
        EXPECT_TRUE(eccentricOffset(dlg).type(12.0));
        // The preview is what is taken back. The point it had replaced returns to the list, so the
        // path has two placed points again and not one.
        dlg.accelerator("Z", 1);
        EXPECT_EQ(placed(), (std::vector<Point3>{{100, -50, 0}, {100, 0, 0}}));
        EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
        // The user tries again from the point given back.
        EXPECT_TRUE(eccentricOffset(dlg).type(20.0));
        modes(dlg).choose(PathPointSelectorSpecifyPoints);
        EXPECT_EQ(placed(), (std::vector<Point3>{{100, -50, 0}, {100, 0, -20}}));
        return hostsim::Press::Cancel;
    });
}

// The reduced path always starts in "Specify Points".
TEST_F(CreateLinearPath, APathNeverStartsInAModeThatNeedsAPreviousPoint) {
    // The mode the dialog memory brings back from an earlier use of the dialog.
    struct Case {
        PathPointSelectorMode remembered;
        PathPointSelectorMode starts;
    };
    // "Specify Points" and the two stock offset modes can place a first point and are kept. The
    // remaining modes work from a previous point, which an empty path does not have, so they fall
    // back to "Specify Points".
    const Case cases[] = {
        {PathPointSelectorSpecifyPoints, PathPointSelectorSpecifyPoints},
        {PathPointSelectorStockOffsetPoints, PathPointSelectorStockOffsetPoints},
        {PathPointSelectorStockOffsetSurface, PathPointSelectorStockOffsetSurface},
        {PathPointSelectorDynamicAxis, PathPointSelectorSpecifyPoints},
        {PathPointSelectorAxisParallel, PathPointSelectorSpecifyPoints},
        {PathPointSelectorViewXorY, PathPointSelectorSpecifyPoints},
        {PathPointSelectorViewXandY, PathPointSelectorSpecifyPoints},
        {PathPointSelectorEccentricBranchPoint, PathPointSelectorSpecifyPoints},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        host.journal().clear();
        // Must come before the dialog opens, as the remembered choice is brought back during
        // opening.
        host.framework().rememberChoice(kCreatePath, "m_pointSelector.m_modeOption", c.remembered);
        run([&](hostsim::Dialog&, CreatePathUI& dialog) {
            PathPointSelector& selector = *dialog.GetPointSelector();
            EXPECT_EQ(selector.GetMode(), c.starts);
            // The visible blocks must agree with the mode: the point tool for "Specify Points",
            // and one shared stock offset block for both stock offset modes.
            EXPECT_EQ(selector.GetPointTool()->ask_visibility(), c.starts == PathPointSelectorSpecifyPoints);
            EXPECT_EQ(selector.GetStockOffsetComp()->ask_visibility(),
                      c.starts != PathPointSelectorSpecifyPoints);
            // The start mode is set as a mode change: the builder expects a new point, and the
            // input focus is on the mode's block.
            const auto told = host.journal().calls("Routing.LinearPathBuilder", "SetAddNewControlPoint");
            // Exactly one call is expected, even when the remembered mode is first replaced by
            // "Specify Points".
            EXPECT_EQ(told.size(), 1u);
            UICOMP* focus = UIFW_ask_uifw()->ask_focus();
            UICOMP* modeBlock = c.starts == PathPointSelectorSpecifyPoints
                                    ? static_cast<UICOMP*>(selector.GetPointTool())
                                    : static_cast<UICOMP*>(selector.GetStockOffsetComp());
            // The focus may rest on the block itself or on one of its direct children; no focus at
            // all fails the check.
            EXPECT_TRUE(focus == modeBlock || (focus && focus->ask_parent() == modeBlock));
            return hostsim::Press::Cancel;
        });
    }
}
#endif

// on_panic is called directly with two points placed. Reason 24 leaves the path alone, while
// another reason or a missing notification cancels the builder and removes its points.
TEST_F(CreateLinearPath, PanicCancelsTheBuilderUnlessItsReasonIs24) {
    struct Case {
        const char* name;
        bool withNotification;
        int reason;
        std::size_t pointsLeft;
    };
    const Case cases[] = {
        {"reason 24 keeps the path", true, 24, 2},
        {"another reason cancels it", true, 3, 0},
        {"no notification cancels it", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
            pointTool(dlg).typePoint({0, 0, 0});
            pointTool(dlg).typePoint({10, 0, 0});
            // Taken before the panic, since the builder's own list cannot be relied on after a
            // cancel.
            const std::vector<tag_t> made = ownControlPoints();
            const UIFW_notification notification{c.reason};
            dialog.on_panic(nullptr, c.withNotification ? &notification : nullptr);
            EXPECT_EQ(placed().size(), c.pointsLeft);
            // The model has to agree with the builder: when the points leave the list, their
            // control points must be gone from the model too.
            for (tag_t rcp : made)
                EXPECT_EQ(host.model().exists(rcp), c.pointsLeft != 0);
            return hostsim::Press::Cancel;
        });
    }
}

// The two causes of failure are tried at OK and at Apply. At OK the error ends the command and
// leaves run(); at Apply it reaches the script, and the dialog stays up with its path.
TEST_F(CreateLinearPath, AFailedCommitReportsCommitFailedAndMakesNoPath) {
    struct Case {
        const char* name;
        bool apply;
        bool stockCannotBeLaid; // else the host refuses the commit
        int code;
    };
    const Case cases[] = {
        {"refused at OK", false, false, 7},
        {"refused at Apply", true, false, 7},
#ifndef VOXA_REDUCED_BUILD // the reduced stock block has no preferred stock
        {"stock cannot be laid at OK", false, true, ROUTE_ERR_NO_STOCK_PART_FILE},
        {"stock cannot be laid at Apply", true, true, ROUTE_ERR_NO_STOCK_PART_FILE},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a clean host, so neither a preferred stock nor a scripted failure
        // from the case before is still in force.
        hostsim::Host::reset();
        if (c.stockCannotBeLaid)
            host.stock().setPreferred(
                0, {{"PART_NAME", Routing::RouteCharacteristicValue(UString("NO_SUCH_STOCK"))}});
        else
            host.failures().failNext("Builder.Commit", c.code);
        // Taken once the failure has been arranged and before the dialog opens, so the difference
        // at the end holds what the session left behind.
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // Shared by both places where the error can arrive, so OK and Apply are held to the same
        // message and code.
        const auto expectCommitFailed = [&](const Error::Exception& failure) {
            EXPECT_EQ(failure.Message(), "Commit failed");
            EXPECT_EQ(failure.Code(), c.code);
        };
        const auto user = [&](hostsim::Dialog& dlg, CreatePathUI&) {
            // The preferred stock set above names a part that does not exist, but it comes into
            // play only when this method is selected.
            if (c.stockCannotBeLaid)
                dlg.child("m_stockPreference")
                    .child("m_assignStockMethod")
                    .choose(PathStockPreference::PreferredStock);
            pointTool(dlg).typePoint({0, 0, 0});
            pointTool(dlg).typePoint({100, 0, 0});
            if (!c.apply)
                return hostsim::Press::Ok;
            const std::vector<tag_t> made = ownControlPoints();
            // Caught inside the script, so the session can go on: the path is examined after the
            // failure and then cancelled.
            try {
                dlg.apply();
                ADD_FAILURE() << "Apply reported success";
            } catch (const Error::Exception& failure) {
                expectCommitFailed(failure);
            }
            // The failed Apply must undo its own work without clearing the input: both points stay
            // listed, yet no segment is committed or attached to them.
            EXPECT_EQ(placed(), (std::vector<Point3>{{0, 0, 0}, {100, 0, 0}})) << "the path is kept to retry";
            EXPECT_TRUE(builder->CommittedSegments().empty());
            EXPECT_TRUE(noSegmentsAt(made));
            return hostsim::Press::Cancel;
        };
        try {
            // A normal return is right for Apply alone, where the script went on to cancel. For
            // OK, the line after this reports that the failure did not come out.
            EXPECT_EQ(run(user), UIFW_CANCELLED);
            EXPECT_TRUE(c.apply) << "OK reported success";
        } catch (const Error::Exception& failure) {
            EXPECT_FALSE(c.apply);
            expectCommitFailed(failure);
        }
        // The user's typed points stay; no segment and no control point of the path does.
        const std::string added = fixtures::SnapshotDifference(before, fixtures::SnapshotModel());
        // The difference is text naming what was added, so the test searches it for the two types
        // that must not appear; it is printed when one does.
        EXPECT_EQ(added.find("type 3/"), std::string::npos) << added;
        EXPECT_EQ(added.find("type 220/"), std::string::npos) << added;
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}

#ifndef VOXA_REDUCED_BUILD
// With two points the stock builder learns the path's start again only when the first point was
// fixed on an object of the model.
TEST_F(CreateLinearPath, WithTwoPointsTheStockLearnsTheStartOnlyFromAPointOnAnObject) {
    // Ends at (0,0,0), the place the other variant fixes its point, so the two runs differ in
    // whether the first point lies on an object and not in position.
    const hostsim::Path other = host.model().linearPath({{0, -50, 0}, {0, 0, 0}});
    for (const bool onObject : {true, false}) {
        SCOPED_TRACE(onObject ? "first point on a control point" : "first point fixed on nothing");
        run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
            if (onObject)
                EXPECT_TRUE(pointTool(dlg).pick(other.end(), {0, 0, 0}));
            else
                fixAt({0, 0, 0});
            pointTool(dlg).typePoint({100, 0, 0});
            EXPECT_EQ(placed().size(), 2u);
            // Confirms the premise of each run before the event is sent; without it a wrongly
            // fixed point would make the count below misleading.
            EXPECT_EQ(builder->GetControlPointList()->IsOnObject(0), onObject);
            // Placing the points already told the stock builder about the start. Clearing here
            // leaves just the calls caused by the event on the next line.
            host.journal().clear();
            dialog.changed(dialog.GetPointSelector(), 2);
            EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetStartObject"), onObject ? 1u : 0u);
            return hostsim::Press::Cancel;
        });
    }
}

// In the reduced dialog one entry is enough in every mode, and the stock builder learns it directly.
TEST_F(CreateLinearPath, TheStockLearnsThePathsStartUnlessOnePointWasPlacedInDynamicAxis) {
    struct Case {
        const char* name;
        PathPointSelectorMode mode;
        std::size_t startsSet;
    };
    // Both cases have one placed point and get the same event, so the mode is the one thing that
    // can account for the different counts.
    const Case cases[] = {
        {"Specify Points", PathPointSelectorSpecifyPoints, 1},
        {"Dynamic Axis", PathPointSelectorDynamicAxis, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
            // The point is placed before the mode is set, since "Dynamic Axis" works from a
            // previous point.
            pointTool(dlg).typePoint({0, 0, 0});
            dialog.GetPointSelector()->SetMode(c.mode);
            // Drops the calls made while the point was placed and the mode changed.
            host.journal().clear();
            // One point, and an event of the selector: only outside "Dynamic Axis" does the
            // stock builder learn the start.
            dialog.changed(dialog.GetPointSelector(), 2);
            EXPECT_EQ(placed().size(), 1u);
            const auto calls = host.journal().calls("Routing.PathStockBuilder", "SetStartObject");
            EXPECT_EQ(calls.size(), c.startsSet);
            // With "Dynamic Axis" there is no call to look at. Otherwise the object handed over
            // must be the control point of the path's first entry.
            if (!calls.empty() && builder->GetControlPointList()) {
                EXPECT_EQ(std::get<JAM::TagValue>(calls[0].args[1]).value,
                          builder->GetControlPointList()->At(0)->GetRCP());
            }
            return hostsim::Press::Cancel;
        });
    }
}
#endif
