/*
 * Keeps a tree of rows in a map, tied together by item numbers for parent, children and siblings,
 * with TL_NULL_ITEM as the parent of top rows. Link and Unlink change these ties, NextInOrder
 * walks them in display order, and removal first detaches whole subtrees and then reports the
 * rows. The second half handles menus: menu objects that take over their submenus, and entry
 * arrays that are registered when loaded and unregistered when freed.
 */
#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/TreeList.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

TL_tree_list::Row* TL_tree_list::Find(TL_item item) {
    auto found = m_rows.find(item);
    return found == m_rows.end() ? nullptr : &found->second;
}

const TL_tree_list::Row* TL_tree_list::Find(TL_item item) const {
    auto found = m_rows.find(item);
    return found == m_rows.end() ? nullptr : &found->second;
}

// Returning a reference lets Link and Unlink change the ends of a list the same way for top rows
// and child rows. The parent has to exist, as the lookup throws otherwise.
TL_item& TL_tree_list::FirstChild(TL_item parent) {
    return parent == TL_NULL_ITEM ? m_firstTop : m_rows.at(parent).firstChild;
}

TL_item& TL_tree_list::LastChild(TL_item parent) {
    return parent == TL_NULL_ITEM ? m_lastTop : m_rows.at(parent).lastChild;
}

// The row needs its item and parent set, and the row it goes before must have the same parent; a
// null item there appends. With siblings 1 and 2, linking 3 before 2 makes 1 point forward to 3
// and 2 point back to 3.
void TL_tree_list::Link(Row& row, TL_item before) {
    TL_item& first = FirstChild(row.parent);
    TL_item& last = LastChild(row.parent);
    row.nextSibling = before;
    // The old neighbour is read here, before the last step overwrites the place it is stored in.
    row.prevSibling = before == TL_NULL_ITEM ? last : m_rows.at(before).prevSibling;
    (row.prevSibling == TL_NULL_ITEM ? first : m_rows.at(row.prevSibling).nextSibling) = row.item;
    (before == TL_NULL_ITEM ? last : m_rows.at(before).prevSibling) = row.item;
}

void TL_tree_list::Unlink(Row& row) {
    (row.prevSibling == TL_NULL_ITEM ? FirstChild(row.parent) : m_rows.at(row.prevSibling).nextSibling) =
        row.nextSibling;
    (row.nextSibling == TL_NULL_ITEM ? LastChild(row.parent) : m_rows.at(row.nextSibling).prevSibling) =
        row.prevSibling;
    // Parent and children are left alone, so the row's subtree stays attached to it.
    row.prevSibling = row.nextSibling = TL_NULL_ITEM;
}

// Goes to the first child, else to the next sibling, else to the next sibling of the nearest
// ancestor that has one. With A holding B, and C after A, the order is A, B, C; skipping children
// leads from A straight to C. An unknown item ends the walk.
TL_item TL_tree_list::NextInOrder(TL_item item, bool skipChildren) const {
    const Row* row = Find(item);
    if (row && !skipChildren && row->firstChild != TL_NULL_ITEM)
        return row->firstChild;
    for (; row; row = Find(row->parent))
        if (row->nextSibling != TL_NULL_ITEM)
            return row->nextSibling;
    return TL_NULL_ITEM;
}

// The tops must exist and none may lie under another, since an inner one would already be gone
// when its turn came. The removed rows come back with each parent ahead of its children.
std::vector<TL_tree_list::Row> TL_tree_list::Detach(const std::vector<TL_item>& tops) {
    std::vector<Row> removed;
    std::vector<TL_item> pending;
    for (TL_item top : tops) {
        // Only the top is unlinked: the ties inside the subtree vanish with its rows.
        Unlink(m_rows.at(top));
        pending.push_back(top);
        while (!pending.empty()) {
            const TL_item item = pending.back();
            pending.pop_back();
            auto at = m_rows.find(item);
            // Pushed from last to first, so that the first child is taken off the stack first and
            // the rows come out in display order. All children are gathered before any of them is
            // erased, because the loop follows their sibling links.
            for (TL_item child = at->second.lastChild; child != TL_NULL_ITEM;
                 child = m_rows.at(child).prevSibling)
                pending.push_back(child);
            // The selection and an open edit must not refer to a row that is leaving.
            m_selectedItems.erase(item);
            if (m_editOpen && m_edit.item == item)
                m_editOpen = false;
            // Moved out before the erase, which destroys the map's row.
            removed.push_back(std::move(at->second));
            m_rows.erase(at);
        }
    }
    return removed;
}

TL_item TL_tree_list::AddItem(const std::vector<Velt::UString>& columns, TL_item parent) {
    if (parent != TL_NULL_ITEM && !Find(parent))
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", parent);
    const TL_item item = m_next++;
    // The row is stored first so that Link ties in the map's own row and not a temporary. The null
    // item makes it the last child.
    Link(m_rows.emplace(item, Row{item, parent, columns}).first->second, TL_NULL_ITEM);
    return item;
}

TL_item TL_tree_list::AskFirstItem() const { return m_firstTop; }

TL_item TL_tree_list::AskNextItem(TL_item item) const { return NextInOrder(item, false); }

Velt::UString TL_tree_list::AskItemText(TL_item item, int column) const {
    const Row* row = Find(item);
    if (!row)
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", item);
    // A column outside the row reads as empty text, while an unknown item is an error.
    if (column < 0 || static_cast<std::size_t>(column) >= row->columns.size())
        return {};
    return row->columns[static_cast<std::size_t>(column)];
}

void TL_tree_list::RemoveItem(TL_item item) { RemoveItems({item}); }

void TL_tree_list::SetItemText(TL_item item, int column, const Velt::UString& text) {
    Row* row = Find(item);
    if (!row)
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", item);
    if (column < 0)
        return;
    // Columns in between are filled with empty text: a row with two columns that is set at column
    // 4 grows to five.
    if (static_cast<std::size_t>(column) >= row->columns.size())
        row->columns.resize(static_cast<std::size_t>(column) + 1);
    row->columns[static_cast<std::size_t>(column)] = text;
    // Follows the store, so that the sorting sees the new text.
    if (column == 0 && row->sorted)
        Resort(item);
}

void TL_tree_list::RemoveItems(const std::vector<TL_item>& items) {
    // The set drops duplicates, and items that do not exist are passed over.
    std::unordered_set<TL_item> gone;
    for (TL_item item : items)
        if (Find(item))
            gone.insert(item);
    // The subtrees to take out: the rows none of whose ancestors goes as well.
    std::vector<TL_item> tops;
    // When row 1 and its child 2 are both to go, the climb from 2 meets 1, so only 1 becomes a
    // top. Keeping both would make Detach look for 2 after it had left with 1.
    for (TL_item item : gone) {
        bool under = false;
        for (const Row* above = Find(Find(item)->parent); above && !under; above = Find(above->parent))
            under = gone.count(above->item) != 0;
        if (!under)
            tops.push_back(item);
    }
    // Several subtrees go in display order, so their nodes hear of it as the rows stood.
    if (tops.size() > 1) {
        // The hash set gave the tops in no useful order, so the tree is walked from its first row
        // until all of them are found.
        const std::unordered_set<TL_item> wanted(tops.begin(), tops.end());
        tops.clear();
        for (TL_item item = m_firstTop; item != TL_NULL_ITEM && tops.size() < wanted.size();)
            if (wanted.count(item)) {
                tops.push_back(item);
                // No other top can lie below this one, so its subtree is passed over.
                item = NextInOrder(item, true);
            } else {
                item = NextInOrder(item, false);
            }
    }
    // By the time the removal is told, the rows are out of the map and the remaining ones are
    // linked up again.
    TellRemoved(Detach(tops));
}

TL_item TL_tree_list::AskFirstSelectedItem() const {
    // The search below begins after the item it is given, so the first row needs a check of its
    // own.
    if (m_selectedItems.count(m_firstTop))
        return m_firstTop;
    return AskNextSelectedItem(m_firstTop);
}

TL_item TL_tree_list::AskNextSelectedItem(TL_item item) const {
    // Saves a walk through the whole tree when nothing is selected.
    if (m_selectedItems.empty())
        return TL_NULL_ITEM;
    for (TL_item next = NextInOrder(item, false); next != TL_NULL_ITEM; next = NextInOrder(next, false))
        if (m_selectedItems.count(next))
            return next;
    return TL_NULL_ITEM;
}

void TL_tree_list::SetItemSelected(TL_item item, bool selected) {
    // Deselecting works for any item, while selecting ignores one that does not exist, so no
    // unknown item enters the set here.
    if (!selected)
        m_selectedItems.erase(item);
    else if (Find(item))
        m_selectedItems.insert(item);
}

int TL_tree_list::SetColumnSettings(int column, const TL_column_settings_s* settings) {
    if (column < 0 || !settings)
        return 1;
    m_columnSettings[column] = *settings;
    return 0;
}

TL_column_settings_s TL_tree_list::AskColumnSettings(int column) const {
    auto found = m_columnSettings.find(column);
    return found == m_columnSettings.end() ? TL_column_settings_s{} : found->second;
}

// Searches in depth and returns the first match: a cascade entry is compared before the entries of
// its submenu. Separators are not matched, whatever their action.
const TL_menu::Entry* TL_menu::Find(int action) const {
    for (const Entry& entry : m_entries) {
        if (entry.kind != TL_MENU_SEPARATOR && entry.action == action)
            return &entry;
        if (entry.submenu) {
            if (const Entry* found = entry.submenu->Find(action))
                return found;
        }
    }
    return nullptr;
}

TL_menu::Entry* TL_menu::Find(int action) {
    return const_cast<Entry*>(static_cast<const TL_menu*>(this)->Find(action));
}

// Menus live in CppMemory blocks, so a plain delete, as in TL_menu_free, returns them to the
// allocator they came from.
void* TL_menu::operator new(std::size_t bytes) { return Velt::Memory::CppMemory::allocate(bytes); }
void TL_menu::operator delete(void* block) noexcept { Velt::Memory::CppMemory::deallocate(block); }

extern "C" {

int TL_menu_load(TL_menu* menu, int cascadeAction, TL_menu* submenu) {
    if (auto s = Velt::host::ScriptedStatus("TL_menu_load"))
        return *s;
    if (!menu || !submenu)
        return 1;
    // Only the menu's own entries are searched, not those inside its submenus.
    for (TL_menu::Entry& entry : menu->Entries()) {
        if (entry.kind == TL_MENU_CASCADE && entry.action == cascadeAction) {
            // The entry takes over the submenu and lets go of one it already had. When no cascade
            // matches, nothing is taken over and the submenu stays with the caller.
            entry.submenu.reset(submenu);
            return 0;
        }
    }
    return 1;
}

void TL_menu_free(TL_menu* menu) { delete menu; }
}

namespace {
// Every loaded menu -> the entry its walk goes on at.
std::map<const TL_menu_entry_s*, const TL_menu_entry_s*>& loadedMenus() {
    static std::map<const TL_menu_entry_s*, const TL_menu_entry_s*> loaded;
    return loaded;
}

// The set of freed menus keeps a submenu that hangs under two cascades from being freed twice, and
// ends the recursion if menus refer to each other. The array has to close with a TL_MENU_END
// entry.
void freeEntries(TL_menu_entry_s* menu, std::set<TL_menu_entry_s*>& freed) {
    if (!menu || !freed.insert(menu).second)
        return;
    // Submenus go first, because their pointers are read from the block that is freed at the end.
    for (TL_menu_entry_s* entry = menu; entry->kind != TL_MENU_END; ++entry)
        if (entry->kind == TL_MENU_CASCADE)
            freeEntries(entry->submenu, freed);
    loadedMenus().erase(menu);
    // The host's own free: a failure scripted for the library's SM_free is not used up here.
    Velt::host::accountedFree(Velt::host::Allocator::SM, menu);
}
} // namespace

TL_menu_entry_s* TL_menu_load(TL_menu_entry_s* entries, TL_menu_entry_s* next) {
    if (Velt::host::ScriptedEmpty("TL_menu_load(entries)") || !entries)
        return nullptr;
    // The array is not copied: its address is the key, and loading it again replaces the entry to
    // go on at.
    loadedMenus()[entries] = next;
    return entries;
}

namespace Velt::host {
bool MenuIsLoaded(const TL_menu_entry_s* menu, const TL_menu_entry_s** next) {
    auto found = loadedMenus().find(menu);
    if (found == loadedMenus().end())
        return false;
    // The output is optional, and it is left untouched when the menu is not loaded.
    if (next)
        *next = found->second;
    return true;
}

void FreeLoadedMenu(TL_menu_entry_s* menu) {
    std::set<TL_menu_entry_s*> freed;
    freeEntries(menu, freed);
}

// Clears the registry alone; the arrays themselves are not freed.
void ForgetLoadedMenus() { loadedMenus().clear(); }
} // namespace Velt::host
