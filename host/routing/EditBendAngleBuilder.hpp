// The edit-bend-angle builder and its journalled interface "Routing.EditBendAngleBuilder": the
// angle of a bend the constraint solver holds (Routing::ConstrainedBendCorner), changed by turning
// one of its two line segments (the free one) about the bend's control point, in their plane,
// while the other (the anchor) stays.
//
// The corner is the control point set on the builder (SetCorner); its anchor is at first the
// segment that joined the control point first. The angle is the one the path turns there, in
// degrees: 0 straight on, 90 a square turn. The angle geometry is the control point's position P,
// the direction U in which the anchor enters the control point (where the path would run on
// straight) and the axis V about which U turns by the angle to run along the free segment.
//
// An angle set is held until the commit, which changes the model:
// - moving attached geometry, the free side turns rigidly about the axis: every control point
//   reached from the free segment's far end without passing the corner, with what moves with
//   them (routing/RoutingState.hpp TransformObjects). A free side that reaches back to the anchor
//   side cannot turn: the angle is refused (ROUTE_ERR_BEND_ANGLE_CONSTRAINED).
// - otherwise only the far end of the free segment moves. Where exactly one other segment, a line,
//   leaves it, the far end slides along that line to where the turned free segment meets it; when
//   the two do not meet ahead of the corner the far end turns about the corner keeping the free
//   segment's length instead, and the angle is taken as an approximation
//   (ROUTE_ERR_BEND_ANGLE_APPROXIMATED). Elsewhere the far end turns keeping the length.
// An angle outside the open range 0 to 180 degrees is refused (ROUTE_ERR_BEND_ANGLE_CONSTRAINED).
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"

#include <vector>

namespace Velt::Routing {

class EditBendAngleBuilder : public JAX_BUILDER {
public:
    // A builder of the part, made for the object the command started on (kept as given).
    EditBendAngleBuilder(tag_t part, tag_t object);
    const char* BuilderClassName() const override { return "EditBendAngleBuilder"; }
    tag_t Part() const { return m_part; }
    tag_t MadeFor() const { return m_madeFor; }
    tag_t Corner() const { return m_corner; }
    tag_t AnchorSegment() const { return m_anchor; }
    bool MovesAttachedGeometry() const { return m_moveAttached; }

    // The segment on the moving side; null without a corner.
    tag_t GetFreeSegment() const;
    // The angle the builder holds (degrees); 0 without a corner.
    double GetCurrentAngle() const;

protected:
    // ROUTE_ERR_NO_CONSTRAINED_BEND without a corner; otherwise the free side is moved to the angle
    // held and the constrained bend corner is the result.
    int DoCommit(tag_t* result) override;

private:
    friend class EditBendAngleBuilderInterface;
    struct Geometry {
        Math::Point3 at;
        Math::Vector3 reference;
        Math::Vector3 axis;
        double angle = 0.0;
        tag_t farEnd = NULL_TAG;
        double freeLength = 0.0;
    };
    // Where the free side goes for an angle: its control points and the one transform that moves
    // them all, or the far end alone to its new position.
    struct Plan {
        int status = 0;
        std::vector<tag_t> turned;
        Math::Transform transform;
        Math::Point3 farEndTo;
    };
    // The bend as the model has it now.
    Geometry Measure() const;
    Plan PlanFor(double angle) const;

    int SetCorner(tag_t controlPoint);
    int SetAngle(double angle);
    int SetMoveAttachedGeometry(bool move);
    int SwapAnchorSegment();
    int AskAngleGeometry(Math::Point3* p, Math::Vector3* u, Math::Vector3* v, double* angle) const;
    int ClearCorner();

    tag_t m_part;
    tag_t m_madeFor;
    tag_t m_corner = NULL_TAG;
    tag_t m_anchor = NULL_TAG;
    tag_t m_free = NULL_TAG;
    double m_angle = 0.0;
    bool m_moveAttached = false;
};

// "Routing.EditBendAngleBuilder": each operation takes the builder first; a null builder (or a
// null output) answers 1 and changes nothing.
class EditBendAngleBuilderInterface : public JAM::JournalledInterface {
public:
    EditBendAngleBuilderInterface() : JAM::JournalledInterface("Routing.EditBendAngleBuilder") {}
    // ROUTE_ERR_NO_CONSTRAINED_BEND for a tag that is no control point carrying a constrained bend
    // (an occurrence of one: its prototype's), ROUTE_ERR_CORNER_NOT_AT_TURN for one where not two
    // line segments meet at an angle; either way the corner held before stays. Otherwise the
    // corner replaces the one held before, with the angle the model has there.
    int SetCorner(EditBendAngleBuilder* builder, tag_t controlPoint);
    // ROUTE_ERR_NO_CONSTRAINED_BEND without a corner; see the header's comment for the rest.
    int SetAngle(EditBendAngleBuilder* builder, double angle);
    // ROUTE_ERR_BEND_ANGLE_CHANGED, keeping the setting, once the angle held differs from the
    // model's.
    int SetMoveAttachedGeometry(EditBendAngleBuilder* builder, bool move);
    // The free segment becomes the anchor and the anchor the free one; the angle held stays.
    // ROUTE_ERR_NO_CONSTRAINED_BEND without a corner.
    int SwapAnchorSegment(EditBendAngleBuilder* builder);
    // P, U, V (see the header's comment) and the angle held; ROUTE_ERR_NO_CONSTRAINED_BEND without
    // a corner (outputs unchanged).
    int AskAngleGeometry(EditBendAngleBuilder* builder, Math::Point3* p, Math::Vector3* u, Math::Vector3* v,
                         double* angle);
    // The builder holds no corner afterwards.
    int ClearCorner(EditBendAngleBuilder* builder);
};

} // namespace Velt::Routing
