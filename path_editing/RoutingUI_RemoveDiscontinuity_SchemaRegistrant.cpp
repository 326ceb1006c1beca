// The schema "Velt::RoutingUI::RemoveDiscontinuity": one class (attributes 0x80000000 and
// 0x80000001, the class 0x80000002).
#include "RoutingUI_RemoveDiscontinuity.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::RemoveDiscontinuity")
VOXA_REGISTER_CLASS(RemoveDiscontinuity, VOXA_ATTRIBUTES_RemoveDiscontinuity)

} // namespace Velt::RoutingUI
