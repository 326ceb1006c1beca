// Stocks and the segments they lie on.
#include "RoutingUI_Utilities_StockSegments.hpp"

#include "RoutingUI_Utilities.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_RouteObjectCollector.hpp"
#endif
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteSearch.hpp"
#include "selection/Selection.hpp"

namespace Velt::RoutingUI {

// Answers which stocks lie on a segment and which segments carry a stock, recognizes overstocks,
// and sets up the collector a dialog picks segments with. The queries hold no state and return
// vectors of their own. A failed host query gives an empty vector, so empty alone does not tell
// failure from nothing found; only StocksOnSegment can pass the status on.
bool IsOverstockOrPartOfOne(tag_t object) {
    return ROUTE_is_stock_overstock(object) || ROUTE_is_stock_overstock(ROUTE_ask_object_stock(object));
}

std::vector<tag_t> StocksOnSegment(tag_t segment, int* status) {
    HostTagArray stocks;
    const int asked = ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items);
    // Written before the failure return, so the caller gets the status in both cases.
    if (status)
        *status = asked;
    if (asked != 0)
        return {};
    return {stocks.begin(), stocks.end()};
}

std::vector<tag_t> SegmentsCarrying(tag_t stock) {
    HostTagArray segments;
    // An overstock is reached through its segment set; without a set the query for its segments is
    // not made.
    if (ROUTE_is_stock_overstock(stock)) {
        const tag_t set = ROUTE_ask_overstock_segment_set(stock);
        if (set == NULL_TAG || ROUTE_ask_segment_set_segments(set, &segments.count, &segments.items) != 0)
            return {};
    } else if (ROUTE_stock_ask_segments(stock, &segments.count, &segments.items) != 0) {
        return {};
    }
    return {segments.begin(), segments.end()};
}

#ifndef VOXA_REDUCED_BUILD
void SetUpSegmentPick(RouteObjectCollector* collector, const SegmentPickTexts& texts) {
    // Routing segments of the work part, picked one by one.
    UI::FW::SetStringProperty(collector, "Title", texts.title);
    UI::FW::SetStringProperty(collector, "Cue", texts.cue);
    UI::FW::SetStringProperty(collector, "Selection Label", texts.selectionLabel);
    UI::FW::SetStringProperty(collector, "Selection Tooltip", texts.selectionTooltip);
    UI::FW::SetStringProperty(collector, "Selection Cue", texts.selectionCue);
    collector->SetRouteTypes(Routing::RouteTypeSegments);
    collector->SetSelectionScope(SelectionScope::WorkPart);
    collector->SetSelectionMethod(RouteMethodStandard);
    // The intent may be null; the texts, types, scope and method are set by then regardless.
    if (SelectionIntent* intent = collector->GetRoutingObjects())
        intent->set_secondary_visibility(true);
}
#endif

} // namespace Velt::RoutingUI
