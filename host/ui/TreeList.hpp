// The host's tree list: rows of column texts shown by tree controls and navigators.
#pragma once

#include "base/UString.hpp"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using TL_item = int;
inline constexpr TL_item TL_NULL_ITEM = 0;

// The host's settings of a column of a tree list, as a record of bytes the host defines: the
// 32-bit word at its start and the bytes after it (byte n of the record is bytes[n - 4]).
struct TL_column_settings_s {
    int first = 0;
    unsigned char bytes[60] = {};
};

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
    // The selected rows in display order (what the list's owner selected, an easy tree list its
    // selected nodes' rows); TL_NULL_ITEM past the last. An unknown item is never selected.
    TL_item AskFirstSelectedItem() const;
    TL_item AskNextSelectedItem(TL_item item) const;
    void SetItemSelected(TL_item item, bool selected);
    // The settings of a column (copied); answers 0, non-zero (nothing kept) for a negative column
    // or null settings. A column never set answers a record of zeros.
    int SetColumnSettings(int column, const TL_column_settings_s* settings);
    TL_column_settings_s AskColumnSettings(int column) const;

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
    std::unordered_set<TL_item> m_selectedItems;
    std::unordered_map<int, TL_column_settings_s> m_columnSettings;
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
//
// A menu is described as an array of entries that ends with a TL_MENU_END record. Such an array
// is also a menu itself once loaded (TL_menu_load of the array): the popup menus an easy tree
// list's menu builder answers are arrays of the host's persistent area (SM_alloc_persistent),
// loaded, with their cascades' submenus loaded and hung on them; the list takes such a menu over
// with its submenus and frees them all when the menu closes.
inline constexpr int TL_MENU_COMMAND = 1;
inline constexpr int TL_MENU_SEPARATOR = 2;
inline constexpr int TL_MENU_CASCADE = 4;
inline constexpr int TL_MENU_END = 5;
// An entry's flag: shown greyed out, not choosable.
inline constexpr int TL_MENU_FLAG_INSENSITIVE = 16;

// One entry. Its identifier is the action its chooser hears, unique within a menu and its
// submenus; of its two texts the second (label) is shown.
struct TL_menu_entry_s {
    int kind = TL_MENU_END;
    int action = 0;
    const char* label = nullptr;
    bool sensitive = true; // false: shown, not choosable (as TL_MENU_FLAG_INSENSITIVE)
    bool checked = false;  // shows a check mark
    int flags = 0;
    const char* text = nullptr;         // the first text
    TL_menu_entry_s* submenu = nullptr; // a cascade's loaded submenu, null until hung
};

class TL_menu {
public:
    struct Entry {
        int kind = TL_MENU_END;
        int action = 0;
        Velt::UString label;
        bool sensitive = true;
        bool checked = false;
        int flags = 0;                    // TL_MENU_FLAG_INSENSITIVE: greyed out
        std::unique_ptr<TL_menu> submenu; // cascades only; null until loaded
    };
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::vector<Entry>& Entries() { return m_entries; }
    // The entry of the action in the menu or its submenus, null when none has it.
    const Entry* Find(int action) const;
    Entry* Find(int action);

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

// Loads the array of entries (up to its end record) as a menu and answers it: the array itself,
// which stays its caller's until it is handed on. next is the entry that follows the cascade the
// menu is to hang from (null for a menu of its own): a walk of the whole menu goes on there after
// the submenu's end. Null, loading nothing, for a null array.
TL_menu_entry_s* TL_menu_load(TL_menu_entry_s* entries, TL_menu_entry_s* next);
