// The schema "Velt::RoutingUI::ForceValid" (attributes 0x80000000 to 0x80000004, the class
// 0x80000005).
#include "RoutingUI_ForceValid.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ForceValid")
VOXA_REGISTER_CLASS(ForceValid, VOXA_ATTRIBUTES_ForceValid)

} // namespace Velt::RoutingUI
