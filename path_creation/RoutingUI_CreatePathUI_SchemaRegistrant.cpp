// The classes of the schema "Velt::RoutingUI::CreatePathUI", registered in the schema's order.
#include "RoutingUI_AxisParallel.hpp"
#include "RoutingUI_EccentricBranchPoint.hpp"
#include "RoutingUI_LinearDimWithSelection.hpp"
#include "RoutingUI_RoutingManipComp.hpp"
#include "RoutingUI_StockOffsetUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CreatePathUI")
VOXA_REGISTER_CLASS(AxisParallel, VOXA_ATTRIBUTES_AxisParallel)
VOXA_REGISTER_CLASS(LinearDimWithSelection, VOXA_ATTRIBUTES_LinearDimWithSelection)
VOXA_REGISTER_CLASS(StockOffsetUI, VOXA_ATTRIBUTES_StockOffsetUI)
VOXA_REGISTER_CLASS(RoutingManipComp, VOXA_ATTRIBUTES_RoutingManipComp)
VOXA_REGISTER_CLASS(EccentricBranchPoint, VOXA_ATTRIBUTES_EccentricBranchPoint)

} // namespace Velt::RoutingUI
