// The stand-in's spline path builder, made by the route manager and driven through
// "Routing.SplinePathBuilder" and "Builder" as the library drives it: its defining points,
// settings and extensions, the control points at its ends, and the path its commit lays.
#include "SplinePathBuilderFixture.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Curve.hpp"
#include "journal/Builder.hpp"
#include "part/Undo.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

// Takes a builder from its first point to the laid path: points and settings go in through the
// interface, the commit turns them into legs and a spline, and the model is then read for the
// result. Most tests use the fixture's builder, which starts without a spline to edit. Refused and
// failed calls are checked for leaving no trace, through the point list or through snapshots of
// the model taken before and after.
TEST_F(SplinePathBuilderHost, KeepsItsPointsInOrderAndItsSettings) {
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->Part(), part);
    EXPECT_EQ(builder->Method(), Routing::SplinePathBuilder::ByPoints);
    EXPECT_EQ(add({0, 0, 0}), 0);
    EXPECT_EQ(add({100, 0, 0}), 1);
    int index = -1;
    // Only 0.001 away from the last point, which already counts as the same place.
    EXPECT_EQ(spb->AddSplinePosition(builder, {100, 0, 0.001}, &index),
              Routing::SplinePathBuilder::CoincidentPointsCode)
        << "the last point's place";
    // A picked point goes where it lengthens the path least, or at the end when appended.
    struct Case {
        const char* name;
        Point3 at;
        int placement;
        int expectedIndex;
    };
    // The rows build on each other. After (50, 10, 0) and (-40, 0, 0) have gone in there are four
    // points, so the one past the end gets index 4. The last row is 20.6 from the first point and
    // 220 from the last, yet placement 0 puts it at the end as index 5.
    const Case cases[] = {
        {"between the two", {50, 10, 0}, 1, 1},
        {"before the first", {-40, 0, 0}, 1, 0},
        {"after the last", {160, 0, 0}, 1, 4},
        {"appended although nearer the start", {-60, 5, 0}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spb->AddSplinePoint(builder, host.geometry().point(c.at), c.placement, &index), 0);
        EXPECT_EQ(index, c.expectedIndex);
        EXPECT_EQ(builder->DefiningPoints()[static_cast<std::size_t>(index)].position, c.at);
    }
    const std::vector<Point3> expected{{-40, 0, 0}, {0, 0, 0},   {50, 10, 0},
                                       {100, 0, 0}, {160, 0, 0}, {-60, 5, 0}};
    EXPECT_EQ(positions(), expected);
    EXPECT_EQ(spb->AddSplinePoint(builder, host.geometry().point({50, 10, 0}), 1, &index),
              Routing::SplinePathBuilder::CoincidentPointsCode);
    // A line is an object the builder can't take a position from, so it is refused before any
    // question of place arises.
    EXPECT_EQ(spb->AddSplinePoint(builder, host.geometry().line({0, 0, 0}, {1, 1, 1}), 1, &index),
              Geom::BadObjectCode);
    EXPECT_EQ(positions(), expected) << "refused points are not added";

    EXPECT_EQ(spb->SetSplineMethod(builder, Routing::SplinePathBuilder::ByPoles), 0);
    EXPECT_EQ(spb->SetSplineMethod(builder, 2), 1);
    // The refused method 2 has left the earlier choice standing.
    EXPECT_EQ(builder->Method(), Routing::SplinePathBuilder::ByPoles);
    EXPECT_EQ(spb->SetSplineLockToSelected(builder, true), 0);
    EXPECT_EQ(spb->SetSplineCreateTangency(builder, true), 0);
    EXPECT_TRUE(builder->LockToSelected());
    EXPECT_TRUE(builder->CreateTangency());
    EXPECT_EQ(spb->SetSplineMethod(nullptr, 1), 1);
    // Four rows and two refusals make 6. The positions added at the start go through another
    // method and are not counted here.
    EXPECT_EQ(host.journal().count("Routing.SplinePathBuilder", "AddSplinePoint"), 6u);
}

// Gives point 0 a good extension, then tries bad ones, most of them on point 1, so that a refusal
// that still wrote something would show in either place.
TEST_F(SplinePathBuilderHost, ExtensionsAreKeptPerPointAndRefusedWhenBad) {
    add({0, 0, 0});
    add({100, 0, 0});
    const tag_t direction = host.geometry().direction({}, {1, 0, 0});
    const tag_t forward = expression("10"), back = expression("0");
    ASSERT_EQ(spb->SetSplinePointExtension(builder, 0, direction, forward, back), 0);
    struct Case {
        const char* name;
        int index;
        tag_t direction, forward, back;
    };
    // Each row has a single bad argument. The last two swap the kinds of object: an expression
    // stands where a direction belongs, and a direction where an expression belongs.
    const Case refused[] = {
        {"an index past the points", 2, direction, forward, back},
        {"a negative index", -1, direction, forward, back},
        {"a direction that is no direction", 1, forward, forward, back},
        {"a length that is no expression", 1, direction, direction, back},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spb->SetSplinePointExtension(builder, c.index, c.direction, c.forward, c.back),
                  Geom::BadObjectCode);
    }
    tag_t d = 1, f = 1, b = 1;
    ASSERT_EQ(spb->AskSplinePointExtension(builder, 0, &d, &f, &b), 0);
    EXPECT_EQ(d, direction);
    EXPECT_EQ(f, forward);
    EXPECT_EQ(b, back);
    ASSERT_EQ(spb->AskSplinePointExtension(builder, 1, &d, &f, &b), 0);
    // The variable still held the direction of point 0, so reading null shows that the call
    // cleared it.
    EXPECT_EQ(d, NULL_TAG) << "the refused extensions left point 1 without one";
    EXPECT_EQ(spb->AskSplinePointExtension(builder, 2, &d, &f, &b), Geom::BadObjectCode);
}

TEST_F(SplinePathBuilderHost, CommitLaysTheExtensionLegsAndTheSplineBetweenItsEndControlPoints) {
    add({0, 0, 0});
    add({50, 40, 0});
    add({100, 50, 0});
    // The end's direction is given outward; the builder follows it in the path's sense.
    extend(0, {1, 0, 0}, "10", "0");
    // The length is an evaluated expression: 5*4 gives a leg of 20, so the spline has to end at
    // (80, 50, 0).
    extend(2, {-1, 0, 0}, "0", "5*4");
    tag_t first = NULL_TAG, last = NULL_TAG;
    // Asked before the mark and the snapshot, so the two end control points already exist in both,
    // and undoing takes back no more than the commit.
    ASSERT_EQ(spb->AskSplineEndControlPoints(builder, &first, &last), 0);
    fixtures::ExpectNear(host.model().position(first), {0, 0, 0});
    fixtures::ExpectNear(host.model().position(last), {100, 50, 0});

    const int mark = UNDO_set_mark(UNDO_visible, "Spline Path");
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    tag_t made = NULL_TAG;
    ASSERT_EQ(commit(&made), 0);
    tag_t segment = NULL_TAG;
    ASSERT_EQ(spb->AskSplineSegment(builder, &segment), 0);
    EXPECT_EQ(segment, made);
    EXPECT_EQ(builder->GetRouteSegment(), made);
    int type = 0;
    ASSERT_EQ(RM_ask_entity_type(made, &type), 0);
    EXPECT_EQ(type, EntityType::Spline);

    const std::vector<tag_t>& segments = builder->CommittedSegments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1], made);
    // The segments form a chain: the outer ends use the control points asked for earlier, and
    // neighbouring segments share one control point at each joint, so the path is connected and
    // not merely touching.
    EXPECT_EQ(fixtures::SegmentEndControlPoint(segments[0], 0), first);
    EXPECT_EQ(fixtures::SegmentEndControlPoint(segments[2], 1), last);
    EXPECT_EQ(fixtures::SegmentEndControlPoint(segments[0], 1), fixtures::SegmentEndControlPoint(made, 0));
    EXPECT_EQ(fixtures::SegmentEndControlPoint(made, 1), fixtures::SegmentEndControlPoint(segments[2], 0));
    fixtures::ExpectNear(fixtures::SegmentEnd(made, 0).first, {10, 0, 0});
    fixtures::ExpectNear(fixtures::SegmentEnd(made, 0).second, {1, 0, 0});
    fixtures::ExpectNear(fixtures::SegmentEnd(made, 1).first, {80, 50, 0});
    // The end direction was given as -X, but the tangent runs along +X, in the sense of the path,
    // and so meets the leg smoothly.
    fixtures::ExpectNear(fixtures::SegmentEnd(made, 1).second, {1, 0, 0});
    const auto* curve = Geom::Find<Geom::Curve>(made);
    // The builder works by points by default, so the curve has to pass through the middle point
    // itself.
    fixtures::ExpectNear(curve->PointAt(curve->ClosestParameter({50, 40, 0})), {50, 40, 0}, 1e-6);

    UNDO_undo_to_mark(mark);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    UNDO_delete_mark(mark);
}

// An end uses a control point already in its place, or gets one made by the builder. The test
// tells the two apart by what survives: the found one stays, the made one goes when the end moves
// or the builder is destroyed.
TEST_F(SplinePathBuilderHost, EndControlPointsAreFoundOrMadeAndTakenBackWhenNotCommitted) {
    const tag_t existing = host.model().controlPoint({0, 0, 0});
    const tag_t picked = host.geometry().point({100, 0, 0});
    int index = -1;
    ASSERT_EQ(spb->AddSplinePosition(builder, {0, 0, 0}, &index), 0);
    ASSERT_EQ(spb->AddSplinePoint(builder, picked, 0, &index), 0);
    ASSERT_EQ(spb->SetSplineLockToSelected(builder, true), 0);
    tag_t first = NULL_TAG, last = NULL_TAG;
    ASSERT_EQ(spb->AskSplineEndControlPoints(builder, &first, &last), 0);
    EXPECT_EQ(first, existing);
    EXPECT_EQ(ROUTE_get_defining_object(last), picked) << "locked to the picked point";
    tag_t again[2] = {};
    ASSERT_EQ(spb->AskSplineEndControlPoints(builder, &again[0], &again[1]), 0);
    EXPECT_EQ(again[1], last) << "asked again, the same control point";

    // A new last point moves the end: the control point made for the old one goes.
    add({150, 20, 0});
    // The former end at (100, 0, 0) is now an inner point and needs no control point, so the one
    // made for it is removed.
    ASSERT_EQ(spb->AskSplineEndControlPoints(builder, &again[0], &again[1]), 0);
    EXPECT_FALSE(host.model().exists(last));
    last = again[1];
    EXPECT_EQ(ROUTE_get_defining_object(last), NULL_TAG) << "a position locks to nothing";

    ASSERT_EQ(builders->Destroy(builder), 0);
    // Nulled so that teardown doesn't destroy the builder a second time.
    builder = nullptr;
    EXPECT_TRUE(host.model().exists(existing));
    EXPECT_FALSE(host.model().exists(last)) << "the builder's own control point goes with it";
}

TEST_F(SplinePathBuilderHost, CreateTangencyContinuesTheSegmentAtAFreeEnd) {
    const hostsim::Path path = host.model().linearPath({{-50, -50, 0}, {0, 0, 0}});
    add({0, 0, 0});
    add({100, 0, 0});
    struct Case {
        const char* name;
        bool tangency;
        bool continues;
    };
    // Both rows commit the same builder. The second commit replaces the path of the first, which
    // frees the end of the linear path for it again.
    for (const Case& c : {Case{"free", false, false}, Case{"tangent", true, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(spb->SetSplineCreateTangency(builder, c.tangency), 0);
        tag_t made = NULL_TAG;
        ASSERT_EQ(commit(&made), 0);
        EXPECT_EQ(fixtures::SegmentEndControlPoint(made, 0), path.end());
        const Vector3 along = Math::Unit(Vector3{1, 1, 0});
        // Without tangency the two points give a straight run along +X; with it the curve leaves
        // along (1, 1, 0), the way the linear path arrives. Comparing the two booleans checks both
        // outcomes in one line.
        EXPECT_EQ(Math::Norm(fixtures::SegmentEnd(made, 0).second - along) < 1e-9, c.continues);
    }
}

TEST_F(SplinePathBuilderHost, FailedCommitsLeaveTheModelAsItWas) {
    struct Case {
        const char* name;
        std::vector<Point3> points;
        const char* forward; // of point 0, along +X
        const char* scripted;
        int expected;
    };
    // In the second row the leg of 30 ends exactly on the next point, so nothing is left for the
    // spline. The third row's code is scripted and has to come back unchanged.
    const Case cases[] = {
        {"one point", {{0, 0, 0}}, nullptr, nullptr, Routing::SplinePathBuilder::TooFewPointsCode},
        {"a leg reaching the next point",
         {{0, 0, 0}, {30, 0, 0}},
         "30",
         nullptr,
         Routing::SplinePathBuilder::CoincidentPointsCode},
        {"a scripted commit failure", {{0, 0, 0}, {30, 0, 0}}, nullptr, "Builder.Commit", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(builders->Destroy(builder), 0);
        builder = create(NULL_TAG);
        for (const Point3& p : c.points)
            add(p);
        if (c.forward)
            extend(0, {1, 0, 0}, c.forward, "0");
        // Armed just before the commit, after the old builder has been destroyed and the points
        // added.
        if (c.scripted)
            host.failures().failNext(c.scripted, c.expected);
        // Taken after the points, directions and expressions are made, so the comparison covers
        // the commit alone.
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        EXPECT_EQ(commit(), c.expected);
        EXPECT_EQ(builder->GetRouteSegment(), NULL_TAG);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

TEST_F(SplinePathBuilderHost, TheRouteManagerMakesOneForAnExistingSplineOrRefusesANonCurve) {
    auto& model = host.model();
    const tag_t a = model.controlPoint({0, 0, 0}), b = model.controlPoint({90, 0, 0});
    const tag_t spline = model.spline(a, b, {false, {{30, 20, 0}, {60, -10, 0}}, {}, {}});
    // A second builder beside the fixture's own, so it has to be destroyed here; teardown knows
    // nothing of it.
    Routing::SplinePathBuilder* edit = create(spline);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->EditedSpline(), spline);
    // The two inner points and the two end control points make four, so index 2 is the second
    // inner one.
    ASSERT_EQ(edit->DefiningPoints().size(), 4u);
    EXPECT_EQ(edit->DefiningPoints()[2].position, (Point3{60, -10, 0}));
    EXPECT_EQ(builders->Destroy(edit), 0);

    // Seeded with a value that can't be mistaken for a result, to show that a refusal leaves the
    // output as it was.
    tag_t made = 77;
    EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                  ->CreateSplinePathBuilder(part, host.geometry().point({}), &made),
              Geom::BadObjectCode);
    EXPECT_EQ(made, 77u) << "nothing made";
}
