// The schema "Velt::RoutingUI::SplinePath": its one class registers while the library loads
// (attributes 0x80000000 to 0x8000001C, class 0x8000001D).
#include "RoutingUI_SplinePath.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SplinePath")
VOXA_REGISTER_CLASS(SplinePath, VOXA_ATTRIBUTES_SplinePath)

} // namespace Velt::RoutingUI
