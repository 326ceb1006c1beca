// Plain types shared by every host family.
#pragma once

#include <cmath>
#include <cstdint>

// Handle of a host object; 0 is the null tag.
using tag_t = std::uint32_t;
// Zero is reserved for this, so a tag can be tested for presence by comparing it with NULL_TAG.
inline constexpr tag_t NULL_TAG = 0;

namespace Velt::Math {

// A direction or displacement, kept apart from Point3 so that the compiler rejects mixed-up
// arithmetic such as adding two points.
struct Vector3 {
    double x = 0, y = 0, z = 0;
    // Exact comparison of the components, with no tolerance: results that differ only by rounding
    // are unequal, and a NaN component makes a vector unequal even to itself.
    friend bool operator==(const Vector3&, const Vector3&) = default;

    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // The left operand is taken by value, so the compound operator changes a copy and the caller's
    // vector stays as it was.
    friend Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, double s) { return a *= s; }
    friend Vector3 operator*(double s, Vector3 a) { return a *= s; }
    // Division by zero gives infinities, as the arithmetic does; callers test the length first.
    friend Vector3 operator/(const Vector3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
};

// A position. Moving it by a vector gives another point, and only the difference of two points
// gives a vector; there is no sum of points and no scaling.
struct Point3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;

    Point3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Point3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    friend Point3 operator+(Point3 p, const Vector3& v) { return p += v; }
    friend Point3 operator-(Point3 p, const Vector3& v) { return p -= v; }
    friend Vector3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
};

inline double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the operands matters, as swapping them flips the sign: (1,0,0) with (0,1,0) gives
// (0,0,1). Parallel vectors give zero.
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(const Vector3& v) { return std::sqrt(Dot(v, v)); }
inline double Distance(const Point3& a, const Point3& b) { return Norm(a - b); }
// The unit vector along v; the zero vector when v is not longer than tolerance.
inline Vector3 Unit(const Vector3& v, double tolerance = 0.0) {
    // The test against zero still matters when a caller passes a negative tolerance, where a zero
    // vector would otherwise be divided by zero into NaNs. A NaN length fails both tests and gives
    // the zero vector too.
    const double n = Norm(v);
    return n > tolerance && n > 0.0 ? v / n : Vector3{};
}
inline Vector3 AsVector(const Point3& p) { return {p.x, p.y, p.z}; }
inline Point3 AsPoint(const Vector3& v) { return {v.x, v.y, v.z}; }

} // namespace Velt::Math
