// The schema "Velt::RoutingUI::PlacePartTools": the blocks Place Part is built from, in this
// order: PlacePartOptions (24 attributes), OptionalRequiredCharx (9), PlacementSolutions (9),
// ClickNotifier (0), SpecifyItem (6), RoutePlacePartSelection (0). Attribute tags run through
// the schema from 0x80000000 (OptionalRequiredCharx 0x80000018 to 0x80000020); the schema's 48
// attributes put the class tags at 0x80000030 plus the class's place in the order.
#include "RoutingUI_OptionalRequiredCharx.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::PlacePartTools")
VOXA_REGISTER_CLASS(OptionalRequiredCharx, VOXA_ATTRIBUTES_OptionalRequiredCharx)

} // namespace Velt::RoutingUI
