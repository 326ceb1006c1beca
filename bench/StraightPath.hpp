// The points of a straight path for a benchmark's model: that many segments, each the step long,
// from the origin.
#pragma once

#include "base/Types.hpp"

#include <cstddef>
#include <vector>

inline std::vector<Velt::Math::Point3> StraightPathPoints(int segments, const Velt::Math::Point3& step) {
    std::vector<Velt::Math::Point3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back({step.x * i, step.y * i, step.z * i});
    return points;
}
