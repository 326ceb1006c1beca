#include "RoutingUI_VariantRulesAvailableOptionNode.hpp"

namespace Velt::RoutingUI {

void VariantRulesAvailableOptionNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    OnMenuCommand(treeList, cell->item, 0, nullptr);
}

void* VariantRulesAvailableOptionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) { return nullptr; }

VariantRulesAvailableOptionNode* VariantRulesAvailableOptionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantRulesAvailableOptionNode>(VariantRulesAvailableOptionNodeClassId,
                                                                    nullptr);
}

} // namespace Velt::RoutingUI
