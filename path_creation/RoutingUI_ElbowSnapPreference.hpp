// "Snap Options": snapping of the path's corners to the default elbows' angles, shown on the
// host's elbow-snap settings object, which the block creates and attaches to the linear path
// builder.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ElbowSnapPreference(A, V)                                                            \
    A(ChildBlock<UICOMP_toggle>, m_snapToElbowAngles, SnapToElbowAngles, VOXA_TAG(0x80000020, 0x80000017))   \
    A(ChildBlock<UICOMP_double>, m_angleTolerance, AngleTolerance, VOXA_TAG(0x80000021, 0x80000018))

VOXA_CLASS_ID(ElbowSnapPreference)
class ElbowSnapPreference : public UICOMP {
    VOXA_UI_CLASS(ElbowSnapPreference, UICOMP, "Velt::RoutingUI::ElbowSnapPreference",
                  VOXA_TAG(0x80000033, 0x80000022), KindUi, VOXA_ATTRIBUTES_ElbowSnapPreference)
public:
    // Both fields are usable only while the path's settings assign default elbows and the
    // elbow-snap settings are valid.
    virtual void ValidateSensitivity();

    void set_default_configuration() override;

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
