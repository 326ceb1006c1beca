// The path evaluator: lengths along a path object (a chain of curves a higher family makes, such
// as the spine a stock is swept along), the point at a length and the length at which a point's
// projection lies.
#pragma once

#include "base/Types.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "om/OM.hpp"

namespace Velt::Geom {

// What a path object offers the evaluator; the families above geometry implement it on their
// path objects.
class MeasuredPath {
public:
    virtual ~MeasuredPath() = default;
    virtual double MeasuredLength() const = 0;
    // The length from the path start of the path point nearest to the point.
    virtual double MeasuredProjection(const Math::Point3& point) const = 0;
    // The point at a length from the path start, clamped to the path.
    virtual Math::Point3 MeasuredPoint(double length) const = 0;
};

} // namespace Velt::Geom

namespace Velt {

// An evaluator of one path object, a host object with a tag: its owner deletes it (OM delete, or
// logged for deletion with UPDATE_log_entity_to_delete). Each query raises the host error once
// the path object is gone.
class COMP_path_evaluator : public OM::TaggedObject {
public:
    explicit COMP_path_evaluator(tag_t path) : m_path(path) {}
    tag_t GetPath() const { return m_path; }
    double GetLength() const;
    // The length from the path start at which the point's projection onto the path lies: the
    // measure the on-path dimensions along the same path keep.
    double GetPosition(const Math::Point3& point) const;
    Math::Point3 GetPoint(double length) const;

private:
    const Geom::MeasuredPath& Path() const;
    tag_t m_path;
};

class COMP_path_evaluatorFactory {
public:
    // A new evaluator of the path object; raises the host error (Geom::BadObjectCode) for a tag
    // that names no path object.
    static COMP_path_evaluator* Create(tag_t path);
};

} // namespace Velt
