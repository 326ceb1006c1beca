// "Connect Path": merges route control points that lie within a tolerance of each other, so that
// separate paths become connected. While the dialog is up it shows every group of duplicate
// control points and duplicate segments of the work part in temporary display and reports their
// numbers; the framework's apply commits the connect-path builder, which merges the picked
// control points.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt {
class ConnectPathBuilder;
} // namespace Velt

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ConnectPath(A, V)                                                                    \
    A(ChildBlock<UICOMP_group>, m_selectionGroup, SelectionGroup, 0x80000000)                                \
    A(ChildBlock<UICOMP_selection>, m_selection, Selection, 0x80000001)                                      \
    A(ChildBlock<UICOMP_group>, m_listGroup, ListGroup, 0x80000002)                                          \
    A(ChildBlock<UICOMP_modl_tolerance>, m_tolerance, Tolerance, 0x80000003)                                 \
    A(ChildBlock<UICOMP_label>, m_label, Label, 0x80000004)

VOXA_CLASS_ID(ConnectPath)
class ConnectPath : public UICOMP {
    VOXA_UI_CLASS(ConnectPath, UICOMP, "Velt::RoutingUI::ConnectPath", 0x80000005, KindUi,
                  VOXA_ATTRIBUTES_ConnectPath)
public:
    // The tolerance every Connect Path last accepted (0.0254 until one did), and the number of
    // duplicate segments the latest report found; shared by every instance.
    static double LastAcceptedTolerance();
    static int DuplicateSegmentNumber();

    // Draws the duplicate groups of the work part within the tolerance and shows their numbers
    // in the label. A failed duplicate query raises its status; nothing it allocated is kept.
    virtual void UpdateDuplicateReport();

    void set_default_configuration() override;
    // A change of the tolerance: a value below 1e-10 is refused and the last accepted one comes
    // back; the report is drawn again either way.
    OM::UpdateResult update() override;
    // OK and Apply: at least two picked control points forming a duplicate group, or duplicate
    // segments in the latest report.
    bool okay() override;
    // The duplicates drawn go with the commit (they are no longer what the model holds); Apply
    // reports the model as the commit left it.
    int on_okay() override;
    int on_apply() override;
    int on_cancel() override;

private:
    ConnectPathBuilder* PathBuilder() const;
    void implement_init(void* initObject);
    // "Value": the tolerance, published as a real value.
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    void implement_destroy();
};

} // namespace Velt::RoutingUI
