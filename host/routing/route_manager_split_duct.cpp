/*
 * Hands CreateFor a factory for split duct builders, so construction is left to that shared call.
 */
#include "routing/RouteManager.hpp"
#include "routing/SplitDuct.hpp"

namespace Velt::Routing {

int RouteManager::CreateSplitDuctBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateSplitDuctBuilder", part, builder, [&] { return new SplitDuctBuilder(part); });
}

} // namespace Velt::Routing
