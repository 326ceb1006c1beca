// Host mathematics: 3 x 3 matrices, rigid transforms and the host's vector and matrix functions.
#pragma once

#include "base/Types.hpp"

namespace Velt::Math {

inline constexpr double Pi = 3.14159265358979323846;
// The host's factors between degrees and radians (the first slightly below pi / 180).
inline constexpr double DegreesToRadians = 0.01745329251994328;
inline constexpr double RadiansToDegrees = 57.29577951308235;

// A 3 x 3 matrix held by rows. As an orientation, the rows are the frame's X, Y and Z axes in
// the coordinates of the frame's parent, so M * v gives v's coordinates in the frame.
struct Matrix3 {
    Vector3 rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    friend bool operator==(const Matrix3&, const Matrix3&) = default;

    static Matrix3 Identity() { return {}; }
    static Matrix3 FromRows(const Vector3& x, const Vector3& y, const Vector3& z) {
        Matrix3 m;
        m.rows[0] = x;
        m.rows[1] = y;
        m.rows[2] = z;
        return m;
    }
    // Right-handed rotation by angle (radians) about axis; the identity for a zero axis.
    static Matrix3 Rotation(const Vector3& axis, double angle);

    Vector3 Column(int i) const;
    Matrix3 Transposed() const;
    friend Vector3 operator*(const Matrix3& m, const Vector3& v) {
        return {Dot(m.rows[0], v), Dot(m.rows[1], v), Dot(m.rows[2], v)};
    }
    friend Matrix3 operator*(const Matrix3& a, const Matrix3& b);
};

// A rigid motion p -> R p + t.
struct Transform {
    Matrix3 rotation;
    Vector3 translation;
    friend bool operator==(const Transform&, const Transform&) = default;

    static Transform Identity() { return {}; }
    Point3 Apply(const Point3& p) const { return AsPoint(rotation * AsVector(p) + translation); }
    Vector3 ApplyVector(const Vector3& v) const { return rotation * v; }
    // The inverse of a rigid motion (R orthonormal).
    Transform Inverse() const;
    // First other, then this.
    Transform After(const Transform& other) const;
};

} // namespace Velt::Math

using MTX3_s = Velt::Math::Matrix3;

extern "C" {
// Unit vector of v into unit and its length into magnitude (either may be null). Answers 0, or
// 1 when v is not longer than tolerance; unit is then the zero vector.
int VEC3_unitize(const Velt::Math::Vector3* v, double tolerance, double* magnitude,
                 Velt::Math::Vector3* unit);
// Whether the directions of a and b differ by no more than tolerance, taken as the sine of the
// angle between them. A zero vector is parallel to every vector.
bool VEC3_is_parallel(const Velt::Math::Vector3* a, const Velt::Math::Vector3* b, double tolerance);
// Whether a and b are perpendicular: the cosine of their angle is within tolerance of 0.
bool VEC3_is_perpendicular(const Velt::Math::Vector3* a, const Velt::Math::Vector3* b, double tolerance);
// The angle from a to b in [0, 2 pi), counted positively about reference. A reference that is
// zero or perpendicular to neither gives the unsigned angle in [0, pi].
void VEC3_angle_between(const Velt::Math::Vector3* a, const Velt::Math::Vector3* b,
                        const Velt::Math::Vector3* reference, double* angle);

// The orthonormal frame whose X axis is along x and whose XY plane holds y. Answers 0, or 1 when
// x is zero or parallel to y (the matrix is then the identity).
int MTX3_init(const Velt::Math::Vector3* x, const Velt::Math::Vector3* y, Velt::Math::Matrix3* matrix);
// The matrix with the three given rows, unchanged. Answers 1 when they are not orthonormal.
int MTX3_init_x_y_z(const Velt::Math::Vector3* x, const Velt::Math::Vector3* y, const Velt::Math::Vector3* z,
                    Velt::Math::Matrix3* matrix);
void MTX3_rot_about_axis(const Velt::Math::Vector3* axis, double angle, Velt::Math::Matrix3* matrix);
// out = a * b.
void MTX3_multiply(const Velt::Math::Matrix3* a, const Velt::Math::Matrix3* b, Velt::Math::Matrix3* out);
// out = matrix * v, and out = transpose(matrix) * v.
void MTX3_vec_multiply(const Velt::Math::Vector3* v, const Velt::Math::Matrix3* matrix,
                       Velt::Math::Vector3* out);
void MTX3_vec_multiply_t(const Velt::Math::Vector3* v, const Velt::Math::Matrix3* matrix,
                         Velt::Math::Vector3* out);
void MTX3_transpose(const Velt::Math::Matrix3* matrix, Velt::Math::Matrix3* out);
bool MTX3_is_identity(const Velt::Math::Matrix3* matrix);
// A 4 x 4 matrix of 16 doubles by rows; a rigid motion is [R t; 0 0 0 1], R in the first three
// entries of the first three rows and t in their fourth. Inverts it into inverse (which may be the
// matrix itself). Answers 0, or 1 for a singular matrix (inverse unchanged).
int MTX4_invert(const double matrix[16], double inverse[16]);
// The host's number tolerance: two numbers no farther apart are the same number (1e-10).
double EQ_ask_number_tolerance(void);
}
