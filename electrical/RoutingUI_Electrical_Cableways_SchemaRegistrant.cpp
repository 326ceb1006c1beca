// The schema "Velt::RoutingUI::Electrical::Cableways": one class (attributes 0x80000000 to
// 0x80000007, the class 0x80000008), which also exports ThisClassId.
#include "RoutingUI_Electrical_Cableways.hpp"

namespace Velt::RoutingUI::Electrical {

VOXA_SCHEMA("Velt::RoutingUI::Electrical::Cableways")
VOXA_REGISTER_CLASS(Cableways, VOXA_ATTRIBUTES_Cableways)
VOXA_THIS_CLASS_ID(Cableways)

} // namespace Velt::RoutingUI::Electrical
