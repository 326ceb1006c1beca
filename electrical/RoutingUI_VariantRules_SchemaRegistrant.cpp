// The schema "Velt::RoutingUI::VariantRules": the dialog, its tree's application and row classes, in their
// tag order.
#include "RoutingUI_VariantRuleNode.hpp"
#include "RoutingUI_VariantRules.hpp"
#include "RoutingUI_VariantRulesApplication.hpp"
#include "RoutingUI_VariantRulesAvailableOptionNode.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::VariantRules")
VOXA_REGISTER_CLASS(VariantRules, VOXA_ATTRIBUTES_VariantRules)
VOXA_REGISTER_CLASS(VariantRulesApplication, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(VariantRuleNode, VOXA_ATTRIBUTES_VariantRuleNode)
VOXA_REGISTER_CLASS(VariantRulesAvailableOptionNode, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI
