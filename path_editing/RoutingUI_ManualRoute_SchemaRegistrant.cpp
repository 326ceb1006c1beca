// The schema "Velt::RoutingUI::ManualRoute": one class (attributes 0x80000000 to 0x80000007, the
// class 0x80000008), which also exports ThisClassId.
#include "RoutingUI_ManualRoute.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ManualRoute")
VOXA_REGISTER_CLASS(ManualRoute, VOXA_ATTRIBUTES_ManualRoute)
VOXA_THIS_CLASS_ID(ManualRoute)

} // namespace Velt::RoutingUI
