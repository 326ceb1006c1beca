// "Routing.RouteManager": creates the routing builders for a part and the objects a command
// starts with. Each operation answers 0 and the new builder's tag, or a non-zero status.
#pragma once

#include "journal/JAM.hpp"

namespace Velt::Routing {

class RouteManager : public JAM::JournalledInterface {
public:
    RouteManager() : JAM::JournalledInterface("Routing.RouteManager") {}
    // A path-stock builder of the part; a null output answers 1.
    int CreatePathStockBuilder(tag_t part, tag_t* builder);
    int CreateDeleteObjectsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    int CreateInfoObjectsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
};

} // namespace Velt::Routing
