// The schema "Velt::RoutingUI::OverstockFaces" (attributes 0x80000000 and 0x80000001, the class
// 0x80000002).
#include "RoutingUI_OverstockFaces.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::OverstockFaces")
VOXA_REGISTER_CLASS(OverstockFaces, VOXA_ATTRIBUTES_OverstockFaces)

} // namespace Velt::RoutingUI
