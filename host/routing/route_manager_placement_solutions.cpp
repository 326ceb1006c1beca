/*
 * Creates a placement solutions builder for a part, through CreateFor and a factory lambda.
 */
#include "routing/PlacementSolutionsBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreatePlacementSolutionsBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreatePlacementSolutionsBuilder", part, builder,
                     [&] { return new PlacementSolutionsBuilder(part); });
}

} // namespace Velt::Routing
