/*
 * Creates a discontinuity removal builder whose initial selection is the given objects, passed as
 * a vector by CreateForObjects.
 */
#include "routing/RemoveDiscontinuityBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateRemoveDiscontinuityBuilder(tag_t part, int count, const tag_t* objects,
                                                   tag_t* builder) {
    return CreateForObjects(
        "CreateRemoveDiscontinuityBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new RemoveDiscontinuityBuilder(part, list); });
}

} // namespace Velt::Routing
