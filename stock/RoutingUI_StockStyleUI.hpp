// "Stock Style": the user picks stocks (a segment stands for every stock on it) and chooses how
// they are shown, Centerline, Simple Solid or Detailed Solid; Apply commits the stock-style
// builder itself, after leaving out the stocks that cannot be shown in the chosen style. Opened by
// the stock browser with the set of its selected stocks as init object.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include <set>
#include <vector>

namespace Velt::Routing {
class StockStyleBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockStyleUI(A, V)                                                                   \
    A(ChildBlock<UICOMP_group>, m_groupStock, GroupStock, 0x80000000)                                        \
    A(ChildBlock<RouteObjectCollector>, m_routeSelectionStock, RouteSelectionStock, 0x80000001)              \
    A(ChildBlock<UICOMP_group>, m_groupStyle, GroupStyle, 0x80000002)                                        \
    A(ChildBlock<UICOMP_enum>, m_enumStockStyle, EnumStockStyle, 0x80000003)

VOXA_CLASS_ID(StockStyleUI)
class StockStyleUI : public UICOMP {
    VOXA_UI_CLASS(StockStyleUI, UICOMP, "Velt::RoutingUI::StockStyleUI", 0x80000004, KindUi,
                  VOXA_ATTRIBUTES_StockStyleUI)
public:
    // The selected stocks that cannot be shown in the builder's style (a segment stands for the
    // first stock on it; a non-circular overstock always can be): with remove they leave the
    // selection, without it each is reported (1525061). Then every object still selected is
    // highlighted. Nothing is tested with no selection or in Centerline.
    virtual void CheckStyleCrossSections(bool remove);
    // Each selected segment is replaced by every stock on it; a segment carrying a centerline
    // stock is highlighted. A failed query of a segment's stocks raises the host's error before
    // the selection changes.
    virtual void ExpandSegmentsToStocks();
    // The segments of every selected centerline stock highlighted, or no longer.
    virtual void HighlightCenterlineStocks(bool on);
    // With exactly one object selected, its style becomes the enum's when it is one of the three.
    virtual void LoadStyleFromSelection();
    // The preferences' stock style into the enum (Simple Solid when they answer none).
    virtual void LoadStyleFromPreferences();
    // The segments of the stocks the last pick added are no longer highlighted.
    virtual void UnhighlightPickedStocks();

    // The attached builder as a stock-style builder; null when it is of another class.
    Routing::StockStyleBuilder* GetRoutingBuilder();

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    // Always 1.
    OM::UpdateResult update() override;
    // Commits the builder itself. A refused commit is reported on the dialog ("Commit failed" with
    // the host's status), answers 1 and leaves the stocks as they were.
    int on_apply() override;
    int on_cancel() override;
    // The top-level items of the layout: the stock group and the style group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    // The init object is a set of stock tags (emptied once copied) or nothing.
    void implement_init(void* initObject);
    // Stock picks: objects of the work part that carry a stock not standing for a component.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // However the dialog ends, nothing it highlighted stays highlighted.
    void implement_destroy();

    std::vector<tag_t> SelectedObjects();
    void HighlightSegments(const std::vector<tag_t>& segments, bool on);

    // What the dialog highlighted: segments of centerline stocks, and the selected objects.
    std::set<tag_t> m_highlightedSegments;
    std::set<tag_t> m_highlightedSelection;
};

} // namespace Velt::RoutingUI
