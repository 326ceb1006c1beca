// The formboard modify-path builder: reshapes one branch segment of a harness laid out on a
// formboard into a line, an arc, a spline, a radial bend, or takes a radial bend away, keeping the
// segment's length and its anchored end. Each operation takes the segment, which end stays (0 its
// start, 1 its end) and the preview's result record; the host moves the free end control point to
// the record's end point (carrying the segment's curve as MoveControlPoint does) and keeps the
// record of the change. A radial bend made or removed on a piece of a segment's radial geometry
// is kept against that segment, whose radial layout the host redraws itself: no control point
// moves. Made by FormboardModifyPathBuilderFactory for a part, never through the
// route manager; each operation goes through "Routing.FormboardModifyPathBuilder" and raises the
// host error its status names.
//
// A segment of a formboard layout may have radial geometry (RoutingState::radialGeometry): the
// lines, bend arcs and splines that show it laid out radially, the last element being the curve
// the segment refers to (a top object of BCURVEClassId referencing it).
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "part/Assembly.hpp"
#include "routing/FormboardGeometry.hpp"
#include "routing/Route.hpp"

#include <vector>

namespace Velt::Routing {

// The preview that a formboard operation is asked to make: what the command showed the user.
struct FormboardPreviewResult {
    FilletCurve fillet;
    Math::Point3 endPoint;
    Math::Point3 arcCenter;
    double bendRadius = 0.0;
    Math::Vector3 endDirection;
    Math::Point3 screenPoint;
    Math::Vector3 planeNormal;
    Math::Vector3 splineStartTangent;
};

class FormboardModifyPathBuilder : public JAX_BUILDER {
public:
    enum class Operation { Line, Arc, Spline, RadialBend, RemoveRadialBend };
    // One change asked for, as the builder keeps it.
    struct Change {
        Operation operation;
        tag_t segment;
        int anchorEnd;
        FormboardPreviewResult result;
        std::vector<Math::Point3> definingPoints;
    };

    explicit FormboardModifyPathBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }
    const char* BuilderClassName() const override { return "FormboardModifyPathBuilder"; }
    tag_t GetPart() const { return m_part; }

    // Each raises the host error (code Geom::BadObjectCode) for a tag that is no segment of the
    // model or an anchor end other than 0 or 1, changing nothing.
    void CreateLine(tag_t segment, int anchorEnd, FormboardPreviewResult result);
    void CreateArc(tag_t segment, int anchorEnd, FormboardPreviewResult result);
    void CreateSpline(tag_t segment, int anchorEnd, FormboardPreviewResult result,
                      const std::vector<Math::Point3>& definingPoints);
    void CreateRadialBend(tag_t segment, int anchorEnd, FormboardPreviewResult result);
    void RemoveRadialBend(tag_t segment, int anchorEnd, FormboardPreviewResult result);
    // The "Z" key: takes the last change back (its free end returns where it was); *reselect
    // becomes true when there was one, so that the command picks its segment anew.
    void UndoLastChange(bool* reselect);

    const std::vector<Change>& Changes() const { return m_changes; }

    // Whether the object is a spline of some segment's radial geometry.
    static bool IsRadialSpline(tag_t object);
    // Whether the object is an arc of some segment's radial geometry.
    static bool IsRadialBendArc(tag_t object);
    // The radial geometry of a segment, or of the segment whose geometry holds the object, in
    // order; empty for anything else.
    static std::vector<tag_t> GetRadialGeometryFromRadialObj(tag_t object);

private:
    friend class FormboardModifyPathBuilderInterface;
    void Apply(Change change);

    tag_t m_part;
    std::vector<Change> m_changes;
    // Where each change found the free end, to take it back.
    std::vector<std::pair<tag_t, Math::Point3>> m_movedFrom;
};

class FormboardModifyPathBuilderFactory {
public:
    // A builder of the part; null for a null part.
    static FormboardModifyPathBuilder* Create(Assy::Part* part);
};

} // namespace Velt::Routing
