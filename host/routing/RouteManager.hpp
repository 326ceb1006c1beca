// The route manager: the host service that makes the routing builders of a command, and its
// journalled interface "Routing.RouteManager". Each operation takes the manager first.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::Routing {

class RouteManager {
public:
    static RouteManager* Get();
};

class RouteManagerInterface : public JAM::JournalledInterface {
public:
    RouteManagerInterface() : JAM::JournalledInterface("Routing.RouteManager") {}
    // A new path-stock builder for the part into *builder; a null output answers 1.
    int CreatePathStockBuilder(RouteManager* manager, tag_t part, tag_t* builder);
};

} // namespace Velt::Routing
