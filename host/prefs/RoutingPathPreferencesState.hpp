// Internal state of the routing path preferences, shared with the test-control API. Not for
// library code.
#pragma once

#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Corners.hpp"

#include <map>
#include <optional>
#include <string>

namespace Velt::host {

struct RoutingPathPreferencesState {
    Math::Vector3 down{0.0, 0.0, -1.0};
    std::optional<std::string> defaultStockOffsetExpression;
    // The direction object handed out for each part, reused while it stands for the down direction.
    std::map<tag_t, tag_t> downDirections;
    // The corner assigned where a path turns (a miter after a reset), and the bend method last
    // written (0 radius, 1 ratio to diameter, 2 bend radius table).
    ROUTE_corner_pref_s corner{1, false, 0.0, 0.0, ""};
    int bendMethod = 0;
    // ROUTE_ask_prefs_stock_style.
    int stockStyle = 1;
};

RoutingPathPreferencesState& routingPathPreferences();

} // namespace Velt::host
