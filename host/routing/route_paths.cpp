/*
 * Answers which live segments an object stands for, and whether a path runs through a point. A
 * segment stands for itself, a RoutePath for its segments, and other objects for none.
 */
#include "routing/RoutePaths.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {
bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }

// The unscripted answer, for the host's own use.
std::vector<tag_t> SegmentsOf(tag_t object) {
    if (IsSegment(object))
        return {object};
    const auto* path = dynamic_cast<const RoutePath*>(OM::ObjectOfTag(object));
    if (!path)
        return {};
    std::vector<tag_t> live;
    // A path may still list segments that the routing state has dropped; those are left out.
    for (tag_t segment : path->Segments()) {
        if (IsSegment(segment))
            live.push_back(segment);
    }
    return live;
}
} // namespace

std::vector<tag_t> GetSegmentVector(tag_t object) {
    if (host::ScriptedEmpty("Routing::GetSegmentVector"))
        return {};
    return SegmentsOf(object);
}

std::set<tag_t> GetSegmentSet(tag_t object) {
    if (host::ScriptedEmpty("Routing::GetSegmentSet"))
        return {};
    const std::vector<tag_t> segments = SegmentsOf(object);
    return {segments.begin(), segments.end()};
}

bool PathPassesPoint(const RoutePath& path, const Math::Point3& point) {
    const double tolerance = host::routing().lengthTolerance;
    for (tag_t segment : SegmentsOf(path.Tag())) {
        const auto* curve = Geom::Find<Geom::Curve>(segment);
        if (!curve)
            continue;
        // Keeps the nearest point on the curve piece: on a range of 0 to 10 a parameter of 12
        // becomes 10. The min and max are needed because std::clamp requires ordered bounds, and
        // Start may exceed End.
        const double t = std::clamp(curve->ClosestParameter(point), std::min(curve->Start(), curve->End()),
                                    std::max(curve->Start(), curve->End()));
        if (Math::Distance(curve->PointAt(t), point) <= tolerance)
            return true;
    }
    return false;
}

} // namespace Velt::Routing
