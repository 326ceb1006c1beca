/*
 * Passes the caller's objects through CreateForObjects, whose factory receives them as a vector
 * and builds the stock builder from it.
 */
#include "routing/RouteManager.hpp"
#include "routing/StockBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateStockBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects("CreateStockBuilder", part, count, objects, builder,
                            [&](const std::vector<tag_t>& list) { return new StockBuilder(part, list); });
}

} // namespace Velt::Routing
