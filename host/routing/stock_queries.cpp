/*
 * Answers yes-or-no questions about stocks from the shared StockState, and stores whether a part
 * allows its stocks to be merged. Merging is allowed by default: mergeRefused lists the parts that
 * said no, so a part never set answers true.
 */
#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "routing/StockData.hpp"
#include "routing/StockQueries.hpp"
#include "routing/StockState.hpp"

using namespace Velt;

namespace {
// The part a setting is asked of: the work part for null; null for a tag that is no part.
tag_t settingPart(tag_t part) {
    const tag_t owner = part != NULL_TAG ? part : CONTEXT_ask_work_part();
    return Geom::Find<Assy::Part>(owner) ? owner : NULL_TAG;
}
} // namespace

extern "C" {

int ROUTE_stock_ask_allow_merge(tag_t part, bool* allow) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_ask_allow_merge"))
        return *s;
    const tag_t owner = settingPart(part);
    if (owner == NULL_TAG || !allow)
        return 1;
    *allow = host::stock().mergeRefused.count(owner) == 0;
    return 0;
}

int ROUTE_stock_set_allow_merge(tag_t part, bool allow) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_set_allow_merge"))
        return *s;
    const tag_t owner = settingPart(part);
    if (owner == NULL_TAG)
        return 1;
    // mergeSettings gains an entry for every successful call, while mergeRefused holds just the
    // present state. Setting false, false and then true on one part leaves three entries here and
    // no refusal.
    host::stock().mergeSettings.emplace_back(owner, allow);
    if (allow)
        host::stock().mergeRefused.erase(owner);
    else
        host::stock().mergeRefused.insert(owner);
    return 0;
}

bool ES_ROUTE_ask_stock_data_is_bundle(tag_t stockData) {
    if (host::ScriptedEmpty("ES_ROUTE_ask_stock_data_is_bundle"))
        return false;
    return Geom::Find<Routing::StockData>(stockData) && host::stock().bundles.count(stockData) != 0;
}

bool ROUTE_stock_is_bundled(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_stock_is_bundled"))
        return false;
    // A stock is bundled through its stock data, so a stock without stock data answers false.
    const tag_t data = Routing::GetStockData(stock);
    return Geom::Find<ROUTE_stock>(stock) && data != NULL_TAG && host::stock().bundles.count(data) != 0;
}

bool ROUTE_is_object_flexed(tag_t object, int kind) {
    if (host::ScriptedEmpty("ROUTE_is_object_flexed"))
        return false;
    const auto found = host::stock().flexed.find(object);
    // The stored value is a set of bits, and one shared bit is enough. With 5 stored, kind 4
    // answers true and kind 2 false; kind 0 never matches.
    return found != host::stock().flexed.end() && (found->second & kind) != 0;
}
}
