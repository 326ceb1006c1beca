// The routing model's duplicate queries answer from its geometry: control points within the
// tolerance of any member join its group, segments match either way round, and what the host
// hands out is accounted until freed.
#include "control/hostsim.hpp"
#include "geom/Spline.hpp"
#include "routing/Duplicates.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;

namespace {

// Each group is copied into a vector before the host's array is freed, because the copies read the
// very tags that the free releases. The lists pointer is dead afterwards, so a caller takes a
// result once and compares the returned vectors.
std::vector<std::vector<tag_t>> Take(int count, ROUTE_tag_list_p_t lists) {
    std::vector<std::vector<tag_t>> groups;
    for (int i = 0; i < count; ++i)
        groups.emplace_back(lists[i].tags, lists[i].tags + lists[i].count);
    ROUTE_free_array_of_tag_lists(count, lists);
    return groups;
}

TEST(DuplicateQueries, ControlPointsGroupThroughTheirNeighboursWithinTheTolerance) {
    hostsim::Host host;
    hostsim::Model& m = host.model();
    // A chain 0.02 apart: each pair within 0.025, the ends 0.04 apart; and a point far away.
    const tag_t a = m.controlPoint({0, 0, 0}), b = m.controlPoint({0.02, 0, 0}),
                c = m.controlPoint({0.04, 0, 0});
    const tag_t apart = m.controlPoint({50, 0, 0});
    // A component's control point within 0.025 of c: an occurrence, no control point of the part.
    const tag_t bracket = m.part("bracket");
    m.occurrence(m.controlPoint({0.06, 0, 0}, bracket), m.component(bracket));
    struct Case {
        double tolerance;
        std::vector<std::vector<tag_t>> groups;
        int neighbourGroups; // among a, b and apart
    };
    // The tolerances lie on either side of the 0.02 spacing. At 0.025 a matches b and b matches c,
    // so a and c share a group through b although they are 0.04 apart; at 0.01 no pair matches and
    // no group comes back.
    for (const Case& k : {Case{0.025, {{a, b, c}}, 1}, Case{0.01, {}, 0}}) {
        SCOPED_TRACE(k.tolerance);
        int count = -1;
        ROUTE_tag_list_p_t lists = nullptr;
        ASSERT_EQ(ROUTE_ask_part_duplicate_rcps(NULL_TAG, k.tolerance, &count, &lists), 0);
        EXPECT_EQ(Take(count, lists), k.groups);
        // Without b nothing links a and c: their 0.04 exceeds both tolerances, so the count is 0
        // in both rounds.
        const tag_t picked[] = {a, c, apart};
        int found = -1;
        ASSERT_EQ(ROUTE__find_duplicate_rcps(3, picked, k.tolerance, &found), 0);
        EXPECT_EQ(found, 0) << "b joins a and c only when it is among the points asked about";
        // a and b are 0.02 apart, which makes one group at 0.025 and none at 0.01; the point at x
        // = 50 joins neither time.
        const tag_t neighbours[] = {a, b, apart};
        ASSERT_EQ(ROUTE__find_duplicate_rcps(3, neighbours, k.tolerance, &found), 0);
        EXPECT_EQ(found, k.neighbourGroups);
    }
    // Checked after both rounds, so a list that Take did not give back in either one would show
    // here.
    EXPECT_EQ(host.memory().outstanding(), 0u);
    int count = 0;
    ROUTE_tag_list_p_t lists = nullptr;
    // A negative tolerance is refused with 1, so there is no result to take or free.
    EXPECT_EQ(ROUTE_ask_part_duplicate_rcps(NULL_TAG, -1.0, &count, &lists), 1);
}

TEST(DuplicateQueries, SegmentsJoiningTheSamePositionsEitherWayRoundAreDuplicates) {
    hostsim::Host host;
    hostsim::Model& m = host.model();
    const hostsim::Path forward = m.linearPath({{0, 0, 0}, {100, 0, 0}});
    // Its ends are swapped against forward's: (0,0,0) meets forward's start exactly and
    // (100,0.01,0) lies 0.01 from forward's end, inside the 0.0254 used below.
    const hostsim::Path backward = m.linearPath({{100, 0.01, 0}, {0, 0, 0}});
    // Shares only the origin with the other two, so a match at one end alone must not put it in
    // their group.
    const hostsim::Path other = m.linearPath({{0, 0, 0}, {0, 100, 0}});
    int count = 0;
    tag_t* segments = nullptr;
    ASSERT_EQ(ROUTE_ask_part_segs(NULL_TAG, &count, &segments), 0);
    EXPECT_EQ(std::vector<tag_t>(segments, segments + count),
              (std::vector<tag_t>{forward.segment(0), backward.segment(0), other.segment(0)}));
    int groupCount = 0;
    ROUTE_tag_list_p_t lists = nullptr;
    ASSERT_EQ(ROUTE_find_duplicate_segs(count, segments, 0.0254, &groupCount, &lists), 0);
    // The array from ROUTE_ask_part_segs is also the input of the duplicate query, so it can be
    // freed only after that call.
    SM_free(segments);
    EXPECT_EQ(Take(groupCount, lists),
              (std::vector<std::vector<tag_t>>{{forward.segment(0), backward.segment(0)}}));
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST(DuplicateQueries, CurveEndsAreWhereTheCurveStartsAndEnds) {
    hostsim::Host host;
    struct Case {
        const char* name;
        tag_t curve;
        Math::Point3 start, end;
    };
    hostsim::Geometry& g = host.geometry();
    // The circle is closed, so both its ends are the same point, 2 along x from the centre. The
    // spline's middle point (5,9,0) must not turn up as an end.
    const Case cases[] = {
        {"line", g.line({1, 2, 3}, {4, 5, 6}), {1, 2, 3}, {4, 5, 6}},
        {"circle", g.circle({0, 0, 0}, 2), {2, 0, 0}, {2, 0, 0}},
        {"spline", g.spline({{0, 0, 0}, {5, 9, 0}, {10, 0, 0}}), {0, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Math::Point3 ends[2];
        ASSERT_EQ(em28(c.curve, ends), 0);
        EXPECT_NEAR(Math::Distance(ends[0], c.start), 0.0, 1e-9);
        EXPECT_NEAR(Math::Distance(ends[1], c.end), 0.0, 1e-9);
    }
    Math::Point3 ends[2];
    // A point object is no curve, and em28 refuses it with an error code.
    EXPECT_EQ(em28(g.point({0, 0, 0}), ends), Geom::BadObjectCode);
}

} // namespace
