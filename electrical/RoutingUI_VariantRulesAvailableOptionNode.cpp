/*
 * Turns rows of the available tree into rows of the rules tree. A double-click and the context
 * menu both end in OnMenuCommand, which reads the selection, asks the current dialog to create one
 * rule row per selected option and then moves the current cell to the first new row.
 */
#include "RoutingUI_VariantRulesAvailableOptionNode.hpp"

#include "RoutingUI_VariantRuleNode.hpp"
#include "RoutingUI_VariantRules.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

void VariantRulesAvailableOptionNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    // The add command, as the menu runs it: on the selected rows, the clicked one selected alone
    // first when it was not.
    SelectClickedRow(this);
    OnMenuCommand(treeList, cell->item, 0, nullptr);
}

TL_menu* VariantRulesAvailableOptionNode::GetContextMenu(TL_tree_list*, const TL_cell_t*, int, int) {
    static const TL_menu_entry_s kMenu[] = {{TL_MENU_COMMAND, 0, "Add to variant rules"},
                                            {TL_MENU_END, 0, nullptr}};
    // The command works on the selection and ignores the item it is given, so the clicked row has
    // to be selected before the menu appears.
    SelectClickedRow(this);
    return NAV_create_translated_menu(kMenu);
}

void VariantRulesAvailableOptionNode::OnMenuCommand(TL_tree_list* treeList, TL_item, int command, void*) {
    // The row keeps no link to its dialog; when the current dialog is of another class, the cast
    // gives null and nothing is added.
    auto* dialog = dynamic_cast<VariantRules*>(UIFW_ask_uifw()->ask_current_dialog());
    if (command != 0 || !dialog)
        return;
    TL_tree_list* rules = dialog->RulesTreeList();
    TL_cell_t first{TL_NULL_ITEM, 0};
    int made = 0;
    for (TL_item row : SelectedRows(treeList)) {
        auto* option = dynamic_cast<VariantOptionNode*>(treeList->AskNode(row));
        UString name;
        if (!option)
            continue;
        // With no default name left the rest is refused (the user was told).
        if (!MakeDefaultRowName(rules, "Rule", "Rule0000", 9, name))
            break;
        VariantRuleNode* rule = dialog->CreateRuleNodeFromOptionNode(name, option);
        // With three rows selected, made ends at 3 while first keeps the item of the row made when
        // it was 0.
        if (made++ == 0)
            first.item = rule->GetItem();
    }
    // Here first still holds the null item, which must not become the current cell.
    if (made == 0)
        return;
    rules->SetCurrentCell(first, TL_CURRENT_FOR_EDIT);
    if (made == 1)
        rules->BeginLabelEdit(first);
}

void* VariantRulesAvailableOptionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) { return nullptr; }

VariantRulesAvailableOptionNode* VariantRulesAvailableOptionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantRulesAvailableOptionNode>(VariantRulesAvailableOptionNodeClassId,
                                                                    nullptr);
}

} // namespace Velt::RoutingUI
