/*
 * Supplies rotations, rigid transforms and the C-style vector and matrix functions built on them.
 * Matrices are stored by rows, and a transform rotates first and then translates. Degenerate
 * directions are recognised by comparing the result of Unit with the zero vector, and the
 * functions here choose a defined answer for them. Several exported functions consult scripted
 * results before doing their work.
 */
#include "geom/Math.hpp"
#include "base/ScriptedFailures.hpp"

#include <cmath>
#include <utility>

namespace Velt::Math {

namespace {
// Largest allowed length of the difference between a computed row and the matching identity row.
constexpr double kOrthoTolerance = 1e-9;
} // namespace

// Right-handed turn in radians about an axis of any length. A quarter turn about z gives the rows
// (0, -1, 0), (1, 0, 0), (0, 0, 1), which takes x to y. A zero axis gives no turn.
Matrix3 Matrix3::Rotation(const Vector3& axis, double angle) {
    const Vector3 k = Unit(axis);
    if (k == Vector3{})
        return Identity();
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    return FromRows({t * k.x * k.x + c, t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y},
                    {t * k.x * k.y + s * k.z, t * k.y * k.y + c, t * k.y * k.z - s * k.x},
                    {t * k.x * k.z - s * k.y, t * k.y * k.z + s * k.x, t * k.z * k.z + c});
}

Vector3 Matrix3::Column(int i) const {
    auto pick = [i](const Vector3& r) { return i == 0 ? r.x : i == 1 ? r.y : r.z; };
    return {pick(rows[0]), pick(rows[1]), pick(rows[2])};
}

Matrix3 Matrix3::Transposed() const { return FromRows(Column(0), Column(1), Column(2)); }

Matrix3 operator*(const Matrix3& a, const Matrix3& b) {
    Matrix3 out;
    for (int r = 0; r < 3; ++r)
        out.rows[r] = {Dot(a.rows[r], b.Column(0)), Dot(a.rows[r], b.Column(1)), Dot(a.rows[r], b.Column(2))};
    return out;
}

// From q = R p + t follows p = R' q - R' t, with R' the transpose. This holds only while the
// rotation is orthonormal; a scaled matrix would need a true inverse.
Transform Transform::Inverse() const {
    Transform inverse;
    inverse.rotation = rotation.Transposed();
    inverse.translation = -(inverse.rotation * translation);
    return inverse;
}

// The other transform acts first: R (R2 p + t2) + t. With a quarter turn about z and translation
// (1, 0, 0) after a shift of (2, 0, 0), the translation is (1, 2, 0).
Transform Transform::After(const Transform& other) const {
    Transform out;
    out.rotation = rotation * other.rotation;
    out.translation = rotation * other.translation + translation;
    return out;
}

} // namespace Velt::Math

using namespace Velt::Math;

extern "C" {

// Both outputs are optional, and the magnitude is reported even when the vector is too short.
int VEC3_unitize(const Vector3* v, double tolerance, double* magnitude, Vector3* unit) {
    if (auto s = Velt::host::ScriptedStatus("VEC3_unitize"))
        return *s;
    const double n = Norm(*v);
    if (magnitude)
        *magnitude = n;
    // Written as a negation so that a NaN length also counts as too short. The zero test still
    // prevents a division by zero when the tolerance is negative.
    const bool tooShort = !(n > tolerance) || n == 0.0;
    if (unit)
        *unit = tooShort ? Vector3{} : *v / n;
    return tooShort ? 1 : 0;
}

// The tolerance is compared with the sine of the angle, so opposite directions count as parallel
// too. A zero vector is taken as parallel to everything, as it is perpendicular to everything
// below.
bool VEC3_is_parallel(const Vector3* a, const Vector3* b, double tolerance) {
    if (Velt::host::ScriptedEmpty("VEC3_is_parallel"))
        return false;
    const Vector3 ua = Unit(*a), ub = Unit(*b);
    if (ua == Vector3{} || ub == Vector3{})
        return true;
    return Norm(Cross(ua, ub)) <= tolerance;
}

bool VEC3_is_perpendicular(const Vector3* a, const Vector3* b, double tolerance) {
    const Vector3 ua = Unit(*a), ub = Unit(*b);
    if (ua == Vector3{} || ub == Vector3{})
        return true;
    // For unit vectors this is the sine of the deviation from a right angle, so the tolerance
    // means the same as in the parallel test.
    return std::fabs(Dot(ua, ub)) <= tolerance;
}

void VEC3_angle_between(const Vector3* a, const Vector3* b, const Vector3* reference, double* angle) {
    Velt::host::ScriptedRaise("VEC3_angle_between");
    const Vector3 ua = Unit(*a), ub = Unit(*b);
    // Unlike an arc cosine, this stays accurate near 0 and Pi. The result lies between 0 and Pi.
    const double unsignedAngle = std::atan2(Norm(Cross(ua, ub)), Dot(ua, ub));
    double result = unsignedAngle;
    if (reference && Norm(*reference) > 0.0) {
        // With a reference, the angle is counted counter-clockwise about it. From x to y it is Pi
        // / 2 about z, but 3 Pi / 2 about -z.
        const double sense = Dot(Cross(ua, ub), *reference);
        if (sense < 0.0)
            result = 2.0 * Pi - unsignedAngle;
    }
    // A tiny angle taken from a full turn can round to exactly 2 Pi, which is brought back to 0.
    if (result >= 2.0 * Pi)
        result -= 2.0 * Pi;
    *angle = result;
}

// Keeps the direction of x and uses y only to fix the plane: x = (2, 0, 0) and y = (1, 1, 0) give
// the unit axes. Parallel or zero input yields the identity with status 1.
int MTX3_init(const Vector3* x, const Vector3* y, Matrix3* matrix) {
    if (auto s = Velt::host::ScriptedStatus("MTX3_init"))
        return *s;
    const Vector3 ux = Unit(*x);
    const Vector3 z = Unit(Cross(ux, *y));
    if (ux == Vector3{} || z == Vector3{}) {
        *matrix = Matrix3::Identity();
        return 1;
    }
    *matrix = Matrix3::FromRows(ux, Cross(z, ux), z);
    return 0;
}

// Stores the rows as given, without normalising; the matrix is written even when status 1 reports
// that they are not orthonormal.
int MTX3_init_x_y_z(const Vector3* x, const Vector3* y, const Vector3* z, Matrix3* matrix) {
    *matrix = Matrix3::FromRows(*x, *y, *z);
    const Matrix3 product = *matrix * matrix->Transposed();
    for (int r = 0; r < 3; ++r) {
        const Vector3 expected = Matrix3::Identity().rows[r];
        if (Norm(product.rows[r] - expected) > kOrthoTolerance)
            return 1;
    }
    return 0;
}

void MTX3_rot_about_axis(const Vector3* axis, double angle, Matrix3* matrix) {
    Velt::host::ScriptedRaise("MTX3_rot_about_axis");
    *matrix = Matrix3::Rotation(*axis, angle);
}

// The product is complete before it is assigned, so out may be the same matrix as a or b.
void MTX3_multiply(const Matrix3* a, const Matrix3* b, Matrix3* out) { *out = *a * *b; }

void MTX3_vec_multiply(const Vector3* v, const Matrix3* matrix, Vector3* out) {
    Velt::host::ScriptedRaise("MTX3_vec_multiply");
    *out = *matrix * *v;
}

// Undoes MTX3_vec_multiply when the matrix is orthonormal, because its transpose is then its
// inverse.
void MTX3_vec_multiply_t(const Vector3* v, const Matrix3* matrix, Vector3* out) {
    *out = matrix->Transposed() * *v;
}

void MTX3_transpose(const Matrix3* matrix, Matrix3* out) { *out = matrix->Transposed(); }

bool MTX3_is_identity(const Matrix3* matrix) {
    for (int r = 0; r < 3; ++r) {
        if (Norm(matrix->rows[r] - Matrix3::Identity().rows[r]) > kOrthoTolerance)
            return false;
    }
    return true;
}

// Works on a copy, so inverse may be the same array as matrix, and it stays untouched when status
// 1 reports a singular matrix.
int MTX4_invert(const double matrix[16], double inverse[16]) {
    if (auto s = Velt::host::ScriptedStatus("MTX4_invert"))
        return *s;
    // Gauss-Jordan with partial pivoting on [matrix | identity].
    double a[4][8] = {};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            a[r][c] = matrix[r * 4 + c];
        a[r][4 + r] = 1.0;
    }
    for (int c = 0; c < 4; ++c) {
        // The largest remaining entry in the column becomes the divisor, which limits rounding
        // error and handles a zero on the diagonal.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        }
        if (std::fabs(a[pivot][c]) < 1e-14)
            return 1;
        std::swap(a[c], a[pivot]);
        // Copied first because the loop overwrites a[c][c] itself; factor below is copied for the
        // same reason.
        const double scale = a[c][c];
        for (double& v : a[c])
            v /= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double factor = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= factor * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            inverse[r * 4 + c] = a[r][4 + c];
    }
    return 0;
}

double EQ_ask_number_tolerance(void) {
    Velt::host::ScriptedRaise("EQ_ask_number_tolerance");
    return 1.0e-10;
}
}
