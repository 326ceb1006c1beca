// The corner geometry answers from the model's lines (or as a test set it for one object), the
// line, root and projection services compute hand-checked cases, the S-bend collection makes real
// curves, and the cope stocks at a control point are labelled one label a stock.
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "geom/Facet.hpp"
#include "geom/Geometry.hpp"
#include "geom/Projection.hpp"
#include "geom/Solve.hpp"
#include "journal/JAM.hpp"
#include "routing/CopeStocks.hpp"
#include "routing/Corners.hpp"
#include "routing/SBendCornerCollection.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

struct CornerGeometry : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
};

// Fills in only what the cases vary. By their names, corner -1 is none, 0 a bend, 1 a miter and 4
// a table bend. The byRatio flag picks the size that counts: with it set, ratio 4.0 passes
// although the radius is 0.
ROUTE_corner_pref_s record(int corner, bool byRatio = false, double ratio = 0.0, double radius = 0.0,
                           const char* table = "") {
    ROUTE_corner_pref_s r;
    r.corner = corner;
    r.byRatio = byRatio;
    r.ratio = ratio;
    r.radius = radius;
    r.bendTableName = table;
    return r;
}

TEST_F(CornerGeometry, CornerValidityFollowsTheTurnAndTheRadius) {
    // A square turn with legs of 100 and 40, the stock 10 across: a bend's tangent length there
    // is its radius.
    const hostsim::Path turn = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}});
    // The stock lies on the first leg alone, and that is enough to give the ratio cases a
    // diameter. The next path has no stock, so a ratio there has nothing to multiply.
    model.stock({turn.segment(0)});
    const hostsim::Path bare = model.linearPath({{0, 100, 0}, {50, 100, 0}, {50, 150, 0}});
    const hostsim::Path straight = model.linearPath({{0, 200, 0}, {50, 200, 0}, {100, 200, 0}});
    const hostsim::Path branched = model.linearPath({{0, 300, 0}, {50, 300, 0}, {50, 350, 0}});
    // A third line at the middle point turns a plain corner into a branch.
    model.line(branched.controlPoint(1), model.controlPoint({100, 300, 0}));
    // A 45-degree turn: tan(22.5) r must fit on the legs of 30.
    const hostsim::Path shallow = model.linearPath(
        {{0, 400, 0}, {30, 400, 0}, {30 + 30 / std::sqrt(2.0), 400 + 30 / std::sqrt(2.0), 0}});
    struct Case {
        const char* name;
        tag_t controlPoint;
        ROUTE_corner_pref_s corner;
        int code;
    };
    // The rows sit on both sides of each limit. On the square turn the short leg of 40 takes
    // radius 40 but not 41, and ratio 4 gives 4 x 10 = 40 while 4.2 gives 42. On the shallow turn
    // tan(22.5) is about 0.4142, so radius 72 needs 29.8 of the leg of 30 and radius 73 needs
    // 30.2.
    const Case cases[] = {
        {"no corner fits anywhere", straight.controlPoint(1), record(-1), 0},
        {"no corner at a path's end", turn.start(), record(-1), 0},
        {"a miter at the turn", turn.controlPoint(1), record(1), 0},
        {"another corner at the turn", turn.controlPoint(1), record(-2), 0},
        {"a miter in line", straight.controlPoint(1), record(1), ROUTE_ERR_CORNER_NOT_AT_TURN},
        {"a miter at a branch", branched.controlPoint(1), record(1), ROUTE_ERR_CORNER_NOT_AT_TURN},
        {"a miter at a path's end", turn.start(), record(1), ROUTE_ERR_CORNER_NOT_AT_TURN},
        {"a bend that fits the short leg", turn.controlPoint(1), record(0, false, 0, 40.0), 0},
        {"a bend longer than the short leg", turn.controlPoint(1), record(0, false, 0, 41.0),
         ROUTE_ERR_BEND_DOES_NOT_FIT},
        {"a bend of radius 0", turn.controlPoint(1), record(0, false, 0, 0.0),
         ROUTE_ERR_BEND_RADIUS_TOO_SMALL},
        {"ratio 0.49", turn.controlPoint(1), record(0, true, 0.49, 0), ROUTE_ERR_BEND_RATIO_TOO_SMALL},
        {"ratio 0.5", turn.controlPoint(1), record(0, true, 0.5, 0), 0},
        {"ratio 4: 40 of the diameter 10", turn.controlPoint(1), record(0, true, 4.0, 0), 0},
        {"ratio 4.2: 42 does not fit", turn.controlPoint(1), record(0, true, 4.2, 0),
         ROUTE_ERR_BEND_DOES_NOT_FIT},
        {"ratio without stock", bare.controlPoint(1), record(0, true, 1.0, 0),
         ROUTE_ERR_BEND_RATIO_NO_DIAMETER},
        {"table bend without a table", turn.controlPoint(1), record(4, false, 0, 10.0),
         ROUTE_ERR_NO_BEND_TABLE},
        {"table bend with a table", turn.controlPoint(1), record(4, false, 0, 10.0, "metric"), 0},
        {"a shallow bend that fits", shallow.controlPoint(1), record(0, false, 0, 72.0), 0},
        {"a shallow bend that does not", shallow.controlPoint(1), record(0, false, 0, 73.0),
         ROUTE_ERR_BEND_DOES_NOT_FIT},
        {"no control point", turn.segment(0), record(1), ROUTE_ERR_INVALID_SELECTED_OBJECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so the code has to be written for valid corners too,
        // as 0.
        int code = -7;
        EXPECT_EQ(ROUTE__is_corner_valid_at_rcp(c.controlPoint, &c.corner, &code), c.code == 0);
        EXPECT_EQ(code, c.code);
    }
    // Without a corner record the question is refused even at a good control point.
    int code = -7;
    EXPECT_FALSE(ROUTE__is_corner_valid_at_rcp(turn.controlPoint(1), nullptr, &code));
    EXPECT_EQ(code, ROUTE_ERR_INVALID_SELECTED_OBJECT);

    // Set for one control point, the answer holds there only.
    host.corners().setCornerValidity(turn.controlPoint(1), false, ROUTE_ERR_BEND_DOES_NOT_FIT);
    const ROUTE_corner_pref_s miter = record(1);
    // The same miter at the same turn was valid in the table above, so this answer comes from the
    // setting and not from the model.
    EXPECT_FALSE(ROUTE__is_corner_valid_at_rcp(turn.controlPoint(1), &miter, &code));
    EXPECT_EQ(code, ROUTE_ERR_BEND_DOES_NOT_FIT);
    // A different control point is still worked out from its lines.
    EXPECT_TRUE(ROUTE__is_corner_valid_at_rcp(bare.controlPoint(1), &miter, &code));
    // The opposite case: a miter in line was refused above and is now accepted, with code 0 as no
    // other was given.
    host.corners().setCornerValidity(straight.controlPoint(1), true);
    EXPECT_TRUE(ROUTE__is_corner_valid_at_rcp(straight.controlPoint(1), &miter, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(CornerGeometry, UBendNeedsALineBetweenTwoTurnsBack) {
    // A U: up, across, down again.
    const hostsim::Path u = model.linearPath({{0, 0, 0}, {0, 50, 0}, {40, 50, 0}, {40, 0, 0}});
    // A Z: the far leg leaves the other way.
    const hostsim::Path z = model.linearPath({{100, 0, 0}, {100, 50, 0}, {140, 50, 0}, {140, 100, 0}});
    // A U with a branch at one end.
    const hostsim::Path fork = model.linearPath({{200, 0, 0}, {200, 50, 0}, {240, 50, 0}, {240, 0, 0}});
    model.line(fork.controlPoint(1), model.controlPoint({200, 90, 0}));
    // A U whose far leg is an arc.
    const hostsim::Path half = model.linearPath({{300, 0, 0}, {300, 50, 0}, {340, 50, 0}});
    // The arc starts at the path's last point, so the across line does have a neighbour at that
    // end; it is refused because the neighbour is not a line.
    const tag_t arc = model.arc(half.end(), model.controlPoint({350, 40, 0}), {340, 40, 0});
    (void)arc;
    const tag_t spline = model.spline(model.controlPoint({0, 500, 0}), model.controlPoint({60, 520, 0}));
    struct Case {
        const char* name;
        tag_t segment;
        int reason;
    };
    // In the U the first leg runs up and the last one down, so the path turns back. In the Z both
    // run up, so the ends are in order and only the turning back is missing, which has its own
    // reason.
    const Case cases[] = {
        {"the middle of a U", u.segment(1), 0},
        {"a leg of a U: its free end joins nothing", u.segment(0), ROUTE_ERR_UBEND_ENDS},
        {"the middle of a Z", z.segment(1), ROUTE_ERR_UBEND_NOT_TURNED_BACK},
        {"a branch at an end", fork.segment(1), ROUTE_ERR_UBEND_ENDS},
        {"an arc beyond an end", half.segment(1), ROUTE_ERR_UBEND_ENDS},
        {"a spline", spline, ROUTE_ERR_UBEND_NOT_LINE},
        {"a control point", u.controlPoint(1), ROUTE_ERR_UBEND_NOT_LINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reason = -7;
        EXPECT_EQ(ROUTE_is_segment_qualifes_for_u_bend_corner(c.segment, &reason), c.reason == 0);
        EXPECT_EQ(reason, c.reason);
    }
    // Both settings contradict what the table above found: the U now fails and the Z passes, with
    // reason 0.
    host.corners().setUBendQualification(u.segment(1), false, ROUTE_ERR_UBEND_ENDS);
    host.corners().setUBendQualification(z.segment(1), true);
    int reason = -7;
    EXPECT_FALSE(ROUTE_is_segment_qualifes_for_u_bend_corner(u.segment(1), &reason));
    EXPECT_EQ(reason, ROUTE_ERR_UBEND_ENDS);
    EXPECT_TRUE(ROUTE_is_segment_qualifes_for_u_bend_corner(z.segment(1), &reason));
    EXPECT_EQ(reason, 0);
}

TEST_F(CornerGeometry, CutElbowAngleIsTheTurnInDegrees) {
    const hostsim::Path square = model.linearPath({{0, 0, 0}, {50, 0, 0}, {50, 50, 0}});
    // The path runs along +X and then back along {-50, 10}, almost reversing. The slope of the way
    // back is atan(10 / 50), about 11.3 degrees, so the turn is about 168.7.
    const hostsim::Path sharp = model.linearPath({{0, 100, 0}, {50, 100, 0}, {0, 110, 0}});
    const hostsim::Path straight = model.linearPath({{0, 200, 0}, {50, 200, 0}, {90, 200, 0}});
    double angle = -1.0;
    ASSERT_EQ(ROUTE_validate_cut_elbow_crn(square.controlPoint(1), &angle), 0);
    EXPECT_NEAR(angle, 90.0, 1e-9);
    ASSERT_EQ(ROUTE_validate_cut_elbow_crn(sharp.controlPoint(1), &angle), 0);
    EXPECT_NEAR(angle, 180.0 - std::atan2(10.0, 50.0) * Math::RadiansToDegrees, 1e-9);
    ASSERT_EQ(ROUTE_validate_cut_elbow_crn(straight.controlPoint(1), &angle), 0);
    EXPECT_NEAR(angle, 0.0, 1e-9);
    // Neither refusal below may write the angle, so the -1 has to survive both.
    angle = -1.0;
    // Only one segment meets at the start of a path, so there is no turn to measure; a segment in
    // place of a control point gets a different code.
    EXPECT_EQ(ROUTE_validate_cut_elbow_crn(square.start(), &angle), ROUTE_ERR_CORNER_NOT_AT_TURN);
    EXPECT_EQ(ROUTE_validate_cut_elbow_crn(square.segment(0), &angle), Geom::BadObjectCode);
    EXPECT_EQ(angle, -1.0);
    // The set angle replaces the 90 degrees worked out from the lines.
    host.corners().setCutElbowAngle(square.controlPoint(1), 120.0);
    ASSERT_EQ(ROUTE_validate_cut_elbow_crn(square.controlPoint(1), &angle), 0);
    EXPECT_EQ(angle, 120.0);
}

TEST_F(CornerGeometry, LineLineDistanceAndClosestPoints) {
    const Point3 p0{0, 0, 0}, p1{0, 5, 3};
    const Vector3 alongX{1, 0, 0}, alongZ{0, 0, 2};
    // x cross z is -y: line 1 passes 5 on the other side.
    EXPECT_DOUBLE_EQ(FACET_line_line_dist(&p0, &alongX, &p1, &alongZ), -5.0);
    double t0 = 9, t1 = 9;
    ASSERT_EQ(FACET_line_line_closest_point(&p0, &alongX, &p1, &alongZ, &t0, &t1), 0);
    EXPECT_DOUBLE_EQ(t0, 0.0);
    EXPECT_DOUBLE_EQ(t1, -1.5) << "in units of the direction's length 2";

    const Point3 q{4, 3, 0};
    const Vector3 back{-1, 0, 0};
    // Parallel lines have a zero cross product and so no side to sign by; the answer is the plain
    // distance 3.
    EXPECT_DOUBLE_EQ(FACET_line_line_dist(&p0, &alongX, &q, &back), 3.0);
    // Any pair of opposite points would do here, so the first parameter is fixed at 0 and the
    // second follows from it: 4 - t = 0 gives 4.
    ASSERT_EQ(FACET_line_line_closest_point(&p0, &alongX, &q, &back, &t0, &t1), 0);
    EXPECT_DOUBLE_EQ(t0, 0.0);
    EXPECT_DOUBLE_EQ(t1, 4.0) << "the foot of p0 on the parallel line";
    // A direction without length defines no line; the call returns 1 and the parameter keeps its
    // 9.
    const Vector3 zero{0, 0, 0};
    t1 = 9;
    EXPECT_EQ(FACET_line_line_closest_point(&p0, &zero, &q, &back, &t0, &t1), 1);
    EXPECT_EQ(t1, 9);
}

// The values the function needs besides its variable, handed through the solver as an untyped
// pointer.
struct SBendLength {
    double d, w;
};
// With c = 1 - d / (2r), sin(acos(c)) is the root of 1 - c^2, which turns 2r sin(acos(c)) into 2
// sqrt(d r - d^2 / 4). For d 10, w 40 and r 42.5, c is 0.88235, its sine 0.470588, and 85 times
// that is 40, leaving 0. Below r = d / 4 the argument of acos drops under -1 and the result is not
// a number.
double sBendLength(double r, void* data) {
    const auto* s = static_cast<SBendLength*>(data);
    return s->w - 2.0 * r * std::sin(std::acos(1.0 - s->d / (2.0 * r)));
}

TEST_F(CornerGeometry, RootSolverFindsASignChangeOrAnswersNoRoot) {
    double root = -1.0;
    auto square = [](double x, void*) { return x * x - 2.0; };
    // The function is -2 at 0 and 2 at 2, so the interval holds a change of sign.
    ASSERT_EQ(SOLVE_function_root(square, nullptr, 0.0, 2.0, 1e-10, &root), 0);
    EXPECT_NEAR(root, std::sqrt(2.0), 1e-9);
    // The S-bend length w - 2 sqrt(d r - d^2 / 4) for d 10, w 40 is 0 at r = 42.5.
    SBendLength s{10.0, 40.0};
    // At r = 5 the value is 40 - 10 = 30, at r = 100 about 40 - 62.4 = -22.4, so the root lies
    // between.
    ASSERT_EQ(SOLVE_function_root(sBendLength, &s, 5.0, 100.0, 1e-10, &root), 0);
    EXPECT_NEAR(root, 42.5, 1e-8);
    // On d / 2 to w it stays positive: no root, the output untouched.
    root = -1.0;
    // At r = 40 the value is still about 40 - 38.7 = 1.3, so both ends are positive.
    EXPECT_EQ(SOLVE_function_root(sBendLength, &s, 5.0, 40.0, 1e-10, &root), SOLVE_NO_ROOT);
    EXPECT_EQ(root, -1.0);
    // An end where the function is 0 is the root.
    auto line = [](double x, void*) { return x - 1.0; };
    // Compared exactly, since the lower end itself is returned and not an approximation to it.
    ASSERT_EQ(SOLVE_function_root(line, nullptr, 1.0, 3.0, 1e-10, &root), 0);
    EXPECT_EQ(root, 1.0);
}

TEST_F(CornerGeometry, ProjectionOntoACurve) {
    const hostsim::Path path = model.linearPath({{0, 0, 0}, {10, 0, 0}});
    const Point3 from{3, 4, 0};
    Point3 onto{};
    double t = -1;
    // The foot of {3, 4, 0} on a line along X is {3, 0, 0}.
    ASSERT_EQ(em015a(path.segment(0), &from, &onto, &t), 0);
    EXPECT_NEAR(Math::Distance(onto, {3, 0, 0}), 0.0, 1e-9);
    // Projected onto the endless line this point would fall at x = 20; the segment ends at 10. The
    // null shows that the parameter need not be asked for.
    const Point3 beyond{20, 1, 0};
    ASSERT_EQ(em015a(path.segment(0), &beyond, &onto, nullptr), 0);
    EXPECT_NEAR(Math::Distance(onto, {10, 0, 0}), 0.0, 1e-9) << "the nearest point of the bounded curve";
    // A control point is no curve, so there is nothing to project onto.
    EXPECT_EQ(em015a(path.start(), &from, &onto, &t), Geom::BadObjectCode);
}

TEST_F(CornerGeometry, SBendCollectionMakesCurvesUnjournalled) {
    auto* collection =
        JAM::GetUnjournalledInterface<Routing::SBendCornerCollection>("Routing.SBendCornerCollection");
    const tag_t part = model.workPart();
    const Point3 a{0, 0, 0}, b{60, 20, 0};
    // Each vector points from its end towards the other end. The curve therefore leaves A along va
    // but arrives at B against vb, which is why the last check in the loop uses -vb.
    const Vector3 va{1, 0, 0}, vb{-1, 0, 0};
    // Each of the five types must meet the same end conditions; only the shape between the ends is
    // left open.
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        tag_t curve = NULL_TAG;
        ASSERT_EQ(collection->CreateSBendCurve(part, a, b, va, vb, 15.0, type, &curve), 0);
        const auto* made = Geom::Find<Geom::Curve>(curve);
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(Math::Distance(made->PointAt(made->Start()), a), 0.0, 1e-9);
        EXPECT_NEAR(Math::Distance(made->PointAt(made->End()), b), 0.0, 1e-9);
        EXPECT_NEAR(Math::Dot(Math::Unit(made->DerivativeAt(made->Start())), va), 1.0, 1e-9);
        EXPECT_NEAR(Math::Dot(Math::Unit(made->DerivativeAt(made->End())), -vb), 1.0, 1e-9);
    }
    struct Refusal {
        const char* name;
        Point3 from, to;
        double radius;
        int type;
    };
    // Each row spoils one thing in a call that works. In the last row the ends are swapped but the
    // vectors are not, so both point away from the other end.
    const Refusal refusals[] = {
        {"radius 0", a, b, 0.0, 1},
        {"type 6", a, b, 15.0, 6},
        {"one point", a, a, 15.0, 1},
        {"B behind A", b, a, 15.0, 1},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // A refusal must overwrite this made-up tag with null.
        tag_t curve = 99;
        EXPECT_EQ(collection->CreateSBendCurve(part, r.from, r.to, va, vb, r.radius, r.type, &curve),
                  ROUTE_ERR_NO_SBEND_SOLUTION);
        EXPECT_EQ(curve, NULL_TAG);
    }
    // Only type 2 is made to fail; type 3 with the same ends and radius still gives a curve.
    host.corners().failSBendType(2);
    tag_t curve = 99;
    EXPECT_EQ(collection->CreateSBendCurve(part, a, b, va, vb, 15.0, 2, &curve), ROUTE_ERR_NO_SBEND_SOLUTION);
    EXPECT_EQ(collection->CreateSBendCurve(part, a, b, va, vb, 15.0, 3, &curve), 0);

    // These calls are kept in a list of their own and stay out of the journal.
    EXPECT_EQ(host.journal().count("Routing.SBendCornerCollection", ""), 0u);
    const auto calls = host.journal().unjournalledCalls("Routing.SBendCornerCollection", "CreateSBendCurve");
    // Five types, four refusals and the two calls just above make 11, so refused calls are
    // recorded too. The radius is argument 5 and the type argument 6.
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(std::get<long long>(calls[0].args[6]), 1);
    EXPECT_EQ(std::get<double>(calls[0].args[5]), 15.0);
}

TEST_F(CornerGeometry, CopeStocksAreLabelledOneLabelAStock) {
    const hostsim::Path path = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // A third line at the same control point, so three stocks can meet there.
    const tag_t branch = model.line(path.controlPoint(1), model.controlPoint({200, 0, 0}));
    const tag_t first = model.stock({path.segment(0)});
    const tag_t second = model.stock({path.segment(1)});
    const tag_t third = model.stock({branch}, ROUTE_cross_section::Circle(20.0));
    // Lies on the same segment as the first stock, but its kind keeps it out of the set.
    model.stock({path.segment(0)}, ROUTE_cross_section::Circle(30.0), Routing::StockKind::Overstock);
    const hostsim::Path away = model.linearPath({{0, 500, 0}, {10, 500, 0}});
    const tag_t elsewhere = model.stock({away.segment(0)});

    const Routing::CopeStocks stocks(path.controlPoint(1));
    EXPECT_EQ(stocks.Stocks(), (std::set<tag_t>{first, second, third})) << "stock only, not overstock";
    // A label is the stock's name with a number. The numbers run over all stocks at the point and
    // not within one name, so the only "Stock 20" still gets 3.
    EXPECT_EQ(stocks.Label(first).str(), "Stock 10 ( 1 )");
    EXPECT_EQ(stocks.Label(second).str(), "Stock 10 ( 2 )") << "one name, two labels";
    EXPECT_EQ(stocks.Label(third).str(), "Stock 20 ( 3 )");
    EXPECT_EQ(stocks.Name(third).str(), "Stock 20");
    // A stock that does not reach the control point has an empty label.
    EXPECT_TRUE(stocks.Label(elsewhere).empty());
    EXPECT_FALSE(stocks.Contains(elsewhere));
    // The entry put in beforehand must be gone afterwards: the map is replaced, not added to.
    Routing::CopeLabelMap map{{"stale", 1}};
    stocks.LabelMap(map);
    EXPECT_EQ(map, (Routing::CopeLabelMap{
                       {"Stock 10 ( 1 )", first}, {"Stock 10 ( 2 )", second}, {"Stock 20 ( 3 )", third}}));
    // A library script for the stock name is not used up by the labels.
    host.failures().emptyNext("Routing::CommonStockUtils::AskStockName");
    EXPECT_EQ(Routing::CopeStocks(path.controlPoint(1)).Label(first).str(), "Stock 10 ( 1 )");
    // The scripted empty answer is still waiting for this direct call, since building the labels
    // above did not take it.
    EXPECT_TRUE(Routing::CommonStockUtils::AskStockName(first).empty());
    // A segment is no control point, so no stocks are found.
    EXPECT_TRUE(Routing::CopeStocks(path.segment(0)).Stocks().empty());

    // Slots can be filled in any order once the length is set. Index 3 is outside a length of 3
    // and is refused, and slot 1, left unfilled, stays null.
    Routing::CopeStockList list;
    list.SetLength(3);
    EXPECT_TRUE(list.Set(0, third));
    EXPECT_TRUE(list.Set(2, first));
    EXPECT_FALSE(list.Set(3, second));
    EXPECT_EQ(list.Entries(), (std::vector<tag_t>{third, NULL_TAG, first}));
    // Leaves out the null slot but keeps the order of the list; Listed gives the same stocks as a
    // set, without order.
    EXPECT_EQ(list.Ordered(), (std::vector<tag_t>{third, first}));
    EXPECT_EQ(list.Listed(), (std::set<tag_t>{first, third}));
    // Shortening keeps the front of the list and drops the rest.
    list.SetLength(1);
    EXPECT_EQ(list.Entries(), std::vector<tag_t>{third});
    // A negative length is taken as empty.
    list.SetLength(-1);
    EXPECT_TRUE(list.Entries().empty());
}

} // namespace
