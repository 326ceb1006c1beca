// The points of the paths benchmarks' models are laid along: from the origin, that many segments.
#pragma once

#include "base/Types.hpp"

#include <cstddef>
#include <vector>

// A straight path, each segment the step long.
inline std::vector<Velt::Math::Point3> StraightPathPoints(int segments, const Velt::Math::Point3& step) {
    std::vector<Velt::Math::Point3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back({step.x * i, step.y * i, step.z * i});
    return points;
}

// A zigzag path along XC, each segment run long in XC, every other point raised by rise in YC (so
// every inner control point is a turn).
inline std::vector<Velt::Math::Point3> ZigzagPathPoints(int segments, double run, double rise) {
    std::vector<Velt::Math::Point3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back({run * i, (i % 2) * rise, 0.0});
    return points;
}
