// The schema "Velt::RoutingUI::SpaceReservationUI": one class (attributes 0x80000000 to
// 0x80000003, the class 0x80000004).
#include "RoutingUI_SpaceReservationUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SpaceReservationUI")
VOXA_REGISTER_CLASS(SpaceReservationUI, VOXA_ATTRIBUTES_SpaceReservationUI)

} // namespace Velt::RoutingUI
