/*
 * Builds a smooth cubic curve through given points and measures length along it and along other
 * curves. CreateInterpolatingSpline checks the input; the constructor then spaces the knots by
 * chord length, solves for the derivatives there and stores the result as Bezier pieces.
 * Evaluation first turns a parameter from 0 to 1 into a piece and a local position, then scales
 * derivatives back by that piece's knot span. The knots and the stored pieces must therefore stay
 * in step.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/InterpolatingSpline.hpp"

#include <algorithm>
#include <cmath>

namespace Velt::Geom {

using namespace Math;

namespace {

// First derivatives at the knots of the C2 cubic through the points (tridiagonal system, solved
// by elimination); a given end derivative is kept, a free end has no curvature.
std::vector<Vector3> KnotDerivatives(const std::vector<Point3>& p, const std::vector<double>& u,
                                     const std::optional<Vector3>& start, const std::optional<Vector3>& end) {
    // Needs at least two points and strictly increasing knots: the end rows read p[1] and p[n -
    // 2], and the spans are used as divisors.
    const std::size_t n = p.size();
    std::vector<double> lower(n, 0.0), diagonal(n, 0.0), upper(n, 0.0);
    std::vector<Vector3> rhs(n);
    const auto h = [&](std::size_t i) { return u[i + 1] - u[i]; };
    if (start) {
        diagonal[0] = 1.0;
        rhs[0] = *start;
    } else {
        diagonal[0] = 2.0;
        upper[0] = 1.0;
        rhs[0] = (p[1] - p[0]) * (3.0 / h(0));
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // An interior row makes the second derivatives of the two pieces meeting at knot i agree.
        // For points at x = 0, 1, 3 with knots 0, 1/3, 1 it reads 2/3 d0 + 2 d1 + 1/3 d2 = 9,
        // which a constant speed of 3 satisfies.
        lower[i] = h(i);
        diagonal[i] = 2.0 * (h(i - 1) + h(i));
        upper[i] = h(i - 1);
        rhs[i] = ((p[i] - p[i - 1]) * (h(i) / h(i - 1)) + (p[i + 1] - p[i]) * (h(i - 1) / h(i))) * 3.0;
    }
    if (end) {
        diagonal[n - 1] = 1.0;
        lower[n - 1] = 0.0;
        rhs[n - 1] = *end;
    } else {
        lower[n - 1] = 1.0;
        diagonal[n - 1] = 2.0;
        rhs[n - 1] = (p[n - 1] - p[n - 2]) * (3.0 / h(n - 2));
    }
    // No row swaps are needed: the diagonal outweighs the rest of its row, 2 against 1 at a free
    // end and twice the sum of its neighbours inside, so the divisor stays away from zero.
    for (std::size_t i = 1; i < n; ++i) {
        const double m = lower[i] / diagonal[i - 1];
        diagonal[i] -= m * upper[i - 1];
        rhs[i] -= rhs[i - 1] * m;
    }
    std::vector<Vector3> d(n);
    d[n - 1] = rhs[n - 1] / diagonal[n - 1];
    // The index is unsigned, so it is tested before it is decremented; the body runs from n - 2
    // down to 0.
    for (std::size_t i = n - 1; i-- > 0;)
        d[i] = (rhs[i] - d[i + 1] * upper[i]) / diagonal[i];
    return d;
}

Point3 CubicPoint(const Point3* b, double s) {
    const double r = 1.0 - s;
    return AsPoint(AsVector(b[0]) * (r * r * r) + AsVector(b[1]) * (3.0 * s * r * r) +
                   AsVector(b[2]) * (3.0 * s * s * r) + AsVector(b[3]) * (s * s * s));
}

// Differentiates by the local s, not by the curve parameter; DerivativeAt divides by the knot
// span, while PieceLength needs the local form.
Vector3 CubicDerivative(const Point3* b, double s) {
    const double r = 1.0 - s;
    return ((b[1] - b[0]) * (r * r) + (b[2] - b[1]) * (2.0 * s * r) + (b[3] - b[2]) * (s * s)) * 3.0;
}

Vector3 CubicSecondDerivative(const Point3* b, double s) {
    return ((b[2] - b[1]) - (b[1] - b[0])) * (6.0 * (1.0 - s)) + ((b[3] - b[2]) - (b[2] - b[1])) * (6.0 * s);
}

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kNodes[] = {0.0, 0.5384693101056831, -0.5384693101056831, 0.9061798459386640,
                             -0.9061798459386640};
// In the same order as kNodes. The weights add up to 2, the width of [-1, 1], hence the factor h /
// 2 wherever an interval of width h is integrated.
constexpr double kWeights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

} // namespace

// Relies on the checks in CreateInterpolatingSpline: coinciding neighbours would give a zero knot
// span to divide by. Chords of 1 and 3 give the knots 0, 0.25 and 1.
InterpolatingSpline::InterpolatingSpline(tag_t part, std::vector<Point3> points,
                                         std::optional<Vector3> startDirection,
                                         std::optional<Vector3> endDirection)
    : Curve(part), m_points(std::move(points)), m_startDirection(startDirection),
      m_endDirection(endDirection) {
    double total = 0.0;
    m_knots.push_back(0.0);
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        total += Distance(m_points[i], m_points[i + 1]);
        m_knots.push_back(total);
    }
    for (double& knot : m_knots)
        knot /= total;
    m_knots.back() = 1.0;
    // Only the direction counts; the length the caller gave has no effect on the shape, because
    // the speed is taken from the chord total below.
    if (m_startDirection)
        m_startDirection = Unit(*m_startDirection);
    if (m_endDirection)
        m_endDirection = Unit(*m_endDirection);
    // With t running over the whole chord length the speed is about that length.
    const auto speed = [&](const std::optional<Vector3>& d) {
        return d ? std::optional<Vector3>(*d * total) : std::nullopt;
    };
    const std::vector<Vector3> d =
        KnotDerivatives(m_points, m_knots, speed(m_startDirection), speed(m_endDirection));
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        // A Bezier cubic starts with three times the step to its second point, so the inner points
        // lie a third of the span along the derivatives. Shared end points are stored twice to
        // keep four points per piece, which is why piece i starts at 4 * i.
        const double third = (m_knots[i + 1] - m_knots[i]) / 3.0;
        m_bezier.push_back(m_points[i]);
        m_bezier.push_back(m_points[i] + d[i] * third);
        m_bezier.push_back(m_points[i + 1] - d[i + 1] * third);
        m_bezier.push_back(m_points[i + 1]);
    }
}

// Finds the piece holding t and the position within it, from 0 to 1. Parameters outside the range
// are held at the ends.
std::size_t InterpolatingSpline::Piece(double t, double* local) const {
    t = std::clamp(t, 0.0, 1.0);
    // Only interior knots are searched, so t = 1 stays in the last piece with local 1. With knots
    // 0, 0.25, 1, t = 0.1 gives piece 0 at 0.4, and t = 0.25 gives piece 1 at 0.
    const auto above = std::upper_bound(m_knots.begin() + 1, m_knots.end() - 1, t);
    const std::size_t i = static_cast<std::size_t>(above - m_knots.begin()) - 1;
    *local = (t - m_knots[i]) / (m_knots[i + 1] - m_knots[i]);
    return i;
}

Point3 InterpolatingSpline::PointAt(double t) const {
    double s = 0.0;
    const std::size_t i = Piece(t, &s);
    return CubicPoint(&m_bezier[4 * i], s);
}

Vector3 InterpolatingSpline::DerivativeAt(double t) const {
    double s = 0.0;
    const std::size_t i = Piece(t, &s);
    return CubicDerivative(&m_bezier[4 * i], s) / (m_knots[i + 1] - m_knots[i]);
}

Vector3 InterpolatingSpline::SecondDerivativeAt(double t) const {
    double s = 0.0;
    const std::size_t i = Piece(t, &s);
    const double h = m_knots[i + 1] - m_knots[i];
    // The chain rule applies twice here, so the span is squared.
    return CubicSecondDerivative(&m_bezier[4 * i], s) / (h * h);
}

double InterpolatingSpline::ClosestParameter(const Point3& p) const {
    // Sampled evenly within each piece, so that a short piece is searched as finely as a long one.
    constexpr int kSamples = 16;
    std::vector<double> samples{0.0};
    for (std::size_t i = 0; i + 1 < m_knots.size(); ++i) {
        const double h = (m_knots[i + 1] - m_knots[i]) / kSamples;
        for (int k = 1; k < kSamples; ++k)
            samples.push_back(m_knots[i] + h * k);
        // The knot itself is added instead of a computed sum, so rounding cannot shift it. Two
        // pieces give 33 samples in increasing order.
        samples.push_back(m_knots[i + 1]);
    }
    return ClosestParameterBySampling(*this, p, samples);
}

// Takes local positions. The integral of the local derivative is already the true length, so no
// knot span enters.
double InterpolatingSpline::PieceLength(std::size_t piece, double from, double to) const {
    // A cubic piece bends at most twice: three intervals of five Gauss points integrate it closely.
    constexpr int kIntervals = 3;
    const Point3* b = &m_bezier[4 * piece];
    from = std::clamp(from, 0.0, 1.0);
    const double h = (std::clamp(to, 0.0, 1.0) - from) / kIntervals;
    double length = 0.0;
    for (int i = 0; i < kIntervals; ++i) {
        const double mid = from + h * (i + 0.5);
        for (std::size_t k = 0; k < std::size(kNodes); ++k)
            length += kWeights[k] * Norm(CubicDerivative(b, mid + kNodes[k] * h / 2.0)) * h / 2.0;
    }
    return std::fabs(length);
}

// The order of the two parameters does not matter, and whatever lies outside 0 to 1 adds nothing.
double InterpolatingSpline::Length(double from, double to) const {
    if (from > to)
        std::swap(from, to);
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < m_knots.size(); ++i) {
        const double a = m_knots[i], b = m_knots[i + 1];
        if (b <= from || a >= to)
            continue;
        // The overlap is converted to local positions. With knots 0, 0.25, 1, the range 0.1 to 0.5
        // takes piece 0 from 0.4 to 1 and piece 1 from 0 to 1/3.
        length += PieceLength(i, (std::max(from, a) - a) / (b - a), (std::min(to, b) - a) / (b - a));
    }
    return length;
}

InterpolatingSpline* CreateInterpolatingSpline(tag_t part, const std::vector<Point3>& points,
                                               std::optional<Vector3> startDirection,
                                               std::optional<Vector3> endDirection) {
    if (points.size() < 2)
        ERROR_raise("geom", __LINE__, BadObjectCode, "A spline needs two points");
    // Only neighbours are compared, so a spline may return to an earlier point. The message counts
    // points from 1.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (Distance(points[i], points[i + 1]) <= DistanceTolerance)
            ERROR_raise("geom", __LINE__, BadObjectCode, "Spline points %zu and %zu coincide", i + 1, i + 2);
    }
    // An absent direction passes; a given one must be long enough to be made a unit vector.
    for (const auto* direction : {&startDirection, &endDirection}) {
        if (*direction && Norm(**direction) <= DistanceTolerance)
            ERROR_raise("geom", __LINE__, BadObjectCode, "A spline end direction has no length");
    }
    return Adopt(new InterpolatingSpline(part, points, startDirection, endDirection));
}

double CurveLength(const Curve& curve) { return CurveLength(curve, curve.Start(), curve.End()); }

double CurveLength(const Curve& curve, double from, double to) {
    // Piece by piece: quadrature across a knot loses the accuracy a long spline needs.
    if (const auto* through = dynamic_cast<const InterpolatingSpline*>(&curve))
        return through->Length(from, to);
    // The same parameters are handed on to the followed curve; without one the length is 0.
    if (const auto* follower = dynamic_cast<const FollowingCurve*>(&curve))
        return follower->FollowedCurve() ? CurveLength(*follower->FollowedCurve(), from, to) : 0.0;
    if (dynamic_cast<const Line*>(&curve))
        return Norm(curve.DerivativeAt(from)) * std::fabs(to - from);
    // The parameter is treated as an angle in radians, so radius times span is the length.
    if (const auto* arc = dynamic_cast<const Arc*>(&curve))
        return arc->Radius() * std::fabs(to - from);
    // Cubic pieces are integrated closely with a few Gauss points per interval; the intervals
    // are fine enough for any piece boundary to cost no visible accuracy.
    constexpr int kIntervals = 256;
    // Negative when the range runs backwards; the sum is then negative throughout and the absolute
    // value at the end restores the length.
    const double h = (to - from) / kIntervals;
    double length = 0.0;
    for (int i = 0; i < kIntervals; ++i) {
        const double mid = from + h * (i + 0.5);
        for (std::size_t k = 0; k < std::size(kNodes); ++k)
            length += kWeights[k] * Norm(curve.DerivativeAt(mid + kNodes[k] * h / 2.0)) * h / 2.0;
    }
    return std::fabs(length);
}

} // namespace Velt::Geom

// Tells which end of the curve is nearer to the point: 1 for the start, 2 for the end, 0 when
// there is no curve or no point. A tie goes to the start.
int em21(tag_t curve, const Velt::Math::Point3* point) {
    if (Velt::host::ScriptedEmpty("em21"))
        return 0;
    const auto* c = Velt::Geom::Find<Velt::Geom::Curve>(curve);
    if (!c || !point)
        return 0;
    const double toStart = Velt::Math::Distance(c->PointAt(c->Start()), *point);
    const double toEnd = Velt::Math::Distance(c->PointAt(c->End()), *point);
    return toEnd < toStart ? 2 : 1;
}
