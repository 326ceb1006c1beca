// The schema "Velt::RoutingUI::EditLineUI": its class registers while the library loads.
#include "RoutingUI_EditLineUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::EditLineUI")
VOXA_REGISTER_CLASS(EditLineUI, VOXA_ATTRIBUTES_EditLineUI)

} // namespace Velt::RoutingUI
