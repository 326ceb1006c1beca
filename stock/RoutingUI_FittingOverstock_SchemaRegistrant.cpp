// The schema "Velt::RoutingUI::FittingOverstock" (attributes 0x80000000 to 0x80000009, the class
// 0x8000000A).
#include "RoutingUI_FittingOverstock.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::FittingOverstock")
VOXA_REGISTER_CLASS(FittingOverstock, VOXA_ATTRIBUTES_FittingOverstock)

} // namespace Velt::RoutingUI
