// Rows of tree lists edited in place: default and typed row names, re-opened edits, selected and deleted
// rows.
#include "RoutingUI_Utilities_TreeListRows.hpp"

#include "RoutingUI_Utilities.hpp"
#include "routing/Variants.hpp"
#include "ui/TreeList.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace Velt::RoutingUI {

// Helps tree lists whose rows are named and edited in place: it finds free default names, checks
// typed ones, and inserts, selects and deletes rows. A refused name travels from AcceptRowName
// through ReopenLabelEdit to an event callback, which opens the cell again later. The
// PendingLabelEdit record is shared by these steps and must outlive the queued event. A re-open
// has to be cancelled before its row is deleted, since the callback uses the recorded cell without
// checking it.
bool MakeUniqueNodeName(TL_tree_list* treeList, const char* prefix, int bufferSize, char* buffer) {
    std::set<UString> names;
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM; item = treeList->AskNextItem(item))
        names.insert(treeList->AskItemText(item, 0));
    return Routing::CreateUniqueName(names, UString(prefix), bufferSize, buffer) == 0;
}

bool MakeDefaultRowName(TL_tree_list* treeList, const char* prefix, const char* pattern, int bufferSize,
                        UString& name) {
    char buffer[16] = {};
    // Bounded by both the caller's limit and the local buffer: "Config0000" needs 11 characters
    // with its null, so a limit of 11 keeps it whole and 10 would cut it.
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(bufferSize), sizeof buffer);
    std::snprintf(buffer, size, "%s", pattern);
    if (!MakeUniqueNodeName(treeList, prefix, static_cast<int>(size), buffer)) {
        UIFW_ask_uifw()->DisplayMessage(UString(std::string("Every default name from ") + prefix +
                                                "0000 to " + prefix + "9999 is taken: rename a row first."));
        return false;
    }
    name = UString(buffer);
    return true;
}

bool ReopenLabelEditCallback(EVT_event_cb_s* record) {
    auto* pending = static_cast<PendingLabelEdit*>(record->clientData);
    // The event carries only the client data pointer, so the tree list and cell are read from the
    // record as last written.
    if (pending->treeList)
        pending->treeList->BeginLabelEdit(pending->cell);
    EVT_remove_event_cb(record);
    return false;
}

void ReopenLabelEdit(PendingLabelEdit& pending, TL_tree_list* treeList, TL_item item, int column) {
    pending.treeList = treeList;
    pending.cell = TL_cell_t{item, column};
    EVT_init_attributes(&pending.record, &ReopenLabelEditCallback, &pending, 1);
    // Already queued by an earlier refusal: that callback opens the cell recorded now.
    EVT_add_event_cb(&pending.record);
}

void CancelLabelEditReopen(PendingLabelEdit& pending) { EVT_remove_if_event_cb(&pending.record); }

bool IsDuplicateRowName(TL_tree_list* treeList, TL_item edited, const char* text,
                        const std::function<bool(const TL_row_node*)>& isSameKind) {
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM;
         item = treeList->AskNextSiblingItem(item)) {
        // The walk ends at the first row of another kind, so rows of the same kind placed after it
        // are not compared. This relies on the family's rows standing first and together.
        if (!isSameKind(treeList->AskNode(item)))
            return false;
        // The edited row is skipped, so confirming a name unchanged is not a duplicate.
        if (item != edited && treeList->AskItemText(item, 0).str() == text)
            return true;
    }
    return false;
}

bool AcceptRowName(PendingLabelEdit& pending, TL_tree_list* treeList, const TL_cell_t& cell, const char* text,
                   const std::function<bool(const TL_row_node*)>& isSameKind) {
    // A cancelled edit ends here, without opening the cell again.
    if (!text)
        return false;
    // The blank test comes first, so an empty name is refused even when no other row is blank.
    if (Routing::Electrical::isBlank(text) || IsDuplicateRowName(treeList, cell.item, text, isSameKind)) {
        ReopenLabelEdit(pending, treeList, cell.item, cell.column);
        return false;
    }
    return true;
}

UString NodeCellText(const NAV_node* node, int column) {
    TL_tree_list* treeList = node->GetTreeList();
    return treeList ? treeList->AskItemText(node->GetItem(), column) : UString();
}

void SetNodeCellText(NAV_node* node, const UString& text, int column) {
    if (TL_tree_list* treeList = node->GetTreeList())
        treeList->SetItemText(node->GetItem(), column, text);
}

int SelectClickedRow(NAV_node* clicked) {
    TL_tree_list* treeList = clicked->GetTreeList();
    // A click inside an existing multiple selection keeps it, so the menu acts on every selected
    // row: with three selected, clicking one of them answers 3.
    if (!clicked->IsSelected())
        treeList->SelectItem(clicked->GetItem(), true);
    return static_cast<int>(SelectedRows(treeList).size());
}

std::vector<TL_item> SelectedRows(const TL_tree_list* treeList) {
    int count = 0;
    TL_item* items = nullptr;
    treeList->AskSelectedItems(&count, &items);
    // Copied before the host's array is freed; with a count of 0 the vector is empty.
    std::vector<TL_item> rows(items, items + count);
    SM_free(items);
    return rows;
}

void DeleteRowNode(NAV_node* node) { OM_delete_object(OM_ask_object_tag(node)); }

bool AnswerTreeListNotification(QVTL_tree_list_application* application, int code) {
    if (code == TL_NOTIFY_LIST_DESTROYED)
        OM_delete_object(OM_ask_object_tag(application));
    return false;
}

void EditNewRowCell(TL_tree_list* treeList, TL_cell_t* cell, TL_item item, int column) {
    // The caller's cell is filled in as well, so it names the new row after the call.
    cell->item = item;
    cell->column = column;
    treeList->SetCurrentCell(*cell, TL_CURRENT_FOR_EDIT);
    treeList->BeginLabelEdit(*cell);
}

TL_item InsertRowBefore(TL_tree_list* treeList, TL_item before, TL_row_node* node) {
    // The insert is expressed through the row in front: with rows A and B, a row before B goes
    // after A, and a row before A has no predecessor and goes first.
    const TL_item previous = treeList->AskPrevSiblingItem(before);
    return previous == TL_NULL_ITEM ? treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_FIRST)
                                    : treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_AFTER, previous);
}

} // namespace Velt::RoutingUI
