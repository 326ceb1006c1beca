// The schema "Velt::RoutingUI::PlacePart": one class (attributes 0x80000000 to 0x8000000B, the class
// 0x8000000C).
#include "RoutingUI_PlacePart.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::PlacePart")
VOXA_REGISTER_CLASS(PlacePart, VOXA_ATTRIBUTES_PlacePart)

} // namespace Velt::RoutingUI
