/*
 * Finds the stocks that meet at one control point and keeps the list of stocks picked for a cope.
 * CopeStocks takes a snapshot at construction, which its names and labels read; CopeStockList is
 * sized first, then filled by index, and read back without nulls or repeats.
 */
#include "routing/CopeStocks.hpp"
#include "routing/Overstock.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>

namespace Velt::Routing {

CopeStocks::CopeStocks(tag_t controlPoint) : m_controlPoint(controlPoint) {
    if (Geom::Find<ROUTE_control_point>(controlPoint)) {
        const std::vector<tag_t> at = host::StocksAt(controlPoint);
        m_stocks.insert(at.begin(), at.end());
    }
}

UString CopeStocks::Name(tag_t stock) const {
    return Contains(stock) ? CommonStockUtils::StockName(stock) : UString();
}

UString CopeStocks::Label(tag_t stock) const {
    auto found = m_stocks.find(stock);
    if (found == m_stocks.end())
        return {};
    // The place is one-based in ascending tag order: with stocks 17, 25 and 40, stock 25 gets
    // place 2. It keeps labels apart when two stocks share a name.
    const long place = std::distance(m_stocks.begin(), found) + 1;
    return UString::format("%s ( %ld )", Name(stock).c_str(), place);
}

void CopeStocks::LabelMap(CopeLabelMap& map) const {
    map.clear();
    for (tag_t stock : m_stocks)
        map.emplace(Label(stock), stock);
}

void CopeStockList::SetLength(int length) { m_entries.resize(static_cast<std::size_t>(std::max(length, 0))); }

bool CopeStockList::Set(int index, tag_t stock) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return false;
    m_entries[static_cast<std::size_t>(index)] = stock;
    return true;
}

std::set<tag_t> CopeStockList::Listed() const {
    std::set<tag_t> listed(m_entries.begin(), m_entries.end());
    listed.erase(NULL_TAG);
    return listed;
}

// Keeps the first appearance of each stock: entries 40, null, 17, 40 give 40, 17.
std::vector<tag_t> CopeStockList::Ordered() const {
    std::vector<tag_t> ordered;
    for (tag_t stock : m_entries) {
        if (stock != NULL_TAG && std::find(ordered.begin(), ordered.end(), stock) == ordered.end())
            ordered.push_back(stock);
    }
    return ordered;
}

} // namespace Velt::Routing
