// Test control of the stock-transition family: the routing application's current tile.
#pragma once

#include <string>

namespace hostsim {

class StockTransitions {
public:
    // The tile ROUTE_ask_current_tile names.
    void setTile(const std::string& tile);
    // The tile the last path finder sought its paths in; empty before any.
    std::string soughtTile() const;
};

// Restores the family's just-loaded state (hostsim::Host::reset).
void ResetStockTransitionFamilies();

} // namespace hostsim
