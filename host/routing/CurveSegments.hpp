// Wireframe curves and the routing segments made along them.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The live segments made along the curve, as an SM_alloc array the caller frees (null when
// none). Answers 0, or Geom::BadObjectCode when the tag names no curve (outputs unchanged).
int ES_ROUTE_ask_curve_segments(tag_t curve, int* count, tag_t** segments);
// The host's length tolerance: two positions no farther apart are the same position. The same
// value as ROUTE_ask_length_tolerance.
double EQ_ask_length_tolerance(void);
}
