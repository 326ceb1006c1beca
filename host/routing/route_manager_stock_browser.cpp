/*
 * Supplies CreateFor with a factory for the stock browser builder, which needs nothing but the
 * part.
 */
#include "routing/RouteManager.hpp"
#include "routing/StockBrowserBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateStockBrowserBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateStockBrowserBuilder", part, builder,
                     [&] { return new StockBrowserBuilder(part); });
}

} // namespace Velt::Routing
