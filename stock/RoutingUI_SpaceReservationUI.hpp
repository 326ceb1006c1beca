// "Space Reservation": the user picks routing segments and sets the size and shape of a space
// reservation (a stock that only reserves room along the path), or picks a space-reservation
// stock to edit it; the framework commits the space-reservation builder at OK and Apply. While the
// dialog is up it previews the reservation bodies, puts the diameter or orientation handles on the
// longest picked segment, and refuses overstock and filler stocks (and, for a folded stock, every
// choice but a rectangular one). Opened with a stock as init object (the part-library drop, the
// stock browser), it edits that stock.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

namespace Velt::Routing {
class SpaceReservationBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SpaceReservationUI(A, V)                                                             \
    A(ChildBlock<UICOMP_group>, m_routingSelectionGroup, RoutingSelectionGroup, 0x80000000)                  \
    A(ChildBlock<RouteObjectCollector>, m_segmentCollector, SegmentCollector, 0x80000001)                    \
    A(ChildBlock<PathStockPreference>, m_stockSettings, StockSettings, 0x80000002)                           \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x80000003)

VOXA_CLASS_ID(SpaceReservationUI)
class SpaceReservationUI : public UICOMP {
    VOXA_UI_CLASS(SpaceReservationUI, UICOMP, "Velt::RoutingUI::SpaceReservationUI", 0x80000004, KindUi,
                  VOXA_ATTRIBUTES_SpaceReservationUI)
public:
    // The attached builder as a space-reservation builder; null when it is of another class.
    virtual Routing::SpaceReservationBuilder* GetRoutingBuilder();

    // The preselected objects (a set of tags, emptied once init has copied it); logged for undo.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}
    // Highlights the stock being edited.
    void dialog_post_constructor() override;
    // Always 1. Reports picks that are neither segments nor space-reservation stocks, resets a
    // refused stock choice with its message, places the handles and redraws the preview.
    OM::UpdateResult update() override;
    // The builder's own validity check answers 0.
    bool okay() override;
    // The framework's apply, then the temporary display is erased.
    int on_apply() override;
    int on_cancel() override;
    // The reservation bodies along the picked segments and the transition bodies between the
    // section replaced and the chosen one; none (and the preview deleted) in stock style
    // "Centerline" or while okay is false.
    void preview_body(int* count, tag_t** bodies) override;
    // The top-level items of the layout: the segments group and the stock settings.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // The verdict must be given; picks of the segment pick pass only as segments or
    // space-reservation stocks, and never as fold segments or eccentric line segments. The stock
    // block's own pick is left to it.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // However the dialog ends (OK included), neither the stock highlighted at the start nor the
    // stock chosen since stays highlighted.
    void implement_destroy();
    // The stock the dialog edits: the one it was opened on or picked first, else the stock on the
    // first picked segment; null when none.
    tag_t StockInQuestion();
    // A folded stock can become only another rectangular stock: "Circular" and "Flat Oval" go
    // (with "Start Object" and "Default Stock").
    void HideMethodsOfFoldedStock();

    // The stock dialog_post_constructor highlighted: the picks may since have chosen another.
    tag_t m_highlightedAtStart = NULL_TAG;
};

} // namespace Velt::RoutingUI
