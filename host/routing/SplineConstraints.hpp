// What the constraint solver keeps for a spline path: its spline object (the method and shape
// type of the builder that made it) and the positioning constraints that hold defining points
// on the objects they were picked on; and the path queries a spline dialog makes about
// directions along a segment and the extension legs of a point.
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "om/OM.hpp"

#include <vector>

namespace Velt::Routing {

// The constraint solver's view of a spline path builder's spline: made with the builder and
// ended with it. It reads the builder's state as it stands, so that it never disagrees with it.
class SplinePathBuilder;
class QTRSpline : public OM::TaggedObject {
public:
    explicit QTRSpline(const SplinePathBuilder* builder) : m_builder(builder) {}
    const SplinePathBuilder* Builder() const { return m_builder; }
    // 0 through poles, 1 through points.
    int Method() const;
    // SplineShapeConstraint::None, Length, LengthWithSlack or Slack.
    int ShapeType() const;

private:
    const SplinePathBuilder* m_builder;
};

// A positioning constraint: the constrained object held on another (type OnObjectType).
class PositioningConstraint : public OM::TaggedObject {
public:
    static constexpr int OnObjectType = 13;
    PositioningConstraint(tag_t constrained, tag_t object, int type = OnObjectType)
        : m_constrained(constrained), m_object(object), m_type(type) {}
    tag_t Constrained() const { return m_constrained; }
    tag_t Object() const { return m_object; }
    int Type() const { return m_type; }

private:
    tag_t m_constrained, m_object;
    int m_type;
};

// Shape of the constraint-solver spline: SplineShapeConstraint::None ... Slack; -1 for a tag that
// is no constraint-solver spline.
int ROUTE_GetSplineShapeType(tag_t spline);
// The spline-path extension object (Routing::SplinePathExtension) of a defining point of a
// committed spline path, or null when its path has no legs there.
tag_t ROUTE_GetExtensionObjForPoint(tag_t point);

} // namespace Velt::Routing

extern "C" {
// The method of a constraint-solver spline: 0 through poles, 1 through points. Answers 0, or
// Geom::BadObjectCode (type unchanged) for a tag that is no such spline.
int ROUTE_qtr3_get_spline_type(tag_t spline, int* type);
// The ports an object (a point, a control point) is constrained to: those a positioning
// constraint holds it on, or the port it is defined on. An SM_alloc array the caller frees (null
// when none). Answers 0, or Geom::BadObjectCode for a null tag.
int ROUTE_qtr3_get_object_constrainted_ports(tag_t object, int* count, tag_t** ports);
// Every positioning constraint on the object, as an SM_alloc array the caller frees (null when
// none). Answers 0, or Geom::BadObjectCode for a null tag.
int ROUTE_qtr3_get_all_constraints(tag_t object, int* count, tag_t** constraints);
// The type of a positioning constraint (13: on an object). Answers 0, or Geom::BadObjectCode
// (type unchanged) for a tag that is no constraint.
int ZKPOS_constraint_ask_type(tag_t constraint, int* type);
// Whether the direction must be reversed to point along the segment's sense of travel at the
// segment point nearest to point; false for a tag that is no segment or a zero direction.
bool ROUTE_reverse_add_dir(tag_t segment, const Velt::Math::Point3* point,
                           const Velt::Math::Vector3* direction);
}
