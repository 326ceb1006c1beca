// Stock transitions: a stock laid along one continuous run of segments between two stocks, whose
// profile runs from the cross section of the stock at the run's start to the cross section of the
// stock at its end. Each profile starts at an origin curve of its end's cross-section loop and runs
// along the loop's order from it or against it. Laid by committing a
// Routing::StockTransitionBuilder (StockTransitionBuilder.hpp).
#pragma once

#include "base/Types.hpp"
#include "library/Characteristics.hpp"
#include "routing/Route.hpp"

namespace Velt::host {
struct StockTransitionAccess;
} // namespace Velt::host

namespace Velt::Routing {

class StockTransition : public ROUTE_stock {
public:
    StockTransition(tag_t part, const ROUTE_cross_section& section)
        : ROUTE_stock(part, section, StockKind::Stock) {}
    // The stocks the transition runs between (kept as tags once deleted).
    tag_t GetStartStock() const { return m_startStock; }
    tag_t GetEndStock() const { return m_endStock; }
    // The position of each profile's origin curve in its end's cross-section loop.
    int GetStartOriginIndex() const { return m_startOrigin; }
    int GetEndOriginIndex() const { return m_endOrigin; }
    // Whether each profile runs along the loop's order from its origin curve (false: against it).
    bool GetStartDirectionFlag() const { return m_startAlong; }
    bool GetEndDirectionFlag() const { return m_endAlong; }
    // The characteristics of the stock part it was laid as (empty: none chosen).
    const CharxMap& GetCharacteristics() const { return m_characteristics; }

private:
    friend struct host::StockTransitionAccess;
    tag_t m_startStock = NULL_TAG;
    tag_t m_endStock = NULL_TAG;
    int m_startOrigin = 0;
    int m_endOrigin = 0;
    bool m_startAlong = true;
    bool m_endAlong = true;
    CharxMap m_characteristics;
};

// Whether the object is a stock transition (of the class or a subclass); false for another tag.
bool IsStockTransition(tag_t object);

} // namespace Velt::Routing
