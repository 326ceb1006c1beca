// The schema "Velt::RoutingUI::UnifyPath": one class (attributes 0x80000000 to 0x80000012, the
// class 0x80000013).
#include "RoutingUI_UnifyPath.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::UnifyPath")
VOXA_REGISTER_CLASS(UnifyPath, VOXA_ATTRIBUTES_UnifyPath)

} // namespace Velt::RoutingUI
