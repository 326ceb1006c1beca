// What a segment is part of beyond its path: a corner, a part it runs through, a length lock.
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {
// Whether the segment belongs to a bend or ends at a control point that carries a corner; false
// for a tag that is no segment.
bool IsSegmentPartOfCorner(tag_t segment);
// Whether the segment runs through a part: both its ends are connected to ports of one component.
// False for a tag that is no segment.
bool IsSegmentPartOfPart(tag_t segment);
} // namespace Velt::Routing

extern "C" {
// Whether the segment (or its occurrence) lies inside a routing part: built into the part's own
// path (ROUTE_is_segment_really_interior) or running through it (Routing::IsSegmentPartOfPart);
// false for a tag that is no segment.
bool ES_ROUTE_is_segment_interior(tag_t segment);
// Whether the segment's length is locked; false for a tag that is no segment.
bool ROUTE_qtr3_is_length_locked(tag_t segment);
}
