// The schema "Velt::RoutingUI::VariantConditions": the dialog (which also exports ThisClassId), its
// tree's application and row classes, in their tag order.
#include "RoutingUI_VariantConditionNode.hpp"
#include "RoutingUI_VariantConditions.hpp"
#include "RoutingUI_VariantConditionsApplication.hpp"
#include "RoutingUI_VariantConditionsAvailableOptionNode.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::VariantConditions")
VOXA_REGISTER_CLASS(VariantConditions, VOXA_ATTRIBUTES_VariantConditions)
VOXA_REGISTER_CLASS(VariantConditionsApplication, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(VariantConditionNode, VOXA_ATTRIBUTES_VariantConditionNode)
VOXA_REGISTER_CLASS(VariantConditionsAvailableOptionNode, VOXA_NO_ATTRIBUTES)
VOXA_THIS_CLASS_ID(VariantConditions)

} // namespace Velt::RoutingUI
