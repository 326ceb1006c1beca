/*
 * Builds the stock transition builder from the part and the object list that CreateForObjects
 * hands to the factory as a vector.
 */
#include "routing/RouteManager.hpp"
#include "routing/StockTransitionBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateStockTransitionBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateStockTransitionBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new StockTransitionBuilder(part, list); });
}

} // namespace Velt::Routing
