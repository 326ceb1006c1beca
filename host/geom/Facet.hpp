// Lines in space: the distance between two lines and their closest points, each line given by a
// point and a direction (not necessarily of unit length).
#pragma once

#include "base/Types.hpp"

extern "C" {
// The distance between the lines (p0, d0) and (p1, d1), signed by the side of line 0 that line 1
// passes on along d0 x d1; for parallel lines the (unsigned) distance of p1 from line 0. A zero
// direction answers the distance of the points. Never fails.
double FACET_line_line_dist(const Velt::Math::Point3* p0, const Velt::Math::Vector3* d0,
                            const Velt::Math::Point3* p1, const Velt::Math::Vector3* d1);
// The parameters t0 and t1 (in units of d0 and d1) of the points p0 + t0 d0 and p1 + t1 d1 where
// the lines come closest; for parallel lines t0 is 0 and t1 that of the foot of p0 on line 1.
// Either output may be null. Answers 0, or 1 for a zero direction (outputs unchanged).
int FACET_line_line_closest_point(const Velt::Math::Point3* p0, const Velt::Math::Vector3* d0,
                                  const Velt::Math::Point3* p1, const Velt::Math::Vector3* d1, double* t0,
                                  double* t1);
}
