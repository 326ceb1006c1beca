// The schema "Velt::RoutingUI::Divisions": its one class (attributes 0x80000000 to 0x80000007,
// class 0x80000008).
#include "RoutingUI_Divisions.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::Divisions")
VOXA_REGISTER_CLASS(Divisions, VOXA_ATTRIBUTES_Divisions)
VOXA_THIS_CLASS_ID(Divisions)

} // namespace Velt::RoutingUI
