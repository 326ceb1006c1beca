// The schema "Velt::RoutingUI::Specification" (the dialog's attributes take the tag numbers 0 to
// 24 in the order of their own table, the class 35).
#include "RoutingUI_Specification.hpp"
// Specification Copy (attributes 25 to 31, the class 36) and Specification Delete (attributes 32
// to 34, the class 37).
#include "RoutingUI_SpecificationCopy.hpp"
#include "RoutingUI_SpecificationDelete.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::Specification")
VOXA_REGISTER_CLASS(Specification, VOXA_ATTRIBUTES_Specification)
VOXA_REGISTER_CLASS(SpecificationCopy, VOXA_ATTRIBUTES_SpecificationCopy)
VOXA_REGISTER_CLASS(SpecificationDelete, VOXA_ATTRIBUTES_SpecificationDelete)

} // namespace Velt::RoutingUI
