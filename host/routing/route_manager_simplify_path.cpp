/*
 * Creates a simplify path builder over the given objects, which CreateForObjects passes to the
 * factory as a vector.
 */
#include "routing/RouteManager.hpp"
#include "routing/SimplifyPathBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateSimplifyPathBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateSimplifyPathBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new SimplifyPathBuilder(part, list); });
}

} // namespace Velt::Routing
