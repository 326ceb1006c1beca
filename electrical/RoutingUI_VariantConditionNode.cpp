#include "RoutingUI_VariantConditionNode.hpp"

#include "routing/Variants.hpp"

#include <array>

namespace Velt::RoutingUI {

namespace {
constexpr std::array<const char*, 6> kComparisons = {"=", "<>", "<", ">", "<=", ">="};
} // namespace

PendingLabelEdit& VariantConditionNode::PendingEdit() {
    static PendingLabelEdit pending;
    return pending;
}

void VariantConditionNode::OnRemoveFromTree(TL_tree_list*, TL_item) { DeleteRowNode(this); }

void VariantConditionNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    treeList->BeginLabelEdit(*cell);
}

void* VariantConditionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    if (IsOpening() || IsClosing())
        return nullptr;
    return cell->column == 1 || cell->column == 3 ? this : nullptr;
}

int VariantConditionNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) {
    if (!text)
        return 2;
    if (cell->column == 1 && Routing::Electrical::isBlank(text)) {
        ReopenLabelEdit(PendingEdit(), treeList, cell->item, cell->column);
        return 2;
    }
    if (GetEditingAllCells()) {
        if (cell->column == 1) {
            ReopenLabelEdit(PendingEdit(), treeList, cell->item, 3);
        } else {
            OM::OM__log(this);
            SetEditingAllCells(false);
        }
    }
    return 3;
}

bool VariantConditionNode::IsOrConnective() const { return GetCellText(0).str() == "OR"; }

void VariantConditionNode::SetConnective(int code) { SetConnectiveText(UString(code == 1 ? "OR" : "AND")); }

void VariantConditionNode::SetConnectiveText(const UString& text) { SetCellText(text, 0); }

UString VariantConditionNode::GetOptionName() const {
    const std::string name = GetCellText(1).str();
    const std::size_t first = name.find_first_not_of(' ');
    return UString(first == std::string::npos ? std::string() : name.substr(first));
}

void VariantConditionNode::SetOptionName(const UString& name) { SetCellText(name, 1); }

int VariantConditionNode::GetComparison() const {
    const std::string text = GetCellText(2).str();
    for (std::size_t code = 0; code < kComparisons.size(); ++code)
        if (text == kComparisons[code])
            return static_cast<int>(code);
    return 0;
}

void VariantConditionNode::SetComparison(int code) {
    const bool known = code >= 0 && static_cast<std::size_t>(code) < kComparisons.size();
    SetCellText(UString(known ? kComparisons[static_cast<std::size_t>(code)] : "="), 2);
}

UString VariantConditionNode::GetCellText(int column) const { return NodeCellText(this, column); }

void VariantConditionNode::SetCellText(const UString& text, int column) {
    SetNodeCellText(this, text, column);
}

VariantConditionNode* VariantConditionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantConditionNode>(VariantConditionNodeClassId);
}

} // namespace Velt::RoutingUI
