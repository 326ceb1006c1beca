// Control points: the segments that meet at one, and the bend corners at it.
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt::RoutingUI {

// The segments that meet at the control point; none for another tag or when the host refuses.
std::vector<tag_t> SegmentsAt(tag_t controlPoint);

// Whether either end of the segment is a control point on a bend corner that is only previewed.
bool IsSegmentEndOnPreviewBend(tag_t segment);
// Whether a segment at the route control point carries a bend corner or ends on a previewed one;
// false for anything that is not a route control point.
bool IsControlPointOnBend(tag_t controlPoint);

} // namespace Velt::RoutingUI
