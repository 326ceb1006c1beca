// A row of the rules tree: a rule's name (column 0), its option's name (1) and the option's value
// (2), with the host rule the row was loaded from, if any.
#pragma once

#include "RoutingUI_VariantRowNodeBase.hpp"
#include "routing/Variants.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_VariantRuleNode(A, V)                                                                \
    A(Reference<Routing::Electrical::VariantRule>, m_variantRule, VariantRule, 0x80000005)                   \
    A(Logical, m_editingAllCells, EditingAllCells, 0x80000006)

VOXA_CLASS_ID(VariantRuleNode)
class VariantRuleNode : public VariantRowNodeBase<VariantRuleNode> {
    VOXA_OM_CLASS(VariantRuleNode, VariantRowNodeBase<VariantRuleNode>, "Velt::RoutingUI::VariantRuleNode",
                  0x80000009, VOXA_ATTRIBUTES_VariantRuleNode)
public:
    // More than one row selected: 3 "Delete"; one, clicked in column 0, 1 or 2: that column's
    // Edit (0, 1, 2), 3 "Delete" and 4 "##20Insert", "##21Insert" or "##22Insert".
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0, 1, 2 edit that column; 3 deletes the selected rows, recording their rules in the dialog;
    // 4 inserts a new row before this one and opens its default name.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
    int OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) override;

    virtual UString GetName() const { return GetCellText(0); }
    virtual void SetName(const UString& name) { SetCellText(name, 0); }
    virtual UString GetOptionName() const { return GetCellText(1); }
    virtual void SetOptionName(const UString& name) { SetCellText(name, 1); }
    virtual void SetOptionValue(const UString& value) { SetCellText(value, 2); }
    virtual UString GetOptionValue() const { return GetCellText(2); }

    void InitCreate(Routing::Electrical::VariantRule* rule);

    static PendingLabelEdit& PendingEdit();
};

struct VariantRuleNodeFactory {
    static VariantRuleNode* Create();
    static VariantRuleNode* Create(Routing::Electrical::VariantRule* rule);
};

} // namespace Velt::RoutingUI
