#include "RoutingUI_StockStyleUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/EntityTypes.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "prefs/RoutingStockPreferences.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockStyleBuilder.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_StockStyleUI";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 89;
// The status line's text holds at most this many characters.
constexpr int kStatusTextSize = 133;
constexpr int kCenterline = 0;
constexpr const char* kNoCrossSection = "A cross section of the required style has not been defined for the "
                                        "selected stock.\nCreate the cross section using Qualify Part.";

bool IsStock(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 && type == EntityType::Stock;
}

// The stocks on a segment; a failed query raises the host's error.
std::vector<tag_t> StocksOnSegmentOrRaise(tag_t segment) {
    int status = 0;
    std::vector<tag_t> stocks = StocksOnSegment(segment, &status);
    RaiseIfFailed(status, kStem, __LINE__, "ROUTE_ask_segment_all_stocks");
    return stocks;
}

// The stock an object carries: a stock is its own, a segment carries the first stock on it, and
// a body, face, edge or port of a stock carries that stock (the host's lookup answers only those).
// A failed query of a segment's stocks raises the host's error when asked to, else it means none.
tag_t CarriedStock(tag_t object, bool raiseIfFailed = true) {
    if (IsStock(object))
        return object;
    if (ROUTE_is_segment(object)) {
        const std::vector<tag_t> stocks =
            raiseIfFailed ? StocksOnSegmentOrRaise(object) : StocksOnSegment(object);
        return stocks.empty() ? NULL_TAG : stocks.front();
    }
    return ROUTE_ask_object_stock(object);
}

// Whether the stock's data draw a cross section of the style; a stock without stock data has
// none. A failed query raises the host's error: a stock is never dropped on a guess.
bool HasStyledCrossSection(tag_t stock, int style) {
    const tag_t data = Routing::GetStockData(stock);
    if (data == NULL_TAG)
        return false;
    tag_t cross = NULL_TAG;
    RaiseIfFailed(ROUTE_ask_stkdata_styled_cross(data, style, &cross), kStem, __LINE__,
                  "ROUTE_ask_stkdata_styled_cross");
    return cross != NULL_TAG;
}

} // namespace

Routing::StockStyleBuilder* StockStyleUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::StockStyleBuilder*>(GetBuilder());
}

std::vector<tag_t> StockStyleUI::SelectedObjects() {
    Routing::StockStyleBuilder* builder = GetRoutingBuilder();
    return builder ? builder->GetStockSelection()->GetObjects() : std::vector<tag_t>{};
}

void StockStyleUI::implement_init(void* initObject) {
    HostTagArray objects;
    if (auto* stocks = static_cast<std::set<tag_t>*>(initObject)) {
        CopyTagSetToArray(*stocks, &objects.count, &objects.items);
        stocks->clear();
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateStockStyleBuilder(CONTEXT_ask_work_part(), objects.count,
                                                                      objects.items, &made);
    AttachCreatedBuilder<Routing::StockStyleBuilder>(this, status, made, "StockStyleBuilder", kStem,
                                                     kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void StockStyleUI::set_default_configuration() {
    set_title("Stock Style");
    UI::FW::SetStringProperty(m_groupStock, "Title", "##34Stock");
    m_groupStock->AddMember(m_routeSelectionStock);
    UI::FW::SetStringProperty(m_groupStyle, "Title", "Style");
    m_groupStyle->AddMember(m_enumStockStyle);

    m_routeSelectionStock->SetSelectionScope(SelectionScope::WorkPart);
    m_routeSelectionStock->SetRouteTypes(Routing::RouteTypeSegments | Routing::RouteTypeStock);
    m_routeSelectionStock->SetSelectionMethod(RouteMethodStandard);
    UI::FW::SetStringProperty(m_routeSelectionStock, "Selection Label", "Select Stock");

    UI::FW::SetStringProperty(m_enumStockStyle, "Title", "Style");
    UI::FW::SetLogicalProperty(m_enumStockStyle, "TitleVisibility", true);
    m_enumStockStyle->set_options(
        {UString("Centerline"), UString("Simple Solid"), UString("Detailed Solid")});
}

void StockStyleUI::set_data_from_customer_default() { LoadStyleFromPreferences(); }

void StockStyleUI::dialog_post_constructor() {
    HighlightCenterlineStocks(true);
    LoadStyleFromSelection();
}

void StockStyleUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || !*accept || requester != m_routeSelectionStock->GetRoutingObjects())
        return;
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG || OCC_is_occurrence(object)) {
        *accept = false;
        return;
    }
    // A pick whose stock cannot be told is refused, not raised in the middle of picking.
    const tag_t stock = CarriedStock(object, false);
    *accept = stock != NULL_TAG && !ROUTE_stock_is_SAC(stock);
}

OM::UpdateResult StockStyleUI::update() {
    if (ask_event(m_enumStockStyle) != 0) {
        CheckStyleCrossSections(false);
    } else if (ask_event(m_routeSelectionStock) != 0) {
        ExpandSegmentsToStocks();
        CheckStyleCrossSections(false);
        char text[kStatusTextSize + 1];
        STR_snprintf(text, kStatusTextSize + 1, nat110(" %d objects selected"),
                     GetRoutingBuilder()->GetStockSelection()->GetObjectCount());
        mtStatusArea(text);
        UnhighlightPickedStocks();
    }
    return OM::UpdateResult(1);
}

void StockStyleUI::ExpandSegmentsToStocks() {
    const std::vector<tag_t> selected = SelectedObjects();
    if (selected.empty())
        return;
    // The new selection is found before the old one goes, so that a failed query changes nothing.
    // A segment stands for all its stocks, a body, face, edge or port for the stock it belongs to:
    // the selection then holds only stocks, which is what the style check and the commit handle.
    struct PutBack {
        tag_t segment; // the picked segment; null for any other object
        std::vector<tag_t> stocks;
    };
    std::vector<PutBack> putBack;
    for (tag_t object : selected) {
        if (ROUTE_is_segment(object)) {
            putBack.push_back({object, StocksOnSegmentOrRaise(object)});
        } else if (const tag_t stock = CarriedStock(object); stock != NULL_TAG) {
            putBack.push_back({NULL_TAG, {stock}});
        }
    }

    HighlightCenterlineStocks(false);
    m_routeSelectionStock->RemoveAll();
    std::set<tag_t> inserted;
    for (const PutBack& entry : putBack) {
        for (tag_t stock : entry.stocks) {
            if (!inserted.insert(stock).second)
                continue;
            m_routeSelectionStock->Insert(stock);
            if (entry.segment != NULL_TAG && ROUTE_stock_ask_stock_style(stock) == kCenterline)
                HighlightSegments({entry.segment}, true);
        }
    }
    HighlightCenterlineStocks(true);
    LoadStyleFromSelection();
}

void StockStyleUI::CheckStyleCrossSections(bool remove) {
    const int style = GetRoutingBuilder()->GetStyle();
    const std::vector<tag_t> selected = SelectedObjects();
    if (!selected.empty() && style != kCenterline) {
        // All is asked before anything leaves the selection, so that a failed query trims nothing;
        // a stock that two selected objects stand for is told once.
        std::vector<tag_t> lacking;
        std::set<tag_t> told;
        for (tag_t object : selected) {
            const tag_t stock = CarriedStock(object);
            if (stock == NULL_TAG || ROUTE_is_stock_non_circular_overstock(stock))
                continue;
            if (HasStyledCrossSection(stock, style))
                continue;
            lacking.push_back(object);
            if (!remove && told.insert(stock).second)
                UIFW::error(this, ROUTE_ERR_NO_CROSS_SECTION_FOR_STYLE, UString(kNoCrossSection), true);
        }
        if (remove)
            for (tag_t object : lacking)
                m_routeSelectionStock->Remove(object);
    }
    const std::vector<tag_t> still = SelectedObjects();
    UI_ROUTE_selobj_hilite_tags(static_cast<int>(still.size()), still.data());
    m_highlightedSelection.insert(still.begin(), still.end());
}

void StockStyleUI::HighlightCenterlineStocks(bool on) {
    for (tag_t object : SelectedObjects()) {
        if (ROUTE_is_segment(object) || ROUTE_stock_ask_stock_style(object) != kCenterline)
            continue;
        HighlightSegments(SegmentsCarrying(object), on);
    }
}

void StockStyleUI::HighlightSegments(const std::vector<tag_t>& segments, bool on) {
    // Each segment carries the dialog's highlight once at most, so that taking it off never takes
    // away a highlight another block gave it.
    for (tag_t segment : segments) {
        if (on && m_highlightedSegments.insert(segment).second)
            UI_ROUTE_highlight_tags(1, &segment);
        else if (!on && m_highlightedSegments.erase(segment))
            UI_ROUTE_unhighlight_tag(segment);
    }
}

void StockStyleUI::LoadStyleFromSelection() {
    const std::vector<tag_t> selected = SelectedObjects();
    if (selected.size() != 1)
        return;
    const int style = ROUTE_stock_ask_stock_style(selected.front());
    if (style >= 0 && style <= 2)
        m_enumStockStyle->set_value(style);
}

void StockStyleUI::LoadStyleFromPreferences() {
    int style = 1;
    JAM::GetInterface<Preferences::RoutingStockInterface>("Preferences.RoutingStock")
        ->GetStockStyle(Preferences::RoutingStock::Get(), &style);
    if (style >= 0 && style <= 2)
        m_enumStockStyle->set_value(style);
    changed(m_enumStockStyle, 0);
}

void StockStyleUI::UnhighlightPickedStocks() {
    std::vector<tag_t> picked, dropped;
    m_routeSelectionStock->GetRoutingObjects()->ask_last_selected(&picked, &dropped);
    for (tag_t stock : picked)
        HighlightSegments(SegmentsCarrying(stock), false);
}

int StockStyleUI::on_apply() {
    HighlightCenterlineStocks(false);
    try {
        JAX_BUILDER* builder = GetBuilder();
        CheckStyleCrossSections(true);
        CommitBuilder(builder, kStem, __LINE__);
    } catch (...) {
        // Nothing was restyled and the dialog stays for another try: the centerline stocks still
        // selected show again. Those that lacked the style have left the selection.
        HighlightCenterlineStocks(true);
        throw;
    }
    return 0;
}

int StockStyleUI::on_cancel() {
    HighlightCenterlineStocks(false);
    return 1;
}

void StockStyleUI::implement_destroy() {
    HighlightSegments({m_highlightedSegments.begin(), m_highlightedSegments.end()}, false);
    const std::vector<tag_t> chosen(m_highlightedSelection.begin(), m_highlightedSelection.end());
    UI_ROUTE_selobj_unhilite_tags(static_cast<int>(chosen.size()), chosen.data());
    m_highlightedSelection.clear();
}

int StockStyleUI::ask_num_dialog_items() { return 2; }

void StockStyleUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_groupStock, m_groupStyle});
}

} // namespace Velt::RoutingUI
