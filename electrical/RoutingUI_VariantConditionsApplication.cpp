/*
 * Supplies the conditions tree's title and the menu of its empty area, and answers that menu's
 * single command by appending a row. The row is inserted, filled with starting text and then
 * opened for editing at its option name, in that order, because editing needs the item that
 * insertion returns.
 */
#include "RoutingUI_VariantConditionsApplication.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_VariantConditionNode.hpp"
#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

namespace {
// The command number 0 is what OnEmptyAreaCommand tests for, and the TL_MENU_END entry closes the
// table.
const TL_menu_entry_s kEmptyAreaMenu[] = {{TL_MENU_COMMAND, 0, "##63New"}, {TL_MENU_END, 0, nullptr}};
} // namespace

const char* VariantConditionsApplication::AskTitle() { return nat110("Variant Conditions"); }

TL_menu* VariantConditionsApplication::GetEmptyAreaMenu(TL_tree_list*) {
    return NAV_create_translated_menu(kEmptyAreaMenu);
}

void VariantConditionsApplication::OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) {
    if (command != 0)
        return;
    VariantConditionNode* node = VariantConditionNodeFactory::Create();
    const TL_item item = treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_LAST);
    node->SetConnectiveText(UString("AND"));
    node->SetOptionName(UString());
    node->SetOptionName(UString("Option Name"));
    node->SetComparison(0);
    node->SetValue(UString());
    // If the new row is the only one, its "AND" becomes "IF" here; otherwise the earlier first row
    // is just given "IF" again.
    if (auto* first = dynamic_cast<VariantConditionNode*>(treeList->AskNode(treeList->AskFirstItem())))
        first->SetConnectiveText(UString("IF"));
    // The mark is set before the editor opens on cell 1, the option name.
    node->SetEditingAllCells(true);
    EditNewRowCell(treeList, cell, item, 1);
}

bool VariantConditionsApplication::OnNotify(TL_tree_list*, int code) {
    return AnswerTreeListNotification(this, code);
}

VariantConditionsApplication* VariantConditionsApplicationFactory::Create() {
    return Glue::CreateWithFactory<VariantConditionsApplication>(VariantConditionsApplicationClassId);
}

} // namespace Velt::RoutingUI
