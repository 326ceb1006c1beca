#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/TreeList.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

std::size_t TL_tree_list::Position(TL_item item) const {
    if (!m_positionValid) {
        m_position.clear();
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_position.emplace(m_rows[i].item, i);
        m_positionValid = true;
    }
    auto found = m_position.find(item);
    return found == m_position.end() ? m_rows.size() : found->second;
}

TL_item TL_tree_list::LastDescendant(TL_item item) const {
    if (!m_lastDescendantValid) {
        m_lastDescendant.clear();
        std::unordered_map<TL_item, TL_item> parentOf;
        for (const Row& row : m_rows) {
            parentOf.emplace(row.item, row.parent);
            for (TL_item above = row.parent; above != TL_NULL_ITEM; above = parentOf[above])
                m_lastDescendant[above] = row.item;
        }
        m_lastDescendantValid = true;
    }
    auto found = m_lastDescendant.find(item);
    return found == m_lastDescendant.end() ? item : found->second;
}

TL_item TL_tree_list::AddItem(const std::vector<Velt::UString>& columns, TL_item parent) {
    const TL_item item = m_next++;
    // A child goes after its parent's last descendant, and becomes the last descendant of each of
    // its ancestors whose last descendant that was.
    auto at = m_rows.end();
    if (parent != TL_NULL_ITEM) {
        if (Position(parent) == m_rows.size())
            ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", parent);
        const TL_item last = LastDescendant(parent);
        at = m_rows.begin() + static_cast<std::ptrdiff_t>(Position(last)) + 1;
        for (TL_item above = parent; above != TL_NULL_ITEM && LastDescendant(above) == last;
             above = m_rows[Position(above)].parent)
            m_lastDescendant[above] = item;
    }
    if (at == m_rows.end() && m_positionValid)
        m_position.emplace(item, m_rows.size());
    else
        m_positionValid = false;
    m_rows.insert(at, Row{item, parent, columns});
    return item;
}

TL_item TL_tree_list::AskFirstItem() const { return m_rows.empty() ? TL_NULL_ITEM : m_rows.front().item; }

TL_item TL_tree_list::AskNextItem(TL_item item) const {
    const std::size_t next = Position(item) + 1;
    return next < m_rows.size() ? m_rows[next].item : TL_NULL_ITEM;
}

Velt::UString TL_tree_list::AskItemText(TL_item item, int column) const {
    auto at = m_rows.begin() + static_cast<std::ptrdiff_t>(Position(item));
    if (at == m_rows.end())
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", item);
    if (column < 0 || static_cast<std::size_t>(column) >= at->columns.size())
        return {};
    return at->columns[static_cast<std::size_t>(column)];
}

void TL_tree_list::RemoveItem(TL_item item) { RemoveItems({item}); }

void TL_tree_list::SetItemText(TL_item item, int column, const Velt::UString& text) {
    auto at = m_rows.begin() + static_cast<std::ptrdiff_t>(Position(item));
    if (at == m_rows.end())
        ERROR_raise("tree_list", __LINE__, 1, "Tree list item %d does not exist", item);
    if (column < 0)
        return;
    if (static_cast<std::size_t>(column) >= at->columns.size())
        at->columns.resize(static_cast<std::size_t>(column) + 1);
    at->columns[static_cast<std::size_t>(column)] = text;
    if (column == 0 && at->sorted)
        Resort(item);
}

void TL_tree_list::RemoveItems(const std::vector<TL_item>& items) {
    // Rows come after their parents, so one pass meets a parent's removal before its children.
    std::unordered_set<TL_item> gone(items.begin(), items.end());
    std::vector<Row> removed;
    Invalidate();
    std::erase_if(m_rows, [&](Row& r) {
        if (gone.count(r.item) || gone.count(r.parent)) {
            gone.insert(r.item);
            m_selectedItems.erase(r.item);
            if (m_editOpen && m_edit.item == r.item)
                m_editOpen = false;
            removed.push_back(std::move(r));
            return true;
        }
        return false;
    });
    TellRemoved(removed);
}

TL_item TL_tree_list::AskFirstSelectedItem() const {
    for (const Row& row : m_rows)
        if (m_selectedItems.count(row.item))
            return row.item;
    return TL_NULL_ITEM;
}

TL_item TL_tree_list::AskNextSelectedItem(TL_item item) const {
    for (std::size_t at = Position(item) + 1; at < m_rows.size(); ++at)
        if (m_selectedItems.count(m_rows[at].item))
            return m_rows[at].item;
    return TL_NULL_ITEM;
}

void TL_tree_list::SetItemSelected(TL_item item, bool selected) {
    if (!selected)
        m_selectedItems.erase(item);
    else if (Position(item) < m_rows.size())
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

void* TL_menu::operator new(std::size_t bytes) { return Velt::Memory::CppMemory::allocate(bytes); }
void TL_menu::operator delete(void* block) noexcept { Velt::Memory::CppMemory::deallocate(block); }

extern "C" {

int TL_menu_load(TL_menu* menu, int cascadeAction, TL_menu* submenu) {
    if (auto s = Velt::host::ScriptedStatus("TL_menu_load"))
        return *s;
    if (!menu || !submenu)
        return 1;
    for (TL_menu::Entry& entry : menu->Entries()) {
        if (entry.kind == TL_MENU_CASCADE && entry.action == cascadeAction) {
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

void freeEntries(TL_menu_entry_s* menu, std::set<TL_menu_entry_s*>& freed) {
    if (!menu || !freed.insert(menu).second)
        return;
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
    loadedMenus()[entries] = next;
    return entries;
}

namespace Velt::host {
bool MenuIsLoaded(const TL_menu_entry_s* menu, const TL_menu_entry_s** next) {
    auto found = loadedMenus().find(menu);
    if (found == loadedMenus().end())
        return false;
    if (next)
        *next = found->second;
    return true;
}

void FreeLoadedMenu(TL_menu_entry_s* menu) {
    std::set<TL_menu_entry_s*> freed;
    freeEntries(menu, freed);
}

void ForgetLoadedMenus() { loadedMenus().clear(); }
} // namespace Velt::host
