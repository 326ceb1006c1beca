/*
 * Serves the empty area of the options tree, where New appends an option row. The row starts with
 * a default name and the flag that leads its editing from name to values, which VariantOptionNode
 * then carries on.
 */
#include "RoutingUI_VariantOptionsApplication.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_VariantOptionNode.hpp"
#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

namespace {
const TL_menu_entry_s kEmptyAreaMenu[] = {{TL_MENU_COMMAND, 0, "##61New"}, {TL_MENU_END, 0, nullptr}};
} // namespace

const char* VariantOptionsApplication::AskTitle() { return nat110("Variant Options"); }

TL_menu* VariantOptionsApplication::GetEmptyAreaMenu(TL_tree_list*) {
    return NAV_create_translated_menu(kEmptyAreaMenu);
}

void VariantOptionsApplication::OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) {
    UString name;
    // The command is tested first, so a default name is made only for New.
    if (command != 0 || !MakeDefaultRowName(treeList, "Option", "Option0000", 11, name))
        return;
    VariantOptionNode* node = VariantOptionNodeFactory::Create();
    const TL_item item = treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_LAST);
    // Set before the name cell opens, because the end of that edit checks the flag.
    node->SetEditingAllCells(true);
    node->SetName(name);
    EditNewRowCell(treeList, cell, item, 0);
}

bool VariantOptionsApplication::OnNotify(TL_tree_list*, int code) {
    return AnswerTreeListNotification(this, code);
}

VariantOptionsApplication* VariantOptionsApplicationFactory::Create() {
    return Glue::CreateWithFactory<VariantOptionsApplication>(VariantOptionsApplicationClassId);
}

} // namespace Velt::RoutingUI
