// The schema "Velt::RoutingUI::FillerStockUI": one class (attributes 0x80000000 to 0x80000004, the
// class 0x80000005).
#include "RoutingUI_FillerStockUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::FillerStockUI")
VOXA_REGISTER_CLASS(FillerStockUI, VOXA_ATTRIBUTES_FillerStockUI)

} // namespace Velt::RoutingUI
