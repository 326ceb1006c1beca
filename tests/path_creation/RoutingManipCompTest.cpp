// "Dynamic Axis": slope texts, the slope fields, and drags of the manipulator that preview and
// fix the path's next point, on a builder driven through a small dialog as the host drives it.
#include "PathModesFixture.hpp"

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;
using RoutingUI::RoutingManipComp;

namespace {

// One row of the slope text table. The angle is compared even where valid is false, so what
// ComputeSlopeAngle returns for a refused text is pinned down as well as the refusal itself.
struct SlopeCase {
    const char* name;
    // Option index given to m_slopeType.choose: in these rows 0 reads degrees, 1 percent and 2 a
    // ratio of rise to run.
    int type;
    const char* text;
    // Expected result in radians, whatever the unit of the text.
    double angle;
    bool valid;
};

// 45 degrees in radians, the shared answer for "45", "100" percent and "1:1".
const double kQuarter = std::atan(1.0);

// Degrees are scaled to radians, percent goes through the arc tangent of a hundredth (50 gives
// atan(0.5)), and a ratio through atan2(rise, run). A refused degree text still returns the number
// read, so "1.2.3" gives 1.2 degrees, while a refused ratio returns 0. The two margin rows fix
// where a run becomes too small: 1e-10 is refused, 1.1e-10 is accepted.
const SlopeCase kSlopeCases[] = {
    {"DegreesFortyFive", 0, "45", 45 * 0.01745329251994328, true},
    {"DegreesNegativeWithLeadingBlank", 0, " -30", -30 * 0.01745329251994328, true},
    {"DegreesDecimalComma", 0, "22,5", 22.5 * 0.01745329251994328, true},
    {"DegreesEmpty", 0, "", 0.0, true},
    {"DegreesTwoSeparators", 0, "1.2.3", 1.2 * 0.01745329251994328, false},
    {"DegreesLeadingPlus", 0, "+5", 5 * 0.01745329251994328, false},
    {"DegreesExponent", 0, "1e3", 1000 * 0.01745329251994328, false},
    {"PercentHundred", 1, "100", kQuarter, true},
    {"PercentFifty", 1, "50", std::atan(0.5), true},
    {"RatioColon", 2, "1:1", kQuarter, true},
    {"RatioBlank", 2, "1 1", kQuarter, true},
    {"RatioZeroRun", 2, "1:0", 0.0, false},
    {"RatioRunAtMargin", 2, "1:0.0000000001", 0.0, false},
    {"RatioRunAboveMargin", 2, "1:0.00000000011", std::atan2(1.0, 1.1e-10), true},
    {"RatioThirdPart", 2, "1:2:3", 0.0, false},
    {"RatioOnePart", 2, "1", 0.0, false},
    {"RatioBadRise", 2, "x:1", 0.0, false},
};

// Drag tests place the origin before they open the dialog, because focus moves the manipulator to
// the last placed point and leaves it alone when there is none.
struct ManipHost : PathModesHost {
    // A path whose last placed point is the origin.
    void startAtOrigin() { place({0, 0, 0}); }
};

} // namespace

TEST_F(ManipHost, SlopeTextsConvertByType) {
    run([&](hostsim::Dialog& dialog) {
        auto& manip = dynamic_cast<RoutingManipComp&>(dialog.child("m_handle").component());
        hostsim::Dialog slopeType = dialog.child("m_handle").child("m_slopeType");
        for (const SlopeCase& c : kSlopeCases) {
            SCOPED_TRACE(c.name);
            // ComputeSlopeAngle takes no type argument, so the type has to be chosen in the dialog
            // before the text is converted.
            slopeType.choose(c.type);
            // Starts as the opposite of what is expected, so a call that never writes the flag
            // fails the check.
            bool valid = !c.valid;
            EXPECT_NEAR(manip.ComputeSlopeAngle(c.text, &valid), c.angle, 1e-12);
            EXPECT_EQ(valid, c.valid);
        }
    });
}

TEST_F(ManipHost, FieldsShowTheTypesDefaultsAndARejectedTextBendsNothing) {
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        auto& manip = dynamic_cast<RoutingManipComp&>(handle.component());
        hostsim::Dialog value = handle.child("m_slopeValue");
        // Before anything is typed, the field already shows the degree type's default.
        EXPECT_EQ(manip.GetSlopeValueComp()->ask_value().str(), "0.0");
        EXPECT_EQ(manip.GetSlopeTypeComp()->ask_options().size(), 3u);

        value.typeText("45");
        EXPECT_NEAR(manip.GetSlopeAngle(), 45 * 0.01745329251994328, 1e-15);
        EXPECT_TRUE(manip.GetSlopeValueComp()->ask_valid());

        // The field refuses the text and shows the default: the slope must follow what is shown.
        value.typeText("45abc");
        EXPECT_FALSE(manip.GetSlopeValueComp()->ask_valid());
        EXPECT_EQ(manip.GetSlopeValueComp()->ask_value().str(), "0.0");
        EXPECT_EQ(manip.GetSlopeAngle(), 0.0);

        // A slope that is not zero is set first, so the reset to 0 on the change of type can be
        // seen. Changing to type 2 replaces the text by that type's own default, "0:1", which is a
        // rise of 0 and so no slope.
        value.typeText("30");
        handle.child("m_slopeType").choose(2);
        EXPECT_EQ(manip.GetSlopeValueComp()->ask_value().str(), "0:1");
        EXPECT_EQ(manip.GetSlopeAngle(), 0.0);
        value.typeText("1:1");
        EXPECT_NEAR(manip.GetSlopeAngle(), kQuarter, 1e-15);

        const auto items = handle.dialogItems();
        // Guards the index size() - 2 below, which would wrap around on a shorter list.
        ASSERT_GE(items.size(), 2u);
        // The slope fields close the list of dialog items, type first and value last.
        EXPECT_EQ(items[items.size() - 2].component, manip.GetSlopeTypeComp());
        EXPECT_EQ(items.back().component, manip.GetSlopeValueComp());
        EXPECT_EQ(items.back().componentType,
                  MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        EXPECT_EQ(manip.step_status(nullptr), 4);
    });
}

TEST_F(ManipHost, DragPreviewsAndReleaseFixesAPointMadeInTheWorkPart) {
    startAtOrigin();
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        auto& manip = dynamic_cast<RoutingManipComp&>(handle.component());
        handle.focus(true);
        EXPECT_EQ(manip.ask_origin(), (Point3{0, 0, 0}));

        // The arguments are the kind of move, the handle and the position reached; handle 1 is the
        // X axis here. The drag gives the builder a preview point and fixes nothing.
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 1, {100, 0, 0});
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        EXPECT_TRUE(builder->GetPreviewControlPoint(0)->IsAt({100, 0, 0}));
#ifndef VOXA_REDUCED_BUILD // a reduced drag shows no distance value
        EXPECT_NEAR(manip.get_initial_distance_value(), 100.0, 1e-12);
#endif
        // The flag stays false through a drag and turns true on the release, which tells a preview
        // from a committed move.
        EXPECT_FALSE(testDialog().lastUpdatePosition);

        handle.drag(UICOMP_MANIP_MOVE_RELEASE, 1, {100, 0, 0});
        EXPECT_TRUE(testDialog().lastUpdatePosition);
        // The distance is counted from the last placed point. The release has just made that point
        // at {100, 0, 0}, so the value falls from 100 back to 0.
        EXPECT_EQ(manip.get_initial_distance_value(), 0.0);
    });
    // The origin and the released point; the drag before the release must not have added a third.
    ASSERT_EQ(placedPositions().size(), 2u);
    expectNear(placedPositions()[1], {100, 0, 0});
#ifndef VOXA_REDUCED_BUILD // the reduced manipulator makes its point directly
    const auto made = host.journal().calls("PointCollection", "CreatePoint");
    // One drag and one release together make a single point object, so the preview creates none in
    // the part.
    ASSERT_EQ(made.size(), 1u);
    const tag_t point = std::get<JAM::TagValue>(made[0].results.at(0)).value;
    // The control point must refer to the very object that CreatePoint returned, not to another
    // point at the same place.
    EXPECT_EQ(builder->GetControlPointList()->At(1)->GetDefiningPoint(), point);
    EXPECT_EQ(PART_ask_part_of_object(point), host.model().workPart());
#endif
}

#ifndef VOXA_REDUCED_BUILD
// The reduced manipulator commits where it is released, without the slope snap, and makes its point directly.
TEST_F(ManipHost, EachMoveTypePreviewsCommitsOrIgnoresTheMove) {
    // With a 45 degree slope a move of 100 along X keeps its length and is tilted upwards: 100 /
    // sqrt(2), about 70.71, in X and the same in Z.
    const double leg = 100.0 / std::sqrt(2.0);
    struct Case {
        const char* name;
        int moveType;
        bool commits;
        Point3 at; // the new point, or the preview; unused when nothing happens
        bool previews;
    };
    // Release, drag and snapped drag are all bent onto the slope, whereas a typed origin is taken
    // literally even with 45 degrees set. A case either commits or previews, and the last does
    // neither.
    const Case cases[] = {
        {"release commits on the slope", UICOMP_MANIP_MOVE_RELEASE, true, {leg, 0, leg}, false},
        {"drag previews on the slope", UICOMP_MANIP_MOVE_DRAG, false, {leg, 0, leg}, true},
        {"typed origin commits where typed", UICOMP_MANIP_MOVE_TYPED, true, {100, 0, 0}, false},
        {"snapped drag previews on the slope", UICOMP_MANIP_MOVE_SNAPPED, false, {leg, 0, leg}, true},
        {"another move type does nothing", 2, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points and journal entries of one case would spoil the counts of the next. After the
        // reset the builder is fetched again, before startAtOrigin places a point on it.
        hostsim::Host::reset();
        builder = host.pathCreation().builder();
        startAtOrigin();
        run([&](hostsim::Dialog& dialog) {
            hostsim::Dialog handle = dialog.child("m_handle");
            handle.child("m_slopeValue").typeText("45");
            handle.focus(true);
            handle.drag(c.moveType, 1, {100, 0, 0});
            EXPECT_EQ(testDialog().lastUpdatePosition, c.commits);
            // Read while the dialog is still open, since closing it removes the preview.
            const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
            EXPECT_EQ(preview != nullptr, c.previews);
            if (preview)
                expectNear(preview->GetPosition(), c.at);
        });
        EXPECT_EQ(host.journal().count("PointCollection", "CreatePoint"), c.commits ? 1u : 0u);
        // The origin from startAtOrigin counts as one, so a commit makes two. The assertion also
        // protects the index 1 below.
        ASSERT_EQ(placedPositions().size(), c.commits ? 2u : 1u);
        if (c.commits)
            expectNear(placedPositions()[1], c.at);
    }
}
#endif

TEST_F(ManipHost, SlopedDragRisesAlongTheAxisAndAVerticalAxisIsNotBent) {
    startAtOrigin();
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        handle.child("m_slopeValue").typeText("45");
        handle.focus(true);
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 1, {100, 0, 0});
        const double leg = 100.0 / std::sqrt(2.0);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {leg, 0, leg});
        auto& manip = dynamic_cast<RoutingManipComp&>(handle.component());
        // The manipulator moves to the bent point, not to the {100, 0, 0} it was dragged to.
        expectNear(manip.ask_origin(), {leg, 0, leg});

        // Handle 3 is vertical here: it has no horizontal to slope from.
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 3, {0, 0, 50});
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {0, 0, 50});
        // No axis handle: free.
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 0, {30, 40, 0});
        // The 45 degree slope is still set, yet the point keeps its height of 0 because handle 0
        // gives no axis to tilt.
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {30, 40, 0});
    });
}

TEST_F(ManipHost, WithoutASlopeAnAxisDragStaysWhereTheUserTookIt) {
    startAtOrigin();
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        auto& manip = dynamic_cast<RoutingManipComp&>(handle.component());
        handle.focus(true);
        // Moved off the last point freely, then along its X axis: nothing is bent back onto the
        // line through the last point.
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 0, {30, 40, 0});
        // Bending back onto the X line through the origin would turn this position into {60, 0,
        // 0}; the Y of 40 from the free drag has to survive.
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 1, {60, 40, 0});
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {60, 40, 0});
        expectNear(manip.ask_origin(), {60, 40, 0});
        handle.drag(UICOMP_MANIP_MOVE_RELEASE, 1, {60, 40, 0});
        // The release leaves the manipulator where the drag had put it, so fixing the point causes
        // no jump.
        expectNear(manip.ask_origin(), {60, 40, 0});
    });
    const std::vector<Point3> placed = placedPositions();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // placed.
    ASSERT_FALSE(placed.empty());
    expectNear(placed.back(), {60, 40, 0});
}

#ifndef VOXA_REDUCED_BUILD
// The reduced slope snap works on the manipulator's own origin and axes.
TEST_F(ManipHost, SlopeIsMeasuredInWorkPartCoordinatesWhenTheWorkPartIsAComponent) {
    const tag_t part = host.model().part("branch");
    Math::Transform placement;
    placement.translation = {500, 0, 0};
    // The component becomes the work part before the origin is placed, so the origin is the
    // component's own zero and lies at X = 500 in the displayed part.
    host.model().setWork(host.model().component(part, NULL_TAG, placement));
    startAtOrigin();
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        handle.child("m_slopeValue").typeText("45");
        handle.focus(true);
        auto& manip = dynamic_cast<RoutingManipComp&>(handle.component());
        expectNear(manip.ask_origin(), {500, 0, 0}); // shown in the displayed part
        // Drag positions are in displayed coordinates: 600 less the placement of 500 is a move of
        // 100 in the work part. The slope makes that {leg, 0, leg} there, and the manipulator
        // shows it with the 500 added again.
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 1, {600, 0, 0});
        const double leg = 100.0 / std::sqrt(2.0);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {leg, 0, leg});
        expectNear(manip.ask_origin(), {500 + leg, 0, leg});
    });
}
#endif

TEST_F(ManipHost, FocusTakesPreviewsAwayAndSitsOnTheLastPoint) {
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        auto& manip = dynamic_cast<RoutingManipComp&>(handle.component());
        // A position that none of the points below has, so an unwanted move on focus would show.
        manip.set_origin({7, 7, 7});
        handle.focus(true); // no point yet: the manipulator stays
        EXPECT_EQ(manip.ask_origin(), (Point3{7, 7, 7}));
        place({0, 0, 0});
        place({10, 0, 0});
        addPreview({20, 5, 0});
        handle.focus(true);
        EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
        // The last placed point counts, not the preview at {20, 5, 0} that stood beyond it.
        EXPECT_EQ(manip.ask_origin(), (Point3{10, 0, 0}));
        // The X axis agrees with the direction from the first placed point to the second.
        expectNear(manip.ask_matrix().rows[0], {1, 0, 0});
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced manipulator makes its point directly.
TEST_F(ManipHost, AFailedPointCreationRaisesAndFixesNothing) {
    startAtOrigin();
    // Arms the failure for the next CreatePoint, which is the one the release below makes.
    host.failures().failNext("PointCollection.CreatePoint", 7);
    EXPECT_EQ(runExpectingError([&](hostsim::Dialog& dialog) {
                  hostsim::Dialog handle = dialog.child("m_handle");
                  handle.focus(true);
                  handle.drag(UICOMP_MANIP_MOVE_RELEASE, 1, {100, 0, 0});
              }),
              "Create point failed");
    // The origin alone remains: no control point is fixed without a point object behind it.
    EXPECT_EQ(placedPositions().size(), 1u);
}
#endif

TEST_F(ManipHost, NothingIsLeftPreviewedAfterTheDialogCloses) {
    startAtOrigin();
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog handle = dialog.child("m_handle");
        handle.focus(true);
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 1, {100, 0, 0});
        // Shows that there was a preview to remove; without this the checks after closing could
        // pass for nothing.
        EXPECT_FALSE(host.display().previews().empty());
    });
    // The drag was never released, so closing has to clear both the display and the builder's own
    // preview point.
    EXPECT_TRUE(host.display().previews().empty());
    EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
}
