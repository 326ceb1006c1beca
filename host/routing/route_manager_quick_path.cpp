/*
 * Creates a quick path builder for a part, leaving construction to MakeQuickPathBuilder.
 */
#include "routing/QuickPathBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateQuickPathBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateQuickPathBuilder", part, builder, [&] { return MakeQuickPathBuilder(part); });
}

} // namespace Velt::Routing
