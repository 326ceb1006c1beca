/*
 * Intersects lines with lines, and line or arc curves with a line through two points. The exported
 * functions check their input and report through status codes, while the helpers solve the
 * geometry and collect at most two distinct points. One distance tolerance decides whether points
 * meet, coincide or lie on a curve. Scripted results are consulted before any output is written.
 */
#include "geom/Intersect.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"

#include <algorithm>
#include <cmath>

using namespace Velt;
using namespace Velt::Math;

namespace {

constexpr double kTol = ROUTE_INTERSECT_TOLERANCE;

// Parameters of the mutually nearest points of two lines; false when they are parallel.
bool nearestParameters(const Point3& p1, const Vector3& d1, const Point3& p2, const Vector3& d2, double* s,
                       double* u) {
    // The denominator is the product of the squared lengths times the squared sine of the angle,
    // so the test is independent of scale and rejects angles below about 1e-6 radians. For the x
    // axis and a line through (2, -3, 0) along y, s is 2 and u is 3.
    const Vector3 w = p1 - p2;
    const double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2), d = Dot(d1, w), e = Dot(d2, w);
    const double denominator = a * c - b * b;
    if (a <= 0.0 || c <= 0.0 || denominator <= 1e-12 * a * c)
        return false;
    *s = (b * e - c * d) / denominator;
    *u = (a * e - b * d) / denominator;
    return true;
}

// A point within tolerance of one already kept is dropped, so a tangent line yields one point, not
// two.
void addPoint(const Point3& p, int* count, Point3 points[2]) {
    for (int i = 0; i < *count; ++i) {
        if (Distance(points[i], p) <= kTol)
            return;
    }
    if (*count < 2)
        points[(*count)++] = p;
}

// The curve is bounded by its end points, but the line a + d * u is not: u is never range-checked.
void lineWithSegment(const Geom::Line& line, const Point3& a, const Vector3& d, int* count,
                     Point3 points[2]) {
    double s = 0, u = 0;
    const Vector3 along = line.EndPoint() - line.StartPoint();
    if (!nearestParameters(line.StartPoint(), along, a, d, &s, &u))
        return; // parallel: either apart or lying along the line
    const Point3 onSegment = line.StartPoint() + along * s;
    // Turns the distance tolerance into a parameter margin: on a line of length 10 it is a tenth
    // of kTol. The lower bound avoids dividing by zero.
    const double slack = kTol / std::max(Norm(along), kTol);
    if (s < -slack || s > 1.0 + slack || Distance(onSegment, a + d * u) > kTol)
        return;
    addPoint(onSegment, count, points);
}

void lineWithArc(const Geom::Arc& arc, const Point3& a, const Vector3& d, int* count, Point3 points[2]) {
    // Candidates are found on the full circle or its plane; this test drops those off the arc's
    // own extent.
    auto keepIfOnArc = [&](const Point3& p) {
        if (Distance(arc.PointAt(arc.ClosestParameter(p)), p) <= kTol)
            addPoint(p, count, points);
    };
    const Vector3 n = Unit(arc.Normal());
    const Vector3 ud = Unit(d);
    const double across = Dot(ud, n);
    if (std::fabs(across) > 1e-12) {
        // A line crossing the plane meets it once, so there is a single candidate.
        keepIfOnArc(a + ud * (Dot(arc.Centre() - a, n) / across));
        return;
    }
    if (std::fabs(Dot(a - arc.Centre(), n)) > kTol)
        return; // parallel to the arc's plane and off it
    // In the plane: |a + s ud - c| = r.
    const Vector3 w = a - arc.Centre();
    const double b = Dot(w, ud), c = Dot(w, w) - arc.Radius() * arc.Radius();
    // Equals the squared radius minus the squared distance from centre to line: radius 5 at
    // distance 3 gives 16, so the points lie 4 either side of the foot. Slightly negative values
    // count as tangent and are raised to zero before the root.
    const double discriminant = b * b - c;
    if (discriminant < -kTol * arc.Radius())
        return;
    const double root = std::sqrt(std::max(discriminant, 0.0));
    keepIfOnArc(a + ud * (-b - root));
    keepIfOnArc(a + ud * (-b + root));
}

} // namespace

extern "C" {

// The direction may have any length, since it is made a unit vector first: (3, 4, 0) projected on
// the x axis gives (3, 0, 0).
void ROUTE_line_project(const Point3* point, const Point3* linePoint, const Vector3* direction,
                        Point3* projected) {
    Velt::host::ScriptedRaise("ROUTE_line_project");
    const Vector3 u = Unit(*direction);
    *projected = *linePoint + u * Dot(*point - *linePoint, u);
}

int ROUTE_line_line_intersect(const Point3* p1, const Vector3* d1, const Point3* p2, const Vector3* d2,
                              Point3* intersection) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_line_line_intersect"))
        return *s;
    double s = 0, u = 0;
    if (!nearestParameters(*p1, *d1, *p2, *d2, &s, &u))
        return 1;
    const Point3 q1 = *p1 + *d1 * s, q2 = *p2 + *d2 * u;
    // Lines in space may pass without touching. A gap within tolerance is accepted and split at
    // its midpoint; on failure the output is left unwritten.
    if (Distance(q1, q2) > kTol)
        return 1;
    *intersection = q1 + (q2 - q1) * 0.5;
    return 0;
}

// Status 0 does not mean that something was hit; read count for that. Points may lie beyond a and
// b, which only define the line.
int ROUTE_curve_line_intersect(tag_t curve, const Point3* a, const Point3* b, int* count, Point3 points[2]) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_curve_line_intersect"))
        return *s;
    *count = 0;
    const Vector3 d = *b - *a;
    const Geom::Curve* c = Geom::Find<Geom::Curve>(curve);
    if (!c || Norm(d) <= kTol)
        return 1;
    if (const auto* line = dynamic_cast<const Geom::Line*>(c))
        lineWithSegment(*line, *a, d, count, points);
    else if (const auto* arc = dynamic_cast<const Geom::Arc*>(c))
        lineWithArc(*arc, *a, d, count, points);
    return 0;
}
}
