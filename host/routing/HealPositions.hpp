// The corner positions of a healing path between two path ends, as the host computes them.
//
// Positions are in geometry context 4 (the work part), start first: the start origin, the end of
// the start's extension leg (when its extension exceeds the length tolerance), the corners of the
// method, the end of the end's extension leg, the end origin. Methods: 0 direct (no corners),
// 1 through the crossing of the two end tangents (their nearest approach when they are skew),
// 2 to 7 in legs parallel to the work coordinate axes in the order XYZ, XZY, YXZ, YZX, ZXY, ZYX
// (a leg shorter than the tolerance is left out).
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {
// An unknown method, a negative extension or a zero direction.
inline constexpr int HealInvalidInputCode = 1525055;
// "Intersection" with end tangents that are parallel, so that they never cross.
inline constexpr int HealParallelTangentsCode = 1525056;
} // namespace Velt::Routing

extern "C" {
// Answers 0 with count positions in an SM_alloc array (three doubles each) the caller frees, or
// a status with no positions (count 0, positions null).
int ROUTE_ask_heal_pos(int method, const Velt::Math::Point3* startOrigin, const Velt::Math::Point3* endOrigin,
                       const Velt::Math::Vector3* startDirection, const Velt::Math::Vector3* endDirection,
                       double startExtension, double endExtension, int* count, double** positions);
// Adjusts the positions of an "Intersection" healing path for its two end objects: a port must
// be reached along its alignment, so when only the end object is a port, the corner (the last
// position on the start's tangent line) moves onto the port's alignment line, to its nearest
// approach to the start's tangent. Any other pair keeps its positions. Answers 0, or 1 for fewer
// than three positions.
int ROUTE_modify_intersect_pos(const tag_t objects[2], int count, double* positions);
}
