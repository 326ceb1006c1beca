/*
 * Handles the menu, the insertion and the cell editing of rows in the rules tree. A new row gets a
 * default name and its EditingAllCells flag, which makes the end of one cell's edit queue the next
 * through the shared PendingEdit. Edits change the tree's cells, and the host rule stays as it was
 * until VariantRules::on_apply compares it with the row.
 */
#include "RoutingUI_VariantRuleNode.hpp"

#include "RoutingUI_VariantRules.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

PendingLabelEdit& VariantRuleNode::PendingEdit() {
    // Shared by the rows of this class and owned by none of them, so a queued re-open does not
    // depend on the life of one node.
    static PendingLabelEdit pending;
    return pending;
}

void VariantRuleNode::InitCreate(Routing::Electrical::VariantRule* rule) { SetVariantRule(rule); }

TL_menu* VariantRuleNode::GetContextMenu(TL_tree_list*, const TL_cell_t* cell, int, int) {
    static const TL_menu_entry_s kMany[] = {{TL_MENU_COMMAND, 3, "Delete"}, {TL_MENU_END, 0, nullptr}};
    // Indexed by the clicked column. The three menus differ in the Edit command, which equals the
    // column number, and in the Insert label; Delete and Insert send 3 and 4 from any column.
    static const TL_menu_entry_s kByColumn[3][4] = {{{TL_MENU_COMMAND, 0, "Edit"},
                                                     {TL_MENU_COMMAND, 3, "Delete"},
                                                     {TL_MENU_COMMAND, 4, "##20Insert"},
                                                     {TL_MENU_END, 0, nullptr}},
                                                    {{TL_MENU_COMMAND, 1, "Edit"},
                                                     {TL_MENU_COMMAND, 3, "Delete"},
                                                     {TL_MENU_COMMAND, 4, "##21Insert"},
                                                     {TL_MENU_END, 0, nullptr}},
                                                    {{TL_MENU_COMMAND, 2, "Edit"},
                                                     {TL_MENU_COMMAND, 3, "Delete"},
                                                     {TL_MENU_COMMAND, 4, "##22Insert"},
                                                     {TL_MENU_END, 0, nullptr}}};
    // Tested before the column, so several selected rows get the Delete menu wherever the click
    // fell.
    if (SelectClickedRow(this) > 1)
        return NAV_create_translated_menu(kMany);
    // Guards the table index below: a column outside 0 to 2 gives no menu.
    if (cell->column < 0 || cell->column > 2)
        return nullptr;
    return NAV_create_translated_menu(kByColumn[cell->column]);
}

void VariantRuleNode::OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void*) {
    switch (command) {
    case 0:
    case 1:
    case 2:
        // Command and column are the same number, so 2 opens the option value cell.
        treeList->BeginLabelEdit({item, command});
        break;
    case 3:
        // Only the dialog keeps the deleted rows' host objects for its apply.
        DeleteSelectedRows(treeList, PendingEdit(), &VariantRules::AddDeletedRule);
        break;
    case 4: {
        UString name;
        // Leaves before a node is made, so a failure to find a default name adds no row.
        if (!MakeDefaultRowName(treeList, "Rule", "Rule0000", 9, name))
            return;
        VariantRuleNode* node = VariantRuleNodeFactory::Create();
        const TL_item made = InsertRowBefore(treeList, item, node);
        // The flag has to be set before BeginLabelEdit, since the end of that edit reads it.
        node->SetEditingAllCells(true);
        node->SetName(name);
        treeList->SetCurrentCell({made, 0}, TL_CURRENT_FOR_EDIT);
        treeList->SelectItem(made, true);
        treeList->BeginLabelEdit({made, 0});
        break;
    }
    default:
        break;
    }
}

void* VariantRuleNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    return cell->column >= 0 && cell->column <= 2 ? this : nullptr;
}

int VariantRuleNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) {
    // Tested for all columns before the text is used. A null text also ends a new row's run, as
    // the next cell is not queued.
    if (!text)
        return 2;
    // Only the name is checked against other rows; option name and value are taken as typed. On a
    // new row, ending column 0 queues column 1 and ending column 1 queues column 2, after which
    // nothing follows.
    if (cell->column == 0) {
        if (!AcceptName(treeList, *cell, text))
            return 2;
    }
    // A new rule runs through its name, option name and value; its flag stays set.
    if (GetEditingAllCells() && (cell->column == 0 || cell->column == 1))
        ReopenLabelEdit(PendingEdit(), treeList, cell->item, cell->column + 1);
    return 3;
}

// The null rule marks a row with no host object, which on_apply later uses to tell a rule to
// create from one to change.
VariantRuleNode* VariantRuleNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantRuleNode>(VariantRuleNodeClassId, nullptr);
}

VariantRuleNode* VariantRuleNodeFactory::Create(Routing::Electrical::VariantRule* rule) {
    return Glue::CreateWithFactory<VariantRuleNode>(VariantRuleNodeClassId, rule);
}

} // namespace Velt::RoutingUI
