// The schema "Velt::RoutingUI::QuickPathUI": its one class registers while the library loads
// (attributes 0x80000000 to 0x80000008, class 0x80000009).
#include "RoutingUI_QuickPathUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::QuickPathUI")
VOXA_REGISTER_CLASS(QuickPathUI, VOXA_ATTRIBUTES_QuickPathUI)

} // namespace Velt::RoutingUI
