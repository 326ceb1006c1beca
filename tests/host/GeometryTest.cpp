// Host geometry that computes: vectors and matrices, curves and their evaluator, closest points,
// intersections and projections, faces, transforms, views and temporary display.
#include "geom/Geometry.hpp"
#include "control/hostsim.hpp"
#include "geom/Curve.hpp"
#include "geom/Display.hpp"
#include "geom/Intersect.hpp"
#include "geom/View.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

constexpr double kEps = 1e-9;

// Compares component by component, so a failure names the coordinate that is off. The tolerance
// applies to each coordinate and not to the distance between the points.
void expectNear(const Point3& actual, const Point3& expected, double eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

void expectNear(const Vector3& actual, const Vector3& expected, double eps = kEps) {
    expectNear(Math::AsPoint(actual), Math::AsPoint(expected), eps);
}

// GoogleTest builds a new fixture for each test, so tags, views, highlights and memory counts do
// not carry over from one test to the next.
struct Geometry : ::testing::Test {
    hostsim::Host host;
};

TEST_F(Geometry, VectorAndMatrixAlgebra) {
    Math::Matrix3 quarter;
    const Vector3 z{0, 0, 1};
    MTX3_rot_about_axis(&z, Math::Pi / 2, &quarter);
    expectNear(quarter * Vector3{1, 0, 0}, {0, 1, 0});
    // A rotation times its transpose is the identity; the third row stands for the whole product
    // here.
    expectNear((quarter * quarter.Transposed()).rows[2], {0, 0, 1});

    Math::Matrix3 frame;
    // Neither input is ready for use as an axis: x has length 2 and inPlane leans along x. Scaling
    // the first to (1, 0, 0), taking the x part out of (1, 5, 0) and scaling the rest gives (0, 1,
    // 0), and so the identity frame.
    const Vector3 x{2, 0, 0}, inPlane{1, 5, 0};
    ASSERT_EQ(MTX3_init(&x, &inPlane, &frame), 0);
    EXPECT_EQ(frame, Math::Matrix3::Identity());
    EXPECT_EQ(MTX3_init(&x, &x, &frame), 1); // parallel axes span no plane
    EXPECT_TRUE(MTX3_is_identity(&frame));

    double angle = 0;
    const Vector3 a{1, 0, 0}, b{0, 1, 0}, up{0, 0, 1}, down{0, 0, -1};
    VEC3_angle_between(&a, &b, &up, &angle);
    EXPECT_NEAR(angle, Math::Pi / 2, kEps);
    // The angle is measured from a to b, counterclockwise as seen from the tip of the third
    // vector. Turning that vector over makes the quarter turn read as 270 degrees, so the result
    // covers a full turn and not just 0 to 180.
    VEC3_angle_between(&a, &b, &down, &angle);
    EXPECT_NEAR(angle, 3 * Math::Pi / 2, kEps);

    double length = 0;
    Vector3 unit;
    const Vector3 tiny{1e-12, 0, 0}, v{3, 4, 0};
    // A vector shorter than the tolerance has no usable direction: 1e-12 is below 1e-10, so the
    // status is 1 and the result is the zero vector. Callers have to look at the status before
    // using the unit vector.
    EXPECT_EQ(VEC3_unitize(&tiny, 1e-10, &length, &unit), 1);
    EXPECT_EQ(unit, Vector3{});
    EXPECT_EQ(VEC3_unitize(&v, 1e-10, &length, &unit), 0);
    EXPECT_DOUBLE_EQ(length, 5.0);
    expectNear(unit, {0.6, 0.8, 0});

    // Parallel within the sine of the angle between them: 5 degrees apart is at the boundary.
    const double fiveDegrees = 0.0872664625997164;
    // The two directions lie at 4.95 and 5.05 degrees, one on either side of the limit.
    const Vector3 c{std::cos(fiveDegrees * 0.99), std::sin(fiveDegrees * 0.99), 0};
    const Vector3 d{std::cos(fiveDegrees * 1.01), std::sin(fiveDegrees * 1.01), 0};
    EXPECT_TRUE(VEC3_is_parallel(&a, &c, std::sin(fiveDegrees)));
    EXPECT_FALSE(VEC3_is_parallel(&a, &d, std::sin(fiveDegrees)));
    // Opposite directions count as parallel too, so a caller that cares about the sense must test
    // it separately.
    const Vector3 back = -c;
    EXPECT_TRUE(VEC3_is_parallel(&a, &back, std::sin(fiveDegrees)));
}

TEST_F(Geometry, ClosestPointsOnLinesAndArcs) {
    const tag_t line = host.geometry().line({0, 0, 0}, {10, 0, 0});
    const tag_t quarter = host.geometry().arc({0, 0, 0}, 10, 0, Math::Pi / 2);
    const tag_t circle = host.geometry().circle({0, 0, 5}, 2);
    const double r = 10 / std::sqrt(2.0);
    struct Case {
        const char* name;
        tag_t curve;
        Point3 from, expected;
    };
    // On open curves a foot point outside the piece gives way to the nearer end: (-5, 1, 0) lies
    // at about 169 degrees, past the quarter arc's 90, and is closer to (0, 10, 0) than to (10, 0,
    // 0). The full circle has no ends, so 270 degrees is answered directly. Heights off the
    // curve's plane are dropped, as with (20, 20, 3), which lands at 45 degrees.
    const Case cases[] = {
        {"line interior", line, {5, 3, 7}, {5, 0, 0}},
        {"beyond the line's end", line, {12, 1, 0}, {10, 0, 0}},
        {"before the line's start", line, {-4, -4, 0}, {0, 0, 0}},
        {"arc interior", quarter, {20, 20, 3}, {r, r, 0}},
        {"past the arc's end", quarter, {-5, 1, 0}, {0, 10, 0}},
        {"past the arc's start", quarter, {1, -5, 0}, {10, 0, 0}},
        {"full circle behind its start", circle, {0, -9, 5}, {0, -2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EVC_p_t evaluator = nullptr;
        EVC_initialize(c.curve, &evaluator);
        Point3 closest;
        double t = 0;
        EVC_ask_closest_point(evaluator, &c.from, &t, &closest);
        expectNear(closest, c.expected);
        Point3 evaluated;
        // The parameter and the point are separate outputs; evaluating at the parameter shows that
        // they describe the same place.
        EVC_evaluate(evaluator, 0, t, &evaluated, nullptr);
        expectNear(evaluated, closest);
        EVC_free(evaluator);
    }
    // Evaluators are owned by the caller. One missed EVC_free in the loop would leave this count
    // above zero.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Geometry, EvaluatorFramesArcDataAndFailures) {
    const tag_t arc = host.geometry().arc({1, 1, 0}, 2, 0, Math::Pi);
    EVC_p_t evaluator = nullptr;
    EVC_initialize(arc, &evaluator);
    EXPECT_EQ(host.memory().outstanding(), 1u); // accounted until freed
    EXPECT_EQ(EVC_ask_curve_type(evaluator), EVC_TYPE_ARC);
    Point3 p;
    Vector3 tangent, normal, binormal;
    // At a quarter turn the point is the centre (1, 1, 0) plus 2 along Y. The arc runs
    // counterclockwise there, hence the tangent along -X, and tangent cross normal gives the
    // binormal +Z.
    EVC_evaluate_unit_vectors(evaluator, Math::Pi / 2, &p, &tangent, &normal, &binormal);
    expectNear(p, {1, 3, 0});
    expectNear(tangent, {-1, 0, 0});
    expectNear(normal, {0, -1, 0}); // towards the centre
    expectNear(binormal, {0, 0, 1});
    double limits[2];
    double radius = 0;
    // Null stands for the two outputs that are not wanted here.
    ASSERT_EQ(EVC_ask_arc_data(evaluator, &p, &radius, nullptr, nullptr, limits), 0);
    EXPECT_DOUBLE_EQ(radius, 2);
    EXPECT_DOUBLE_EQ(limits[1], Math::Pi);
    double half = 0;
    // Half of the arc's own range, 0 to pi, becomes 0.5 on a range of 0 to 1.
    EVC_normalize_parameter(evaluator, Math::Pi / 2, &half);
    EXPECT_DOUBLE_EQ(half, 0.5);
    EVC_free(evaluator);

    const tag_t line = host.geometry().line({0, 0, 0}, {0, 0, 4});
    EVC_initialize(line, &evaluator);
    // Arc data asked of a line is answered with status 1 and not with an exception, unlike the
    // deleted curve further down.
    EXPECT_EQ(EVC_ask_arc_data(evaluator, &p, &radius, nullptr, nullptr, limits), 1);
    // A straight line has no curvature to choose a normal, so the checks ask for a unit vector at
    // right angles to the tangent and leave its direction open.
    EVC_evaluate_unit_vectors(evaluator, 0.5, &p, &tangent, &normal, nullptr);
    EXPECT_NEAR(Math::Dot(tangent, normal), 0.0, kEps); // a line still gets a normal
    EXPECT_NEAR(Math::Norm(normal), 1.0, kEps);
    // The evaluator outlives its curve. Using it then throws, but it still has to be freed, as the
    // final memory count shows.
    OM::DeleteObject(TAG_ask_pointer_of_tag(line));
    EXPECT_THROW(EVC_ask_curve_type(evaluator), Error::Exception);
    EVC_free(evaluator);

    EVC_p_t none = nullptr;
    EXPECT_THROW(EVC_initialize(host.geometry().point({0, 0, 0}), &none), Error::Exception);
    // A failed initialise leaves the pointer null, so there is nothing to free on that path.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Geometry, CurvesMeetLinesInIsolatedPointsOnly) {
    const tag_t segment = host.geometry().line({0, -5, 0}, {0, 5, 0});
    const tag_t circle = host.geometry().circle({0, 0, 0}, 3);
    const tag_t half = host.geometry().arc({0, 0, 0}, 3, 0, Math::Pi);
    struct Case {
        const char* name;
        tag_t curve;
        Point3 a, b;
        std::vector<Point3> expected;
    };
    // The two points define an endless line, while the curve keeps its ends: a and b at x = -1 and
    // 1 still find the circle at -3 and 3, but y = 9 misses a segment that stops at y = 5. The
    // half circle's end points count as hits. The line y = -1 would cut the full circle twice, at
    // x = ±2.83, yet both places are below the half. Overlap along the segment gives no points, as
    // none is isolated.
    const Case cases[] = {
        {"crossing the segment", segment, {-1, 1, 0}, {1, 1, 0}, {{0, 1, 0}}},
        {"crossing the segment's line beyond its end", segment, {-1, 9, 0}, {1, 9, 0}, {}},
        {"parallel to the segment", segment, {1, 0, 0}, {1, 1, 0}, {}},
        {"along the segment", segment, {0, -1, 0}, {0, 1, 0}, {}},
        {"passing the segment out of its plane", segment, {-1, 1, 1}, {1, 1, 1}, {}},
        {"through the circle's centre", circle, {-1, 0, 0}, {1, 0, 0}, {{-3, 0, 0}, {3, 0, 0}}},
        {"tangent to the circle", circle, {-1, 3, 0}, {1, 3, 0}, {{0, 3, 0}}},
        {"piercing the circle's plane on it", circle, {3, 0, -1}, {3, 0, 1}, {{3, 0, 0}}},
        {"piercing the circle's plane inside it", circle, {1, 0, -1}, {1, 0, 1}, {}},
        {"only the upper half", half, {-1, 0, 0}, {1, 0, 0}, {{-3, 0, 0}, {3, 0, 0}}},
        {"below the half circle", half, {-5, -1, 0}, {5, -1, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        // Room for two points is enough, since a straight line meets a line or a circle in two
        // isolated points at most.
        Point3 points[2];
        ASSERT_EQ(ROUTE_curve_line_intersect(c.curve, &c.a, &c.b, &count, points), 0);
        // This must be an ASSERT: the loop below reads expected[0], which does not exist for the
        // cases that expect nothing.
        ASSERT_EQ(count, static_cast<int>(c.expected.size()));
        for (int i = 0; i < count; ++i) {
            // The order of the two hits is left open, so a returned point may match either
            // expected one.
            const bool matched = Math::Distance(points[i], c.expected[0]) < 1e-9 ||
                                 (c.expected.size() > 1 && Math::Distance(points[i], c.expected[1]) < 1e-9);
            EXPECT_TRUE(matched) << points[i].x << " " << points[i].y << " " << points[i].z;
        }
    }
    int count = -1;
    Point3 points[2];
    const Point3 same{1, 1, 1};
    // Two equal points give no direction. The call reports status 1 and also sets the count to 0,
    // so a loop over the points does nothing.
    EXPECT_EQ(ROUTE_curve_line_intersect(segment, &same, &same, &count, points), 1);
    EXPECT_EQ(count, 0);
}

TEST_F(Geometry, LinesIntersectAndProject) {
    Point3 at;
    const Point3 o{0, 0, 0}, p{5, -5, 0}, q{5, -5, 2};
    const Vector3 x{1, 0, 0}, y{0, 1, 0}, slanted{1, 1, 0};
    // Lines are given as a point and a direction and have no ends: the second starts at (5, -5, 0)
    // and meets the X axis 5 further along Y.
    ASSERT_EQ(ROUTE_line_line_intersect(&o, &x, &p, &y, &at), 0);
    expectNear(at, {5, 0, 0});
    EXPECT_EQ(ROUTE_line_line_intersect(&o, &x, &q, &y, &at), 1); // skew by 2
    EXPECT_EQ(ROUTE_line_line_intersect(&o, &x, &p, &x, &at), 1); // parallel
    // The vector to (5, -5, 0) is at right angles to the line, so its projection is the line's own
    // point.
    ROUTE_line_project(&p, &o, &slanted, &at);
    expectNear(at, {0, 0, 0});
    const Point3 far{4, 2, 7};
    // The direction (1, 1, 0) is not of unit length, so the dot product 4 + 2 = 6 has to be
    // divided by the squared length 2. That gives 3 and the point (3, 3, 0); without the division
    // it would be (6, 6, 0).
    ROUTE_line_project(&far, &o, &slanted, &at);
    expectNear(at, {3, 3, 0});
}

TEST_F(Geometry, FacesGiveNearestPointsNormalsAndCrossings) {
    // The normal is passed with length 2 on purpose; NormalAt must give it back with length 1.
    const tag_t plane = host.geometry().planarFace({0, 0, 10}, {0, 0, 2});
    const tag_t cylinder = host.geometry().cylindricalFace({0, 0, 0}, {0, 0, 1}, 5);
    const auto& flat = *Geom::Find<Geom::Face>(plane);
    const auto& round = *Geom::Find<Geom::Face>(cylinder);
    expectNear(flat.Nearest({3, 4, 0}), {3, 4, 10});
    expectNear(flat.NormalAt({3, 4, 0}), {0, 0, 1});
    // The point is pulled straight towards the axis until it is 5 away, and its height along the
    // axis, 7, stays.
    expectNear(round.Nearest({0, 20, 7}), {0, 5, 7});
    expectNear(round.NormalAt({0, 20, 7}), {0, 1, 0});
    Point3 hit;
    ASSERT_TRUE(round.Intersect({-20, 0, 3}, {1, 0, 0}, &hit));
    expectNear(hit, {-5, 0, 3}); // the crossing nearer the line's point
    // At y = 9 the line passes outside the radius of 5. The line in the next check runs parallel
    // to the plane z = 10 and never reaches it.
    EXPECT_FALSE(round.Intersect({-20, 9, 3}, {1, 0, 0}, &hit));
    EXPECT_FALSE(flat.Intersect({0, 0, 0}, {1, 0, 0}, &hit));

    Point3 nearest;
    const Point3 from{1, 0, 4};
    // The point lies inside the cylinder, 1 from the axis, so the nearest wall is 4 away. The
    // plane is 6 away, which is why the body made of both faces gives the same answer.
    ASSERT_EQ(MIN_point_object(&from, cylinder, 1e-10, &nearest), 0);
    expectNear(nearest, {5, 0, 4});
    const tag_t body = host.geometry().body({plane, cylinder});
    ASSERT_EQ(MIN_point_object(&from, body, 1e-10, &nearest), 0);
    expectNear(nearest, {5, 0, 4}); // nearer than the plane at z = 10
    EXPECT_EQ(MIN_point_object(&from, host.geometry().direction({}, {1, 0, 0}), 1e-10, &nearest), 1);
    int type = 0, subtype = 0;
    ASSERT_EQ(RM_ask_entity_type_and_subtype(cylinder, &type, &subtype), 0);
    EXPECT_EQ(type, EntityType::Solid);
    EXPECT_EQ(subtype, EntitySubtype::Face);
    EXPECT_FALSE(FACET_is_body(body));
    EXPECT_TRUE(FACET_is_body(host.geometry().body({}, {}, true)));
}

TEST_F(Geometry, TransformsBetweenFramesShowWhenMixed) {
    // A frame turned a quarter about Z and moved by (100, 0, 0).
    Math::Transform occurrence;
    occurrence.rotation = Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2);
    occurrence.translation = {100, 0, 0};
    const Point3 local{10, 0, 0};
    // The rotation comes first and the move second: (10, 0, 0) turns to (0, 10, 0) and then moves
    // to (100, 10, 0). In the other order it would end at (0, 110, 0).
    const Point3 placed = occurrence.Apply(local);
    expectNear(placed, {100, 10, 0});
    expectNear(occurrence.Inverse().Apply(placed), local);
    expectNear(occurrence.ApplyVector({1, 0, 0}), {0, 1, 0}); // directions do not move
    // Composition applies the right-hand transform first.
    Math::Transform lift;
    lift.translation = {0, 0, 5};
    // A lift along Z and a turn about Z can be swapped without effect, so these two checks agree
    // and cannot reveal the order. The pair with the turn about X can: lifting first gives (10, 0,
    // 5), which turns to (10, -5, 0), while turning first leaves the point on the axis and the
    // lift then ends at (10, 0, 5).
    expectNear(lift.After(occurrence).Apply(local), {100, 10, 5});
    expectNear(occurrence.After(lift).Apply(local), {100, 10, 5});
    Math::Transform turn;
    turn.rotation = Math::Matrix3::Rotation({1, 0, 0}, Math::Pi / 2);
    expectNear(turn.After(lift).Apply(local), {10, -5, 0});
    expectNear(lift.After(turn).Apply(local), {10, 0, 5});

    // A point extracted into another frame stands at the image of its source, not at it.
    const tag_t source = host.geometry().point(local);
    const tag_t extracted = host.geometry().extractedPoint(source, occurrence);
    EXPECT_TRUE(POINT_is_extracted_point(extracted));
    tag_t from = NULL_TAG, xform = NULL_TAG;
    ASSERT_EQ(IP_ask_data_of_extract_so(extracted, &from, &xform), 0);
    EXPECT_EQ(from, source);
    EXPECT_EQ(Geom::Find<Geom::Xform>(xform)->Value(), occurrence);
    // The image (100, 10, 0) is about 90.6 from the source (10, 0, 0), so code that mixes up the
    // two frames is off by far more than a tolerance.
    EXPECT_GT(Math::Distance(host.geometry().position(extracted), host.geometry().position(source)), 90.0);
}

TEST_F(Geometry, SmartObjectsTurnDumb) {
    const tag_t face = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    // The given position is 5 above the face; the point is placed on the face itself, at (3, 4,
    // 0).
    const tag_t onFace = host.geometry().pointOnFace(face, {3, 4, 5});
    EXPECT_TRUE(SO_is_so(onFace));
    EXPECT_TRUE(POINT_is_on_surface(onFace));
    tag_t carrier = NULL_TAG;
    double uv[2];
    ASSERT_EQ(POINT_ask_surface_parms(onFace, &carrier, uv), 0);
    EXPECT_EQ(carrier, face);
    // Removing the parameters cuts the tie to the face, while the tag stays valid and the
    // coordinates stay put.
    ASSERT_EQ(SO_delete_parms(onFace), 0);
    EXPECT_FALSE(SO_is_so(onFace));
    EXPECT_FALSE(POINT_is_on_surface(onFace));
    // The call still succeeds for a point that is on no face, so the null carrier, not the status,
    // is the sign to test for.
    ASSERT_EQ(POINT_ask_surface_parms(onFace, &carrier, uv), 0);
    EXPECT_EQ(carrier, NULL_TAG);
    Point3 p;
    ASSERT_EQ(ES_ask_coordinates_of_point(onFace, &p), 0);
    EXPECT_EQ(p, (Point3{3, 4, 0})); // it keeps where it stood
    RM_set_got_dumb_state(0);
    EXPECT_EQ(host.geometry().dumbStates(), std::vector<int>{0});
    EXPECT_EQ(ES_ask_coordinates_of_point(face, &p), Geom::BadObjectCode);
    EXPECT_EQ(SO_delete_parms(NULL_TAG), Geom::BadObjectCode);
}

TEST_F(Geometry, ViewsMapModelAndViewCoordinates) {
    const tag_t top = host.views().work();
    // The work view takes slot 0 and an empty slot answers NULL_TAG; the view added below then
    // fills slot 1.
    EXPECT_EQ(DISPLAY_ask_tag_of_active_vseq(0), top);
    EXPECT_EQ(DISPLAY_ask_tag_of_active_vseq(1), NULL_TAG);
    // Looking along -X from a point at (50, 0, 0): view X is model Y, view Y is model Z.
    const Math::Matrix3 side = Math::Matrix3::FromRows({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    const tag_t right = host.views().add("Right", {50, 0, 0}, side);
    EXPECT_EQ(DISPLAY_ask_tag_of_active_vseq(1), right);
    const Point3 model{60, 2, 3};
    Point3 inView, back, viaMap505;
    MAP_model_to_view(right, &model, &inView);
    // Subtracting the view's origin from (60, 2, 3) leaves (10, 2, 3), and the dot products with
    // the three rows give 2, 3 and 10. The way back applies the transpose and adds the origin
    // again.
    expectNear(inView, {2, 3, 10});
    MAP_view_to_abs(right, &inView, &back);
    expectNear(back, model);
    map505(right, &inView, &viaMap505);
    EXPECT_EQ(viaMap505, back);
    const Point3 origin{0, 0, 0};
    EXPECT_THROW(MAP_model_to_view(NULL_TAG, &origin, &inView), Error::Exception);
}

TEST_F(Geometry, PreviewsAndHighlightsAreTrackedUntilRemoved) {
    const Point3 points[] = {{0, 0, 0}, {10, 0, 0}};
    DSS_TEMP_display_markers(points, 2, 1, 4); // outside any label
    // What is displayed from here until the label is ended carries this label and can be removed
    // in one call.
    const int label = DSS_TEMP_new_label();
    EXPECT_NE(label, 0);
    DSS_TEMP_display_polyline(points, 2, 4);
    DSS_TEMP_display_text("Solution 1 of 2", &points[1], {0, -6}, 3, 0.125, 0);
    DSS_TEMP_end_label();
    // Entries stand in the order of display: the unlabelled markers at 0, the polyline at 1 and
    // the text at 2.
    ASSERT_EQ(host.display().previews().size(), 3u);
    EXPECT_EQ(host.display().previews()[1].label, label);
    EXPECT_EQ(host.display().previews()[1].points.size(), 2u);
    const Velt::host::TempDisplay& text = host.display().previews()[2];
    EXPECT_EQ(text.text, "Solution 1 of 2");
    EXPECT_EQ(text.points, std::vector<Point3>{points[1]});
    EXPECT_EQ(text.view, (DSS_TEMP_view_spec_s{0, -6}));
    EXPECT_EQ(text.context, 3);
    EXPECT_EQ(text.height, 0.125);
    EXPECT_EQ(text.style, 0);
    // Takes away the polyline and the text together. The markers were drawn outside the label and
    // stay until the general erase.
    DSS_TEMP_delete_by_label(label);
    ASSERT_EQ(host.display().previews().size(), 1u);
    EXPECT_EQ(host.display().previews()[0].kind, "markers");
    DSS_TEMP_erase_temp_display(0);
    EXPECT_TRUE(host.display().previews().empty());

    const tag_t line = host.geometry().line({0, 0, 0}, {1, 0, 0});
    // Highlights are counted per object, so two users can highlight the same line and the first to
    // let go does not switch it off for the other.
    DSS_HILT_highlight_object(line);
    DSS_HILT_highlight_object(line);
    DSS_HILT_unhighlight_object(line);
    EXPECT_TRUE(host.display().highlighted(line)); // highlighted twice, unhighlighted once
    DSS_HILT_unhighlight_object(line);
    EXPECT_FALSE(DSS_HILT_is_highlighted(line));
    DSS_HILT_unhighlight_object(line); // once more does nothing
    EXPECT_TRUE(host.display().highlightedObjects().empty());
}

} // namespace
