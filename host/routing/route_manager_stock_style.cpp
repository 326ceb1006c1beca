/*
 * Makes the two builders for the look of stock: the style builder works on a list of objects and
 * goes through CreateForObjects, the color builder needs just the part.
 */
#include "routing/RouteManager.hpp"
#include "routing/StockColorBuilder.hpp"
#include "routing/StockStyleBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateStockStyleBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateStockStyleBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new StockStyleBuilder(part, list); });
}

int RouteManager::CreateStockColorBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateStockColorBuilder", part, builder, [&] { return new StockColorBuilder(part); });
}

} // namespace Velt::Routing
