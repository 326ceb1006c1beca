// The curve evaluator: parameter limits, points, derivatives, frames, lengths and closest points
// of lines, arcs, splines and body edges (a component's own where the component places them). An
// evaluator is allocated by EVC_initialize and freed with EVC_free; it is accounted by the host
// allocator until then.
#pragma once

#include "base/Types.hpp"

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
