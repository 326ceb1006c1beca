/*
 * Works out the positions of a path that closes the gap between two ends, and can then shift one
 * corner of such a path onto a port's line. ROUTE_ask_heal_pos goes from the start origin along an
 * optional straight leg, through the corners the method calls for, and in by an optional leg to
 * the end origin. ROUTE_modify_intersect_pos edits an array of positions in place. Both rely on
 * nearestApproach to find where two lines meet.
 */
#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "routing/HealPositions.hpp"
#include "routing/Route.hpp"

#include <cstring>
#include <optional>
#include <vector>

using namespace Velt;

namespace {

using Math::Point3;
// Points are copied out as raw doubles, and the caller's doubles are read back as points, so
// padding or an extra member would shift every coordinate.
static_assert(sizeof(Point3) == 3 * sizeof(double), "positions are three doubles each");
using Math::Vector3;

// The work coordinate axes of each axis-order method, in the order of its legs.
constexpr int kAxisOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
constexpr int kDirect = 0;
constexpr int kIntersection = 1;

double component(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Vector3 along(int axis, double length) {
    return {axis == 0 ? length : 0.0, axis == 1 ? length : 0.0, axis == 2 ? length : 0.0};
}

// The parameters on the lines a + s u and b + t v of their nearest approach; none when parallel.
std::optional<std::pair<double, double>> nearestApproach(const Point3& a, const Vector3& u, const Point3& b,
                                                         const Vector3& v) {
    const Vector3 w = a - b;
    const double uu = Math::Dot(u, u), uv = Math::Dot(u, v), vv = Math::Dot(v, v);
    const double denominator = uu * vv - uv * uv;
    // The denominator equals uu * vv times the squared sine of the angle, so the limit does not
    // depend on the vectors' lengths; a zero vector is caught as well.
    if (denominator <= 1e-12 * uu * vv)
        return std::nullopt;
    const double uw = Math::Dot(u, w), vw = Math::Dot(v, w);
    // For a = (0,0,0), u = (1,0,0), b = (3,4,0) and v = (0,1,0), w is (-3,-4,0), which gives s = 3
    // and t = -4; both lines reach (3,0,0).
    return std::make_pair((uv * vw - vv * uw) / denominator, (uu * vw - uv * uw) / denominator);
}

// Drops a point that lies within tolerance of the one before it, so that no leg of zero length
// appears.
void pushBack(std::vector<Point3>& path, const Point3& p, double tolerance) {
    if (path.empty() || Math::Distance(path.back(), p) > tolerance)
        path.push_back(p);
}

} // namespace

extern "C" {

int ROUTE_ask_heal_pos(int method, const Point3* startOrigin, const Point3* endOrigin,
                       const Vector3* startDirection, const Vector3* endDirection, double startExtension,
                       double endExtension, int* count, double** positions) {
    // The outputs are reset before any check, so every failure leaves a count of 0 and a null
    // array.
    if (count)
        *count = 0;
    if (positions)
        *positions = nullptr;
    if (auto s = host::ScriptedStatus("ROUTE_ask_heal_pos"))
        return *s;
    const double tolerance = ROUTE_ask_length_tolerance();
    // An extension slightly below zero is let through as long as it is within tolerance, and then
    // counts as no leg.
    if (!startOrigin || !endOrigin || !startDirection || !endDirection || !count || !positions ||
        method < kDirect || method > 7 || startExtension < -tolerance || endExtension < -tolerance)
        return Routing::HealInvalidInputCode;
    const Vector3 u = Math::Unit(*startDirection, 1e-10);
    const Vector3 v = Math::Unit(*endDirection, 1e-10);
    if (Math::Norm(u) == 0.0 || Math::Norm(v) == 0.0)
        return Routing::HealInvalidInputCode;

    const Point3 startLeg = startExtension > tolerance ? *startOrigin + u * startExtension : *startOrigin;
    // The end direction points from the end into the gap, so the leg starts out along it and the
    // path runs back to the origin.
    const Point3 endLeg = endExtension > tolerance ? *endOrigin + v * endExtension : *endOrigin;
    std::vector<Point3> path{*startOrigin};
    pushBack(path, startLeg, tolerance);
    if (method == kIntersection) {
        const auto approach = nearestApproach(startLeg, u, endLeg, v);
        if (!approach)
            return Routing::HealParallelTangentsCode;
        const Point3 onStart = startLeg + u * approach->first;
        const Point3 onEnd = endLeg + v * approach->second;
        // Lines in space may pass without touching, so the corner is put halfway between their
        // nearest points; when they do meet, the two points coincide.
        pushBack(path, Math::AsPoint((Math::AsVector(onStart) + Math::AsVector(onEnd)) * 0.5), tolerance);
    } else if (method != kDirect) {
        Point3 at = startLeg;
        // Methods 2 to 7 select rows 0 to 5. Method 4 takes row {1,0,2}, so going from (0,0,0) to
        // (3,4,5) gives (0,4,0), (3,4,0) and (3,4,5). An axis with no offset adds no point.
        for (int axis : kAxisOrders[method - 2]) {
            at += along(axis, component(endLeg - at, axis));
            pushBack(path, at, tolerance);
        }
    }
    pushBack(path, endLeg, tolerance);
    // The end origin is added when an end leg leads to it. Otherwise it is added only if both ends
    // coincide and left a single point, so the result has at least two positions.
    if (endExtension > tolerance || path.size() < 2)
        path.push_back(*endOrigin);

    *positions = static_cast<double*>(SM_alloc(path.size() * 3 * sizeof(double)));
    std::memcpy(*positions, path.data(), path.size() * sizeof(Point3));
    *count = static_cast<int>(path.size());
    return 0;
}

int ROUTE_modify_intersect_pos(const tag_t objects[2], int count, double* positions) {
    if (auto s = host::ScriptedStatus("ROUTE_modify_intersect_pos"))
        return *s;
    if (!objects || !positions || count < 3)
        return 1;
    // Only the case of a port at the second object alone is handled; other pairs return 0 with the
    // positions untouched.
    if (ROUTE_is_port(objects[0]) || !ROUTE_is_port(objects[1]))
        return 0;
    const auto* port = Geom::Find<ROUTE_port>(objects[1]);
    if (!port)
        return 0;
    auto* points = reinterpret_cast<Point3*>(positions);
    const double tolerance = ROUTE_ask_length_tolerance();
    const Vector3 u = Math::Unit(points[1] - points[0], 1e-10);
    if (Math::Norm(u) == 0.0)
        return 0;
    int corner = 0;
    // Finds the last interior point still on the line of the first leg. For (0,0,0), (2,0,0),
    // (5,0,0), (5,3,0) that is index 2; the two end points are never moved.
    for (int i = 1; i < count - 1; ++i) {
        const Vector3 off = points[i] - points[0];
        if (Math::Norm(off - u * Math::Dot(off, u)) <= tolerance)
            corner = i;
    }
    if (corner == 0)
        return 0;
    Point3 portAt;
    Vector3 align;
    CONTEXT_adjust_point(3, 4, &port->GetPosition(), &portAt);
    CONTEXT_adjust_direction(3, 4, &port->GetAlignVector(), &align);
    // The new corner is taken on the port's line rather than halfway between the lines, so the leg
    // from it to the port follows the align vector. Parallel lines leave the corner where it was.
    if (const auto approach = nearestApproach(portAt, align, points[0], u))
        points[corner] = portAt + align * approach->first;
    return 0;
}
}
