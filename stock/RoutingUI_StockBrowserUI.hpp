// "Stock Browser": the stocks of the work part in a two-column tree (shown or hidden, and the
// stock's name), narrowed by stock type and a name pattern, selected in the tree or picked in the
// graphics window (a stock body, a component, a segment), and acted on: edited in the editor that
// fits each, restyled, removed, listed, selected all at once, or fitted into the view. The host
// opens it with a command record (CommandInitRecord) whose command type (0 Edit Stock, 1 Edit
// Stock Characteristics, 2 Rename Stock, 3 Replace Stock) decides what is listed and what Edit
// does; its objects are the preselected stocks, which are then the only ones listed.
//
// The dialog commits nothing itself: every action is a host call or another dialog.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "ui/EasyTreeList.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <set>
#include <string>
#include <vector>

namespace Velt::Routing {
class StockBrowserBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The plain record a caller hands the browser (and the browser hands Edit Characteristics): the
// command type and the objects it is about.
struct CommandInitRecord {
    int commandType = 0;
    std::set<tag_t> objects;
};

#define VOXA_ATTRIBUTES_StockBrowserUI(A, V)                                                                 \
    A(ChildBlock<UICOMP_group>, m_groupAll, GroupAll, 0x80000000)                                            \
    A(ChildBlock<UICOMP_selection>, m_stockSelection, StockSelection, 0x80000001)                            \
    A(ChildBlock<UICOMP_enum>, m_stockTypeFilter, StockTypeFilter, 0x80000002)                               \
    A(ChildBlock<UICOMP_string>, m_stockNameFilter, StockNameFilter, 0x80000003)                             \
    A(ChildBlock<UICOMP_tree_control>, m_stockInPart, StockInPart, 0x80000004)                               \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeAppAttribute, 0x80000005)                                     \
    A(Opaque<std::set<tag_t>>, m_stockTagSet, StockTagSet, 0x80000006)                                       \
    V(TwoWayTagArray, m_multipleStockTagList, MultipleStockTagList, MultipleStockTagList, 0x80000007)        \
    A(ChildBlock<UICOMP_button>, m_editStock, EditStock, 0x80000009)                                         \
    A(ChildBlock<UICOMP_button>, m_stockStyle, StockStyle, 0x8000000A)                                       \
    A(ChildBlock<UICOMP_button>, m_deleteStock, DeleteStock, 0x8000000B)                                     \
    A(ChildBlock<UICOMP_button>, m_stockInfo, StockInfo, 0x8000000C)                                         \
    A(ChildBlock<UICOMP_button>, m_selectAllStock, SelectAllStock, 0x8000000D)                               \
    A(ChildBlock<UICOMP_button>, m_fitStockView, FitStockView, 0x8000000F)                                   \
    A(Integer, m_commandType, CommandType, 0x80000008)                                                       \
    A(Logical, m_areStocksPreselected, AreStocksPreselected, 0x8000000E)

VOXA_CLASS_ID(StockBrowserUI)
class StockBrowserUI : public UICOMP {
    VOXA_UI_CLASS(StockBrowserUI, UICOMP, "Velt::RoutingUI::StockBrowserUI", 0x80000010, KindUi,
                  VOXA_ATTRIBUTES_StockBrowserUI)
public:
    // What AskStockKind answers, and the type filter's values (5 is no option of the enum).
    enum StockKind {
        NotStock = 0,
        PlainStock = 1,
        OverstockKind = 2,
        FillerKind = 3,
        SpaceReservationKind = 4,
        FittingOverstockKind = 5
    };

    // --- Own operations ----------------------------------------------------------------
    // The stocks to list into stocks, and a copy of them as the listed stocks (m_stockTagSet):
    // the preselected ones when there were any, else the editable stocks of the work part (only
    // those with a slave component for command type 2).
    virtual void CollectListedStocks(std::set<tag_t>& stocks);
    // The listed stocks that pass both filters become the builder's filtered list.
    virtual void ApplyStockFilters();
    virtual int CountFilteredStocks();
    virtual int AskStockKind(tag_t stock);
    virtual void SelectAllStocks();
    // Lists the selected stocks' components, bodies or first segments in the listing window.
    virtual void ShowStockInformation();
    virtual void OpenStockStyle();
    virtual void UpdateButtonSensitivity();
    // Removes the selected stocks from the model (the host sets an undo mark for it).
    virtual void RemoveSelectedStocks();
    // Highlights (on) or unhighlights the stocks: a centerline stock through its segments.
    virtual void HighlightStocks(int count, const tag_t* stocks, bool on);
    // The objects that stand for the stock's node enter or leave the graphics selection as the
    // node is selected or not; a null tag does nothing.
    virtual void SyncNodeToSelection(tag_t stock);
    virtual bool IsListedStockObject(tag_t object);
    virtual void SelectNodesFromGraphics();
    virtual void EditSelectedStocks();
    virtual void SetTreeApp(ROUTE_EASYTL_app* app);
    virtual ROUTE_EASYTL_app* GetTreeApp();
    virtual void ReloadStockTree();
    virtual void ClearStockTree();
    virtual void RefreshStockTree();
    virtual void AddStockNode(tag_t stock);
    virtual void UpdateEditButton();

    // --- Framework operations ------------------------------------------------------------
    OM::UpdateResult update() override;
    void set_default_configuration() override;
    void dialog_post_constructor() override;
    bool okay() override;
    int on_cancel() override;
    int ask_num_static_gwif_items() override { return 0; }
    void on_undo_pre() override {}
    void on_undo() override { ReloadStockTree(); }
    // The top-level items of the layout: the stock group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

    Routing::StockBrowserBuilder* GetBrowserBuilder() const;
    // Whether the stock passes the type filter's value and the name pattern (both compared whole,
    // however long).
    bool PassesFilters(tag_t stock, int type, const std::string& pattern);

private:
    void implement_init(void* initObject);
    // Only picks of the stock selection: objects whose stock is listed.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // Unhighlights what the selected nodes highlighted, then deletes the set of listed stocks.
    void implement_destroy();
    // The stocks of the selected nodes, in selection order.
    std::vector<tag_t> SelectedStocks();
    // The stocks an object stands for: a segment's stocks, else its stock as IsListedStockObject
    // finds it.
    std::vector<tag_t> StocksOfObject(tag_t object);
    // The segments that show a centerline stock (an overstock's through its segment set).
    std::vector<tag_t> StockSegments(tag_t stock);
    bool IsHidden(tag_t stock);
    void ShowStock(tag_t stock, bool show);
    int Launch(const char* className, void* initObject);

public:
    // The tree list's callbacks (user data: the dialog).
    static int BuildBackgroundPopup(ROUTE_EASYTL_app* app, ROUTE_EASYTL_popup_item_s* items, int capacity,
                                    void* dialog);
    static void OnBackgroundPopup(ROUTE_EASYTL_app* app, int position, void* dialog);
    static int BuildNodePopup(ROUTE_EASYTL_app* app, ROUTE_EASYTL_popup_item_s* items, int capacity,
                              void* dialog);
    static void OnNodePopup(ROUTE_EASYTL_app* app, int position, void* dialog);
    static void OnNodeEvent(ROUTE_EASYTL_app* app, tag_t node, int event, void* dialog);
    static bool MayEditLabel(ROUTE_EASYTL_app* app, tag_t node, int column, void* dialog);
    static bool AcceptLabel(ROUTE_EASYTL_app* app, tag_t node, const char* text, void* dialog);
};

} // namespace Velt::RoutingUI
