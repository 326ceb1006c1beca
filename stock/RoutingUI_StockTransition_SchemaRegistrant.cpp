// The schema "Velt::RoutingUI::StockTransition": one class (attributes 0x80000000 to 0x8000000B,
// the class 0x8000000C), which also exports ThisClassId.
#include "RoutingUI_StockTransition.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::StockTransition")
VOXA_REGISTER_CLASS(StockTransition, VOXA_ATTRIBUTES_StockTransition)
VOXA_THIS_CLASS_ID(StockTransition)

} // namespace Velt::RoutingUI
