/*
 * Handles the menu, the insertion and the cell editing of rows in the options tree. A new row gets
 * a default name and its EditingAllCells flag; when its name is accepted, the values cell is
 * queued through PendingEdit, and accepting the values clears the flag. Edits change the tree's
 * cells, and the host option is left alone until the dialog's on_apply compares the two.
 */
#include "RoutingUI_VariantOptionNode.hpp"

#include "RoutingUI_VariantOptions.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

#include <set>

namespace Velt::RoutingUI {

PendingLabelEdit& VariantOptionNode::PendingEdit() {
    // One object shared by the rows of this class; it belongs to no single row, so it outlives
    // those that are deleted.
    static PendingLabelEdit pending;
    return pending;
}

void VariantOptionNode::InitCreate(Routing::Electrical::VariantOption* option) { SetVariantOption(option); }

TL_menu* VariantOptionNode::GetContextMenu(TL_tree_list*, const TL_cell_t* cell, int, int) {
    static const TL_menu_entry_s kMany[] = {{TL_MENU_COMMAND, 2, "Delete"}, {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kName[] = {{TL_MENU_COMMAND, 0, "Edit"},
                                            {TL_MENU_COMMAND, 2, "Delete"},
                                            {TL_MENU_COMMAND, 3, "##18Insert"},
                                            {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kValues[] = {{TL_MENU_COMMAND, 1, "Edit"},
                                              {TL_MENU_COMMAND, 2, "Delete"},
                                              {TL_MENU_COMMAND, 3, "##19Insert"},
                                              {TL_MENU_END, 0, nullptr}};
    // The call settles the selection and also gives the number of selected rows, so it has to come
    // before the choice of menu.
    if (SelectClickedRow(this) > 1)
        return NAV_create_translated_menu(kMany);
    return NAV_create_translated_menu(cell->column == 0 ? kName : kValues);
}

void VariantOptionNode::OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void*) {
    switch (command) {
    case 0:
    case 1:
        // The command number doubles as the column: 0 opens the name cell and 1 the values cell.
        treeList->BeginLabelEdit({item, command});
        break;
    case 2:
        // Only the dialog keeps the deleted rows' host objects for its apply.
        DeleteSelectedRows(treeList, PendingEdit(), &VariantOptions::AddDeletedOption);
        break;
    case 3: {
        UString name;
        // Without a default name nothing has been made yet, so leaving here adds no row.
        if (!MakeDefaultRowName(treeList, "Option", "Option0000", 11, name))
            return;
        VariantOptionNode* node = VariantOptionNodeFactory::Create();
        // The row goes into the tree before SetName, because the tree list keeps the cell texts.
        const TL_item made = InsertRowBefore(treeList, item, node);
        // Set before the name edit opens, as OnEndLabelEdit reads it to decide whether the values
        // cell follows.
        node->SetEditingAllCells(true);
        treeList->SetCurrentCell({made, 0}, TL_CURRENT_FOR_EDIT);
        treeList->SelectItem(made, true);
        node->SetName(name);
        treeList->BeginLabelEdit({made, 0});
        break;
    }
    default:
        break;
    }
}

void* VariantOptionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    return cell->column == 0 || cell->column == 1 ? this : nullptr;
}

int VariantOptionNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) {
    if (cell->column == 0) {
        // A refused name returns before the re-open, so a new row does not move on to its values.
        if (!AcceptName(treeList, *cell, text))
            return 2;
        if (GetEditingAllCells())
            ReopenLabelEdit(PendingEdit(), treeList, cell->item, 1);
        return 3;
    }
    if (cell->column != 1 || !text)
        return 2;
    // The value list is kept sorted and without repeats, joined by ", ".
    std::set<UString> values;
    Routing::ParseCsvToSet(UString(text), values);
    std::string joined;
    // For the values a and b the loop adds "a" and then ", b", giving "a, b"; typing b,a,b ends as
    // the same text. An empty set gives an empty text.
    for (const UString& value : values)
        joined += (joined.empty() ? "" : ", ") + value.str();
    // The joined list is stored here in place of the typed text, unlike the name branch, which
    // sets no text itself.
    SetValues(UString(joined));
    OM::OM__log(this);
    // Ends the new row's run, so a later rename does not open the values cell again.
    SetEditingAllCells(false);
    return 4;
}

// The null option marks a row with no host object; on_apply creates one for it.
VariantOptionNode* VariantOptionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantOptionNode>(VariantOptionNodeClassId, nullptr);
}

VariantOptionNode* VariantOptionNodeFactory::Create(Routing::Electrical::VariantOption* option) {
    return Glue::CreateWithFactory<VariantOptionNode>(VariantOptionNodeClassId, option);
}

} // namespace Velt::RoutingUI
