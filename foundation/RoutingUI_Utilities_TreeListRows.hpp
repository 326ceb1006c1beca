// Rows of tree lists edited in place: default and typed row names, re-opened edits, selected and deleted
// rows.
#pragma once

#include "base/UString.hpp"
#include "events/EventCallbacks.hpp"
#include "nav/TreeListNodes.hpp"
#include "ui/TreeList.hpp"
#include "ui/UIFW.hpp"

#include <functional>
#include <vector>

class TL_tree_list;

namespace Velt::RoutingUI {

// The cell whose editing is to open again once the current edit has ended, with the host's
// event-callback record that will open it. One per family of rows, kept while the library is
// loaded.
struct PendingLabelEdit {
    TL_tree_list* treeList = nullptr;
    TL_cell_t cell;
    EVT_event_cb_s record;
};

// Replaces the pattern in buffer (such as "Config0000") by a name that no first column of the
// tree list's rows holds. False, buffer unchanged, when no such name fits in bufferSize: the
// pattern left there would duplicate a row, so the caller makes no row of it.
bool MakeUniqueNodeName(TL_tree_list* treeList, const char* prefix, int bufferSize, char* buffer);
// The default name of a new row (MakeUniqueNodeName on a buffer of bufferSize, at most 16, that
// starts as the pattern); when none is free tells the user so and answers false.
bool MakeDefaultRowName(TL_tree_list* treeList, const char* prefix, const char* pattern, int bufferSize,
                        UString& name);

// The one-shot callback: opens the recorded cell, takes itself off the queue, answers false.
bool ReopenLabelEditCallback(EVT_event_cb_s* record);
// Records the cell and queues the callback that opens it (a later call overwrites the record).
void ReopenLabelEdit(PendingLabelEdit& pending, TL_tree_list* treeList, TL_item item, int column);
// Takes a queued re-open off the queue (before its row can go).
void CancelLabelEditReopen(PendingLabelEdit& pending);
// Whether another top-level row, walked from the first one while its node passes isSameKind,
// carries exactly text in its first column.
bool IsDuplicateRowName(TL_tree_list* treeList, TL_item edited, const char* text,
                        const std::function<bool(const TL_row_node*)>& isSameKind);
// The check of a typed row name: a blank name (or a cancelled edit, a null text) or another row's
// name is refused, the name cell re-opened for a typed one; answers whether it passed.
bool AcceptRowName(PendingLabelEdit& pending, TL_tree_list* treeList, const TL_cell_t& cell, const char* text,
                   const std::function<bool(const TL_row_node*)>& isSameKind);
// A cell of the node's own row (empty while the node is on no row) and its writer.
UString NodeCellText(const NAV_node* node, int column);
void SetNodeCellText(NAV_node* node, const UString& text, int column);
// The clicked row of a row menu made the only selected row unless it is selected already;
// answers how many rows are selected then.
int SelectClickedRow(NAV_node* clicked);
// The selected rows of the tree list, in display order.
std::vector<TL_item> SelectedRows(const TL_tree_list* treeList);
// A row node leaving its tree: the node object goes.
void DeleteRowNode(NAV_node* node);
// A tree-list application's answer to its list's notification: false; on the list's going
// (TL_NOTIFY_LIST_DESTROYED) the application deletes itself first.
bool AnswerTreeListNotification(QVTL_tree_list_application* application, int code);
// Makes the cell of a new row current and opens its editing.
void EditNewRowCell(TL_tree_list* treeList, TL_cell_t* cell, TL_item item, int column);
// Inserts the node's row at the top level just before the row (after the row before it, or
// first); answers the new row.
TL_item InsertRowBefore(TL_tree_list* treeList, TL_item before, TL_row_node* node);
// A row family's Delete: the framework's current dialog taken as the Dialog that records deleted
// rows' host objects (nothing happens with another dialog), the family's pending re-open taken
// off the queue, then the selected rows of the Node class deleted from the last to the first,
// each recorded first through record (other rows are left alone).
template <class Dialog, class Node>
void DeleteSelectedRows(TL_tree_list* treeList, PendingLabelEdit& pending, void (Dialog::*record)(Node*)) {
    auto* dialog = dynamic_cast<Dialog*>(UIFW_ask_uifw()->ask_current_dialog());
    if (!dialog)
        return;
    CancelLabelEditReopen(pending);
    const std::vector<TL_item> rows = SelectedRows(treeList);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (auto* node = dynamic_cast<Node*>(treeList->AskNode(*row))) {
            (dialog->*record)(node);
            treeList->DeleteItem(*row);
        }
}

} // namespace Velt::RoutingUI
