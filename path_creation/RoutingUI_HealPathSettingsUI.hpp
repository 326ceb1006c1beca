// "Settings" of Heal Path: the healing method (directly, through the crossing of the end
// tangents, or in legs along the work coordinate axes in one of six orders) and whether the
// healing path is made of lines, with the linear-path settings, or of a spline, with the spline
// settings. The Lines/Splines choice is kept in the routing application view.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_LinearPathSettings.hpp"
#include "RoutingUI_SplinePathSettings.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_HealPathSettingsUI(A, V)                                                             \
    A(ChildBlock<UICOMP_enum>, m_healMethod, HealMethod, VOXA_TAG(0x8000000E, 0x8000000C))                   \
    A(ChildBlock<UICOMP_enum>, m_generateCurveType, GenerateCurveType, VOXA_TAG(0x8000000F, 0x8000000D))     \
    A(ChildBlock<LinearPathSettings>, m_linearPathSettings, LinearPathSettings,                              \
      VOXA_TAG(0x80000010, 0x8000000E))                                                                      \
    A(ChildBlock<SplinePathSettings>, m_splinePathSettings, SplinePathSettings,                              \
      VOXA_TAG(0x80000011, 0x8000000F))

VOXA_CLASS_ID(HealPathSettingsUI)
class HealPathSettingsUI : public UICOMP {
    VOXA_UI_CLASS(HealPathSettingsUI, UICOMP, "Velt::RoutingUI::HealPathSettingsUI",
                  VOXA_TAG(0x80000018, 0x80000016), KindUi, VOXA_ATTRIBUTES_HealPathSettingsUI)
public:
#ifdef VOXA_REDUCED_BUILD
    // What the factory runs on a new block: init with no init object, then post_init.
    void InitCreate();
#endif
    // Options of "Generate".
    enum CurveType { Lines = 0, Splines = 1 };
    // Options of "Method": handed unchanged to the host's healing positions.
    enum CreationMethod { Direct = 0, Intersection, XcYcZc, XcZcYc, YcXcZc, YcZcXc, ZcXcYc, ZcYcXc };

    virtual CurveType GetCurveType();
    virtual CreationMethod GetHealType();

    void set_default_configuration() override;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
    // Lines show the linear-path settings, splines the spline settings.
    void ShowSettingsOf(CurveType type);
};

#ifdef VOXA_REDUCED_BUILD
struct HealPathSettingsUIFactory {
    // A settings group with its method, curve type and settings blocks built.
    static HealPathSettingsUI* Create();
};
#endif

} // namespace Velt::RoutingUI
