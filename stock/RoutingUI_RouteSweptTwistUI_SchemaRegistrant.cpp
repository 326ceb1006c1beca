// The schema "Velt::RoutingUI::RouteSweptTwistUI": one class (attributes 0x80000000 to 0x80000006,
// the last two with their tags swapped; the class 0x80000007).
#include "RoutingUI_RouteSweptTwistUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::RouteSweptTwistUI")
VOXA_REGISTER_CLASS(RouteSweptTwistUI, VOXA_ATTRIBUTES_RouteSweptTwistUI)

} // namespace Velt::RoutingUI
