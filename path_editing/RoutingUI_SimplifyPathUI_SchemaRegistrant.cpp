// The schema "Velt::RoutingUI::SimplifyPathUI": one class (the attribute 0x80000000, the class
// 0x80000001).
#include "RoutingUI_SimplifyPathUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SimplifyPathUI")
VOXA_REGISTER_CLASS(SimplifyPathUI, VOXA_ATTRIBUTES_SimplifyPathUI)

} // namespace Velt::RoutingUI
