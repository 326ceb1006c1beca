// Splines: free-form curves given by their poles. A spline whose last pole is its first is
// closed.
#pragma once

#include "geom/Geometry.hpp"

#include <vector>

namespace Velt::Geom {

inline constexpr int CurveTypeSpline = 9;

// The parameter of the curve nearest to p: the nearest of the sampled parameters (ascending, the
// first 0 and the last 1), narrowed by ternary search within one sample spacing on either side;
// an end the point lies at answers the end itself.
double ClosestParameterBySampling(const Curve& curve, const Math::Point3& p,
                                  const std::vector<double>& samples);

// The Bezier curve of its poles (two or more), t from 0 at the first pole to 1 at the last.
class Spline : public Curve {
public:
    Spline(tag_t part, std::vector<Math::Point3> poles);
    int CurveType() const override { return CurveTypeSpline; }
    double Start() const override { return 0.0; }
    double End() const override { return 1.0; }
    Math::Point3 PointAt(double t) const override;
    Math::Vector3 DerivativeAt(double t) const override;
    Math::Vector3 SecondDerivativeAt(double t) const override;
    double ClosestParameter(const Math::Point3& p) const override;
    const std::vector<Math::Point3>& Poles() const { return m_poles; }

protected:
    int OwnType() const override { return EntityType::Spline; }

private:
    std::vector<Math::Point3> m_poles;
};

// Raises the host error for fewer than two poles.
Spline* CreateSpline(tag_t part, const std::vector<Math::Point3>& poles);

} // namespace Velt::Geom

extern "C" {
// The two end points of a curve (its points at the start and end of its parameter range).
// Answers 0, or Geom::BadObjectCode when the tag names no curve (ends unchanged).
int em28(tag_t curve, Velt::Math::Point3 ends[2]);
}
