// A row of the conditions tree: its connective (column 0), an option name or a parenthesis (1),
// the comparison (2) and the value (3).
#pragma once

#include "RoutingUI_VariantRowNodeBase.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_VariantConditionNode(A, V) A(Logical, m_editingAllCells, EditingAllCells, 0x80000006)

VOXA_CLASS_ID(VariantConditionNode)
class VariantConditionNode : public VariantRowNodeBase<VariantConditionNode> {
    VOXA_OM_CLASS(VariantConditionNode, VariantRowNodeBase<VariantConditionNode>,
                  "Velt::RoutingUI::VariantConditionNode", 0x80000009, VOXA_ATTRIBUTES_VariantConditionNode)
public:
    // By the number of selected rows and the clicked column: connectives, comparisons, or Edit,
    // Group, Delete and Insert; none on an empty connective or comparison cell or on the value
    // cell of a bracket row.
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0, 1 the connective; 2 to 7 the comparison; 8, 9 edit the option or the value; 10 brackets
    // the selected rows; 11 deletes them (a "(" row with its ")", a ")" row never by itself);
    // 12 inserts a comparison before this row and opens its option.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    // Rows move by dragging unless a bracket row is among the selected ones.
    bool IsDragAllowed(TL_tree_list* treeList, TL_item item) override;
    bool IsValidDropSite(TL_tree_list* treeList, TL_item target, TL_item dragged, int position) override;
    // The selected rows move after the target (TL_DROP_BEFORE: before it), in their order.
    void OnDrop(TL_tree_list* treeList, TL_item target, TL_item dragged, int position) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
    int OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) override;

    // Cell 0 reads exactly "OR".
    virtual bool IsOrConnective() const;
    // "AND" for 0, "OR" for 1, "AND" for any other code.
    virtual void SetConnective(int code);
    virtual void SetConnectiveText(const UString& text);
    // Cell 1 without its leading blanks.
    virtual UString GetOptionName() const;
    virtual void SetOptionName(const UString& name);
    // The code of cell 2 (0 "=", 1 "<>", 2 "<", 3 ">", 4 "<=", 5 ">="; 0 for another text) and
    // its writer ("=" for a code not in that table).
    virtual int GetComparison() const;
    virtual void SetComparison(int code);
    virtual UString GetValue() const { return GetCellText(3); }
    virtual void SetValue(const UString& value) { SetCellText(value, 3); }

    // Whether the row is an opening or a closing row.
    bool IsOpening() const { return GetOptionName().str() == "("; }
    bool IsClosing() const { return GetOptionName().str() == ")"; }

    void InitCreate() {}

    static PendingLabelEdit& PendingEdit();
};

struct VariantConditionNodeFactory {
    static VariantConditionNode* Create();
};

} // namespace Velt::RoutingUI
