// The schema "Velt::RoutingUI::EditBendAngle": one class (attributes 0x80000000 to 0x80000004, the
// class 0x80000005).
#include "RoutingUI_EditBendAngle.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::EditBendAngle")
VOXA_REGISTER_CLASS(EditBendAngle, VOXA_ATTRIBUTES_EditBendAngle)

} // namespace Velt::RoutingUI
