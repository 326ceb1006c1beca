/*
 * Leaves creation of the watertight fittings builder to CreateFor, passing a factory that captures
 * just the part.
 */
#include "routing/RouteManager.hpp"
#include "routing/WatertightFittingsBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateWatertightFittingsBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateWatertightFittingsBuilder", part, builder,
                     [&] { return new WatertightFittingsBuilder(part); });
}

} // namespace Velt::Routing
