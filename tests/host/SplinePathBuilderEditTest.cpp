// Editing a spline path through its builder as the spline dialog does: the points' order through
// insert, move and remove, drags, detaching a point from the object it was picked on, the points'
// definitions, the length model and its shape constraints, the constraint solver's view of the
// builder, and a committed path reopened for editing and laid again in place.
#include "SplinePathBuilderFixture.hpp"
#include "base/Base.hpp"
#include "control/GeometryControl.hpp"
#include "control/PathPreferencesControl.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Construction.hpp"
#include "geom/Curve.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "part/Undo.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Overstock.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/StockQueries.hpp"

#include <cmath>

namespace {

using namespace Velt;
using Math::Point3;
using Math::Vector3;
using Shape = Routing::SplineShapeConstraint;

// Drives one live builder per test through edits and reads the outcome back from the builder, the
// constraint solver and the model. The helpers sit on top of the host fixture: some supply objects
// to pick, others turn the C arrays of the solver queries into vectors, and one measures laid
// curves without using the builder's own length. They work on the inherited builder pointer, so a
// test that destroys the builder has to assign a new one or null the pointer before teardown,
// which destroys whatever it still holds. Refusals are checked by status code together with the
// state they must leave alone.
struct SplineEdit : SplinePathBuilderHost {
    // Adds a picked object where the builder places it (the dialog's placement 1).
    int pick(tag_t object, int expected = 0) {
        // Seeded with -1, so a call that leaves the index unwritten can't be taken for a real
        // place. The status check doesn't stop the helper: after a refused pick the returned index
        // means nothing, and the callers that expect a refusal ignore it.
        int index = -1;
        EXPECT_EQ(spb->AddSplinePoint(builder, object, 1, &index), expected);
        return index;
    }
    tag_t point(const Point3& at) { return host.geometry().point(at); }
    // The defining points' positions as the curve passes them: the ends of the path's polyline.
    double length() const { return builder->SplineLength(); }
    // The tags come in spline order, so comparing the whole vector checks membership and order at
    // once.
    std::vector<tag_t> tags() const { return builder->DefiningPointTags(); }
    // Constraint tags the solver holds on an object, released here.
    std::vector<int> constraintTypes(tag_t object) {
        int count = -1;
        tag_t* constraints = nullptr;
        EXPECT_EQ(ROUTE_qtr3_get_all_constraints(object, &count, &constraints), 0);
        std::vector<int> types;
        for (int i = 0; i < count; ++i) {
            int type = 0;
            EXPECT_EQ(ZKPOS_constraint_ask_type(constraints[i], &type), 0);
            types.push_back(type);
        }
        // The types are copied out by now, so the array can go back. An object without constraints
        // gives a count of 0, which skips the loop and returns an empty list.
        SM_free(constraints);
        return types;
    }
    std::vector<tag_t> constrainedPorts(tag_t object) {
        int count = -1;
        tag_t* ports = nullptr;
        EXPECT_EQ(ROUTE_qtr3_get_object_constrainted_ports(object, &count, &ports), 0);
        // The copy has to be made before the array is released. With a count of 0 the range is
        // empty, which is valid even if the pointer is still null.
        std::vector<tag_t> out(ports, ports + count);
        SM_free(ports);
        return out;
    }
    // Adds up the arc lengths of the laid curves themselves, so the builder's figure can be held
    // against one it had no part in. Every tag must name an existing curve, since the lookup is
    // dereferenced at once.
    double segmentsLength(const std::vector<tag_t>& segments) const {
        double total = 0.0;
        for (tag_t segment : segments)
            total += Geom::CurveLength(*Geom::Find<Geom::Curve>(segment));
        return total;
    }
};

// Follows one point list through all three kinds of edit and compares the complete list after
// each, so a point that ends up in the wrong slot shows as clearly as one that is lost.
TEST_F(SplineEdit, KeepsSplineOrderThroughInsertMoveAndRemove) {
    const tag_t a = point({0, 0, 0}), b = point({100, 0, 0}), c = point({50, 10, 0}), d = point({150, 0, 0});
    EXPECT_EQ(pick(a), 0);
    EXPECT_EQ(pick(b), 1);
    // On straight legs, going between a and b adds 2 x 50.99 - 100 = 1.98, while going before a or
    // after b would add 50.99.
    EXPECT_EQ(pick(c), 1) << "between the two, where it lengthens the path least";
    // After b the path grows by 50; between c and b it would grow by 100.5 + 50 - 50.99 = 99.5, so
    // d goes last.
    EXPECT_EQ(pick(d), 3);
    EXPECT_EQ(tags(), (std::vector<tag_t>{a, c, b, d}));
    // This is a new object at the place of c. It is refused all the same, because coincidence is
    // judged by position and not by tag.
    pick(point({50, 10, 0}), Routing::SplinePathBuilder::CoincidentPointsCode);

    const tag_t moved = point({60, -10, 0});
    // A move puts another object into the slot: the tag of c leaves the list and the new one takes
    // index 1, with the neighbours left where they were.
    ASSERT_EQ(spb->MoveSplinePoint(builder, 1, moved, false), 0);
    EXPECT_EQ(tags(), (std::vector<tag_t>{a, moved, b, d}));
    fixtures::ExpectNear(builder->DefiningPoints()[1].position, {60, -10, 0});

    // Refused moves change nothing.
    struct Case {
        const char* name;
        int index;
        tag_t to;
        int expected;
    };
    // The list holds a, moved, b and d here, so index 4 is the first one past the end, and the
    // drag row tries to bring b onto a.
    const Case refused[] = {
        {"onto another point's place", 1, point({100, 0, 0}),
         Routing::SplinePathBuilder::CoincidentPointsCode},
        {"onto another point's place while dragging", 2, point({0, 0, 0}),
         Routing::SplinePathBuilder::CoincidentPointsCode},
        {"past the points", 4, point({10, 10, 10}), Geom::BadObjectCode},
        {"to no object", 0, NULL_TAG, Geom::BadObjectCode},
    };
    for (const Case& r : refused) {
        SCOPED_TRACE(r.name);
        const double before = length();
        // The row's index doubles as the drag switch: index 2 runs as a drag and the others as
        // plain moves. Another row with index 2 would be run as a drag too.
        EXPECT_EQ(spb->MoveSplinePoint(builder, r.index, r.to, r.index == 2), r.expected);
        EXPECT_EQ(tags(), (std::vector<tag_t>{a, moved, b, d}));
        // Compared exactly, without a tolerance, since a refused move must not have caused even a
        // slightly different solution.
        EXPECT_EQ(length(), before);
    }
    EXPECT_EQ(spb->MoveSplinePoint(nullptr, 0, a, false), 1);

    ASSERT_EQ(spb->RemoveSplinePoint(builder, 0), 0);
    EXPECT_EQ(tags(), (std::vector<tag_t>{moved, b, d}));
    // Removing the first point shifted the rest down, so d now sits at 2 and its former index 3 is
    // out of range.
    EXPECT_EQ(spb->RemoveSplinePoint(builder, 3), Geom::BadObjectCode);
    EXPECT_EQ(tags(), (std::vector<tag_t>{moved, b, d}));
    // One accepted move, four refused ones and the call with a null builder make 6: a call is
    // journaled whatever its status.
    EXPECT_EQ(host.journal().count("Routing.SplinePathBuilder", "MoveSplinePoint"), 6u);
}

// Checks the two phases of a drag. While it runs, moves reshape the curve without holding the
// fixed length; when it ends, or a reset drops it, the length is met again.
TEST_F(SplineEdit, ADragMovesTheShapeOnlyAndItsEndFixesIt) {
    pick(point({0, 0, 0}));
    pick(point({100, 0, 0}));
    pick(point({50, 20, 0}));
    // The straight legs over (50, 20, 0) measure 2 x 53.85 = 107.7, so a length of 150 is
    // reachable only by sagging the middle point.
    const tag_t target = expression("150");
    ASSERT_EQ(spb->SetSplineLength(builder, target), 0);
    ASSERT_FALSE(builder->LengthConstraintUnsatisfied());
    EXPECT_NEAR(length(), 150.0, ROUTE_ask_length_tolerance());

    EXPECT_EQ(spb->EndSplinePointDrag(builder, point({1, 1, 1})), Geom::BadObjectCode) << "no drag";
    ASSERT_EQ(spb->BeginSplinePointDrag(builder, 1), 0);
    // Index 0 is a valid point, so it is the running drag that causes the refusal, and that drag
    // stays on point 1.
    EXPECT_EQ(spb->BeginSplinePointDrag(builder, 0), Geom::BadObjectCode) << "one drag at a time";
    EXPECT_EQ(builder->DraggedPoint(), 1);
    tag_t last = NULL_TAG;
    for (int step = 1; step <= 3; ++step) {
        // The point climbs through y = 30, 40 and 50. At the last step the legs measure 2 x 70.7 =
        // 141.4, still under 150, so the length can be met when the drag ends. A higher target
        // would leave nothing to solve.
        last = point({50, 20.0 + 10.0 * step, 0});
        ASSERT_EQ(spb->MoveSplinePoint(builder, 1, last, true), 0);
    }
    // The sag solved before the drag is kept while it lasts: the length follows the point freely.
    EXPECT_GT(length(), 150.0 + 1.0);
    // The drag ends on the object of the last move, which is already in the slot. Landing on the
    // point's own place must therefore not count as coincident.
    ASSERT_EQ(spb->EndSplinePointDrag(builder, last), 0);
    EXPECT_EQ(builder->DraggedPoint(), -1);
    EXPECT_EQ(tags()[1], last);
    EXPECT_NEAR(length(), 150.0, ROUTE_ask_length_tolerance()) << "solved again at the end";

    // A drag the apply interrupts is dropped by the reset, the point staying where it was moved.
    ASSERT_EQ(spb->BeginSplinePointDrag(builder, 0), 0);
    ASSERT_EQ(spb->MoveSplinePoint(builder, 0, point({10, 0, 0}), true), 0);
    ASSERT_EQ(spb->ResetSplineState(builder), 0);
    EXPECT_EQ(builder->DraggedPoint(), -1);
    fixtures::ExpectNear(builder->DefiningPoints()[0].position, {10, 0, 0});
    // With the first point at (10, 0, 0) the legs measure 64.0 + 70.7 = 134.7, so 150 is still
    // within reach after the reset.
    EXPECT_NEAR(length(), 150.0, ROUTE_ask_length_tolerance());
    // No drag is open any more, so the refusal comes from the index: the points are 0 to 2.
    EXPECT_EQ(spb->BeginSplinePointDrag(builder, 3), Geom::BadObjectCode);
}

// Compares three points under the same lock setting: one picked as a control point, one lying on a
// port and one on nothing. Those with an object behind them carry a constraint and can be
// detached; the free one has neither.
TEST_F(SplineEdit, ALockedPointFollowsItsObjectUntilDetached) {
    // Turned on before the first pick, so all three picks are made under it.
    ASSERT_EQ(spb->SetSplineLockToSelected(builder, true), 0);
    auto& model = host.model();
    const tag_t cp = model.controlPoint({0, 0, 0});
    const tag_t port = model.port({100, 0, 0}, {1, 0, 0});
    const tag_t onPort = host.model().point({100, 0, 0}, port);
    const tag_t free = point({50, 30, 0});
    pick(cp);
    pick(onPort);
    pick(free);
    // The free point was picked last but stands in the middle, where it adds least, so the port's
    // point is now index 2.
    ASSERT_EQ(tags(), (std::vector<tag_t>{cp, free, onPort}));
    EXPECT_TRUE(builder->IsPointDetachable(0));
    EXPECT_FALSE(builder->IsPointDetachable(1)) << "a point picked on nothing";
    EXPECT_TRUE(builder->IsPointDetachable(2));
    // Past the last point the answer is simply false, where the calls that change a point return
    // an error code.
    EXPECT_FALSE(builder->IsPointDetachable(3));
    EXPECT_EQ(constraintTypes(onPort), (std::vector<int>{Routing::PositioningConstraint::OnObjectType}));
    EXPECT_EQ(constraintTypes(free), std::vector<int>{});
    // The constraint is found on the point object, while this query names the port that the point
    // lies on.
    EXPECT_EQ(constrainedPorts(onPort), (std::vector<tag_t>{port}));
    EXPECT_EQ(constrainedPorts(free), std::vector<tag_t>{});

    // Moving the control point moves the defining point on it.
    const double before = builder->MinimumLength();
    model.move(cp, {-30, 0, 0});
    // The first leg alone changes, from hypot(50, 30) = 58.31 to hypot(80, 30) = 85.44, so the
    // least length grows by 27.13. The leg to the port's point stays as it is.
    EXPECT_NEAR(builder->MinimumLength(), before - std::hypot(50.0, 30.0) + std::hypot(80.0, 30.0), 1e-9);

    ASSERT_EQ(spb->DetachSplinePoint(builder, 0), 0);
    EXPECT_FALSE(builder->IsPointDetachable(0));
    EXPECT_EQ(constraintTypes(cp), std::vector<int>{});
    // The point keeps the place its control point had reached, not the one where it was picked.
    fixtures::ExpectNear(builder->DefiningPoints()[0].position, {-30, 0, 0});
    const double detached = builder->MinimumLength();
    model.move(cp, {-60, 0, 0});
    // Exact equality shows that the second move of the control point had no influence at all.
    EXPECT_EQ(builder->MinimumLength(), detached) << "no longer follows";
    EXPECT_EQ(spb->DetachSplinePoint(builder, 0), Geom::BadObjectCode) << "nothing left to detach";
    EXPECT_EQ(spb->DetachSplinePoint(builder, 1), Geom::BadObjectCode);

    // Removing a locked point releases its constraint with it.
    ASSERT_EQ(spb->RemoveSplinePoint(builder, 2), 0);
    EXPECT_EQ(constraintTypes(onPort), std::vector<int>{});
}

// A point's definition has two sources: an integer attribute that gives the method, and the offset
// that supplies base, direction and text. The rows combine them to show which one decides when
// they disagree.
TEST_F(SplineEdit, APointsDefinitionIsReadFromItsMethodAndStockOffset) {
    auto* attributes = JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject");
    const tag_t base = point({0, 0, 0});
    const tag_t along = host.geometry().direction({}, {0, 0, 1});
    // How a row's point comes about, apart from its attribute: a bare point, a point created with
    // its offset, or a bare point that the model ties to an offset afterwards.
    enum Made { Plain, OffsetPoint, StockOffset };
    struct Case {
        const char* name;
        int method; // -1: no attribute
        Made made;
        int expectedMethod;
        bool definedByOffset;
    };
    // The attribute decides first. A point marked 0 reads as plain although it has an offset, and
    // a point marked 2 without an offset keeps its method but gives no base, direction or text.
    const Case cases[] = {
        {"a plain point", -1, Plain, 0, false},
        {"marked plain", 0, OffsetPoint, 0, false},
        {"offset along a direction", 1, OffsetPoint, 1, true},
        {"offset from a surface", 2, OffsetPoint, 2, true},
        {"made by a stock offset", 1, StockOffset, 1, true},
        {"marked offset without its offset", 2, Plain, 2, false},
    };
    double x = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one builder, so the points run through x = 30, 50 and on to 130. Two rows
        // at one place would make the second pick fail as coincident.
        x += 20.0;
        const tag_t made = c.made == OffsetPoint
                               ? host.geometry().routeOffsetPoint({x, 0, 5}, base, along, "5")
                               : point({x, 0, 5});
        if (c.made == StockOffset)
            host.model().stockOffsetPoint(made, base, along, "5");
        // A row with -1 leaves the attribute off altogether, which has to read the same as an
        // explicit 0.
        if (c.method >= 0) {
            ASSERT_EQ(attributes->SetIntegerUserAttribute(made, "STOCK_OFFSET_POINT_METHOD", c.method), 0);
        }
        // The index is taken from the pick instead of the row number, because under this placement
        // the builder chooses the slot.
        const int index = pick(made);
        int method = -1;
        // Seeded with values that are neither expected nor null, so an output the call leaves
        // unwritten can't pass for the cleared one that a plain point must give.
        tag_t basePoint = 7, direction = 7;
        UString text("unset");
        ASSERT_EQ(spb->AskSplinePointDefinition(builder, index, &method, &basePoint, &direction, &text), 0);
        EXPECT_EQ(method, c.expectedMethod);
        EXPECT_EQ(basePoint, c.definedByOffset ? base : NULL_TAG);
        EXPECT_EQ(direction, c.definedByOffset ? along : NULL_TAG);
        EXPECT_EQ(text.str(), c.definedByOffset ? "5" : "");
    }
    int method = 0;
    // Six points are in the builder, so index 9 is out of range. The outputs that don't matter
    // here are passed as null.
    EXPECT_EQ(spb->AskSplinePointDefinition(builder, 9, &method, nullptr, nullptr, nullptr),
              Geom::BadObjectCode);
}

// Grows the path from nothing to an arch with legs and checks length, least length and note point
// at each stage, ending with the builder's figure against the curves actually laid.
TEST_F(SplineEdit, TheLengthModelMeasuresTheCurveAndItsLegs) {
    EXPECT_EQ(length(), 0.0);
    EXPECT_FALSE(builder->LengthNotePoint());
    add({0, 0, 0});
    EXPECT_FALSE(builder->LengthNotePoint()) << "one point is no path";
    add({100, 0, 0});
    EXPECT_NEAR(length(), 100.0, 1e-9);
    EXPECT_NEAR(builder->MinimumLength(), 100.0, 1e-9);
    // The note point is optional and may be read here because two points already make a path. On a
    // straight path it lies at half the length.
    fixtures::ExpectNear(*builder->LengthNotePoint(), {50, 0, 0}, 1e-6);

    // A symmetric arch: longer than its polyline, its note at its apex.
    ASSERT_EQ(spb->RemoveSplinePoint(builder, 1), 0);
    add({50, 40, 0});
    add({100, 0, 0});
    // The least length is that of the straight legs, 2 x 64.03 = 128.06, which a curve through the
    // same three points exceeds.
    EXPECT_NEAR(builder->MinimumLength(), 2.0 * std::hypot(50.0, 40.0), 1e-9);
    EXPECT_GT(length(), builder->MinimumLength());
    fixtures::ExpectNear(*builder->LengthNotePoint(), {50, 40, 0}, 1e-6);

    // Legs count with the spline between them, as the commit lays the path.
    extend(0, {1, 0, 0}, "10", "0");
    // The last point takes its leg from the back length, as its direction points out of the end.
    // The legs cover x from 0 to 10 and from 90 to 100, and the spline fills the gap, which gives
    // the three segments counted below.
    extend(2, {-1, 0, 0}, "0", "10");
    ASSERT_EQ(commit(), 0);
    EXPECT_NEAR(length(), segmentsLength(builder->CommittedSegments()), 1e-4);
    EXPECT_EQ(builder->CommittedSegments().size(), 3u);
}

// Runs the shape settings one after another on the same three points without clearing between
// rows, so each setting also has to replace the one before it completely, in the builder as well
// as in the answers of both queries.
TEST_F(SplineEdit, ShapeConstraintsSagTheFreePointsOrReportTheyCannot) {
    const tag_t down = host.geometry().direction({}, {0, 0, -1});
    add({0, 0, 0});
    add({50, 0, 0});
    add({100, 0, 0});
    const double natural = length();
    ASSERT_NEAR(natural, 100.0, 1e-9);
    struct Case {
        const char* name;
        int type;
        const char* value;
        int mode;
        tag_t direction;
        double expected; // the length reached; < 0: cannot be met
        bool sagsDown;
    };
    // From a natural length of 100, a slack of 10 percent gives 110 and an added 15 gives 115. The
    // fixed lengths 90 and 99 are below what the points allow, so the curve stays at 100.
    const Case cases[] = {
        {"a fixed length", Shape::Length, "120", 0, NULL_TAG, 120.0, false},
        {"a fixed length below the least", Shape::Length, "90", 0, NULL_TAG, -1.0, false},
        {"a fixed length with slack", Shape::LengthWithSlack, "130", 0, down, 130.0, true},
        {"a fixed length with slack below the least", Shape::LengthWithSlack, "99", 0, down, -1.0, false},
        {"slack as a percent", Shape::Slack, "10", Shape::SlackPercent, down, 110.0, true},
        {"slack as an added length", Shape::Slack, "15", Shape::SlackAdded, down, 115.0, true},
        {"slack without a direction", Shape::Slack, "15", Shape::SlackAdded, NULL_TAG, 115.0, false},
    };
    const double tolerance = ROUTE_ask_length_tolerance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t value = expression(c.value);
        const int status = c.type == Shape::Length ? spb->SetSplineLength(builder, value)
                           : c.type == Shape::LengthWithSlack
                               ? spb->SetSplineLengthWithSlack(builder, value, c.direction)
                               : spb->SetSplineSlack(builder, c.mode, value, c.direction);
        // The setter succeeds even for a length that can't be reached. That outcome is reported by
        // the builder's unsatisfied flag, so a caller has to look at both.
        ASSERT_EQ(status, 0);
        EXPECT_EQ(Routing::ROUTE_GetSplineShapeType(builder->GetQTRSpline()), c.type);
        EXPECT_EQ(builder->LengthConstraintUnsatisfied(), c.expected < 0);
        EXPECT_NEAR(length(), c.expected < 0 ? natural : c.expected, tolerance);
        EXPECT_EQ(builder->ShapeConstraint().expression, value) << "kept as entered";
        if (c.sagsDown) {
            // The points lie at z = 0, so a note clearly below them shows that the curve gave way
            // along the requested direction and not to the side.
            EXPECT_LT(builder->LengthNotePoint()->z, -1.0);
        }
        tag_t asked = NULL_TAG, direction = 7;
        bool set = false;
        ASSERT_EQ(spb->AskSplineLengthConstraint(builder, &asked, &set, &direction), 0);
        // This query answers for both kinds of fixed length, and the direction tells them apart:
        // it is null for the plain one. A slack counts as not set here and shows up in the slack
        // query below.
        EXPECT_EQ(set, c.type != Shape::Slack);
        EXPECT_EQ(asked, set ? value : NULL_TAG);
        EXPECT_EQ(direction, c.type == Shape::LengthWithSlack ? c.direction : NULL_TAG);
        EXPECT_EQ(builder->LengthWithSlackState().set, c.type == Shape::LengthWithSlack);
        int mode = -1;
        ASSERT_EQ(spb->AskSplineSlack(builder, &set, &mode, &asked, &direction), 0);
        EXPECT_EQ(set, c.type == Shape::Slack);
        if (set) {
            EXPECT_EQ(mode, c.mode);
            EXPECT_EQ(asked, value);
            EXPECT_EQ(direction, c.direction);
        }
    }

    // Refused settings leave the constraint as it was.
    const Shape before = builder->ShapeConstraint();
    // The three calls have one bad argument each: a direction in place of the length expression, a
    // slack mode of 2, and an expression in place of the direction.
    EXPECT_EQ(spb->SetSplineLength(builder, down), Geom::BadObjectCode);
    EXPECT_EQ(spb->SetSplineSlack(builder, 2, expression("5"), down), Geom::BadObjectCode);
    EXPECT_EQ(spb->SetSplineLengthWithSlack(builder, expression("150"), expression("1")),
              Geom::BadObjectCode);
    EXPECT_EQ(builder->ShapeConstraint().type, before.type);
    EXPECT_EQ(builder->ShapeConstraint().expression, before.expression);

    ASSERT_EQ(spb->ClearSplineShape(builder), 0);
    EXPECT_EQ(Routing::ROUTE_GetSplineShapeType(builder->GetQTRSpline()), Shape::None);
    EXPECT_FALSE(builder->LengthConstraintUnsatisfied());
    // The last row had stretched the path to 115, so coming back to 100 shows that clearing also
    // takes the sag out.
    EXPECT_NEAR(length(), natural, 1e-9);
}

// Locks the only point that could sag, so the length can't be met, then frees it and follows the
// solved shape through a change of method into the committed curve.
TEST_F(SplineEdit, NoFreePointMeansNoSagAndTheCommitLaysTheShapedCurve) {
    ASSERT_EQ(spb->SetSplineLockToSelected(builder, true), 0);
    const tag_t middle = host.model().controlPoint({50, 0, 0});
    add({0, 0, 0});
    pick(middle);
    add({100, 0, 0});
    ASSERT_EQ(spb->SetSplineLength(builder, expression("120")), 0);
    EXPECT_TRUE(builder->LengthConstraintUnsatisfied()) << "the only inner point is locked";
    EXPECT_NEAR(length(), 100.0, 1e-9);

    // Nothing sets the length again after this. The constraint stayed on while it was unsatisfied,
    // and detaching the point is enough to have it solved.
    ASSERT_EQ(spb->DetachSplinePoint(builder, 1), 0);
    EXPECT_FALSE(builder->LengthConstraintUnsatisfied()) << "detached, it is free to sag";
    EXPECT_NEAR(length(), 120.0, ROUTE_ask_length_tolerance());
    int type = -1;
    ASSERT_EQ(ROUTE_qtr3_get_spline_type(builder->GetQTRSpline(), &type), 0);
    EXPECT_EQ(type, Routing::SplinePathBuilder::ByPoints);
    // A curve passes through its points but is only drawn towards its poles, so the sag found for
    // one method gives another length under the other and has to be found anew.
    ASSERT_EQ(spb->SetSplineMethod(builder, Routing::SplinePathBuilder::ByPoles), 0);
    ASSERT_EQ(ROUTE_qtr3_get_spline_type(builder->GetQTRSpline(), &type), 0);
    EXPECT_EQ(type, Routing::SplinePathBuilder::ByPoles);
    EXPECT_NEAR(length(), 120.0, ROUTE_ask_length_tolerance()) << "solved again for the poles";

    tag_t made = NULL_TAG;
    ASSERT_EQ(commit(&made), 0);
    EXPECT_NEAR(segmentsLength(builder->CommittedSegments()), 120.0, ROUTE_ask_length_tolerance());
    // The commit's result is a plain curve in the model, distinct from the solver's spline that
    // the builder holds, so the solver query refuses it and the shape query answers -1.
    EXPECT_EQ(ROUTE_qtr3_get_spline_type(made, &type), Geom::BadObjectCode) << "a curve is no solver spline";
    EXPECT_EQ(Routing::ROUTE_GetSplineShapeType(made), -1);
}

// A committed path, its stock on the spline segment, reopened by a builder for its spline.
TEST_F(SplineEdit, ACommittedPathReopensAsItWasDefinedAndIsLaidAgainInPlace) {
    auto& model = host.model();
    ASSERT_EQ(spb->SetSplineLockToSelected(builder, true), 0);
    const tag_t start = model.controlPoint({0, 0, 0});
    const tag_t along = host.geometry().direction({}, {0, 0, 1});
    const tag_t offset = host.geometry().routeOffsetPoint({50, 30, 5}, point({50, 30, 0}), along, "5");
    // The offset alone doesn't mark the method, so the attribute is set here for the reopened
    // builder to read back as method 1.
    ASSERT_EQ(JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject")
                  ->SetIntegerUserAttribute(offset, "STOCK_OFFSET_POINT_METHOD", 1),
              0);
    const tag_t end = point({100, 0, 0});
    pick(start);
    pick(end);
    // Picked last, the offset point still goes between the other two, which makes the end point
    // index 2 for the extension below.
    pick(offset);
    const tag_t legDirection = host.geometry().direction({}, {1, 0, 0});
    const tag_t forward = expression("0"), back = expression("20");
    ASSERT_EQ(spb->SetSplinePointExtension(builder, 2, legDirection, forward, back), 0);
    const tag_t slack = expression("5");
    const tag_t down = host.geometry().direction({}, {0, 0, -1});
    ASSERT_EQ(spb->SetSplineSlack(builder, Shape::SlackPercent, slack, down), 0);
    tag_t spline = NULL_TAG;
    ASSERT_EQ(commit(&spline), 0);
    // A copy, needed after this builder is destroyed and the path has been laid again.
    const std::vector<tag_t> first = builder->CommittedSegments();
    ASSERT_EQ(first.size(), 2u) << "the spline, then the leg into the last point";
    const tag_t stock = model.stock({spline});
    const tag_t tape = host.overstock().lay({spline}, host.overstock().data(hostsim::OverstockPart{}));
    // With the first builder gone, whatever the reopened one shows has to come from what the
    // commit left in the model.
    ASSERT_EQ(builders->Destroy(builder), 0);

    // The leg is an extension of the last point, which a pick filter can tell.
    const tag_t extension = Routing::ROUTE_GetExtensionObjForPoint(end);
    ASSERT_NE(extension, NULL_TAG);
    EXPECT_EQ(Routing::ROUTE_GetExtensionObjForPoint(offset), NULL_TAG);
    int count = 0;
    tag_t* referencing = nullptr;
    // Asks from the other side: the leg is first[1], and the single extension object referring to
    // it must be the one found through the point.
    ASSERT_EQ(OM_ask_referencing_top_objects(first[1], Routing::SplinePathExtension::ClassId(), &count,
                                             &referencing),
              0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(referencing[0], extension);
    SM_free(referencing);

    // Everything the edit changes is taken back by undo.
    const tag_t movedTo = point({50, 45, 0});
    const int mark = UNDO_set_mark(UNDO_visible, "Spline Path");
    const fixtures::ModelSnapshot snapshot = fixtures::SnapshotModel();
    builder = create(spline);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(tags(), (std::vector<tag_t>{start, offset, end}));
    EXPECT_TRUE(builder->IsPointDetachable(0)) << "still locked to its control point";
    EXPECT_EQ(constraintTypes(start), (std::vector<int>{Routing::PositioningConstraint::OnObjectType}));
    int method = 0;
    tag_t base = NULL_TAG, offsetDirection = NULL_TAG;
    UString text;
    ASSERT_EQ(spb->AskSplinePointDefinition(builder, 1, &method, &base, &offsetDirection, &text), 0);
    EXPECT_EQ(method, 1);
    EXPECT_EQ(offsetDirection, along);
    EXPECT_EQ(text.str(), "5");
    tag_t d = NULL_TAG, f = NULL_TAG, k = NULL_TAG;
    ASSERT_EQ(spb->AskSplinePointExtension(builder, 2, &d, &f, &k), 0);
    // The same tags come back, not equal copies, so an edit of one of these expressions still
    // reaches the path.
    EXPECT_EQ(std::vector<tag_t>({d, f, k}), std::vector<tag_t>({legDirection, forward, back}));
    bool set = false;
    int mode = -1;
    tag_t asked = NULL_TAG, direction = NULL_TAG;
    ASSERT_EQ(spb->AskSplineSlack(builder, &set, &mode, &asked, &direction), 0);
    EXPECT_TRUE(set);
    EXPECT_EQ(std::vector<tag_t>({asked, direction}), std::vector<tag_t>({slack, down}));
    EXPECT_EQ(Routing::ROUTE_GetSplineShapeType(builder->GetQTRSpline()), Shape::Slack);
    tag_t edited = NULL_TAG;
    ASSERT_EQ(spb->AskSplineStock(builder, &edited), 0);
    EXPECT_EQ(edited, stock);
    const double before = length();
    EXPECT_NEAR(before, segmentsLength(first), 1e-4) << "the shape as it was laid";

    // Laid again in place: the old segments go, the stock moves onto the new spline.
    ASSERT_EQ(spb->MoveSplinePoint(builder, 1, movedTo, false), 0);
    tag_t relaid = NULL_TAG;
    ASSERT_EQ(commit(&relaid), 0);
    for (tag_t old : first)
        EXPECT_FALSE(model.exists(old));
    EXPECT_FALSE(model.exists(extension));
    EXPECT_TRUE(model.exists(start));
    // The control point at the start is picked up again by the new spline, while the old segments
    // and the old extension are gone.
    EXPECT_EQ(fixtures::SegmentEndControlPoint(relaid, 0), start);
    ASSERT_TRUE(model.exists(stock));
    EXPECT_EQ(Geom::Find<ROUTE_stock>(stock)->GetSegments(), std::vector<tag_t>{relaid});
    fixtures::ExpectNear(model.position(model.stockPorts(stock)[0]), {0, 0, 0});
    ASSERT_TRUE(model.exists(tape));
    const std::vector<tag_t> under = Geom::Find<ROUTE_stock>(tape)->GetSegments();
    ASSERT_EQ(under.size(), 1u);
    // The overstock has a segment of its own that follows the path's curve, so its link is checked
    // through the curve followed.
    EXPECT_EQ(Routing::SegmentParms::GetFollowCurve(under[0]), relaid)
        << "the overstock lies over it as well";
    EXPECT_EQ(host.overstock().piggyBackSegments(), under) << "none of the old path's is left";
    EXPECT_EQ(model.splinePath(spline), nullptr);
    ASSERT_NE(model.splinePath(relaid), nullptr);
    // The end point has an extension again. It is a new object, as the one from the first commit
    // no longer exists.
    EXPECT_NE(Routing::ROUTE_GetExtensionObjForPoint(end), NULL_TAG);
    ASSERT_EQ(builders->Destroy(builder), 0);
    builder = create(relaid);
    ASSERT_EQ(spb->AskSplineStock(builder, &edited), 0);
    EXPECT_EQ(edited, stock);
    EXPECT_EQ(tags()[1], builder->DefiningPoints()[1].point);
    fixtures::ExpectNear(builder->DefiningPoints()[1].position, {50, 45, 0});
    ASSERT_EQ(builders->Destroy(builder), 0);
    // Destroyed and nulled before the undo, so no builder holds on to objects that the undo takes
    // away.
    builder = nullptr;

    UNDO_undo_to_mark(mark);
    EXPECT_EQ(fixtures::SnapshotDifference(snapshot, fixtures::SnapshotModel()), "");
    EXPECT_NE(model.splinePath(spline), nullptr);
    EXPECT_EQ(model.splinePath(relaid), nullptr);
    // Undo brings the extension back under its old tag, so tags taken before the edit are valid
    // again.
    EXPECT_EQ(Routing::ROUTE_GetExtensionObjForPoint(end), extension);
    UNDO_delete_mark(mark);
    builder = create(spline);
    EXPECT_NEAR(length(), before, 1e-9) << "reopened as before the edit";
}

// Edit mode ends at a reset, not at a removal. The reset made with two points keeps the edited
// spline; the one made with a single point left lets it go, and the next commit then lays an
// independent path.
TEST_F(SplineEdit, ResettingWithAtMostOnePointLeavesEditModeForANewPath) {
    add({0, 0, 0});
    add({100, 0, 0});
    tag_t spline = NULL_TAG;
    ASSERT_EQ(commit(&spline), 0);
    ASSERT_EQ(builders->Destroy(builder), 0);
    const tag_t stock = host.model().stock({spline});
    builder = create(spline);
    tag_t edited = NULL_TAG;
    ASSERT_EQ(spb->AskSplineStock(builder, &edited), 0);
    ASSERT_EQ(edited, stock);

    // With two points the reset keeps the edit.
    ASSERT_EQ(spb->ResetSplineState(builder), 0);
    EXPECT_EQ(builder->EditedSpline(), spline);
    // The dialog resets before it removes the last point.
    ASSERT_EQ(spb->RemoveSplinePoint(builder, 1), 0);
    ASSERT_EQ(spb->ResetSplineState(builder), 0);
    ASSERT_EQ(spb->RemoveSplinePoint(builder, 0), 0);
    ASSERT_EQ(spb->AskSplineStock(builder, &edited), 0);
    EXPECT_EQ(edited, NULL_TAG);
    EXPECT_EQ(builder->EditedSpline(), NULL_TAG);
    add({0, 50, 0});
    add({100, 50, 0});
    tag_t other = NULL_TAG;
    ASSERT_EQ(commit(&other), 0);
    EXPECT_TRUE(host.model().exists(spline)) << "a new path beside the old one";
    // The stock stays on the old spline alone, since the builder had given up its link to it
    // before the commit.
    EXPECT_EQ(Geom::Find<ROUTE_stock>(stock)->GetSegments(), std::vector<tag_t>{spline});
}

// Apply, then OK: the second commit lays the path again in place of the first, not beside it.
TEST_F(SplineEdit, ASecondCommitReplacesThePathTheFirstLaid) {
    add({0, 0, 0});
    add({50, 20, 0});
    add({100, 0, 0});
    tag_t first = NULL_TAG;
    ASSERT_EQ(commit(&first), 0);
    // Copied, because the second commit gives the builder a new list of segments.
    const std::vector<tag_t> firstSegments = builder->CommittedSegments();
    const std::size_t before = fixtures::SnapshotModel().size();
    tag_t second = NULL_TAG;
    ASSERT_EQ(commit(&second), 0);
    // The replacement is a new object, so whoever keeps the first tag has to take the new one from
    // the commit.
    EXPECT_NE(second, first);
    for (tag_t old : firstSegments)
        EXPECT_FALSE(host.model().exists(old));
    EXPECT_EQ(fixtures::SnapshotModel().size(), before) << "as many objects as one path";
    EXPECT_EQ(host.model().splinePath(first), nullptr);
    EXPECT_NE(host.model().splinePath(second), nullptr);
}

// Checks single queries against a small model, most of them with an object of the wrong kind as
// well, which the yes-or-no queries answer with false and not with an error.
TEST_F(SplineEdit, PathQueriesAnswerFromTheModel) {
    auto& model = host.model();
    const hostsim::Path path = model.linearPath({{0, 0, 0}, {100, 0, 0}});
    const Point3 at{40, 5, 0};
    const Vector3 ahead{1, 0, 0}, behind{-1, 0, 0};
    // The segment runs along +X, so a vector along -X counts as reversed. The position lies 5
    // beside the line, which doesn't disturb the answer.
    EXPECT_FALSE(ROUTE_reverse_add_dir(path.segment(0), &at, &ahead));
    EXPECT_TRUE(ROUTE_reverse_add_dir(path.segment(0), &at, &behind));
    EXPECT_FALSE(ROUTE_reverse_add_dir(point({}), &at, &behind)) << "no segment";

    const tag_t fixed = host.geometry().direction({}, {1, 0, 0});
    tag_t onCurve = NULL_TAG;
    ASSERT_EQ(JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection")
                  ->CreateFixedDirection(part, {}, {0, 1, 0}, &onCurve),
              0);
    // Created from a fixed vector first, then redefined by the segment, and it is this definition
    // that the query looks at.
    Geom::Find<Geom::Direction>(onCurve)->DefineBy(path.segment(0), NULL_TAG);
    EXPECT_FALSE(DIRR_is_on_curve(fixed));
    EXPECT_TRUE(DIRR_is_on_curve(onCurve));

    bool allow = false;
    ASSERT_EQ(ROUTE_stock_ask_allow_merge(NULL_TAG, &allow), 0);
    EXPECT_TRUE(allow) << "merging by default";
    ASSERT_EQ(ROUTE_stock_set_allow_merge(part, false), 0);
    // Asked with a null tag, the query reads the setting just made on the work part, so null
    // stands for that part here.
    ASSERT_EQ(ROUTE_stock_ask_allow_merge(NULL_TAG, &allow), 0);
    EXPECT_FALSE(allow) << "the work part's setting";
    EXPECT_EQ(ROUTE_stock_set_allow_merge(fixed, true), 1) << "no part";
    ASSERT_EQ(ROUTE_stock_set_allow_merge(part, true), 0);

    const tag_t stock = model.stock({path.segment(0)});
    EXPECT_FALSE(ROUTE_is_object_flexed(stock, 32));
    model.setFlexed(stock, 32);
    EXPECT_TRUE(ROUTE_is_object_flexed(stock, 32));
    // The answer holds for the value asked about: with 32 set, asking for 1 still gives false.
    EXPECT_FALSE(ROUTE_is_object_flexed(stock, 1));
    const tag_t data = host.stock().data({}, ROUTE_cross_section::Circle(10.0), "bundle");
    EXPECT_FALSE(ES_ROUTE_ask_stock_data_is_bundle(data));
    model.setBundle(data, true);
    EXPECT_TRUE(ES_ROUTE_ask_stock_data_is_bundle(data));
    model.setBundle(stock, true);
    EXPECT_FALSE(ES_ROUTE_ask_stock_data_is_bundle(stock)) << "a stock is no stock data";

    EXPECT_EQ(ROUTE_ask_prefs_stock_style(), 1);
    host.pathPreferences().setStockStyle(0);
    EXPECT_EQ(ROUTE_ask_prefs_stock_style(), 0);

    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    tag_t down = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(manager->AskDefaultDownDirection(part, &down), 0);
    fixtures::ExpectNear(Geom::Find<Geom::Direction>(down)->Vector(), {0, 0, -1});
    ASSERT_EQ(manager->AskDefaultDownDirection(NULL_TAG, &again), 0);
    // The second call returns the same tag instead of making another direction, and a null part is
    // taken as the work part.
    EXPECT_EQ(again, down) << "one per part";
    EXPECT_EQ(manager->AskDefaultDownDirection(part, nullptr), 1);
    EXPECT_EQ(manager->AskDefaultDownDirection(fixed, &again), Geom::BadObjectCode);
}

} // namespace
