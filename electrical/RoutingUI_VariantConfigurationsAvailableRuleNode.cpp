/*
 * Adds the rules selected in the lower tree to the configuration selected in the upper one. Menu
 * and double-click both settle the selection through SelectClickedRow, then find the open dialog
 * and its target row. The menu tests the selected rules as a group to decide whether its entry is
 * greyed, while the command tests them one by one and skips those that fail. Nothing is carried
 * over from menu to command: both read the trees' selections afresh.
 */
#include "RoutingUI_VariantConfigurationsAvailableRuleNode.hpp"

#include "RoutingUI_VariantConfigurationNode.hpp"
#include "RoutingUI_VariantConfigurations.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

namespace {
// The configuration row rules are added to: the one row selected in the upper tree when it is a
// configuration row, else the configuration row above it; null unless exactly one row is selected.
VariantConfigurationNode* TargetConfiguration(const VariantConfigurations& dialog) {
    TL_tree_list* upper = dialog.ConfigurationsTreeList();
    const std::vector<TL_item> selected = SelectedRows(upper);
    if (selected.size() != 1)
        return nullptr;
    if (auto* configuration = dynamic_cast<VariantConfigurationNode*>(upper->AskNode(selected.front())))
        return configuration;
    return dynamic_cast<VariantConfigurationNode*>(upper->AskNode(upper->AskParentItem(selected.front())));
}

VariantConfigurations* CurrentConfigurationsDialog() {
    // The cast gives null when the current dialog is of another class, so both callers test the
    // result before using it.
    return dynamic_cast<VariantConfigurations*>(UIFW_ask_uifw()->ask_current_dialog());
}
} // namespace

void VariantConfigurationsAvailableRuleNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    // The add command, as the menu runs it: on the selected rows, the clicked one selected alone
    // first when it was not.
    SelectClickedRow(this);
    // OnMenuCommand ignores the item passed here and works from the selection, which is why the
    // clicked row has to be selected first.
    OnMenuCommand(treeList, cell->item, 0, nullptr);
}

TL_menu* VariantConfigurationsAvailableRuleNode::GetContextMenu(TL_tree_list* treeList, const TL_cell_t*, int,
                                                                int) {
    SelectClickedRow(this);
    // Stays false when there is no configurations dialog or no target row, so the entry is then
    // shown greyed.
    bool allowed = false;
    if (VariantConfigurations* dialog = CurrentConfigurationsDialog())
        if (VariantConfigurationNode* target = TargetConfiguration(*dialog)) {
            const std::vector<TL_item> rows = SelectedRows(treeList);
            // One rule that cannot be added greys the entry for the whole selection: of three rows
            // with one refused, the answer is false.
            allowed = std::all_of(rows.begin(), rows.end(), [&](TL_item row) {
                return dialog->CanAddRuleToConfiguration(
                    dynamic_cast<VariantRuleNode*>(treeList->AskNode(row)), target);
            });
        }
    // Built anew on each call, since the flag in its entry depends on the present selection.
    const TL_menu_entry_s menu[] = {{TL_MENU_COMMAND, 0, "Add to variant configuration", true, false,
                                     allowed ? 0 : TL_MENU_FLAG_INSENSITIVE},
                                    {TL_MENU_END, 0, nullptr}};
    return NAV_create_translated_menu(menu);
}

void VariantConfigurationsAvailableRuleNode::OnMenuCommand(TL_tree_list* treeList, TL_item, int command,
                                                           void*) {
    VariantConfigurations* dialog = CurrentConfigurationsDialog();
    // Another command, a missing dialog and a missing target all end as a null target and leave
    // the trees untouched.
    VariantConfigurationNode* target = command == 0 && dialog ? TargetConfiguration(*dialog) : nullptr;
    if (!target)
        return;
    for (TL_item row : SelectedRows(treeList)) {
        auto* available = dynamic_cast<VariantConfigurationsAvailableRuleNode*>(treeList->AskNode(row));
        // Tested per row just before the add, so a refused rule is passed over and the others
        // still go in.
        if (!available || !dialog->CanAddRuleToConfiguration(available, target))
            continue;
        dialog->CreateConfigurationRuleNode(target, available->GetVariantRule());
        // Set only after a rule has really been added; a run that skips its rows does not mark the
        // configuration.
        target->SetChanged(true);
    }
}

void* VariantConfigurationsAvailableRuleNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) {
    // The base class opens columns 0 to 2 for editing; this override keeps the rows of the lower
    // tree read-only.
    return nullptr;
}

VariantConfigurationsAvailableRuleNode*
VariantConfigurationsAvailableRuleNodeFactory::Create(Routing::Electrical::VariantRule* rule) {
    return Glue::CreateWithFactory<VariantConfigurationsAvailableRuleNode>(
        VariantConfigurationsAvailableRuleNodeClassId, rule);
}

} // namespace Velt::RoutingUI
