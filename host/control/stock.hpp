// Test control of stock data, object characteristics, the stock preferences and the path-stock
// builders.
#pragma once

#include "library/Characteristics.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/StockData.hpp"

#include <string>
#include <utility>
#include <vector>

namespace hostsim {

class Stock {
public:
    // Stock data of a part file (its full path must be known to the part files for a lookup to
    // find it, see PartFiles::setFullPath).
    tag_t data(const Velt::Routing::CharxMap& charx, const ROUTE_cross_section& section,
               const std::string& partName);
    // The template stock data a product-template part carries (ROUTE_FindWTXStockData).
    void setTemplateStockData(tag_t part, tag_t data);
    // The stock was laid from the stock data.
    void layFrom(tag_t stock, tag_t data);
    // A cross section of the stock data drawn for the style (1 or 2; 0 a centerline drawing),
    // outlined by the curves in loop order, after those defined before; overstock may lie on it.
    tag_t styledCross(tag_t stockData, int style, const std::vector<tag_t>& curves);
    // The stock's own cross section, drawn for the style by the curves (ROUTE_stock_ask_cross_section).
    tag_t setOwnCross(tag_t stock, int style, const std::vector<tag_t>& curves);
    // An anchor of the stock data, named (empty: unnamed), after those defined before.
    tag_t anchor(tag_t stockData, const std::string& name = "");
    // How a laid stock is shown and oriented (style Routing::NoStockStyle: in none; profile flag
    // 1: at the path end; rotation in radians; anchor null: none).
    void setStyle(tag_t stock, int style);
    void setOrientation(tag_t stock, bool flip, int profileFlag, double rotation);
    void setAnchor(tag_t stock, tag_t anchor);
    // The object's own characteristics ("Routing.ICharacteristic").
    void setCharacteristics(tag_t object, const Velt::Routing::CharxMap& charx);
    // The routing level the object carries (Routing::AskRoutingLevel; empty: none).
    void setRoutingLevel(tag_t object, const std::string& level);
    // The component stands for the stock (its slave component).
    void setComponentStock(tag_t component, tag_t stock);
    // The part models its stock as components (ROUTE_stock_in_component_mode).
    void setComponentMode(tag_t part, bool on = true);
    // What the preferences offer for a builder item kind (0 stock, 1 overstock, 2 filler,
    // 3 space reservation).
    void setPreferred(int itemKind, const Velt::Routing::CharxMap& charx);
    void setDefaults(int itemKind, const std::vector<Velt::Routing::CharxMap>& stocks);
    // The default stock of an item kind that the part's part table specifies.
    void setPartDefault(tag_t part, int itemKind, const Velt::Routing::CharxMap& charx);
    // What a new path-stock builder starts with.
    void setInitialMethod(int method);
    void setInitialSizes(double diameter, const std::string& rectangularWidth,
                         const std::string& rectangularHeight, const std::string& flatOvalWidth,
                         const std::string& flatOvalHeight);
    // The section rotations (degrees) a new path-stock builder starts with, as they stand in its
    // stored settings: the blocks show them as they are, outside one turn included.
    void setInitialRotations(double rectangular, double flatOval);
    // The path-stock builders made since the host started, oldest first (null once deleted).
    std::vector<Velt::Routing::PathStockBuilder*> builders() const;
    Velt::Routing::PathStockBuilder* lastBuilder() const;
    // The tag of the last one made, alive or destroyed since (NULL_TAG: none was made).
    tag_t lastBuilderTag() const;
    // Every change of a part's stock merge setting (ROUTE_stock_set_allow_merge): the part and
    // whether merging is then allowed, in order.
    const std::vector<std::pair<tag_t, bool>>& mergeSettings() const;
};

} // namespace hostsim
