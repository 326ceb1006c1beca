#include "control/stock.hpp"

#include "control/hostsim.hpp"
#include "routing/StockState.hpp"

namespace hostsim {

using namespace Velt;
using host::stock;

tag_t Stock::data(const Routing::CharxMap& charx, const ROUTE_cross_section& section,
                  const std::string& partName) {
    const tag_t tag = OM::AdoptHostObject(new Routing::StockData(charx, section, partName));
    stock().stockData.push_back(tag);
    return tag;
}

void Stock::layFrom(tag_t laid, tag_t data) {
    if (!dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(laid)) ||
        !dynamic_cast<Routing::StockData*>(TAG_ask_pointer_of_tag(data)))
        throw ScriptError("layFrom needs a stock and stock data");
    stock().stockDataOf[laid] = data;
}

void Stock::setCharacteristics(tag_t object, const Routing::CharxMap& charx) {
    stock().objectCharacteristics[object] = charx;
}

void Stock::setComponentStock(tag_t component, tag_t laid) { stock().componentStock[component] = laid; }

void Stock::setPreferred(int itemKind, const Routing::CharxMap& charx) {
    stock().preferences[itemKind].preferred = charx;
}

void Stock::setDefaults(int itemKind, const std::vector<Routing::CharxMap>& stocks) {
    stock().preferences[itemKind].defaults = stocks;
}

void Stock::setPartDefault(tag_t part, int itemKind, const Routing::CharxMap& charx) {
    stock().partDefaults[part][itemKind] = charx;
}

void Stock::setInitialMethod(int method) { stock().initialMethod = method; }

void Stock::setInitialSizes(double diameter, const std::string& rectangularWidth,
                            const std::string& rectangularHeight, const std::string& flatOvalWidth,
                            const std::string& flatOvalHeight) {
    auto& s = stock();
    s.circularDiameter = diameter;
    s.rectangularWidth = rectangularWidth;
    s.rectangularHeight = rectangularHeight;
    s.flatOvalWidth = flatOvalWidth;
    s.flatOvalHeight = flatOvalHeight;
}

std::vector<Routing::PathStockBuilder*> Stock::builders() const {
    std::vector<Routing::PathStockBuilder*> out;
    for (tag_t tag : stock().builders)
        out.push_back(dynamic_cast<Routing::PathStockBuilder*>(TAG_ask_pointer_of_tag(tag)));
    return out;
}

tag_t Stock::lastBuilderTag() const { return stock().builders.empty() ? NULL_TAG : stock().builders.back(); }

const std::vector<std::pair<tag_t, bool>>& Stock::mergeSettings() const { return stock().mergeSettings; }

Routing::PathStockBuilder* Stock::lastBuilder() const {
    const auto all = builders();
    return all.empty() ? nullptr : all.back();
}

} // namespace hostsim
