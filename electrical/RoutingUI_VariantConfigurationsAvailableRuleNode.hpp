// A row of the configurations dialog's lower tree: one rule of the data, not edited; its add
// command, from its menu or a double-click, adds the selected rules to the configuration selected
// in the upper tree.
#pragma once

#include "RoutingUI_VariantRuleNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConfigurationsAvailableRuleNode)
class VariantConfigurationsAvailableRuleNode : public VariantRuleNode {
    VOXA_OM_CLASS(VariantConfigurationsAvailableRuleNode, VariantRuleNode,
                  "Velt::RoutingUI::VariantConfigurationsAvailableRuleNode", 0x8000000E, VOXA_NO_ATTRIBUTES)
public:
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override;
    // 0 "Add to variant configuration", greyed out unless one row is selected above and every
    // selected rule can be added to its configuration.
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0 adds each selected rule that can be added under the target configuration row.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantConfigurationsAvailableRuleNodeFactory {
    static VariantConfigurationsAvailableRuleNode* Create(Routing::Electrical::VariantRule* rule);
};

} // namespace Velt::RoutingUI
