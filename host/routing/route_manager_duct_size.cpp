/*
 * Creates a duct size calculator builder over the given objects; CreateForObjects takes the raw
 * array and hands the factory a vector.
 */
#include "routing/DuctSizeCalculatorBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateDuctSizeCalculatorBuilder(tag_t part, int count, const tag_t* objects,
                                                  tag_t* builder) {
    return CreateForObjects(
        "CreateDuctSizeCalculatorBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new DuctSizeCalculatorBuilder(part, list); });
}

} // namespace Velt::Routing
