// The stand-in's stock-transition family: the loops of cross-section curves, and the path finder's
// C1 continuous runs.
#include "control/hostsim.hpp"
#include "routing/CrossSectionLoops.hpp"
#include "routing/PathFinder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Velt;

// Loops are found from curve ends that meet. Whether something is open and how many loops are
// closed are separate answers, so one section can be open and still have a closed loop.
TEST(CrossSectionLoops, AreReadFromWhereTheCurvesEnd) {
    hostsim::Host host;
    // Builds the sides in order round the corners. The remainder by 4 brings the fourth side, i =
    // 3, back to corner 0. The open form stops after three sides, leaving free ends at corners 3
    // and 0.
    const auto square = [&](double dx, bool open, double dy = 0) {
        const Math::Point3 corners[] = {
            {dx, dy, 0}, {dx + 10, dy, 0}, {dx + 10, dy + 10, 0}, {dx, dy + 10, 0}};
        std::vector<tag_t> curves;
        for (int i = 0; i < (open ? 3 : 4); ++i)
            curves.push_back(host.geometry().line(corners[i], corners[(i + 1) % 4]));
        return curves;
    };
    // Takes the first list by value, so the second is appended to a copy.
    const auto join = [](std::vector<tag_t> a, const std::vector<tag_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        std::vector<tag_t> curves;
        bool open;
        int closed;
    };
    const tag_t stock = host.model().stock({host.model().linearPath({{0, 0, 0}, {10, 0, 0}}).segment(0)});
    // The touching squares share the point (10, 10), where four curve ends meet instead of two;
    // they must still count as two loops. A circle is closed by itself, while a half arc has two
    // free ends. An empty section is neither open nor closed.
    const Case cases[] = {
        {"a square", square(0, false), false, 1},
        {"three sides of a square", square(0, true), true, 0},
        {"two squares", join(square(0, false), square(20, false)), false, 2},
        {"a square and an open one", join(square(0, false), square(20, true)), true, 1},
        {"two squares touching at a corner", join(square(0, false), square(10, false, 10)), false, 2},
        {"a circle", {host.geometry().circle({0, 0, 0}, 5)}, false, 1},
        {"an arc", {host.geometry().arc({0, 0, 0}, 5, 0, Math::Pi)}, true, 0},
        {"no curves", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same stock gets a new section for each case, and the questions are put to the
        // section, not to the stock.
        const tag_t section = host.stock().setOwnCross(stock, 1, c.curves);
        EXPECT_EQ(Routing::IsOpenLoopCrossSection(section), c.open);
        EXPECT_EQ(Routing::numberOfClosedLoops(section), c.closed);
    }
    // Passing the stock itself, which is no section, gives the same answers as an empty section
    // rather than an error.
    EXPECT_FALSE(Routing::IsOpenLoopCrossSection(stock)) << "no cross section";
    EXPECT_EQ(Routing::numberOfClosedLoops(stock), 0);
}

// Picks are grouped into runs that join smoothly, and the ends of the first run are compared with
// the control points of the path.
TEST(PathFinder, FindsTheC1ContinuousRunsOfThePickedSegments) {
    hostsim::Host host;
    const hostsim::Path straight = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    const hostsim::Path bent = host.model().linearPath({{0, 50, 0}, {10, 50, 0}, {10, 60, 0}});
    const tag_t point = host.model().controlPoint({0, 90, 0});
    struct Case {
        const char* name;
        std::vector<tag_t> picks;
        int paths;
        tag_t source, target;
    };
    // The first case picks the middle segment first, yet source and target are the ends of the
    // path, so pick order does not set them. The bent segments share control point 1 but turn by
    // 90 degrees there, which makes two runs. One control point among the picks gives no runs at
    // all, although a valid segment was picked too.
    const Case cases[] = {
        {"a straight run",
         {straight.segment(1), straight.segment(0), straight.segment(2)},
         1,
         straight.start(),
         straight.end()},
        {"a run picked from its start",
         {straight.segment(0), straight.segment(1)},
         1,
         straight.start(),
         straight.controlPoint(2)},
        {"two apart",
         {straight.segment(0), straight.segment(2)},
         2,
         straight.start(),
         straight.controlPoint(1)},
        {"a corner", {bent.segment(0), bent.segment(1)}, 2, bent.start(), bent.controlPoint(1)},
        {"a control point among the picks", {straight.segment(0), point}, 0, NULL_TAG, NULL_TAG},
        {"nothing", {}, 0, NULL_TAG, NULL_TAG},
    };
    // Has to be set before the loop, since ROUTE_ask_current_tile reads it and the finder hands
    // the same name back.
    host.stockTransitions().setTile("Electrical");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Routing::PathFinder finder;
        EXPECT_EQ(finder.BuildPaths(c.picks, ROUTE_ask_current_tile()), c.paths);
        EXPECT_EQ(finder.GetTile(), "Electrical");
        // Asking for run 0 when there are no runs answers NULL_TAG, which the last two cases rely
        // on.
        EXPECT_EQ(finder.GetSourceRcp(0), c.source);
        EXPECT_EQ(finder.GetTargetRcp(0), c.target);
    }
}
