/*
 * Creates a connect path builder, adopting it as a host object inside the factory before CreateFor
 * receives it.
 */
#include "routing/ConnectPathBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateConnectPathBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateConnectPathBuilder", part, builder, [&] {
        auto* made = new ConnectPathBuilder(part);
        OM::AdoptHostObject(made);
        return made;
    });
}

} // namespace Velt::Routing
