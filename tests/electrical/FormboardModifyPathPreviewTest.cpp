// The formboard preview geometry, driven as the dialog drives it: a preview object for a picked
// geometry and anchored end, cursor positions in the top view (whose view coordinates are model
// coordinates), and what the rubber band then shows and the result record holds. The length
// tolerance is the stand-in's 0.0254.
#include "RoutingUI_FormboardModifyPathPreview.hpp"

#include "control/hostsim.hpp"
#include "geom/Solve.hpp"
#include "prefs/BendTables.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Math::Point3;
using Math::Vector3;

namespace {

// Several cases below sit at half a tolerance or one and a half tolerances from a limit, so they
// fall clearly on one side of a comparison. A case placed exactly on the limit would depend on
// rounding.
constexpr double kTolerance = 0.0254;
constexpr double kPi = 3.141592653589793;

// The margin applies to each coordinate on its own, not to the distance between the points. A
// failure therefore names the axis that is off.
void ExpectNear(const Point3& actual, const Point3& expected, double within = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}
void ExpectNear(const Vector3& actual, const Vector3& expected, double within = 1e-9) {
    ExpectNear(Math::AsPoint(actual), Math::AsPoint(expected), within);
}

// Googletest builds a new fixture for every test, so the host, its preferences and the stored
// cursors start afresh in each one. Within a test they are shared by all the cases of a loop,
// which is why the loops clear the rubber band or reset the host themselves.
class FormboardPreview : public ::testing::Test {
protected:
    // The host's rubber-band data for a cursor at the position of the work view.
    QVUI_selection_s& Cursor(const Point3& at) {
        // The preview takes the cursor data by pointer. Holding each record in its own allocation
        // keeps the returned reference valid when the vector grows, and the record lives until the
        // fixture goes.
        auto& made = *m_cursors.emplace_back(std::make_unique<QVUI_selection_s>());
        made.view = host.views().work();
        made.cursor = at;
        return made;
    }
    // With the second field false the bend radius is the fourth field as it stands. The tests set
    // it before constructing a preview, because a constructed preview already answers for its bend
    // radius.
    void SetRadius(double radius) { host.pathPreferences().setCornerPreference({0, false, 0.0, radius, ""}); }
    const std::vector<host::TemporaryCurve>& Shown() { return host.display().rubberBand(); }

    hostsim::Host host;
    std::vector<std::unique_ptr<QVUI_selection_s>> m_cursors;
};

TEST_F(FormboardPreview, LineKeepsTheLengthFromEitherAnchoredEnd) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // The cursor gives the direction and the segment gives the length. From the origin, (3, 4)
    // lies 5 away, so the end is that vector doubled, (6, 8). From the end at (10, 0, 0), the
    // cursor's height of 7 is dropped, the direction is straight down YC, and 10 along it gives
    // (10, -10, 0).
    struct Case {
        int anchorEnd;
        Point3 cursor;
        Point3 end;
    } cases[] = {{0, {3, 4, 0}, {6, 8, 0}}, {1, {10, -5, 7}, {10, -10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchorEnd);
        // The host outlives the case, so the band is emptied first and the size check below counts
        // the curve of this case alone.
        host.display().eraseRubberBand();
        FormboardModifyPathPreview preview(path.segment(0), c.anchorEnd);
        preview.PreviewLine(&Cursor(c.cursor));
        ASSERT_TRUE(preview.IsDrawn());
        const FormboardPreviewResult result = preview.GetResult();
        ExpectNear(result.endPoint, c.end);
        const Point3 anchor = c.anchorEnd == 0 ? Point3{0, 0, 0} : Point3{10, 0, 0};
        // The end direction points from the free end back to the anchor and has unit length: for
        // the end (6, 8, 0) it is (-0.6, -0.8, 0).
        ExpectNear(result.endDirection, Math::Unit(anchor - c.end));
        // The cursor is taken onto the preview plane through the anchor.
        ExpectNear(result.screenPoint, {c.cursor.x, c.cursor.y, 0});
        ExpectNear(result.planeNormal, {0, 0, 1});
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].kind, "line");
        EXPECT_EQ(Shown()[0].view, host.views().work());
        // A line is recorded as six numbers, the anchor first and the free end after it, whichever
        // end of the segment is anchored.
        EXPECT_EQ(Shown()[0].numbers, (std::vector<double>{anchor.x, anchor.y, anchor.z, result.endPoint.x,
                                                           result.endPoint.y, result.endPoint.z}));
    }
}

TEST_F(FormboardPreview, ACursorOnTheAnchorDrawsNoLineAndKeepsTheRecord) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    FormboardModifyPathPreview preview(path.segment(0), 0);
    // The first motion fills the record with an end 10 up YC. The second has no direction to
    // offer, so the drawn flag drops while the record still holds the earlier end. Code reading
    // the record must therefore ask IsDrawn first.
    preview.PreviewLine(&Cursor({0, 3, 0}));
    preview.PreviewLine(&Cursor({0, 0, 0}));
    EXPECT_FALSE(preview.IsDrawn());
    ExpectNear(preview.GetResult().endPoint, {0, 10, 0});
}

// The plane normal of a line segment comes from the first neighbour at the anchored control point
// that is not parallel to it.
TEST_F(FormboardPreview, PlaneNormalFromTheNeighboursAtTheAnchor) {
    // The expected normal is the anchor direction crossed with the neighbour's direction away from
    // the shared point: X cross Z gives -Y when the second segment is picked, and Z cross X gives
    // +Y when the first is. Without a usable neighbour it falls back to +Z. The anchor direction
    // runs from the anchored end to the other one and keeps the segment's length of 10.
    struct Case {
        const char* name;
        std::vector<Point3> path;
        std::size_t segment;
        int anchorEnd;
        Vector3 normal;
        Vector3 anchorDirection;
    } cases[] = {
        {"no neighbour", {{0, 0, 0}, {10, 0, 0}}, 0, 0, {0, 0, 1}, {10, 0, 0}},
        {"a parallel neighbour", {{-10, 0, 5}, {0, 0, 5}, {10, 0, 5}}, 1, 0, {0, 0, 1}, {10, 0, 0}},
        {"a neighbour coming down", {{0, 0, 10}, {0, 0, 0}, {10, 0, 0}}, 1, 0, {0, -1, 0}, {10, 0, 0}},
        {"the neighbour at the other end", {{0, 0, 10}, {0, 0, 0}, {10, 0, 0}}, 0, 1, {0, 1, 0}, {0, 0, 10}},
        {"no neighbour at the anchored end",
         {{0, 0, 10}, {0, 0, 0}, {10, 0, 0}},
         1,
         1,
         {0, 0, 1},
         {-10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases build different paths over the same positions, so the model is put back to its
        // start before the next path is made.
        hostsim::Host::reset();
        const hostsim::Path path = host.model().linearPath(c.path);
        FormboardModifyPathPreview preview(path.segment(c.segment), c.anchorEnd);
        ExpectNear(preview.GetPlaneNormal(), c.normal);
        ExpectNear(preview.GetAnchorDirection(), c.anchorDirection);
    }
}

TEST_F(FormboardPreview, FlipAnchorsTheOtherEndAndRecomputesTheOrientation) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 10}, {0, 0, 0}, {10, 0, 0}});
    FormboardModifyPathPreview preview(path.segment(1), 0);
    ExpectNear(preview.GetPlaneNormal(), {0, -1, 0});
    // The corner's neighbour meets the segment at its start and nothing meets it at its end. After
    // the flip the normal must fall back to +Z; a normal kept from construction would still read
    // (0, -1, 0).
    preview.FlipAnchorEnd();
    EXPECT_EQ(preview.GetAnchorEnd(), 1);
    ExpectNear(preview.GetAnchorDirection(), {-10, 0, 0});
    ExpectNear(preview.GetPlaneNormal(), {0, 0, 1});
    ExpectNear(preview.GetAnchorPoint(), {10, 0, 0});
}

// A segment of 10 along XC anchored at the origin: the arc through the cursor tangent to XC keeps
// the length 10.
TEST_F(FormboardPreview, ArcThroughTheCursorOnEitherSideOfTheAnchorDirection) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    SetRadius(1.0);
    // The centre lies square to XC at the anchor, so a cursor at (5, 5) gives 25 + (5 - r)² = r²,
    // hence r = 5. The length 10 over the radius 5 is a sweep of 2 radians. Angle 0 is at the
    // anchor: the left arc runs from 0 to 2, while the right one ends at the anchor and so runs
    // from 2π - 2 to 2π.
    struct Case {
        const char* name;
        Point3 cursor;
        Point3 centre;
        double startAngle, endAngle;
        Point3 end;
    } cases[] = {
        {"left of XC", {5, 5, 0}, {0, 5, 0}, 0.0, 2.0, {5 * std::sin(2.0), 5 - 5 * std::cos(2.0), 0}},
        {"right of XC",
         {5, -5, 0},
         {0, -5, 0},
         2 * kPi - 2.0,
         2 * kPi,
         {5 * std::sin(2.0), -5 + 5 * std::cos(2.0), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.display().eraseRubberBand();
        FormboardModifyPathPreview preview(path.segment(0), 0);
        preview.PreviewArc(&Cursor(c.cursor));
        ASSERT_TRUE(preview.IsDrawn());
        const FormboardPreviewResult result = preview.GetResult();
        ExpectNear(result.arcCenter, c.centre, 1e-9);
        ExpectNear(result.endPoint, c.end, 1e-9);
        // The record carries the bend radius from the preference, 1, and not the radius of the
        // drawn arc, which is 5.
        EXPECT_DOUBLE_EQ(result.bendRadius, 1.0);
        // Back into the arc: along the tangent at the free end towards the anchor.
        const Vector3 radial = Math::Unit(result.endPoint - c.centre);
        EXPECT_NEAR(Math::Dot(result.endDirection, radial), 0.0, 1e-9);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].kind, "arc");
        // Index 3 holds the arc's radius and indices 4 and 5 its start and end angles. The size is
        // asserted first because the reads below would otherwise run past the end of a shorter
        // vector.
        ASSERT_GE(Shown()[0].numbers.size(), 6u);
        EXPECT_NEAR(Shown()[0].numbers[3], 5.0, 1e-9);
        EXPECT_NEAR(Shown()[0].numbers[4], c.startAngle, 1e-9);
        EXPECT_NEAR(Shown()[0].numbers[5], c.endAngle, 1e-9);
    }
}

TEST_F(FormboardPreview, AnArcTooTightOrAFullTurnIsNotShownButItsCentreIsKept) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // The first two arcs have radius 5 against limits of 6 and of 5.0381 less 0.0254, which is
    // 5.0127. The third has radius 1, well above its bend radius of 0.1, but the length 10 would
    // need 10 radians, more than the 6.283 of a full circle.
    struct Case {
        const char* name;
        double bendRadius;
        Point3 cursor;
        Point3 centre;
    } cases[] = {
        {"radius below the bend radius", 6.0, {5, 5, 0}, {0, 5, 0}},
        {"radius more than the tolerance below the bend radius",
         5.0 + 1.5 * kTolerance,
         {5, 5, 0},
         {0, 5, 0}},
        {"a full turn", 0.1, {1, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.display().eraseRubberBand();
        SetRadius(c.bendRadius);
        FormboardModifyPathPreview preview(path.segment(0), 0);
        // A line drawn first gives the record and the rubber band known contents. What the refused
        // arc left alone can then be told from what it wrote: the centre is new, the end point is
        // still the line's.
        preview.PreviewLine(&Cursor({0, 3, 0}));
        preview.PreviewArc(&Cursor(c.cursor));
        EXPECT_FALSE(preview.IsDrawn());
        ASSERT_EQ(Shown().size(), 1u) << "only the line before";
        const FormboardPreviewResult result = preview.GetResult();
        ExpectNear(result.arcCenter, c.centre);
        ExpectNear(result.endPoint, {0, 10, 0});
        EXPECT_EQ(result.bendRadius, 0.0);
    }
}

// Only a radius at or below the bend radius minus the tolerance is too tight: one less than the
// tolerance below it is shown.
TEST_F(FormboardPreview, AnArcWithinTheToleranceBelowTheBendRadiusIsShown) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // The bend radius is 5.0127, so the limit is 5.0127 - 0.0254 = 4.9873 and the arc of radius 5
    // passes. The record still reports 5.0127, the radius from the preference, without bringing it
    // down to the arc's.
    SetRadius(5.0 + 0.5 * kTolerance);
    FormboardModifyPathPreview preview(path.segment(0), 0);
    preview.PreviewArc(&Cursor({5, 5, 0}));
    EXPECT_TRUE(preview.IsDrawn());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].kind, "arc");
    EXPECT_DOUBLE_EQ(preview.GetResult().bendRadius, 5.0 + 0.5 * kTolerance);
}

TEST_F(FormboardPreview, AnArcWhoseCurveCannotBeBuiltIsNotShownAndLeavesTheRecord) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    SetRadius(1.0);
    // Either of two host calls is made to fail in turn, and both must lead to the same outcome.
    for (const char* build : {"ev05p0", "ev05p1"}) {
        SCOPED_TRACE(build);
        host.display().eraseRubberBand();
        FormboardModifyPathPreview preview(path.segment(0), 0);
        preview.PreviewLine(&Cursor({0, 3, 0}));
        // The failure is armed after the line has been drawn, so it meets the arc. The centre is
        // already recorded by then, whereas the end point, screen point and bend radius keep the
        // values from before.
        host.failures().failNext(build, 1);
        preview.PreviewArc(&Cursor({5, 5, 0}));
        EXPECT_FALSE(preview.IsDrawn());
        ASSERT_EQ(Shown().size(), 1u) << "only the line before";
        EXPECT_EQ(Shown()[0].kind, "line");
        const FormboardPreviewResult result = preview.GetResult();
        ExpectNear(result.arcCenter, {0, 5, 0});
        ExpectNear(result.endPoint, {0, 10, 0});
        ExpectNear(result.screenPoint, {0, 3, 0});
        EXPECT_EQ(result.bendRadius, 0.0);
    }
}

TEST_F(FormboardPreview, BendRadiusFromTheCornerPreference) {
    host.pathPreferences().bendTableFile("wire.tbl", "TABLE WIRE\n5 11\n10 25\n20 40\n");
    ROUTE_table_list_s* list = ROUTE_table_init();
    int errors = 0;
    ROUTE_table_error_s* errorLines = nullptr;
    char* first = nullptr;
    // The first name and the error lines come back through the out pointers and are freed here.
    // The table list is not freed, as the last case finds its table by name.
    ASSERT_EQ(ROUTE_read_file_to_table(list, "wire.tbl", &errors, &errorLines, &first), 0);
    SM_free(first);
    SM_free(errorLines);
    // The largest stock diameter is 10. A factor of 2 gives 20; 0.4 is raised to 0.5 and gives 5;
    // 0.4873 lies within the tolerance of 0.5 and is used as it is, giving 4.873. The table case
    // takes the row for diameter 10, whose radius is 25. The fixed radius ignores the factor of 3
    // beside it.
    struct Case {
        const char* name;
        ROUTE_corner_pref_s corner;
        double expected;
    } cases[] = {
        {"a fixed radius", {0, false, 3.0, 7.0, ""}, 7.0},
        {"a multiple of the diameter", {0, true, 2.0, 7.0, ""}, 20.0},
        {"a factor of 0.4 used as 0.5", {0, true, 0.4, 7.0, ""}, 5.0},
        {"a factor just within the tolerance of 0.5 kept",
         {0, true, 0.5 - kTolerance / 2, 7.0, ""},
         10 * (0.5 - kTolerance / 2)},
        {"a radius table", {4, false, 0.0, 7.0, "WIRE"}, 25.0},
    };
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10.0));
    // The second stock is 0.0127 wider than the first, less than the tolerance, so it does not
    // replace 10 as the largest; the third is plainly smaller.
    host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10.0 + kTolerance / 2));
    host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(4.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.pathPreferences().setCornerPreference(c.corner);
        FormboardModifyPathPreview preview(path.segment(0), 0);
        EXPECT_DOUBLE_EQ(preview.GetLargestStockDiameter(), 10.0)
            << "a stock within the tolerance is no larger";
        EXPECT_NEAR(preview.GetBendRadius(), c.expected, 1e-12);
    }
}

TEST_F(FormboardPreview, ABendRadiusOfNothingFailsTheAssertionWhileChecking) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    SetRadius(0.0);
    { FormboardModifyPathPreview unchecked(path.segment(0), 0); }
    // The same construction has just gone through at the default level. The zero radius is an
    // error only once checking is turned on.
    host.setCheckingLevel(1);
    try {
        FormboardModifyPathPreview checked(path.segment(0), 0);
        FAIL() << "no assertion";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ERROR_ASSERTION_CODE);
        EXPECT_EQ(e.Stem(), "RoutingUI_FormboardModifyPathPreview");
        // The message is the text of the checked expression, so renaming anything in that
        // expression changes what this test must expect.
        EXPECT_EQ(e.Message(), "EQ_is_gt(bendRadius, 0.0, previewTolerance)");
    }
}

// A line segment of 20 along XC picked at its middle and bent towards the cursor above it by a
// fillet of radius 2: the line to the first tangent point, the quarter bend, the rest straight up.
TEST_F(FormboardPreview, RadialBendFilletsThePickTowardsTheCursor) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}});
    SetRadius(2.0);
    FormboardModifyPathPreview preview(path.segment(0), 0);
    preview.PreviewRadialBend(&Cursor({10, 10, 0}), {10, 0, 0});
    ASSERT_TRUE(preview.IsDrawn());
    const FormboardPreviewResult result = preview.GetResult();
    // A right-angled turn with radius 2 takes 2 off each side of the pick, so the first line is 8
    // long and the bend is a quarter circle of length π. What remains of 20 is about 8.858, which
    // puts the end at about (10, 10.858).
    const double rest = 20 - 8 - kPi;
    ExpectNear(result.endPoint, {10, 2 + rest, 0}, 1e-9);
    ExpectNear(result.endDirection, {0, -1, 0});
    ExpectNear(result.fillet.GetFirstTangentPoint(), {8, 0, 0}, 1e-9);
    ExpectNear(result.fillet.GetSecondTangentPoint(), {10, 2, 0}, 1e-9);
    EXPECT_EQ(result.fillet.GetStatus(), 0) << "the copy's fillet is solved again";
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[0].kind, "line");
    EXPECT_EQ(Shown()[1].kind, "arc");
    EXPECT_EQ(Shown()[2].kind, "line");
}

TEST_F(FormboardPreview, AFilletThatCannotBeMadeDrawsNothing) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}});
    // A cursor further along the segment gives no angle to fillet. Picked at 19, the line of 17
    // and the bend of π already make 20.14, more than 20. Picked at 0.5 and turned by about 46
    // degrees, the bend needs 0.86 before the pick, which would start it behind the anchor.
    struct Case {
        const char* name;
        double radius;
        Point3 pick, cursor;
    } cases[] = {
        {"no turn", 2.0, {10, 0, 0}, {15, 0, 0}},
        {"longer than the segment", 2.0, {19, 0, 0}, {19, 10, 0}},
        {"behind the anchor", 2.0, {0.5, 0, 0}, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.display().eraseRubberBand();
        SetRadius(c.radius);
        FormboardModifyPathPreview preview(path.segment(0), 0);
        preview.PreviewRadialBend(&Cursor(c.cursor), c.pick);
        EXPECT_FALSE(preview.IsDrawn());
        EXPECT_TRUE(Shown().empty());
        // No earlier preview filled this record, so the end point still has its starting value.
        ExpectNear(preview.GetResult().endPoint, {0, 0, 0});
    }
}

// Supplies a bend made of loose curves, a line of 8, a quarter arc of radius 2 and another line of
// 8, with a spline as the fourth element. SetUp does not attach them to the segment, because each
// test chooses its own list and order.
class FormboardRadialPreview : public FormboardPreview {
protected:
    void SetUp() override {
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {15, 0, 0}});
        segment = path.segment(0);
        before = host.geometry().line({0, 0, 0}, {8, 0, 0});
        // Centred at (8, 2) and running from -π/2 to 0, the arc starts at (8, 0) and ends at (10,
        // 2), exactly where the two lines meet it.
        arc = host.geometry().arc({8, 2, 0}, 2.0, -kPi / 2, 0.0);
        after = host.geometry().line({10, 2, 0}, {10, 10, 0});
        curve = host.geometry().splineThrough({{0, 0, 0}, {5, 1, 0}, {15, 0, 0}});
    }
    tag_t segment = NULL_TAG, before = NULL_TAG, arc = NULL_TAG, after = NULL_TAG, curve = NULL_TAG;
};

TEST_F(FormboardRadialPreview, RemovingTheBendCarriesTheNearLineOnForTheArcAndTheFarLine) {
    host.model().radialGeometry(segment, {before, arc, after, curve});
    // The straightened length is 8 + π + 8, the sum of the pieces and not the segment's 15.
    // Anchored at the start it runs along XC from the origin; anchored at the end it runs down
    // from (10, 10), reaching y = 2 - π - 8. The distant cursor has no influence on either.
    struct Case {
        int anchorEnd;
        Point3 end;
    } cases[] = {{0, {8 + kPi + 8, 0, 0}}, {1, {10, 2 - kPi - 8, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchorEnd);
        host.display().eraseRubberBand();
        FormboardModifyPathPreview preview(arc, c.anchorEnd);
        preview.PreviewRemoveRadialBend(&Cursor({50, 50, 0}));
        ASSERT_TRUE(preview.IsDrawn());
        ExpectNear(preview.GetResult().endPoint, c.end, 1e-9);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].kind, "line");
    }
}

TEST_F(FormboardRadialPreview, AnArcAtAnEndOfItsRadialGeometryHasNoBendToRemove) {
    // With the arc first in the list there is no piece before it, so there are not two lines to
    // join into one.
    host.model().radialGeometry(segment, {arc, before, after, curve});
    FormboardModifyPathPreview preview(arc, 0);
    preview.PreviewRemoveRadialBend(&Cursor({50, 50, 0}));
    EXPECT_FALSE(preview.IsDrawn());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FormboardRadialPreview, ThePieceOfRadialGeometryTakesItsStockFromTheOwningSegment) {
    host.model().radialGeometry(segment, {before, arc, after, curve});
    host.model().stock({segment}, ROUTE_cross_section::Circle(10.0));
    host.pathPreferences().setCornerPreference({0, true, 2.0, 0.0, ""});
    FormboardModifyPathPreview preview(arc, 0);
    // The stock is attached to the segment and the arc is what was picked, so the diameter of 10
    // is reached through the owner; times the factor 2 it gives 20. The anchor direction of an arc
    // is its tangent at the start.
    EXPECT_EQ(preview.GetOwningSegment(), segment);
    EXPECT_DOUBLE_EQ(preview.GetBendRadius(), 20.0);
    ExpectNear(preview.GetPlaneNormal(), {0, 0, 1});
    ExpectNear(preview.GetAnchorDirection(), {1, 0, 0});
}

TEST_F(FormboardRadialPreview, AShortRadialGeometryFailsTheAssertionWhileChecking) {
    // Three elements are one too few, since the list must hold more than three. The same
    // construction goes through while checking is off.
    host.model().radialGeometry(segment, {before, arc, curve});
    host.pathPreferences().setCornerPreference({0, true, 2.0, 0.0, ""});
    { FormboardModifyPathPreview unchecked(arc, 0); }
    host.setCheckingLevel(1);
    try {
        FormboardModifyPathPreview checked(arc, 0);
        FAIL() << "no assertion";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Message(), "bondGeom.size() > 3");
    }
}

TEST_F(FormboardRadialPreview, UnknownGeometryIsNotedAndAnchoredAtTheOrigin) {
    // The spline has not been attached to a segment here. The constructor does not raise an error
    // for it: it leaves a note and the anchor stays at the origin.
    FormboardModifyPathPreview preview(curve, 0);
    ExpectNear(preview.GetAnchorPoint(), {0, 0, 0});
    ASSERT_FALSE(host.messages().notes().empty());
    EXPECT_EQ(host.messages().notes().back().message, "Unknown selected geometry!");
    EXPECT_EQ(host.messages().notes().back().stem, "RoutingUI_FormboardModifyPathPreview");
}

// A segment of 10 along XC anchored at the origin, the spline leaving it along XC.
TEST_F(FormboardPreview, SplineIsExtendedOrTrimmedToTheLength) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // The length counts as reached through the defining points, not the cursor: a cursor at 30
    // leaves the flag false, while the point (12, 6), 13.4 from the anchor, sets it.
    struct Case {
        const char* name;
        std::vector<Point3> defining;
        Point3 cursor;
        bool reached;
    } cases[] = {
        {"short, extended", {}, {3, 2, 0}, false},
        {"long, trimmed", {}, {30, 4, 0}, false},
        {"defining points past the length", {{6, 3, 0}, {12, 6, 0}}, {20, 6, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.display().eraseRubberBand();
        FormboardModifyPathPreview preview(path.segment(0), 0);
        preview.PreviewSpline(&Cursor(c.cursor), c.defining);
        ASSERT_TRUE(preview.IsDrawn());
        EXPECT_EQ(preview.IsLengthReached(), c.reached);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].kind, "tessellated");
        // The drawn polyline is as long as the segment, within the tolerance of its chords.
        const std::vector<double>& n = Shown()[0].numbers;
        double length = 0.0;
        // The numbers are a flat run of x, y, z, so each step measures the chord from the previous
        // point. Adding to the index instead of subtracting from the unsigned size keeps the loop
        // from running when the list is empty.
        for (std::size_t i = 3; i + 2 < n.size(); i += 3)
            length += std::sqrt(std::pow(n[i] - n[i - 3], 2) + std::pow(n[i + 1] - n[i - 2], 2) +
                                std::pow(n[i + 2] - n[i - 1], 2));
        EXPECT_NEAR(length, 10.0, 0.1);
        const FormboardPreviewResult result = preview.GetResult();
        ExpectNear(result.endPoint, {n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]}, 1e-9);
        ExpectNear(result.splineStartTangent, {1, 0, 0});
        ExpectNear(result.planeNormal, {0, 0, 1});
    }
}

TEST_F(FormboardPreview, SplineLengthIsMeasuredExactlyAfterTheTrim) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    FormboardModifyPathPreview preview(path.segment(0), 0);
    // A cursor straight ahead along the start tangent makes the curve a straight line, so its end
    // must lie at the length itself, and the tolerance can be far tighter than for the chords
    // above.
    preview.PreviewSpline(&Cursor({30, 0, 0}), {});
    ASSERT_TRUE(preview.IsDrawn());
    ExpectNear(preview.GetResult().endPoint, {10, 0, 0}, kTolerance);
}

TEST_F(FormboardPreview, AFailedTrimSolveDrawsNothing) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    FormboardModifyPathPreview preview(path.segment(0), 0);
    // The spline towards a cursor 30 away is longer than 10 and has to be trimmed. With the root
    // solve failing, the untrimmed curve must not be shown in its place.
    host.failures().failNext("SOLVE_function_root", SOLVE_NO_ROOT);
    preview.PreviewSpline(&Cursor({30, 4, 0}), {});
    EXPECT_FALSE(preview.IsDrawn());
    EXPECT_TRUE(Shown().empty());
}

} // namespace
