// "Axis Parallel": the next point of the path lies on an axis through the last placed point, at
// the signed distance the offset dimension gives. The axis follows the path until the user sets
// a vector; after each placed point it moves to the new point and the distance returns to 0.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_LinearDimWithSelection.hpp"
#include "geom/Math.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_AxisParallel(A, V)                                                                   \
    A(ChildBlock<UICOMP_vector>, m_vectorTool, VectorTool, VOXA_TAG(0x8000000D, 0x8000000B))                 \
    A(ChildBlock<LinearDimWithSelection>, m_offsetVal, OffsetVal, VOXA_TAG(0x8000000E, 0x8000000C))          \
    A(Reference<Routing::LinearPathBuilder>, m_createPathHelper, CreatePathHelper,                           \
      VOXA_TAG(0x8000000F, 0x8000000D))                                                                      \
    VOXA_FULL_ONLY(A(Logical, m_userSelectedVectorFlag, UserSelectedVectorFlag, 0x80000010))

VOXA_CLASS_ID(AxisParallel)
class AxisParallel : public UICOMP {
    VOXA_UI_CLASS(AxisParallel, UICOMP, "Velt::RoutingUI::AxisParallel", VOXA_TAG(0x8000002B, 0x8000001B),
                  KindUi, VOXA_ATTRIBUTES_AxisParallel)
public:
    // The axis is shared by every axis-parallel and eccentric block and kept from one command to
    // the next: setting it moves the offset dimension and the vector block onto it.
    virtual void SetAxis(const Math::Point3* origin, const Math::Vector3* direction);
    virtual void GetAxis(Math::Point3* origin, Math::Vector3* direction);
    // The builder, also handed to the offset dimension.
    virtual void SetHelper(Routing::LinearPathBuilder* builder);
    // Puts the axis on the last placed control point, along the path unless the user chose a vector.
    virtual void UpdatePositionAndOrientation();

    void set_default_configuration() override;
    OM::UpdateResult update() override;

protected:
    // The vector the vector block holds, or the shared direction while it holds none.
    Math::Vector3 CurrentVector() const;
    void FocusOffset();

private:
    void implement_init(void* initObject);
#ifdef VOXA_REDUCED_BUILD
    // The axis is read again whenever the block gets the focus.
    void implement_focus_notify(OM::Object* object, bool gained);
#endif
    // The preview control points the block made go with it.
    void implement_destroy();
};

// The axis every AxisParallel and EccentricBranchPoint shares, with the vector block's state value.
struct SharedAxis {
    Math::Point3 origin{0.0, 0.0, 0.0};
    Math::Vector3 direction{1.0, 0.0, 0.0};
    int state = 0;
};
SharedAxis& TheSharedAxis();

} // namespace Velt::RoutingUI
