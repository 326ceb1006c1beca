// The schema "Velt::RoutingUI::Specification" (the dialog's attributes take the tag numbers 0 to
// 24 in the order of their own table, the class 35).
#include "RoutingUI_Specification.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::Specification")
VOXA_REGISTER_CLASS(Specification, VOXA_ATTRIBUTES_Specification)

} // namespace Velt::RoutingUI
