/*
 * Evaluates a spline as a single Bezier curve over its poles, with parameters from 0 to 1, and
 * finds closest parameters by search. Derivatives come from building the poles of the derivative
 * curve and evaluating those in the same way. The closest-parameter search uses nothing but
 * PointAt, so it serves other curve types that supply suitable samples.
 */
#include "geom/Spline.hpp"
#include "base/ScriptedFailures.hpp"

#include <algorithm>
#include <cmath>

namespace Velt::Geom {

using namespace Math;

namespace {
// The point at t of the Bezier curve of the control points (de Casteljau).
Point3 Bezier(std::vector<Point3> points, double t) {
    // Each pass blends neighbours in place, which works because points[i + 1] still holds the
    // previous pass's value when points[i] is written. Poles at x = 0, 1, 4 with t = 0.5 give 0.5
    // and 2.5, then 1.5. The list must not be empty.
    for (std::size_t n = points.size(); n > 1; --n) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            points[i] = points[i] + (points[i + 1] - points[i]) * t;
    }
    return points.front();
}

// The control points of the derivative curve, scaled by the degree.
std::vector<Point3> Hodograph(const std::vector<Point3>& points) {
    std::vector<Point3> out;
    const double degree = static_cast<double>(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Poles at x = 0, 1, 4 have degree 2 and give 2 and 6, one pole fewer than came in.
        const Vector3 d = (points[i + 1] - points[i]) * degree;
        out.push_back({d.x, d.y, d.z});
    }
    return out;
}
} // namespace

Spline::Spline(tag_t part, std::vector<Point3> poles) : Curve(part), m_poles(std::move(poles)) {}

Point3 Spline::PointAt(double t) const { return Bezier(m_poles, t); }

Vector3 Spline::DerivativeAt(double t) const { return AsVector(Bezier(Hodograph(m_poles), t)); }

Vector3 Spline::SecondDerivativeAt(double t) const {
    // Two poles make a straight line; taking the hodograph twice would leave no poles for Bezier
    // to evaluate.
    if (m_poles.size() < 3)
        return {};
    return AsVector(Bezier(Hodograph(Hodograph(m_poles)), t));
}

double Spline::ClosestParameter(const Point3& p) const {
    constexpr int kSamples = 64;
    std::vector<double> samples;
    for (int i = 0; i <= kSamples; ++i)
        samples.push_back(static_cast<double>(i) / kSamples);
    return ClosestParameterBySampling(*this, p, samples);
}

// Samples must be in ascending order and not empty. The nearest sample picks the stretch to
// refine, so a closer dip lying wholly between two samples can be missed.
double ClosestParameterBySampling(const Curve& curve, const Point3& p, const std::vector<double>& samples) {
    std::size_t best = 0;
    double bestDistance = Distance(curve.PointAt(samples.front()), p);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double d = Distance(curve.PointAt(samples[i]), p);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // The true minimum may lie on either side of the best sample, so both neighbours bound the
    // search, clamped at the ends of the list.
    double lo = samples[best > 0 ? best - 1 : 0], hi = samples[std::min(best + 1, samples.size() - 1)];
    // Each round drops a third of the interval; 60 rounds shrink it to about 3e-11 of its width.
    for (int k = 0; k < 60; ++k) {
        const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
        if (Distance(curve.PointAt(a), p) <= Distance(curve.PointAt(b), p))
            hi = b;
        else
            lo = a;
    }
    const double t = (lo + hi) / 2.0;
    // The search closes in on an end without quite reaching it, so an end that is at least as near
    // is returned exactly. The start wins over the end on a tie, as on a closed curve.
    if (Distance(curve.PointAt(samples.front()), p) <= Distance(curve.PointAt(t), p))
        return samples.front();
    if (Distance(curve.PointAt(samples.back()), p) <= Distance(curve.PointAt(t), p))
        return samples.back();
    return t;
}

Spline* CreateSpline(tag_t part, const std::vector<Point3>& poles) {
    if (poles.size() < 2)
        ERROR_raise("geom", __LINE__, BadObjectCode, "A spline needs two poles");
    return Adopt(new Spline(part, poles));
}

} // namespace Velt::Geom

int em28(tag_t curve, Velt::Math::Point3 ends[2]) {
    if (auto s = Velt::host::ScriptedStatus("em28"))
        return *s;
    const auto* c = Velt::Geom::Find<Velt::Geom::Curve>(curve);
    if (!c || !ends)
        return Velt::Geom::BadObjectCode;
    // The ends are taken at the curve's own Start and End parameters, and no placement is applied.
    ends[0] = c->PointAt(c->Start());
    ends[1] = c->PointAt(c->End());
    return 0;
}
