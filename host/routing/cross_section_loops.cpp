#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/CrossSectionLoops.hpp"
#include "routing/Overstock.hpp"

#include <numeric>
#include <vector>

namespace Velt::Routing {

namespace {

// Curve ends closer than this meet.
constexpr double kMeetTolerance = 1e-6;

// The curve ends of a cross section gathered into the points where they meet, and the curves
// joined through those points into groups.
struct Loops {
    std::vector<Math::Point3> points;
    std::vector<int> ends;   // of each meeting point: how many curve ends meet there
    std::vector<int> groups; // of each curve: the group (union-find root) it belongs to
    std::vector<std::pair<int, int>> curveEnds;
    bool valid = false;

    explicit Loops(tag_t crossSection) {
        const auto* drawn = dynamic_cast<const CrossSectionObject*>(OM::ObjectOfTag(crossSection));
        if (!drawn)
            return;
        valid = true;
        const std::vector<tag_t>& curves = drawn->Curves();
        groups.resize(curves.size());
        std::iota(groups.begin(), groups.end(), 0);
        for (tag_t tag : curves) {
            const auto* curve = Geom::Find<Geom::Curve>(tag);
            if (!curve) {
                curveEnds.emplace_back(-1, -1);
                continue;
            }
            curveEnds.emplace_back(Point(curve->PointAt(curve->Start())),
                                   Point(curve->PointAt(curve->End())));
        }
        // Curves sharing a meeting point belong to one group.
        std::vector<int> firstCurveAt(points.size(), -1);
        for (std::size_t c = 0; c < curveEnds.size(); ++c) {
            for (int point : {curveEnds[c].first, curveEnds[c].second}) {
                if (point < 0)
                    continue;
                if (firstCurveAt[point] < 0)
                    firstCurveAt[point] = static_cast<int>(c);
                else
                    groups[Root(static_cast<int>(c))] = Root(firstCurveAt[point]);
            }
        }
    }

    int Point(const Math::Point3& at) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (Math::Distance(points[i], at) <= kMeetTolerance) {
                ++ends[i];
                return static_cast<int>(i);
            }
        }
        points.push_back(at);
        ends.push_back(1);
        return static_cast<int>(points.size()) - 1;
    }

    int Root(int curve) {
        while (groups[curve] != curve)
            curve = groups[curve] = groups[groups[curve]];
        return curve;
    }

    // A curve the host cannot read leaves its loop open.
    bool Open(std::size_t curve) const {
        const auto [start, end] = curveEnds[curve];
        return start < 0 || ends[start] % 2 != 0 || ends[end] % 2 != 0;
    }
};

} // namespace

bool IsOpenLoopCrossSection(tag_t crossSection) {
    if (host::ScriptedEmpty("Routing::IsOpenLoopCrossSection"))
        return false;
    const Loops loops(crossSection);
    for (std::size_t c = 0; c < loops.curveEnds.size(); ++c)
        if (loops.Open(c))
            return true;
    return false;
}

int numberOfClosedLoops(tag_t crossSection) {
    if (auto s = host::ScriptedStatus("Routing::numberOfClosedLoops"))
        return *s;
    Loops loops(crossSection);
    std::vector<bool> open(loops.groups.size(), false);
    for (std::size_t c = 0; c < loops.curveEnds.size(); ++c)
        if (loops.Open(c))
            open[loops.Root(static_cast<int>(c))] = true;
    // A closed group is as many loops as it has independent cycles, curves less meeting points
    // plus one: loops touching at one point (a figure eight) are two.
    std::vector<int> curves(loops.groups.size(), 0), points(loops.groups.size(), 0);
    std::vector<bool> counted(loops.points.size(), false);
    for (std::size_t c = 0; c < loops.curveEnds.size(); ++c) {
        const int root = loops.Root(static_cast<int>(c));
        ++curves[root];
        for (int point : {loops.curveEnds[c].first, loops.curveEnds[c].second})
            if (point >= 0 && !counted[point]) {
                counted[point] = true;
                ++points[root];
            }
    }
    int closed = 0;
    for (std::size_t c = 0; c < loops.groups.size(); ++c)
        if (loops.Root(static_cast<int>(c)) == static_cast<int>(c) && !open[c])
            closed += curves[c] - points[c] + 1;
    return closed;
}

} // namespace Velt::Routing
