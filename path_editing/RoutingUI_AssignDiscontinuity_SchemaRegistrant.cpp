// The schema "Velt::RoutingUI::AssignDiscontinuity": one class (attributes 0x80000000 to
// 0x80000005, the class 0x80000006), which also exports ThisClassId.
#include "RoutingUI_AssignDiscontinuity.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::AssignDiscontinuity")
VOXA_REGISTER_CLASS(AssignDiscontinuity, VOXA_ATTRIBUTES_AssignDiscontinuity)
VOXA_THIS_CLASS_ID(AssignDiscontinuity)

} // namespace Velt::RoutingUI
