// Test control of the routing path preferences: the down direction and the application view's
// default stock-offset expression.
#pragma once

#include "base/Types.hpp"
#include "routing/Corners.hpp"

#include <optional>
#include <string>
#include <vector>

namespace hostsim {

class PathPreferences {
public:
    // In work-part coordinates; (0, 0, -1) after a reset.
    void setDownDirection(const Velt::Math::Vector3& down);
    // None (the state after a reset): the application view names no expression.
    void setDefaultStockOffsetExpression(const std::optional<std::string>& text);
    // ROUTE_ask_prefs_stock_style: 1 after a reset.
    void setStockStyle(int style);
    // The corner that turns of new paths get (a miter after a reset), and the bend method
    // "Preferences.RoutingPath" wrote last.
    void setCornerPreference(const ROUTE_corner_pref_s& corner);
    ROUTE_corner_pref_s cornerPreference() const;
    int bendMethod() const;
    // The application view's corner bits (ROUTE_ask_app_view_corners; 63 after a reset).
    void setCornerMask(int mask);
    // Whether the session delays assembly constraints ("Update"; not after a reset).
    void setDelayAssemblyConstraints(bool delayed);
    // A bend radius table file the stand-in reads by that path; the application view's bend
    // table list (null when none) and the names of its tables.
    void bendTableFile(const std::string& path, const std::string& text);
    std::vector<std::string> appViewBendTables() const;
};

} // namespace hostsim
