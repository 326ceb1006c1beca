// The schema "Velt::RoutingUI::WatertightFittings": one class (attributes 0x80000000 to
// 0x8000000B, the class 0x8000000C).
#include "RoutingUI_WatertightFittings.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::WatertightFittings")
VOXA_REGISTER_CLASS(WatertightFittings, VOXA_ATTRIBUTES_WatertightFittings)

} // namespace Velt::RoutingUI
