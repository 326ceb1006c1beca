/*
 * Every call reads or writes the one shared stock-transition state, so a reset, which assigns a
 * fresh state, clears tile and sought tile together.
 */
#include "control/stock_transition_control.hpp"
#include "routing/StockTransitionState.hpp"

namespace hostsim {

void StockTransitions::setTile(const std::string& tile) { Velt::host::stockTransitions().tile = tile; }

std::string StockTransitions::soughtTile() const { return Velt::host::stockTransitions().soughtTile; }

void ResetStockTransitionFamilies() { Velt::host::stockTransitions() = Velt::host::StockTransitionState{}; }

} // namespace hostsim
