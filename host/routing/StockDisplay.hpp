// How a stock is shown: its display style (0 Centerline, 1 Simple Solid, 2 Detailed Solid) and
// the cross sections its stock data draw for each style, each a loop of curves. (A stock's flip,
// profile flag, rotation and anchor, and the anchors and cross-section objects of stock data, are
// queried through routing/Overstock.hpp, whose family kept them first.)
//
// A stock is laid in Simple Solid unless a builder (or a test) says otherwise. Centerline needs
// no cross section: every stock can be shown so.
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt::Routing {

// The style the host answers for a stock shown in no style, and for a tag of no stock: a stock
// style of its own, never one of the three (0 is Centerline).
inline constexpr int NoStockStyle = -1;

// The host's own reads, unscripted. The cross-section objects of the stock data, in the order
// defined (empty for another tag); the first of them drawn for the style, or null.
std::vector<tag_t> AskStockDataCrosses(tag_t stockData);
tag_t AskStyledCross(tag_t stockData, int style);

// Writes of a stock's display and orientation, for the host's builders; recorded for undo.
// Each answers 0, or Geom::BadObjectCode for a tag of no stock (nothing written).
int SetStockStyle(tag_t stock, int style);
int SetStockOrientation(tag_t stock, bool flip, int profileFlag, double rotation);
int SetStockAnchor(tag_t stock, tag_t anchor);

} // namespace Velt::Routing

extern "C" {
// The stock's style (0, 1, 2); Velt::Routing::NoStockStyle for a stock shown in none and for a tag
// of no stock.
int ROUTE_stock_ask_stock_style(tag_t stock);
// The stock data's cross section drawn for the style into *crossSection (null when none).
// Answers 0, or Geom::BadObjectCode for a tag of no stock data.
int ROUTE_ask_stkdata_styled_cross(tag_t stockData, int style, tag_t* crossSection);
// The style a cross section is drawn for; -1 for a tag of no cross section.
int ES_ROUTE_ask_cross_style(tag_t crossSection);
// The curves of a cross section in loop order; an SM_alloc array the caller frees. Answers 0, or
// Geom::BadObjectCode for a tag of no cross section.
int ES_ROUTE_ask_cross_curves(tag_t crossSection, int* count, tag_t** curves);
}
