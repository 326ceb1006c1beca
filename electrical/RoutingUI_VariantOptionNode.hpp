// A row of the options tree: an option's name (column 0) and its value list (column 1), with
// the host option the row was loaded from, if any.
#pragma once

#include "RoutingUI_VariantRowNodeBase.hpp"
#include "routing/Variants.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_VariantOptionNode(A, V)                                                              \
    A(Reference<Routing::Electrical::VariantOption>, m_variantOption, VariantOption, 0x80000005)             \
    A(Logical, m_editingAllCells, EditingAllCells, 0x80000006)

VOXA_CLASS_ID(VariantOptionNode)
class VariantOptionNode : public VariantRowNodeBase<VariantOptionNode> {
    VOXA_OM_CLASS(VariantOptionNode, VariantRowNodeBase<VariantOptionNode>,
                  "Velt::RoutingUI::VariantOptionNode", 0x80000009, VOXA_ATTRIBUTES_VariantOptionNode)
public:
    // More than one row selected: 2 "Delete"; one, clicked in column 0: 0 "Edit", 2 "Delete",
    // 3 "##18Insert"; in another column: 1 "Edit", 2 "Delete", 3 "##19Insert".
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0, 1 edit the name or the values; 2 deletes the selected rows, recording their options in
    // the dialog; 3 inserts a new row before this one and opens its default name.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
    int OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) override;

    virtual UString GetName() const { return GetCellText(0); }
    virtual void SetName(const UString& name) { SetCellText(name, 0); }
    virtual UString GetValues() const { return GetCellText(1); }
    virtual void SetValues(const UString& values) { SetCellText(values, 1); }

    void InitCreate(Routing::Electrical::VariantOption* option);

    // The pending re-open of the options' cells.
    static PendingLabelEdit& PendingEdit();
};

struct VariantOptionNodeFactory {
    static VariantOptionNode* Create();
    static VariantOptionNode* Create(Routing::Electrical::VariantOption* option);
};

} // namespace Velt::RoutingUI
