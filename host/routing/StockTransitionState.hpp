// Internal state of the stock-transition family, shared with the test-control API. Not for
// library code.
#pragma once

#include <string>

namespace Velt::host {

struct StockTransitionState {
    // The routing application's current tile (ROUTE_ask_current_tile).
    std::string tile = "Mechanical";
    // The tile the last path finder sought its paths in (PathFinder::BuildPaths).
    std::string soughtTile;
};

StockTransitionState& stockTransitions();

} // namespace Velt::host
