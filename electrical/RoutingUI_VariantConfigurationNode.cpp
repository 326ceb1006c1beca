#include "RoutingUI_VariantConfigurationNode.hpp"

namespace Velt::RoutingUI {

PendingLabelEdit& VariantConfigurationNode::PendingEdit() {
    static PendingLabelEdit pending;
    return pending;
}

void VariantConfigurationNode::InitCreate(Routing::Electrical::VariantConfiguration* configuration) {
    SetVariantConfiguration(configuration);
}

void VariantConfigurationNode::OnRemoveFromTree(TL_tree_list*, TL_item) { DeleteRowNode(this); }

void VariantConfigurationNode::OnStateChange(TL_tree_list*, TL_item, int) {}

void VariantConfigurationNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    treeList->BeginLabelEdit(*cell);
}

void* VariantConfigurationNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    return cell->column == 0 ? this : nullptr;
}

int VariantConfigurationNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell,
                                             const char* text) {
    const auto isConfiguration = [](const TL_row_node* node) {
        return dynamic_cast<const VariantConfigurationNode*>(node) != nullptr;
    };
    if (cell->column != 0 || !AcceptRowName(PendingEdit(), treeList, *cell, text, isConfiguration))
        return 2;
    return 3;
}

UString VariantConfigurationNode::GetCellText(int column) const { return NodeCellText(this, column); }

void VariantConfigurationNode::SetCellText(const UString& text, int column) {
    SetNodeCellText(this, text, column);
}

VariantConfigurationNode* VariantConfigurationNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantConfigurationNode>(VariantConfigurationNodeClassId, nullptr);
}

VariantConfigurationNode*
VariantConfigurationNodeFactory::Create(Routing::Electrical::VariantConfiguration* configuration) {
    return Glue::CreateWithFactory<VariantConfigurationNode>(VariantConfigurationNodeClassId, configuration);
}

} // namespace Velt::RoutingUI
