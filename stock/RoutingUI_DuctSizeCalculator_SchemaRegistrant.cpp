// The schema "Velt::RoutingUI::DuctSizeCalculator" (attributes 0x80000000 to 0x80000012, the class
// 0x80000013).
#include "RoutingUI_DuctSizeCalculator.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::DuctSizeCalculator")
VOXA_REGISTER_CLASS(DuctSizeCalculator, VOXA_ATTRIBUTES_DuctSizeCalculator)

} // namespace Velt::RoutingUI
