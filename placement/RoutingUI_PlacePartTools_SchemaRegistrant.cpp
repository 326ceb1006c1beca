// The schema "Velt::RoutingUI::PlacePartTools", 48 attributes, its classes in this order:
// PlacePartOptions (24 attributes, 0x80000000-0x80000017; class 0x80000030), OptionalRequiredCharx
// (9, 0x80000018-0x80000020; 0x80000031), PlacementSolutions (9, 0x80000021-0x80000029;
// 0x80000032), ClickNotifier (none; 0x80000033), SpecifyItem (6, 0x8000002A-0x8000002F;
// 0x80000034), RoutePlacePartSelection (none; 0x80000035).
#include "RoutingUI_ClickNotifier.hpp"
#include "RoutingUI_OptionalRequiredCharx.hpp"
#include "RoutingUI_PlacePartOptions.hpp"
#include "RoutingUI_PlacementSolutions.hpp"
#include "RoutingUI_RoutePlacePartSelection.hpp"
#include "RoutingUI_SpecifyItem.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::PlacePartTools")
VOXA_REGISTER_CLASS(PlacePartOptions, VOXA_ATTRIBUTES_PlacePartOptions)
VOXA_REGISTER_CLASS(OptionalRequiredCharx, VOXA_ATTRIBUTES_OptionalRequiredCharx)
VOXA_REGISTER_CLASS(PlacementSolutions, VOXA_ATTRIBUTES_PlacementSolutions)
VOXA_REGISTER_CLASS(ClickNotifier, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(SpecifyItem, VOXA_ATTRIBUTES_SpecifyItem)
VOXA_REGISTER_CLASS(RoutePlacePartSelection, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI
