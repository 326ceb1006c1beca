// The schema "Velt::RoutingUI::DesignRuleViolationUI" (attributes 0x80000000 to 0x8000001B, the
// class 0x8000001C).
#include "RoutingUI_DesignRuleViolationUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::DesignRuleViolationUI")
VOXA_REGISTER_CLASS(DesignRuleViolationUI, VOXA_ATTRIBUTES_DesignRuleViolationUI)

} // namespace Velt::RoutingUI
