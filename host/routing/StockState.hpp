// Internal state of the stock data, the stock lookups and the path-stock builders, shared with
// the test-control API. Not for library code.
#pragma once

#include "routing/PathStockBuilder.hpp"
#include "routing/StockData.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velt::host {

// What the host's stock preferences offer for one kind of item (PathStockBuilder item kind).
struct StockPreferences {
    Routing::CharxMap preferred;
    std::vector<Routing::CharxMap> defaults;
};

struct StockState {
    std::vector<tag_t> stockData;                             // in creation order
    std::map<tag_t, tag_t> stockDataOf;                       // stock -> its stock data
    std::map<tag_t, tag_t> componentStock;                    // part occurrence -> its stock
    std::set<tag_t> componentModeParts;                       // parts that model their stock as components
    std::map<tag_t, Routing::CharxMap> objectCharacteristics; // object -> its own characteristics
    std::map<tag_t, UString> routingLevels;                   // object -> the routing level it carries
    std::map<int, StockPreferences> preferences;              // item kind -> preferences
    // Part -> item kind -> the default stock its part table specifies.
    std::map<tag_t, std::map<int, Routing::CharxMap>> partDefaults;
    std::vector<tag_t> builders; // path-stock builders made
    // Size formulas a new builder starts with.
    std::string rectangularWidth = "50", rectangularHeight = "25";
    std::string flatOvalWidth = "60", flatOvalHeight = "30";
    double circularDiameter = 25.0;
    // The section rotations (degrees) a new builder starts with, as its stored settings keep them.
    double rectangularRotation = 0.0, flatOvalRotation = 0.0;
    int initialMethod = 0;
    // The temporary-display label of each path-stock builder's preview bodies.
    std::map<tag_t, int> previewLabels;
    // Parts whose new stock does not merge with the stock it meets (StockQueries.hpp).
    std::set<tag_t> mergeRefused;
    // Every change of that setting (part, merging allowed), in order.
    std::vector<std::pair<tag_t, bool>> mergeSettings;
    // Stock data that define bundles, and objects flexed, by flex kind (bits).
    std::set<tag_t> bundles;
    std::map<tag_t, int> flexed;
    // Cross-section objects (Overstock.hpp): a stock's own, the ones of each stock data.
    std::map<tag_t, tag_t> stockSection;
    std::map<tag_t, std::vector<tag_t>> dataSections;
    // Stock data -> its anchors, in order; the anchor name the stock preferences prefer.
    std::map<tag_t, std::vector<tag_t>> anchors;
    std::string preferredAnchor;
    // The stock browser's host services (StockBrowserBuilder.hpp): each Replace Stock request's
    // stocks, and each part whose unused stock data were asked to go, in order.
    std::vector<std::vector<tag_t>> replaceRequests;
    std::vector<tag_t> unusedDataRemovals;
    // Product-template part -> the template stock data it carries (ROUTE_FindWTXStockData).
    std::map<tag_t, tag_t> templateStockData;
};

StockState& stock();
// The component that stands for the stock (Routing::GetSlaveComponent for the host's own use), or null.
tag_t SlaveComponentOf(tag_t stock);
// The stock data, in creation order, that agree with the characteristics.
std::vector<const Routing::StockData*> AgreeingStockData(const Routing::CharxMap& charx);

} // namespace Velt::host
