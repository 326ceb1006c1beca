// Rows that carry nodes, their cells' in-place editing, menus, check boxes and dragging, and the
// application of a tree list.
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/TreeList.hpp"

#include <algorithm>
#include <cstring>

TL_row_node::~TL_row_node() {
    if (!m_list)
        return;
    // Deleted while on its row: the row stays, without a node.
    const std::size_t at = m_list->Position(m_item);
    if (at < m_list->m_rows.size())
        m_list->m_rows[at].node = nullptr;
}

TL_application::~TL_application() {
    if (m_list)
        m_list->m_application = nullptr;
}

TL_tree_list::~TL_tree_list() {
    CloseMenu();
    if (TL_application* application = m_application) {
        application->m_list = nullptr;
        m_application = nullptr;
        application->OnNotify(this, TL_NOTIFY_LIST_DESTROYED);
    }
    std::vector<Row> removed = std::move(m_rows);
    m_rows.clear();
    Invalidate();
    TellRemoved(removed);
}

void TL_tree_list::TellRemoved(const std::vector<Row>& removed) {
    for (auto row = removed.rbegin(); row != removed.rend(); ++row) {
        if (TL_row_node* node = row->node) {
            node->m_list = nullptr;
            node->m_item = TL_NULL_ITEM;
            node->OnRemoveFromTree(this, row->item);
        }
    }
}

std::size_t TL_tree_list::InsertionIndex(TL_item parent, int position, TL_item after,
                                         const Velt::UString& text) const {
    std::size_t begin = 0;
    std::size_t end = m_rows.size();
    if (parent != TL_NULL_ITEM) {
        begin = Position(parent) + 1;
        end = Position(LastDescendant(parent)) + 1;
    }
    switch (position) {
    case TL_POSITION_FIRST:
        return begin;
    case TL_POSITION_AFTER: {
        const std::size_t at = Position(after);
        if (at >= m_rows.size() || m_rows[at].parent != parent)
            ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d is not a child of item %d", after,
                        parent);
        return Position(LastDescendant(after)) + 1;
    }
    case TL_POSITION_SORTED:
        for (std::size_t at = begin; at < end; ++at) {
            const Row& sibling = m_rows[at];
            if (sibling.parent != parent)
                continue;
            const Velt::UString first = sibling.columns.empty() ? Velt::UString() : sibling.columns[0];
            if (text.str() < first.str())
                return at;
        }
        return end;
    default:
        return end;
    }
}

TL_item TL_tree_list::InsertNode(TL_row_node* node, TL_item parent, int position, TL_item after) {
    Velt::host::ScriptedRaise("TL_tree_list::InsertNode");
    if (!node || node->m_list)
        ERROR_raise("tree_list", __LINE__, 1, "The node is null or already on a row");
    if (parent != TL_NULL_ITEM && Position(parent) == m_rows.size())
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", parent);
    // A sorted row has no first-column text yet: it goes last and takes its sorted place when the
    // text is set.
    const std::size_t at = InsertionIndex(
        parent, position == TL_POSITION_SORTED ? TL_POSITION_LAST : position, after, Velt::UString());
    const TL_item item = m_next++;
    Row row{item, parent, {}};
    row.node = node;
    row.sorted = position == TL_POSITION_SORTED;
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    if (at + 1 == m_rows.size() && m_positionValid && parent == TL_NULL_ITEM)
        m_position.emplace(item, at);
    else
        m_positionValid = false;
    m_lastDescendantValid = m_lastDescendantValid && parent == TL_NULL_ITEM && at + 1 == m_rows.size();
    node->m_list = this;
    node->m_item = item;
    return item;
}

void TL_tree_list::Resort(TL_item item) {
    const std::size_t begin = Position(item);
    const std::size_t end = Position(LastDescendant(item)) + 1;
    // Already between its siblings (rows made in their order): nothing moves.
    const TL_item parent = m_rows[begin].parent;
    const auto first = [](const Row& row) {
        return row.columns.empty() ? std::string() : row.columns[0].str();
    };
    const std::string text = first(m_rows[begin]);
    bool inPlace = end >= m_rows.size() || m_rows[end].parent != parent || !(first(m_rows[end]) < text);
    for (std::size_t before = begin; inPlace && before-- > 0;) {
        if (m_rows[before].item == parent)
            break;
        if (m_rows[before].parent == parent) {
            inPlace = !(text < first(m_rows[before]));
            break;
        }
    }
    if (inPlace)
        return;
    // The first sibling (outside the row's own subtree) whose first-column text sorts after the
    // row's: the row goes before it, or after the last sibling.
    std::size_t siblingsBegin = 0;
    std::size_t siblingsEnd = m_rows.size();
    if (parent != TL_NULL_ITEM) {
        siblingsBegin = Position(parent) + 1;
        siblingsEnd = Position(LastDescendant(parent)) + 1;
    }
    std::size_t at = siblingsEnd;
    for (std::size_t i = siblingsBegin; i < siblingsEnd; ++i) {
        if (i == begin) {
            i = end - 1;
            continue;
        }
        if (m_rows[i].parent == parent && text < first(m_rows[i])) {
            at = i;
            break;
        }
    }
    // The subtree moves as a block; only the rows between its old and new places shift, so only
    // their positions change, and no row's last descendant but the parent's (and its ancestors')
    // when the block left or took the parent's last place.
    const TL_item oldLast = parent != TL_NULL_ITEM ? LastDescendant(parent) : TL_NULL_ITEM;
    const auto rows = m_rows.begin();
    const auto offset = [&](std::size_t i) { return rows + static_cast<std::ptrdiff_t>(i); };
    std::size_t low = at;
    std::size_t high = end;
    if (at < begin) {
        std::rotate(offset(at), offset(begin), offset(end));
    } else {
        std::rotate(offset(begin), offset(end), offset(at));
        low = begin;
        high = at;
    }
    if (m_positionValid)
        for (std::size_t i = low; i < high; ++i)
            m_position[m_rows[i].item] = i;
    if (m_lastDescendantValid && parent != TL_NULL_ITEM) {
        const TL_item newLast = m_rows[siblingsEnd - 1].item;
        for (TL_item above = parent; above != TL_NULL_ITEM && newLast != oldLast;
             above = m_rows[Position(above)].parent) {
            auto entry = m_lastDescendant.find(above);
            if (entry == m_lastDescendant.end() || entry->second != oldLast)
                break;
            entry->second = newLast;
        }
    }
}

void TL_tree_list::DeleteItem(TL_item item) {
    Velt::host::ScriptedRaise("TL_tree_list::DeleteItem");
    RemoveItems({item});
}

TL_row_node* TL_tree_list::AskNode(TL_item item) const {
    const std::size_t at = Position(item);
    return at < m_rows.size() ? m_rows[at].node : nullptr;
}

TL_item TL_tree_list::AskParentItem(TL_item item) const {
    const std::size_t at = Position(item);
    return at < m_rows.size() ? m_rows[at].parent : TL_NULL_ITEM;
}

TL_item TL_tree_list::AskFirstChildItem(TL_item item) const {
    const std::size_t at = Position(item);
    if (at + 1 >= m_rows.size() || m_rows[at + 1].parent != item)
        return TL_NULL_ITEM;
    return m_rows[at + 1].item;
}

TL_item TL_tree_list::AskNextSiblingItem(TL_item item) const {
    const std::size_t at = Position(item);
    if (at >= m_rows.size())
        return TL_NULL_ITEM;
    const std::size_t next = Position(LastDescendant(item)) + 1;
    if (next >= m_rows.size() || m_rows[next].parent != m_rows[at].parent)
        return TL_NULL_ITEM;
    return m_rows[next].item;
}

TL_item TL_tree_list::AskPrevSiblingItem(TL_item item) const {
    const std::size_t at = Position(item);
    if (at >= m_rows.size())
        return TL_NULL_ITEM;
    const TL_item parent = m_rows[at].parent;
    for (std::size_t before = at; before-- > 0;) {
        if (m_rows[before].item == parent)
            return TL_NULL_ITEM;
        if (m_rows[before].parent == parent)
            return m_rows[before].item;
    }
    return TL_NULL_ITEM;
}

TL_item TL_tree_list::AskPrevItem(TL_item item) const {
    const std::size_t at = Position(item);
    return at < m_rows.size() && at > 0 ? m_rows[at - 1].item : TL_NULL_ITEM;
}

void TL_tree_list::SelectItem(TL_item item, bool exclusive) {
    Velt::host::ScriptedRaise("TL_tree_list::SelectItem");
    if (Position(item) == m_rows.size())
        return;
    if (exclusive)
        m_selectedItems.clear();
    m_selectedItems.insert(item);
}

bool TL_tree_list::IsItemSelected(TL_item item) const { return m_selectedItems.count(item) != 0; }

void TL_tree_list::AskSelectedItems(int* count, TL_item** items) const {
    Velt::host::ScriptedRaise("TL_tree_list::AskSelectedItems");
    std::vector<TL_item> selected;
    for (const Row& row : m_rows)
        if (m_selectedItems.count(row.item))
            selected.push_back(row.item);
    *count = static_cast<int>(selected.size());
    *items = nullptr;
    if (selected.empty())
        return;
    *items = static_cast<TL_item*>(SM_alloc(selected.size() * sizeof(TL_item)));
    std::copy(selected.begin(), selected.end(), *items);
}

void TL_tree_list::SetStateImage(TL_item item, unsigned mask, int image) {
    Velt::host::ScriptedRaise("TL_tree_list::SetStateImage");
    const std::size_t at = Position(item);
    if (at < m_rows.size() && mask == TL_STATE_IMAGE_MASK)
        m_rows[at].stateImage = image;
}

int TL_tree_list::AskStateImage(TL_item item, unsigned mask) const {
    const std::size_t at = Position(item);
    return at < m_rows.size() && mask == TL_STATE_IMAGE_MASK ? m_rows[at].stateImage : 0;
}

void TL_tree_list::Expand(TL_item item, int code) {
    Velt::host::ScriptedRaise("TL_tree_list::Expand");
    const std::size_t at = Position(item);
    if (at < m_rows.size() && (code == TL_EXPAND || code == TL_COLLAPSE))
        m_rows[at].expanded = code == TL_EXPAND;
}

bool TL_tree_list::IsExpanded(TL_item item) const {
    const std::size_t at = Position(item);
    return at < m_rows.size() && m_rows[at].expanded;
}

void TL_tree_list::AddColumn(const Velt::UString& title, int column, int width, int after) {
    Velt::host::ScriptedRaise("TL_tree_list::AddColumn");
    m_columns.push_back({title, column, width, after});
}

void TL_tree_list::SetTreeAttributes(const TL_tree_attributes_s& attributes) {
    Velt::host::ScriptedRaise("TL_tree_list::SetTreeAttributes");
    m_attributes = attributes;
}

void TL_tree_list::SetApplication(TL_application* application) {
    Velt::host::ScriptedRaise("TL_tree_list::SetApplication");
    if (m_application)
        m_application->m_list = nullptr;
    m_application = application;
    if (application)
        application->m_list = this;
}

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
    if (Position(cell.item) < m_rows.size() && mode == TL_CURRENT_FOR_EDIT)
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

int TL_tree_list::TypeLabel(const char* text) {
    if (!m_editOpen)
        return 0;
    m_editOpen = false;
    const TL_cell_t cell = m_edit;
    TL_row_node* node = AskNode(cell.item);
    if (!node)
        return 0;
    const int code = node->OnEndLabelEdit(this, &cell, text ? text : "");
    if (code == 3 && Position(cell.item) < m_rows.size())
        SetItemText(cell.item, cell.column, Velt::UString(text ? text : ""));
    return code;
}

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

const TL_menu* TL_tree_list::RightClick(const TL_cell_t& cell) {
    CloseMenu();
    m_menuCell = cell;
    if (cell.item == TL_NULL_ITEM)
        m_openMenu = m_application ? m_application->GetEmptyAreaMenu(this) : nullptr;
    else if (TL_row_node* node = AskNode(cell.item))
        m_openMenu = node->GetContextMenu(this, &cell, 0, 0);
    return m_openMenu;
}

bool TL_tree_list::ChooseMenuEntry(int command) {
    const TL_menu* menu = m_openMenu;
    const TL_menu::Entry* entry = menu ? menu->Find(command) : nullptr;
    const bool choosable = entry && entry->kind == TL_MENU_COMMAND && entry->sensitive;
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

void TL_tree_list::ClickStateImage(TL_item item) {
    const std::size_t at = Position(item);
    if (at == m_rows.size())
        return;
    // The node hears the state before the click and sets the images itself.
    if (TL_row_node* node = m_rows[at].node)
        node->OnStateChange(this, item, m_rows[at].stateImage);
    else
        m_rows[at].stateImage = m_rows[at].stateImage == 2 ? 1 : 2;
}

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
