/*
 * Changes the display style of the stocks a user picked, directly or through the segments that
 * carry them. The builder owns a collector for the picks, takes the style through its bound value,
 * and at commit turns the picks into a list of stocks, checks that list and then restyles it
 * through SetStockStyle.
 */
#include "geom/Geometry.hpp"
#include "routing/Overstock.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockStyleBuilder.hpp"

#include <algorithm>
#include <string>

namespace Velt::Routing {

namespace {

bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }

} // namespace

bool CanShowStockInStyle(tag_t stock, int style) {
    // Style 0 and non-circular overstock need no drawn cross section; for the rest, the stock data
    // must hold one in the requested style.
    if (style == 0 || IsNonCircularOverstock(stock))
        return true;
    const tag_t data = GetStockData(stock);
    return data != NULL_TAG && AskStyledCross(data, style) != NULL_TAG;
}

StockStyleBuilder::StockStyleBuilder(tag_t part, const std::vector<tag_t>& objects) : m_part(part) {
    OM::AdoptHostObject(this);
    m_selection = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
}

StockStyleBuilder::~StockStyleBuilder() {
    // The collector is looked up by tag rather than kept as a pointer, so one that has already
    // been deleted is not deleted twice.
    if (OM::Object* selection = OM::ObjectOfTag(m_selection))
        OM::DeleteObject(selection);
}

RouteObjectCollectorBuilder* StockStyleBuilder::GetStockSelection() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_selection));
}

std::vector<tag_t> StockStyleBuilder::GetStocks() const {
    std::vector<tag_t> stocks;
    // A stock can be reached more than once, by itself and through several segments. It is kept at
    // its first place: picking stock 7 and then a segment with stocks 7 and 8 gives 7, 8.
    const auto add = [&](tag_t stock) {
        if (std::find(stocks.begin(), stocks.end(), stock) == stocks.end())
            stocks.push_back(stock);
    };
    const RouteObjectCollectorBuilder* selection = GetStockSelection();
    for (tag_t object : selection ? selection->GetObjects() : std::vector<tag_t>{}) {
        if (Geom::Find<ROUTE_stock>(object))
            add(object);
        else if (IsSegment(object))
            for (tag_t stock : host::routing().segments.at(object).stocks)
                add(stock);
    }
    return stocks;
}

int StockStyleBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const RouteObjectCollectorBuilder* selection = GetStockSelection();
    // GetStocks passes over objects that are neither stock nor segment, so they must be refused
    // here or a bad pick would go unnoticed.
    for (tag_t object : selection ? selection->GetObjects() : std::vector<tag_t>{})
        if (!Geom::Find<ROUTE_stock>(object) && !IsSegment(object))
            return Geom::BadObjectCode;
    const std::vector<tag_t> stocks = GetStocks();
    // This also covers picks that consist of segments without stocks, not just an empty selection.
    if (stocks.empty())
        return ROUTE_ERR_NO_STOCK_TO_STYLE;
    // Every stock is checked before the first is changed: a refusal leaves all as they were. The
    // builder restyles the stocks of its own part only.
    for (tag_t stock : stocks)
        if (Geom::Find<ROUTE_stock>(stock)->Part() != m_part)
            return Geom::BadObjectCode;
    for (tag_t stock : stocks)
        if (!CanShowStockInStyle(stock, m_style))
            return ROUTE_ERR_NO_CROSS_SECTION_FOR_STYLE;
    for (tag_t stock : stocks)
        SetStockStyle(stock, m_style);
    host::Touch();
    return 0;
}

JAX_BUILDER* StockStyleBuilder::AskSubBuilder(const char* attribute) {
    // A null attribute is treated as an empty name and, like other names, answers the builder
    // itself.
    if (std::string(attribute ? attribute : "") == "m_routeSelectionStock")
        return GetStockSelection();
    return this;
}

bool StockStyleBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (std::string(name ? name : "") != "enumStockStyle")
        return false;
    if (value)
        *value = m_style;
    return true;
}

bool StockStyleBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (std::string(name ? name : "") != "enumStockStyle")
        return false;
    const int* style = std::get_if<int>(&value);
    // Styles 0 to 2 are accepted. A refused value leaves m_style as it was.
    if (!style || *style < 0 || *style > 2)
        return false;
    m_style = *style;
    return true;
}

} // namespace Velt::Routing
