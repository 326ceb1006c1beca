// The schema "Velt::RoutingUI::StockUI": one class (attributes 0x80000000 to 0x8000000C, the class
// 0x8000000D).
#include "RoutingUI_StockUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::StockUI")
VOXA_REGISTER_CLASS(StockUI, VOXA_ATTRIBUTES_StockUI)

} // namespace Velt::RoutingUI
