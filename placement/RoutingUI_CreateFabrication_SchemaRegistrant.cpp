// The schema "Velt::RoutingUI::CreateFabrication": one class (attributes 0x80000000 to
// 0x80000007, the class 0x80000008).
#include "RoutingUI_CreateFabrication.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CreateFabrication")
VOXA_REGISTER_CLASS(CreateFabrication, VOXA_ATTRIBUTES_CreateFabrication)

} // namespace Velt::RoutingUI
