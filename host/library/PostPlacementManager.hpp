// The host's post placement: once a connection between a placed part and the routing model is
// made, the manager takes it over and runs the post placement its parts ask for.
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {

class PostPlacementManager {
public:
    // Takes over the new connection (the host keeps each one it took, in order).
    static void HandleConnectionPostPlacement(tag_t connection);
};

} // namespace Velt::Routing
