// The schema "Velt::RoutingUI::FormboardModifyPath": the screen-pick block (class 0x80000009) and
// the dialog (attributes 0x80000000 to 0x80000008, the class 0x8000000a).
#include "RoutingUI_FormboardModifyPath.hpp"
#include "RoutingUI_FormboardModifyPathPoint.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::FormboardModifyPath")
VOXA_REGISTER_CLASS(FormboardModifyPathPoint, VOXA_ATTRIBUTES_FormboardModifyPathPoint)
VOXA_REGISTER_CLASS(FormboardModifyPath, VOXA_ATTRIBUTES_FormboardModifyPath)

} // namespace Velt::RoutingUI
