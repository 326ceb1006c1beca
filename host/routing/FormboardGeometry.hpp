// Geometry services of the routing application that formboard layouts use: curve lengths and
// segment ends, where segments meet, the plane a line crosses, splines through points for a
// preview, and the fillet of a corner between two lines (Routing::FilletCurve).
#pragma once

#include "base/Types.hpp"
#include "geom/Curve.hpp"
#include "geom/Math.hpp"

#include <vector>

extern "C" {
// Where the line through two points meets the plane through the point with the normal. Answers 0,
// or 1 (intersection unchanged) when the line runs along the plane or its points coincide.
int ROUTE_plane_line_intersect(const Velt::Math::Point3* planePoint, const Velt::Math::Vector3* planeNormal,
                               const Velt::Math::Point3* lineStart, const Velt::Math::Point3* lineEnd,
                               Velt::Math::Point3* intersection);
// The length of a model curve (a segment, line, arc or spline). Answers 0, or
// Geom::BadObjectCode (length unchanged) for a tag of no curve.
int ROUTE_compute_curve_length(tag_t curve, double* length);
// The positions of a segment's two ends, start first. Answers 0, or Geom::BadObjectCode
// (outputs unchanged) for a tag of no segment.
int ES_ROUTE_ask_segment_end_pnts(tag_t segment, Velt::Math::Point3 ends[2]);
// The control point two segments share and the end (0 start, 1 end) of each that is there (either
// end output may be null). Answers 0, or 1 (outputs unchanged) when they share none or a tag is
// no segment.
int ROUTE_ask_segments_common_rcp(tag_t first, tag_t second, tag_t* controlPoint, int* firstEnd,
                                  int* secondEnd);
}

namespace Velt::Routing {

// A spline through the points for a command's own use (no model object): kind 1 is the cubic
// through points; the two flags ask for end directions taken from the neighbouring points (the
// stand-in lays both ends free). Freed with EVC_free. Null, making nothing, for another kind, fewer
// than two points or two consecutive points within the distance tolerance.
EVC_p_t ROUTE_CreateEVCSpline(int kind, const std::vector<Math::Point3>& points, bool startDirection,
                              bool endDirection);
// The length of the short straight extension the host lays at a spline's end so that it leaves
// along a given tangent, for the part units code (0: the work part's). Ten times the length
// tolerance.
double ROUTE_GetSmallExtensionValue(int units);

// The fillet of radius r at the corner where the lines from the middle point P to the first point
// and to the third meet: the arc tangent to both, from its first tangent point (on P's line to the
// first point) to its second. Set the status to 1, the radius and the points, then
// ReComputeFilletData solves it: status 0 when solved; 2 for a radius not above 0, coincident
// points or lines that do not turn (the solved data then stay as they were).
class FilletCurve {
public:
    FilletCurve() = default;
    // A fillet of the radius through the three points, solved at once.
    FilletCurve(double radius, const Math::Point3& first, const Math::Point3& corner,
                const Math::Point3& third);

    void SetStatus(int status) { m_status = status; }
    int GetStatus() const { return m_status; }
    void SetRadius(double radius) { m_radius = radius; }
    double GetRadius() const { return m_radius; }
    void SetPoints(const Math::Point3& first, const Math::Point3& corner, const Math::Point3& third);
    // The three defining points, 0 to 2.
    const Math::Point3& GetPoint(int i) const { return m_points[i]; }
    void ReComputeFilletData();

    const Math::Point3& GetFirstTangentPoint() const { return m_tangentPoints[0]; }
    const Math::Point3& GetSecondTangentPoint() const { return m_tangentPoints[1]; }
    const Math::Point3& GetCenter() const { return m_center; }
    // The arc's frame by rows: X towards the first tangent point, Z the arc's axis, so that the arc
    // runs from angle 0 to the sweep about Z.
    const Math::Matrix3& GetArcFrame() const { return m_frame; }
    double GetSweepAngle() const { return m_sweep; }

private:
    int m_status = 0;
    double m_radius = 0.0;
    Math::Point3 m_points[3];
    Math::Point3 m_tangentPoints[2];
    Math::Point3 m_center;
    Math::Matrix3 m_frame;
    double m_sweep = 0.0;
};

} // namespace Velt::Routing
