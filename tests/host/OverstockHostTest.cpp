// Overstock in the stand-in: the builder's paths, on-path dimensions, covered stocks, temporary
// overstocks and commit, the interval solver, positions along a path, the overstock and segment
// set queries, the cover rule, anchors and names, the easy tree list and the chosen highlight.
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Annotation.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

// Takes over the array: its tags are copied and the array is freed here, so a caller must not read
// it or free it again. The tests can reuse one count and array pair for call after call because of
// this.
std::vector<tag_t> Tags(int count, tag_t* array) {
    std::vector<tag_t> out(array, array + count);
    SM_free(array);
    return out;
}

// Compares each coordinate within 1e-6 instead of exactly, since points found along arcs and by
// projection carry rounding.
void ExpectNear(const Point3& actual, const Point3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

// An L of two lines, a0 (0,0,0)-(100,0,0) and a1 on to (100,50,0); a branch b0 from their corner
// to (100,-30,0); and a separate line c0 (0,100,0)-(40,100,0).
struct OverstockHost : ::testing::Test {
    // Must stay the first member. The members below are initialised in declaration order and call
    // into the host, and it is destroyed after all of them.
    hostsim::Host host;
    tag_t part = host.model().workPart();
    hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    // With b0 three segments meet at the corner. Picking a0 and a1 alone still gives one chain of
    // 150, but picking b0 as well breaks it into three paths.
    tag_t b0 = host.model().extend(a.controlPoint(1), {{100, -30, 0}}).segment(0);
    hostsim::Path c = host.model().linearPath({{0, 100, 0}, {40, 100, 0}});
    // The interfaces are looked up in member initialisers, so they are asked for only after the
    // host has been constructed.
    Routing::RouteManager* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    Routing::OverstockBuilderInterface* overstock =
        JAM::GetInterface<Routing::OverstockBuilderInterface>("Routing.OverstockBuilder");
    JAM::BuilderInterface* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    // A test that changes the part must do so before it calls choosePart or makes stock data from
    // it, since the part's values are read at those calls.
    hostsim::OverstockPart tape; // wrapped, width 4, minimum width 2
    // Made at the first choosePart and then reused, so several builders in one test share one
    // stock data. A second stock data of the same part would leave ROUTE_RetrieveStockData unable
    // to name one, as the characteristics test shows at its end.
    tag_t tapeData = NULL_TAG;
    // The builders made through builder(), kept so that the destructor can destroy them through
    // the builder interface.
    std::vector<Routing::OverstockBuilder*> made;

    // The body runs before any member is destroyed, so the host still exists while the builders
    // are destroyed.
    ~OverstockHost() override {
        for (Routing::OverstockBuilder* b : made)
            if (OM::ObjectOfTag(b->Tag()))
                builders->Destroy(b);
    }

    // Without a tag this asks for a builder of a new overstock; with one, for a builder that edits
    // that overstock. The status is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value, so a failure here lets the test run on.
    Routing::OverstockBuilder* builder(tag_t edited = NULL_TAG) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(manager->CreateOverstockBuilder(part, edited, &tag), 0);
        auto* b = dynamic_cast<Routing::OverstockBuilder*>(OM::ObjectOfTag(tag));
        made.push_back(b);
        return b;
    }
    // A builder over the segments with the overstock part chosen (as the stock block would).
    Routing::OverstockBuilder* builderOn(const std::vector<tag_t>& segments, bool withPart = true) {
        // The order matters: pick fills the builder's segment collector, and UpdatePaths then
        // forms the paths from what was collected. With withPart false the builder has paths but
        // no overstock part, which is the state the refusal tests need.
        Routing::OverstockBuilder* b = builder();
        host.overstock().pick(b, segments);
        EXPECT_EQ(overstock->UpdatePaths(b), 0);
        if (withPart)
            choosePart(b);
        return b;
    }
    // Goes the way a user's choice goes: the part becomes the preferred overstock item, the
    // builder's stock settings are switched to overstock items, and they are then told to take the
    // preferred stock. Called again, it reads the part's characteristics afresh but keeps the
    // stock data.
    void choosePart(Routing::OverstockBuilder* b) {
        if (tapeData == NULL_TAG)
            tapeData = host.overstock().data(tape);
        host.stock().setPreferred(Routing::PathStockBuilder::OverstockItem,
                                  host.overstock().characteristics(tape));
        auto* stock = JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
        EXPECT_EQ(stock->SetItemKind(b->GetStockSettings(), Routing::PathStockBuilder::OverstockItem), 0);
        EXPECT_EQ(stock->SetAssignMethod(b->GetStockSettings(), Routing::PathStockBuilder::PreferredStock),
                  0);
    }
    // Returns the tag the commit wrote, or NULL_TAG if it wrote none. Tests of a refusal pass the
    // status they expect, so the same helper serves both outcomes.
    tag_t commit(Routing::OverstockBuilder* b, int expected = 0) {
        tag_t result = NULL_TAG;
        EXPECT_EQ(builders->Commit(b, &result), expected);
        return result;
    }
};

// --- Paths ----------------------------------------------------------------------------------

TEST_F(OverstockHost, PickedSegmentsFormPathsFromTheirFirstPickedEnd) {
    // One path as it should come out. The reversed flags run parallel to the segments and are true
    // where the path walks a segment from its end to its start; source is the control point where
    // the path begins.
    struct Expected {
        std::vector<tag_t> segments;
        std::vector<bool> reversed;
        tag_t source;
        double length;
    };
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        std::vector<Expected> paths;
    };
    // The first segment picked decides the direction. Picking a1 and then a0 starts at the far end
    // (100,50,0), walks both lines backwards and still measures 50 + 100 = 150. With b0 picked
    // too, three segments meet at the corner, so each becomes a path of its own, of 100, 50 and
    // 30. In the last case the second c0 and the control point are dropped without an error, and
    // the paths keep the order of the picks.
    const Case cases[] = {
        {"one line", {a.segment(0)}, {{{a.segment(0)}, {false}, a.controlPoint(0), 100}}},
        {"a chain in its order",
         {a.segment(0), a.segment(1)},
         {{{a.segment(0), a.segment(1)}, {false, false}, a.controlPoint(0), 150}}},
        {"a chain picked from its far end",
         {a.segment(1), a.segment(0)},
         {{{a.segment(1), a.segment(0)}, {true, true}, a.controlPoint(2), 150}}},
        {"a branch point ends every chain",
         {a.segment(0), a.segment(1), b0},
         {{{a.segment(0)}, {false}, a.controlPoint(0), 100},
          {{a.segment(1)}, {false}, a.controlPoint(1), 50},
          {{b0}, {false}, a.controlPoint(1), 30}}},
        {"separate paths, a segment twice and a tag that is no segment",
         {c.segment(0), a.segment(0), c.segment(0), a.controlPoint(0)},
         {{{c.segment(0)}, {false}, c.controlPoint(0), 40},
          {{a.segment(0)}, {false}, a.controlPoint(0), 100}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<Routing::PathDef> paths = Routing::FormPaths(k.picked);
        // Stops the test on a wrong count, since the loop below indexes the expected paths with
        // the same i.
        ASSERT_EQ(paths.size(), k.paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i].GetSegmentArray(), k.paths[i].segments);
            for (int s = 0; s < paths[i].Size(); ++s)
                EXPECT_EQ(paths[i].IsSegmentReversed(s), k.paths[i].reversed[static_cast<std::size_t>(s)]);
            EXPECT_EQ(paths[i].GetSourceRcp(), k.paths[i].source);
            EXPECT_NEAR(paths[i].Length(), k.paths[i].length, 1e-9);
        }
    }
}

TEST_F(OverstockHost, AClosedLoopIsOnePathFromItsLowestSegment) {
    // Two lines of 10 along the sides of a square and a closing diagonal of sqrt(200), about
    // 14.14, so the loop measures about 34.14.
    const hostsim::Path loop = host.model().linearPath({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}});
    const tag_t closing = host.model().line(loop.controlPoint(2), loop.controlPoint(0));
    // The closing line is picked first on purpose. A loop has no free end to start from, so the
    // pick order must not matter: the path begins at the lowest segment, in that segment's own
    // direction.
    const std::vector<Routing::PathDef> paths =
        Routing::FormPaths({closing, loop.segment(1), loop.segment(0)});
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].GetSegmentArray(), (std::vector<tag_t>{loop.segment(0), loop.segment(1), closing}));
    EXPECT_EQ(paths[0].GetSourceRcp(), loop.controlPoint(0));
    // In a closed path the source and the target are the same control point, so comparing the two
    // ends tells a loop from an open chain.
    EXPECT_EQ(paths[0].GetTargetRcp(), loop.controlPoint(0));
    EXPECT_NEAR(paths[0].Length(), 20 + std::sqrt(200.0), 1e-9);
}

TEST_F(OverstockHost, PositionsAlongAPathFollowItsDirectionAndArcLength) {
    // Walked from the far end: 0 at (100,50,0), 50 at the corner, 60 at (90,0,0).
    const Routing::PathDef back = Routing::FormPaths({a.segment(1), a.segment(0)}).front();
    Point3 at;
    Vector3 tangent;
    // 60 is the 50 of a1 and 10 more along a0 from the corner, so x is 100 - 10 = 90. The tangent
    // points to -x because the path walks a0 backwards.
    back.PointAt(60, &at, &tangent);
    ExpectNear(at, {90, 0, 0});
    EXPECT_NEAR(tangent.x, -1, 1e-9);
    // Both segments are in reach: a0 is 5 away and a1 is 10 away, so the point lands on a0 at x =
    // 90, which is 60 along the path.
    EXPECT_NEAR(back.Project({90, 5, 0}), 60, 1e-9);
    // The parameter belongs to the segment's own direction, not the path's. 0.9 on a0 is x = 90;
    // the path enters a0 at its end, so the distance is 50 + (1 - 0.9) * 100 = 60.
    EXPECT_NEAR(RSS_find_distance_from_begin(&back, a.segment(0), 0.9), 60, 1e-9);
    // The answer for a segment off the path is -1, but a parameter beyond a segment's end can give
    // a negative distance too, such as the -20 below. The sign alone does not tell the two apart.
    EXPECT_EQ(RSS_find_distance_from_begin(&back, c.segment(0), 0.5), -1) << "a segment off the path";
    // Here the parameter is a fraction of the whole path: 0.4 * 150 = 60, the same point as
    // before.
    ASSERT_EQ(ROUTE_compute_path_pos_by_parm_p(&back, 0.4, &at), 0);
    ExpectNear(at, {90, 0, 0});
    ASSERT_EQ(ROUTE_compute_path_pos_by_parm_p(&back, 7.0, &at), 0);
    ExpectNear(at, {0, 0, 0}); // clamped to the path's end
    // A point projects onto the nearest segment, within it or, unbounded, past its end along its
    // tangent; the distance along the path goes on beyond the path's end with it.
    struct Projection {
        Point3 point;
        // True holds the point to the segment's extent; false lets it run on along the tangent,
        // with a parameter below 0 or above 1.
        bool within;
        Point3 expected;
        double parameter, along;
    };
    // The control point in front is no segment and must be passed over without failing the call.
    const tag_t segments[] = {a.controlPoint(0), a.segment(1), a.segment(0)};
    // The distances follow from the reversed path. Held within a0, (-20,5,0) lands on its start,
    // at 50 + 100 = 150. Unbounded, it gets parameter -0.2 and lies 20 farther on, at 170. The
    // point (100,70,0) has parameter 70 / 50 = 1.4 on a1, which is 20 before the path's start,
    // hence -20.
    for (const Projection& p : {Projection{{-20, 5, 0}, true, {0, 0, 0}, 0.0, 150},
                                Projection{{-20, 5, 0}, false, {-20, 0, 0}, -0.2, 170},
                                Projection{{50, 3, 0}, false, {50, 0, 0}, 0.5, 100},
                                Projection{{100, 70, 0}, false, {100, 70, 0}, 1.4, -20}}) {
        SCOPED_TRACE(testing::Message() << p.point.x << "," << p.point.y << " within " << p.within);
        tag_t segment = NULL_TAG;
        double parameter = -1;
        ASSERT_EQ(
            RSS_get_closest_point_on_segments(3, segments, &p.point, p.within, &segment, &at, &parameter), 0);
        ExpectNear(at, p.expected);
        EXPECT_NEAR(parameter, p.parameter, 1e-9);
        EXPECT_NEAR(RSS_find_distance_from_begin(&back, segment, parameter), p.along, 1e-9);
    }
    // A count of 1 leaves only the control point, so no candidate remains and the status is 1. The
    // result pointers may be null in this call.
    EXPECT_EQ(RSS_get_closest_point_on_segments(1, segments, &at, false, nullptr, nullptr, nullptr), 1)
        << "no segment among the tags";

    // A quarter arc of radius 10: half its length lies at 45 degrees.
    const tag_t from = host.model().controlPoint({10, 0, 20});
    const tag_t to = host.model().controlPoint({0, 10, 20});
    const tag_t arc = host.model().arc(from, to, {0, 0, 20});
    const Routing::PathDef round = Routing::FormPaths({arc}).front();
    EXPECT_NEAR(round.Length(), 5 * std::numbers::pi, 1e-6);
    round.PointAt(2.5 * std::numbers::pi, &at);
    ExpectNear(at, {10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 20});
    // Parameter 0.5 on the arc gives half its length, the same place that PointAt found from the
    // distance.
    EXPECT_NEAR(RSS_find_distance_from_begin(&round, arc, 0.5), 2.5 * std::numbers::pi, 1e-6);
}

// --- Interval solving -----------------------------------------------------------------------

TEST(OverstockIntervals, SolvingKeepsLockedValuesAndMeetsTheLimits) {
    hostsim::Host host; // length tolerance 0.0254
    // The lowest values allowed, in the order of the values: 2 for the piece length, which is the
    // minimum width, 1 for the number of pieces and 0 for the rest. With the host's tolerance a
    // piece length passes from 2 - 0.0254 = 1.9746 upwards.
    const double limits[6] = {0, 0, 0, 0, 2, 1};
    struct Case {
        const char* name;
        // In order: start offset, end offset, distance between them, gap, piece length and number
        // of pieces. The locks, the limits and the expected values use the same order.
        double values[6];
        // An empty or short initialiser leaves the remaining locks false, so {} means that the
        // solver may change every value.
        bool locks[6];
        bool solved;
        double expected[6]; // the values afterwards (unchanged when not solved)
    };
    // Two sums must hold: both offsets and the distance make the path's 100, and n pieces need n *
    // length + (n - 1) * gap within the distance. Five pieces of 30 with gaps of 5 need 170, while
    // three need 90 + 10 = 100, so the count drops to 3. With length 20 and count 5 locked, the
    // pieces alone fill 100 and the gap goes to 0. Two locked pieces of 30 need 60 where 40 is
    // left, so the end offset falls from 30 to 10 and the start offset stays.
    const Case cases[] = {
        {"the distance follows the offsets", {10, 10, 0, 0, 20, 3}, {}, true, {10, 10, 80, 0, 20, 3}},
        {"a locked distance moves the end offset",
         {10, 10, 60, 0, 20, 3},
         {false, false, true},
         true,
         {10, 30, 60, 0, 20, 3}},
        {"a start offset that leaves no room for a locked piece",
         {95, 0, 5, 0, 10, 1},
         {true, false, false, false, true, false},
         false,
         {95, 0, 5, 0, 10, 1}},
        {"too many pieces give way first", {0, 0, 100, 5, 30, 5}, {}, true, {0, 0, 100, 5, 30, 3}},
        {"locked pieces and length take the gap",
         {0, 0, 100, 5, 20, 5},
         {false, false, false, false, true, true},
         true,
         {0, 0, 100, 0, 20, 5}},
        {"everything locked that cannot fit",
         {0, 0, 100, 5, 20, 5},
         {false, false, false, true, true, true},
         false,
         {0, 0, 100, 5, 20, 5}},
        {"pieces that do not fit take from the offsets",
         {30, 30, 40, 0, 30, 2},
         {false, false, false, true, true, true},
         true,
         {30, 10, 60, 0, 30, 2}},
        {"a locked piece length below the minimum width",
         {0, 0, 100, 0, 1, 1},
         {false, false, false, false, true},
         false,
         {0, 0, 100, 0, 1, 1}},
        {"a locked piece length at the minimum width less the tolerance",
         {0, 0, 100, 0, 1.98, 1},
         {false, false, false, false, true},
         true,
         {0, 0, 100, 0, 1.98, 1}},
        {"an unlocked piece length below the minimum width",
         {0, 0, 100, 0, 1, 1},
         {},
         true,
         {0, 0, 100, 0, 2, 1}},
        {"an unlocked number of pieces is whole", {0, 0, 100, 0, 10, 2.7}, {}, true, {0, 0, 100, 0, 10, 2}},
        {"locked offsets and distance that disagree",
         {10, 10, 50, 0, 10, 1},
         {true, true, true},
         false,
         {10, 10, 50, 0, 10, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The solver writes into the array it is given, so each case works on a copy.
        double values[6];
        std::copy(k.values, k.values + 6, values);
        double expected[6];
        std::copy(k.expected, k.expected + 6, expected);
        // The path length is 100 in every case. A false result must also leave the values as they
        // were, which the comparison below checks for the unsolved cases.
        EXPECT_EQ(RSS_solve_interval_values(100, values, limits, k.locks), k.solved);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(values[i], expected[i], 1e-9) << "value " << i;
    }
}

// --- The builder ----------------------------------------------------------------------------

TEST_F(OverstockHost, TheRouteManagerMakesBuildersOnlyForOverstock) {
    tag_t refused = NULL_TAG;
    // With nowhere to put the tag the call fails with status 1 and makes no builder.
    EXPECT_EQ(manager->CreateOverstockBuilder(part, NULL_TAG, nullptr), 1);
    // Plain stock lies on segments just as an overstock does, but it cannot be edited by this
    // builder, so its tag is refused as a wrong object.
    const tag_t plain = host.model().stock({a.segment(0)});
    EXPECT_EQ(manager->CreateOverstockBuilder(part, plain, &refused), Geom::BadObjectCode);
    EXPECT_EQ(refused, NULL_TAG);
    EXPECT_TRUE(host.overstock().builders().empty()) << "a refusal makes no builder";

    Routing::OverstockBuilder* b = builder();
    ASSERT_NE(b, nullptr);
    const auto calls = host.journal().calls("Routing.RouteManager", "CreateOverstockBuilder");
    // The journal keeps refused calls as well: the two refusals above and the call inside
    // builder(). Another builder made earlier in this test would change the count.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back().results, std::vector<JAM::Value>{JAM::TagValue{b->Tag()}});
    // Each child block is built from its own part of the builder.
    EXPECT_EQ(b->AskSubBuilder("m_segmentCollector"), b->GetSegmentCollector());
    EXPECT_EQ(b->AskSubBuilder("m_stockSettings"), b->GetStockSettings());
    EXPECT_EQ(b->AskSubBuilder("m_endOffset"), b->GetEndOffset());
    EXPECT_EQ(b->AskSubBuilder("m_definingPoint"), b->GetDefiningPoint());
    // The application method is a value of the builder itself and has no builder of its own, so
    // asking for it gives back the overstock builder.
    EXPECT_EQ(b->AskSubBuilder("m_applicationMethod"), b);
    EXPECT_EQ(host.overstock().lastBuilder(), b);
}

TEST_F(OverstockHost, UpdatePathsGivesTheDimensionsTheFirstPath) {
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        std::size_t paths;
        // The total over all paths, which is not always what the dimensions measure: for two paths
        // it is 100 + 40 = 140, while they see the first path's 100.
        double length;
        // 1 only when there is exactly one path. Two paths give 0 just as none does, so this value
        // does not tell whether anything was picked.
        int pathDefined;
        double measured; // the length the dimensions measure along
    };
    const Case cases[] = {
        {"nothing picked", {}, 0, 0, 0, 0},
        {"one path", {a.segment(0), a.segment(1)}, 1, 150, 1, 150},
        {"two paths", {a.segment(0), c.segment(0)}, 2, 140, 0, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Built without a part, which shows that paths and lengths do not depend on the overstock
        // part.
        Routing::OverstockBuilder* b = builderOn(k.picked, false);
        EXPECT_EQ(b->GetPaths().size(), k.paths);
        EXPECT_NEAR(b->GetPathLength(), k.length, 1e-9);
        EXPECT_EQ(b->IsPathDefined(), k.pathDefined);
        // Starts as a value other than NULL_TAG, so the case with nothing picked passes only if
        // the call really writes NULL_TAG.
        tag_t pathObject = 7;
        ASSERT_EQ(overstock->AskPathObject(b, &pathObject), 0);
        EXPECT_EQ(pathObject == NULL_TAG, k.paths == 0);
        // The dimensions share the path object the builder answers, so they measure along the same
        // path; with nothing picked they hold NULL_TAG and a length of 0.
        for (Routing::OnPathDimBuilder* d : {b->GetStartOffset(), b->GetEndPoint(), b->GetDefiningPoint()}) {
            EXPECT_EQ(d->GetPathObject(), pathObject);
            EXPECT_NEAR(d->PathLength(), k.measured, 1e-9);
        }
    }
    // A null builder is answered with status 1 instead of being followed.
    EXPECT_EQ(overstock->UpdatePaths(nullptr), 1);
    tag_t none = NULL_TAG;
    EXPECT_EQ(overstock->AskPathObject(nullptr, &none), 1);
}

TEST_F(OverstockHost, TheMinimumWidthIsThatOfTheChosenOverstockPart) {
    Routing::OverstockBuilder* b = builderOn({a.segment(0)}, false);
    EXPECT_EQ(b->GetMinimumWidth(), 0.0) << "no part chosen";
    // Changed before choosePart, which reads the part's characteristics at that moment.
    tape.minWidth = 3.5;
    choosePart(b);
    EXPECT_EQ(b->GetMinimumWidth(), 3.5);
}

TEST_F(OverstockHost, CoveredStocksAreASetAndSetCoveredStocksReplacesThem) {
    Routing::OverstockBuilder* b = builder();
    const tag_t s1 = host.model().stock({a.segment(0)});
    const tag_t s2 = host.model().stock({a.segment(1)});
    // The second add of the same stock and the add of NULL_TAG both leave the set alone, so one
    // stock is covered after three calls.
    b->AddCoveredStock(s1);
    b->AddCoveredStock(s1);
    b->AddCoveredStock(NULL_TAG);
    EXPECT_EQ(b->CoveredStocks(), std::vector<tag_t>{s1});
    // Given with s2 first to show two things: the old content is replaced, not added to, and the
    // stocks keep the order of the call.
    const tag_t both[2] = {s2, s1};
    ASSERT_EQ(overstock->SetCoveredStocks(b, 2, both), 0);
    EXPECT_EQ(b->CoveredStocks(), (std::vector<tag_t>{s2, s1}));
    // A count of 1 with no array cannot be read, so the call is refused before the covered stocks
    // are touched.
    EXPECT_EQ(overstock->SetCoveredStocks(b, 1, nullptr), 1);
    EXPECT_EQ(b->CoveredStocks(), (std::vector<tag_t>{s2, s1})) << "a refused call changes nothing";
    // The journal counts the refused call too, hence 2.
    EXPECT_EQ(host.journal().count("Routing.OverstockBuilder", "SetCoveredStocks"), 2u);
    // The builder is not told about the deletion. The dead stock must drop out when the covered
    // stocks are asked for, or a commit could cover an object that no longer exists.
    host.model().remove(s2);
    int count = 0;
    tag_t* array = nullptr;
    b->AskCoveredStocks(&count, &array);
    EXPECT_EQ(Tags(count, array), std::vector<tag_t>{s1}) << "a deleted stock is no longer covered";
    b->RemoveCoveredStock(s1);
    EXPECT_FALSE(b->HasCoveredStock(s1));
}

// --- Temporary overstocks and commit ---------------------------------------------------------

TEST_F(OverstockHost, TemporaryOverstocksAreTrackedUntilDeleted) {
    // a0 and c0 do not touch, so there are two paths. No application method is set, which leaves
    // the builder at Entire Segments, with one overstock for each path.
    Routing::OverstockBuilder* b = builderOn({a.segment(0), c.segment(0)});
    // Taken after the builder is set up, so the later comparison sees only what the temporary
    // overstocks added.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    int count = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(b->CreateTemporaryOverstocks(&count, &array), 0);
    const std::vector<tag_t> temporary = Tags(count, array);
    ASSERT_EQ(temporary.size(), 2u) << "one per path for Entire Segments";
    EXPECT_EQ(host.overstock().temporaryOverstocks(), temporary);
    // The session check reports each temporary overstock still in the model, so code that makes
    // them for display and forgets to delete them shows up here.
    const hostsim::Findings findings = hostsim::CheckSession({});
    EXPECT_EQ(std::count_if(
                  findings.begin(), findings.end(),
                  [](const std::string& f) { return f.find("temporary overstock") != std::string::npos; }),
              2);
    // Deleting takes two steps: the objects are logged first, and the call after the loop deletes
    // all that were logged. Logging alone leaves them in the model.
    for (tag_t t : temporary)
        UPDATE_log_entity_to_delete(t);
    UPDATE_do_delete_no_update();
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "")
        << "their segment sets and scalars went with them";
    // This counts the overstocks made, not those still there, so it stays 2 after the deletion.
    EXPECT_EQ(host.overstock().temporaryOverstocksMade(), 2);
}

TEST_F(OverstockHost, TemporaryOverstocksDeletedUnderAMarkStayGoneAfterUndo) {
    Routing::OverstockBuilder* b = builderOn({a.segment(0)});
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    // Set after the snapshot and before the making, so undoing to it takes back both the making
    // and the deletion, and the model must match the snapshot again.
    const int mark = UNDO_set_mark(UNDO_visible, "refresh");
    int count = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(b->CreateTemporaryOverstocks(&count, &array), 0);
    for (tag_t t : Tags(count, array))
        UPDATE_log_entity_to_delete(t);
    UPDATE_do_delete_no_update();
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty()) << "kept for undo, but not in the model";
    // An object deleted under a mark is kept for undo, yet the session check must not report it as
    // a temporary overstock left behind.
    const hostsim::Findings findings = hostsim::CheckSession({});
    EXPECT_TRUE(std::none_of(findings.begin(), findings.end(), [](const std::string& f) {
        return f.find("temporary overstock") != std::string::npos;
    }));
    // Undoing only the deletion would bring the temporary overstock back to life. The mark is
    // older than the making, so nothing of it may return.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty()) << "undo takes the making back as well";
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    UNDO_delete_mark(mark);
}

TEST_F(OverstockHost, NoTemporaryOverstockWithoutAPartOrAPath) {
    // Starts at 5 so that the check for 0 below proves that a refused call clears the count.
    int count = 5;
    tag_t* array = nullptr;
    EXPECT_EQ(builderOn({a.segment(0)}, false)->CreateTemporaryOverstocks(&count, &array),
              ROUTE_ERR_OVERSTOCK_NOT_DEFINED);
    // The first builder has a path but no part, this one a part but no path. Both lack something
    // the overstock is defined by, so both get the same status.
    EXPECT_EQ(builderOn({})->CreateTemporaryOverstocks(&count, &array), ROUTE_ERR_OVERSTOCK_NOT_DEFINED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(host.overstock().temporaryOverstocksMade(), 0);
}

TEST_F(OverstockHost, ACommitLaysTheMethodsPiecesWithTheirSegmentSet) {
    struct Case {
        const char* name;
        int method;
        std::function<void(Routing::OverstockBuilder*)> place;
        // The segments the pieces really lie on, which can be fewer than those picked: an interval
        // that ends before the corner leaves a1 out.
        std::vector<tag_t> segments;
        // What the segment set should hold, measured from the path's start and from its end,
        // whichever way the builder was given the placement.
        double startOffset, endOffset, pieceLength;
    };
    // The path is 150 long. The interval puts pieces at 10-20, 25-35 and 40-50, all on a0, which
    // ends at 100. The two points are given in reverse, 120 and 30, and are put in order: start
    // offset 30, end offset 150 - 120 = 30 and a piece of 90 that crosses the corner. Around the
    // middle at 50 a piece of 20 runs from 40 to 60, which leaves 150 - 60 = 90 at the end.
    const Case cases[] = {
        {"entire segments", 0, [](Routing::OverstockBuilder*) {}, {a.segment(0), a.segment(1)}, 0, 0, 150},
        {"interval",
         1,
         [](Routing::OverstockBuilder* b) {
             b->GetStartOffset()->SetLength(10);
             b->GetEndOffset()->SetLength(20);
             b->SetBoundValue("intervalPieceLength", 10.0);
             b->SetBoundValue("gap", 5.0);
             b->SetBoundValue("numberOfPieces", 3.0);
         },
         {a.segment(0)},
         10,
         20,
         10},
        {"point to point",
         2,
         [](Routing::OverstockBuilder* b) {
             b->GetStartPoint()->SetLength(120);
             b->GetEndPoint()->SetLength(30);
         },
         {a.segment(0), a.segment(1)},
         30,
         30,
         90},
        {"point and length about the middle",
         3,
         [](Routing::OverstockBuilder* b) {
             // Makes the defining point the middle of the piece, so half the length lies on either
             // side of it.
             b->SetBoundValue("pointDefines", 1);
             b->GetDefiningPoint()->SetLength(50);
             b->SetBoundValue("pieceLength", 20.0);
         },
         {a.segment(0)},
         40,
         90,
         20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Routing::OverstockBuilder* b = builderOn({a.segment(0), a.segment(1)});
        ASSERT_TRUE(b->SetBoundValue("applicationMethod", k.method));
        b->SetBoundValue("wrapMethod", 1); // spot: the number of wraps is kept
        b->SetBoundValue("numberOfWraps", 3.0);
        // Made anew for each case, since it is removed again at the end of the loop.
        const tag_t covered = host.model().stock({a.segment(0)});
        b->AddCoveredStock(covered);
        k.place(b);
        const tag_t laid = commit(b);
        const auto* o = Geom::Find<ROUTE_overstock>(laid);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->IsTemporary());
        // The overstock lies on piggy-back segments of its own, one over each segment it covers;
        // its segment set keeps the segments it covers.
        std::vector<tag_t> followed;
        for (tag_t segment : o->GetSegments()) {
            EXPECT_TRUE(ROUTE_is_segment_piggy_back(segment));
            followed.push_back(Routing::SegmentParms::GetFollowCurve(segment));
        }
        EXPECT_EQ(followed, k.segments);
        const tag_t set = ROUTE_ask_overstock_segment_set(laid);
        int setCount = 0;
        tag_t* setSegments = nullptr;
        ASSERT_EQ(ROUTE_ask_segment_set_segments(set, &setCount, &setSegments), 0);
        EXPECT_EQ(Tags(setCount, setSegments), k.segments);
        EXPECT_EQ(ROUTE_ask_segment_set_definition_method(set), k.method);
        EXPECT_EQ(ROUTE_ask_segment_set_start(set), a.controlPoint(0));
        // The 150 is the length that a percentage offset would be taken of. The offsets here are
        // lengths, so they come back as they were given.
        EXPECT_NEAR(ROUTE_convert_scalar_as_length(ROUTE_ask_segment_set_start_offset_exp(set), 150),
                    k.startOffset, 1e-9);
        EXPECT_NEAR(ROUTE_convert_scalar_as_length(ROUTE_ask_segment_set_end_offset_exp(set), 150),
                    k.endOffset, 1e-9);
        EXPECT_NEAR(ROUTE_ask_segment_set_piece_length_value(set), k.pieceLength, 1e-9);
        // The builder's wrap method and the stored application type are numbered differently: wrap
        // method 1, set above, is stored as type 0, and the edit test stores wrap method 0 as type
        // 1.
        EXPECT_EQ(ROUTE_ask_overstock_application_type(laid), 0);
        EXPECT_EQ(ROUTE_convert_scalar_to_double(ROUTE_ask_overstock_number_of_wraps(laid)), 3.0);
        EXPECT_EQ(ROUTE_ask_overstock_overlap(laid), NULL_TAG) << "only the wrap type's value";
        int count = 0;
        tag_t* array = nullptr;
        ASSERT_EQ(ROUTE_ask_overstock_covered_stocks(laid, &count, &array), 0);
        EXPECT_EQ(Tags(count, array), std::vector<tag_t>{covered});
        EXPECT_NE(ROUTE_stock_ask_stock_data(laid), NULL_TAG);
        EXPECT_TRUE(ROUTE_is_stock_overstock(laid));
        // Takes the overstock and the covered stock away so that the next case starts with bare
        // segments.
        host.model().remove(laid);
        host.model().remove(covered);
    }
}

TEST_F(OverstockHost, ARefusedCommitChangesNothing) {
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        bool withPart;
        std::function<void(Routing::OverstockBuilder*)> place;
        int status;
    };
    // Point to point measures both points along one path, so two paths leave it undefined. The two
    // points at 10 and 11.9 are 1.9 apart, below the minimum width of 2 even with the 0.0254
    // tolerance taken off. The last case leaves pointDefines at its default, where the piece
    // starts at the point: from 90 it would reach 110 on a path of 100.
    const Case cases[] = {
        {"no overstock part",
         {a.segment(0)},
         false,
         [](Routing::OverstockBuilder*) {},
         ROUTE_ERR_OVERSTOCK_NOT_DEFINED},
        {"no path", {}, true, [](Routing::OverstockBuilder*) {}, ROUTE_ERR_OVERSTOCK_NOT_DEFINED},
        {"point to point over two paths",
         {a.segment(0), c.segment(0)},
         true,
         [](Routing::OverstockBuilder* b) { b->SetBoundValue("applicationMethod", 2); },
         ROUTE_ERR_OVERSTOCK_NOT_DEFINED},
        {"points closer than the minimum width",
         {a.segment(0)},
         true,
         [](Routing::OverstockBuilder* b) {
             b->SetBoundValue("applicationMethod", 2);
             b->GetStartPoint()->SetLength(10);
             b->GetEndPoint()->SetLength(11.9);
         },
         ROUTE_ERR_OVERSTOCK_PLACEMENT},
        {"a piece beyond the path end",
         {a.segment(0)},
         true,
         [](Routing::OverstockBuilder* b) {
             b->SetBoundValue("applicationMethod", 3);
             b->GetDefiningPoint()->SetLength(90);
             b->SetBoundValue("pieceLength", 20.0);
         },
         ROUTE_ERR_OVERSTOCK_PLACEMENT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Routing::OverstockBuilder* b = builderOn(k.picked, k.withPart);
        // Runs after builderOn has formed the paths, so a case may set lengths along them.
        k.place(b);
        EXPECT_EQ(b->Validate(), 0) << "what is not chosen yet is the commit's to refuse";
        // Taken after the builder has been filled in, so any difference afterwards comes from the
        // commit alone.
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        commit(b, k.status);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

TEST_F(OverstockHost, EditingLoadsTheOverstockAndRevisesItInPlace) {
    const tag_t data = host.overstock().data(tape);
    const tag_t under = host.model().stock({a.segment(0), a.segment(1)});
    hostsim::OverstockLay lay;
    lay.method = 0;
    lay.applicationType = 2; // striped spiral
    lay.gapDistance = 1.5;
    // The overstock stores its rotation in radians while the builder answers in degrees, so pi / 2
    // must read back as 90.
    lay.rotation = std::numbers::pi / 2;
    lay.profileFlag = 1;
    lay.covered = {under};
    const tag_t edited = host.overstock().lay({a.segment(0), a.segment(1)}, data, lay);
    const tag_t set = host.overstock().segmentSet(edited);

    // Nothing is picked and no part is chosen here: the segments, the covered stock, the wrapping
    // and the part all have to come from the edited overstock.
    Routing::OverstockBuilder* b = builder(edited);
    EXPECT_EQ(b->GetEditedOverstock(), edited);
    EXPECT_EQ(b->GetSegmentCollector()->GetObjects(), (std::vector<tag_t>{a.segment(0), a.segment(1)}));
    EXPECT_EQ(b->CoveredStocks(), std::vector<tag_t>{under});
    EXPECT_EQ(b->GetWrapType(), Routing::OverstockBuilder::StripedSpiral);
    EXPECT_EQ(b->GetGapDistance(), 1.5);
    EXPECT_NEAR(b->GetRotation(), 90, 1e-9);
    EXPECT_TRUE(b->GetSwapProfile());
    EXPECT_NEAR(b->GetMinimumWidth(), tape.minWidth, 1e-12) << "the edited overstock's part is chosen";

    // Forms the paths from the segments that were loaded into the collector, so that the commit
    // has a path to lay along.
    ASSERT_EQ(overstock->UpdatePaths(b), 0);
    // Changes the wrapping from striped spiral to one defined by overlap, so the commit must store
    // a new value and drop the old one.
    b->SetBoundValue("wrapMethod", 0);
    b->SetBoundValue("overlapPercentage", 60.0);
    EXPECT_EQ(commit(b), edited) << "the edit keeps its tag";
    // Only the edited overstock may exist afterwards; an edit that laid a new one beside it would
    // show two here.
    EXPECT_EQ(host.overstock().overstocks(), std::vector<tag_t>{edited});
    // The segment set is revised in place as well, so tags held to it stay good across the edit.
    EXPECT_EQ(ROUTE_ask_overstock_segment_set(edited), set);
    EXPECT_EQ(ROUTE_ask_overstock_application_type(edited), 1);
    EXPECT_EQ(ROUTE_convert_scalar_to_double(ROUTE_ask_overstock_overlap(edited)), 60.0);
    // The gap distance of 1.5 belonged to the striped spiral. After the change of type it must be
    // gone, or the overstock would hold values of two wrap types at once.
    EXPECT_EQ(ROUTE_ask_overstock_gap_distance(edited), NULL_TAG);
}

// --- On-path dimensions ---------------------------------------------------------------------

TEST_F(OverstockHost, AnOnPathDimensionShowsLengthsOrPercentagesOfItsBuildersLength) {
    Routing::OverstockBuilder* b = builderOn({a.segment(0), a.segment(1)}, false);
    // The builder always holds a length. The block converts to and from percentages of the path's
    // 150, so changing the display option leaves the stored value alone.
    Routing::OnPathDimBuilder* d = b->GetDefiningPoint();
    auto* block = dynamic_cast<UICOMP_on_path_dim*>(OM::CreateObjectByName("Velt::UICOMP_on_path_dim"));
    ASSERT_NE(block, nullptr);
    block->SetBuilder(d);
    block->init(d);
    tag_t path = NULL_TAG;
    ASSERT_EQ(overstock->AskPathObject(b, &path), 0);
    // The block needs the path object to turn a length into a handle position and into a
    // percentage.
    block->SetPath(path);

    ASSERT_TRUE(block->set_value(30, 2));
    EXPECT_EQ(d->GetValue(), 30);
    block->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
    EXPECT_NEAR(block->ask_value(), 20, 1e-9) << "30 of 150 shown as a percentage";
    // Given as 50 percent, so the builder gets 0.5 * 150 = 75, which lies on a0 at x = 75.
    ASSERT_TRUE(block->set_value(50, 2));
    EXPECT_NEAR(d->GetValue(), 75, 1e-9);
    EXPECT_NEAR(d->GetPercentageValue(), 50, 1e-9);
    ExpectNear(block->ask_handle_position(), {75, 0, 0});
    block->SetLocationOption(7);
    EXPECT_EQ(block->GetLocationOption(), UICOMP_ON_PATH_PERCENTAGE) << "an unknown option is ignored";

    block->SetLocationOption(UICOMP_ON_PATH_LENGTH);
    // Reversing changes where the length is measured from, not the length itself. 75 is half of
    // 150, so this handle stays put and only the next value shows the difference.
    block->SetReversed(true);
    ExpectNear(block->ask_handle_position(), {75, 0, 0}); // 75 from the end lies there as well
    // 20 from the far end is 130 from the start: all 100 of a0 and 30 up a1, which is (100,30,0).
    ASSERT_TRUE(block->set_value(20, 2));
    ExpectNear(block->ask_handle_position(), {100, 30, 0});
    host.framework().end(block);
}

TEST_F(OverstockHost, AThroughPointWaitsForAPathAndThenPlacesTheLength) {
    Routing::OverstockBuilder* b = builder();
    Routing::OnPathDimBuilder* d = b->GetEndOffset();
    // Set before anything is picked, so there is no path to project onto. The point is remembered
    // and marked as pending.
    d->SetThroughPoint({100, 20, 3});
    EXPECT_TRUE(d->IsPositionPending());
    host.overstock().pick(b, {a.segment(0), a.segment(1)});
    // Gives the dimension its path, which resolves the pending point. (100,20,3) projects onto a1
    // at (100,20,0), so the length is 100 + 20 = 120.
    ASSERT_EQ(overstock->UpdatePaths(b), 0);
    EXPECT_FALSE(d->IsPositionPending());
    EXPECT_NEAR(d->GetValue(), 120, 1e-9);
    // While the through point is set, the place is fixed and the length is measured again: 150 -
    // 120 = 30.
    d->SetReversed(true);
    EXPECT_NEAR(d->GetValue(), 30, 1e-9) << "measured from the path end";
    // Cleared before the direction is turned back, so nothing fixes the place any more; the length
    // of 30 stays and the place moves instead.
    d->ClearThroughPoint();
    d->SetReversed(false);
    EXPECT_NEAR(d->GetValue(), 30, 1e-9) << "without a through point the length stays";
}

// --- Overstock, segment sets and the cover rule -----------------------------------------------

TEST_F(OverstockHost, AnOverstockCoversWhatWasOnItsSegmentsBeforeIt) {
    const tag_t data = host.overstock().data(tape);
    const std::vector<tag_t> path{a.segment(0), a.segment(1)};
    const tag_t stock = host.model().stock(path);
    // Laid before the first overstock and on one of its segments, yet absent from every expected
    // list below: filler stock is not coverable.
    const tag_t filler =
        host.model().stock({a.segment(0)}, ROUTE_cross_section::Circle(2), Routing::StockKind::Filler);
    const tag_t first = host.overstock().lay(path, data);
    hostsim::OverstockLay over;
    over.covered = {first};
    // Lies on a1 alone, so a0 and a1 carry different stacks. That is what sets the order in the
    // answer for the temporary overstock.
    const tag_t second = host.overstock().lay({a.segment(1)}, data, over);
    hostsim::OverstockLay overSecond;
    overSecond.covered = {second};
    // Names only the second overstock as covered. Its link to the first one runs through the
    // second, which the transitive check at the end relies on.
    const tag_t third = host.overstock().lay(path, data, overSecond);
    (void)filler;

    Routing::OverstockBuilder* b = builderOn(path);
    int count = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(b->CreateTemporaryOverstocks(&count, &array), 0);
    const std::vector<tag_t> temporary = Tags(count, array);
    ASSERT_EQ(temporary.size(), 1u);
    // A builder that edits the first overstock makes one that takes the first one's place.
    Routing::OverstockBuilder* editing = builder(first);
    ASSERT_EQ(overstock->UpdatePaths(editing), 0);
    ASSERT_EQ(editing->CreateTemporaryOverstocks(&count, &array), 0);
    const std::vector<tag_t> replacing = Tags(count, array);
    ASSERT_EQ(replacing.size(), 1u);
    struct Case {
        const char* name;
        // Either an overstock or its segment set; both lead to the same answer.
        tag_t subject;
        std::vector<tag_t> coverable;
    };
    // The stocks come segment by segment, each listed once. a0 gives the stock, the first and the
    // third overstock, and a1 then adds the second, hence third before second. The two temporary
    // overstocks lie on the same segments but do not appear in each other's lists.
    const Case cases[] = {
        {"the first overstock", first, {stock}},
        {"its segment set", host.overstock().segmentSet(first), {stock}},
        {"a later overstock", second, {stock, first}},
        {"a temporary overstock stands after all", temporary[0], {stock, first, third, second}},
        {"a temporary overstock of an edit stands where the edited one does", replacing[0], {stock}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(ROUTE_overstock_find_coverable_stocks(k.subject, &count, &array), 0);
        EXPECT_EQ(Tags(count, array), k.coverable);
    }
    // Plain stock has no cover rule to ask about, so it is refused as a wrong object instead of
    // getting an empty list.
    EXPECT_EQ(ROUTE_overstock_find_coverable_stocks(stock, &count, &array), Geom::BadObjectCode);
    EXPECT_TRUE(ROUTE_overstock_covers_overstock(third, 1, &first)) << "through the overstock it covers";
    EXPECT_FALSE(ROUTE_overstock_covers_overstock(first, 1, &third));
    // Unlike the query above, this one answers a plain stock with false and not with an error.
    EXPECT_FALSE(ROUTE_overstock_covers_overstock(stock, 1, &first));
    UPDATE_log_entity_to_delete(temporary[0]);
    UPDATE_log_entity_to_delete(replacing[0]);
    UPDATE_do_delete_no_update();
}

TEST_F(OverstockHost, TheCoverPropertyComesFromTheSectionOrTheStockData) {
    const tag_t data = host.overstock().data(tape);
    const tag_t own = host.model().stock({a.segment(0)});
    const tag_t fromData = host.model().stock({a.segment(1)});
    // This stock gets its section through the stock data, so it has no section of its own. A
    // caller that finds NULL_TAG for the section must go on to the stock data to learn the cover
    // property.
    host.stock().layFrom(fromData, data);
    const tag_t section = host.overstock().setSectionCoverFlag(own, true);
    // One section with the flag and one without, so a caller cannot take the first section's
    // answer for the whole stock data.
    const std::vector<tag_t> sections = host.overstock().setStockDataSections(data, {true, false});
    EXPECT_EQ(ROUTE_stock_ask_cross_section(own), section);
    EXPECT_EQ(ROUTE_stock_ask_cross_section(fromData), NULL_TAG);
    EXPECT_EQ(ROUTE_stock_ask_stock_data(fromData), data);
    bool flag = false;
    ASSERT_EQ(ROUTE_cross_section_ask_cover_flag(section, &flag), 0);
    EXPECT_TRUE(flag);
    int count = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(ROUTE_stock_data_ask_cross_sections(data, &count, &array), 0);
    EXPECT_EQ(Tags(count, array), sections);
    ASSERT_EQ(ROUTE_cross_section_ask_cover_flag(sections[1], &flag), 0);
    EXPECT_FALSE(flag);
    // A stock is not a cross section, and further down a stock is not stock data: each query
    // refuses the wrong kind of object.
    EXPECT_EQ(ROUTE_cross_section_ask_cover_flag(own, &flag), Geom::BadObjectCode);
    EXPECT_EQ(ROUTE_stock_data_ask_cross_sections(own, &count, &array), Geom::BadObjectCode);
    hostsim::OverstockLay noCover;
    noCover.noCoverFlag = true;
    EXPECT_TRUE(ROUTE_ask_overstock_no_cover_flag(host.overstock().lay({a.segment(0)}, data, noCover)));
}

TEST_F(OverstockHost, FoldedStockAndPiggyBackSegmentsAreAnsweredFromTheModel) {
    const tag_t stock = host.model().stock({a.segment(0), a.segment(1)});
    EXPECT_FALSE(ROUTE_IsFoldedStock(stock));
    // Set after the stock was laid. The answer must come from the segments as they are now, not
    // from a value kept since the stock was made.
    host.model().setFold(a.segment(1), true);
    EXPECT_TRUE(ROUTE_is_fold_segment(a.segment(1)));
    EXPECT_TRUE(ROUTE_IsFoldedStock(stock)) << "stock on a fold segment";
    EXPECT_FALSE(ROUTE_is_segment_piggy_back(c.segment(0)));
    host.overstock().setPiggyBack(c.segment(0), a.segment(0));
    EXPECT_TRUE(ROUTE_is_segment_piggy_back(c.segment(0)));
    EXPECT_EQ(Routing::SegmentParms::GetFollowCurve(c.segment(0)), a.segment(0));
    // c0 itself stays in the model. Only the curve it followed is gone, so callers must be ready
    // for NULL_TAG from a segment that was piggy-back.
    host.model().remove(a.segment(0));
    EXPECT_EQ(Routing::SegmentParms::GetFollowCurve(c.segment(0)), NULL_TAG) << "the followed curve is gone";
}

// The piggy-back segments an overstock lies on ride on the segments it covers: they answer those
// segments' curve and ends wherever they move, and they go with the overstock or with the segment
// they ride on; undo brings back everything that went.
TEST_F(OverstockHost, PiggyBackSegmentsRideOnTheCoveredSegmentsAndGoWithThem) {
    // Made before the first snapshot, like the pipe stock, so neither counts as a difference after
    // undo.
    tapeData = host.overstock().data(tape);
    const tag_t pipe = host.model().stock({a.segment(0), a.segment(1)});
    struct Case {
        const char* name;
        // Gets the tag of the overstock just laid, because it does not exist yet when the cases
        // are written down.
        std::function<std::vector<tag_t>(tag_t overstock)> removed;
        std::size_t ridersLeft;
        bool overstockLeft;
    };
    // Removing a1 takes only the rider on it, and the overstock lives on with the other one. With
    // both covered segments gone no rider is left, so the overstock goes too.
    const Case cases[] = {
        {"the overstock", [](tag_t o) { return std::vector<tag_t>{o}; }, 0, false},
        {"one covered segment", [&](tag_t) { return std::vector<tag_t>{a.segment(1)}; }, 1, true},
        {"both covered segments",
         [&](tag_t) {
             return std::vector<tag_t>{a.segment(0), a.segment(1)};
         },
         0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // Everything after the mark is taken back by one undo: the laying, the move of the end
        // point and the removals.
        const int mark = UNDO_set_mark(UNDO_visible, "overstock");
        hostsim::OverstockLay lay;
        lay.covered = {pipe};
        const tag_t laid = host.overstock().lay({a.segment(0), a.segment(1)}, tapeData, lay);
        int count = 0;
        tag_t* array = nullptr;
        ASSERT_EQ(ROUTE_stock_ask_segments(laid, &count, &array), 0);
        const std::vector<tag_t> riders = Tags(count, array);
        ASSERT_EQ(riders.size(), 2u);
        EXPECT_EQ(host.overstock().piggyBackSegments(), riders);
        // Moves the end of a1 from (100,50,0) to (100,80,0) after the overstock was laid. A rider
        // with a copy of the curve would still be 50 long instead of 80.
        host.model().move(a.controlPoint(2), {100, 80, 0});
        for (int i = 0; i < 2; ++i) {
            const tag_t rider = riders[static_cast<std::size_t>(i)];
            EXPECT_TRUE(ROUTE_is_segment_piggy_back(rider));
            EXPECT_EQ(Routing::SegmentParms::GetFollowCurve(rider), a.segment(i));
            EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(rider), Routing::GetSegmentLength(a.segment(i)));
            // The ends are compared as tags, not as positions: a rider has no control points of
            // its own but answers those of the segment it follows.
            tag_t ends[2], baseEnds[2];
            ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(rider, ends), 0);
            ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(a.segment(i), baseEnds), 0);
            EXPECT_EQ(std::vector<tag_t>(ends, ends + 2), std::vector<tag_t>(baseEnds, baseEnds + 2));
            Point3 at;
            ASSERT_EQ(ROUTE_ask_segment_end_props(rider, 1, &at, nullptr, nullptr), 0);
            ExpectNear(at, i == 0 ? Point3{100, 0, 0} : Point3{100, 80, 0});
            // Asked of the covered segment, not the rider. The overstock is found there although
            // its own segments are the riders, and the stock below it comes first.
            ASSERT_EQ(ROUTE_ask_segment_all_stocks(a.segment(i), &count, &array), 0);
            EXPECT_EQ(Tags(count, array), (std::vector<tag_t>{pipe, laid})) << "the overstock lies over it";
        }
        for (tag_t tag : k.removed(laid))
            host.model().remove(tag);
        EXPECT_EQ(host.overstock().piggyBackSegments().size(), k.ridersLeft);
        EXPECT_EQ(Geom::Find<ROUTE_overstock>(laid) != nullptr, k.overstockLeft);
        ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        UNDO_delete_mark(mark);
    }
}

TEST_F(OverstockHost, OverstockPartsAreToldByTheirCharacteristics) {
    using Value = Routing::RouteCharacteristicValue;
    Routing::CharxMap wrapped = host.overstock().characteristics(tape);
    // Lower case in the stock type must still count as overstock. Type and width are removed to
    // show that the stock type alone decides.
    Routing::CharxMap lower = wrapped;
    lower[UString("STOCK_TYPE")] = Value(UString("overstock"));
    lower.erase(UString("OVERSTOCK_TYPE"));
    lower.erase(UString("WIDTH"));
    Routing::CharxMap plain{{UString("STOCK_TYPE"), Value(UString("STOCK"))}};
    const Routing::CharxMap empty;
    struct Case {
        const char* name;
        const Routing::CharxMap* charx;
        bool overstock;
        // -1 means no overstock at all, 0 an overstock whose type is not given and 1 a wrapped
        // one. A test for the type being nonzero would therefore get plain stock wrong.
        int type;
        // The width is answered as text, and null stands for a part that has none.
        const char* width;
    };
    const Case cases[] = {
        {"a wrapped overstock", &wrapped, true, 1, "4"},
        {"any letter case, no type or width", &lower, true, 0, nullptr},
        {"plain stock", &plain, false, -1, nullptr},
        {"no characteristics", &empty, false, -1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ROUTE_IsStockPartOverstock(k.charx), k.overstock);
        EXPECT_EQ(ROUTE_AskOverstockPartType(k.charx), k.type);
        char* width = ROUTE_FindOverstockWidth(k.charx);
        // A null width is turned into a word on both sides first, since a std::string must not be
        // made from a null pointer.
        EXPECT_EQ(width ? std::string(width) : std::string("null"), k.width ? k.width : "null");
        SM_free(width);
    }
    EXPECT_EQ(ROUTE_RetrieveStockData(&wrapped, "", 0, nullptr), NULL_TAG) << "no stock data yet";
    const tag_t data = host.overstock().data(tape);
    EXPECT_EQ(ROUTE_RetrieveStockData(&wrapped, "", 0, nullptr), data);
    // Makes a second stock data with the same characteristics. The search only answers a single
    // match, so it goes from one tag back to NULL_TAG instead of picking one of the two.
    host.overstock().data(tape);
    EXPECT_EQ(ROUTE_RetrieveStockData(&wrapped, "", 0, nullptr), NULL_TAG) << "two agree: none is the one";
}

TEST_F(OverstockHost, SegmentSetValuesAndWrappingReadBackAsLaid) {
    const tag_t data = host.overstock().data(tape);
    const tag_t point = host.model().point({30, 0, 0});
    hostsim::OverstockLay lay;
    lay.method = 3;
    // The start is the far end of the path and the segments are given as a1, a0 to match, so the
    // set must keep both the start and the order.
    lay.start = a.controlPoint(2);
    lay.startOffset = 20;
    lay.endOffset = 10;
    // Applies to both offsets: the start offset of 20 means 20 percent of the path.
    lay.offsetsArePercent = true;
    lay.pieceLength = 12;
    lay.gap = 2;
    lay.numberOfPieces = 4;
    lay.definingDirection = 3;
    // Only the first of the two points is given, so the second must read back as NULL_TAG.
    lay.definingPoints[0] = point;
    lay.applicationType = 0;
    lay.numberOfWraps = 2.5;
    lay.flip = true;
    lay.anchor = host.overstock().anchors(data).empty() ? NULL_TAG : host.overstock().anchors(data)[0];
    const tag_t laid = host.overstock().lay({a.segment(1), a.segment(0)}, data, lay);
    const tag_t set = ROUTE_ask_overstock_segment_set(laid);
    int count = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(ROUTE_ask_segment_set_segments(set, &count, &array), 0);
    EXPECT_EQ(Tags(count, array), (std::vector<tag_t>{a.segment(1), a.segment(0)}));
    ASSERT_EQ(ROUTE_ask_segment_set_overstock(set, &count, &array), 0);
    EXPECT_EQ(Tags(count, array), std::vector<tag_t>{laid});
    EXPECT_EQ(ROUTE_ask_segment_set_start(set), a.controlPoint(2));
    // A percentage offset is stored as a scalar without dimension, which is 0 here. That is how a
    // reader can tell it from a length.
    int dimensionality = -1;
    ASSERT_EQ(SCALAR_ask_dimensionality(ROUTE_ask_segment_set_start_offset_exp(set), &dimensionality), 0);
    EXPECT_EQ(dimensionality, 0);
    // 20 percent of the 150 passed in gives 30. The end offset below is read without conversion,
    // so it gives the bare percentage, 10.
    EXPECT_NEAR(ROUTE_convert_scalar_as_length(ROUTE_ask_segment_set_start_offset_exp(set), 150), 30, 1e-9);
    EXPECT_NEAR(ROUTE_convert_scalar_to_double(ROUTE_ask_segment_set_end_offset_exp(set)), 10, 1e-12);
    EXPECT_EQ(ROUTE_ask_segment_set_gap_value(set), 2);
    EXPECT_EQ(ROUTE_ask_segment_set_number_of_pieces_value(set), 4);
    EXPECT_EQ(ROUTE_ask_segment_set_defining_direction(set), 3);
    // Filled with 7 beforehand, so the NULL_TAG in the second place must have been written by the
    // call.
    tag_t points[2] = {7, 7};
    ASSERT_EQ(ROUTE_ask_segment_set_defining_points(set, points), 0);
    EXPECT_EQ(points[0], point);
    EXPECT_EQ(points[1], NULL_TAG);
    EXPECT_EQ(ROUTE_ask_overstock_application_type(laid), 0);
    EXPECT_EQ(ROUTE_convert_scalar_to_double(ROUTE_ask_overstock_number_of_wraps(laid)), 2.5);
    EXPECT_EQ(ROUTE_ask_overstock_gap_distance(laid), NULL_TAG);
    EXPECT_TRUE(ROUTE_stock_ask_stock_flip(laid));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(laid), 0);
    // A segment is no overstock and gets -1, which cannot be mistaken for an application type,
    // since 0 is a real one.
    EXPECT_EQ(ROUTE_ask_overstock_application_type(a.segment(0)), -1);
    // The overstock is a valid tag but not a scalar. A plain double has no value to spare for an
    // error, so this conversion throws.
    EXPECT_THROW(ROUTE_convert_scalar_to_double(laid), Error::Exception);
    host.model().remove(laid);
    EXPECT_EQ(ROUTE_ask_segment_set_start(set), NULL_TAG) << "the segment set went with its overstock";
}

TEST_F(OverstockHost, AnchorsKeepTheirNamesUnderUndo) {
    // Set before the stock data is made from the part. The anchors come back in this order, one
    // for each name, and the empty names still make anchors.
    tape.anchors = {"TOP", "", ""};
    const tag_t data = host.overstock().data(tape);
    int count = 0;
    tag_t* array = nullptr;
    ASSERT_EQ(ES_ROUTE_ask_stock_data_anchors(data, &count, &array), 0);
    const std::vector<tag_t> anchors = Tags(count, array);
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(OM::UserObjectName::Get(anchors[0]).str(), "TOP");
    EXPECT_EQ(OM::UserObjectName::Get(anchors[1]).str(), "");
    EXPECT_EQ(ES_ROUTE_ask_stock_data_anchors(a.segment(0), &count, &array), Geom::BadObjectCode);

    // Covers both ways a name can change: one anchor without a name gets one, and one with a name
    // loses it. Undo has to put back each.
    const int mark = UNDO_set_mark(UNDO_visible, "names");
    OM::UserObjectName::Set(anchors[1], UString("UNNAMED_ANCHOR_1"));
    OM::UserObjectName::Set(anchors[0], UString(""));
    EXPECT_EQ(OM::UserObjectName::Get(anchors[1]).str(), "UNNAMED_ANCHOR_1");
    EXPECT_EQ(OM::UserObjectName::Get(anchors[0]).str(), "");
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(OM::UserObjectName::Get(anchors[1]).str(), "") << "undo takes the name back";
    EXPECT_EQ(OM::UserObjectName::Get(anchors[0]).str(), "TOP");
    UNDO_delete_mark(mark);
    // No object has this tag, so naming it throws instead of doing nothing.
    EXPECT_THROW(OM::UserObjectName::Set(987654, UString("X")), Error::Exception);

    host.overstock().setPreferredAnchor("TOP");
    char* preferred = nullptr;
    // The preference is the anchor's name, not a tag, and comes back as an allocated string that
    // the caller frees.
    ASSERT_EQ(ROUTE_ask_prefs_stock_anchor(&preferred), 0);
    EXPECT_STREQ(preferred, "TOP");
    SM_free(preferred);
}

// --- The easy tree list and the chosen highlight ------------------------------------------------

struct Heard {
    // The object and the event of each callback in the order they arrive, so a test can check both
    // the content and the sequence.
    std::vector<std::pair<tag_t, int>> events;
    // Static because the list takes a plain function and a data pointer. The Heard object arrives
    // through that pointer, so it must outlive the list.
    static void Check(tag_t object, int event, void* data) {
        static_cast<Heard*>(data)->events.emplace_back(object, event);
    }
};

TEST_F(OverstockHost, TheEasyTreeListTicksRowsAndTellsItsCallback) {
    auto* control = dynamic_cast<UICOMP_tree_control*>(OM::CreateObjectByName("Velt::UICOMP_tree_control"));
    ASSERT_NE(control, nullptr);
    // The control is initialised before its tree list is asked for, and the easy list is then
    // built on that tree list.
    control->init(nullptr);
    Heard heard;
    ROUTE_EASYTL_app* list = UI_ROUTE_init_easytl(control->ask_tree_list(), "Stock", &Heard::Check, &heard);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(control->ask_easytl(), list);
    // The title given at the start makes column 0, so this one is column 1.
    ASSERT_EQ(UI_ROUTE_add_column_to_easytl(list, "Route Level", 100), 0);
    const char* first[] = {"Stock 10", "Work Part"};
    // One text for two columns: the missing one must read back as empty, not as an error.
    const char* second[] = {"Tape"};
    ASSERT_EQ(UI_ROUTE_add_node_to_easytl(list, first, 2, 101, UI_ROUTE_EASYTL_STATE_CHECKED), 0);
    ASSERT_EQ(UI_ROUTE_add_node_to_easytl(list, second, 1, 102, UI_ROUTE_EASYTL_STATE_UNCHECKED), 0);
    EXPECT_NE(UI_ROUTE_add_node_to_easytl(list, second, 1, 102, UI_ROUTE_EASYTL_STATE_UNCHECKED), 0)
        << "one row per object";
    const TL_item row = control->ask_tree_list()->AskFirstItem();
    EXPECT_EQ(control->ask_tree_list()->AskItemText(row, 1).str(), "Work Part");
    EXPECT_EQ(control->ask_tree_list()->AskItemText(control->ask_tree_list()->AskNextItem(row), 1).str(), "");

    // After this both rows are checked, so the two user clicks that follow must both untick.
    ASSERT_EQ(UI_ROUTE_set_node_checked_easytl(list, 102, UI_ROUTE_EASYTL_STATE_CHECKED), 0);
    EXPECT_TRUE(heard.events.empty()) << "the program's own tick is not the user's";
    host.overstock().tick(list, 101);
    host.overstock().tick(list, 102);
    // Only the clicks are told to the callback. Without that difference, a program that sets ticks
    // inside its own callback would call itself again.
    EXPECT_EQ(heard.events, (std::vector<std::pair<tag_t, int>>{{101, UI_ROUTE_EASYTL_UNTICKED},
                                                                {102, UI_ROUTE_EASYTL_UNTICKED}}));
    host.overstock().tick(list, 101);
    EXPECT_EQ(heard.events.back(), (std::pair<tag_t, int>{101, UI_ROUTE_EASYTL_TICKED}));
    // The refused click must leave row 102 unchecked, which is checked once the tree is sensitive
    // again.
    control->set_sensitivity(false);
    EXPECT_THROW(host.overstock().tick(list, 102), hostsim::ScriptError)
        << "no user reaches an insensitive tree";
    control->set_sensitivity(true);
    EXPECT_EQ(list->FindNode(102)->state, UI_ROUTE_EASYTL_STATE_UNCHECKED);
    EXPECT_EQ(list->FindNode(101)->state, UI_ROUTE_EASYTL_STATE_CHECKED);

    ASSERT_EQ(UI_ROUTE_remove_node_from_easytl(list, 101), 0);
    // The row is already gone, so a second removal reports an error.
    EXPECT_NE(UI_ROUTE_remove_node_from_easytl(list, 101), 0);
    EXPECT_THROW(host.overstock().tick(list, 101), hostsim::ScriptError);
    // One error comes from the click on the insensitive tree and one from the click on the removed
    // row; each was recorded as well as thrown.
    EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 2u);
    EXPECT_EQ(control->ask_tree_list()->AskNextItem(control->ask_tree_list()->AskFirstItem()), TL_NULL_ITEM);
    // Fetched while the control still exists, because afterwards only the lookup by tree list can
    // show that the easy list is gone.
    const TL_tree_list* treeList = control->ask_tree_list();
    host.framework().end(control);
    EXPECT_EQ(UI_ROUTE_ask_easytl(treeList), nullptr) << "the list ends with its tree control";
}

TEST_F(OverstockHost, TheChosenHighlightIsOnOrOff) {
    const tag_t stock = host.model().stock({a.segment(0)});
    UI_ROUTE_selobj_hilite_tag(stock);
    // Highlighting twice and taking it off once leaves the stock unhighlighted, so the chosen
    // highlight is a state and not a count.
    UI_ROUTE_selobj_hilite_tag(stock);
    EXPECT_TRUE(DSS_HILT_is_highlighted(stock));
    UI_ROUTE_selobj_unhilite_tag(stock);
    EXPECT_FALSE(DSS_HILT_is_highlighted(stock)) << "once on, once off";
    DSS_HILT_highlight_object(stock); // another's highlight, a selection block's
    // The chosen highlight was already off, so this call has nothing of its own to remove and must
    // leave the other highlight alone.
    UI_ROUTE_selobj_unhilite_tags(1, &stock);
    EXPECT_TRUE(DSS_HILT_is_highlighted(stock)) << "taking off a chosen highlight it never had";
    DSS_HILT_unhighlight_object(stock);
}

TEST(OverstockAnnotation, RoundingIsHalfAwayFromZeroToTheDecimals) {
    hostsim::Host host;
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    // -2.5 goes to -3, where rounding half to even would give -2, and 0.125, which a double holds
    // exactly, goes up to 0.13. The last two guard the scaling: 40 decimals are more than a double
    // carries, and 1e300 scaled by 1e12 would overflow, so both values come back unchanged.
    const Case cases[] = {
        {1.23456789, 4, 1.2346}, {-2.5, 0, -3}, {0.125, 2, 0.13}, {2.675, 40, 2.675}, {1e300, 12, 1e300}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_DOUBLE_EQ(ANN_round_double_asme(k.value, k.decimals), k.rounded);
    }
}

} // namespace
