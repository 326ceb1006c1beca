// The path finder: the C1 continuous runs that picked segments make, and the host's queries on
// the control points, segments and stock ports at the ends of such a run.
#pragma once

#include "base/Types.hpp"
#include "routing/OverstockBuilder.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class PathFinder {
public:
    // Builds the paths of the segments (Routing::FormPaths), a path parted where two of its
    // segments meet at an angle, so that each path found goes on along one tangent (C1)
    // throughout. A chain closed on itself and a tag that is no segment give no path. The tile is
    // the routing application's tile the paths are sought in (ROUTE_ask_current_tile), kept with
    // them (null: none). Answers the number of paths.
    int BuildPaths(const std::vector<tag_t>& segments, const char* tile);
    int GetNumPaths() const { return static_cast<int>(m_paths.size()); }
    // The one path the segments form (Routing::FormPaths: joined end to end at control points,
    // corners allowed) into path. False, path left empty (no target control point), when they form
    // none or more than one (segments apart or branching), or a tag is no segment.
    static bool BuildSinglePath(const std::vector<tag_t>& segments, PathDef& path);
    // The path at the index; null out of range.
    const PathDef* GetPath(int index) const;
    // The control points a path starts at and ends at; null for an index out of range.
    tag_t GetSourceRcp(int path) const;
    tag_t GetTargetRcp(int path) const;
    const std::string& GetTile() const { return m_tile; }

private:
    std::vector<PathDef> m_paths;
    std::string m_tile;
};

// BuildPaths without its script, for the host's own use.
std::vector<PathDef> FindContinuousPaths(const std::vector<tag_t>& segments);
// The unit direction a path leaves its source along (atSource) or reaches its target along.
Math::Vector3 PathDirection(const PathDef& path, bool atSource);

} // namespace Velt::Routing

extern "C" {
// The segments that end at a route control point, in the order they were joined (SM_alloc'ed,
// caller frees; null when none). Answers 0, or Geom::BadObjectCode for a tag of no control point.
int ES_ROUTE_ask_rcp_segments(tag_t controlPoint, int* count, tag_t** segments);
// Whether the segment runs inside a routing part (built into the part's own path), so that it is
// no segment of the routing outside the part; false for another tag.
bool ROUTE_is_segment_really_interior(tag_t segment);
// The two stock ports of a stock, at the start and at the end of its chain of segments (null
// when it has none). Answers 0, or Geom::BadObjectCode for a tag of no stock.
int ROUTE_stock_ask_stock_ports(tag_t stock, tag_t ports[2]);
// The route control point a port lies on: the one it is connected to, else the control point of
// its part at its position (null when none). Answers 0, or Geom::BadObjectCode for a tag of no
// port.
int ES_ROUTE_ask_rcp_on_port(tag_t port, tag_t* controlPoint);
// The name of the routing application's current tile (the part of the routing application the
// user works in); the host keeps the text.
const char* ROUTE_ask_current_tile(void);
}
