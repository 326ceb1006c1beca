// The schema "Velt::RoutingUI::CornerTypeUI" (attributes 0x80000000 to 0x80000017, the class
// 0x80000018).
#include "RoutingUI_CornerTypeUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CornerTypeUI")
VOXA_REGISTER_CLASS(CornerTypeUI, VOXA_ATTRIBUTES_CornerTypeUI)

} // namespace Velt::RoutingUI
