// The session's stock preferences as their journalled interface "Preferences.RoutingStock" offers
// them: the style new and restyled stock is shown in (the same preference
// ROUTE_ask_prefs_stock_style answers).
#pragma once

#include "journal/JAM.hpp"

namespace Velt::Preferences {

class RoutingStock {
public:
    static RoutingStock* Get();
};

class RoutingStockInterface : public JAM::JournalledInterface {
public:
    RoutingStockInterface() : JAM::JournalledInterface("Preferences.RoutingStock") {}
    // The preferred stock style (0 Centerline, 1 Simple Solid, 2 Detailed Solid) into *style. A
    // null output answers 1.
    int GetStockStyle(RoutingStock* preferences, int* style);
};

} // namespace Velt::Preferences
