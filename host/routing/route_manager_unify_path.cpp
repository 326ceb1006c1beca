/*
 * Gives CreateForObjects the factory for the unify path builder, which is constructed from the
 * part and the vector of objects.
 */
#include "routing/RouteManager.hpp"
#include "routing/UnifyPathBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateUnifyPathBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects("CreateUnifyPathBuilder", part, count, objects, builder,
                            [&](const std::vector<tag_t>& list) { return new UnifyPathBuilder(part, list); });
}

} // namespace Velt::Routing
