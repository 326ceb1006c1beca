// Plain types shared by every host family.
#pragma once

#include <cstdint>

// Handle of a host object; 0 is the null tag.
using tag_t = std::uint32_t;
inline constexpr tag_t NULL_TAG = 0;

namespace Velt::Math {
struct Point3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;
};
struct Vector3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};
} // namespace Velt::Math
