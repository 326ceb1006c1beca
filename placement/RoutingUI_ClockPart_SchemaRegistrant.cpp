// The schema "Velt::RoutingUI::ClockPart": one class (attributes 0x80000000 to 0x8000000F, the
// class 0x80000010).
#include "RoutingUI_ClockPart.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ClockPart")
VOXA_REGISTER_CLASS(ClockPart, VOXA_ATTRIBUTES_ClockPart)

} // namespace Velt::RoutingUI
