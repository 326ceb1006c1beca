// The host's tree list: rows of column texts shown by tree controls and navigators.
#pragma once

#include "base/UString.hpp"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

using TL_item = int;
inline constexpr TL_item TL_NULL_ITEM = 0;

class TL_tree_list {
public:
    // Adds a row below parent (TL_NULL_ITEM: at the top) after the rows already there;
    // answers its item.
    TL_item AddItem(const std::vector<Velt::UString>& columns, TL_item parent = TL_NULL_ITEM);
    // The rows in display order (each row before its children); TL_NULL_ITEM past the last.
    TL_item AskFirstItem() const;
    TL_item AskNextItem(TL_item item) const;
    // The text of a column of a row; empty for a column the row lacks. Raises for an unknown item.
    Velt::UString AskItemText(TL_item item, int column) const;
    // Removes a row and its children; an unknown item is ignored.
    void RemoveItem(TL_item item);
    // Removes the rows and their children in one pass over the list; unknown items are ignored.
    void RemoveItems(const std::vector<TL_item>& items);
    // Replaces the text of a column of a row (growing its columns); raises for an unknown item.
    void SetItemText(TL_item item, int column, const Velt::UString& text);

private:
    struct Row {
        TL_item item;
        TL_item parent;
        std::vector<Velt::UString> columns;
    };
    // The index of a row in m_rows, m_rows.size() for an unknown item.
    std::size_t Position(TL_item item) const;
    // The last row of the item's subtree (the item itself when it has no children).
    TL_item LastDescendant(TL_item item) const;

    std::vector<Row> m_rows; // display order
    TL_item m_next = 1;
    // Where each row stands in m_rows, so that walking the rows stays linear; rebuilt on the
    // first question after rows were inserted before others or removed.
    mutable std::unordered_map<TL_item, std::size_t> m_position;
    mutable bool m_positionValid = true;
    // Each row with children -> the last row of its subtree, so that a child is added without
    // walking its siblings; rebuilt on the first question after rows were removed.
    mutable std::unordered_map<TL_item, TL_item> m_lastDescendant;
    mutable bool m_lastDescendantValid = true;
};

// A context menu a tree list shows: commands (each with the action number its chooser hears),
// separators and cascades that open a submenu. Menus come from the host allocator; whoever is
// handed one owns it (an easy tree list owns the menus its cell-menu builder answers).
inline constexpr int TL_MENU_END = 0;
inline constexpr int TL_MENU_COMMAND = 1;
inline constexpr int TL_MENU_SEPARATOR = 2;
inline constexpr int TL_MENU_CASCADE = 3;

// One entry as a caller describes it; an array of them ends with a TL_MENU_END record.
struct TL_menu_entry_s {
    int kind = TL_MENU_END;
    int action = 0; // unique within a menu and its submenus
    const char* label = nullptr;
    bool sensitive = true; // false: shown, not choosable
    bool checked = false;  // shows a check mark
};

class TL_menu {
public:
    struct Entry {
        int kind = TL_MENU_END;
        int action = 0;
        Velt::UString label;
        bool sensitive = true;
        bool checked = false;
        std::unique_ptr<TL_menu> submenu; // cascades only; null until loaded
    };
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::vector<Entry>& Entries() { return m_entries; }
    // The entry of the action in the menu or its submenus, null when none has it.
    const Entry* Find(int action) const;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* block) noexcept;

private:
    std::vector<Entry> m_entries;
};

extern "C" {
// Attaches the submenu to the cascade entry of the action; the menu takes it over. Non-zero (the
// submenu stays the caller's) for a null menu or submenu, or no cascade of that action.
int TL_menu_load(TL_menu* menu, int cascadeAction, TL_menu* submenu);
// Frees a menu with its submenus; null is ignored.
void TL_menu_free(TL_menu* menu);
}
