// Heal Path in the reduced library: the preview is drawn when the framework asks whether OK is
// allowed (in the display's context, an end without positions left out silently), the opening
// leaves the end blocks' curve type alone, a spline always goes through the segment manager,
// port ends are taken at the port's own position and a locked end is made on the object itself.
#include "HealPathFixture.hpp"
#include "RoutingUI_HealPathUI.hpp"
#include "control/hostsim.hpp"
#include "routing/HealPositions.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;
using Velt::Math::Vector3;
using Velt::RoutingUI::Testing::ExpectNear;
using Velt::RoutingUI::Testing::User;

namespace {

constexpr int kDisplayContext = 3;

using ReducedHealPathDialog = Testing::HealPathFixture;

} // namespace

// Picking and typing draw nothing; asked whether OK is allowed, the dialog draws the healing path
// in the display's context and answers yes, and OK then builds it.
TEST_F(ReducedHealPathDialog, ThePreviewIsDrawnWhenOkIsAskedInTheDisplaysContext) {
    makeGap();
    const std::vector<Point3> expected{{100, 0, 0}, {300, 0, 0}, {300, 100, 0}, {300, 100, 50}};
    const std::size_t before = host::routing().segments.size();
    const int answer = run([&](User& user) {
        healGap(user, HealPathSettingsUI::XcYcZc);
        EXPECT_TRUE(host.display().previews().empty()) << "a change of the ends draws nothing";
        EXPECT_FALSE(user.heal().GetValidPreview());
        EXPECT_TRUE(user.dlg.okay());
        EXPECT_TRUE(user.heal().GetValidPreview());
        EXPECT_GT(user.heal().GetDisplayLabel(), 0);
        const auto markers = previewsOf("markers");
        const auto polylines = previewsOf("polyline");
        EXPECT_EQ(polylines.size(), 1u);
        if (markers.size() != 1u || polylines.size() != 1u) {
            ADD_FAILURE() << "one healing path drawn";
            return Press::Cancel;
        }
        EXPECT_EQ(markers[0].context, kDisplayContext);
        EXPECT_EQ(markers[0].style, 1);
        EXPECT_EQ(polylines[0].context, kDisplayContext);
        EXPECT_EQ(markers[0].label, user.heal().GetDisplayLabel());
        EXPECT_EQ(markers[0].points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size() && i < markers[0].points.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(markers[0].points[i], expected[i]);
            ExpectNear(polylines[0].points[i], expected[i]);
        }
        EXPECT_TRUE(user.dlg.okay()) << "asked again, the preview is drawn again";
        EXPECT_EQ(previewsOf("polyline").size(), 1u) << "and replaces the earlier one";
        return Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    EXPECT_EQ(host::routing().segments.size(), before + expected.size() - 1);
    EXPECT_TRUE(routingErrors().empty());
}

// With the work part placed elsewhere in the displayed assembly, the healing positions are the
// work part's, 1000 below what the display shows; the preview moves them back into the display's
// context, so it meets the picked ends where the user sees them.
TEST_F(ReducedHealPathDialog, ThePreviewMovesTheWorkPartsPositionsIntoTheDisplay) {
    const tag_t part = host.model().part("work");
    host.model().setWork(host.model().component(part, NULL_TAG, {Math::Matrix3{}, {0, 0, 1000}}));
    makeGap();
    run([&](User& user) {
        healGap(user, HealPathSettingsUI::XcYcZc);
        EXPECT_TRUE(user.dlg.okay());
        const auto markers = previewsOf("markers");
        if (markers.size() != 1u || markers[0].points.size() != 4u) {
            ADD_FAILURE() << "one healing path of four positions drawn";
            return Press::Cancel;
        }
        ExpectNear(markers[0].points.front(), {100, 0, 0});
        ExpectNear(markers[0].points.back(), {300, 100, 50});
        EXPECT_EQ(markers[0].context, kDisplayContext);
        return Press::Cancel;
    });
}

// Without both ends, or with a negative extension, the dialog refreshes the display (taking away
// an earlier preview), draws nothing and refuses OK and Apply.
TEST_F(ReducedHealPathDialog, OkIsRefusedWithoutBothEndsOrWithANegativeExtension) {
    struct Case {
        const char* name;
        std::function<void(ReducedHealPathDialog&, User&)> spoil;
    };
    const auto setExtension = [](const hostsim::Dialog& block, double value) {
        dynamic_cast<UICOMP_linear_dim&>(block.child("m_extension").component()).set_value(value, 0);
    };
    const Case cases[] = {
        {"the end's pick taken away",
         [](ReducedHealPathDialog& test, User& user) {
             user.end().child("m_selection").deselect(test.to.segment(0));
         }},
        {"a negative start extension",
         [&](ReducedHealPathDialog&, User& user) { setExtension(user.start(), -5.0); }},
        {"a negative end extension",
         [&](ReducedHealPathDialog&, User& user) { setExtension(user.end(), -1.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        makeGap();
        run([&](User& user) {
            healGap(user, HealPathSettingsUI::XcYcZc);
            EXPECT_TRUE(user.dlg.okay());
            EXPECT_FALSE(previewsOf("polyline").empty());
            c.spoil(*this, user);
            const int refreshes = host.healPath().refreshes();
            EXPECT_FALSE(user.dlg.okay());
            EXPECT_EQ(host.healPath().refreshes(), refreshes + 1);
            EXPECT_TRUE(host.display().previews().empty());
            EXPECT_FALSE(user.heal().GetValidPreview());
            EXPECT_EQ(user.heal().GetDisplayLabel(), 0);
            EXPECT_THROW(user.dlg.apply(), hostsim::ScriptError);
            return Press::Cancel;
        });
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u) << "Apply was refused";
        EXPECT_TRUE(routingErrors().empty());
    }
}

// An end the host finds no positions for is left out of the preview without a word, and OK stays
// allowed; Apply tells the user and builds the other ends.
TEST_F(ReducedHealPathDialog, AnEndWithoutPositionsIsLeftOutOfThePreviewWithoutAMessage) {
    const std::vector<tag_t> ports = makePorts(5.0);
    const std::size_t before = host::routing().segments.size();
    run([&](User& user) {
        healToPorts(user, ports, false);
        host.failures().failNext("ROUTE_ask_heal_pos", Routing::HealInvalidInputCode);
        EXPECT_TRUE(user.dlg.okay());
        EXPECT_EQ(previewsOf("polyline").size(), 2u);
        EXPECT_TRUE(routingErrors().empty());
        host.failures().failNext("ROUTE_ask_heal_pos", Routing::HealInvalidInputCode);
        EXPECT_EQ(user.heal().on_apply(), Routing::HealInvalidInputCode);
        return Press::Cancel;
    });
    EXPECT_EQ(routingErrors(), std::vector<std::string>{"Invalid input for the healing path"});
    EXPECT_EQ(host::routing().segments.size(), before + 4) << "two legs to each other port";
}

// A port end is healed from the port's own position along its alignment, not from where its
// engagement depth would put the path's end.
TEST_F(ReducedHealPathDialog, PortEndsAreTakenAtThePortsOwnPosition) {
    const std::vector<tag_t> ports = makePorts(5.0);
    run([&](User& user) {
        healToPorts(user, ports, false);
        return Press::Ok;
    });
    const std::vector<Point3> asked = controlPointPositions();
    ASSERT_EQ(asked.size(), 9u) << "the start, the end of the port's extension and the port, per port";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(asked[3 * i + 1], {300, 100.0 * i + 10.0 * (i + 1), 0});
        ExpectNear(asked[3 * i + 2], {300, 100.0 * i, 0});
    }
}

// The opening leaves the end blocks' curve type as they start, also when "Generate" opens on
// splines; a change of the settings hands it on.
TEST_F(ReducedHealPathDialog, OnlyAChangeOfTheSettingsHandsTheCurveTypeToTheEnds) {
    run([&](User& user) {
        user.splines();
        return Press::Cancel;
    });
    run([&](User& user) {
        HealPathUI& heal = user.heal();
        EXPECT_EQ(heal.GetHealPathSettings()->GetCurveType(), HealPathSettingsUI::Splines) << "remembered";
        EXPECT_EQ(heal.GetStartOfPath()->GetCurveSettingsType(), HealPathSettingsUI::Lines);
        EXPECT_EQ(heal.GetEndOfPath()->GetCurveSettingsType(), HealPathSettingsUI::Lines);
        EXPECT_EQ(heal.GetStartOfPath()->ask_parent(), &heal) << "the children are the dialog's";
        EXPECT_EQ(heal.GetPathStockPreference()->ask_parent(), &heal);
        user.method(HealPathSettingsUI::Direct);
        EXPECT_EQ(heal.GetEndOfPath()->GetCurveSettingsType(), HealPathSettingsUI::Splines);
        user.lines();
        EXPECT_EQ(heal.GetStartOfPath()->GetCurveSettingsType(), HealPathSettingsUI::Lines);
        EXPECT_EQ(heal.GetEndOfPath()->GetCurveSettingsType(), HealPathSettingsUI::Lines);
        return Press::Cancel;
    });
}

// The stock block opens as it starts whatever the last Apply left it as, and "Default Stock" stays
// on offer; the settings group opens as the last Apply left it.
TEST_F(ReducedHealPathDialog, TheOpeningLeavesTheStockBlockAsItStarts) {
    makeGap();
    bool started = false;
    run([&](User& user) {
        started = user.heal().GetPathStockPreference()->ask_group_expanded_state();
        healGap(user, HealPathSettingsUI::Direct);
        user.heal().GetPathStockPreference()->set_group_expanded_state(!started);
        user.heal().GetHealPathSettings()->set_group_expanded_state(started);
        return Press::Ok;
    });
    run([&](User& user) {
        EXPECT_EQ(user.heal().GetPathStockPreference()->ask_group_expanded_state(), started);
        EXPECT_EQ(user.heal().GetHealPathSettings()->ask_group_expanded_state(), started);
        user.dlg.child("m_pathStockPreference")
            .child("m_assignStock")
            .choose(PathStockPreference::kAssignDefault);
        return Press::Cancel;
    });
}

// While the constraint solver is active a spline is still made by the segment manager, and it is
// made also for an end whose positions the host could not find.
TEST_F(ReducedHealPathDialog, ASplineGoesThroughTheSegmentManagerUnderTheSolverAndWithoutPositions) {
    makeGap();
    host.healPath().setConstraintSolverActive(host.model().workPart(), true);
    run([&](User& user) {
        healGap(user, HealPathSettingsUI::XcYcZc);
        user.splines();
        EXPECT_TRUE(user.dlg.okay());
        EXPECT_EQ(user.heal().on_apply(), 0);
        healGap(user, HealPathSettingsUI::XcYcZc);
        user.splines();
        host.failures().failNext("ROUTE_ask_heal_pos", Routing::HealInvalidInputCode);
        EXPECT_EQ(user.heal().on_apply(), Routing::HealInvalidInputCode);
        user.lines();
        return Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.SegmentManager", "CreateHealSplineSegment"), 2u);
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateSplinePathBuilder"), 0u);
    EXPECT_EQ(routingErrors(), std::vector<std::string>{"Invalid input for the healing path"});
}

// With "Lock to Selected Object" a circular edge as the start gets its control point on the edge
// as any other object does: the dialog makes no control point of its own at the edge's centre.
TEST_F(ReducedHealPathDialog, ALockedCircularEdgeGetsItsControlPointLikeAnyObject) {
    const tag_t edge = host.geometry().circle({0, 0, 0}, 4.0, {1, 0, 0});
    host.geometry().body({}, {edge});
    to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
    run([&](User& user) {
        user.multipleEnds(false);
        user.lines();
        user.method(HealPathSettingsUI::Direct);
        user.lineSetting("lockToSelectedObject", true);
        user.pickStart(edge, {0, 4, 0});
        user.startExtension(0.0);
        user.pickEnd(to.segment(0), {300, 110, 50});
        user.endExtension(0.0);
        EXPECT_TRUE(user.dlg.okay());
        user.heal().on_apply();
        user.lineSetting("lockToSelectedObject", false);
        return Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.ControlPointCollection", "CreateControlPointOnCircularEdge"), 0u);
    const auto onObject =
        host.journal().calls("Routing.ControlPointCollection", "CreateControlPointOnObject");
    ASSERT_FALSE(onObject.empty());
    EXPECT_EQ(std::get<JAM::TagValue>(onObject.front().args[1]).value, edge);
}
