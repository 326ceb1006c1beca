// The curve evaluator: parameter limits, points, derivatives, frames, lengths and closest points
// of lines, arcs, splines and body edges (a component's own where the component places them). An
// evaluator is allocated by EVC_initialize and freed with EVC_free; it is accounted by the host
// allocator until then.
#pragma once

#include "base/Types.hpp"

#include <memory>

struct EVC_evaluator_s;
using EVC_p_t = EVC_evaluator_s*;

inline constexpr int EVC_TYPE_LINE = 1;
inline constexpr int EVC_TYPE_ARC = 3;
inline constexpr int EVC_TYPE_SPLINE = 9;

extern "C" {
// Raises the host error when the tag names no curve or edge (evaluator unchanged).
void EVC_initialize(tag_t curve, EVC_p_t* evaluator);
void EVC_free(EVC_p_t evaluator);
// The curve the evaluator reads; every other call raises once that curve is deleted.
tag_t EVC_ask_curve(EVC_p_t evaluator);
int EVC_ask_curve_type(EVC_p_t evaluator);
void EVC_ask_curve_limits(EVC_p_t evaluator, double limits[2]);
// The point at t and, when derivatives is 1 or 2, that many derivatives into derivs.
void EVC_evaluate(EVC_p_t evaluator, int derivatives, double t, Velt::Math::Point3* point,
                  Velt::Math::Vector3* derivs);
// Point, unit tangent, unit principal normal and binormal (tangent x normal) at t; any of the
// outputs may be null.
void EVC_evaluate_unit_vectors(EVC_p_t evaluator, double t, Velt::Math::Point3* point,
                               Velt::Math::Vector3* tangent, Velt::Math::Vector3* normal,
                               Velt::Math::Vector3* binormal);
// The parameter and point of the curve nearest to reference (either output may be null).
void EVC_ask_closest_point(EVC_p_t evaluator, const Velt::Math::Point3* reference, double* t,
                           Velt::Math::Point3* closest);
// Centre, radius, plane axes and angle limits of an arc. Answers 0, or 1 for another curve.
int EVC_ask_arc_data(EVC_p_t evaluator, Velt::Math::Point3* centre, double* radius,
                     Velt::Math::Vector3* xAxis, Velt::Math::Vector3* yAxis, double limits[2]);
// The length of the curve between two of its parameters.
void EVC_ask_arc_length(EVC_p_t evaluator, double from, double to, double* length);
// The length of the curve between the two parameters of limits (in either order: the length is
// never negative), to within tolerance (0 or below: as exactly as the host measures).
void ev_crv_length(EVC_p_t evaluator, const double limits[2], double tolerance, double* length);
// t as a fraction of the parameter range (0 at the start, 1 at the end).
void EVC_normalize_parameter(EVC_p_t evaluator, double t, double* normalized);
}

namespace Velt::Geom {
class Curve;
// An evaluator of a curve that is no model object (a preview's arc or spline): it holds the
// curve, which goes with the last evaluator holding it. Freed with EVC_free like any other.
EVC_p_t NewEvaluator(std::shared_ptr<const Curve> curve);
// The curve an evaluator holds (null for an evaluator of a model curve), and the curve it
// evaluates whichever it is (raises as EVC_ask_curve does).
std::shared_ptr<const Curve> HeldCurve(EVC_p_t evaluator);
const Curve& EvaluatedCurve(EVC_p_t evaluator);
} // namespace Velt::Geom

// The host's arc record: start and end angle, centre, the frame's X, Y and Z rows and the radius,
// fifteen numbers in this order (an arc about the frame's Z, from its X towards its Y).
struct ev05_arc_s {
    double numbers[15];
};

extern "C" {
// Fills the arc record from the fifteen numbers. Answers 0, or 1 (record unchanged) for a radius
// not above 0, an end angle not above the start angle, or X and Y rows not orthonormal.
int ev05p0(const double numbers[15], ev05_arc_s* arc);
// A new evaluator of the arc of the record (freed with EVC_free). Answers 0, or 1 for a null
// record or output.
int ev05p1(const ev05_arc_s* arc, EVC_p_t* evaluator);
// The two end points of a model arc, at its start angle first. Answers 0, or 1 (outputs
// unchanged) for a tag of no arc.
int em20(tag_t arc, Velt::Math::Point3 ends[2]);
// The parameter of the point of a model curve (a segment, line, arc or spline) nearest to the
// point. Answers 0, or 1 (parameter unchanged) for a tag of no curve.
int em36(tag_t curve, const Velt::Math::Point3* point, double* parameter);
// A new evaluator of the piece of the evaluator's curve between two of its parameters, itself
// parameterised from 0 to 1 (its parameter u is the source's from + u (to - from)); the source
// evaluator is left as it was. Answers 0, or 1 (nothing made) when from is not below to, or the
// source is a model curve (a model curve is trimmed by the modelling commands, not here).
int crvtrm_edit_curve(EVC_p_t evaluator, double from, double to, EVC_p_t* trimmed);
// Where the line through the point along the direction meets the plane through the point with
// the normal. Answers 0, or 1 (intersection unchanged) when the line runs along the plane.
int h635(const Velt::Math::Point3* linePoint, const Velt::Math::Vector3* lineDirection,
         const Velt::Math::Point3* planePoint, const Velt::Math::Vector3* planeNormal,
         Velt::Math::Point3* intersection);
}
