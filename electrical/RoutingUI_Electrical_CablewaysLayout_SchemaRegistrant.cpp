// The schema "Velt::RoutingUI::Electrical::CablewaysLayout": one class (attributes 0x80000000 to
// 0x80000005, the class 0x80000006), which also exports ThisClassId.
#include "RoutingUI_Electrical_CablewaysLayout.hpp"

namespace Velt::RoutingUI::Electrical {

VOXA_SCHEMA("Velt::RoutingUI::Electrical::CablewaysLayout")
VOXA_REGISTER_CLASS(CablewaysLayout, VOXA_ATTRIBUTES_CablewaysLayout)
VOXA_THIS_CLASS_ID(CablewaysLayout)

} // namespace Velt::RoutingUI::Electrical
