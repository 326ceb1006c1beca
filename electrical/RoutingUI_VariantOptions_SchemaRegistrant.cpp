// The schema "Velt::RoutingUI::VariantOptions": the dialog, its tree's application and row class, in
// their tag order.
#include "RoutingUI_VariantOptionNode.hpp"
#include "RoutingUI_VariantOptions.hpp"
#include "RoutingUI_VariantOptionsApplication.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::VariantOptions")
VOXA_REGISTER_CLASS(VariantOptions, VOXA_ATTRIBUTES_VariantOptions)
VOXA_REGISTER_CLASS(VariantOptionsApplication, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(VariantOptionNode, VOXA_ATTRIBUTES_VariantOptionNode)

} // namespace Velt::RoutingUI
