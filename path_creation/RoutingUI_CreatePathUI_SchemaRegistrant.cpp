// The schema "Velt::RoutingUI::CreatePathUI": its classes register in this order while the
// library loads (the reduced library has no stock-offset and no eccentric block).
#include "RoutingUI_AxisParallel.hpp"
#include "RoutingUI_CreatePathUI.hpp"
#include "RoutingUI_ElbowSnapPreference.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_EccentricBranchPoint.hpp"
#include "RoutingUI_StockOffsetUI.hpp"
#endif
#include "RoutingUI_LinearDimWithSelection.hpp"
#include "RoutingUI_PathPointSelector.hpp"
#include "RoutingUI_RoutingManipComp.hpp"
#include "RoutingUI_RoutingPointToolComp.hpp"
#include "RoutingUI_RoutingSimplePointToolComp.hpp"
#include "RoutingUI_RoutingXandYPointToolComp.hpp"
#include "RoutingUI_RoutingXorYPointToolComp.hpp"

namespace Velt::RoutingUI {

// Twelve classes register in the full library and ten in the reduced one. The two entries inside
// VOXA_FULL_ONLY match the two headers included only without VOXA_REDUCED_BUILD; moving one
// without the other would name a class the reduced build has not declared. The attribute lists
// come from macros, so a child block added to the dialog's own list in its header is registered
// without an edit here. Two of the point tool classes pass VOXA_NO_ATTRIBUTES instead of a list of
// their own.
VOXA_SCHEMA("Velt::RoutingUI::CreatePathUI")
VOXA_REGISTER_CLASS(CreatePathUI, VOXA_ATTRIBUTES_CreatePathUI)
VOXA_REGISTER_CLASS(PathPointSelector, VOXA_ATTRIBUTES_PathPointSelector)
VOXA_REGISTER_CLASS(AxisParallel, VOXA_ATTRIBUTES_AxisParallel)
VOXA_REGISTER_CLASS(LinearDimWithSelection, VOXA_ATTRIBUTES_LinearDimWithSelection)
VOXA_FULL_ONLY(VOXA_REGISTER_CLASS(StockOffsetUI, VOXA_ATTRIBUTES_StockOffsetUI))
VOXA_REGISTER_CLASS(RoutingPointToolComp, VOXA_ATTRIBUTES_RoutingPointToolComp)
VOXA_REGISTER_CLASS(RoutingSimplePointToolComp, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(RoutingXorYPointToolComp, VOXA_ATTRIBUTES_RoutingXorYPointToolComp)
VOXA_REGISTER_CLASS(RoutingXandYPointToolComp, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(RoutingManipComp, VOXA_ATTRIBUTES_RoutingManipComp)
VOXA_REGISTER_CLASS(ElbowSnapPreference, VOXA_ATTRIBUTES_ElbowSnapPreference)
VOXA_FULL_ONLY(VOXA_REGISTER_CLASS(EccentricBranchPoint, VOXA_ATTRIBUTES_EccentricBranchPoint))

} // namespace Velt::RoutingUI
