// The schema "Velt::RoutingUI::PlacePartTools" registers, in this order: PlacePartOptions (24
// attributes), OptionalRequiredCharx (9), PlacementSolutions (9), ClickNotifier (0), SpecifyItem
// (6) and RoutePlacePartSelection (0): 48 attributes 0x80000000 to 0x8000002F, classes from
// 0x80000030.
#include "RoutingUI_PlacePartOptions.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::PlacePartTools")
VOXA_REGISTER_CLASS(PlacePartOptions, VOXA_ATTRIBUTES_PlacePartOptions)

} // namespace Velt::RoutingUI
