// The stand-in's formboard services: the fillet of a corner, trimmed curves parameterised from 0
// to 1, the corner preference's radius table, condemned entities, the walk over a part's entities
// of a type, radial geometry and its owner, and the builder taking a change back.
#include "control/hostsim.hpp"
#include "geom/Curve.hpp"
#include "geom/Geometry.hpp"
#include "prefs/BendTables.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "routing/FormboardGeometry.hpp"
#include "routing/FormboardModifyPathBuilder.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Velt;
using Math::Point3;

namespace {

constexpr double kPi = 3.141592653589793;

// The square corner has legs along -X and +Y. With radius 2 the tangent points lie 2 * tan(45
// degrees) = 2 from the corner, at (-2, 0, 0) and (0, 2, 0), which puts the centre at (-2, 2, 0)
// and makes the sweep a quarter turn. The table below holds corners that admit no such arc.
TEST(FormboardGeometryHost, AFilletIsTangentToBothLinesOrNotSolved) {
    hostsim::Host host;
    const Routing::FilletCurve square(2.0, {-10, 0, 0}, {0, 0, 0}, {0, 10, 0});
    ASSERT_EQ(square.GetStatus(), 0);
    EXPECT_NEAR(square.GetFirstTangentPoint().x, -2.0, 1e-12);
    EXPECT_NEAR(square.GetSecondTangentPoint().y, 2.0, 1e-12);
    EXPECT_NEAR(square.GetSweepAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(Math::Distance(square.GetCenter(), {-2, 2, 0}), 0.0, 1e-12);
    // The frame runs the arc from the first tangent point at 0 to the second at the sweep.
    const Math::Matrix3& frame = square.GetArcFrame();
    const double s = square.GetSweepAngle();
    // Row 0 points from the centre to the start of the arc and row 1 is a quarter turn further on.
    // At a sweep of 90 degrees the cosine drops out, so row 1 alone must carry the centre (-2, 2,
    // 0) by 2 along +X to (0, 2, 0).
    const Point3 end = square.GetCenter() + (frame.rows[0] * std::cos(s) + frame.rows[1] * std::sin(s)) * 2.0;
    EXPECT_NEAR(Math::Distance(end, square.GetSecondTangentPoint()), 0.0, 1e-12);
    struct Case {
        const char* name;
        double radius;
        Point3 first, corner, third;
    } unsolved[] = {
        {"no radius", 0.0, {-10, 0, 0}, {0, 0, 0}, {0, 10, 0}},
        {"straight on", 2.0, {-10, 0, 0}, {0, 0, 0}, {10, 0, 0}},
        {"a point on the corner", 2.0, {0, 0, 0}, {0, 0, 0}, {0, 10, 0}},
    };
    for (const Case& c : unsolved) {
        SCOPED_TRACE(c.name);
        Routing::FilletCurve fillet;
        // The status is preset to 1, which differs from both the solved value 0 and the unsolved
        // value 2, so reading 2 at the end shows that it was written after this line. Radius and
        // points have to be in place before the recompute.
        fillet.SetStatus(1);
        fillet.SetRadius(c.radius);
        fillet.SetPoints(c.first, c.corner, c.third);
        fillet.ReComputeFilletData();
        EXPECT_EQ(fillet.GetStatus(), 2);
    }
}

TEST(FormboardGeometryHost, ATrimmedSplineRunsFromZeroToOneOverThePiece) {
    hostsim::Host host;
    // The points are evenly spaced on a straight line, so parameter 0.5 falls on x = 10 and half
    // the curve is 10 long.
    EVC_p_t spline = Routing::ROUTE_CreateEVCSpline(1, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false, false);
    ASSERT_NE(spline, nullptr);
    EVC_p_t piece = nullptr;
    ASSERT_EQ(crvtrm_edit_curve(spline, 0.0, 0.5, &piece), 0);
    // The source is freed before the piece is used: a trimmed piece has to live on without the
    // curve it was cut from.
    EVC_free(spline);
    double limits[2] = {-1, -1};
    EVC_ask_curve_limits(piece, limits);
    EXPECT_EQ(limits[0], 0.0);
    EXPECT_EQ(limits[1], 1.0);
    Point3 end;
    // Parameter 1 of the piece is parameter 0.5 of the source. A caller that went on using the
    // source's range would stop halfway along the piece, at x = 5.
    EVC_evaluate(piece, 0, 1.0, &end, nullptr);
    EXPECT_NEAR(end.x, 10.0, 1e-9);
    double length = 0.0;
    const double whole[2] = {0.0, 1.0};
    ev_crv_length(piece, whole, 0.0, &length);
    EXPECT_NEAR(length, 10.0, 1e-9);
    EVC_free(piece);
    EXPECT_EQ(Routing::ROUTE_CreateEVCSpline(1, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false, false), nullptr)
        << "coincident points";
    EVC_p_t modelCurve = nullptr;
    EVC_initialize(host.geometry().line({0, 0, 0}, {1, 0, 0}), &modelCurve);
    EXPECT_EQ(crvtrm_edit_curve(modelCurve, 0.0, 0.5, &piece), 1) << "a model curve is not trimmed here";
    EVC_free(modelCurve);
}

TEST(FormboardGeometryHost, TheRadiusTableGivesTheRowOfTheDiameterOrTheNextAbove) {
    hostsim::Host host;
    // The rows pair a diameter with a radius: 5 gives 11, 10 gives 25 and 20 gives 40.
    host.pathPreferences().bendTableFile("t.tbl", "TABLE T\n5 11\n10 25\n20 40\n");
    ROUTE_table_list_s* list = ROUTE_table_init();
    int errors = 0;
    ROUTE_table_error_s* lines = nullptr;
    char* first = nullptr;
    // The file must be read before a radius is asked for. The lookups below are not handed the
    // list; they name the table through the corner preference, and a name that was not read, such
    // as U, ends in status 1.
    ASSERT_EQ(ROUTE_read_file_to_table(list, "t.tbl", &errors, &lines, &first), 0);
    SM_free(first);
    SM_free(lines);
    const ROUTE_corner_pref_s corner{4, false, 0.0, 0.0, "T"};
    struct Case {
        double diameter;
        int status;
        double radius;
    } cases[] = {{5, 0, 11}, {10.01, 0, 25}, {10.1, 0, 40}, {1, 0, 11}, {25, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        double radius = -1;
        EXPECT_EQ(ROUTE_ask_corner_pref_table_rad(&corner, c.diameter, &radius), c.status);
        EXPECT_EQ(radius, c.radius);
    }
    const ROUTE_corner_pref_s unknown{4, false, 0.0, 0.0, "U"};
    double radius = -1;
    EXPECT_EQ(ROUTE_ask_corner_pref_table_rad(&unknown, 5, &radius), 1);
}

TEST(FormboardGeometryHost, TheWalkVisitsThePartsEntitiesOfTheTypeInTagOrder) {
    hostsim::Host host;
    const tag_t part = host.model().workPart();
    const tag_t a = host.geometry().line({0, 0, 0}, {1, 0, 0}, part);
    // The arc is made between the two lines and in the same part, so a walk that ignored the type
    // would return it between a and b. The last line is of the right type but in another part.
    host.geometry().arc({0, 0, 0}, 1.0, 0.0, 1.0, {0, 0, 1}, part);
    const tag_t b = host.geometry().line({0, 1, 0}, {1, 1, 0}, part);
    host.geometry().line({0, 2, 0}, {1, 2, 0}, host.model().part("other"));
    std::vector<tag_t> walked;
    // The walk carries no state of its own: the next entity is found from the previous one, and
    // NULL_TAG ends the loop.
    for (tag_t e = RM_cycle_entities_by_type(part, 3); e != NULL_TAG; e = RM_next_entity_of_type(part, 3, e))
        walked.push_back(e);
    EXPECT_EQ(walked, (std::vector<tag_t>{a, b}));
    EXPECT_EQ(PART_ask_rm_part_of_part(part), part);
    EXPECT_EQ(RM_condemn_entity(a), 0);
    EXPECT_TRUE(RM_is_entity_condemned(a));
    EXPECT_EQ(RM_uncondemn_entity(a), 0);
    EXPECT_FALSE(RM_is_entity_condemned(a));
    EXPECT_EQ(RM_condemn_entity(NULL_TAG), Geom::BadObjectCode);
}

TEST(FormboardGeometryHost, RadialGeometryAnswersForItsSegmentAndEachElement) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {15, 0, 0}});
    const tag_t line = host.geometry().line({0, 0, 0}, {8, 0, 0});
    // The arc starts at (8, 0, 0), where the line ends, and turns a quarter about (8, 2, 0) to
    // (10, 2, 0).
    const tag_t arc = host.geometry().arc({8, 2, 0}, 2.0, -kPi / 2, 0.0);
    const tag_t curve = host.geometry().splineThrough({{0, 0, 0}, {5, 1, 0}, {15, 0, 0}});
    host.model().radialGeometry(path.segment(0), {line, arc, curve});
    const std::vector<tag_t> radial{line, arc, curve};
    EXPECT_EQ(Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj(path.segment(0)), radial);
    // Asking through one element gives the same full list, in the same order, as asking the
    // segment that carries it.
    EXPECT_EQ(Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj(arc), radial);
    EXPECT_TRUE(Routing::FormboardModifyPathBuilder::IsRadialBendArc(arc));
    EXPECT_FALSE(Routing::FormboardModifyPathBuilder::IsRadialBendArc(line));
    EXPECT_TRUE(Routing::FormboardModifyPathBuilder::IsRadialSpline(curve));
    int count = 0;
    tag_t* referencing = nullptr;
    ASSERT_EQ(OM_ask_referencing_top_objects(curve, BCURVEClassId, &count, &referencing), 0);
    ASSERT_EQ(count, 1);
    // The curve leads back to its segment through the reference query, whose array the caller
    // frees.
    EXPECT_EQ(referencing[0], path.segment(0));
    SM_free(referencing);
}

TEST(FormboardGeometryHost, TheBuilderMovesTheFreeEndAndZTakesItBack) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    auto* part = dynamic_cast<Assy::Part*>(TAG_ask_pointer_of_tag(host.model().workPart()));
    Routing::FormboardModifyPathBuilder* builder = Routing::FormboardModifyPathBuilderFactory::Create(part);
    ASSERT_NE(builder, nullptr);
    Routing::FormboardPreviewResult result;
    // The new end is as far from the fixed start as the old one, 10, so the segment turns a
    // quarter without changing length.
    result.endPoint = {0, 10, 0};
    builder->CreateLine(path.segment(0), 0, result);
    // The same pointer is read again after the undo, so the change and its reversal must both act
    // on this control point instead of replacing it.
    const auto* end = Geom::Find<ROUTE_control_point>(path.controlPoint(1));
    EXPECT_NEAR(Math::Distance(end->GetPosition(), {0, 10, 0}), 0.0, 1e-12);
    bool reselect = false;
    builder->UndoLastChange(&reselect);
    EXPECT_TRUE(reselect);
    EXPECT_NEAR(Math::Distance(end->GetPosition(), {10, 0, 0}), 0.0, 1e-12);
    builder->UndoLastChange(&reselect);
    EXPECT_FALSE(reselect) << "nothing left to take back";
    // A plain line is no segment of a path, and the builder throws for it instead of returning a
    // status.
    EXPECT_THROW(builder->CreateLine(host.geometry().line({0, 0, 0}, {1, 0, 0}), 0, result),
                 Error::Exception);
    OM::DeleteObject(builder);
}

} // namespace
