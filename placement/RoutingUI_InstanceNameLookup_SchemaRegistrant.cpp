// The schema "Velt::RoutingUI::InstanceNameLookup" (attributes 0x80000000 to 0x80000002, the
// class 0x80000003).
#include "RoutingUI_InstanceNameLookup.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::InstanceNameLookup")
VOXA_REGISTER_CLASS(InstanceNameLookup, VOXA_ATTRIBUTES_InstanceNameLookup)

} // namespace Velt::RoutingUI
