// Rows that carry nodes, their cells' in-place editing, menus, check boxes and dragging, and the
// application of a tree list.
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/TreeList.hpp"

#include <algorithm>
#include <cstring>

// Finds the row by item rather than by a stored row pointer. A node never inserted, or already let
// go by TellRemoved, has a null m_list and returns at once.
TL_row_node::~TL_row_node() {
    if (!m_list)
        return;
    // Deleted while on its row: the row stays, without a node.
    if (TL_tree_list::Row* row = m_list->Find(m_item))
        row->node = nullptr;
}

TL_application::~TL_application() {
    if (m_list)
        m_list->m_application = nullptr;
}

// Both pointers are cleared before the destroyed notice goes out, so an application that deletes
// itself in OnNotify finds no list to write to. The rows are still in place during that notice;
// the nodes hear of their removal after it.
TL_tree_list::~TL_tree_list() {
    CloseMenu();
    if (TL_application* application = m_application) {
        application->m_list = nullptr;
        m_application = nullptr;
        application->OnNotify(this, TL_NOTIFY_LIST_DESTROYED);
    }
    std::vector<TL_item> tops;
    for (TL_item top = m_firstTop; top != TL_NULL_ITEM; top = m_rows.at(top).nextSibling)
        tops.push_back(top);
    TellRemoved(Detach(tops));
}

// Walks the removed rows from last to first. Each node is unlinked before its OnRemoveFromTree
// runs, so the handler may delete the node: the destructor then sees a null m_list and leaves the
// list alone.
void TL_tree_list::TellRemoved(const std::vector<Row>& removed) {
    for (auto row = removed.rbegin(); row != removed.rend(); ++row) {
        if (TL_row_node* node = row->node) {
            node->m_list = nullptr;
            node->m_item = TL_NULL_ITEM;
            node->OnRemoveFromTree(this, row->item);
        }
    }
}

// Puts the node on a new row and returns its item. The checks come before the item is numbered and
// the row made, so a refused call leaves the tree as it was. A non-null m_list marks a node that
// already has a row.
TL_item TL_tree_list::InsertNode(TL_row_node* node, TL_item parent, int position, TL_item after) {
    Velt::host::ScriptedRaise("TL_tree_list::InsertNode");
    if (!node || node->m_list)
        ERROR_raise("tree_list", __LINE__, 1, "The node is null or already on a row");
    if (parent != TL_NULL_ITEM && !Find(parent))
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", parent);
    // A sorted row has no first-column text yet: it goes last and takes its sorted place when the
    // text is set.
    TL_item before = TL_NULL_ITEM;
    // A null before means the last place. With children 4, 5 and 6, FIRST gives 4, AFTER item 5
    // gives 6, and AFTER item 6 gives null, so the new row goes last.
    if (position == TL_POSITION_FIRST) {
        before = FirstChild(parent);
    } else if (position == TL_POSITION_AFTER) {
        const Row* sibling = Find(after);
        if (!sibling || sibling->parent != parent)
            ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d is not a child of item %d", after,
                        parent);
        before = sibling->nextSibling;
    }
    const TL_item item = m_next++;
    Row& row = m_rows.emplace(item, Row{item, parent, {}}).first->second;
    row.node = node;
    row.sorted = position == TL_POSITION_SORTED;
    Link(row, before);
    node->m_list = this;
    node->m_item = item;
    return item;
}

namespace {
// A row without columns compares as an empty text. The string is static because a reference to it
// is returned.
const std::string& FirstText(const std::vector<Velt::UString>& columns) {
    static const std::string none;
    return columns.empty() ? none : columns[0].str();
}
} // namespace

// Moves a row by its first-column text, compared as std::string does, so case matters. With
// siblings a, c, e, changing c to f fails the test against e; the walk passes a and e and ends at
// null, so the row goes last. A moved row lands after those with equal text.
void TL_tree_list::Resort(TL_item item) {
    Row& row = m_rows.at(item);
    const std::string& text = FirstText(row.columns);
    // Already between its siblings (rows made in their order): nothing moves.
    const bool afterPrevious =
        row.prevSibling == TL_NULL_ITEM || !(text < FirstText(m_rows.at(row.prevSibling).columns));
    const bool beforeNext =
        row.nextSibling == TL_NULL_ITEM || !(FirstText(m_rows.at(row.nextSibling).columns) < text);
    if (afterPrevious && beforeNext)
        return;
    // Before the first other sibling whose first-column text sorts after the row's, or last; the
    // row's children go with it.
    Unlink(row);
    // Searched after Unlink, so the row is not compared with itself or chosen as its own
    // successor.
    TL_item before = FirstChild(row.parent);
    while (before != TL_NULL_ITEM && !(text < FirstText(m_rows.at(before).columns)))
        before = m_rows.at(before).nextSibling;
    Link(row, before);
}

void TL_tree_list::DeleteItem(TL_item item) {
    Velt::host::ScriptedRaise("TL_tree_list::DeleteItem");
    RemoveItems({item});
}

TL_row_node* TL_tree_list::AskNode(TL_item item) const {
    const Row* row = Find(item);
    return row ? row->node : nullptr;
}

TL_item TL_tree_list::AskParentItem(TL_item item) const {
    const Row* row = Find(item);
    return row ? row->parent : TL_NULL_ITEM;
}

TL_item TL_tree_list::AskFirstChildItem(TL_item item) const {
    const Row* row = Find(item);
    return row ? row->firstChild : TL_NULL_ITEM;
}

TL_item TL_tree_list::AskNextSiblingItem(TL_item item) const {
    const Row* row = Find(item);
    return row ? row->nextSibling : TL_NULL_ITEM;
}

TL_item TL_tree_list::AskPrevSiblingItem(TL_item item) const {
    const Row* row = Find(item);
    return row ? row->prevSibling : TL_NULL_ITEM;
}

// Steps back in tree order, whether or not rows are expanded. If A has children B and C and is
// followed by D, the item before D is C, and the item before B is its parent A.
TL_item TL_tree_list::AskPrevItem(TL_item item) const {
    const Row* row = Find(item);
    if (!row)
        return TL_NULL_ITEM;
    if (row->prevSibling == TL_NULL_ITEM)
        return row->parent;
    // The last row of the previous sibling's subtree.
    TL_item last = row->prevSibling;
    for (const Row* below = &m_rows.at(last); below->lastChild != TL_NULL_ITEM; below = &m_rows.at(last))
        last = below->lastChild;
    return last;
}

// An unknown item leaves the selection as it was, even with exclusive set, because the check comes
// before the clear.
void TL_tree_list::SelectItem(TL_item item, bool exclusive) {
    Velt::host::ScriptedRaise("TL_tree_list::SelectItem");
    if (!Find(item))
        return;
    if (exclusive)
        m_selectedItems.clear();
    m_selectedItems.insert(item);
}

bool TL_tree_list::IsItemSelected(TL_item item) const { return m_selectedItems.count(item) != 0; }

// The array comes from SM_alloc and is the caller's to release with SM_free. With nothing selected
// it is null and the count is 0.
void TL_tree_list::AskSelectedItems(int* count, TL_item** items) const {
    Velt::host::ScriptedRaise("TL_tree_list::AskSelectedItems");
    std::vector<TL_item> selected;
    for (TL_item item = AskFirstSelectedItem(); item != TL_NULL_ITEM; item = AskNextSelectedItem(item))
        selected.push_back(item);
    *count = static_cast<int>(selected.size());
    *items = nullptr;
    if (selected.empty())
        return;
    *items = static_cast<TL_item*>(SM_alloc(selected.size() * sizeof(TL_item)));
    std::copy(selected.begin(), selected.end(), *items);
}

// Another mask or an unknown item changes nothing here, and the getter below answers 0 for them.
void TL_tree_list::SetStateImage(TL_item item, unsigned mask, int image) {
    Velt::host::ScriptedRaise("TL_tree_list::SetStateImage");
    Row* row = Find(item);
    if (row && mask == TL_STATE_IMAGE_MASK)
        row->stateImage = image;
}

int TL_tree_list::AskStateImage(TL_item item, unsigned mask) const {
    const Row* row = Find(item);
    return row && mask == TL_STATE_IMAGE_MASK ? row->stateImage : 0;
}

void TL_tree_list::Expand(TL_item item, int code) {
    Velt::host::ScriptedRaise("TL_tree_list::Expand");
    Row* row = Find(item);
    if (row && (code == TL_EXPAND || code == TL_COLLAPSE))
        row->expanded = code == TL_EXPAND;
}

bool TL_tree_list::IsExpanded(TL_item item) const {
    const Row* row = Find(item);
    return row && row->expanded;
}

void TL_tree_list::AddColumn(const Velt::UString& title, int column, int width, int after) {
    Velt::host::ScriptedRaise("TL_tree_list::AddColumn");
    m_columns.push_back({title, column, width, after});
}

void TL_tree_list::SetTreeAttributes(const TL_tree_attributes_s& attributes) {
    Velt::host::ScriptedRaise("TL_tree_list::SetTreeAttributes");
    m_attributes = attributes;
}

// The former application is let go before the new one is linked, so setting the same one again
// ends with both pointers in place.
void TL_tree_list::SetApplication(TL_application* application) {
    Velt::host::ScriptedRaise("TL_tree_list::SetApplication");
    if (m_application)
        m_application->m_list = nullptr;
    m_application = application;
    if (application)
        application->m_list = this;
}

// For the destroyed code the link is cut on both sides before the call, so the list's destructor
// does not send the notice a second time.
bool TL_tree_list::Notify(int code) {
    TL_application* application = m_application;
    if (!application)
        return false;
    if (code == TL_NOTIFY_LIST_DESTROYED) {
        application->m_list = nullptr;
        m_application = nullptr;
    }
    return application->OnNotify(this, code);
}

void TL_tree_list::SetCurrentCell(const TL_cell_t& cell, int mode) {
    Velt::host::ScriptedRaise("TL_tree_list::SetCurrentCell");
    if (Find(cell.item) && mode == TL_CURRENT_FOR_EDIT)
        m_current = cell;
}

bool TL_tree_list::BeginLabelEdit(const TL_cell_t& cell) {
    Velt::host::ScriptedRaise("TL_tree_list::BeginLabelEdit");
    TL_row_node* node = AskNode(cell.item);
    if (!node || !node->OnBeginLabelEdit(this, &cell))
        return false;
    m_editOpen = true;
    m_edit = cell;
    return true;
}

bool TL_tree_list::AskEditCell(TL_cell_t* cell) const {
    if (m_editOpen && cell)
        *cell = m_edit;
    return m_editOpen;
}

// Returns the node's code, or 0 when no edit is open or the row has no node. The edit is closed
// and its cell copied before the node is called, so the node can begin another edit without
// disturbing this one.
int TL_tree_list::TypeLabel(const char* text) {
    if (!m_editOpen)
        return 0;
    m_editOpen = false;
    const TL_cell_t cell = m_edit;
    TL_row_node* node = AskNode(cell.item);
    if (!node)
        return 0;
    const int code = node->OnEndLabelEdit(this, &cell, text ? text : "");
    // Only code 3 makes the list store the text itself. The row is looked up again because the
    // node may have deleted it while answering.
    if (code == 3 && Find(cell.item))
        SetItemText(cell.item, cell.column, Velt::UString(text ? text : ""));
    return code;
}

// A null text tells the node that the edit was cancelled, whereas TypeLabel turns null into an
// empty text.
void TL_tree_list::CancelLabelEdit() {
    if (!m_editOpen)
        return;
    m_editOpen = false;
    if (TL_row_node* node = AskNode(m_edit.item))
        node->OnEndLabelEdit(this, &m_edit, nullptr);
}

void TL_tree_list::DoubleClick(const TL_cell_t& cell) {
    if (TL_row_node* node = AskNode(cell.item))
        node->OnDefaultAction(this, &cell);
}

void TL_tree_list::CloseMenu() {
    TL_menu_free(m_openMenu);
    m_openMenu = nullptr;
}

// The list keeps the returned menu until CloseMenu or ChooseMenuEntry frees it, and remembers the
// cell for the command chosen later. The null item stands for the empty area, whose menu comes
// from the application.
const TL_menu* TL_tree_list::RightClick(const TL_cell_t& cell) {
    CloseMenu();
    m_menuCell = cell;
    if (cell.item == TL_NULL_ITEM)
        m_openMenu = m_application ? m_application->GetEmptyAreaMenu(this) : nullptr;
    else if (TL_row_node* node = AskNode(cell.item))
        m_openMenu = node->GetContextMenu(this, &cell, 0, 0);
    return m_openMenu;
}

// Answers whether the command is a sensitive command entry of the open menu; the menu closes
// either way.
bool TL_tree_list::ChooseMenuEntry(int command) {
    const TL_menu* menu = m_openMenu;
    const TL_menu::Entry* entry = menu ? menu->Find(command) : nullptr;
    const bool choosable = entry && entry->kind == TL_MENU_COMMAND && entry->sensitive;
    // Taken out of the member before the command runs: a command that opens another menu or
    // destroys the list calls CloseMenu, which would otherwise free this menu before the release
    // below.
    m_openMenu = nullptr;
    TL_cell_t cell = m_menuCell;
    if (choosable) {
        if (cell.item == TL_NULL_ITEM) {
            if (m_application)
                m_application->OnEmptyAreaCommand(this, &cell, command);
        } else if (TL_row_node* node = AskNode(cell.item)) {
            node->OnMenuCommand(this, cell.item, command, nullptr);
        }
    }
    TL_menu_free(const_cast<TL_menu*>(menu));
    return choosable;
}

// Without a node the list flips the image itself: 2 becomes 1, and 0 or 1 becomes 2.
void TL_tree_list::ClickStateImage(TL_item item) {
    Row* row = Find(item);
    if (!row)
        return;
    // The node hears the state before the click and sets the images itself.
    if (TL_row_node* node = row->node)
        node->OnStateChange(this, item, row->stateImage);
    else
        row->stateImage = row->stateImage == 2 ? 1 : 2;
}

// The selection changes before either node is asked, so it stays changed when the drag is then
// refused. The target is asked only if the source allows the drag.
bool TL_tree_list::DragRow(TL_item dragged, TL_item target, int position) {
    TL_row_node* source = AskNode(dragged);
    TL_row_node* site = AskNode(target);
    if (!source || !site || dragged == target)
        return false;
    // A drag carries the selection; pressing on a row outside it makes that row the selection.
    if (!IsItemSelected(dragged))
        SelectItem(dragged, true);
    if (!source->IsDragAllowed(this, dragged) || !site->IsValidDropSite(this, target, dragged, position))
        return false;
    site->OnDrop(this, target, dragged, position);
    return true;
}
