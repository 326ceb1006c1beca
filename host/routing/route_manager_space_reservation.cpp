/*
 * Creates a space reservation builder over the given objects, which CreateForObjects passes to the
 * factory as a vector.
 */
#include "routing/RouteManager.hpp"
#include "routing/SpaceReservationBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateSpaceReservationBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateSpaceReservationBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new SpaceReservationBuilder(part, list); });
}

} // namespace Velt::Routing
