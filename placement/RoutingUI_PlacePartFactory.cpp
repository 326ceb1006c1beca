/*
 * Implements the factory with one call that passes the class id to the host's object factory.
 */
#include "RoutingUI_PlacePartFactory.hpp"

namespace Velt::RoutingUI {

PlacePart* PlacePartFactory::Create() { return Glue::CreateWithFactory<PlacePart>(PlacePartClassId); }

} // namespace Velt::RoutingUI
