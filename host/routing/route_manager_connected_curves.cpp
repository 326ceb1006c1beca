/*
 * Creates a connected curves builder, adopted as a host object inside the factory before it is
 * returned to CreateFor.
 */
#include "routing/ConnectedCurvesBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateConnectedCurvesBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateConnectedCurvesBuilder", part, builder, [&] {
        auto* made = new ConnectedCurvesBuilder(part);
        OM::AdoptHostObject(made);
        return made;
    });
}

} // namespace Velt::Routing
