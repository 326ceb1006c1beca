/*
 * Measures two endless lines, each given by a point and a direction, against each other.
 * Directions need not be unit vectors, because the tests for parallel lines scale with their
 * lengths.
 */
#include "geom/Facet.hpp"
#include "base/ScriptedFailures.hpp"

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {
constexpr double kParallel = 1e-12;
}

double FACET_line_line_dist(const Point3* p0, const Vector3* d0, const Point3* p1, const Vector3* d1) {
    host::ScriptedRaise("FACET_line_line_dist");
    const Vector3 between = *p1 - *p0;
    const Vector3 normal = Math::Cross(*d0, *d1);
    const double n = Math::Norm(normal);
    const double l0 = Math::Norm(*d0);
    // For lines that are not parallel the result carries the sign of between along the cross
    // product.
    if (n > kParallel * l0 * Math::Norm(*d1))
        return Math::Dot(between, normal) / n;
    if (l0 == 0.0)
        return Math::Norm(between);
    const Vector3 u = *d0 / l0;
    return Math::Norm(between - Math::Dot(between, u) * u);
}

int FACET_line_line_closest_point(const Point3* p0, const Vector3* d0, const Point3* p1, const Vector3* d1,
                                  double* t0, double* t1) {
    if (auto s = host::ScriptedStatus("FACET_line_line_closest_point"))
        return *s;
    const double a = Math::Dot(*d0, *d0);
    const double c = Math::Dot(*d1, *d1);
    if (a == 0.0 || c == 0.0)
        return 1;
    const double b = Math::Dot(*d0, *d1);
    const Vector3 w = *p0 - *p1;
    const double d = Math::Dot(*d0, w);
    const double e = Math::Dot(*d1, w);
    const double denominator = a * c - b * b;
    double s = 0.0;
    // Parallel lines have no single closest pair, so s stays 0 and t is the foot of p0 on the
    // second line.
    double t = e / c;
    if (denominator > kParallel * a * c) {
        // For p0 (0,0,0), d0 (1,0,0), p1 (3,-2,0) and d1 (0,1,0), b is 0, d is -3 and e is 2, so s
        // is 3 and t is 2: both lines meet at (3,0,0).
        s = (b * e - c * d) / denominator;
        t = (a * e - b * d) / denominator;
    }
    if (t0)
        *t0 = s;
    if (t1)
        *t1 = t;
    return 0;
}
