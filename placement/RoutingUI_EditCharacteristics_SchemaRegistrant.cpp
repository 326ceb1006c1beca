// The schema "Velt::RoutingUI::EditCharacteristics": one class (attributes 0x80000000 to
// 0x8000000A, the class 0x8000000B).
#include "RoutingUI_EditCharacteristics.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::EditCharacteristics")
VOXA_REGISTER_CLASS(EditCharacteristics, VOXA_ATTRIBUTES_EditCharacteristics)

} // namespace Velt::RoutingUI
