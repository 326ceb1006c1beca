// The schema "Velt::RoutingUI::RouteSweptFoldUI": one class (attributes 0x80000000 to 0x80000011,
// the class 0x80000012).
#include "RoutingUI_RouteSweptFoldUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::RouteSweptFoldUI")
VOXA_REGISTER_CLASS(RouteSweptFoldUI, VOXA_ATTRIBUTES_RouteSweptFoldUI)

} // namespace Velt::RoutingUI
