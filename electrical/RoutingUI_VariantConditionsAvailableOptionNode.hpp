// A row of the conditions dialog's available tree: an option name (column 0) and one of its
// values (column 1). It cannot be edited; its one command, also run by a double-click, adds the
// comparison "option = value" to the conditions tree.
#pragma once

#include "RoutingUI_VariantOptionNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConditionsAvailableOptionNode)
class VariantConditionsAvailableOptionNode : public VariantOptionNode {
    VOXA_OM_CLASS(VariantConditionsAvailableOptionNode, VariantOptionNode,
                  "Velt::RoutingUI::VariantConditionsAvailableOptionNode", 0x8000000A, VOXA_NO_ATTRIBUTES)
public:
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override;
    // 0 "Add to variant conditions", whatever is selected.
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0 appends a comparison for each selected available row to the dialog's conditions tree.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantConditionsAvailableOptionNodeFactory {
    static VariantConditionsAvailableOptionNode* Create();
};

} // namespace Velt::RoutingUI
