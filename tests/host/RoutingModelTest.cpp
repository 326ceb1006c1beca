// The routing model and the assembly answer every query from one consistent model.
#include "base/SMFormat.hpp"
#include "control/hostsim.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/Route.hpp"
#include "ui/Application.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

struct RoutingModel : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
};

// Asks for the type in two ways and expects agreement, so each use also checks that the two
// queries don't drift apart. The start value -1 shows up if the first query writes nothing.
int entityType(tag_t tag) {
    int type = -1;
    RM_ask_entity_type(tag, &type);
    EXPECT_EQ(ES_ask_entity_type(tag), type) << "the two questions of the type agree";
    return type;
}

// Takes over an array the host allocated: copies it and frees it at once. The caller must not use
// the pointer afterwards. This is what keeps the memory check in the stock test at zero.
std::vector<tag_t> taken(int count, tag_t* array) {
    std::vector<tag_t> out(array, array + count);
    SM_free(array);
    return out;
}

// Asks for stock of every kind on the segment, unlike ES_ROUTE_ask_segment_stock, which leaves
// overstock out.
std::vector<tag_t> allStocks(tag_t segment) {
    int n = 0;
    tag_t* stocks = nullptr;
    EXPECT_EQ(ROUTE_ask_segment_all_stocks(segment, &n, &stocks), 0);
    return taken(n, stocks);
}

// For coordinates that went through a rotation or an arc, where exact equality would fail on
// rounding. Points that are merely stored are compared with == elsewhere.
void expectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

} // namespace

TEST_F(RoutingModel, PathSegmentsShareTheirControlPoints) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    ASSERT_EQ(path.segments.size(), 3u);
    // The end of segment i and the start of segment i + 1 must be the same tag, not two control
    // points at one place; otherwise the path would fall apart for any search along it.
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
        SCOPED_TRACE(i);
        tag_t ends[2] = {};
        ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(path.segment(i), ends), 0);
        EXPECT_EQ(ends[0], path.controlPoint(i));
        EXPECT_EQ(ends[1], path.controlPoint(i + 1));
        EXPECT_TRUE(ROUTE_is_segment(path.segment(i)));
        EXPECT_EQ(entityType(path.segment(i)), 3);
        EXPECT_EQ(PART_ask_part_of_object(path.segment(i)), model.workPart());
    }
    auto* joint = Geom::Find<ROUTE_control_point>(path.controlPoint(1));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(entityType(joint->Tag()), 220);
    // The inner control point lists both segments that meet there, in path order.
    EXPECT_EQ(joint->AskSegments(), (std::vector<tag_t>{path.segment(0), path.segment(1)}));
    EXPECT_EQ(joint->GetPosition(), (Point3{100, 0, 0}));
    EXPECT_FALSE(ROUTE_is_segment(path.controlPoint(0)));
    EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(1)), 50.0);
    // An object that is no segment has length 0 instead of raising an error, so a caller can't
    // tell it from an empty segment by the length.
    EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.controlPoint(1)), 0.0);

    Point3 at;
    Vector3 dir;
    double t = -1;
    // End 1 is the far end. The segment climbs from (100, 50, 0) to (100, 50, 80), so the
    // direction is +Z and the parameter 1. There are just the ends 0 and 1; index 2 is refused
    // below, and so is a control point.
    ASSERT_EQ(ROUTE_ask_segment_end_props(path.segment(2), 1, &at, &dir, &t), 0);
    EXPECT_EQ(at, (Point3{100, 50, 80}));
    EXPECT_EQ(dir, (Vector3{0, 0, 1}));
    EXPECT_EQ(t, 1.0);
    EXPECT_NE(ROUTE_ask_segment_end_props(path.segment(2), 2, &at, &dir, &t), 0);
    EXPECT_NE(ROUTE_ask_segment_end_props(path.controlPoint(0), 0, &at, &dir, &t), 0);
}

// The arc about the origin runs from angle 0 to -90 degrees. The short way is a quarter turn, 100
// * pi / 2 or about 157.08; going the long way round would give about 471.24. Moving clockwise, it
// arrives at (0, -100, 0) heading along -X, which the last check pins down.
TEST_F(RoutingModel, ArcSegmentTurnsTheShortWayBetweenItsControlPoints) {
    const tag_t a = model.controlPoint({100, 0, 0});
    const tag_t b = model.controlPoint({0, -100, 0});
    const tag_t arc = model.arc(a, b, {0, 0, 0});
    EXPECT_EQ(entityType(arc), 5);
    EXPECT_NEAR(Routing::GetSegmentLength(arc), 100.0 * Math::Pi / 2, 1e-9);
    Point3 at;
    Vector3 dir;
    double t = 0;
    ASSERT_EQ(ROUTE_ask_segment_end_props(arc, 1, &at, &dir, &t), 0);
    expectNear(at, {0, -100, 0});
    expectNear(Math::AsPoint(dir), {-1, 0, 0});
}

TEST_F(RoutingModel, StockCoversItsSegmentsWithBodiesAndPorts) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(0), path.segment(1)}, ROUTE_cross_section::Circle(12.5));
    // Laid over segment 1, which the plain stock covers too, so that the queries below have two
    // kinds of stock to keep apart.
    const tag_t overstock =
        model.stock({path.segment(1)}, ROUTE_cross_section::Circle(14.0), Routing::StockKind::Overstock);
    EXPECT_EQ(entityType(stock), 224);
    EXPECT_EQ(ROUTE_ask_object_stock(stock), stock) << "a stock is its own";

    const std::vector<tag_t> bodies = model.stockBodies(stock);
    // One body for each covered segment. Every body leads back to its stock, and the host query
    // returns the same bodies in the same order as the model.
    ASSERT_EQ(bodies.size(), 2u);
    for (tag_t body : bodies) {
        EXPECT_EQ(entityType(body), 70);
        EXPECT_EQ(ROUTE_ask_object_stock(body), stock);
        EXPECT_TRUE(ROUTE_is_body_stock(body));
    }
    int n = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(ROUTE_stock_ask_bodies(stock, &n, &array), 0);
    EXPECT_EQ(taken(n, array), bodies);
    ASSERT_EQ(ROUTE_stock_ask_segments(stock, &n, &array), 0);
    EXPECT_EQ(taken(n, array), (std::vector<tag_t>{path.segment(0), path.segment(1)}));

    // Stock ports sit at both ends of the stock's chain, facing out.
    const std::vector<tag_t> ports = model.stockPorts(stock);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_TRUE(ROUTE_is_port_stock_port(ports[0]));
    EXPECT_EQ(ROUTE_ask_object_stock(ports[1]), stock);
    EXPECT_EQ(Geom::Find<ROUTE_port>(ports[0])->GetPosition(), (Point3{0, 0, 0}));
    // The first port points along -X, away from the stock and against the direction of the path.
    // The second sits at (100, 50, 0), the end of the second segment, as the joint between the two
    // covered segments gets no port.
    EXPECT_EQ(Geom::Find<ROUTE_port>(ports[0])->GetAlignVector(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(Geom::Find<ROUTE_port>(ports[1])->GetPosition(), (Point3{100, 50, 0}));

    // Plain stock and every kind.
    ASSERT_EQ(ES_ROUTE_ask_segment_stock(path.segment(1), &n, &array), 0);
    EXPECT_EQ(taken(n, array), std::vector<tag_t>{stock});
    EXPECT_EQ(allStocks(path.segment(1)), (std::vector<tag_t>{stock, overstock}));
    ASSERT_EQ(ES_ROUTE_ask_segment_stock(path.segment(2), &n, &array), 0);
    EXPECT_EQ(n, 0);
    // array still holds the pointer that taken() has freed, so a count of 0 must come with the
    // pointer reset to null and leaves nothing to free.
    EXPECT_EQ(array, nullptr);

    double diameter = 0;
    EXPECT_TRUE(ROUTE_ask_stock_dia(stock, &diameter));
    EXPECT_EQ(diameter, 12.5);
    const tag_t duct = model.stock({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20));
    // A rectangular section has no diameter: the query answers false and leaves the 12.5 of the
    // round stock in place, so the return value has to be checked before the number is used.
    EXPECT_FALSE(ROUTE_ask_stock_dia(duct, &diameter));
    EXPECT_EQ(diameter, 12.5);
    // Every array the queries above handed out has been freed again.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// A bend claims its control point and both segments that meet there, while a cope claims its
// control point alone. That is why segment 1, which touches both corners, answers with the bend,
// and segment 2, which touches just the cope, answers with nothing.
TEST_F(RoutingModel, BendCornerMarksItsControlPointAndSegments) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t bend = model.corner(path.controlPoint(1), Routing::BendCornerCode);
    const tag_t cope = model.corner(path.controlPoint(2), Routing::CopeCornerCode);
    struct Case {
        tag_t object;
        bool hasCorner;
        tag_t corner;
        int code;
    };
    const Case cases[] = {
        {path.controlPoint(0), false, NULL_TAG, 0},
        {path.controlPoint(1), true, bend, Routing::BendCornerCode},
        {path.segment(0), true, bend, Routing::BendCornerCode},
        {path.segment(1), true, bend, Routing::BendCornerCode},
        {path.segment(2), false, NULL_TAG, 0},
        {path.controlPoint(2), true, cope, Routing::CopeCornerCode},
        {bend, true, bend, Routing::BendCornerCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        int code = 0;
        tag_t corner = NULL_TAG;
        EXPECT_EQ(ROUTE_ask_tag_corner_info(c.object, &code, &corner), c.hasCorner);
        EXPECT_EQ(corner, c.corner);
        EXPECT_EQ(code, c.code);
    }
    // A tag that can't be the answer, so that the null tag expected below must have been written
    // by the call.
    tag_t bendOf = 99;
    ASSERT_EQ(ES_ROUTE_ask_segment_bend_crnr(path.segment(2), &bendOf), 0);
    EXPECT_EQ(bendOf, NULL_TAG);
    // A control point holds one corner at most. A second one raises, even of another kind.
    EXPECT_THROW(model.corner(path.controlPoint(1), Routing::CopeCornerCode), Error::Exception);

    // The preview mark is kept apart from the corners: control point 2 carries a cope and gets the
    // mark, while control point 1 has a real bend and doesn't count as a preview.
    model.setPreviewBend(path.controlPoint(2), true);
    EXPECT_TRUE(Routing::PreviewConstrainedBendCorner::IsRCPOnPreviewBend(path.controlPoint(2)));
    EXPECT_FALSE(Routing::PreviewConstrainedBendCorner::IsRCPOnPreviewBend(path.controlPoint(1)));
}

// Follows one deletion through its dependants. Control point 1 takes segments 0 and 1 with it; the
// stock over segment 0 alone then has nothing left and goes with its body; the stock over segments
// 1 and 2 survives on segment 2.
TEST_F(RoutingModel, DeletingAControlPointTakesItsSegmentsAndTheirStock) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(0)});
    const tag_t kept = model.stock({path.segment(1), path.segment(2)});
    const std::vector<tag_t> bodies = model.stockBodies(stock);
    // Fetched before the deletion, since afterwards the model no longer lists this body and its
    // tag couldn't be looked up.
    const tag_t keptBody = model.stockBodies(kept)[0];
    const auto before = model.version();

    model.remove(path.controlPoint(1));

    EXPECT_GT(model.version(), before);
    for (tag_t gone : {path.controlPoint(1), path.segment(0), path.segment(1), stock, bodies[0]}) {
        EXPECT_FALSE(model.exists(gone)) << gone;
        // The tag of a deleted object stays harmless to ask about and answers type 0.
        EXPECT_EQ(ES_ask_entity_type(gone), 0) << gone;
    }
    // Deletion doesn't spread outward: the neighbouring control points stay and merely forget the
    // segments that are gone, even where that leaves one with none.
    EXPECT_TRUE(Geom::Find<ROUTE_control_point>(path.controlPoint(0))->AskSegments().empty());
    EXPECT_EQ(Geom::Find<ROUTE_control_point>(path.controlPoint(2))->AskSegments(),
              std::vector<tag_t>{path.segment(2)});
    // The stock that also covered a deleted segment keeps only what is left.
    EXPECT_FALSE(model.exists(keptBody));
    EXPECT_EQ(Geom::Find<ROUTE_stock>(kept)->GetSegments(), std::vector<tag_t>{path.segment(2)});
    EXPECT_EQ(model.stockBodies(kept).size(), 1u);
}

TEST_F(RoutingModel, LoggedDeletionHappensAtTheNextUpdate) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    UPDATE_log_entity_to_delete(path.segment(2));
    // Logging the same object again, or the null tag, adds nothing: the list below holds the
    // segment once.
    UPDATE_log_entity_to_delete(path.segment(2));
    UPDATE_log_entity_to_delete(NULL_TAG);
    EXPECT_TRUE(UPDATE_is_entity_logged_to_delete(path.segment(2)));
    EXPECT_FALSE(UPDATE_is_entity_logged_to_delete(path.segment(1)));
    EXPECT_EQ(model.loggedToDelete(), std::vector<tag_t>{path.segment(2)});
    // Logging is a note and not a deletion. The segment stays usable until UPDATE_do_update()
    // runs, which deletes it and empties the log.
    EXPECT_TRUE(model.exists(path.segment(2)));
    EXPECT_EQ(UPDATE_do_update(), 0);
    EXPECT_FALSE(model.exists(path.segment(2)));
    EXPECT_FALSE(UPDATE_is_entity_logged_to_delete(path.segment(2)));
    EXPECT_TRUE(model.loggedToDelete().empty());
}

TEST_F(RoutingModel, ComponentPlacesItsPortOccurrences) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    EXPECT_EQ(entityType(elbow.component), 63);
    EXPECT_EQ(entityType(elbow.instance), 68);
    EXPECT_EQ(entityType(elbow.portOccurrences[1]), 221);
    EXPECT_EQ(OCC_ask_part_occ_of_instance(elbow.instance), elbow.component);
    // The two forms of this query differ on a tag that is no instance: this one answers the null
    // tag, the one below raises. Choose by whether the caller may hold such a tag.
    EXPECT_EQ(OCC_ask_part_occ_of_instance_tol(elbow.component), NULL_TAG);
    EXPECT_THROW(OCC_ask_part_occ_of_instance(elbow.component), Error::Exception);
    EXPECT_EQ(OCC_ask_instance_of_part_occ(elbow.component), elbow.instance);
    // The instance belongs to the displayed assembly and not to the part it places.
    EXPECT_EQ(PART_ask_part_of_object(elbow.instance), model.displayPart());
    EXPECT_EQ(OCC_ask_parent_part_occ(elbow.component), ASSY_ask_root_part_occ());
    EXPECT_EQ(OCC_ask_parent_part_occ(ASSY_ask_root_part_occ()), NULL_TAG);

    // Each port exists twice, as the prototype in the part and as its occurrence in the assembly.
    // The occurrence leads to both the prototype and the component; the prototype isn't an
    // occurrence and knows nothing of where it is placed.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(OCC_is_occurrence(elbow.portOccurrences[i]));
        EXPECT_FALSE(OCC_is_occurrence(elbow.ports[i]));
        EXPECT_EQ(OCC_ask_prototype_of_occ(elbow.portOccurrences[i]), elbow.ports[i]);
        EXPECT_EQ(OCC_ask_part_occurrence(elbow.portOccurrences[i]), elbow.component);
        EXPECT_TRUE(ROUTE_is_port(elbow.portOccurrences[i]));
        EXPECT_FALSE(ROUTE_is_port_stock_port(elbow.portOccurrences[i]));
    }
    EXPECT_TRUE(OCC_is_occurrence(elbow.component));
    EXPECT_EQ(OCC_ask_prototype_of_occ(elbow.component), elbow.part);
    // A component is its own part occurrence, so a caller can ask this of a port or of the
    // component and get the same answer.
    EXPECT_EQ(OCC_ask_part_occurrence(elbow.component), elbow.component);
    EXPECT_EQ(Geom::Find<ROUTE_port>(elbow.portOccurrences[1])->GetPosition(), (Point3{220, 20, 0}));
    EXPECT_TRUE(ROUTE_is_route_object(elbow.component));
    EXPECT_TRUE(OCC_is_occurrence_p(TAG_ask_pointer_of_tag(elbow.component)));
    EXPECT_FALSE(OCC_is_occurrence_p(nullptr));

    // The component goes with its instance and its ports.
    model.remove(elbow.component);
    for (tag_t gone : {elbow.component, elbow.instance, elbow.portOccurrences[0], elbow.portOccurrences[1]})
        EXPECT_FALSE(model.exists(gone));
    // The prototype port belongs to the part and outlives the component. Deleting a placement must
    // not change the part that other placements may share.
    EXPECT_TRUE(model.exists(elbow.ports[0]));
}

// Asks the same objects with the assembly and then with a component as the work part. Scope 1 is
// the narrowest, scope 4 also admits occurrences below the work part, and scope 3 returns whatever
// it is given.
TEST_F(RoutingModel, WorkPartDecidesWhatIsInWorkAndInScope) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    const tag_t inner = model.part("flange");
    const tag_t innerPort = model.port({0, 0, 0}, {1, 0, 0}, NULL_TAG, inner);
    const tag_t nested = model.component(inner, elbow.component);
    // Two levels down: the flange sits inside the elbow component, so its port is beneath the work
    // part in both settings but directly in it in neither.
    const tag_t nestedPort = model.occurrence(innerPort, nested);
    const tag_t local = model.controlPoint({0, 0, 0});
    const tag_t port = elbow.portOccurrences[0];

    struct Case {
        const char* name;
        tag_t work; // component, or null for the displayed part
        tag_t object;
        tag_t inWork, scope1, scope4, scopeAll;
    };
    // The row to watch is the component port with its component in work: ROUTE_ask_object_in_work
    // swaps the occurrence for its prototype, elbow.ports[0], while the scope queries return the
    // occurrence itself. The nested port isn't swapped in either setting, as its prototype lies in
    // the flange and not in the work part.
    const Case cases[] = {
        {"assembly object, assembly work", NULL_TAG, local, local, local, local, local},
        {"component port, assembly work", NULL_TAG, port, port, NULL_TAG, port, port},
        {"component, assembly work", NULL_TAG, elbow.component, elbow.component, elbow.component,
         elbow.component, elbow.component},
        {"nested port, assembly work", NULL_TAG, nestedPort, nestedPort, NULL_TAG, nestedPort, nestedPort},
        {"prototype port, assembly work", NULL_TAG, elbow.ports[0], NULL_TAG, NULL_TAG, NULL_TAG,
         elbow.ports[0]},
        {"component port, component work", elbow.component, port, elbow.ports[0], port, port, port},
        {"prototype port, component work", elbow.component, elbow.ports[0], elbow.ports[0], elbow.ports[0],
         elbow.ports[0], elbow.ports[0]},
        {"assembly object, component work", elbow.component, local, NULL_TAG, NULL_TAG, NULL_TAG, local},
        {"nested port, component work", elbow.component, nestedPort, nestedPort, NULL_TAG, nestedPort,
         nestedPort},
        {"null", NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the queries since their answers depend on the current work part. The
        // setting stays in force after the loop, so the lines that follow set it again.
        model.setWork(c.work);
        EXPECT_EQ(ROUTE_ask_object_in_work(c.object), c.inWork);
        EXPECT_EQ(ROUTE_scope_object(c.object, 1), c.scope1);
        EXPECT_EQ(ROUTE_scope_object(c.object, 4), c.scope4);
        EXPECT_EQ(ROUTE_scope_object(c.object, 3), c.scopeAll);
    }
    model.setWork(elbow.component);
    EXPECT_EQ(CONTEXT_ask_work_part(), elbow.part);
    EXPECT_EQ(CONTEXT_ask_work_occ(), elbow.component);
    // The way back from prototype to occurrence, below the component in work. An object that isn't
    // in the work part, such as the local control point, comes back unchanged, and so does the
    // prototype once the assembly is in work again.
    EXPECT_EQ(ASSY_get_occ_in_work_occ(elbow.ports[1]), elbow.portOccurrences[1]);
    EXPECT_EQ(ASSY_get_occ_in_work_occ(local), local);
    model.setWork(NULL_TAG);
    EXPECT_EQ(CONTEXT_ask_work_part(), model.displayPart());
    EXPECT_EQ(CONTEXT_ask_work_occ(), NULL_TAG);
    EXPECT_EQ(ASSY_get_occ_in_work_occ(elbow.ports[1]), elbow.ports[1]);
}

TEST_F(RoutingModel, GeometryContextsFollowTheWorkOccurrence) {
    const Point3 p{1, 2, 3};
    Point3 out;
    // With no component in work the two contexts coincide, so the point passes through unchanged.
    CONTEXT_adjust_point(4, 3, &p, &out);
    EXPECT_EQ(out, p);

    const tag_t part = model.part("bracket");
    Math::Transform placement;
    placement.rotation = Math::Matrix3::FromRows({0, -1, 0}, {1, 0, 0}, {0, 0, 1}); // +90 deg about Z
    placement.translation = {10, 0, 0};
    const tag_t outer = model.component(part, NULL_TAG, placement);
    Math::Transform shift;
    shift.translation = {0, 0, 5};
    // Nested in the rotated component, so that a conversion has to combine two placements in the
    // right order: the inner one first, then the outer.
    const tag_t inner = model.component(model.part("clip"), outer, shift);
    model.setWork(inner);

    CONTEXT_adjust_point(4, 3, &p, &out);
    // (1, 2, 3) is first shifted by 5 in Z to (1, 2, 8), then turned by 90 degrees to (-2, 1, 8),
    // then moved by 10 in X to (8, 1, 8). Applying the placements the other way round wouldn't
    // show in Z here, but leaving one out would.
    expectNear(out, {8, 1, 8});
    Point3 back;
    // Swapping the two contexts must apply the inverse, which brings the point back to where it
    // began.
    CONTEXT_adjust_point(3, 4, &out, &back);
    expectNear(back, p);
    CONTEXT_adjust_point(4, 4, &p, &out);
    EXPECT_EQ(out, p);
    // From a context to itself, as above, and towards context 7 the point is copied unchanged.
    CONTEXT_adjust_point(4, 7, &p, &out);
    EXPECT_EQ(out, p);

    const Vector3 x{1, 0, 0};
    Vector3 dir;
    CONTEXT_adjust_direction(4, 3, &x, &dir);
    // A direction is turned but not moved: X becomes (0, 1, 0) without the 10 of the translation.
    expectNear(Math::AsPoint(dir), {0, 1, 0});

    const Math::Matrix3 identity;
    Math::Matrix3 m;
    CONTEXT_adjust_matrix(4, 3, &identity, &m);
    // The rows are the axes, and each is turned like a direction: X to (0, 1, 0) and Y to (-1, 0,
    // 0). The conversion back below must restore the identity.
    expectNear(Math::AsPoint(m.rows[0]), {0, 1, 0});
    expectNear(Math::AsPoint(m.rows[1]), {-1, 0, 0});
    Math::Matrix3 round;
    CONTEXT_adjust_matrix(3, 4, &m, &round);
    for (int i = 0; i < 3; ++i)
        expectNear(Math::AsPoint(round.rows[i]), Math::AsPoint(identity.rows[i]));
}

TEST_F(RoutingModel, UnloadedPartsLeaveStubsAndComponentsMayVaryInPosition) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    const tag_t local = model.controlPoint({0, 0, 0});
    EXPECT_FALSE(OM_is_stub(TAG_ask_pointer_of_tag(elbow.ports[0])));
    // Unloading turns the part and what it contains into stubs. The component's port occurrence
    // stays whole, because it belongs to the loaded assembly.
    model.setLoaded(elbow.part, false);
    EXPECT_TRUE(OM_is_stub(TAG_ask_pointer_of_tag(elbow.ports[0])));
    EXPECT_TRUE(OM_is_stub(TAG_ask_pointer_of_tag(elbow.part)));
    EXPECT_FALSE(OM_is_stub(TAG_ask_pointer_of_tag(local)));
    EXPECT_FALSE(OM_is_stub(TAG_ask_pointer_of_tag(elbow.portOccurrences[0])));
    EXPECT_FALSE(OM_is_stub(nullptr));

    // Start values other than 0, to show that both outputs are cleared when the position isn't
    // varied. Below, null is passed for both, so the outputs are optional.
    int a = 7, b = 7;
    EXPECT_FALSE(CONFG_is_position_varied(elbow.component, &a, &b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    model.setPositionVaried(elbow.component, true);
    EXPECT_TRUE(CONFG_is_position_varied(elbow.component, nullptr, nullptr));
    EXPECT_FALSE(CONFG_is_position_varied(local, nullptr, nullptr));
}

// A point answers what it was made on and a control point what holds it; a port, a segment, a
// curve or an edge, in the work part or as an occurrence, is its own defining object.
TEST_F(RoutingModel, EveryLocatedObjectAnswersItsDefiningObject) {
    const hostsim::Path path = model.linearPath({{0, 0, 0}, {100, 0, 0}});
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    const tag_t line = host.geometry().line({0, 10, 0}, {50, 10, 0});
    const tag_t arc = host.geometry().arc({0, 20, 0}, 5.0, 0.0, 1.0);
    const tag_t spline = host.geometry().splineThrough({{0, 30, 0}, {20, 35, 0}, {40, 30, 0}});
    const tag_t edge = host.geometry().circle({0, 0, 30}, 4.0, {0, 1, 0});
    const tag_t face = host.geometry().planarFace({0, 0, 40}, {0, 0, 1});
    // The edge has to belong to a body to be tested as "an edge of a body"; the circle call alone
    // makes just the edge.
    host.geometry().body({face}, {edge});
    const tag_t partLine = host.geometry().line({0, 0, 0}, {10, 0, 0}, elbow.part);
    const tag_t partEdge = host.geometry().circle({0, 0, 0}, 2.0, {0, 0, 1}, elbow.part);
    const tag_t partFace = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, elbow.part);
    host.geometry().body({partFace}, {partEdge}, false, elbow.part);
    const tag_t partPoint = host.geometry().point({1, 1, 1}, elbow.part);
    // Made on the port occurrence, which the model remembers as the point's origin. The plain
    // point in the cases has no such origin and answers the null tag.
    const tag_t onPort = model.point({5, 5, 0}, elbow.portOccurrences[0]);
    const tag_t lineOccurrence = model.occurrence(partLine, elbow.component);
    const tag_t edgeOccurrence = model.occurrence(partEdge, elbow.component);
    struct Case {
        const char* name;
        tag_t object;
        tag_t defining;
    };
    // An occurrence answers with itself and not with its prototype. Faces, components and the
    // occurrence of a point have no defining object, so being placed in the assembly isn't enough
    // to get an answer.
    const Case cases[] = {
        {"a point made on a port", onPort, elbow.portOccurrences[0]},
        {"a plain point", model.point({6, 5, 0}), NULL_TAG},
        {"a control point on nothing", path.controlPoint(0), NULL_TAG},
        {"a port", elbow.ports[0], elbow.ports[0]},
        {"a port occurrence", elbow.portOccurrences[1], elbow.portOccurrences[1]},
        {"a segment", path.segment(0), path.segment(0)},
        {"a line", line, line},
        {"an arc", arc, arc},
        {"a spline", spline, spline},
        {"an edge of a body", edge, edge},
        {"a line occurrence", lineOccurrence, lineOccurrence},
        {"an edge occurrence", edgeOccurrence, edgeOccurrence},
        {"a face", face, NULL_TAG},
        {"a face occurrence", model.occurrence(partFace, elbow.component), NULL_TAG},
        {"a point occurrence", model.occurrence(partPoint, elbow.component), NULL_TAG},
        {"a component", elbow.component, NULL_TAG},
        {"no object", NULL_TAG, NULL_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ROUTE_get_defining_object(c.object), c.defining);
    }
}

TEST_F(RoutingModel, RunsOwnTheirMembers) {
    const fixtures::RunWithGap r = fixtures::MakeRunWithGap(model);
    const hostsim::Path other = model.linearPath({{0, 100, 0}, {50, 100, 0}});
    EXPECT_EQ(ROUTE_run_return_owning_run(r.second.segment(0)), r.run);
    EXPECT_EQ(ROUTE_run_return_owning_run(other.segment(0)), NULL_TAG);
    // The two items lie on either side of the gap and still share one run. The answer is the null
    // tag as soon as one item lies outside the run, and also for an empty list.
    EXPECT_EQ(Routing::GetUniqueRunOfTheGivenItems({r.first.segment(0), r.second.segment(0)}), r.run);
    EXPECT_EQ(Routing::GetUniqueRunOfTheGivenItems({r.first.segment(0), other.segment(0)}), NULL_TAG);
    EXPECT_EQ(Routing::GetUniqueRunOfTheGivenItems({}), NULL_TAG);
    // A segment belongs to one run at most, so making another run from a member raises.
    EXPECT_THROW(model.run({r.first.segment(1)}), Error::Exception);
    model.remove(r.first.segment(0));
    // Deleting a member shortens the run and doesn't delete it; two members are left.
    EXPECT_EQ(Geom::Find<Routing::Run>(r.run)->Members().size(), 2u);
}

TEST_F(RoutingModel, FlagsAndReferencesThePathFiltersAskAbout) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    model.setBuiltInPath(path.segment(1), true);
    model.setDragged(path.controlPoint(0), true);
    EXPECT_TRUE(ES_ROUTE_is_segment_built_in_path(path.segment(1)));
    EXPECT_FALSE(ES_ROUTE_is_segment_built_in_path(path.segment(0)));
    EXPECT_TRUE(ROUTE_qtr3_is_being_dragged(path.controlPoint(0)));
    EXPECT_FALSE(ROUTE_qtr3_is_being_dragged(path.controlPoint(1)));

    const int drv = Routing::DesignRuleViolationLocation::ClassId();
    // The counts below are taken by class id, so two classes with the same id would be counted
    // together.
    EXPECT_NE(drv, Routing::SplinePathExtension::ClassId());
    model.designRuleViolation({path.segment(2), path.controlPoint(3)});
    model.designRuleViolation({path.segment(2)});
    model.referencingObject(Routing::SplinePathExtension::ClassId(), {path.segment(0)});
    // Segment 2 is named by two violations and is counted twice. Segment 0 is referred to as well,
    // but by an object of another class, which shows up only when that class is asked for.
    EXPECT_EQ(OM_count_referencing_top_objects(path.segment(2), drv), 2);
    EXPECT_EQ(OM_count_referencing_top_objects(path.segment(0), drv), 0);
    EXPECT_EQ(OM_count_referencing_top_objects(path.segment(0), Routing::SplinePathExtension::ClassId()), 1);

    const tag_t offsetPoint = model.point({5, 5, 0}, path.controlPoint(0));
    const tag_t plainPoint = model.point({6, 5, 0});
    // Found again from the point it was made with. The plain point has none and answers null, so a
    // caller has to test the pointer before using it.
    const tag_t offset = model.stockOffset({offsetPoint});
    ASSERT_NE(Routing::StockOffset::FindStockOffset(offsetPoint), nullptr);
    EXPECT_EQ(Routing::StockOffset::FindStockOffset(offsetPoint)->Tag(), offset);
    EXPECT_EQ(Routing::StockOffset::FindStockOffset(plainPoint), nullptr);
    EXPECT_EQ(ROUTE_get_defining_object(offsetPoint), path.controlPoint(0));
    EXPECT_EQ(ROUTE_get_defining_object(plainPoint), NULL_TAG);

    const tag_t overstock = model.fittingOverstock(elbow.component, 2);
    std::vector<tag_t> bodies;
    Routing::FittingOverstockUtils::AskFittingOverstockBodies(overstock, bodies);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(entityType(overstock), 172);
    // Both a body of the overstock and the component it was made for lead to the same object.
    EXPECT_EQ(Routing::FittingOverstockUtils::AskObjectFittingOverstock(bodies[1]), overstock);
    EXPECT_EQ(Routing::FittingOverstockUtils::AskObjectFittingOverstock(elbow.component), overstock);
    EXPECT_TRUE(ROUTE_IsBodyFittingOverstock(bodies[0]));
    // These bodies aren't stock: the general stock query answers the null tag, so code that
    // handles both kinds has to ask separately.
    EXPECT_EQ(ROUTE_ask_object_stock(bodies[0]), NULL_TAG);
    // The vector still holds the two bodies from the call above. An object without overstock must
    // empty it and not leave the old ones behind.
    Routing::FittingOverstockUtils::AskFittingOverstockBodies(path.segment(0), bodies);
    EXPECT_TRUE(bodies.empty());

    EXPECT_FALSE(ROUTE_part_has_overstockdefining_dependent_rcps(elbow.component));
    model.setOverstockDefiningDependants(elbow.component, true);
    EXPECT_TRUE(ROUTE_part_has_overstockdefining_dependent_rcps(elbow.component));
}

TEST_F(RoutingModel, RouteObjectsAreTheModelsOwn) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(0)});
    const tag_t freeBody = model.body();
    // Made through the geometry layer and not through the model, so it is a line in the same part
    // but no segment of a route.
    const tag_t plainCurve = Geom::CreateLine(model.workPart(), {0, 0, 0}, {1, 0, 0})->Tag();
    for (tag_t yes : {path.segment(0), path.controlPoint(0), stock, model.stockPorts(stock)[0]})
        EXPECT_TRUE(ROUTE_is_route_object(yes)) << yes;
    // The body of a stock isn't a route object even though the stock and its ports are.
    for (tag_t no : {freeBody, plainCurve, model.stockBodies(stock)[0], NULL_TAG})
        EXPECT_FALSE(ROUTE_is_route_object(no)) << no;
    EXPECT_FALSE(ROUTE_is_segment(plainCurve));
    EXPECT_TRUE(ROUTE_is_segment_stock(stock));
}

TEST_F(RoutingModel, WrongTagsRaiseAndChangeNothing) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    // The version and the number of live objects are taken before the wrong calls and compared
    // after them, to show that a refused call leaves nothing half made.
    const auto version = model.version();
    const std::size_t objects = host.om().liveObjects();
    EXPECT_THROW(model.line(path.segment(0), path.controlPoint(0)), Error::Exception);
    EXPECT_THROW(model.stock({path.controlPoint(0)}), Error::Exception);
    EXPECT_THROW(model.component(path.segment(0)), Error::Exception);
    EXPECT_THROW(model.setBuiltInPath(path.controlPoint(0), true), Error::Exception);
    EXPECT_THROW(model.connect(path.controlPoint(0), path.controlPoint(1)), Error::Exception);
    // The path has segments 0 to 2. Going past the end raises a script error and also records its
    // message with the host, which the next line collects.
    EXPECT_THROW(path.segment(3), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), (std::vector<std::string>{"path has no segment 3"}));
    EXPECT_EQ(model.version(), version);
    EXPECT_EQ(host.om().liveObjects(), objects);
    // Marked with 7 to show that a refused query doesn't write to the array.
    tag_t ends[2] = {7, 7};
    EXPECT_NE(ES_ROUTE_ask_segment_end_objs(path.controlPoint(0), ends), 0);
    EXPECT_EQ(ends[0], 7u);
}

// Uses no fixture because it needs two hosts one after the other. The inner block ends the life of
// the first before the second is made; the tags are declared outside it so that they can still be
// asked about.
TEST(RoutingModelReset, AFreshHostForgetsTheModel) {
    tag_t segment = NULL_TAG;
    tag_t work = NULL_TAG;
    {
        hostsim::Host host;
        segment = fixtures::ThreeSegmentPath(host.model()).segment(0);
        work = host.model().workPart();
        // Changed so that the check at the end means something: the new host must report 0.0254
        // again and not the 0.5 set here.
        host.model().setLengthTolerance(0.5);
    }
    hostsim::Host host;
    EXPECT_FALSE(host.model().exists(segment));
    EXPECT_FALSE(ROUTE_is_segment(segment));
    EXPECT_NE(host.model().workPart(), NULL_TAG);
    EXPECT_TRUE(host.model().exists(host.model().workPart()));
    EXPECT_EQ(ROUTE_ask_length_tolerance(), 0.0254);
    (void)work;
}

TEST_F(RoutingModel, SplineDataExtensionLinesAndDropCurvesAreTheModels) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t point = model.point({1, 1, 0});
    const tag_t plain = model.point({2, 1, 0});
    const tag_t constraint = model.splineDataConstraint(point);
    ASSERT_NE(Routing::ROUTE_GetSplineDataConstraint(point), nullptr);
    EXPECT_EQ(Routing::ROUTE_GetSplineDataConstraint(point)->Tag(), constraint);
    EXPECT_EQ(Routing::ROUTE_GetSplineDataConstraint(point)->Point(), point);
    EXPECT_EQ(Routing::ROUTE_GetSplineDataConstraint(plain), nullptr);
    // A point carries one constraint at most; a second one raises.
    EXPECT_THROW(model.splineDataConstraint(point), Error::Exception);

    const tag_t extension = Geom::CreateLine(model.workPart(), {0, 0, 0}, {-10, 0, 0})->Tag();
    // Being an extension line is a mark set on an ordinary line, not a type of its own.
    model.setSplineExtensionLine(extension, true);
    EXPECT_TRUE(Routing::ROUTE_IsSplineExtensionLine(extension));
    EXPECT_FALSE(Routing::ROUTE_IsSplineExtensionLine(path.segment(0)));

    const tag_t drop = Geom::CreateLine(model.workPart(), {0, 0, 0}, {0, 0, 10})->Tag();
    model.setDraftingDropCurve(path.segment(1), drop);
    EXPECT_EQ(Formboard::GetDraftingDropCurve(path.segment(1)), drop);
    EXPECT_EQ(Formboard::GetDraftingDropCurve(path.segment(0)), NULL_TAG);
    // A drop curve can be set on a segment but not on a control point. Asking a segment that has
    // none is no error and answers the null tag.
    EXPECT_THROW(model.setDraftingDropCurve(path.controlPoint(0), drop), Error::Exception);

    // A deleted point takes its spline data with it.
    model.remove(point);
    EXPECT_FALSE(model.exists(constraint));
    EXPECT_EQ(Routing::ROUTE_GetSplineDataConstraint(point), nullptr);
}

TEST_F(RoutingModel, HostStringsAndTheBaseApplication) {
    char* text = SM_sprintf("%s %d", "Routing Path", 2);
    EXPECT_STREQ(text, "Routing Path 2");
    // The formatted text is allocated by the host and belongs to the caller; without this free the
    // count of outstanding memory below wouldn't be 0.
    SM_free(text);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    // A fresh host starts at 0, and the query follows the value the test sets.
    EXPECT_EQ(APP_ask_base_application(), 0);
    host.appView().setBaseApplication(1);
    EXPECT_EQ(APP_ask_base_application(), 1);
}
