// The schema "Velt::RoutingUI::LockPartUI": one class (attributes 0x80000000 to 0x8000000A, the
// class 0x8000000B).
#include "RoutingUI_LockPartUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::LockPartUI")
VOXA_REGISTER_CLASS(LockPartUI, VOXA_ATTRIBUTES_LockPartUI)

} // namespace Velt::RoutingUI
