// A row of the rules dialog's available tree: one value (column 1) of an available option (column
// 0). It is not edited; its add command, from its menu or a double-click, makes rules of the
// selected available rows.
#pragma once

#include "RoutingUI_VariantOptionNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantRulesAvailableOptionNode)
class VariantRulesAvailableOptionNode : public VariantOptionNode {
    VOXA_OM_CLASS(VariantRulesAvailableOptionNode, VariantOptionNode,
                  "Velt::RoutingUI::VariantRulesAvailableOptionNode", 0x8000000A, VOXA_NO_ATTRIBUTES)
public:
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override;
    // 0 "Add to variant rules".
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0: a rule row, default named, for each selected available row; the first one's name made
    // current, and opened when it is the only one.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantRulesAvailableOptionNodeFactory {
    static VariantRulesAvailableOptionNode* Create();
};

} // namespace Velt::RoutingUI
