// The schema "Velt::RoutingUI::CreatePathUI": its classes register in this order while the
// library loads.
#include "RoutingUI_RoutingPointToolComp.hpp"
#include "RoutingUI_RoutingSimplePointToolComp.hpp"
#include "RoutingUI_RoutingXandYPointToolComp.hpp"
#include "RoutingUI_RoutingXorYPointToolComp.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CreatePathUI")
VOXA_REGISTER_CLASS(RoutingPointToolComp, VOXA_ATTRIBUTES_RoutingPointToolComp)
VOXA_REGISTER_CLASS(RoutingSimplePointToolComp, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(RoutingXorYPointToolComp, VOXA_ATTRIBUTES_RoutingXorYPointToolComp)
VOXA_REGISTER_CLASS(RoutingXandYPointToolComp, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI
