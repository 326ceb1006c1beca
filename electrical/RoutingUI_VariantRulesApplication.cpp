/*
 * Supplies the rules tree's translated title and an empty-area menu whose single command appends a
 * rule row with a default name and hands its first cell over for editing.
 */
#include "RoutingUI_VariantRulesApplication.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_VariantRuleNode.hpp"
#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

namespace {
// The 0 is the command number OnEmptyAreaCommand tests for, so the two must change together.
const TL_menu_entry_s kEmptyAreaMenu[] = {{TL_MENU_COMMAND, 0, "##60New"}, {TL_MENU_END, 0, nullptr}};
} // namespace

const char* VariantRulesApplication::AskTitle() { return nat110("Variant Rules"); }

TL_menu* VariantRulesApplication::GetEmptyAreaMenu(TL_tree_list*) {
    return NAV_create_translated_menu(kEmptyAreaMenu);
}

void VariantRulesApplication::OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) {
    UString name;
    // The name is settled before any node is created, so an unknown command or a failed default
    // name leaves the tree unchanged.
    if (command != 0 || !MakeDefaultRowName(treeList, "Rule", "Rule0000", 9, name))
        return;
    VariantRuleNode* node = VariantRuleNodeFactory::Create();
    const TL_item item = treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_LAST);
    node->SetEditingAllCells(true);
    node->SetName(name);
    EditNewRowCell(treeList, cell, item, 0);
}

bool VariantRulesApplication::OnNotify(TL_tree_list*, int code) {
    return AnswerTreeListNotification(this, code);
}

VariantRulesApplication* VariantRulesApplicationFactory::Create() {
    return Glue::CreateWithFactory<VariantRulesApplication>(VariantRulesApplicationClassId);
}

} // namespace Velt::RoutingUI
