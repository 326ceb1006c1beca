/*
 * Creates the corner assignment builder by handing CreateFor the call's name, the part and a
 * factory lambda.
 */
#include "routing/AssignCornerBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateAssignCornerBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateAssignCornerBuilder", part, builder,
                     [&] { return new AssignCornerBuilder(part); });
}

} // namespace Velt::Routing
