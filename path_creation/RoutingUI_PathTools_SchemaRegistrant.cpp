// The schema "Velt::RoutingUI::PathTools": the stock preference block and the linear-path
// settings block, in this order (attributes 0x80000000 to 0x80000014, classes from 0x80000015;
// in the reduced schema attributes 0x80000000 to 0x80000005, classes from 0x80000006).
#include "RoutingUI_LinearPathSettings.hpp"
#include "RoutingUI_PathStockPreference.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::PathTools")
VOXA_REGISTER_CLASS(PathStockPreference, VOXA_ATTRIBUTES_PathStockPreference)
VOXA_REGISTER_CLASS(LinearPathSettings, VOXA_ATTRIBUTES_LinearPathSettings)

} // namespace Velt::RoutingUI
