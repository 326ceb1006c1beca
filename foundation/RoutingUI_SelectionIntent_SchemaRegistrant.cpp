/*
 * Registers SelectionIntent with its attribute list under its own schema.
 */
#include "RoutingUI_SelectionIntent.hpp"

namespace Velt::RoutingUI {
VOXA_SCHEMA("Velt::RoutingUI::SelectionIntent")
VOXA_REGISTER_CLASS(SelectionIntent, VOXA_ATTRIBUTES_SelectionIntent)
} // namespace Velt::RoutingUI
