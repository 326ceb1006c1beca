// Unify Path's partitioning, driven as the host drives the dialog: the collected objects sorted
// into reducers and members, the members cut into paths at the reducers (the largest "NPS"
// first), the main end of a reducer told by its first port's attributes, and the "NPS" proposed
// for each path shown. Every object lands in at most one path, loops included, and a run of many
// segments is walked without growing the stack.
#include "UnifyPathFixture.hpp"

using namespace unify_path;
using Velt::RoutingUI::UnifyPathData::PathList;
namespace UnifyPathData = Velt::RoutingUI::UnifyPathData;

namespace {

// Picks the objects, then presses "Start Unifying"; answers the path list.
struct PartitionTest : UnifyPathDialog {
    PathList PathsOf(const std::vector<tag_t>& picked) {
        PathList paths;
        Open([&](Dialog& dialog, UnifyPath& ui) {
            Picks(dialog).pickSeveral(picked);
            if (ui.GetProcessButton()->ask_sensitivity())
                dialog.child("m_processButton").press();
            else
                ui.BuildPathList();
            paths = ui.Paths();
            return Press::Cancel;
        });
        return paths;
    }
};

} // namespace

// What each kind of collected object becomes: a picked segment is replaced by its stock's bodies
// or its stock's slave component, each of which stands for the stock's segments; a part of type
// 10 or a two-port part with "NPS_BRANCH" is a reducer, any other part a member.
TEST_F(PartitionTest, CollectedObjectsAreSortedIntoReducersAndMembers) {
    Pipe run = PipeRun(0, 2);
    Pipe shown = PipeRun(0, 2);
    const tag_t slave = host.model().component(host.model().part("PIPE_AS_COMPONENT"));
    host.model().port({0, 20, 0}, {1, 0, 0}, slave);
    host.stock().setComponentStock(slave, shown.stock);
    const auto twoPorts = [&](const char* part, const Routing::CharxMap& charx, double y) {
        const tag_t made = host.model().component(host.model().part(part));
        host.model().setCharacteristics(made, charx);
        host.model().port({0, y, 0}, {1, 0, 0}, made);
        host.model().port({10, y, 0}, {-1, 0, 0}, made);
        return made;
    };
    const tag_t typed = twoPorts("REDUCER", {{"PLibPartType", Value(10)}}, 30);
    const tag_t branched = twoPorts("ECCENTRIC", {{"NPS_BRANCH", Value(2.0)}}, 50);
    const tag_t plain = twoPorts("VALVE", {{"NPS", Value(2.0)}}, 60);
    const tag_t oneBranchPort = host.model().component(host.model().part("CAP"));
    host.model().setCharacteristics(oneBranchPort, {{"NPS_BRANCH", Value(2.0)}});
    host.model().port({0, 80, 0}, {1, 0, 0}, oneBranchPort);
    struct Case {
        const char* name;
        tag_t picked;
        std::vector<tag_t> collected;
        bool reducer;
        std::set<tag_t> members;
    };
    const Case cases[] = {
        {"a segment with stock",
         run.path.segment(0),
         run.bodies,
         false,
         {run.path.segment(0), run.path.segment(1)}},
        {"a segment with stock shown as a component",
         shown.path.segment(1),
         {slave},
         false,
         {shown.path.segment(0), shown.path.segment(1)}},
        {"part type 10", typed, {typed}, true, {}},
        {"two ports and NPS_BRANCH", branched, {branched}, true, {}},
        {"two ports and no NPS_BRANCH", plain, {plain}, false, {plain}},
        {"one port and NPS_BRANCH", oneBranchPort, {oneBranchPort}, false, {oneBranchPort}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open([&](Dialog& dialog, UnifyPath& ui) {
            EXPECT_EQ(Picks(dialog).pickSeveral({c.picked}), 1);
            EXPECT_EQ(Sorted(Collected(ui)), Sorted(c.collected));
            EXPECT_EQ(*ui.GetReducerVector(),
                      c.reducer ? std::vector<tag_t>{c.picked} : std::vector<tag_t>{});
            EXPECT_EQ(*ui.GetMemberObjects(), c.members);
            return Press::Cancel;
        });
    }
}

// The main end of a reducer: its first port, unless that port's "R$$NPS" (or, when that is
// empty, its "NPS") names "NPS_BRANCH". The NPS side's path comes before the reducer's.
TEST_F(PartitionTest, TheFirstPortsAttributesTellTheMainEnd) {
    struct Case {
        const char* name;
        const char* rnps;
        const char* nps;
        bool swapped;
    };
    const Case cases[] = {
        {"no attributes", "", "", false},
        {"R$$NPS names NPS", "NPS", "", false},
        {"R$$NPS names NPS_BRANCH", "NPS_BRANCH", "", true},
        {"NPS names NPS_BRANCH", "", "NPS_BRANCH", true},
        {"R$$NPS wins over NPS", "NPS", "NPS_BRANCH", false},
        {"letter case counts", "nps_branch", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe left = PipeRun(0, 1);
        Pipe right = PipeRun(300, 1);
        Reducer reducer = MakeReducer(left, right, 4, 2);
        host.model().setPortAttribute(reducer.npsPort, "R$$NPS", c.rnps);
        host.model().setPortAttribute(reducer.npsPort, "NPS", c.nps);
        const PathList expected = c.swapped ? PathList{{right.stock}, {reducer.component}, {left.stock}}
                                            : PathList{{left.stock}, {reducer.component}, {right.stock}};
        EXPECT_EQ(PathsOf({left.path.segment(0), reducer.component, right.path.segment(0)}), expected);
    }
}

// Two reducers with a pipe between them: the larger "NPS" goes first and its branch side takes the
// pipe; the second reducer's walk no longer finds it.
TEST_F(PartitionTest, TwoReducersWithAPipeBetweenThemShareItOnce) {
    // The larger size kept as a real, or as a whole number (which sorts by that number too).
    for (const bool integer : {false, true}) {
        SCOPED_TRACE(integer ? "an integer size" : "a real size");
        Pipe a = PipeRun(0, 2);
        Pipe b = PipeRun(400, 1);
        Pipe c = PipeRun(700, 1);
        Reducer small = MakeReducer(b, c, 2, 1);
        Reducer large = MakeReducer(a, b, 6, 2);
        if (integer)
            host.model().setCharacteristics(large.component, {{"NPS", Value(6)}});
        EXPECT_EQ(PathsOf({small.component, c.path.segment(0), b.path.segment(0), a.path.segment(0),
                           large.component}),
                  (PathList{{a.stock}, {large.component}, {b.stock}, {small.component}, {c.stock}}));
    }
}

// A reducer of three ports adds no path, not even its own; a member segment without stock that no
// reducer reaches adds none either, and an unselected segment stops the walk.
TEST_F(PartitionTest, WhatAddsNoPath) {
    Pipe a = PipeRun(0, 1);
    Pipe b = PipeRun(300, 1);
    Reducer reducer = MakeReducer(a, b, 4, 2);
    const tag_t threePorts = host.model().component(host.model().part("TEE_REDUCER"));
    host.model().setCharacteristics(threePorts, {{"PLibPartType", Value(10)}});
    for (double x : {0.0, 10.0, 20.0})
        host.model().port({x, 90, 0}, {1, 0, 0}, threePorts);
    // b continues beyond an unselected segment into a stocked segment that is selected.
    const hostsim::Path beyond = host.model().extend(b.path.end(), {{500, 0, 0}, {600, 0, 0}});
    const tag_t far = host.model().stock({beyond.segment(1)});
    EXPECT_EQ(PathsOf({a.path.segment(0), reducer.component, threePorts, beyond.segment(1)}),
              (PathList{{a.stock}, {reducer.component}, {far}}));
}

// A loop through selected objects back to the reducer ends, and each object is in one path.
TEST_F(PartitionTest, ALoopBackToTheReducerEndsWithEachObjectOnce) {
    // a: (0,0) -> (100,0) -> (100,100) -> (0,100) -> (0, 10): back beside the reducer's branch end.
    const hostsim::Path loop =
        host.model().linearPath({{10, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 10, 0}});
    std::vector<tag_t> segments;
    for (std::size_t i = 0; i < 4; ++i)
        segments.push_back(loop.segment(i));
    const tag_t stock = host.model().stock(segments);
    const tag_t reducer = host.model().reducer(loop.end(), loop.start()).component;
    const PathList paths = PathsOf({reducer, loop.segment(2)});
    EXPECT_EQ(paths, (PathList{{stock}, {reducer}}));
}

// A run of many segments between two reducers is walked without recursion.
TEST_F(PartitionTest, ALongRunIsWalkedWithoutGrowingTheStack) {
    constexpr int kSegments = 20000;
    Pipe a = PipeRun(0, 1);
    Pipe longRun = PipeRun(200, kSegments);
    Reducer reducer = MakeReducer(a, longRun, 4, 2);
    EXPECT_EQ(PathsOf({a.path.segment(0), reducer.component, longRun.path.segment(0)}),
              (PathList{{a.stock}, {reducer.component}, {longRun.stock}}));
}

// The "NPS" proposed for each path shown: the reducer's path the "NPS" of the port connected at
// its main end, the run off its branch end the reducer's "NPS_BRANCH", a run on no branch end the
// empty text.
TEST_F(PartitionTest, EachPathShownProposesItsNps) {
    Pipe left = PipeRun(0, 1, 6.0);
    Pipe right = PipeRun(300, 1, 3.0);
    Reducer reducer = MakeReducer(left, right, 6, 3);
    host.model().setCharacteristics(reducer.branchPort, {{"NPS_BRANCH", Value(UString("3"))}});
    Open([&](Dialog& dialog, UnifyPath& ui) {
        Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
        const Dialog button = dialog.child("m_processButton");
        std::vector<std::string> proposed;
        const auto npsRow = [&] {
            const tag_t row = host.treeLists().nodeShowing(ui.GetTreeApp(), "NPS");
            return row == NULL_TAG ? std::string("(no row)")
                                   : host.treeLists().texts(ui.GetTreeApp(), row).at(1);
        };
        button.press();
        proposed.push_back(npsRow());
        for (int i = 0; i < 2; ++i) {
            host.user().answer(0);
            button.press();
            proposed.push_back(npsRow());
        }
        EXPECT_EQ(proposed, (std::vector<std::string>{"", "6", "3"}));
        return Press::Cancel;
    });
}

// A loop of selected segments hanging off a reducer's branch end: the walk goes round it once,
// and the branch side's path holds each stock once.
TEST_F(PartitionTest, ALoopOfSelectedSegmentsIsWalkedOnce) {
    Pipe left = PipeRun(0, 1);
    const hostsim::Path branch =
        host.model().linearPath({{300, 0, 0}, {400, 0, 0}, {400, 100, 0}, {500, 100, 0}});
    const tag_t closing = host.model().line(branch.end(), branch.controlPoint(1));
    const Reducer reducer = MakeReducer(left, Pipe{branch, NULL_TAG, {}}, 4, 2);
    std::vector<tag_t> picked{left.path.segment(0), reducer.component};
    std::vector<tag_t> stocks;
    for (tag_t segment : {branch.segment(0), branch.segment(1), branch.segment(2), closing}) {
        stocks.push_back(host.model().stock({segment}));
        picked.push_back(segment);
    }
    const PathList paths = PathsOf(picked);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], UnifyPathData::Path{left.stock});
    EXPECT_EQ(paths[1], UnifyPathData::Path{reducer.component});
    EXPECT_EQ(Sorted(paths[2]), Sorted(stocks));
}

// A stock laid over segments that a walk does not all reach (one beyond an unselected segment)
// is in the one path that reaches it first, not again in a path of its own.
TEST_F(PartitionTest, AStockOverSegmentsAWalkSplitsIsInOnePath) {
    Pipe left = PipeRun(0, 1);
    Pipe right = PipeRun(300, 3, 0.0, false);
    Reducer reducer = MakeReducer(left, right, 4, 2);
    const tag_t split = host.model().stock({right.path.segment(0), right.path.segment(2)});
    host.model().stock({right.path.segment(1)});
    EXPECT_EQ(PathsOf({left.path.segment(0), reducer.component, right.path.segment(0)}),
              (PathList{{left.stock}, {reducer.component}, {split}}));
}

// A selected tee on a reducer's branch side: the walk follows every way out of it, so that both
// runs beyond it join the branch side's path with the tee, and none becomes a path of its own.
TEST_F(PartitionTest, EveryWayOutOfASelectedTeeIsFollowed) {
    Pipe left = PipeRun(0, 1);
    Pipe branch = PipeRun(300, 1);
    Reducer reducer = MakeReducer(left, branch, 4, 2);
    Pipe straight = PipeRun(410, 1);
    const hostsim::Path up = host.model().linearPath({{400, 10, 0}, {400, 110, 0}});
    const tag_t upStock = host.model().stock({up.segment(0)});
    const tag_t tee = host.model().component(host.model().part("TEE"));
    const std::pair<Math::Point3, tag_t> ends[] = {
        {{400, 0, 0}, branch.path.end()}, {{410, 0, 0}, straight.path.start()}, {{400, 10, 0}, up.start()}};
    for (const auto& [at, controlPoint] : ends)
        host.model().connect(host.model().port(at, {1, 0, 0}, tee), controlPoint);
    const PathList paths = PathsOf({left.path.segment(0), reducer.component, branch.path.segment(0), tee,
                                    straight.path.segment(0), up.segment(0)});
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], UnifyPathData::Path{left.stock});
    EXPECT_EQ(paths[1], UnifyPathData::Path{reducer.component});
    EXPECT_EQ(Sorted(paths[2]), Sorted({branch.stock, tee, straight.stock, upStock}));
}

// A walk step the host refuses (a failure status, negative or not, with no arrays written) goes
// no further there: the side it started stays empty and its objects become paths of their own.
TEST_F(PartitionTest, ARefusedWalkStepIsNotReadAsWaysOut) {
    for (const int status : {3, -1}) {
        SCOPED_TRACE(status);
        Pipe left = PipeRun(0, 1);
        Pipe right = PipeRun(300, 1);
        Reducer reducer = MakeReducer(left, right, 4, 2);
        PathList paths;
        Open([&](Dialog& dialog, UnifyPath& ui) {
            Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
            host.failures().failNext("ROUTE__traverse_through", status);
            dialog.child("m_processButton").press();
            paths = ui.Paths();
            return Press::Cancel;
        });
        EXPECT_EQ(paths, (PathList{{reducer.component}, {right.stock}, {left.stock}}));
    }
}
