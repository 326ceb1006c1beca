// The schema "Velt::RoutingUI::MeasureDistance": one class (attribute 0x80000000, the class
// 0x80000001).
#include "RoutingUI_MeasureDistance.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::MeasureDistance")
VOXA_REGISTER_CLASS(MeasureDistance, VOXA_ATTRIBUTES_MeasureDistance)

} // namespace Velt::RoutingUI
