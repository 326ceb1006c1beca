#include "RoutingUI_VariantOptionNode.hpp"

#include <set>

namespace Velt::RoutingUI {

PendingLabelEdit& VariantOptionNode::PendingEdit() {
    static PendingLabelEdit pending;
    return pending;
}

void VariantOptionNode::InitCreate(Routing::Electrical::VariantOption* option) { SetVariantOption(option); }

void VariantOptionNode::OnRemoveFromTree(TL_tree_list*, TL_item) { DeleteRowNode(this); }

void VariantOptionNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    treeList->BeginLabelEdit(*cell);
}

void* VariantOptionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    return cell->column == 0 || cell->column == 1 ? this : nullptr;
}

int VariantOptionNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) {
    if (cell->column == 0) {
        const auto isOption = [](const TL_row_node* node) {
            return dynamic_cast<const VariantOptionNode*>(node) != nullptr;
        };
        if (!AcceptRowName(PendingEdit(), treeList, *cell, text, isOption))
            return 2;
        if (GetEditingAllCells())
            ReopenLabelEdit(PendingEdit(), treeList, cell->item, 1);
        return 3;
    }
    if (cell->column != 1 || !text)
        return 2;
    // The value list is kept sorted and without repeats, joined by ", ".
    std::set<UString> values;
    Routing::ParseCsvToSet(UString(text), values);
    std::string joined;
    for (const UString& value : values)
        joined += (joined.empty() ? "" : ", ") + value.str();
    SetValues(UString(joined));
    OM::OM__log(this);
    SetEditingAllCells(false);
    return 4;
}

UString VariantOptionNode::GetCellText(int column) const { return NodeCellText(this, column); }

void VariantOptionNode::SetCellText(const UString& text, int column) { SetNodeCellText(this, text, column); }

VariantOptionNode* VariantOptionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantOptionNode>(VariantOptionNodeClassId, nullptr);
}

VariantOptionNode* VariantOptionNodeFactory::Create(Routing::Electrical::VariantOption* option) {
    return Glue::CreateWithFactory<VariantOptionNode>(VariantOptionNodeClassId, option);
}

} // namespace Velt::RoutingUI
