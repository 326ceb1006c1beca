/*
 * Reports the stock style through a journalled interface, reading the same shared state as
 * ROUTE_ask_prefs_stock_style.
 */
#include "prefs/RoutingPathPreferencesState.hpp"
#include "prefs/RoutingStockPreferences.hpp"

namespace Velt::Preferences {

RoutingStock* RoutingStock::Get() {
    static RoutingStock preferences;
    return &preferences;
}

int RoutingStockInterface::GetStockStyle(RoutingStock*, int* style) {
    return Invoke("GetStockStyle", {}, [&] {
        // Refused before the read, because the value is written through this pointer and then
        // taken back from it for the result.
        if (!style)
            return 1;
        *style = host::routingPathPreferences().stockStyle;
        Result(static_cast<long long>(*style));
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration routingStock("Preferences.RoutingStock",
                                        [] { return new RoutingStockInterface(); });
} // namespace

} // namespace Velt::Preferences
