#include "RoutingUI_VariantConditionsAvailableOptionNode.hpp"

namespace Velt::RoutingUI {

void VariantConditionsAvailableOptionNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    OnMenuCommand(treeList, cell->item, 0, nullptr);
}

void* VariantConditionsAvailableOptionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) {
    return nullptr;
}

VariantConditionsAvailableOptionNode* VariantConditionsAvailableOptionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantConditionsAvailableOptionNode>(
        VariantConditionsAvailableOptionNodeClassId, nullptr);
}

} // namespace Velt::RoutingUI
