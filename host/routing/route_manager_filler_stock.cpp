/*
 * Creates a filler stock builder from the object list that CreateForObjects passes to the factory.
 */
#include "routing/FillerStockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateFillerStockBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateFillerStockBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new FillerStockBuilder(part, list); });
}

} // namespace Velt::Routing
