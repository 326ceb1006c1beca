/*
 * Serves the empty area of the configurations tree, where no row is there to answer the click. New
 * adds a row that exists only in the tree until VariantConfigurations::on_apply creates its host
 * configuration; the other two commands expand or collapse the configurations. The command numbers
 * in the menu table are the ones OnEmptyAreaCommand tests, so they must change together.
 */
#include "RoutingUI_VariantConfigurationsApplication.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_VariantConfigurationNode.hpp"
#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

namespace {
const TL_menu_entry_s kEmptyAreaMenu[] = {{TL_MENU_COMMAND, 0, "##62New"},
                                          {TL_MENU_COMMAND, 1, "Expand All"},
                                          {TL_MENU_COMMAND, 2, "Collapse All"},
                                          {TL_MENU_END, 0, nullptr}};

// Expands or collapses every configuration row, then makes the first row's name current.
void ExpandEveryConfiguration(TL_tree_list* treeList, int code) {
    // Configuration rows are inserted at the top level, so walking the siblings of the first row
    // reaches them without visiting rule rows.
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM;
         item = treeList->AskNextSiblingItem(item))
        if (dynamic_cast<VariantConfigurationNode*>(treeList->AskNode(item)))
            treeList->Expand(item, code);
    // An empty tree has no cell to make current.
    if (treeList->AskFirstItem() != TL_NULL_ITEM)
        treeList->SetCurrentCell({treeList->AskFirstItem(), 0}, TL_CURRENT_FOR_EDIT);
}
} // namespace

const char* VariantConfigurationsApplication::AskTitle() { return nat110("Variant Configurations"); }

TL_menu* VariantConfigurationsApplication::GetEmptyAreaMenu(TL_tree_list*) {
    return NAV_create_translated_menu(kEmptyAreaMenu);
}

void VariantConfigurationsApplication::OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell,
                                                          int command) {
    if (command == 1 || command == 2) {
        ExpandEveryConfiguration(treeList, command == 1 ? TL_EXPAND : TL_COLLAPSE);
        return;
    }
    UString name;
    // The name is made only for command 0. If none can be made, the method returns before a row is
    // inserted, so no nameless row is left behind.
    if (command != 0 || !MakeDefaultRowName(treeList, "Config", "Config0000", 11, name))
        return;
    VariantConfigurationNode* node = VariantConfigurationNodeFactory::Create();
    const TL_item item = treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
    // The new row gets an unchecked box, so the checked configuration stays the one that Apply
    // activates.
    treeList->SetStateImage(item, TL_STATE_IMAGE_MASK, 1);
    node->SetName(name);
    EditNewRowCell(treeList, cell, item, 0);
}

bool VariantConfigurationsApplication::OnNotify(TL_tree_list*, int code) {
    return AnswerTreeListNotification(this, code);
}

VariantConfigurationsApplication* VariantConfigurationsApplicationFactory::Create() {
    return Glue::CreateWithFactory<VariantConfigurationsApplication>(VariantConfigurationsApplicationClassId);
}

} // namespace Velt::RoutingUI
