/*
 * Creates an edit characteristics builder over the given objects; CreateForObjects takes the raw
 * array and hands the factory a vector.
 */
#include "routing/EditCharacteristicsBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateEditCharacteristicsBuilder(tag_t part, int count, const tag_t* objects,
                                                   tag_t* builder) {
    return CreateForObjects(
        "CreateEditCharacteristicsBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new EditCharacteristicsBuilder(part, list); });
}

} // namespace Velt::Routing
