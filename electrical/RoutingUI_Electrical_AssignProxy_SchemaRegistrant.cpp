// The schema "Velt::RoutingUI::Electrical::AssignProxy": one class (attributes 0x80000000 to
// 0x80000002, the class 0x80000003), which also exports ThisClassId.
#include "RoutingUI_Electrical_AssignProxy.hpp"

namespace Velt::RoutingUI::Electrical {

VOXA_SCHEMA("Velt::RoutingUI::Electrical::AssignProxy")
VOXA_REGISTER_CLASS(AssignProxy, VOXA_ATTRIBUTES_AssignProxy)
VOXA_THIS_CLASS_ID(AssignProxy)

} // namespace Velt::RoutingUI::Electrical
