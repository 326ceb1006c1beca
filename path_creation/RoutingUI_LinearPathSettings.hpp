// "Settings": the corner and constraint choices of a new linear path, shown on the host's
// linear-path settings object, which the block creates (or is given) and attaches to the linear
// path builder.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_LinearPathSettings(A, V)                                                             \
    A(ChildBlock<UICOMP_toggle>, m_assignDefaultCorner, AssignDefaultCorner,                                 \
      VOXA_TAG(0x8000000F, 0x80000001))                                                                      \
    A(ChildBlock<UICOMP_toggle>, m_assignDefaultElbow, AssignDefaultElbow, VOXA_TAG(0x80000010, 0x80000002)) \
    VOXA_FULL_ONLY(A(ChildBlock<UICOMP_toggle>, m_allowCutElbow, AllowCutElbow, 0x80000011))                 \
    A(ChildBlock<UICOMP_toggle>, m_lockToSelectedObject, LockToSelectedObject,                               \
      VOXA_TAG(0x80000012, 0x80000003))                                                                      \
    A(ChildBlock<UICOMP_toggle>, m_lockLength, LockLength, VOXA_TAG(0x80000013, 0x80000004))                 \
    A(ChildBlock<UICOMP_toggle>, m_lockAngle, LockAngle, VOXA_TAG(0x80000014, 0x80000005))

VOXA_CLASS_ID(LinearPathSettings)
class LinearPathSettings : public UICOMP {
    VOXA_UI_CLASS(LinearPathSettings, UICOMP, "Velt::RoutingUI::LinearPathSettings",
                  VOXA_TAG(0x80000016, 0x80000007), KindUi, VOXA_ATTRIBUTES_LinearPathSettings)
public:
    // What the factory runs on a new block: init with no init object, then post_init.
    void InitCreate();
    // The lock toggles follow the constraint solver, "Assign Default Elbow" the application
    // view's default elbow; "Allow Cut Elbow" is shown only while default elbows are assigned.
    virtual void ValidateSensitivity();
    // The settings object the block shows; null when it has none.
    virtual Routing::LinearPathSettings* GetRoutingBuilder();

    void set_default_configuration() override;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
};

struct LinearPathSettingsFactory {
    // A settings block of its own settings object, attached to no builder.
    static LinearPathSettings* Create();
};

} // namespace Velt::RoutingUI
