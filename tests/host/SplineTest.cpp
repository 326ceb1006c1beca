// Spline curves: the curve through defining points evaluates, projects and measures as a curve
// should, the evaluator answers for it as for lines and arcs, and it can carry a segment.
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "geom/Curve.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

// Point and unit tangent of a curve at t, as the library reads them.
struct Evaluated {
    Point3 point;
    Vector3 tangent;
};

// Wraps the evaluator's whole life, from initialize through evaluate to free, so a caller holds
// nothing afterwards. The two null outputs are vectors these tests have no use for.
Evaluated evaluate(tag_t curve, double t) {
    EVC_p_t evaluator = nullptr;
    EVC_initialize(curve, &evaluator);
    Evaluated out;
    EVC_evaluate_unit_vectors(evaluator, t, &out.point, &out.tangent, nullptr, nullptr);
    EVC_free(evaluator);
    return out;
}

// GoogleTest constructs the fixture anew for each test, so a tag made in one test means nothing in
// another.
struct Spline : ::testing::Test {
    hostsim::Host host;
};

// Collinear points must give back their straight line with the parameter in proportion to the
// distance covered, however the points are spaced.
TEST_F(Spline, PassesThroughItsPointsAndIsTheirLineWhenTheyAreCollinear) {
    struct Case {
        const char* name;
        std::vector<Point3> points;
    };
    // In the uneven case the line is 24 long and its inner points lie 3 and 21 along it. They must
    // therefore sit at knots 0.125 and 0.875, not at thirds of the range.
    const Case cases[] = {
        {"evenly spaced", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}},
        {"unevenly spaced, in space", {{0, 0, 0}, {1, 2, 2}, {7, 14, 14}, {8, 16, 16}}},
        {"two points", {{5, 5, 5}, {5, 5, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t curve = host.geometry().splineThrough(c.points);
        const Vector3 along = Math::Unit(c.points.back() - c.points.front());
        const double length = Math::Distance(c.points.front(), c.points.back());
        // Besides the ends, these parameters fall between defining points as well. In the uneven
        // case t = 0.5 must give 12 along (1/3, 2/3, 2/3), which is (4, 8, 8), a point not in the
        // list.
        for (double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            const Evaluated e = evaluate(curve, t);
            fixtures::ExpectNear(e.point, c.points.front() + along * (length * t), 1e-9);
            fixtures::ExpectNear(e.tangent, along, 1e-9);
        }
        // The concrete type is looked up because the knots are read from it. The assertion stops
        // the test before a null pointer would be used.
        const auto* spline = Geom::Find<Geom::InterpolatingSpline>(curve);
        ASSERT_NE(spline, nullptr);
        // Knot i is the parameter of defining point i, so evaluating there must give back the
        // input point.
        for (std::size_t i = 0; i < c.points.size(); ++i)
            fixtures::ExpectNear(spline->PointAt(spline->Knots()[i]), c.points[i], 1e-9);
        EXPECT_NEAR(Geom::CurveLength(*spline), length, 1e-9);
    }
}

TEST_F(Spline, SymmetricPointsGiveMirroredTangentsAndEndDirectionsAreKept) {
    // An arch over the Y axis: the end tangents mirror each other, the top is level.
    const tag_t arch = host.geometry().splineThrough({{-50, 0, 0}, {0, 40, 0}, {50, 0, 0}});
    // Both chords of the arch are equally long, about 64.03, so the middle point falls at t = 0.5.
    const Evaluated start = evaluate(arch, 0.0), top = evaluate(arch, 0.5), end = evaluate(arch, 1.0);
    // Mirroring in the Y axis negates x, and running the curve the other way negates the whole
    // vector. Together they leave x as it was and turn y round, hence the single minus sign.
    fixtures::ExpectNear(end.tangent, {start.tangent.x, -start.tangent.y, start.tangent.z}, 1e-9);
    EXPECT_GT(start.tangent.y, 0.0);
    fixtures::ExpectNear(top.point, {0, 40, 0}, 1e-9);
    fixtures::ExpectNear(top.tangent, {1, 0, 0}, 1e-9);

    // Given end directions (of any length) are the unit tangents at the ends.
    const tag_t hook =
        host.geometry().splineThrough({{0, 0, 0}, {100, 0, 0}}, Vector3{0, 3, 0}, Vector3{0, 0, -2});
    // The directions went in with lengths 3 and 2 and come out with length 1: {0, 3, 0} is read
    // back as {0, 1, 0}. The end point is checked too, since a bent end must still reach its
    // point.
    fixtures::ExpectNear(evaluate(hook, 0.0).tangent, {0, 1, 0}, 1e-9);
    fixtures::ExpectNear(evaluate(hook, 1.0).tangent, {0, 0, -1}, 1e-9);
    fixtures::ExpectNear(evaluate(hook, 1.0).point, {100, 0, 0}, 1e-9);
}

TEST_F(Spline, ProjectsPointsOntoItselfAndMeasuresItsLength) {
    // A quarter circle of radius 100 through five of its points, leaving and arriving along its
    // tangents: close to the circle, so the circle's values are the known answers.
    std::vector<Point3> points;
    // Four equal steps of 22.5 degrees give five points from (100, 0, 0) to (0, 100, 0). The
    // second one, points[1], is at Pi / 8, which the first projection case relies on.
    for (int i = 0; i <= 4; ++i) {
        const double a = Math::Pi / 2 * i / 4;
        points.push_back({100 * std::cos(a), 100 * std::sin(a), 0});
    }
    // The directions are the circle's own tangents at 0 and 90 degrees for a counterclockwise run.
    // Without them the ends would not be held to the circle's directions, and the tolerances below
    // assume that they are.
    const tag_t quarter = host.geometry().splineThrough(points, Vector3{0, 1, 0}, Vector3{-1, 0, 0});
    EVC_p_t evaluator = nullptr;
    EVC_initialize(quarter, &evaluator);
    EXPECT_EQ(EVC_ask_curve_type(evaluator), EVC_TYPE_SPLINE);
    // Starts outside the expected range, so limits that were left unwritten could not pass for 0
    // and 1.
    double limits[2] = {-1, -1};
    EVC_ask_curve_limits(evaluator, limits);
    EXPECT_EQ(limits[0], 0.0);
    EXPECT_EQ(limits[1], 1.0);
    double length = 0;
    EVC_ask_arc_length(evaluator, 0.0, 1.0, &length);
    // A quarter of a circle of radius 100 is 100 * Pi / 2, about 157.08. The tolerance leaves room
    // for the spline not being an exact circle.
    EXPECT_NEAR(length, 50 * Math::Pi, 0.05);

    struct Case {
        const char* name;
        Point3 from;
        Point3 nearest; // within the spline's distance from the circle
        double tolerance;
        bool inside; // off the ends: the foot is square to the curve
    };
    const auto onCircle = [](double radius, double angle) {
        return Point3{radius * std::cos(angle), radius * std::sin(angle), 0};
    };
    // The tolerance follows from what the answer is known from. The ends are exact defining points
    // and get 1e-9, while 0.3 radians lies between the points at 0 and Pi / 8, where the spline
    // may stray from the circle, and gets 0.15.
    const Case cases[] = {
        {"a defining point, from just outside", onCircle(101, Math::Pi / 8), points[1], 1e-3, true},
        {"between points, from the centre side", onCircle(50, 0.3), onCircle(100, 0.3), 0.15, true},
        {"beyond the start", {120, -30, 0}, points.front(), 1e-9, false},
        {"beyond the end, above the plane", {-40, 110, 25}, points.back(), 1e-9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t = -1;
        Point3 closest;
        // Gives both the parameter and the point of the foot. The evaluation that follows checks
        // that the two belong together.
        EVC_ask_closest_point(evaluator, &c.from, &t, &closest);
        fixtures::ExpectNear(closest, c.nearest, c.tolerance);
        Point3 again;
        Vector3 tangent;
        EVC_evaluate_unit_vectors(evaluator, t, &again, &tangent, nullptr, nullptr);
        fixtures::ExpectNear(again, closest, 1e-12);
        // Squareness holds at a foot within the curve, but not where the answer is held at an end.
        // From (120, -30, 0) the offset to the start is (20, -30, 0), which is far from square to
        // the tangent (0, 1, 0) there.
        if (c.inside) {
            EXPECT_NEAR(Math::Dot(Math::Unit(c.from - closest), tangent), 0.0, 1e-6);
        }
    }
    // One evaluator serves the length check and all the cases, so it may be freed no earlier than
    // here.
    EVC_free(evaluator);
}

// A spline of many short pieces is measured as closely as one of few: quadrature spread across
// the knots of a thousand pieces misses the length by more than the length tolerance.
TEST_F(Spline, MeasuresALongSplinePieceByPiece) {
    // The same zigzag, with y going between 0 and 4, is measured with few and with many points, so
    // that a fault depending on the number of pieces shows up in the larger run.
    for (int n : {10, 1000}) {
        SCOPED_TRACE(n);
        std::vector<Point3> points;
        for (int i = 0; i < n; ++i)
            points.push_back({10.0 * i, (i % 2) * 4.0, 0});
        const auto* spline = Geom::Find<Geom::Curve>(host.geometry().splineThrough(points));
        // The reference: chords of a fine sampling of every piece.
        const auto& knots = dynamic_cast<const Geom::InterpolatingSpline*>(spline)->Knots();
        // An index into the knots, not a parameter. With ten knots it is 4, so the first half
        // consists of pieces 0 to 3 and the second of the remaining five.
        const std::size_t middle = (knots.size() - 1) / 2;
        double chords = 0.0, firstHalf = 0.0;
        for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
            // A sum of chords falls short of the arc, but the shortfall shrinks with the square of
            // the step, so a fine sampling is good enough for the relative 1e-6 demanded below.
            constexpr int kSamples = 400;
            for (int k = 0; k < kSamples; ++k) {
                const double a = knots[i] + (knots[i + 1] - knots[i]) * k / kSamples;
                const double b = knots[i] + (knots[i + 1] - knots[i]) * (k + 1) / kSamples;
                chords += Math::Distance(spline->PointAt(a), spline->PointAt(b));
            }
            // After piece i the sum reaches knot i + 1, so this keeps the length from the start up
            // to the middle knot.
            if (i + 1 == middle)
                firstHalf = chords;
        }
        EXPECT_NEAR(Geom::CurveLength(*spline), chords, 1e-6 * chords);
        EXPECT_NEAR(Geom::CurveLength(*spline, 0.0, knots[middle]), firstHalf, 1e-6 * chords);
        // The two partial lengths must add up to the whole, and both are held to the tolerance of
        // the full length.
        EXPECT_NEAR(Geom::CurveLength(*spline, knots[middle], 1.0), chords - firstHalf, 1e-6 * chords);
    }
}

TEST_F(Spline, TellsTheNearerEndOfACurve) {
    const tag_t spline = host.geometry().splineThrough({{0, 0, 0}, {50, 30, 0}, {100, 0, 0}});
    const tag_t line = host.geometry().line({0, 0, 0}, {0, 0, 80});
    const tag_t point = host.geometry().point({1, 1, 1});
    struct Case {
        const char* name;
        tag_t curve;
        Point3 near;
        int expected;
    };
    // Expected is 1 for the start, 2 for the end and 0 for an object that is no curve. The point
    // (10, 0, 40) is equally far from both ends of the line, which fixes that a tie goes to the
    // start.
    const Case cases[] = {
        {"spline, by its start", spline, {-5, 2, 0}, 1},
        {"spline, by its end", spline, {90, 5, 3}, 2},
        {"line, half way: the start", line, {10, 0, 40}, 1},
        {"line, by its end", line, {0, 0, 79}, 2},
        {"not a curve", point, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(em21(c.curve, &c.near), c.expected);
    }
}

TEST_F(Spline, RefusesShapesNoSplineTakesAndMakesNothing) {
    // Counted before the first attempt and compared after the last, so an object left behind by a
    // refused spline would show as a difference.
    const std::size_t before = OM::LiveObjects().size();
    struct Case {
        const char* name;
        std::vector<Point3> points;
        std::optional<Vector3> start;
    };
    // Here nullopt leaves the start direction out, which is allowed, while Vector3{} gives one
    // that has no length to take a direction from.
    const Case cases[] = {
        {"one point", {{0, 0, 0}}, std::nullopt},
        {"coinciding neighbours", {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, std::nullopt},
        {"a zero end direction", {{0, 0, 0}, {10, 0, 0}}, Vector3{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            host.geometry().splineThrough(c.points, c.start);
            // Reached only when the call returns normally, which would mean that the shape was
            // accepted.
            ADD_FAILURE() << "made a spline";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), Geom::BadObjectCode);
        }
    }
    EXPECT_EQ(OM::LiveObjects().size(), before);
}

TEST_F(Spline, CarriesASegmentBetweenControlPointsByPointsOrByPoles) {
    auto& model = host.model();
    const tag_t a = model.controlPoint({0, 0, 0});
    const tag_t b = model.controlPoint({100, 0, 0});
    struct Case {
        const char* name;
        host::SplineShape shape;
        Point3 through; // a point the curve passes through or near
    };
    // The leading flag chooses how the inner points are read. As a point, (50, 20, 0) lies on the
    // curve. As a pole, (50, 40, 0) only pulls the curve, which passes below it at 95 / 3, about
    // 31.67.
    const Case cases[] = {
        {"by points", {false, {{50, 20, 0}}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}, {50, 20, 0}},
        {"by poles", {true, {{50, 40, 0}}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}, {50, 95.0 / 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t segment = model.spline(a, b, c.shape);
        int type = 0;
        ASSERT_EQ(RM_ask_entity_type(segment, &type), 0);
        EXPECT_EQ(type, EntityType::Spline);
        EXPECT_TRUE(ROUTE_is_segment(segment));
        EXPECT_EQ(fixtures::SegmentEndControlPoint(segment, 0), a);
        EXPECT_EQ(fixtures::SegmentEndControlPoint(segment, 1), b);
        fixtures::ExpectNear(fixtures::SegmentEnd(segment, 0).first, {0, 0, 0});
        // Both ends give the direction in which the curve runs, not one pointing away from the
        // segment: up when leaving a, down when arriving at b.
        fixtures::ExpectNear(fixtures::SegmentEnd(segment, 0).second, {0, 1, 0});
        fixtures::ExpectNear(fixtures::SegmentEnd(segment, 1).first, {100, 0, 0});
        fixtures::ExpectNear(fixtures::SegmentEnd(segment, 1).second, {0, -1, 0});
        const auto* curve = Geom::Find<Geom::Curve>(segment);
        // Projects the expected point onto the curve and asks for the same point back, which
        // proves that the curve passes through it without knowing its parameter.
        fixtures::ExpectNear(curve->PointAt(curve->ClosestParameter(c.through)), c.through, 1e-6);
        // The control points are 100 apart, so a curve that bulges between them must be longer
        // than that.
        EXPECT_GT(Routing::GetSegmentLength(segment), 100.0);
    }
    // The segments of both cases stay in the model, so control point a ends up with two.
    EXPECT_EQ(model.segmentsAt(a).size(), 2u);
}

} // namespace
