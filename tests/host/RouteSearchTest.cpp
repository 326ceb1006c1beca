// The route search finds paths, branches and routings from the model's connectivity.
#include "routing/RouteSearch.hpp"
#include "control/hostsim.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "ui/WorkingDialog.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace Velt;
using namespace Velt::Routing;

namespace {

// The default filter of find(). It limits what a result lists to segments and control points, so
// tests about ports, components, stock or corners have to pass their own types.
constexpr int Wire = RouteTypeSegments | RouteTypeControlPoints;

struct RouteSearch : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();

    // Runs a search that is expected to return 0 and hands back its lists. An empty answer is
    // therefore a successful search that found nothing. Tests of an error return or an exception
    // call ROUTE_find_route_objects themselves.
    ROUTE_result_lists_t find(int method, tag_t a, tag_t b = NULL_TAG, int types = Wire,
                              const Math::Point3* at = nullptr, bool confirm = false) {
        ROUTE_result_lists_t results;
        EXPECT_EQ(ROUTE_find_route_objects(method, a, b, types, at, confirm, &results), 0);
        return results;
    }
};

// A path's objects in order: control point, segment, control point, ...
std::vector<tag_t> along(const hostsim::Path& path) {
    // Interleaves control points and segments, so n segments give 2n + 1 objects: the
    // three-segment path used here gives 7, the count that several tests expect of a whole
    // routing.
    std::vector<tag_t> out;
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
        out.push_back(path.controlPoint(i));
        out.push_back(path.segment(i));
    }
    out.push_back(path.end());
    return out;
}

// Drops the order for results whose order isn't promised. It also hides repeats, so a test that
// cares about an object being listed twice has to check the size as well.
std::set<tag_t> asSet(const std::vector<tag_t>& v) { return {v.begin(), v.end()}; }

// Scripts a stop by number of polls. With stopAt = 4 the polls 1, 2 and 3 let the search go on and
// the fourth stops it; with the default 0 the first poll already stops it.
struct PollCounter {
    int polls = 0;
    int stopAt = 0;
    // Static, since the search takes a plain function pointer and passes the registered pointer
    // back as self.
    static bool Check(void* self) {
        auto* c = static_cast<PollCounter*>(self);
        return ++c->polls >= c->stopAt;
    }
};

} // namespace

TEST_F(RouteSearch, PathRunsBetweenItsEndsInOrder) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    ROUTE_result_lists_t results = find(SearchPath, path.start(), path.end());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], along(path));

    // The type filter applies to what is listed and not to what is walked: the route still passes
    // through the control points, but only the three segments come back.
    results = find(SearchPath, path.segment(0), path.segment(2), RouteTypeSegments);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], path.segments);

    // With the same object at both ends the path is that one object, without its neighbours.
    results = find(SearchPath, path.segment(1), path.segment(1));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::vector<tag_t>{path.segment(1)});
}

// A branch leaves the seed through the end nearer the pick point and takes in everything beyond
// it. Picking at x = 45 goes out through the junction into both arms; picking at x = 2 goes out
// through the start, where there is nothing more than the control point.
TEST_F(RouteSearch, TeeGivesItsBranchBeyondTheSeedEndNearerThePick) {
    const fixtures::Tee tee = fixtures::MakeTee(model);
    const tag_t seed = tee.main.segment(0);
    const Math::Point3 nearJunction{45, 0, 0};
    const Math::Point3 nearStart{2, 0, 0};

    ROUTE_result_lists_t results = find(SearchBranch, seed, NULL_TAG, Wire, &nearJunction);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].front(), seed);
    // Compared as a set because the order in which the two arms are listed doesn't matter here;
    // the line above has already fixed that the seed comes first.
    EXPECT_EQ(asSet(results[0]), (std::set<tag_t>{seed, tee.junction(), tee.main.segment(1), tee.main.end(),
                                                  tee.branch.segment(0), tee.branch.end()}));

    results = find(SearchBranch, seed, NULL_TAG, Wire, &nearStart);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (std::vector<tag_t>{seed, tee.main.start()}));

    // Asked to confirm, each way out of the junction is a result of its own.
    results = find(SearchBranch, seed, NULL_TAG, Wire, &nearJunction, true);
    // The seed and the junction appear in both results, as each has to be a complete branch by
    // itself. The order is fixed too: first the main arm, then the branch.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(asSet(results[0]),
              (std::set<tag_t>{seed, tee.junction(), tee.main.segment(1), tee.main.end()}));
    EXPECT_EQ(asSet(results[1]),
              (std::set<tag_t>{seed, tee.junction(), tee.branch.segment(0), tee.branch.end()}));

    // A branch starts from a segment only.
    EXPECT_TRUE(find(SearchBranch, tee.junction(), NULL_TAG, Wire, &nearJunction).empty());

    // The path turns off at the junction, so the second main segment, which leads elsewhere, must
    // be absent.
    results = find(SearchPath, tee.main.start(), tee.branch.end());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (std::vector<tag_t>{tee.main.start(), seed, tee.junction(), tee.branch.segment(0),
                                              tee.branch.end()}));
}

// Opposite corners of a four-segment loop are joined by two routes of equal standing, through
// control point 1 or through control point 3, and both are offered.
TEST_F(RouteSearch, LoopOffersBothWaysRound) {
    const hostsim::Path loop = fixtures::Loop(model);
    ROUTE_result_lists_t results = find(SearchPath, loop.controlPoint(0), loop.controlPoint(2));
    ASSERT_EQ(results.size(), 2u);
    const std::set<tag_t> viaOne{loop.controlPoint(0), loop.segment(0), loop.controlPoint(1), loop.segment(1),
                                 loop.controlPoint(2)};
    const std::set<tag_t> viaThree{loop.controlPoint(0), loop.segment(3), loop.controlPoint(3),
                                   loop.segment(2), loop.controlPoint(2)};
    // A set of sets ignores both which way round is listed first and the order within each result.
    EXPECT_EQ((std::set<std::set<tag_t>>{asSet(results[0]), asSet(results[1])}),
              (std::set<std::set<tag_t>>{viaOne, viaThree}));

    results = find(SearchRouting, loop.segment(2));
    ASSERT_EQ(results.size(), 1u);
    // Four segments and four control points. More than 8 would mean that the walk had gone round
    // and listed something twice.
    EXPECT_EQ(results[0].size(), 8u);

    const Math::Point3 nearCorner{100, 5, 0};
    // Beyond either end of the seed lies the whole rest of the loop, so the branch comes back to
    // its own seed and has to end there, again with 8 objects.
    results = find(SearchBranch, loop.segment(0), NULL_TAG, Wire, &nearCorner);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].size(), 8u);
}

TEST_F(RouteSearch, AGapInARunSplitsTheRouting) {
    const fixtures::RunWithGap r = fixtures::MakeRunWithGap(model);
    ROUTE_result_lists_t results = find(SearchRouting, r.first.segment(1));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(asSet(results[0]), asSet(along(r.first)));
    // Belonging to one run doesn't connect the two pieces: with no route across the gap the path
    // search has no result.
    EXPECT_TRUE(find(SearchPath, r.first.start(), r.second.end()).empty());
}

TEST_F(RouteSearch, PathsPassThroughFittingsByTheirPorts) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    const hostsim::Path in = model.linearPath({{0, 0, 0}, {200, 0, 0}});
    const hostsim::Path out = model.linearPath({{220, 20, 0}, {220, 100, 0}});
    // The fitting is passed only by way of these connections: in.end() to one port, through the
    // component, and from the other port to out.start().
    model.connect(elbow.portOccurrences[0], in.end());
    model.connect(elbow.portOccurrences[1], out.start());

    ROUTE_result_lists_t results = find(SearchPath, in.start(), out.end(), RouteTypesDefault);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (std::vector<tag_t>{in.start(), in.segment(0), in.end(), elbow.portOccurrences[0],
                                              elbow.component, elbow.portOccurrences[1], out.start(),
                                              out.segment(0), out.end()}));
    // The seed is a segment and isn't listed, as segments weren't asked for. It still serves as
    // the starting point from which the fitting is reached.
    results = find(SearchRouting, out.segment(0), NULL_TAG, RouteTypeComponents | RouteTypePorts);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(asSet(results[0]),
              (std::set<tag_t>{elbow.component, elbow.portOccurrences[0], elbow.portOccurrences[1]}));
}

TEST_F(RouteSearch, StockCornersAndOverstockComeWithTheirCarriers) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    const tag_t stock = model.stock({path.segment(1)});
    const tag_t body = model.stockBodies(stock)[0];
    const tag_t corner = model.corner(path.controlPoint(2), CopeCornerCode);

    ROUTE_result_lists_t results =
        find(SearchRouting, path.segment(0), NULL_TAG, RouteTypeSegments | RouteTypeStock | RouteTypeCorners);
    ASSERT_EQ(results.size(), 1u);
    // Fixes the order of what is carried: the stock and its body follow the segment they cover,
    // and the corner comes where its control point would stand, between segments 1 and 2. The
    // control point itself is left out by the filter.
    EXPECT_EQ(results[0],
              (std::vector<tag_t>{path.segment(0), path.segment(1), stock, body, corner, path.segment(2)}));
    // A stock body as an end stands for the segments of its stock.
    results = find(SearchPath, body, path.end(), RouteTypeSegments);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (std::vector<tag_t>{path.segment(1), path.segment(2)}));
}

// A stopped routing search keeps what it has, here the three objects taken before the fourth poll,
// and the model remembers that it was aborted. A stopped path search differs, since half a path is
// no answer.
TEST_F(RouteSearch, StopEndsTheSearchWithWhatItFound) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    PollCounter counter;
    counter.stopAt = 4;
    Route_RegisterAbortCheckerCallback(&PollCounter::Check, &counter);
    ROUTE_result_lists_t results = find(SearchRouting, path.start());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (std::vector<tag_t>{path.controlPoint(0), path.segment(0), path.controlPoint(1)}));
    EXPECT_TRUE(model.lastSearchAborted());

    // A path whose end was not reached gives nothing.
    counter.polls = 0;
    EXPECT_TRUE(find(SearchPath, path.start(), path.end()).empty());

    // The registration holds the address of the local counter, so it is taken back before that
    // goes out of scope. The search after it runs to the end and clears the aborted state.
    Route_RegisterAbortCheckerCallback(nullptr, nullptr);
    EXPECT_EQ(find(SearchRouting, path.start())[0].size(), 7u);
    EXPECT_FALSE(model.lastSearchAborted());
}

TEST_F(RouteSearch, WorkingDialogStopsAfterTheScriptedPolls) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    host.workingDialogs().stopAtPoll(3);
    const char* lines[] = {"Searching for paths.", "Click Stop to interrupt."};
    // Static so that the lambda below can read it without a capture; a lambda that captures
    // wouldn't convert to the plain function pointer the registration takes.
    static int dialog = 0;
    dialog = MT_create_working_dialog("Work in Progress", lines, 2, "&Stop");
    Route_RegisterAbortCheckerCallback([](void*) { return MT_ask_working_dialog_response(dialog) == 1; },
                                       nullptr);
    const ROUTE_result_lists_t results = find(SearchRouting, path.segment(2));
    MT_destroy_working_dialog(dialog);
    // The second close is deliberate: the dialog is already gone, and the host must count one bad
    // close without disturbing the rest.
    MT_destroy_working_dialog(dialog);

    ASSERT_EQ(results.size(), 1u);
    // The third poll answers stop, so two objects were taken. The poll count of 3 below shows that
    // the search asked no more after that.
    EXPECT_EQ(results[0].size(), 2u);
    const auto& shown = host.workingDialogs().all().at(0);
    EXPECT_EQ(shown.title, "Work in Progress");
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"Searching for paths.", "Click Stop to interrupt."}));
    EXPECT_EQ(shown.button, "&Stop");
    EXPECT_EQ(shown.polls, 3);
    EXPECT_TRUE(shown.stopped);
    EXPECT_EQ(host.workingDialogs().open(), 0u);
    EXPECT_EQ(host.workingDialogs().badCloses(), 1);
    // A closed dialog answers 0 and not the stop answer 1, although it was stopped while open.
    EXPECT_EQ(MT_ask_working_dialog_response(dialog), 0);
}

// Three searches on an unchanged model share one graph. Extending the path makes it stale, and the
// next search builds it again: 7 objects become 9 with one more segment and control point, and
// removing that segment brings back 7.
TEST_F(RouteSearch, AdjacencyIsBuiltOncePerModelChange) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    for (int i = 0; i < 3; ++i)
        find(SearchRouting, path.segment(0));
    EXPECT_EQ(model.searchGraphBuilds(), 1);
    EXPECT_EQ(model.searches(), 3);
    const hostsim::Path more = model.extend(path.end(), {{0, 0, 80}});
    EXPECT_EQ(find(SearchRouting, path.segment(0))[0].size(), 9u);
    EXPECT_EQ(model.searchGraphBuilds(), 2);
    model.remove(more.segment(0));
    EXPECT_EQ(find(SearchRouting, path.segment(0))[0].size(), 7u);
}

TEST_F(RouteSearch, UnknownEndsAndMethodsAreRefused) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    EXPECT_TRUE(find(SearchRouting, NULL_TAG).empty());
    // A body that exists but is no part of a route is treated like the null tag: no error, and no
    // result.
    EXPECT_TRUE(find(SearchRouting, model.body()).empty());
    EXPECT_TRUE(find(SearchPath, path.start(), NULL_TAG).empty());
    // Called directly since find() expects 0, while a missing result list has to return 1.
    EXPECT_EQ(ROUTE_find_route_objects(SearchRouting, path.start(), NULL_TAG, Wire, nullptr, false, nullptr),
              1);
    ROUTE_result_lists_t results;
    try {
        // Must throw, and the code is checked so that another exception can't pass for it. The
        // list is looked at after the catch to show that nothing was put into it.
        ROUTE_find_route_objects(SearchFormboardBranch, path.segment(0), NULL_TAG, Wire, nullptr, false,
                                 &results);
        FAIL() << "a formboard branch search is not modelled";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), SearchNotModelledCode);
    }
    EXPECT_TRUE(results.empty());
}

// {3, 2, 1} goes because it is {1, 2, 3} read backwards, and the last list because it is an exact
// repeat. {1, 2} stays, being shorter and not equal. The first of each kind survives, in the
// original order, and a null list is accepted.
TEST_F(RouteSearch, FilteringDropsEmptyAndRepeatedResults) {
    ROUTE_result_lists_t results{{1, 2, 3}, {}, {3, 2, 1}, {1, 2}, {1, 2, 3}};
    ROUTE_filter_path_lists(&results);
    EXPECT_EQ(results, (ROUTE_result_lists_t{{1, 2, 3}, {1, 2}}));
    ROUTE_filter_path_lists(nullptr);
}

TEST_F(RouteSearch, ClosestSegmentToAPoint) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    // The control point in the middle is no segment and must be passed over without failing the
    // call.
    const tag_t segments[] = {path.segment(0), path.controlPoint(0), path.segment(1)};
    const Math::Point3 near{90, 20, 0};
    tag_t closest = NULL_TAG;
    Math::Point3 at;
    ASSERT_EQ(RSS_get_closest_point_on_segments(3, segments, &near, true, &closest, &at, nullptr), 0);
    // From (90, 20, 0) the first segment, along X, is 20 away and the second, at x = 100, is 10
    // away. The second wins, with its nearest point at (100, 20, 0).
    EXPECT_EQ(closest, path.segment(1));
    EXPECT_EQ(at, (Math::Point3{100, 20, 0}));
    // Offers just the control point, so there is no segment to measure and the call returns 1.
    EXPECT_EQ(RSS_get_closest_point_on_segments(1, segments + 1, &near, true, &closest, &at, nullptr), 1);
}
