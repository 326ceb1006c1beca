#include "base/ScriptedFailures.hpp"
#include "geom/Curve.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"

#include <new>

struct EVC_evaluator_s {
    tag_t curve;
};

using namespace Velt;

namespace {
const Geom::Curve& curveOf(EVC_p_t evaluator) {
    const Geom::Curve* curve = evaluator ? Geom::Find<Geom::Curve>(evaluator->curve) : nullptr;
    if (!curve)
        ERROR_raise("evc", __LINE__, Geom::BadObjectCode, "The evaluator's curve no longer exists");
    return *curve;
}
} // namespace

extern "C" {

void EVC_initialize(tag_t curve, EVC_p_t* evaluator) {
    Velt::host::ScriptedRaise("EVC_initialize");
    if (!Geom::Find<Geom::Curve>(curve))
        ERROR_raise("evc", __LINE__, Geom::BadObjectCode, "Tag %u is not a curve",
                    static_cast<unsigned>(curve));
    void* memory = Memory::CppMemory::allocate(sizeof(EVC_evaluator_s));
    *evaluator = new (memory) EVC_evaluator_s{curve};
}

void EVC_free(EVC_p_t evaluator) {
    Velt::host::ScriptedRaise("EVC_free");
    Memory::CppMemory::deallocate(evaluator);
}

tag_t EVC_ask_curve(EVC_p_t evaluator) { return curveOf(evaluator).Tag(); }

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
        *point = c.PointAt(t);
    if (derivs && derivatives >= 1)
        derivs[0] = c.DerivativeAt(t);
    if (derivs && derivatives >= 2)
        derivs[1] = c.SecondDerivativeAt(t);
}

void EVC_evaluate_unit_vectors(EVC_p_t evaluator, double t, Math::Point3* point, Math::Vector3* tangent,
                               Math::Vector3* normal, Math::Vector3* binormal) {
    Velt::host::ScriptedRaise("EVC_evaluate_unit_vectors");
    const Geom::Curve& c = curveOf(evaluator);
    const Math::Vector3 tan = Math::Unit(c.DerivativeAt(t));
    const Math::Vector3 nor = c.NormalAt(t);
    if (point)
        *point = c.PointAt(t);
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
    const double parameter = c.ClosestParameter(*reference);
    if (t)
        *t = parameter;
    if (closest)
        *closest = c.PointAt(parameter);
}

int EVC_ask_arc_data(EVC_p_t evaluator, Math::Point3* centre, double* radius, Math::Vector3* xAxis,
                     Math::Vector3* yAxis, double limits[2]) {
    if (auto s = Velt::host::ScriptedStatus("EVC_ask_arc_data"))
        return *s;
    const auto* arc = dynamic_cast<const Geom::Arc*>(&curveOf(evaluator));
    if (!arc)
        return 1;
    if (centre)
        *centre = arc->Centre();
    if (radius)
        *radius = arc->Radius();
    if (xAxis)
        *xAxis = arc->XAxis();
    if (yAxis)
        *yAxis = arc->YAxis();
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

void EVC_normalize_parameter(EVC_p_t evaluator, double t, double* normalized) {
    const Geom::Curve& c = curveOf(evaluator);
    const double range = c.End() - c.Start();
    *normalized = range != 0.0 ? (t - c.Start()) / range : 0.0;
}
}
