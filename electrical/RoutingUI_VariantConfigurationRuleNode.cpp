/*
 * Lets the user take rules out of a configuration in the tree. The host configuration keeps its
 * rule list until VariantConfigurations::on_apply rewrites it from the remaining rule rows, which
 * it does just for configurations marked changed. The host rules themselves are not deleted here.
 */
#include "RoutingUI_VariantConfigurationRuleNode.hpp"

#include "RoutingUI_VariantConfigurationNode.hpp"
#include "nav/Navigator.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

TL_menu* VariantConfigurationRuleNode::GetContextMenu(TL_tree_list* treeList, const TL_cell_t*, int, int) {
    static const TL_menu_entry_s kMenu[] = {{TL_MENU_COMMAND, 0, "Delete"}, {TL_MENU_END, 0, nullptr}};
    SelectClickedRow(this);
    const std::vector<TL_item> rows = SelectedRows(treeList);
    if (!std::all_of(rows.begin(), rows.end(), [&](TL_item row) {
            return dynamic_cast<VariantConfigurationRuleNode*>(treeList->AskNode(row)) != nullptr;
        }))
        return nullptr;
    return NAV_create_translated_menu(kMenu);
}

void VariantConfigurationRuleNode::OnMenuCommand(TL_tree_list* treeList, TL_item, int command, void*) {
    if (command != 0)
        return;
    // The rows are held in a separate vector, so deleting them from the tree does not alter the
    // list being walked.
    const std::vector<TL_item> rows = SelectedRows(treeList);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!dynamic_cast<VariantConfigurationRuleNode*>(treeList->AskNode(*row)))
            continue;
        // The parent must be asked before the row is deleted. The mark makes on_apply rewrite the
        // rule list; without it the deletion would show in the tree but not reach the host
        // configuration.
        if (auto* configuration =
                dynamic_cast<VariantConfigurationNode*>(treeList->AskNode(treeList->AskParentItem(*row))))
            configuration->SetChanged(true);
        treeList->DeleteItem(*row);
    }
}

void* VariantConfigurationRuleNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) { return nullptr; }

VariantConfigurationRuleNode*
VariantConfigurationRuleNodeFactory::Create(Routing::Electrical::VariantRule* rule) {
    return Glue::CreateWithFactory<VariantConfigurationRuleNode>(VariantConfigurationRuleNodeClassId, rule);
}

} // namespace Velt::RoutingUI
