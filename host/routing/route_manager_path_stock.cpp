/*
 * Creates a path stock builder for a part through CreateFor.
 */
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreatePathStockBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreatePathStockBuilder", part, builder,
                     [&] { return Routing::CreatePathStockBuilder(part); });
}

} // namespace Velt::Routing
