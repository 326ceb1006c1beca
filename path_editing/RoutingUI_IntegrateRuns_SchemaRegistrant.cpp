// The schema "Velt::RoutingUI::IntegrateRuns": one class (attributes 0x80000000 to 0x8000000F,
// the class 0x80000010), which also exports ThisClassId.
#include "RoutingUI_IntegrateRuns.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::IntegrateRuns")
VOXA_REGISTER_CLASS(IntegrateRuns, VOXA_ATTRIBUTES_IntegrateRuns)
VOXA_THIS_CLASS_ID(IntegrateRuns)

} // namespace Velt::RoutingUI
