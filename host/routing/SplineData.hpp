// Spline paths: the data constraints of their defining points and their extension lines.
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {
struct SplineDataConstraint;
// The spline data constraint a point carries, or null.
const SplineDataConstraint* ROUTE_GetSplineDataConstraint(tag_t point);
// Whether the line extends a spline path at one of its ends.
bool ROUTE_IsSplineExtensionLine(tag_t line);
} // namespace Velt::Routing

namespace Velt::Formboard {
// The drafting curve a segment is dropped onto in a formboard drawing, or null.
tag_t GetDraftingDropCurve(tag_t segment);
} // namespace Velt::Formboard

extern "C" {
// The segment nearest to the point (its index, -1 when none) and the nearest point on it.
// Answers 0, or 1 when no segment was given.
int RSS_get_closest_point_on_segments(int count, const tag_t* segments, const Velt::Math::Point3* point,
                                      int* index, Velt::Math::Point3* closest);
}
