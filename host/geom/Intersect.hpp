// Projections onto lines and intersections of lines and curves, as the routing application's
// geometry helpers give them. Lines are unbounded; curves are bounded by their limits.
#pragma once

#include "base/Types.hpp"

// Two positions closer than this count as one point in the intersections below.
inline constexpr double ROUTE_INTERSECT_TOLERANCE = 1e-6;

extern "C" {
// The foot of the perpendicular from point onto the line through linePoint along direction;
// linePoint itself for a zero direction.
void ROUTE_line_project(const Velt::Math::Point3* point, const Velt::Math::Point3* linePoint,
                        const Velt::Math::Vector3* direction, Velt::Math::Point3* projected);
// The point where the lines p1 + s d1 and p2 + u d2 meet. Answers 0, or 1 when they are parallel
// (or a direction is zero) or pass each other farther apart than ROUTE_INTERSECT_TOLERANCE.
int ROUTE_line_line_intersect(const Velt::Math::Point3* p1, const Velt::Math::Vector3* d1,
                              const Velt::Math::Point3* p2, const Velt::Math::Vector3* d2,
                              Velt::Math::Point3* intersection);
// The isolated points where the curve meets the line through a and b, at most two; a part of the
// curve lying along the line counts as no point. Answers 0, or 1 when a and b coincide or the tag
// names no curve (count 0).
int ROUTE_curve_line_intersect(tag_t curve, const Velt::Math::Point3* a, const Velt::Math::Point3* b,
                               int* count, Velt::Math::Point3 points[2]);
}
