// Model edits move geometry: a control point carries the segments, ports and stock ports on it,
// a transform moves a set rigidly, and both are taken back by undo.
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "journal/Builder.hpp"
#include "part/Undo.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteSearch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

// Checks how route geometry answers edits through the simulated host: control points are moved one
// at a time with model.move and sets of objects with model.transform. The tests build a small
// model, note positions, tangents and routing results, make the edit, and compare with values
// worked out by hand. Four of them set an undo mark and take a model snapshot before the edit,
// then undo to the mark and expect no difference from the snapshot. Refused edits must throw and
// leave the model equal to its snapshot without any undo. Table-driven tests that loop over cases
// reset the host at the start of a pass, so tags from one pass must not be carried into the next.
struct Move : ::testing::Test {
    hostsim::Host host;
    // Bound from host, so it must stay declared after it. Some tests call host.reset() and go on
    // using this reference, which needs the model object to outlive a reset.
    hostsim::Model& model = host.model();
};

// Compares each coordinate within 1e-9, since moved points come out of floating-point arithmetic.
// The type of the first argument picks this overload or the vector one, which lets callers write
// the expected value as a bare braced list.
void expectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}
void expectNear(const Vector3& a, const Vector3& b) { expectNear(Math::AsPoint(a), Math::AsPoint(b)); }

// Asks the segment itself for its end, 0 for the start and 1 for the far end, rather than the
// control point there, so the tests see whether the curve really followed. A failing query is
// recorded with EXPECT, because ASSERT cannot be used in a function that returns a value.
Point3 endPoint(tag_t segment, int end, Vector3* direction = nullptr) {
    Point3 at;
    Vector3 dir;
    double t = 0;
    EXPECT_EQ(ROUTE_ask_segment_end_props(segment, end, &at, &dir, &t), 0);
    if (direction)
        *direction = dir;
    return at;
}

// Runs a default routing search from one object. Callers compare the lists before and after an
// edit with ==, so the same tags must come back in the same groups and the same order.
std::vector<std::vector<tag_t>> routing(tag_t from) {
    ROUTE_result_lists_t results;
    ROUTE_find_route_objects(Routing::SearchRouting, from, NULL_TAG, Routing::RouteTypesDefault, nullptr,
                             false, &results);
    return results;
}

} // namespace

TEST_F(Move, ControlPointCarriesItsSegmentsPortsAndStockPorts) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(2)});
    // Stands 2 beyond the path's end, which is at (100,50,80). The gap shows later whether the
    // port keeps its offset or is snapped onto the control point.
    const tag_t port = model.port({100, 50, 82}, {0, 0, 1});
    model.connect(port, path.end());
    // Searching before the edit matters: a search that kept its adjacency from here would be
    // exposed by the second search after the move.
    const auto searchBefore = routing(path.start());
    const auto version = model.version();

    // Set before both moves, so one undo takes them back together.
    const int mark = UNDO_set_mark(UNDO_visible, "move");
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    model.move(path.end(), {100, 80, 80});
    model.move(path.controlPoint(2), {100, 50, 0}); // moved onto itself: nothing changes

    expectNear(model.position(path.end()), {100, 80, 80});
    expectNear(endPoint(path.segment(2), 0), {100, 50, 0});
    Vector3 along;
    expectNear(endPoint(path.segment(2), 1, &along), {100, 80, 80});
    // The segment now runs from (100,50,0) to (100,80,80), so its direction is the unit vector of
    // the difference (0,30,80).
    expectNear(along, Math::Unit(Vector3{0, 30, 80}));
    // The stock's far port stands at the new end along the new tangent; the near one stays.
    const std::vector<tag_t> ports = model.stockPorts(stock);
    expectNear(model.position(ports[1]), {100, 80, 80});
    expectNear(Geom::Find<ROUTE_port>(ports[1])->GetAlignVector(), Math::Unit(Vector3{0, 30, 80}));
    expectNear(model.position(ports[0]), {100, 50, 0});
    // The connected port keeps its offset from the control point and its direction.
    expectNear(model.position(port), {100, 80, 82});
    expectNear(Geom::Find<ROUTE_port>(port)->GetAlignVector(), {0, 0, 1});
    // The stretched length is the square root of 900 + 6400, about 85.44, where it was 80 before
    // the move.
    EXPECT_NEAR(Routing::GetSegmentLength(path.segment(2)), std::sqrt(30.0 * 30 + 80 * 80), 1e-9);
    tag_t closest = NULL_TAG;
    Point3 nearest;
    // Lies about 3.5 from the moved last segment and about 76 from the middle one, so the expected
    // answer is clear of rounding.
    const Point3 probe{100, 80, 70};
    const tag_t segments[] = {path.segment(1), path.segment(2)};
    ASSERT_EQ(RSS_get_closest_point_on_segments(2, segments, &probe, true, &closest, &nearest, nullptr), 0);
    EXPECT_EQ(closest, path.segment(2));
    // The connectivity is unchanged, and the search answers from a rebuilt adjacency.
    EXPECT_NE(model.version(), version);
    EXPECT_EQ(routing(path.start()), searchBefore);

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

namespace {
// One move of one end of the quarter arc. The test derives the end that must stay from movedEnd.
struct ArcCase {
    const char* name;
    int movedEnd; // 0: the arc's start control point, 1: its end
    Point3 to;
    const char* refusal; // null when the arc follows
};

// The arc that follows is fixed by the kept end, the tangent there and the new point. With
// (50,0,0) kept and its tangent along y, the centre lies on the x axis: moving the end to
// (0,100,0) puts it at (-75,0,0) with radius 125, and (30,40,0) is still on the old circle of
// radius 50. A new point on the line x = 50 has no such circle, which is why (50,70,0) and the
// fixed end itself are refused.
const ArcCase kArcCases[] = {
    {"end further round", 1, {0, 100, 0}, nullptr},
    {"end pulled in", 1, {30, 40, 0}, nullptr},
    {"end past the half circle", 1, {-40, 60, 0}, nullptr},
    {"start moved", 0, {60, -20, 0}, nullptr},
    {"end off the plane", 1, {0, 100, 5}, "the new point is off the arc's plane"},
    {"end onto the fixed tangent", 1, {50, 70, 0}, "the new point is on the tangent line of the other end"},
    {"end onto the fixed end", 1, {50, 0, 0}, "the new point is on the tangent line of the other end"},
};
} // namespace

// For accepted moves the test does not compare with a stored curve. It checks the conditions that
// define the result: same point and tangent at the kept end, the other end at the target, the same
// plane, and a centre one radius away from both ends.
TEST_F(Move, AnArcKeepsItsPlaneAndItsTangentAtTheEndThatStays) {
    for (const ArcCase& c : kArcCases) {
        SCOPED_TRACE(c.name);
        host.reset();
        // A quarter circle about the origin from (50,0,0) to (0,50,0).
        const tag_t a = model.controlPoint({50, 0, 0});
        const tag_t b = model.controlPoint({0, 50, 0});
        const tag_t arc = model.arc(a, b, {0, 0, 0});
        const tag_t moved = c.movedEnd == 0 ? a : b;
        // Turns 0 into 1 and 1 into 0, giving the end opposite the moved one.
        const int fixedEnd = 1 - c.movedEnd;
        Vector3 fixedTangent;
        const Point3 fixedPoint = endPoint(arc, fixedEnd, &fixedTangent);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();

        if (c.refusal) {
            // A plain try block instead of EXPECT_THROW, because the code and the full message are
            // checked too. If nothing is thrown, ADD_FAILURE reports it.
            try {
                model.move(moved, c.to);
                ADD_FAILURE() << "the move was not refused";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), Geom::BadObjectCode);
                EXPECT_EQ(e.Message(), "Segment " + std::to_string(arc) +
                                           " cannot follow its control point: " + c.refusal);
            }
            // No undo comes first: a refused move must leave no trace by itself.
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            continue;
        }
        model.move(moved, c.to);
        Vector3 tangent;
        expectNear(endPoint(arc, fixedEnd, &tangent), fixedPoint);
        expectNear(tangent, fixedTangent);
        expectNear(endPoint(arc, c.movedEnd), c.to);
        // Looked up again under the old tag, so the arc must keep its tag when its geometry
        // changes. The null check is an ASSERT because the lines after it dereference the pointer.
        auto* curve = Geom::Find<Geom::Arc>(arc);
        ASSERT_NE(curve, nullptr);
        // The absolute value accepts a normal along +z or -z, as either describes the same plane.
        EXPECT_NEAR(std::fabs(Math::Dot(curve->Normal(), {0, 0, 1})), 1.0, 1e-12);
        EXPECT_NEAR(Math::Distance(curve->Centre(), fixedPoint), curve->Radius(), 1e-9);
        EXPECT_NEAR(Math::Distance(curve->Centre(), c.to), curve->Radius(), 1e-9);
    }
}

// The set names a stock over the first two segments and a component connected to the path's start.
// The third segment is left out but shares a control point with the set, so one of its ends moves
// and the other stays. The start is reached through both the stock and the component's port, which
// would show a transform applied twice.
TEST_F(Move, TransformMovesTheSetRigidlyAndStretchesWhatHangsOutside) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(0), path.segment(1)});
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    const tag_t child = model.component(elbow.part, elbow.component);
    // The port of a component nested in the elbow, to check that the transform reaches down to
    // children.
    const tag_t childPort = model.occurrence(elbow.ports[1], child);
    model.connect(elbow.portOccurrences[0], path.start());
    const auto searchBefore = routing(path.start());
    Math::Transform t;
    t.rotation = Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2);
    t.translation = {10, 0, 0};
    const std::vector<tag_t> stockPorts = model.stockPorts(stock);
    std::vector<Point3> oldPositions;
    // The order must match the list in the loop after the transform, which pairs old and new
    // positions by a running index.
    for (tag_t tag : {path.controlPoint(0), path.controlPoint(1), path.controlPoint(2), stockPorts[0],
                      stockPorts[1], elbow.portOccurrences[1], childPort})
        oldPositions.push_back(model.position(tag));
    const Point3 unmoved = model.position(path.end());

    const int mark = UNDO_set_mark(UNDO_visible, "transform");
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    model.transform({stock, elbow.component}, t);

    std::size_t i = 0;
    for (tag_t tag : {path.controlPoint(0), path.controlPoint(1), path.controlPoint(2), stockPorts[0],
                      stockPorts[1], elbow.portOccurrences[1], childPort}) {
        SCOPED_TRACE(tag);
        expectNear(model.position(tag), t.Apply(oldPositions[i++]));
    }
    // The port connected to the moved start moved once, with the component.
    expectNear(model.position(elbow.portOccurrences[0]), t.Apply({200, 0, 0}));
    // A direction is turned but not shifted, hence ApplyVector rather than Apply.
    expectNear(Geom::Find<ROUTE_port>(elbow.portOccurrences[1])->GetAlignVector(), t.ApplyVector({0, 1, 0}));
    auto* component = Geom::Find<Assy::PartOccurrence>(elbow.component);
    expectNear(component->AbsolutePlacement().Apply({0, 0, 0}), t.Apply({200, 0, 0}));
    expectNear(Geom::Find<Assy::PartOccurrence>(child)->AbsolutePlacement().Apply({0, 0, 0}),
               t.Apply({200, 0, 0}));
    // Moved segments keep their lengths; the one left outside stretches to its moved end.
    EXPECT_NEAR(Routing::GetSegmentLength(path.segment(0)), 100.0, 1e-9);
    EXPECT_NEAR(Routing::GetSegmentLength(path.segment(1)), 50.0, 1e-9);
    expectNear(endPoint(path.segment(2), 0), t.Apply({100, 50, 0}));
    expectNear(endPoint(path.segment(2), 1), unmoved);
    EXPECT_EQ(routing(path.start()), searchBefore);

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

// Several sets mix a good object with a bad one, so a transform that edits as it goes and then
// fails on the later tag would leave a difference. One snapshot serves all cases, because each
// must leave the model as it found it.
TEST_F(Move, RefusedMovesChangeNothing) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(0)});
    const tag_t body = model.stockBodies(stock)[0];
    const tag_t arcEnd = model.controlPoint({125, 0, 25});
    // A quarter circle of radius 25 from (100,0,0) to (125,0,25), lying in the plane y = 0. It
    // hangs on the second control point, which the first segment also uses.
    model.arc(path.controlPoint(1), arcEnd, {100, 0, 25}, {0, 1, 0});
    Math::Transform lift;
    // Moves along y, at right angles to the arc's plane. Transforming the first segment would take
    // the arc's start to y = 10 while its other end stays at y = 0.
    lift.translation = {0, 10, 0};
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    // The lambdas capture the locals by reference, which holds because they are called in the loop
    // below, inside the same scope.
    struct Refusal {
        const char* name;
        std::function<void()> move;
    } const refusals[] = {
        {"a body",
         [&] {
             model.transform({path.segment(1), body}, lift);
         }},
        {"the root part occurrence", [&] { model.transform({ASSY_ask_root_part_occ()}, lift); }},
        {"an unknown tag",
         [&] {
             model.transform({path.start(), 99999}, lift);
         }},
        {"a move of no control point",
         [&] {
             model.move(path.segment(0), {1, 2, 3});
         }},
        // The arc's plane is y = 0; the lift takes its start off the plane.
        {"an arc that cannot follow", [&] { model.transform({path.segment(0)}, lift); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(r.move(), Error::Exception);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

namespace {
enum class PortKind { Free, OtherStock, Component };
enum class Motion { MoveControlPoint, TransformSegment, TransformComponent };

// follows tells whether the port shifts with the motion. It says nothing about the control point,
// whose expected place the test works out from the motion.
struct CarryCase {
    const char* name;
    PortKind kind;
    Motion motion;
    bool follows;
};

const CarryCase kCarryCases[] = {
    {"a free port, its control point moved", PortKind::Free, Motion::MoveControlPoint, true},
    {"a free port, its segment transformed", PortKind::Free, Motion::TransformSegment, true},
    {"another stock's port, its control point moved", PortKind::OtherStock, Motion::MoveControlPoint, true},
    {"another stock's port, its segment transformed", PortKind::OtherStock, Motion::TransformSegment, true},
    {"a component's port, its control point moved", PortKind::Component, Motion::MoveControlPoint, false},
    {"a component's port, its segment transformed", PortKind::Component, Motion::TransformSegment, false},
    {"a component's port, its component transformed", PortKind::Component, Motion::TransformComponent, true},
};
} // namespace

// A port on a component gets its place from that component, so moving the control point leaves it
// behind, while a free port or another stock's port is carried along. The connection must survive
// in all cases, even when port and control point end up apart.
TEST_F(Move, AConnectedPortFollowsItsControlPointUnlessItIsFixedToAComponent) {
    const Vector3 by{0, 30, 0};
    for (const CarryCase& c : kCarryCases) {
        SCOPED_TRACE(c.name);
        host.reset();
        const hostsim::Path path = fixtures::ThreeSegmentPath(model);
        const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
        tag_t port = NULL_TAG;
        switch (c.kind) {
        case PortKind::Free:
            port = model.port({100, 50, 82}, {0, 0, 1});
            break;
        case PortKind::OtherStock:
            // Taken from a separate path at x = 300, so its own stock and segments are not part of
            // the edit.
            port = model.stockPorts(model.stock(model.linearPath({{300, 0, 0}, {300, 100, 0}}).segments))[0];
            break;
        case PortKind::Component:
            port = elbow.portOccurrences[0];
            break;
        }
        model.connect(port, path.end());
        // Read after connecting, so the comparison covers the edit alone and not anything the
        // connection may have changed.
        const Point3 old = model.position(port);
        const Vector3 align = Geom::Find<ROUTE_port>(port)->GetAlignVector();
        const Point3 end = model.position(path.end());
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        const int mark = UNDO_set_mark(UNDO_visible, c.name);

        Math::Transform shift;
        shift.translation = by;
        switch (c.motion) {
        case Motion::MoveControlPoint:
            model.move(path.end(), end + by);
            break;
        case Motion::TransformSegment:
            // Shifts both ends of the last segment, so the middle one stretches from 50 to 80.
            // Moving the control point instead tilts the last segment.
            model.transform({path.segment(2)}, shift);
            break;
        case Motion::TransformComponent:
            model.transform({elbow.component}, shift);
            break;
        }
        // Transforming the component carries its port but not the control point, which stays where
        // it was.
        expectNear(model.position(path.end()), c.motion == Motion::TransformComponent ? end : end + by);
        expectNear(model.position(port), c.follows ? old + by : old);
        // The shift has no rotation, and the port keeps its direction even where the move of the
        // control point tilts the segment.
        expectNear(Geom::Find<ROUTE_port>(port)->GetAlignVector(), align);
        EXPECT_EQ(Geom::Find<ROUTE_port>(port)->GetControlPoint(), path.end()) << "still connected";
        if (c.kind == PortKind::Component) {
            // Where its component puts it.
            const auto* component = Geom::Find<Assy::PartOccurrence>(elbow.component);
            // The part's own port, put through the component's placement, must give the
            // occurrence's position. This holds whether or not the component moved.
            expectNear(model.position(port),
                       component->AbsolutePlacement().Apply(model.position(elbow.ports[0])));
        }

        ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

namespace {
// The point is made by a function and not stored as a tag, because the host is reset before each
// use and the point must belong to the fresh model.
struct DefiningCase {
    const char* name;
    // The point picked for the path's first control point, at the origin.
    std::function<tag_t(hostsim::Host&)> point;
    bool follows;
};

// The two points that depend on a line stay at the origin when the control point leaves; the plain
// one goes with it.
const DefiningCase kDefiningCases[] = {
    {"a plain point",
     [](hostsim::Host& h) {
         return h.geometry().point({0, 0, 0});
     },
     true},
    {"a point on a curve",
     [](hostsim::Host& h) {
         return h.geometry().pointOnCurve(h.geometry().line({0, -10, 0}, {0, 10, 0}), {0, 0, 0});
     },
     false},
    {"a point made on another object",
     [](hostsim::Host& h) {
         return h.model().point({0, 0, 0}, h.geometry().line({0, -10, 0}, {0, 10, 0}));
     },
     false},
};
} // namespace

// Each kind of point is tried with a direct move and with a transform, as both edits must treat
// the defining point alike.
TEST_F(Move, AControlPointTakesAlongThePlainPointItIsDefinedBy) {
    for (const DefiningCase& c : kDefiningCases) {
        for (const bool byTransform : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byTransform ? ", transformed" : ", moved"));
            host.reset();
            auto* lpb = JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
            // Fetched after the reset on each pass, so that it belongs to the current state of the
            // host.
            Routing::LinearPathBuilder* builder = host.pathCreation().builder();
            const tag_t picked[] = {c.point(host), host.geometry().point({50, 0, 0})};
            for (std::size_t i = 0; i < 2; ++i) {
                tag_t preview = NULL_TAG;
                // The preview is created first, at the picked point's position, because its tag is
                // needed to attach the defining point in the next call.
                ASSERT_EQ(lpb->AddPreviewControlPoint(builder, host.geometry().position(picked[i]), &preview),
                          0);
                ASSERT_EQ(lpb->SetControlPointDefiningPoint(builder, preview, picked[i]), 0);
            }
            tag_t made = NULL_TAG;
            ASSERT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &made), 0);
            tag_t ends[2] = {};
            ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(made, ends), 0);
            // Confirms that the segment's first end is the one defined by the first picked point.
            // The checks below rely on that order.
            ASSERT_EQ(ROUTE_get_defining_object(ends[0]), picked[0]);
            // Taken after the commit, so the undo is expected to return to the finished path and
            // not to the model before it was built.
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            const int mark = UNDO_set_mark(UNDO_visible, c.name);

            const Vector3 by{0, 0, 20};
            if (byTransform) {
                Math::Transform lift;
                lift.translation = by;
                model.transform({ends[0]}, lift);
            } else {
                model.move(ends[0], Point3{0, 0, 0} + by);
            }
            expectNear(model.position(ends[0]), Point3{0, 0, 0} + by);
            expectNear(host.geometry().position(picked[0]),
                       c.follows ? Point3{0, 0, 0} + by : Point3{0, 0, 0});
            // The second control point was not in the edit, so its plain defining point must not
            // move either.
            expectNear(host.geometry().position(picked[1]), {50, 0, 0});

            ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        }
    }
}
