// The schema "Velt::RoutingUI::StockOffsetTool": the stock offset point component, its list
// helper and the Stock Offset Point dialog, in this order (attributes 0x80000000 to 0x80000014,
// classes from 0x80000015).
#include "RoutingUI_StockOffsetPointComp.hpp"
#include "RoutingUI_StockOffsetPointCompListHelper.hpp"
#include "RoutingUI_StockOffsetPointUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::StockOffsetTool")
VOXA_REGISTER_CLASS(StockOffsetPointComp, VOXA_ATTRIBUTES_StockOffsetPointComp)
VOXA_REGISTER_CLASS(StockOffsetPointCompListHelper, VOXA_ATTRIBUTES_StockOffsetPointCompListHelper)
VOXA_REGISTER_CLASS(StockOffsetPointUI, VOXA_ATTRIBUTES_StockOffsetPointUI)

} // namespace Velt::RoutingUI
