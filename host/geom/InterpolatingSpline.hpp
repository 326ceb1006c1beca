// Splines through points: the smooth curve a designer lays through defining points, as opposed to
// the curve of poles (geom/Spline.hpp) that only passes through its first and last pole.
#pragma once

#include "geom/Spline.hpp"

#include <optional>
#include <vector>

namespace Velt::Geom {

// The C2 cubic spline through its points (two or more, consecutive ones apart), parameterised by
// chord length from t = 0 at the first point to t = 1 at the last. An end given a direction
// leaves along it (at the start) or arrives along it (at the end); an end without one is free
// (no curvature there). Collinear points in order give their line, at uniform speed.
class InterpolatingSpline : public Curve {
public:
    InterpolatingSpline(tag_t part, std::vector<Math::Point3> points,
                        std::optional<Math::Vector3> startDirection = std::nullopt,
                        std::optional<Math::Vector3> endDirection = std::nullopt);
    int CurveType() const override { return CurveTypeSpline; }
    double Start() const override { return 0.0; }
    double End() const override { return 1.0; }
    Math::Point3 PointAt(double t) const override;
    Math::Vector3 DerivativeAt(double t) const override;
    Math::Vector3 SecondDerivativeAt(double t) const override;
    double ClosestParameter(const Math::Point3& p) const override;

    const std::vector<Math::Point3>& Points() const { return m_points; }
    // The parameter at which the curve passes through each point, 0 first and 1 last.
    const std::vector<double>& Knots() const { return m_knots; }
    const std::optional<Math::Vector3>& StartDirection() const { return m_startDirection; }
    const std::optional<Math::Vector3>& EndDirection() const { return m_endDirection; }
    // The length of piece i (from point i to point i + 1) between two of its local parameters in
    // [0, 1], and of the curve between two parameters (the whole curve by default): by Gauss
    // quadrature per piece, linear in the points.
    double PieceLength(std::size_t piece, double from = 0.0, double to = 1.0) const;
    double Length(double from = 0.0, double to = 1.0) const;

protected:
    int OwnType() const override { return EntityType::Spline; }

private:
    // The piece holding t and t's parameter within it, in [0, 1].
    std::size_t Piece(double t, double* local) const;

    std::vector<Math::Point3> m_points;
    std::optional<Math::Vector3> m_startDirection, m_endDirection;
    std::vector<double> m_knots;
    // Four Bezier control points per piece.
    std::vector<Math::Point3> m_bezier;
};

// Raises the host's bad-object error, making nothing, for fewer than two points, two consecutive
// points within the distance tolerance, or a zero end direction.
InterpolatingSpline* CreateInterpolatingSpline(tag_t part, const std::vector<Math::Point3>& points,
                                               std::optional<Math::Vector3> startDirection = std::nullopt,
                                               std::optional<Math::Vector3> endDirection = std::nullopt);

// The length of a curve between two of its parameters (the whole curve by default): exact for
// lines and arcs, by Gauss quadrature for every other curve.
double CurveLength(const Curve& curve);
double CurveLength(const Curve& curve, double from, double to);

} // namespace Velt::Geom

extern "C" {
// Which end of a curve lies nearer to a point: 1 the start, 2 the end (the start when both are as
// near). Answers 0 when the tag names no curve.
int em21(tag_t curve, const Velt::Math::Point3* point);
}
