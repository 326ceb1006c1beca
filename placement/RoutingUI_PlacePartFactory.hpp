// Makes a Place Part dialog object outside the framework's command road.
#pragma once

#include "RoutingUI_PlacePart.hpp"

namespace Velt::RoutingUI {

struct PlacePartFactory {
    // A new Place Part through the host's object factory, initialised without a request (which
    // raises "Missing Drag Data!"): the object goes with the error, nothing is left.
    static PlacePart* Create();
};

} // namespace Velt::RoutingUI
