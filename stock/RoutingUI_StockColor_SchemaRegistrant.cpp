// The schema "Velt::RoutingUI::StockColor": one class (attributes 0x80000000 to 0x80000003, the
// class 0x80000004).
#include "RoutingUI_StockColor.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::StockColor")
VOXA_REGISTER_CLASS(StockColor, VOXA_ATTRIBUTES_StockColor)

} // namespace Velt::RoutingUI
