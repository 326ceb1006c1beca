/*
 * Evaluates curves through an evaluator that either names a model curve by tag or holds a curve of
 * its own. For each query curveOf finds the curve, the curve answers in its own space, and placed
 * moves points and vectors to where the component shows them. Parameters are passed on unplaced.
 * Evaluators come from EVC_initialize or NewEvaluator, and both kinds must end in EVC_free.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Curve.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"

#include <algorithm>
#include <memory>
#include <new>

// A curve of a component is evaluated where the component shows it: on its prototype, placed. An
// evaluator of a curve that is no model object (an arc or spline made for a preview) holds it.
struct EVC_evaluator_s {
    // NULL_TAG when the evaluator holds its curve.
    tag_t curve;
    // Fixed when the evaluator is made: later moves of the component do not reach it. Identity for
    // a held curve.
    Velt::Math::Transform placement;
    std::shared_ptr<const Velt::Geom::Curve> held;
};

using namespace Velt;

namespace {
const Geom::Curve& curveOf(EVC_p_t evaluator) {
    if (evaluator && evaluator->held)
        return *evaluator->held;
    // SeenCurve needs somewhere to write, but this placement is dropped; results use the one
    // stored in the evaluator.
    Math::Transform placement;
    // The tag is looked up again on each call, so a curve deleted since EVC_initialize raises an
    // error instead of leaving a dangling pointer. A null evaluator ends in the same error, and
    // the dereference below relies on ERROR_raise not returning.
    const Geom::Curve* curve = evaluator ? Geom::SeenCurve(evaluator->curve, &placement) : nullptr;
    if (!curve)
        ERROR_raise("evc", __LINE__, Geom::BadObjectCode, "The evaluator's curve no longer exists");
    return *curve;
}

Math::Point3 placed(EVC_p_t evaluator, const Math::Point3& p) { return evaluator->placement.Apply(p); }
Math::Vector3 placed(EVC_p_t evaluator, const Math::Vector3& v) {
    return evaluator->placement.ApplyVector(v);
}
} // namespace

EVC_p_t Velt::Geom::NewEvaluator(std::shared_ptr<const Curve> curve) {
    // The object is constructed in memory from CppMemory, so plain delete must not be used on it;
    // EVC_free undoes both steps.
    void* memory = Memory::CppMemory::allocate(sizeof(EVC_evaluator_s));
    return new (memory) EVC_evaluator_s{NULL_TAG, Math::Transform::Identity(), std::move(curve)};
}

// Gives a share of the held curve, or null for a null evaluator and for one made from a tag.
std::shared_ptr<const Velt::Geom::Curve> Velt::Geom::HeldCurve(EVC_p_t evaluator) {
    return evaluator ? evaluator->held : nullptr;
}

const Velt::Geom::Curve& Velt::Geom::EvaluatedCurve(EVC_p_t evaluator) { return curveOf(evaluator); }

extern "C" {

void EVC_initialize(tag_t curve, EVC_p_t* evaluator) {
    Velt::host::ScriptedRaise("EVC_initialize");
    Math::Transform placement;
    // The check comes before the allocation, so a bad tag leaks nothing and leaves the caller's
    // pointer as it was.
    if (!Geom::SeenCurve(curve, &placement))
        ERROR_raise("evc", __LINE__, Geom::BadObjectCode, "Tag %u is not a curve",
                    static_cast<unsigned>(curve));
    void* memory = Memory::CppMemory::allocate(sizeof(EVC_evaluator_s));
    *evaluator = new (memory) EVC_evaluator_s{curve, placement, nullptr};
}

void EVC_free(EVC_p_t evaluator) {
    Velt::host::ScriptedRaise("EVC_free");
    if (!evaluator)
        return;
    // The destructor has to be run by hand, before the memory goes back, or the share in a held
    // curve would not be released.
    evaluator->~EVC_evaluator_s();
    Memory::CppMemory::deallocate(evaluator);
}

tag_t EVC_ask_curve(EVC_p_t evaluator) {
    // Called for its error alone: it raises if the curve is gone. For a held curve the tag
    // returned is NULL_TAG.
    curveOf(evaluator);
    return evaluator->curve;
}

int EVC_ask_curve_type(EVC_p_t evaluator) {
    Velt::host::ScriptedRaise("EVC_ask_curve_type");
    return curveOf(evaluator).CurveType();
}

void EVC_ask_curve_limits(EVC_p_t evaluator, double limits[2]) {
    Velt::host::ScriptedRaise("EVC_ask_curve_limits");
    const Geom::Curve& c = curveOf(evaluator);
    limits[0] = c.Start();
    limits[1] = c.End();
}

void EVC_evaluate(EVC_p_t evaluator, int derivatives, double t, Math::Point3* point, Math::Vector3* derivs) {
    Velt::host::ScriptedRaise("EVC_evaluate");
    const Geom::Curve& c = curveOf(evaluator);
    if (point)
        *point = placed(evaluator, c.PointAt(t));
    // The first derivative goes to derivs[0] and the second to derivs[1]. Asking for more than two
    // fills no further entries.
    if (derivs && derivatives >= 1)
        derivs[0] = placed(evaluator, c.DerivativeAt(t));
    if (derivs && derivatives >= 2)
        derivs[1] = placed(evaluator, c.SecondDerivativeAt(t));
}

void EVC_evaluate_unit_vectors(EVC_p_t evaluator, double t, Math::Point3* point, Math::Vector3* tangent,
                               Math::Vector3* normal, Math::Vector3* binormal) {
    Velt::host::ScriptedRaise("EVC_evaluate_unit_vectors");
    const Geom::Curve& c = curveOf(evaluator);
    // Vectors are made unit before they are placed, so they stay unit under a placement that just
    // turns and moves.
    const Math::Vector3 tan = placed(evaluator, Math::Unit(c.DerivativeAt(t)));
    const Math::Vector3 nor = placed(evaluator, c.NormalAt(t));
    if (point)
        *point = placed(evaluator, c.PointAt(t));
    if (tangent)
        *tangent = tan;
    if (normal)
        *normal = nor;
    if (binormal)
        *binormal = Math::Cross(tan, nor);
}

void EVC_ask_closest_point(EVC_p_t evaluator, const Math::Point3* reference, double* t,
                           Math::Point3* closest) {
    Velt::host::ScriptedRaise("EVC_ask_closest_point");
    const Geom::Curve& c = curveOf(evaluator);
    // The search runs in the curve's own space. With a placement that moves by (10,0,0), a
    // reference of (12,0,0) is searched as (2,0,0), and the point found is moved back by (10,0,0).
    const double parameter = c.ClosestParameter(evaluator->placement.Inverse().Apply(*reference));
    if (t)
        *t = parameter;
    if (closest)
        *closest = placed(evaluator, c.PointAt(parameter));
}

int EVC_ask_arc_data(EVC_p_t evaluator, Math::Point3* centre, double* radius, Math::Vector3* xAxis,
                     Math::Vector3* yAxis, double limits[2]) {
    if (auto s = Velt::host::ScriptedStatus("EVC_ask_arc_data"))
        return *s;
    // The test is on the class and not on CurveType, so a trimmed piece of an arc gets 1 here
    // although it reports its source's curve type.
    const auto* arc = dynamic_cast<const Geom::Arc*>(&curveOf(evaluator));
    if (!arc)
        return 1;
    if (centre)
        *centre = placed(evaluator, arc->Centre());
    if (radius)
        *radius = arc->Radius();
    if (xAxis)
        *xAxis = placed(evaluator, arc->XAxis());
    if (yAxis)
        *yAxis = placed(evaluator, arc->YAxis());
    if (limits) {
        limits[0] = arc->Start();
        limits[1] = arc->End();
    }
    return 0;
}

void EVC_ask_arc_length(EVC_p_t evaluator, double from, double to, double* length) {
    Velt::host::ScriptedRaise("EVC_ask_arc_length");
    *length = Geom::CurveLength(curveOf(evaluator), from, to);
}

void ev_crv_length(EVC_p_t evaluator, const double limits[2], double tolerance, double* length) {
    Velt::host::ScriptedRaise("ev_crv_length");
    (void)tolerance; // the stand-in measures its curves exactly
    // Limits may come in either order: 5 and 2 are measured from 2 to 5. EVC_ask_arc_length passes
    // its limits on as given.
    const double from = std::min(limits[0], limits[1]);
    const double to = std::max(limits[0], limits[1]);
    *length = Geom::CurveLength(curveOf(evaluator), from, to);
}

void EVC_normalize_parameter(EVC_p_t evaluator, double t, double* normalized) {
    Velt::host::ScriptedRaise("EVC_normalize_parameter");
    const Geom::Curve& c = curveOf(evaluator);
    // On a curve from 1 to 3, t = 2 gives 0.5 and t = 5 gives 2, since nothing is clamped. A curve
    // with no range gives 0 instead of dividing by zero.
    const double range = c.End() - c.Start();
    *normalized = range != 0.0 ? (t - c.Start()) / range : 0.0;
}
}
