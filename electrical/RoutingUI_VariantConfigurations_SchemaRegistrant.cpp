// The schema "Velt::RoutingUI::VariantConfigurations": the dialog, its tree's application and row classes, in
// their tag order.
#include "RoutingUI_VariantConfigurationNode.hpp"
#include "RoutingUI_VariantConfigurationRuleNode.hpp"
#include "RoutingUI_VariantConfigurations.hpp"
#include "RoutingUI_VariantConfigurationsApplication.hpp"
#include "RoutingUI_VariantConfigurationsAvailableRuleNode.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::VariantConfigurations")
VOXA_REGISTER_CLASS(VariantConfigurations, VOXA_ATTRIBUTES_VariantConfigurations)
VOXA_REGISTER_CLASS(VariantConfigurationsApplication, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(VariantConfigurationNode, VOXA_ATTRIBUTES_VariantConfigurationNode)
VOXA_REGISTER_CLASS(VariantConfigurationRuleNode, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(VariantConfigurationsAvailableRuleNode, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI
