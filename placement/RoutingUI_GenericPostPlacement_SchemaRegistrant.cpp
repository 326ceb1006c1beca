// The schema "Velt::RoutingUI::GenericPostPlacement" (attributes 0x80000000 to 0x8000000F, the
// class 0x80000010).
#include "RoutingUI_GenericPostPlacement.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::GenericPostPlacement")
VOXA_REGISTER_CLASS(GenericPostPlacement, VOXA_ATTRIBUTES_GenericPostPlacement)

} // namespace Velt::RoutingUI
