/*
 * Creates an instance name lookup builder for a part, through CreateFor and a factory lambda.
 */
#include "routing/InstanceNameLookupBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateInstanceNameLookupBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateInstanceNameLookupBuilder", part, builder,
                     [&] { return new InstanceNameLookupBuilder(part); });
}

} // namespace Velt::Routing
