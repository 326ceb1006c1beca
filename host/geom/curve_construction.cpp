// Curves the host makes for a command's own use (the arc of a record, a trimmed piece of a curve)
// and the curve queries that go with them.
#include "base/ScriptedFailures.hpp"
#include "geom/Curve.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "geom/Math.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Velt;

namespace {

// The piece of a curve between two of its parameters, parameterised from 0 to 1.
class TrimmedCurve : public Geom::Curve {
public:
    // Sharing ownership of the source keeps it alive for as long as the piece. The limits must
    // satisfy from < to: ClosestParameter divides by their difference and std::clamp needs them in
    // order.
    TrimmedCurve(std::shared_ptr<const Geom::Curve> source, double from, double to)
        : Geom::Curve(NULL_TAG), m_source(std::move(source)), m_from(from), m_to(to) {}
    int CurveType() const override { return m_source->CurveType(); }
    double Start() const override { return 0.0; }
    double End() const override { return 1.0; }
    Math::Point3 PointAt(double u) const override { return m_source->PointAt(Source(u)); }
    Math::Vector3 DerivativeAt(double u) const override {
        // Chain rule: in a piece from 2 to 5, u runs three times as fast along the source, so the
        // first derivative is scaled by 3 and the second by 9.
        return m_source->DerivativeAt(Source(u)) * (m_to - m_from);
    }
    Math::Vector3 SecondDerivativeAt(double u) const override {
        return m_source->SecondDerivativeAt(Source(u)) * ((m_to - m_from) * (m_to - m_from));
    }
    double ClosestParameter(const Math::Point3& p) const override {
        // Clamping happens in the source's parameter, before the mapping back. In a piece from 2
        // to 5, a nearest parameter of 7 becomes 5 and is returned as 1.
        const double t = std::clamp(m_source->ClosestParameter(p), m_from, m_to);
        return (t - m_from) / (m_to - m_from);
    }

protected:
    int OwnType() const override { return EntityType::Spline; }

private:
    // Maps 0 to m_from and 1 to m_to, so 0.5 in a piece from 2 to 5 is 3.5. Values outside 0 to 1
    // are not clamped and run on along the source.
    double Source(double u) const { return m_from + u * (m_to - m_from); }

    std::shared_ptr<const Geom::Curve> m_source;
    double m_from, m_to;
};

bool Orthonormal(const Math::Vector3& x, const Math::Vector3& y) {
    constexpr double tolerance = 1e-9;
    return std::fabs(Math::Norm(x) - 1.0) <= tolerance && std::fabs(Math::Norm(y) - 1.0) <= tolerance &&
           std::fabs(Math::Dot(x, y)) <= tolerance;
}

} // namespace

extern "C" {

// Checks and copies an arc record. As ev05p1 reads it, 0 and 1 are the angles, 2 to 4 the centre,
// 5 to 7 and 8 to 10 the axes, and 14 the radius; 11 to 13 are copied without being checked.
int ev05p0(const double numbers[15], ev05_arc_s* arc) {
    if (auto s = host::ScriptedStatus("ev05p0"))
        return *s;
    if (!numbers || !arc)
        return 1;
    const Math::Vector3 x{numbers[5], numbers[6], numbers[7]};
    const Math::Vector3 y{numbers[8], numbers[9], numbers[10]};
    // The comparisons are negated so that a NaN radius or angle is refused too.
    if (!(numbers[14] > 0.0) || !(numbers[1] > numbers[0]) || !Orthonormal(x, y))
        return 1;
    for (int i = 0; i < 15; ++i)
        arc->numbers[i] = numbers[i];
    return 0;
}

// Tests just the pointers and relies on ev05p0 having checked the numbers. The evaluator owns the
// new arc and is released with EVC_free.
int ev05p1(const ev05_arc_s* arc, EVC_p_t* evaluator) {
    if (auto s = host::ScriptedStatus("ev05p1"))
        return *s;
    if (!arc || !evaluator)
        return 1;
    const double* n = arc->numbers;
    *evaluator = Geom::NewEvaluator(
        std::make_shared<Geom::Arc>(NULL_TAG, Math::Point3{n[2], n[3], n[4]}, Math::Vector3{n[5], n[6], n[7]},
                                    Math::Vector3{n[8], n[9], n[10]}, n[14], n[0], n[1]));
    return 0;
}

int em20(tag_t arc, Math::Point3 ends[2]) {
    if (auto s = host::ScriptedStatus("em20"))
        return *s;
    const auto* a = Geom::Find<Geom::Arc>(arc);
    if (!a || !ends)
        return 1;
    ends[0] = a->PointAt(a->Start());
    ends[1] = a->PointAt(a->End());
    return 0;
}

int em36(tag_t curve, const Math::Point3* point, double* parameter) {
    if (auto s = host::ScriptedStatus("em36"))
        return *s;
    const auto* c = Geom::Find<Geom::Curve>(curve);
    if (!c || !point || !parameter)
        return 1;
    *parameter = c->ClosestParameter(*point);
    return 0;
}

// Works on evaluators that hold their curve; one made from a tag has no held curve and gets 1. The
// piece shares the source, so the first evaluator may be freed before the trimmed one.
int crvtrm_edit_curve(EVC_p_t evaluator, double from, double to, EVC_p_t* trimmed) {
    if (auto s = host::ScriptedStatus("crvtrm_edit_curve"))
        return *s;
    std::shared_ptr<const Geom::Curve> source = Geom::HeldCurve(evaluator);
    if (!source || !trimmed || !(from < to))
        return 1;
    *trimmed = Geom::NewEvaluator(std::make_shared<TrimmedCurve>(std::move(source), from, to));
    return 0;
}

int h635(const Math::Point3* linePoint, const Math::Vector3* lineDirection, const Math::Point3* planePoint,
         const Math::Vector3* planeNormal, Math::Point3* intersection) {
    if (auto s = host::ScriptedStatus("h635"))
        return *s;
    if (!linePoint || !lineDirection || !planePoint || !planeNormal || !intersection)
        return 1;
    const double along = Math::Dot(*lineDirection, *planeNormal);
    // The limit scales with both lengths, so it depends on the angle and not on the size of the
    // vectors. A zero direction or normal gives 0 <= 0 and is refused before the division.
    if (std::fabs(along) <= EQ_ask_number_tolerance() * Math::Norm(*lineDirection) * Math::Norm(*planeNormal))
        return 1;
    // The line has no ends, so t may be negative. From the origin along (0,0,2) to a plane through
    // (0,0,6) with normal (0,0,1), along is 2, t is 3 and the hit is (0,0,6).
    const double t = Math::Dot(*planePoint - *linePoint, *planeNormal) / along;
    *intersection = *linePoint + *lineDirection * t;
    return 0;
}
}
