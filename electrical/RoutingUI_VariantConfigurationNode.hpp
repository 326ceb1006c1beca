// A row of the configurations tree: a configuration's name (column 0), its rules as child rows,
// with the host configuration the row was loaded from, if any.
#pragma once

#include "RoutingUI_VariantRowNodeBase.hpp"
#include "routing/Variants.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_VariantConfigurationNode(A, V)                                                       \
    A(Reference<Routing::Electrical::VariantConfiguration>, m_variantConfiguration, VariantConfiguration,    \
      0x80000008)                                                                                            \
    A(Logical, m_changed, Changed, 0x80000009)

VOXA_CLASS_ID(VariantConfigurationNode)
class VariantConfigurationNode : public VariantRowNodeBase<VariantConfigurationNode> {
    VOXA_OM_CLASS(VariantConfigurationNode, VariantRowNodeBase<VariantConfigurationNode>,
                  "Velt::RoutingUI::VariantConfigurationNode", 0x8000000C,
                  VOXA_ATTRIBUTES_VariantConfigurationNode)
public:
    // A click on the check box of a row that was unchecked (1) checks it and unchecks every
    // other; on a checked one it unchecks it: at most one configuration is checked.
    void OnStateChange(TL_tree_list* treeList, TL_item item, int image) override;
    // 0 "Edit", 1 "Delete", 2 "##17Insert" for this row alone; 1 "Delete" for several
    // configuration rows; no menu when a selected row is no configuration row.
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0 edits the name; 1 deletes the selected configuration rows with their rule rows,
    // recording their configurations in the dialog; 2 inserts a new row before this one and opens
    // its default name.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
    int OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) override;

    virtual UString GetName() const { return GetCellText(0); }
    virtual void SetName(const UString& name) { SetCellText(name, 0); }

    void InitCreate(Routing::Electrical::VariantConfiguration* configuration);

    static PendingLabelEdit& PendingEdit();
};

struct VariantConfigurationNodeFactory {
    static VariantConfigurationNode* Create();
    static VariantConfigurationNode* Create(Routing::Electrical::VariantConfiguration* configuration);
};

} // namespace Velt::RoutingUI
