// Stock settings and properties a path dialog consults around its commit: whether the work
// part merges the stock of segments laid end to end, and whether a stock is a bundle or flexed.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The part's setting: new stock merges with the stock of the segments it meets end to end (on by
// default). Part null: the work part. Answers 0, or 1 (unchanged) for a tag that is no part.
int ROUTE_stock_ask_allow_merge(tag_t part, bool* allow);
int ROUTE_stock_set_allow_merge(tag_t part, bool allow);
// Whether the stock data define a bundle (a stock made of several); false for any other tag.
bool ES_ROUTE_ask_stock_data_is_bundle(tag_t stockData);
// Whether the stock is laid from stock data that define a bundle (it stands for the stocks
// bundled in it); false for a stock laid without stock data and any other tag.
bool ROUTE_stock_is_bundled(tag_t stock);
// Whether the object (a stock, a segment) is flexed in the way the kind names (32: the stock
// follows a flexed harness); false for any other tag.
bool ROUTE_is_object_flexed(tag_t object, int kind);
}
