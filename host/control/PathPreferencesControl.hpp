// Test control of the routing path preferences: the down direction and the application view's
// default stock-offset expression.
#pragma once

#include "base/Types.hpp"

#include <optional>
#include <string>

namespace hostsim {

class PathPreferences {
public:
    // In work-part coordinates; (0, 0, -1) after a reset.
    void setDownDirection(const Velt::Math::Vector3& down);
    // None (the state after a reset): the application view names no expression.
    void setDefaultStockOffsetExpression(const std::optional<std::string>& text);
    // ROUTE_ask_prefs_stock_style: 1 after a reset.
    void setStockStyle(int style);
};

} // namespace hostsim
