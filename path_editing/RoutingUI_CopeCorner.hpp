// "Cope Corner": the designer picks a route control point and, among the stocks meeting there,
// the stocks to cope against each other, in the order of the dialog's list. The host starts it by
// class name, with the control point as init object or none; a cope already at the control point
// is loaded, and every stock at it is labelled in the graphics window by name and number. The
// dialog keeps the builder's ordered stock list equal to its list and commits the builder itself
// at OK or Apply; with fewer than two stocks listed at a control point that carries a corner the
// commit deletes the cope there once the user agrees.
//
// A picked segment stands for its first stock (one without stock is refused), a stock on a segment
// of a stock listed already is refused with a message, and removing a pick empties the list, the
// builder's list and the picks alike. Deleting lines of the list takes every body of their stocks
// out of the picks.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/ListBox.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt::Routing {
class CopeCornerBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_CopeCorner(A, V)                                                                     \
    A(ChildBlock<UICOMP_group>, m_controlPointGroup, ControlPointGroup, 0x80000000)                          \
    A(ChildBlock<UICOMP_selection>, m_selectControlPoint, SelectControlPoint, 0x80000001)                    \
    A(ChildBlock<UICOMP_group>, m_copeStockGroup, CopeStockGroup, 0x80000002)                                \
    A(ChildBlock<UICOMP_selection>, m_selectCopeStock, SelectCopeStock, 0x80000003)                          \
    A(ChildBlock<UICOMP_list_box>, m_copeStockList, CopeStockList, 0x80000004)

VOXA_CLASS_ID(CopeCorner)
class CopeCorner : public UICOMP, public IUICOMP_list_box_Base::IDeleteCallback {
    VOXA_UI_CLASS(CopeCorner, UICOMP, "Velt::RoutingUI::CopeCorner", 0x80000005, KindUi,
                  VOXA_ATTRIBUTES_CopeCorner)
public:
    // Labels every stock at the control point ("%s ( %d )", numbered from 1 in ascending tag
    // order) at the stock port its profile flag names.
    virtual void ShowStockLabels();
    // The attached builder; null when it is of another class.
    virtual Routing::CopeCornerBuilder* GetCopeCornerBuilder();
    // Inserts after the last line the labels of the stocks, in their order, that the list does not
    // hold yet; the lines selected stay selected.
    virtual void AddStocksToList(int count, const tag_t* stocks);
    // Selects every body of the cope's stocks and lists them, then hands the list to the builder.
    virtual void LoadCopeCorner(tag_t cope);
    // Whether the stock of the object (a stock body's, a stock component's, a segment's first, or
    // the object itself) is one of the stocks at the control point.
    virtual bool IsStockAtControlPoint(tag_t object);
    virtual bool IsInStockList(const UString& label);
    // Writes the list, in its order, into the builder's stock list and records it through
    // "Routing.CopeCornerBuilder".
    virtual void UpdateBuilderStockList();
    // True, after telling the user, when the stock shares a segment with a chosen stock.
    virtual bool IsStockOnSameSegment(tag_t stock);
    // Highlights every body of the stocks of the chosen lines, after taking away the highlight of
    // the picks and of every body of the stocks at the control point.
    virtual void HighlightSelectedStocks();

    void set_default_configuration() override;
    // Follows the control point, the stock picks and the list; answers 1.
    OM::UpdateResult update() override;
    // More than one stock listed, or a corner at the control point.
    bool okay() override;
    // Asks before deleting a cope (-3 when the user declines, nothing committed) and commits the
    // builder; a refused commit raises "Commit failed".
    int on_apply() override;
    // Takes every body of the deleted lines' stocks out of the stock picks; lets the lines go.
    bool OnDeleteItems(UICOMP_list_box* list) override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();
    // The control point the builder holds; null without a builder or a control point.
    tag_t ControlPoint();
    // Empties the list and hands the empty list to the builder.
    void EmptyList();
    // The stock a picked object stands for: a stock body's, a stock component's, a segment's first
    // (none for a segment without stock), or the object itself.
    tag_t StockOfPick(tag_t object);
};

} // namespace Velt::RoutingUI
