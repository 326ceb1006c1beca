// A small dialog that holds the path-end pickers and the heal-path settings as Heal Path does:
// when it opens it hands the curve type the settings generate to both pickers.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_HealPathSettingsUI.hpp"
#include "RoutingUI_PathEndUI.hpp"
#include "RoutingUI_PathMultiEndUI.hpp"

namespace Velt::RoutingUI::Testing {

#define VOXA_ATTRIBUTES_HealEndsDialog(A, V)                                                                 \
    A(ChildBlock<PathEndUI>, m_startPath, StartPath, 0x80000000)                                             \
    A(ChildBlock<PathMultiEndUI>, m_endPath, EndPath, 0x80000001)                                            \
    A(ChildBlock<HealPathSettingsUI>, m_settings, Settings, 0x80000002)

VOXA_CLASS_ID(HealEndsDialog)
class HealEndsDialog : public UICOMP {
    VOXA_UI_CLASS(HealEndsDialog, UICOMP, "Velt::RoutingUI::Testing::HealEndsDialog", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_HealEndsDialog)
private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI::Testing
