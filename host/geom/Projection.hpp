// Projection of a point onto a curve.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The point of the curve (a line, arc, spline or edge, or an occurrence of one, where its
// component places it) nearest to point, and its parameter on the curve; either output may be
// null. Answers 0, or Geom::BadObjectCode for a tag of no curve (outputs unchanged).
int em015a(tag_t curve, const Velt::Math::Point3* point, Velt::Math::Point3* projected, double* parameter);
}
