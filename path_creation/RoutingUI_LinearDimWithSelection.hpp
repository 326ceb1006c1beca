// The offset distance of "Axis Parallel" and "Eccentric Branch Point": a linear dimension along
// the axis whose value the user types, drags, or takes from an object picked in the graphics
// window (the object's point projected onto the axis).
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "geom/Math.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_LinearDimWithSelection(A, V)                                                         \
    A(Reference<Routing::LinearPathBuilder>, m_createPathHelper, Helper, VOXA_TAG(0x80000011, 0x8000000E))   \
    A(Logical, m_acutallyHaveAnOffset, HaveOffset, VOXA_TAG(0x80000012, 0x8000000F))

VOXA_CLASS_ID(LinearDimWithSelection)
class LinearDimWithSelection : public UICOMP_linear_dim {
    VOXA_UI_CLASS(LinearDimWithSelection, UICOMP_linear_dim, "Velt::RoutingUI::LinearDimWithSelection",
                  VOXA_TAG(0x8000002C, 0x8000001C), KindUi, VOXA_ATTRIBUTES_LinearDimWithSelection)
public:
    // The signed distance from the dimension's origin to the point: positive along its
    // orientation, 0 within the length tolerance.
    virtual double ComputeOffsetFromPoint(const Math::Point3* point);
    // The point of the axis the object (null: the cursor point) designates: where a curve, a
    // port's alignment or a circle's axis meets the axis, else the projection of its point. The
    // reduced library measures to a curve's or edge's point nearest the cursor, a route control
    // point's position and a port (its position and alignment); anything else gives the cursor.
    virtual Math::Point3 ProjectObjectOntoAxis(const Math::Point3* cursor, tag_t object);

    void set_filter(SEL_filter_s* filter) override;
    void gesture(tag_t object, int code) override;
    OM::UpdateResult update() override;
    void set_default_configuration() override;
    int set_to(tag_t object) override;
#ifdef VOXA_REDUCED_BUILD
    // A route control point or port the distance is measured from moves the origin onto it.
    int set_from(tag_t object) override;
#endif

private:
    void implement_init(void* initObject);
    // The preview control points the block made go with it.
    void implement_destroy();
    // The cursor of the dimension's selection in work-part coordinates.
    Math::Point3 CursorPoint();
    // The reference point projected onto the axis, or, along a direction that crosses the axis
    // (not within 5 degrees of it), where that line meets the axis.
    Math::Point3 OntoAxis(const Math::Point3& reference, const Math::Vector3* direction);
    // The builder's preview control point moved (or added) there, the view refreshed.
    void PreviewAt(const Math::Point3& onAxis);
#ifndef VOXA_REDUCED_BUILD
    // The reference point (and direction) a curve or edge designates; true when the curve meets
    // the axis in exactly one point, which is then the point.
    bool CurveReference(const Math::Point3& cursor, tag_t curve, Math::Point3* point,
                        Math::Vector3* direction, bool* hasDirection);
#endif
};

} // namespace Velt::RoutingUI
