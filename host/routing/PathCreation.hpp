// Routing queries of path creation that the model's core does not answer: eccentric line
// segments, the segment a point lies on, circular cross-sections and the constraint solver.
#pragma once

#include "base/Types.hpp"
#include "routing/Route.hpp"

namespace Velt::Routing {
// The segment on which a point lies: the segment its curve is, when the point is defined on a
// segment; null otherwise (also for a tag that is no point).
tag_t GetParentSegmentFromPointOnCurve(tag_t point);
} // namespace Velt::Routing

extern "C" {
// Whether the line segment leaves its parent segment off the parent's centre line (it was made
// from an eccentric branch point).
bool ROUTE_IsEccentricLineSegment(tag_t segment);
// The parent segment of an eccentric line segment; null for any other.
tag_t ROUTE_ask_eccentric_parent_segment(tag_t segment);
// Whether the cross-section is circular; false for null.
bool ES_ROUTE_is_cross_circular(const ROUTE_cross_section* section);
// Whether the constraint solver runs for the part's routing objects.
bool ROUTE_is_qtr3_active(tag_t part);
}
