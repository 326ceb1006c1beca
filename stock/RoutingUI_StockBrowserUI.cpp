/*
 * Runs a tree-list dialog over the work part's stocks, or over a preselected set, to filter, edit,
 * restyle, rename, replace, remove, show and hide them. CollectListedStocks puts the candidates in
 * m_stockTagSet, ApplyStockFilters writes those that pass into the builder, and RefreshStockTree
 * builds the nodes from the builder's list. The node callbacks keep the tree's selection, the
 * highlight and the graphics selection block in step. implement_init has to attach the builder
 * before anything is filtered, and dialog_post_constructor has to store the tree before nodes are
 * added.
 */
#include "RoutingUI_StockBrowserUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/TextMatch.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockBrowserBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockTransition.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/ObjectInfo.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <initializer_list>

namespace Velt::RoutingUI {

namespace {

// Handed to the failure reports together with the line number, so that a failed call can be traced
// to its place here.
constexpr const char* kStem = "RoutingUI_StockBrowserUI";

// The stock style for which highlighting and the graphics selection use a stock's segments in
// place of the stock or its bodies.
constexpr int kCenterline = 0;
// The filter's values beyond the enumeration's options: fitting overstocks only.
constexpr int kFittingOverstocksOnly = 5;
// Command types.
constexpr int kEditStock = 0;
constexpr int kEditCharacteristics = 1;
constexpr int kRenameStock = 2;
constexpr int kReplaceStock = 3;
// Popup kinds and states as the host's tree list reads them.
constexpr int kPopupUnavailable = 64;
// The state of the node popup's "Edit" entry: this one for fewer than two selected nodes, the next
// one for two or more.
constexpr int kPopupOneSelected = 4;
constexpr int kPopupSeveralSelected = 16;
constexpr int kPopupEndPosition = 4;
// The label column that can be edited: "Stocks" (column 0 is "Display").
constexpr int kDisplayColumn = 0;
// The tree-list options the dialog hands the host.
constexpr ROUTE_EASYTL_options_s kTreeOptions{63, 257, 257};
constexpr int kFirstColumnWidth = 60;
constexpr int kStocksColumnWidth = 250;
constexpr int kTreeHeight = 215;

// The tooltip and icon the edit button wears for one command type.
struct EditButtonLook {
    const char* tooltip;
    const char* icon;
};
// Indexed by the command type, so the order has to follow kEditStock to kReplaceStock (0 to 3). A
// new command type needs its look at the same position.
constexpr EditButtonLook kEditButtonLooks[] = {{"Edit Stock", "rt_edit_stock"},
                                               {"Edit Stock Characteristics", "edit_variables"},
                                               {"Rename Stock", "rename"},
                                               {"Replace Stock", "rt_replace_stock"}};

// An option's position is the value PassesFilters receives as its type, 0 being "All". Moving a
// title without changing the kinds tested there would make it filter for something else.
constexpr const char* kTypeTitles[] = {"All", "##33Stock", "Overstock", "Filler Stock", "Space Reservation"};

bool IsStockObject(tag_t tag) { return dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(tag)) != nullptr; }
bool IsOverstockObject(tag_t tag) {
    return dynamic_cast<ROUTE_overstock*>(TAG_ask_pointer_of_tag(tag)) != nullptr;
}

std::vector<tag_t> SegmentStocks(tag_t segment) {
    HostTagArray stocks;
    ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items);
    return stocks.ToVector();
}

// The upper-cased working copy of a text: as long as the text is, so that two long names that
// differ only past any fixed length never compare equal.
std::string UpperCased(const std::string& text) {
    std::string copy = text;
    QV_STRING_upper_case(copy.data());
    return copy;
}

// dialog_post_constructor registers the dialog's own pointer as the callbacks' client data, so it
// can be cast straight back from void*.
StockBrowserUI* Self(void* dialog) { return static_cast<StockBrowserUI*>(dialog); }

} // namespace

// The dialog's builder cast to its own type; null when none is attached or it is of another type.
// The filtering methods use the result directly, so they may run only after implement_init has
// attached the builder.
Routing::StockBrowserBuilder* StockBrowserUI::GetBrowserBuilder() const {
    return dynamic_cast<Routing::StockBrowserBuilder*>(GetBuilder());
}

// --- Start ------------------------------------------------------------------------------------

void StockBrowserUI::implement_init(void* initObject) {
    // A null init object means the plain command: nothing preselected, command type kEditStock,
    // and the stocks taken from the work part.
    const auto* record = static_cast<const CommandInitRecord*>(initObject);
    const std::set<tag_t> preselected = record ? record->objects : std::set<tag_t>{};
    const int commandType = record ? record->commandType : kEditStock;
    HostTagArray ordered;
    if (!preselected.empty()) {
        CopyTagSetToArray(preselected, &ordered.count, &ordered.items);
        // CollectListedStocks takes the kept list when it holds more than one stock or when this
        // flag is set, so for a single preselected stock the flag alone decides.
        SetAreStocksPreselected(true);
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateStockBrowserBuilder(CONTEXT_ask_work_part(), &made);
    AttachCreatedBuilder<Routing::StockBrowserBuilder>(this, status, made, "StockBrowserBuilder", kStem,
                                                       __LINE__);
    create_tree(record != nullptr);
    SetCommandType(commandType);
    // A single preselected stock is kept too: the browser then lists that one stock (with two or
    // more kept only, one preselected stock would list nothing at all).
    SetNumMultipleStockTagList(ordered.count);
    for (int i = 0; i < ordered.count; ++i)
        SetMultipleStockTagList(i, ordered.items[i]);
    // Has to follow SetCommandType, because the button's icon and tooltip are chosen by command
    // type.
    UpdateEditButton();
    if (commandType == kRenameStock)
        m_stockStyle->set_visibility(false);
    // CollectListedStocks makes the set on its first run and implement_destroy deletes it; null
    // until then means that nothing has been collected.
    m_stockTagSet = nullptr;
}

void StockBrowserUI::set_default_configuration() {
    set_title("Stock Browser");

    SEL_filter_s* filter = m_stockSelection->ask_filter();
    // Everything is switched off first, so that only the kinds enabled below can be picked:
    // components, line and arc segments, and solids.
    SEL_disable_all_types(filter);
    const int components[] = {EntityType::Component};
    SEL_enable_rm_types(filter, 1, components);
    const SEL_filter_triple_s segments[] = {{0, 0, EntityDetail::LineSegment},
                                            {0, 0, EntityDetail::ArcSegment}};
    SEL_enable_filter_triples(filter, 2, segments);
    const SEL_filter_triple_s bodies[] = {{EntityType::Solid, 0, 0}};
    SEL_enable_filter_triples(filter, 1, bodies);
    m_stockSelection->set_many(true);
    m_stockSelection->set_label(UString("Select Routing Objects"));
    m_stockSelection->set_tooltip(UString("Select stock or segment"));

    UI::FW::SetStringProperty(m_groupAll, "Title", "##32Stock");

    m_stockTypeFilter->set_title(UString("Stock Type"));
    m_stockTypeFilter->SetPresentationStyle(0);
    m_stockTypeFilter->set_options(kTypeTitles, static_cast<int>(std::size(kTypeTitles)));

    m_stockNameFilter->set_title(UString("Name"));
    UI::FW::SetIntegerProperty(m_stockNameFilter, "PresentationStyle", 3);
    UI::FW::SetLogicalProperty(m_stockNameFilter, "Localize", true);
    UICOMP_string_entries* entries = m_stockNameFilter->ask_entries();
    entries->set_enabled(true);
    entries->set_entries({UString("*")});
    m_stockNameFilter->set_value(UString("*"));

    struct ButtonLook {
        UICOMP_button* button;
        const char* icon;
        const char* tooltip;
    };
    // The edit button is left out here because UpdateEditButton picks its look by command type.
    const ButtonLook buttons[] = {{m_stockStyle, "rt_stock_style", "Stock Style"},
                                  {m_deleteStock, "delete", "Remove Stock"},
                                  {m_stockInfo, "information", "Information"},
                                  {m_selectAllStock, "select_all", "Select All"},
                                  {m_fitStockView, "fit_selection_to_window", "Fit View to Selection"}};
    UIFW_dialog_layout* layout = ask_dialog_layout();
    // The first button hangs below the name filter and each later one below the button before it,
    // while all are tied on their left to the tree list. The order in the loop is thus the order
    // of the column.
    UICOMP* above = m_stockNameFilter;
    for (UICOMP_button* button :
         {m_editStock, m_stockStyle, m_deleteStock, m_stockInfo, m_selectAllStock, m_fitStockView}) {
        button->set_label(UString(""));
        layout->attach(button, UIFW_dialog_layout::Top, above);
        layout->attach(button, UIFW_dialog_layout::Left, m_stockInPart);
        above = button;
    }
    UpdateEditButton();
    for (const ButtonLook& look : buttons) {
        look.button->set_icon(UString(look.icon));
        look.button->set_tooltip(UString(look.tooltip));
    }
    m_stockInPart->SetHeight(kTreeHeight);
}

// Makes the tree list, which needs the dialog's blocks to exist, and fills it for the first time.
void StockBrowserUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    ROUTE_EASYTL_fns_s fns;
    fns.backgroundPopup = &BuildBackgroundPopup;
    fns.backgroundAction = &OnBackgroundPopup;
    fns.nodePopup = &BuildNodePopup;
    fns.nodeAction = &OnNodePopup;
    fns.nodeEvent = &OnNodeEvent;
    // The options are passed by address; kTreeOptions has static storage, so the pointer stays
    // valid as long as the tree does.
    fns.options = &kTreeOptions;
    fns.labelEditAllowed = &MayEditLabel;
    fns.labelEditAccepted = &AcceptLabel;
    fns.firstColumnWidth = kFirstColumnWidth;
    // The tree is stored before the column and the nodes are added, since these reach it through
    // GetTreeApp. The last argument is the pointer that every callback gets back as its dialog.
    SetTreeApp(UI_ROUTE_init_easytl(m_stockInPart->ask_tree_list(), nat110("Display"), &fns, this));
    UI_ROUTE_add_column_to_easytl(GetTreeApp(), nat110("Stocks"), kStocksColumnWidth);
    // The order matters: ReloadStockTree fills m_stockTagSet and RefreshStockTree filters it. The
    // other way round, the first filtering would find no set, count 0 and leave the tree to show
    // unfiltered stocks.
    ReloadStockTree();
    RefreshStockTree();
    MT_update_dialog_data(this);
    if (UIFW_command* command = UIFW_ask_command(this))
        command->SetModify(true);
}

// --- Listing ----------------------------------------------------------------------------------

void StockBrowserUI::CollectListedStocks(std::set<tag_t>& stocks) {
    // The stocks come from one of two sources: the list kept by implement_init, or the editable
    // stocks of the work part. The result goes both to the caller's set and to m_stockTagSet,
    // which the filters read.
    stocks.clear();
    if (GetMultipleStockTagList().size() > 1 || GetAreStocksPreselected()) {
        for (tag_t stock : GetMultipleStockTagList())
            if (stock != NULL_TAG) // a two-way reference of a stock deleted since
                stocks.insert(stock);
    } else {
        const bool all = GetCommandType() != kReplaceStock;
        HostTagArray editable;
        Routing::StockBrowserBuilder::GetEditableStocksFromWorkPart(all, all, &editable.count,
                                                                    &editable.items);
        // Renaming lists only stocks that have a slave component. The end() hint merely speeds up
        // insertion when tags arrive in ascending order; any other order gives the same set.
        for (tag_t stock : editable)
            if (GetCommandType() != kRenameStock || Routing::GetSlaveComponent(stock) != NULL_TAG)
                stocks.insert(stocks.end(), stock);
    }
    // A reference to the member pointer, so the set allocated below is stored in m_stockTagSet and
    // later calls reuse it.
    auto*& listed = m_stockTagSet;
    if (!listed)
        listed = new std::set<tag_t>();
    listed->clear();
    *listed = stocks;
}

// Tests the type first and the name second, so a name is fetched only for stocks of the right
// type. The pattern must arrive upper-cased: only the stock's name is converted here, and a
// lower-case pattern would be compared as it stands.
bool StockBrowserUI::PassesFilters(tag_t stock, int type, const std::string& pattern) {
    bool typeOk = false;
    switch (type) {
    case 0:
        typeOk = true;
        break;
    // What is left once the special kinds are taken away. A filler, for instance, is refused here
    // even if it is a ROUTE_stock object, but passes under FillerKind and under type 0.
    case PlainStock:
        typeOk = IsStockObject(stock) && !ROUTE_is_filler(stock) && !IsOverstockObject(stock) &&
                 !ROUTE_stock_ask_isSpaceReservation(stock);
        break;
    case OverstockKind:
        typeOk = IsOverstockObject(stock);
        break;
    case FillerKind:
        typeOk = ROUTE_is_filler(stock);
        break;
    case SpaceReservationKind:
        typeOk = ROUTE_stock_ask_isSpaceReservation(stock);
        break;
    case kFittingOverstocksOnly:
        typeOk = Routing::FittingOverstockUtils::IsFittingOverstock(stock);
        break;
    // An unknown type leaves typeOk false, so nothing passes.
    default:
        break;
    }
    if (!typeOk)
        return false;
    const std::string name = UpperCased(Routing::CommonStockUtils::AskStockName(stock).str());
    // Starts at 0, so the stock is refused unless the call below sets a match.
    int match = 0;
    l1021a(pattern.c_str(), static_cast<int>(pattern.size()), name.c_str(), static_cast<int>(name.size()), 1,
           &match);
    return match != 0;
}

// Gives 0 before the first CollectListedStocks, when there is no set to count.
int StockBrowserUI::CountFilteredStocks() {
    if (!m_stockTagSet)
        return 0;
    const int type = m_stockTypeFilter->ask_value();
    const std::string pattern = UpperCased(m_stockNameFilter->ask_value().str());
    return static_cast<int>(std::count_if(m_stockTagSet->begin(), m_stockTagSet->end(),
                                          [&](tag_t stock) { return PassesFilters(stock, type, pattern); }));
}

// Writes the stocks of m_stockTagSet that pass both filters into the builder's filtered list,
// which IsListedStockObject and RefreshStockTree then read.
void StockBrowserUI::ApplyStockFilters() {
    Routing::StockBrowserBuilder* builder = GetBrowserBuilder();
    // Emptied before the count, so that a filter nothing passes leaves an empty list and not the
    // previous result. With 10 stocks listed and 3 passing, the length goes to 0 here and to 3
    // below.
    builder->SetLengthOfFilteredStockTagList(0);
    if (CountFilteredStocks() == 0)
        return;
    const int type = m_stockTypeFilter->ask_value();
    const std::string pattern = UpperCased(m_stockNameFilter->ask_value().str());
    std::set<tag_t> passing;
    // The set is walked in ascending order, so the end() hint is exact and each insertion takes
    // constant time.
    for (tag_t stock : *m_stockTagSet)
        if (PassesFilters(stock, type, pattern))
            passing.insert(passing.end(), stock);
    builder->SetLengthOfFilteredStockTagList(static_cast<int>(passing.size()));
    HostTagArray ordered;
    CopyTagSetToArray(passing, &ordered.count, &ordered.items);
    RaiseIfFailed(JAM::GetInterface<Routing::StockBrowserBuilderInterface>("Routing.StockBrowserBuilder")
                      ->SetFilteredStocks(builder, ordered.count, ordered.items),
                  kStem, __LINE__, "SetFilteredStocks");
}

// The result is used as an index into the icons of AddStockNode. Fitting overstocks have an entity
// type of their own and are settled first; anything else that is not a stock entity gives
// NotStock.
int StockBrowserUI::AskStockKind(tag_t stock) {
    int type = 0;
    RM_ask_entity_type(stock, &type);
    if (type == EntityType::FittingOverstock)
        return FittingOverstockKind;
    if (type != EntityType::Stock)
        return NotStock;
    // Fillers and space reservations also answer true to this call, and are told apart by their
    // overstock type below: 1 is a filler, 3 an overstock, 0 and 2 are space reservations. An
    // unlisted type counts as plain stock.
    if (!ROUTE_is_stock_overstock(stock))
        return PlainStock;
    switch (ROUTE_ask_overstock_type(stock)) {
    case 3:
        return OverstockKind;
    case 1:
        return FillerKind;
    case 0:
    case 2:
        return SpaceReservationKind;
    default:
        return PlainStock;
    }
}

void StockBrowserUI::SetTreeApp(ROUTE_EASYTL_app* app) { SetTreeAppAttribute(app); }
ROUTE_EASYTL_app* StockBrowserUI::GetTreeApp() { return GetTreeAppAttribute(); }

// Does nothing while no tree has been made.
void StockBrowserUI::ClearStockTree() {
    if (ROUTE_EASYTL_app* app = GetTreeApp())
        app->RemoveAllNodes();
}

// Collects the stocks afresh and shows them unfiltered. Each caller follows it with
// RefreshStockTree, which replaces these nodes with the filtered ones, so what lasts is the
// renewed m_stockTagSet.
void StockBrowserUI::ReloadStockTree() {
    ClearStockTree();
    std::set<tag_t> stocks;
    CollectListedStocks(stocks);
    for (tag_t stock : stocks)
        AddStockNode(stock);
}

// A slave component alone decides when there is one. Otherwise one blanked body is enough: of
// three bodies with one blanked, the stock counts as hidden. A stock without component or bodies
// counts as shown.
bool StockBrowserUI::IsHidden(tag_t stock) {
    if (const tag_t component = Routing::GetSlaveComponent(stock); component != NULL_TAG)
        return ES_is_blanked(component);
    std::vector<tag_t> bodies;
    Routing::CommonStockUtils::AskStockBodies(stock, bodies);
    return std::any_of(bodies.begin(), bodies.end(), [](tag_t body) { return ES_is_blanked(body); });
}

void StockBrowserUI::AddStockNode(tag_t stock) {
    if (stock == NULL_TAG)
        return;
    const std::string name = Routing::CommonStockUtils::AskStockName(stock).str();
    // The "Display" column gets no text; the node's checked state tells there whether the stock is
    // shown.
    const char* texts[] = {"", name.c_str()};
    const int state = IsHidden(stock) ? UI_ROUTE_EASYTL_STATE_UNCHECKED : UI_ROUTE_EASYTL_STATE_CHECKED;
    UI_ROUTE_add_node_to_easytl(GetTreeApp(), texts, 2, stock, state);
    // Indexed by AskStockKind, whose results must stay within 0 to 5. A new kind needs an entry at
    // its own position.
    static const char* const kIcons[] = {"", "sweep", "flag", "tape", "sweep", "rt_fitting_overstock"};
    UI_ROUTE_set_node_icon_easytl(GetTreeApp(), stock, kIcons[AskStockKind(stock)]);
}

// A copy of the tree's selection, which callers go on using after they have deselected the nodes
// or cleared the tree.
std::vector<tag_t> StockBrowserUI::SelectedStocks() {
    HostTagArray selected;
    UI_ROUTE_get_selected_nodes_in_easytl(GetTreeApp(), &selected.count, &selected.items);
    return selected.ToVector();
}

// Rebuilds the tree from m_stockTagSet with the current filters, without asking the work part
// again. The selection is lost, both in the tree and in the graphics selection block.
void StockBrowserUI::RefreshStockTree() {
    const std::vector<tag_t> selected = SelectedStocks();
    // Has to come before the tree is cleared, since the selected nodes are the only record of what
    // is highlighted.
    HighlightStocks(static_cast<int>(selected.size()), selected.data(), false);
    ClearStockTree();
    m_stockSelection->remove_all();
    ApplyStockFilters();
    HostTagArray filtered;
    RaiseIfFailed(JAM::GetInterface<Routing::StockBrowserBuilderInterface>("Routing.StockBrowserBuilder")
                      ->GetFilteredStocks(GetBrowserBuilder(), &filtered.count, &filtered.items),
                  kStem, __LINE__, "GetFilteredStocks");
    // The nodes come from the builder's list, so the tree and the picks that IsListedStockObject
    // allows agree.
    for (tag_t stock : filtered)
        AddStockNode(stock);
}

// --- Highlighting and the graphics selection ---------------------------------------------------

std::vector<tag_t> StockBrowserUI::StockSegments(tag_t stock) {
    HostTagArray segments;
    // An overstock holds its segments through a segment set; other stocks are asked for them
    // directly.
    if (ROUTE_is_stock_overstock(stock)) {
        ROUTE_ask_segment_set_segments(ROUTE_ask_overstock_segment_set(stock), &segments.count,
                                       &segments.items);
    } else {
        ROUTE_stock_ask_segments(stock, &segments.count, &segments.items);
    }
    return segments.ToVector();
}

// Turns the highlight of the stocks on or off. A null array or a count of 0 does nothing, so the
// data of an empty vector can be passed.
void StockBrowserUI::HighlightStocks(int count, const tag_t* stocks, bool on) {
    for (int i = 0; stocks && i < count; ++i) {
        std::vector<tag_t> shown{stocks[i]};
        // The style is asked only of ROUTE_stock objects; others are highlighted by their own tag.
        // A centerline stock with four segments highlights those four segments and not its own
        // tag.
        if (IsStockObject(stocks[i]) && ROUTE_stock_ask_stock_style(stocks[i]) == kCenterline)
            shown = StockSegments(stocks[i]);
        if (on)
            UI_ROUTE_selobj_hilite_tags(static_cast<int>(shown.size()), shown.data());
        else
            UI_ROUTE_selobj_unhilite_tags(static_cast<int>(shown.size()), shown.data());
    }
}

// Brings the graphics selection block into line with one node: the objects standing for the stock
// are inserted when the node is selected and removed when it is not.
void StockBrowserUI::SyncNodeToSelection(tag_t stock) {
    if (stock == NULL_TAG)
        return;
    bool selected = false;
    UI_ROUTE_get_node_selected_easytl(GetTreeApp(), stock, &selected);
    std::vector<tag_t> standIns;
    // The first case that holds decides what stands for the stock: segments for the centerline
    // style, then the slave component, then the bodies. The fitting overstock test goes first so
    // that the style is never asked of one.
    if (!Routing::FittingOverstockUtils::IsFittingOverstock(stock) &&
        ROUTE_stock_ask_stock_style(stock) == kCenterline) {
        standIns = StockSegments(stock);
    } else if (const tag_t component = Routing::GetSlaveComponent(stock); component != NULL_TAG) {
        standIns = {component};
    } else {
        Routing::CommonStockUtils::AskStockBodies(stock, standIns);
    }
    for (tag_t object : standIns) {
        if (selected)
            m_stockSelection->insert(object);
        else
            m_stockSelection->remove(object);
    }
}

// Maps a picked object to its stocks. A segment can give several or none, anything else gives
// exactly one entry, which may be NULL_TAG; callers have to skip that.
std::vector<tag_t> StockBrowserUI::StocksOfObject(tag_t object) {
    if (ROUTE_is_segment(object))
        return SegmentStocks(object);
    // A stock stands for itself (a component's pick comes here as its stock).
    if (IsStockObject(object) || Routing::FittingOverstockUtils::IsFittingOverstock(object))
        return {object};
    // Bodies of fitting overstocks are sorted out first; whatever remains is treated as the body
    // of an ordinary stock.
    if (ROUTE_IsBodyFittingOverstock(object))
        return {Routing::FittingOverstockUtils::AskFittingOverstockFromBody(object)};
    return {ROUTE_stock_body_ask_stock(object)};
}

// Compares with the builder's filtered list and not with m_stockTagSet, so a stock that the
// filters leave out cannot be picked in the graphics either. For a segment with several stocks,
// one listed stock is enough.
bool StockBrowserUI::IsListedStockObject(tag_t object) {
    const Routing::StockBrowserBuilder* builder = GetBrowserBuilder();
    const int length = builder->GetLengthOfFilteredStockTagList();
    for (tag_t stock : StocksOfObject(object)) {
        if (stock == NULL_TAG)
            continue;
        for (int i = 0; i < length; ++i)
            if (builder->GetFilteredStockTagList(i) == stock)
                return true;
    }
    return false;
}

// Decides whether the graphics selection may take a candidate. The candidate is brought into the
// work part and resolved to a stock, and is accepted only if that stock is in the filtered list.
void StockBrowserUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    if (requester != m_stockSelection) {
        *accept = false;
        return;
    }
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG) {
        *accept = false;
        return;
    }
    int type = 0;
    RM_ask_entity_type(object, &type);
    tag_t stock = NULL_TAG;
    if (type == EntityType::Component) {
        // A component may belong to a fitting overstock or to a stock, asked in that order. One
        // that belongs to neither is refused.
        stock = Routing::FittingOverstockUtils::AskComponentFittingOverstock(object);
        if (stock == NULL_TAG)
            stock = ROUTE_stock_component_ask_stock(object);
        if (stock == NULL_TAG) {
            *accept = false;
            return;
        }
    }
    // Of the occurrences, only components resolved to a stock above go on; any other occurrence is
    // refused.
    if (OCC_is_occurrence(object) && stock == NULL_TAG) {
        *accept = false;
        return;
    }
    if (ROUTE_is_segment(object)) {
        *accept = !SegmentStocks(object).empty() && IsListedStockObject(object);
        return;
    }
    *accept = IsListedStockObject(stock != NULL_TAG ? stock : object);
}

// Turns graphics picks into selected nodes. The tree is rebuilt first, so the new picks replace
// the earlier selection.
void StockBrowserUI::SelectNodesFromGraphics() {
    // Copied before the block is emptied; RefreshStockTree empties it as well, so the picks could
    // not be read afterwards.
    const std::vector<tag_t> picks = m_stockSelection->ask_selected();
    m_stockSelection->remove_all();
    RefreshStockTree();
    for (tag_t pick : picks) {
        tag_t object = ROUTE_ask_object_in_work(pick);
        int type = 0;
        RM_ask_entity_type(object, &type);
        // The same resolution as in implement_filter: a component becomes its fitting overstock,
        // or else its stock, because StocksOfObject does not handle components.
        if (type == EntityType::Component) {
            tag_t stock = Routing::FittingOverstockUtils::AskComponentFittingOverstock(object);
            object = stock != NULL_TAG ? stock : ROUTE_stock_component_ask_stock(object);
        }
        for (tag_t stock : StocksOfObject(object)) {
            // Overstocks cannot be replaced by this command, so their nodes stay unselected even
            // when picked.
            if (stock == NULL_TAG || (GetCommandType() == kReplaceStock && ROUTE_is_stock_overstock(stock)))
                continue;
            // Only when the call answers 0 is the node scrolled into view.
            if (UI_ROUTE_set_node_selected_easytl(GetTreeApp(), stock, true) == 0)
                UI_ROUTE_ensure_node_is_visible(GetTreeApp(), stock);
        }
    }
}

// --- Buttons and actions ------------------------------------------------------------------------

void StockBrowserUI::UpdateEditButton() {
    // Keeps the index inside the table for any command type: -1 becomes 0 and 9 becomes 3.
    const int type = std::clamp(GetCommandType(), 0, static_cast<int>(std::size(kEditButtonLooks)) - 1);
    m_editStock->set_tooltip(UString(kEditButtonLooks[type].tooltip));
    m_editStock->set_icon(UString(kEditButtonLooks[type].icon));
}

// Follows the tree's selection, so it has to run after each change to it. "Select All" is left
// alone, as it needs no selection.
void StockBrowserUI::UpdateButtonSensitivity() {
    const std::vector<tag_t> selected = SelectedStocks();
    if (selected.empty()) {
        for (UICOMP* button : std::initializer_list<UICOMP*>{m_editStock, m_stockStyle, m_deleteStock,
                                                             m_stockInfo, m_fitStockView})
            button->set_sensitivity(false);
        return;
    }
    // Editing opens a dialog for one stock, while the other commands take a whole set. With three
    // stocks selected the button is off for kEditStock and on for kRenameStock.
    m_editStock->set_sensitivity(selected.size() == 1 || GetCommandType() != kEditStock);
    m_deleteStock->set_sensitivity(true);
    m_stockInfo->set_sensitivity(true);
    m_fitStockView->set_sensitivity(true);
    // One unsuitable stock in the selection is enough to switch the style button off.
    const bool styleable = std::none_of(selected.begin(), selected.end(), [](tag_t stock) {
        return ROUTE_stock_is_SAC(stock) || Routing::FittingOverstockUtils::IsFittingOverstock(stock);
    });
    m_stockStyle->set_sensitivity(styleable);
}

// Walks the nodes of the tree, so only stocks that passed the filters are selected. Items without
// a tag are passed over.
void StockBrowserUI::SelectAllStocks() {
    ROUTE_EASYTL_app* app = GetTreeApp();
    if (!app)
        return;
    const TL_tree_list* list = app->TreeList();
    for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item))
        if (const tag_t stock = UI_ROUTE_get_tag_from_item_easytl(app, item); stock != NULL_TAG)
            UI_ROUTE_set_node_selected_easytl(app, stock, true);
}

// What initObject points to depends on the class launched: a stock object, a CommandInitRecord or
// a set of tags. Some callers pass the address of a local variable, which lives only until they
// return.
int StockBrowserUI::Launch(const char* className, void* initObject) {
    return ask_framework()->LaunchDialog(className, initObject, nullptr);
}

// Carries out the dialog's command on the selected stocks and then lists the stocks anew. The
// selection is copied first, since the nodes are deselected before anything is launched.
void StockBrowserUI::EditSelectedStocks() {
    const std::vector<tag_t> selected = SelectedStocks();
    if (selected.empty() || selected.front() == NULL_TAG)
        return;
    // Deselected by the program, the nodes would keep what their selection highlighted for ever.
    HighlightStocks(static_cast<int>(selected.size()), selected.data(), false);
    for (tag_t stock : selected)
        UI_ROUTE_set_node_selected_easytl(GetTreeApp(), stock, false);
    // Sorted and without duplicates, the form the commands working on several stocks take.
    const std::set<tag_t> ordered(selected.begin(), selected.end());
    HostTagArray array;
    switch (GetCommandType()) {
    case kEditStock: {
        // Only the first selected stock is opened, however many are selected.
        const tag_t stock = selected.front();
        void* object = TAG_ask_pointer_of_tag(stock);
        // The first test that holds chooses the dialog, so the order is part of the choice:
        // fillers are asked for before overstocks in general, and plain stock is what remains.
        if (ROUTE_is_filler(stock)) {
            Launch("Velt::RoutingUI::FillerStockUI", object);
        } else if (IsOverstockObject(stock)) {
            Launch("Velt::RoutingUI::OverstockUI", object);
        } else if (Routing::IsStockTransition(stock)) {
            Launch("Velt::RoutingUI::StockTransition", object);
        } else if (ROUTE_stock_ask_isSpaceReservation(stock)) {
            Launch("Velt::RoutingUI::SpaceReservationUI", object);
        } else if (Routing::FittingOverstockUtils::IsFittingOverstock(stock)) {
            const tag_t occurrence = Routing::FittingOverstockUtils::AskFittingOverstockAssocPartOcc(stock);
            // A stub for the occurrence's prototype means that the part is not loaded. The user is
            // told and the tree is left as it is, though its nodes are already deselected.
            if (OM_is_stub(TAG_ask_pointer_of_tag(OCC_ask_prototype_of_occ(occurrence)))) {
                const char* lines[] = {"The overstock applied part is not loaded.",
                                       "Please load the part to edit the overstock."};
                mtErrorDialog("Overstock on Fittings", lines, 2, true, nullptr);
                return;
            }
            Launch("Velt::RoutingUI::FittingOverstock", object);
        } else {
            Launch("Velt::RoutingUI::StockUI", object);
        }
        break;
    }
    case kEditCharacteristics: {
        CommandInitRecord record{kEditCharacteristics, ordered};
        Launch("Velt::RoutingUI::EditCharacteristics", &record);
        break;
    }
    case kRenameStock:
        CopyTagSetToArray(ordered, &array.count, &array.items);
        RaiseIfFailed(ROUTE_stock_rename_components(array.count, array.items), kStem, __LINE__,
                      "ROUTE_stock_rename_components");
        break;
    case kReplaceStock:
        CopyTagSetToArray(ordered, &array.count, &array.items);
        RaiseIfFailed(UI_ROUTE_replace_stock(array.count, array.items), kStem, __LINE__,
                      "UI_ROUTE_replace_stock");
        break;
    default:
        break;
    }
    // The command may have changed names or replaced stocks, so the candidates are collected again
    // before they are filtered.
    ReloadStockTree();
    RefreshStockTree();
}

void StockBrowserUI::OpenStockStyle() {
    const std::vector<tag_t> selected = SelectedStocks();
    // The style dialog takes its stocks as a pointer to a set of tags, not as a CommandInitRecord.
    std::set<tag_t> stocks(selected.begin(), selected.end());
    for (tag_t stock : selected)
        UI_ROUTE_set_node_selected_easytl(GetTreeApp(), stock, false);
    Launch("Velt::RoutingUI::StockStyleUI", &stocks);
    HighlightStocks(static_cast<int>(selected.size()), selected.data(), false);
}

// Takes the selected stocks out of the lists, the highlight and the graphics selection first and
// only then has the builder remove them, so that none of these still refers to a stock that is
// gone.
void StockBrowserUI::RemoveSelectedStocks() {
    const std::vector<tag_t> selected = SelectedStocks();
    if (m_stockTagSet) {
        for (tag_t stock : selected)
            m_stockTagSet->erase(stock);
        Routing::StockBrowserBuilder* builder = GetBrowserBuilder();
        // For now the builder holds all remaining stocks, filtered or not; RefreshStockTree
        // narrows them down again at the end. With 5 listed and 2 selected, the length becomes 3
        // and the indices 0 to 2 are written.
        builder->SetLengthOfFilteredStockTagList(static_cast<int>(m_stockTagSet->size()));
        int index = 0;
        for (tag_t stock : *m_stockTagSet)
            builder->SetFilteredStockTagList(index++, stock);
    }
    // Done while the stocks still exist, since finding a centerline stock's segments needs the
    // stock.
    HighlightStocks(static_cast<int>(selected.size()), selected.data(), false);
    m_stockSelection->remove_all();
    RaiseIfFailed(JAM::GetInterface<Routing::StockBrowserBuilderInterface>("Routing.StockBrowserBuilder")
                      ->RemoveStocks(GetBrowserBuilder(), static_cast<int>(selected.size()), selected.data()),
                  kStem, __LINE__, "RemoveStocks");
    ReloadStockTree();
    RefreshStockTree();
}

// Gives the host's information listing one kind of object per stock: its component, or else its
// bodies, or else its first segment.
void StockBrowserUI::ShowStockInformation() {
    const std::vector<tag_t> selected = SelectedStocks();
    // A set, so an object shared by several selected stocks is listed once.
    std::set<tag_t> objects;
    for (tag_t stock : selected) {
        if (const tag_t component = Routing::GetSlaveComponent(stock); component != NULL_TAG) {
            objects.insert(component);
            continue;
        }
        std::vector<tag_t> bodies;
        Routing::CommonStockUtils::AskStockBodies(stock, bodies);
        if (!bodies.empty()) {
            objects.insert(bodies.begin(), bodies.end());
            continue;
        }
        // A fitting overstock with neither component nor bodies is left out, and its segments are
        // not asked for.
        if (Routing::FittingOverstockUtils::IsFittingOverstock(stock))
            continue;
        HostTagArray segments;
        ROUTE_stock_ask_segments(stock, &segments.count, &segments.items);
        // A stock with nothing at all to list is reported as a failed assertion and skipped; the
        // others are still listed.
        if (segments.count <= 0) {
            ERROR_assertion_failed(kStem, __LINE__, "%s", "nSegments > 0");
            continue;
        }
        objects.insert(segments.items[0]);
    }
    HostTagArray listed;
    CopyTagSetToArray(objects, &listed.count, &listed.items);
    bui_Object_ListInfo_odb(listed.items, listed.count);
    HighlightStocks(static_cast<int>(selected.size()), selected.data(), true);
}

// Shows or hides a stock through its slave component when it has one, and through its bodies
// otherwise. IsHidden looks at the same objects in the same order, so the node's check mark agrees
// when the tree is rebuilt.
void StockBrowserUI::ShowStock(tag_t stock, bool show) {
    const bool blank = !show;
    if (const tag_t component = Routing::GetSlaveComponent(stock); component != NULL_TAG) {
        HostTagArray occurrences;
        // An instance can have several part occurrences; all of them are blanked or unblanked, not
        // just the stock's own component.
        OCC_ask_part_occs_of_instance(OCC_ask_instance_of_part_occ(component), &occurrences.count,
                                      &occurrences.items);
        for (tag_t occurrence : occurrences)
            OCC_blank_single_component(occurrence, blank, true);
    } else {
        std::vector<tag_t> bodies;
        Routing::CommonStockUtils::AskStockBodies(stock, bodies);
        for (tag_t body : bodies) {
            // The status is written to the body itself, then applied to its occurrences, which are
            // redrawn.
            ES_write_body_blank_status(body, blank);
            HostTagArray occurrences;
            OCC_ask_occs_of_entity_in_dp(body, &occurrences.count, &occurrences.items);
            if (blank)
                DSS_ATTR_blank_objects(occurrences.count, occurrences.items);
            else
                DSS_ATTR_unblank_objects(occurrences.count, occurrences.items);
            DSS_REGEN_regen_objs_in_views(occurrences.count, occurrences.items);
            // Outside a context the body itself is displayed too, so it needs the same treatment
            // as its occurrences.
            if (!CONTEXT_ask_in_context()) {
                if (blank)
                    DSS_ATTR_blank_objects(1, &body);
                else
                    DSS_ATTR_unblank_objects(1, &body);
                DSS_REGEN_regen_objs_in_views(1, &body);
            }
        }
    }
    ROUTE_remove_unused_stock_data(CONTEXT_ask_work_part());
    UPDATE_do_update();
}

// --- Framework operations -------------------------------------------------------------------------

OM::UpdateResult StockBrowserUI::update() {
    // The base class's result is returned whatever is done below. The tests form one chain, so a
    // call carries out at most one action, the first whose block reports an event.
    const OM::UpdateResult result = UICOMP::update();
    if (ask_event(m_stockTypeFilter) != 0 || ask_event(m_stockNameFilter) != 0) {
        // A changed filter does not change the candidates, so m_stockTagSet is filtered again
        // without being collected again.
        RefreshStockTree();
    } else if (ask_event(m_stockStyle) != 0) {
        OpenStockStyle();
    } else if (ask_event(m_selectAllStock) != 0) {
        SelectAllStocks();
    } else if (ask_event(m_stockInfo) != 0) {
        ShowStockInformation();
    } else if (ask_event(m_editStock) != 0) {
        EditSelectedStocks();
    } else if (ask_event(m_deleteStock) != 0) {
        RemoveSelectedStocks();
    } else if (ask_event(m_stockSelection) != 0) {
        SelectNodesFromGraphics();
    } else if (ask_event(m_fitStockView) != 0) {
        HostTagArray highlighted;
        // Fits the view to whatever is highlighted in the display, which includes the highlight of
        // the selected nodes.
        DISPLAY_ask_highlighted_objects(&highlighted.count, &highlighted.items);
        UI_ROUTE_fit_routing_objects(highlighted.count, highlighted.items);
    }
    return result;
}

// Never holds back OK or Apply; it only takes the occasion to bring the buttons up to date.
bool StockBrowserUI::okay() {
    UpdateButtonSensitivity();
    return true;
}

int StockBrowserUI::on_cancel() {
    const std::vector<tag_t> selected = SelectedStocks();
    HighlightStocks(static_cast<int>(selected.size()), selected.data(), false);
    return 1;
}

// Drops the highlight and frees the set of candidates. The tree is tested first because the dialog
// can end before one was made.
void StockBrowserUI::implement_destroy() {
    // However the dialog ends, what its selected nodes highlighted goes with it.
    if (GetTreeApp()) {
        const std::vector<tag_t> selected = SelectedStocks();
        HighlightStocks(static_cast<int>(selected.size()), selected.data(), false);
    }
    delete m_stockTagSet;
    m_stockTagSet = nullptr;
}

// --- The tree list's callbacks ----------------------------------------------------------------------

int StockBrowserUI::BuildBackgroundPopup(ROUTE_EASYTL_app*, ROUTE_EASYTL_popup_item_s* items, int capacity,
                                         void*) {
    // With too little room nothing is written and 0 entries are reported. The second entry is the
    // end marker, which counts too.
    if (capacity < 2)
        return 0;
    // The third value is the position that comes back to OnBackgroundPopup, here 0.
    items[0] = {UI_ROUTE_EASYTL_POPUP_COMMAND, 0, 0, "Select All Stocks", "select_all"};
    items[1] = {UI_ROUTE_EASYTL_POPUP_END, 0, kPopupEndPosition, nullptr, nullptr};
    return 2;
}

void StockBrowserUI::OnBackgroundPopup(ROUTE_EASYTL_app*, int position, void* dialog) {
    if (position == 0)
        Self(dialog)->SelectAllStocks();
}

// Fills the popup of a node for the current selection. Too small an array gets no entries, as a
// popup cut short would lack its end marker.
int StockBrowserUI::BuildNodePopup(ROUTE_EASYTL_app*, ROUTE_EASYTL_popup_item_s* items, int capacity,
                                   void* dialog) {
    constexpr int kEntries = 7;
    if (capacity < kEntries)
        return 0;
    StockBrowserUI* self = Self(dialog);
    const std::vector<tag_t> selected = self->SelectedStocks();
    // The same rule as the style button in UpdateButtonSensitivity, with renaming as a further
    // reason, for which implement_init hides that button.
    const bool styleBlocked =
        self->GetCommandType() == kRenameStock ||
        std::any_of(selected.begin(), selected.end(), [](tag_t stock) {
            return ROUTE_stock_is_SAC(stock) || Routing::FittingOverstockUtils::IsFittingOverstock(stock);
        });
    const int editState = selected.size() < 2 ? kPopupOneSelected : kPopupSeveralSelected;
    const int styleKind = styleBlocked ? kPopupUnavailable : UI_ROUTE_EASYTL_POPUP_COMMAND;
    // The third values, 0 to 5, are the positions on which OnNodePopup switches, so a change here
    // has to be made there as well. Position 4 is the separator and has no action.
    items[0] = {UI_ROUTE_EASYTL_POPUP_COMMAND, editState, 0, "Edit", "rt_edit_stock"};
    items[1] = {styleKind, 0, 1, "Stock Style", "rt_stock_style"};
    items[2] = {UI_ROUTE_EASYTL_POPUP_COMMAND, 0, 2, "Delete", "delete"};
    items[3] = {UI_ROUTE_EASYTL_POPUP_COMMAND, 0, 3, "Info", "information"};
    items[4] = {UI_ROUTE_EASYTL_POPUP_SEPARATOR, 0, 4, "", nullptr};
    items[5] = {UI_ROUTE_EASYTL_POPUP_COMMAND, 0, 5, "Select All Stocks", "select_all"};
    items[6] = {UI_ROUTE_EASYTL_POPUP_END, 0, kPopupEndPosition, nullptr, nullptr};
    return kEntries;
}

void StockBrowserUI::OnNodePopup(ROUTE_EASYTL_app*, int position, void* dialog) {
    StockBrowserUI* self = Self(dialog);
    switch (position) {
    case 0:
        self->EditSelectedStocks();
        break;
    case 1:
        self->OpenStockStyle();
        break;
    case 2:
        self->RemoveSelectedStocks();
        break;
    case 3:
        self->ShowStockInformation();
        break;
    case 5:
        self->SelectAllStocks();
        break;
    default:
        break;
    }
    // The actions change or rebuild the selection, so the buttons are brought up to date after
    // every one of them.
    self->UpdateButtonSensitivity();
    self->changed(self, 2);
}

// Answers what the user does to a node: selecting and deselecting drive the highlight, activating
// runs the dialog's command, and the tick shows or hides the stock.
void StockBrowserUI::OnNodeEvent(ROUTE_EASYTL_app*, tag_t node, int event, void* dialog) {
    StockBrowserUI* self = Self(dialog);
    switch (event) {
    case UI_ROUTE_EASYTL_SELECTED: {
        const std::vector<tag_t> selected = self->SelectedStocks();
        // Highlights the whole selection again, not just this node, whereas deselecting takes the
        // highlight off the one node only.
        self->HighlightStocks(static_cast<int>(selected.size()), selected.data(), true);
        break;
    }
    case UI_ROUTE_EASYTL_DESELECTED:
        self->HighlightStocks(1, &node, false);
        break;
    case UI_ROUTE_EASYTL_ACTIVATED:
        self->EditSelectedStocks();
        break;
    case UI_ROUTE_EASYTL_TICKED:
        self->ShowStock(node, true);
        break;
    case UI_ROUTE_EASYTL_UNTICKED:
        self->ShowStock(node, false);
        break;
    default:
        break;
    }
    // Runs after every event, known or not; for a node whose selection did not change it merely
    // confirms what the selection block holds.
    self->SyncNodeToSelection(node);
    self->UpdateButtonSensitivity();
    self->refresh_dialog();
}

bool StockBrowserUI::MayEditLabel(ROUTE_EASYTL_app*, tag_t, int column, void*) {
    return column != kDisplayColumn;
}

// Refuses a null or empty text; any other is written as the stock's name and accepted. The text
// goes to the stock at once, without waiting for OK.
bool StockBrowserUI::AcceptLabel(ROUTE_EASYTL_app*, tag_t node, const char* text, void*) {
    if (!text || !*text)
        return false;
    const UString name(text);
    // A node that stands for a segment gives the name to each of the segment's stocks.
    if (ROUTE_is_segment(node)) {
        for (tag_t stock : SegmentStocks(node))
            Routing::CommonStockUtils::SetStockName(stock, name);
    } else {
        Routing::CommonStockUtils::SetStockName(node, name);
    }
    return true;
}

// Must equal the number of items ask_dialog_items fills in, here the one group that holds all the
// blocks.
int StockBrowserUI::ask_num_dialog_items() { return 1; }

void StockBrowserUI::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {m_groupAll}); }

} // namespace Velt::RoutingUI
