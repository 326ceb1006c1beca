// The schema "Velt::RoutingUI::StockStyleUI": one class (attributes 0x80000000 to 0x80000003, the
// class 0x80000004).
#include "RoutingUI_StockStyleUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::StockStyleUI")
VOXA_REGISTER_CLASS(StockStyleUI, VOXA_ATTRIBUTES_StockStyleUI)

} // namespace Velt::RoutingUI
