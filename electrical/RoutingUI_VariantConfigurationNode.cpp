/*
 * Answers the clicks, menu commands and name edits on a configuration row. Nothing here writes to
 * the host data: a row carries its name, its state image and its host configuration, and
 * VariantConfigurations::on_apply reads them from the tree later. State image 1 is an unchecked
 * box and 2 a checked one, and the dialog relies on the same two values. The Edit and Insert
 * commands both start a label edit, which OnBeginLabelEdit allows for the name column and
 * OnEndLabelEdit settles.
 */
#include "RoutingUI_VariantConfigurationNode.hpp"

#include "RoutingUI_VariantConfigurations.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

// The static local gives one pending edit for the whole class, not one per row.
PendingLabelEdit& VariantConfigurationNode::PendingEdit() {
    static PendingLabelEdit pending;
    return pending;
}

// Null stands for a row made in the dialog, for which on_apply creates the host configuration.
void VariantConfigurationNode::InitCreate(Routing::Electrical::VariantConfiguration* configuration) {
    SetVariantConfiguration(configuration);
}

// The image passed in is the state before the click. With A at 2, a click on B (1) sets A to 1 and
// B to 2; a second click on B (now 2) sets it back to 1 and leaves no row checked.
void VariantConfigurationNode::OnStateChange(TL_tree_list* treeList, TL_item item, int image) {
    if (image != 1) {
        treeList->SetStateImage(item, TL_STATE_IMAGE_MASK, 1);
        return;
    }
    for (TL_item row = treeList->AskFirstItem(); row != TL_NULL_ITEM; row = treeList->AskNextItem(row))
        if (row != item && treeList->AskStateImage(row, TL_STATE_IMAGE_MASK) == 2)
            treeList->SetStateImage(row, TL_STATE_IMAGE_MASK, 1);
    treeList->SetStateImage(item, TL_STATE_IMAGE_MASK, 2);
}

TL_menu* VariantConfigurationNode::GetContextMenu(TL_tree_list* treeList, const TL_cell_t*, int, int) {
    static const TL_menu_entry_s kOne[] = {{TL_MENU_COMMAND, 0, "Edit"},
                                           {TL_MENU_COMMAND, 1, "Delete"},
                                           {TL_MENU_COMMAND, 2, "##17Insert"},
                                           {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kMany[] = {{TL_MENU_COMMAND, 1, "Delete"}, {TL_MENU_END, 0, nullptr}};
    if (!IsSelected()) {
        treeList->SelectItem(GetItem(), true);
        return NAV_create_translated_menu(kOne);
    }
    // The selection may also hold rule rows, so each row's class is tested before a menu is
    // offered.
    const std::vector<TL_item> rows = SelectedRows(treeList);
    if (!std::all_of(rows.begin(), rows.end(), [&](TL_item row) {
            return dynamic_cast<VariantConfigurationNode*>(treeList->AskNode(row)) != nullptr;
        }))
        return nullptr;
    return NAV_create_translated_menu(rows.size() == 1 ? kOne : kMany);
}

void VariantConfigurationNode::OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void*) {
    switch (command) {
    case 0:
        treeList->BeginLabelEdit({item, 0});
        break;
    case 1:
        // Only the dialog keeps the deleted rows' host objects for its apply.
        DeleteSelectedRows(treeList, PendingEdit(), &VariantConfigurations::AddDeletedConfiguration);
        break;
    case 2: {
        UString name;
        if (!MakeDefaultRowName(treeList, "Config", "Config0000", 11, name))
            return;
        VariantConfigurationNode* node = VariantConfigurationNodeFactory::Create();
        const TL_item made = InsertRowBefore(treeList, item, node);
        treeList->SetCurrentCell({made, 0}, TL_CURRENT_FOR_EDIT);
        // A new row starts unchecked, so inserting it leaves the checked configuration as it was.
        treeList->SetStateImage(made, TL_STATE_IMAGE_MASK, 1);
        treeList->SelectItem(made, true);
        node->SetName(name);
        treeList->BeginLabelEdit({made, 0});
        break;
    }
    default:
        break;
    }
}

void* VariantConfigurationNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    return cell->column == 0 ? this : nullptr;
}

int VariantConfigurationNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell,
                                             const char* text) {
    // The column test comes first, so AcceptName is asked about names only; 2 answers a refused
    // text, 3 an accepted one.
    if (cell->column != 0 || !AcceptName(treeList, *cell, text))
        return 2;
    return 3;
}

VariantConfigurationNode* VariantConfigurationNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantConfigurationNode>(VariantConfigurationNodeClassId, nullptr);
}

VariantConfigurationNode*
VariantConfigurationNodeFactory::Create(Routing::Electrical::VariantConfiguration* configuration) {
    return Glue::CreateWithFactory<VariantConfigurationNode>(VariantConfigurationNodeClassId, configuration);
}

} // namespace Velt::RoutingUI
