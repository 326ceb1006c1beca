// Control points found by position or by port, and whether a path runs on smoothly through a
// control point: what a command asks before it puts a fitting (an elbow) where two segments meet.
#pragma once

#include "base/Types.hpp"

#include <vector>

extern "C" {
// The control point of the work part nearest to the position within the tolerance (null when
// none) into *controlPoint. Answers 0; 1 for a null position or output.
int ROUTE_find_rcp_at_position(const Velt::Math::Point3* position, double tolerance, tag_t* controlPoint);
// The control point a port coincides with: the one it is connected to, else one of the port's
// part at its position within the routing length tolerance; null for none or a tag that is no
// port.
tag_t ROUTE_ask_port_coincident_rcp(tag_t port);
// Whether the two segments meeting at the control point continue each other tangentially there
// (their directions away from it are opposite); the tile names the level of the route the check
// is for (ROUTE_ask_object_tile) and is recorded only. False for segments that do not both end
// at the control point.
bool ROUTE_path_check_C1(tag_t segment1, tag_t segment2, tag_t controlPoint, const char* tile);
}

namespace Velt::Routing {
// Whether the segment is laid on a line; false for another tag.
bool IsSegmentLinear(tag_t segment);
// The segments that end at the control point, in the order they were joined (none for another
// tag).
void GetReferencingSegments(tag_t controlPoint, std::vector<tag_t>& segments);
} // namespace Velt::Routing
