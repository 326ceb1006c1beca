#include "RoutingUI_VariantRuleNode.hpp"

namespace Velt::RoutingUI {

PendingLabelEdit& VariantRuleNode::PendingEdit() {
    static PendingLabelEdit pending;
    return pending;
}

void VariantRuleNode::InitCreate(Routing::Electrical::VariantRule* rule) { SetVariantRule(rule); }

void VariantRuleNode::OnRemoveFromTree(TL_tree_list*, TL_item) { DeleteRowNode(this); }

void VariantRuleNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    treeList->BeginLabelEdit(*cell);
}

void* VariantRuleNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    return cell->column >= 0 && cell->column <= 2 ? this : nullptr;
}

int VariantRuleNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) {
    if (!text)
        return 2;
    if (cell->column == 0) {
        const auto isRule = [](const TL_row_node* node) {
            return dynamic_cast<const VariantRuleNode*>(node) != nullptr;
        };
        if (!AcceptRowName(PendingEdit(), treeList, *cell, text, isRule))
            return 2;
    }
    // A new rule runs through its name, option name and value; its flag stays set.
    if (GetEditingAllCells() && (cell->column == 0 || cell->column == 1))
        ReopenLabelEdit(PendingEdit(), treeList, cell->item, cell->column + 1);
    return 3;
}

UString VariantRuleNode::GetCellText(int column) const { return NodeCellText(this, column); }

void VariantRuleNode::SetCellText(const UString& text, int column) { SetNodeCellText(this, text, column); }

VariantRuleNode* VariantRuleNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantRuleNode>(VariantRuleNodeClassId, nullptr);
}

VariantRuleNode* VariantRuleNodeFactory::Create(Routing::Electrical::VariantRule* rule) {
    return Glue::CreateWithFactory<VariantRuleNode>(VariantRuleNodeClassId, rule);
}

} // namespace Velt::RoutingUI
