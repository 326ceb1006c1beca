// Paths of the route search: the segments a route takes between its ends, in path order, held as
// one object (the alternatives a manual route chooses among), and the segments of a route object.
#pragma once

#include "base/Types.hpp"
#include "om/OM.hpp"

#include <set>
#include <vector>

namespace Velt::Routing {

// A path the route search found: its segments in path order. It holds the segments' tags only; a
// segment deleted since is left out of what the path answers.
class RoutePath : public OM::TaggedObject {
public:
    explicit RoutePath(std::vector<tag_t> segments) : m_segments(std::move(segments)) {}
    const std::vector<tag_t>& Segments() const { return m_segments; }

private:
    std::vector<tag_t> m_segments;
};

// The segments of a route object, in path order: a path's live segments, a segment itself;
// none for any other object or tag.
std::vector<tag_t> GetSegmentVector(tag_t object);
// The same segments as a set.
std::set<tag_t> GetSegmentSet(tag_t object);

// Whether the point lies on one of the path's segments, within the length tolerance.
bool PathPassesPoint(const RoutePath& path, const Math::Point3& point);

} // namespace Velt::Routing
