// The schema "Velt::RoutingUI::ModelTerminals": one class (attributes 0x80000000 to 0x8000000f,
// the class 0x80000010), which also exports ThisClassId.
#include "RoutingUI_ModelTerminals.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ModelTerminals")
VOXA_REGISTER_CLASS(ModelTerminals, VOXA_ATTRIBUTES_ModelTerminals)
VOXA_THIS_CLASS_ID(ModelTerminals)

} // namespace Velt::RoutingUI
