/*
 * Reads and writes the host's routing preferences in place, so a test can arrange what other code
 * reads there and look at what it left. The path preferences, the application view, the port
 * connections and the bend tables each have a state object of their own, and a method here goes
 * straight to one of them. No copy is kept in between, so a value set here shows in the next read.
 */
#include "control/PathPreferencesControl.hpp"

#include "prefs/BendTablesState.hpp"
#include "prefs/PathAppViewState.hpp"
#include "prefs/RoutingPathPreferencesState.hpp"
#include "routing/PortConnectionState.hpp"

namespace hostsim {

void PathPreferences::setDownDirection(const Velt::Math::Vector3& down) {
    Velt::host::routingPathPreferences().down = down;
}

// An empty optional is stored as it is, so no expression stays distinct from an expression with
// empty text.
void PathPreferences::setDefaultStockOffsetExpression(const std::optional<std::string>& text) {
    Velt::host::routingPathPreferences().defaultStockOffsetExpression = text;
}

void PathPreferences::setStockStyle(int style) { Velt::host::routingPathPreferences().stockStyle = style; }

void PathPreferences::setCornerPreference(const ROUTE_corner_pref_s& corner) {
    Velt::host::routingPathPreferences().corner = corner;
}

ROUTE_corner_pref_s PathPreferences::cornerPreference() const {
    return Velt::host::routingPathPreferences().corner;
}

int PathPreferences::bendMethod() const { return Velt::host::routingPathPreferences().bendMethod; }

void PathPreferences::setCornerMask(int mask) { Velt::host::pathAppView().cornerMask = mask; }

void PathPreferences::setDelayAssemblyConstraints(bool delayed) {
    Velt::host::portConnections().delayAssemblyConstraints = delayed;
}

// A second call with the same path replaces the earlier text.
void PathPreferences::bendTableFile(const std::string& path, const std::string& text) {
    Velt::host::bendTables().files[path] = text;
}

// A null list and a list without tables both give an empty result. The names are copies, so they
// outlive the list.
std::vector<std::string> PathPreferences::appViewBendTables() const {
    std::vector<std::string> names;
    if (const ROUTE_table_list_s* list = Velt::host::bendTables().appViewList) {
        for (const auto& table : list->tables)
            names.push_back(table.name);
    }
    return names;
}

} // namespace hostsim
