// The schema "Velt::RoutingUI::AssignCornerUI": one class (attributes 0x80000000 to 0x8000000B,
// the class 0x8000000C).
#include "RoutingUI_AssignCornerUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::AssignCornerUI")
VOXA_REGISTER_CLASS(AssignCornerUI, VOXA_ATTRIBUTES_AssignCornerUI)

} // namespace Velt::RoutingUI
