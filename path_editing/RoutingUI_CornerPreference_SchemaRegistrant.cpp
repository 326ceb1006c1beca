// The schema "Velt::RoutingUI::CornerPreference" (attributes 0x80000000 and 0x80000001, the class
// 0x80000002).
#include "RoutingUI_CornerPreference.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CornerPreference")
VOXA_REGISTER_CLASS(CornerPreference, VOXA_ATTRIBUTES_CornerPreference)
VOXA_THIS_CLASS_ID(CornerPreference)

} // namespace Velt::RoutingUI
