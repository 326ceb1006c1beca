// The schema "Velt::RoutingUI::StockBrowserUI": one class (attributes 0x80000000 to 0x8000000F,
// the class 0x80000010).
#include "RoutingUI_StockBrowserUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::StockBrowserUI")
VOXA_REGISTER_CLASS(StockBrowserUI, VOXA_ATTRIBUTES_StockBrowserUI)

} // namespace Velt::RoutingUI
