#include "RoutingUI_VariantConfigurationRuleNode.hpp"

namespace Velt::RoutingUI {

void* VariantConfigurationRuleNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) { return nullptr; }

VariantConfigurationRuleNode*
VariantConfigurationRuleNodeFactory::Create(Routing::Electrical::VariantRule* rule) {
    return Glue::CreateWithFactory<VariantConfigurationRuleNode>(VariantConfigurationRuleNodeClassId, rule);
}

} // namespace Velt::RoutingUI
