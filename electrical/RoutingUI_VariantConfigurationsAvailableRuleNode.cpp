#include "RoutingUI_VariantConfigurationsAvailableRuleNode.hpp"

namespace Velt::RoutingUI {

void VariantConfigurationsAvailableRuleNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    OnMenuCommand(treeList, cell->item, 0, nullptr);
}

void* VariantConfigurationsAvailableRuleNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) {
    return nullptr;
}

VariantConfigurationsAvailableRuleNode*
VariantConfigurationsAvailableRuleNodeFactory::Create(Routing::Electrical::VariantRule* rule) {
    return Glue::CreateWithFactory<VariantConfigurationsAvailableRuleNode>(
        VariantConfigurationsAvailableRuleNodeClassId, rule);
}

} // namespace Velt::RoutingUI
