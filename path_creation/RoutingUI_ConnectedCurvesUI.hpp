// "Connected Curves": collects chains of connected wireframe curves (lines, arcs, splines and,
// when asked, curves of components) into one pick; the framework's apply commits the
// connected-curves builder, which makes routing segments of the chain.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::Routing {
class ConnectedCurvesBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ConnectedCurvesUI(A, V)                                                              \
    A(ChildBlock<UICOMP_group>, m_curveSelectionGroup, CurveSelectionGroup, 0x80000000)                      \
    A(ChildBlock<UICOMP_selection>, m_curveSelection, CurveSelection, 0x80000001)                            \
    A(ChildBlock<UICOMP_group>, m_settingsGroup, SettingsGroup, 0x80000002)                                  \
    A(ChildBlock<UICOMP_toggle>, m_allowLines, AllowLines, 0x80000003)                                       \
    A(ChildBlock<UICOMP_toggle>, m_allowArcs, AllowArcs, 0x80000004)                                         \
    A(ChildBlock<UICOMP_toggle>, m_allowSplines, AllowSplines, 0x80000005)                                   \
    A(ChildBlock<UICOMP_toggle>, m_allowOccs, AllowOccs, 0x80000006)

VOXA_CLASS_ID(ConnectedCurvesUI)
class ConnectedCurvesUI : public UICOMP {
    VOXA_UI_CLASS(ConnectedCurvesUI, UICOMP, "Velt::RoutingUI::ConnectedCurvesUI", 0x80000007, KindUi,
                  VOXA_ATTRIBUTES_ConnectedCurvesUI)
public:
    // The pick takes lines, arcs and splines, each only while its toggle is on.
    virtual void UpdateCurveFilter();

    void set_default_configuration() override;
    // The toggles from the application view's chain data; raises 1525021 without a view.
    void set_data_from_customer_default() override;
    // A pick of one or several curves adds the curves connected to them; a toggle changes the
    // pick's filter.
    OM::UpdateResult update() override;

private:
    Routing::ConnectedCurvesBuilder* CurvesBuilder() const;
    void implement_init(void* initObject);
    // Refuses what is not in the work part, component curves while they are off, routing
    // segments and curves that carry them, and closed curves.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
};

} // namespace Velt::RoutingUI
