// The schema "Velt::RoutingUI::CopeCorner": one class (attributes 0x80000000 to 0x80000004, the
// class 0x80000005).
#include "RoutingUI_CopeCorner.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CopeCorner")
VOXA_REGISTER_CLASS(CopeCorner, VOXA_ATTRIBUTES_CopeCorner)

} // namespace Velt::RoutingUI
