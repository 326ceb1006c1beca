// A small dialog that holds the point-entry blocks of "Dynamic Axis", "Axis Parallel",
// "Eccentric Branch Point" and the stock offset modes on one linear path builder (its init
// object), and drives them as the point selector does. The reduced library has neither the
// eccentric nor the stock offset block: there it holds the first two.
#pragma once

#include "RoutingUI_AxisParallel.hpp"
#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RoutingManipComp.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_EccentricBranchPoint.hpp"
#include "RoutingUI_StockOffsetUI.hpp"
#endif

namespace Velt::RoutingUI::Testing {

inline constexpr const char* kPathModesDialog = "Velt::RoutingUI::Testing::PathModesTestDialog";

#define VOXA_ATTRIBUTES_PathModesTestDialog(A, V)                                                            \
    A(ChildBlock<RoutingManipComp>, m_handle, Handle, 0x80000000)                                            \
    A(ChildBlock<AxisParallel>, m_axisParallel, AxisParallelComp, 0x80000001)                                \
    VOXA_FULL_ONLY(A(ChildBlock<EccentricBranchPoint>, m_eccentric, Eccentric, 0x80000002))                  \
    VOXA_FULL_ONLY(A(ChildBlock<StockOffsetUI>, m_stockOffset, StockOffset, 0x80000003))

VOXA_CLASS_ID(PathModesTestDialog)
class PathModesTestDialog : public UICOMP {
    VOXA_UI_CLASS(PathModesTestDialog, UICOMP, "Velt::RoutingUI::Testing::PathModesTestDialog",
                  VOXA_TAG(0x80000004, 0x80000002), KindUi, VOXA_ATTRIBUTES_PathModesTestDialog)
public:
    void set_default_configuration() override;
    OM::UpdateResult update() override;
    // What the last UpdatePosition of the manipulator answered.
    bool lastUpdatePosition = false;

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI::Testing
