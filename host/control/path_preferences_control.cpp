#include "control/PathPreferencesControl.hpp"

#include "prefs/RoutingPathPreferencesState.hpp"

namespace hostsim {

void PathPreferences::setDownDirection(const Velt::Math::Vector3& down) {
    Velt::host::routingPathPreferences().down = down;
}

void PathPreferences::setDefaultStockOffsetExpression(const std::optional<std::string>& text) {
    Velt::host::routingPathPreferences().defaultStockOffsetExpression = text;
}

void PathPreferences::setStockStyle(int style) { Velt::host::routingPathPreferences().stockStyle = style; }

} // namespace hostsim
