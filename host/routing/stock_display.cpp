/*
 * Reads the cross sections and styles of stocks and stock data, and writes a stock's style,
 * orientation and anchor. The setters share OnStock, which resolves the tag and refuses anything
 * but a stock before RoutingAccess is called. The extern "C" queries first let a scripted status
 * replace their answer, then use the same lookups.
 */
#include "routing/StockDisplay.hpp"

#include "base/ScriptedFailures.hpp"
#include "routing/Overstock.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

namespace Velt::Routing {

using host::RoutingAccess;
using host::stock;

std::vector<tag_t> AskStockDataCrosses(tag_t stockData) {
    auto found = stock().dataSections.find(stockData);
    return found == stock().dataSections.end() ? std::vector<tag_t>() : found->second;
}

// The first cross section with the style wins, in stored order. Tags that no longer name a cross
// section are skipped.
tag_t AskStyledCross(tag_t stockData, int style) {
    for (tag_t cross : AskStockDataCrosses(stockData))
        if (auto* drawn = dynamic_cast<CrossSectionObject*>(OM::ObjectOfTag(cross));
            drawn && drawn->Style() == style)
            return cross;
    return NULL_TAG;
}

namespace {

// Runs the write on the stock of the tag; Geom::BadObjectCode (nothing written) for another tag.
template <class Write> int OnStock(tag_t stockTag, Write write) {
    auto* laid = Geom::Find<ROUTE_stock>(stockTag);
    if (!laid)
        return Geom::BadObjectCode;
    write(*laid);
    return 0;
}

} // namespace

int SetStockStyle(tag_t stockTag, int style) {
    return OnStock(stockTag, [&](ROUTE_stock& laid) { RoutingAccess::SetStyle(laid, style); });
}

int SetStockOrientation(tag_t stockTag, bool flip, int profileFlag, double rotation) {
    // The three values are written under one lookup, so a bad tag leaves flip, profile flag and
    // rotation alike untouched.
    return OnStock(stockTag, [&](ROUTE_stock& laid) {
        RoutingAccess::SetFlip(laid, flip);
        RoutingAccess::SetProfileFlag(laid, profileFlag);
        RoutingAccess::SetRotation(laid, rotation);
    });
}

int SetStockAnchor(tag_t stockTag, tag_t anchor) {
    return OnStock(stockTag, [&](ROUTE_stock& laid) { RoutingAccess::SetAnchor(laid, anchor); });
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

int ROUTE_stock_ask_stock_style(tag_t stockTag) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_ask_stock_style"))
        return *s;
    const auto* laid = Geom::Find<ROUTE_stock>(stockTag);
    return laid ? laid->GetStyle() : Routing::NoStockStyle;
}

int ROUTE_ask_stkdata_styled_cross(tag_t stockData, int style, tag_t* crossSection) {
    *crossSection = NULL_TAG;
    // The output is cleared before this check, so a scripted failure also leaves NULL_TAG. Stock
    // data that has no cross section in the style returns 0 with NULL_TAG, so callers must test
    // the tag as well as the status.
    if (auto s = host::ScriptedStatus("ROUTE_ask_stkdata_styled_cross"))
        return *s;
    if (!dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(stockData)))
        return Geom::BadObjectCode;
    *crossSection = Routing::AskStyledCross(stockData, style);
    return 0;
}

int ES_ROUTE_ask_cross_style(tag_t crossSection) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_cross_style"))
        return *s;
    const auto* drawn = dynamic_cast<Routing::CrossSectionObject*>(OM::ObjectOfTag(crossSection));
    return drawn ? drawn->Style() : -1;
}

int ES_ROUTE_ask_cross_curves(tag_t crossSection, int* count, tag_t** curves) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_cross_curves"))
        return *s;
    const auto* drawn = dynamic_cast<Routing::CrossSectionObject*>(OM::ObjectOfTag(crossSection));
    // For a tag that is not a cross section, count and curves are not written; callers should look
    // at the status before they read them.
    return drawn ? host::answerArray(drawn->Curves(), count, curves) : Geom::BadObjectCode;
}

} // extern "C"
