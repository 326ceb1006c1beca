// A rule row under a configuration row: the rule's name, option name and value, not edited; its
// one command deletes the selected rule rows from their configurations.
#pragma once

#include "RoutingUI_VariantRuleNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConfigurationRuleNode)
class VariantConfigurationRuleNode : public VariantRuleNode {
    VOXA_OM_CLASS(VariantConfigurationRuleNode, VariantRuleNode,
                  "Velt::RoutingUI::VariantConfigurationRuleNode", 0x8000000D, VOXA_NO_ATTRIBUTES)
public:
    // 0 "Delete"; no menu when a selected row is no such rule row.
    TL_menu* GetContextMenu(TL_tree_list* treeList, const TL_cell_t* cell, int x, int y) override;
    // 0 deletes the selected rule rows, marking their configurations changed.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void* data) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantConfigurationRuleNodeFactory {
    static VariantConfigurationRuleNode* Create(Routing::Electrical::VariantRule* rule);
};

} // namespace Velt::RoutingUI
