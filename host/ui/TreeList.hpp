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

class TL_tree_list;
class TL_menu;

// A cell of a tree list: a row and a column number.
struct TL_cell_t {
    TL_item item = TL_NULL_ITEM;
    int column = 0;
};

// Where a row goes among its parent's children.
inline constexpr int TL_POSITION_FIRST = 1;
inline constexpr int TL_POSITION_LAST = 2;
// Among the siblings in the order of their first-column texts (byte order): the row goes last
// until its first-column text is set, and keeps its place in that order whenever it changes.
inline constexpr int TL_POSITION_SORTED = 3;
// Just after a given sibling (and its children).
inline constexpr int TL_POSITION_AFTER = 4;
// Where a dragged row is dropped on a target row.
inline constexpr int TL_DROP_BEFORE = 1;
inline constexpr int TL_DROP_AFTER = 2;
// The state-image bits of a row (check boxes) and the expand / collapse codes.
inline constexpr unsigned TL_STATE_IMAGE_MASK = 0xF000;
inline constexpr int TL_EXPAND = 2;
inline constexpr int TL_COLLAPSE = 1;
// The mode that makes a cell current before its editing begins.
inline constexpr int TL_CURRENT_FOR_EDIT = 2;
// The notification an application hears when its tree list goes.
inline constexpr int TL_NOTIFY_LIST_DESTROYED = 201;

// What a row carries: the object the list tells of what happens to the row. The list binds it to
// the row when the row is inserted and unbinds it before telling it that the row left
// (OnRemoveFromTree); a node deleted while bound takes itself off its row.
class TL_row_node {
public:
    TL_row_node() = default;
    TL_row_node(const TL_row_node&) = delete;
    TL_row_node& operator=(const TL_row_node&) = delete;
    virtual ~TL_row_node();
    virtual void OnRemoveFromTree(TL_tree_list* treeList, TL_item item) = 0;
    // The user clicked the row's check box, whose state image was the image before the click.
    virtual void OnStateChange(TL_tree_list*, TL_item, int /*image*/) {}
    // A double-click on the cell.
    virtual void OnDefaultAction(TL_tree_list*, const TL_cell_t*) {}
    // The menu of a right-click on the cell, which the list frees after it closes; null: none.
    virtual TL_menu* GetContextMenu(TL_tree_list*, const TL_cell_t*, int /*x*/, int /*y*/) { return nullptr; }
    virtual void OnMenuCommand(TL_tree_list*, TL_item, int /*command*/, void* /*data*/) {}
    // Dragging: whether the row may be dragged, whether a dragged row may be dropped on this one
    // at the position (TL_DROP_BEFORE, TL_DROP_AFTER), and the drop itself, told to the target.
    virtual bool IsDragAllowed(TL_tree_list*, TL_item) { return false; }
    virtual bool IsValidDropSite(TL_tree_list*, TL_item /*target*/, TL_item /*dragged*/, int /*position*/) {
        return false;
    }
    virtual void OnDrop(TL_tree_list*, TL_item /*target*/, TL_item /*dragged*/, int /*position*/) {}
    // In-place editing: non-null lets the cell be edited; the end answers 2 (refused: the cell
    // keeps its text), 3 (the typed text is taken) or 4 (the cell keeps what the node wrote). A
    // cancelled edit ends with a null text.
    virtual void* OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) { return nullptr; }
    virtual int OnEndLabelEdit(TL_tree_list*, const TL_cell_t*, const char* /*text*/) { return 2; }

    TL_tree_list* BoundList() const { return m_list; }
    TL_item BoundItem() const { return m_item; }

private:
    friend class TL_tree_list;
    TL_tree_list* m_list = nullptr;
    TL_item m_item = TL_NULL_ITEM;
};

// The application of a tree list: its identifier, title, the menu of its empty area and that
// menu's commands, and the list's notifications. Bound to one list while it is set on it.
class TL_application {
public:
    TL_application() = default;
    TL_application(const TL_application&) = delete;
    TL_application& operator=(const TL_application&) = delete;
    virtual ~TL_application();
    virtual const char* AskIdentifier() = 0;
    virtual const char* AskName() = 0;
    virtual const char* AskTitle() = 0;
    virtual TL_menu* GetEmptyAreaMenu(TL_tree_list*) { return nullptr; }
    virtual void OnEmptyAreaCommand(TL_tree_list*, TL_cell_t*, int /*command*/) {}
    // A notification of the list (TL_NOTIFY_LIST_DESTROYED when it goes); the answer is whether
    // the application handled it.
    virtual bool OnNotify(TL_tree_list*, int /*code*/) { return false; }

    TL_tree_list* BoundList() const { return m_list; }

private:
    friend class TL_tree_list;
    TL_tree_list* m_list = nullptr;
};

// A column of a tree list as added: its title, number, width and the column it follows.
struct TL_column_s {
    Velt::UString title;
    int column = 0;
    int width = 0;
    int after = -1;
};

// The host's record of a tree list's look: a mask of the flags that are set and the flags, by
// bit number.
struct TL_tree_attributes_s {
    unsigned mask = 0;
    bool flags[8] = {};
};

class TL_tree_list {
public:
    TL_tree_list() = default;
    TL_tree_list(const TL_tree_list&) = delete;
    TL_tree_list& operator=(const TL_tree_list&) = delete;
    // Tells the application the list goes, then removes every row (telling their nodes).
    ~TL_tree_list();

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

    // --- Rows carrying nodes ---------------------------------------------------------------
    // Inserts a row carrying the node below parent (TL_NULL_ITEM: the top) at the position
    // (after: the sibling for TL_POSITION_AFTER); answers its item. Raises for an unknown parent,
    // a node already on a row, or an after-row that is not a child of parent.
    TL_item InsertNode(TL_row_node* node, TL_item parent, int position, TL_item after = TL_NULL_ITEM);
    // Deletes the row and its children, telling each node (children first).
    void DeleteItem(TL_item item);
    // The node of a row, null for a row without one or an unknown item.
    TL_row_node* AskNode(TL_item item) const;
    // The rows that share a parent, in order; the parent (TL_NULL_ITEM for a top row); the first
    // child; the row before in display order. TL_NULL_ITEM for none.
    TL_item AskParentItem(TL_item item) const;
    TL_item AskFirstChildItem(TL_item item) const;
    TL_item AskNextSiblingItem(TL_item item) const;
    TL_item AskPrevSiblingItem(TL_item item) const;
    TL_item AskPrevItem(TL_item item) const;
    // Makes the row selected; exclusive: the only selected row.
    void SelectItem(TL_item item, bool exclusive);
    bool IsItemSelected(TL_item item) const;
    // The selected rows in display order: a host array (SM_free) or null with a count of 0.
    void AskSelectedItems(int* count, TL_item** items) const;
    // The state image of a row under the mask (TL_STATE_IMAGE_MASK), 0 for none.
    void SetStateImage(TL_item item, unsigned mask, int image);
    int AskStateImage(TL_item item, unsigned mask) const;
    // TL_EXPAND or TL_COLLAPSE shows or hides the row's children.
    void Expand(TL_item item, int code);
    bool IsExpanded(TL_item item) const;
    // Columns and the list's look.
    void AddColumn(const Velt::UString& title, int column, int width, int after);
    const std::vector<TL_column_s>& AskColumns() const { return m_columns; }
    void SetTreeAttributes(const TL_tree_attributes_s& attributes);
    const TL_tree_attributes_s& AskTreeAttributes() const { return m_attributes; }
    // The application; the list does not own it, and an application set replaces the one before.
    void SetApplication(TL_application* application);
    TL_application* AskApplication() const { return m_application; }
    // Sends a notification to the application; answers what it answered (false without one).
    bool Notify(int code);
    // Makes the cell current (TL_CURRENT_FOR_EDIT before editing).
    void SetCurrentCell(const TL_cell_t& cell, int mode);
    TL_cell_t AskCurrentCell() const { return m_current; }
    // Opens an edit box on the cell when its node allows it; answers whether one opened.
    bool BeginLabelEdit(const TL_cell_t& cell);
    // The open edit box's cell; false when none is open.
    bool AskEditCell(TL_cell_t* cell) const;

    // --- What the user does -----------------------------------------------------------------
    // Types the text into the open edit box and presses Enter; answers the node's code (0 with no
    // edit open). 3 writes the text into the cell.
    int TypeLabel(const char* text);
    // Cancels the open edit box (the node hears a null text).
    void CancelLabelEdit();
    // A double-click on a cell of a row.
    void DoubleClick(const TL_cell_t& cell);
    // A right-click on a cell (TL_NULL_ITEM: the empty area): the menu shown, null for none. The
    // list keeps the menu until the next right-click, a choice or its end.
    const TL_menu* RightClick(const TL_cell_t& cell);
    // Chooses the entry of the command in the open menu; false when no menu is open or the entry
    // is missing or greyed out. The menu closes either way.
    bool ChooseMenuEntry(int command);
    // Clicks the row's check box: its node hears the image before the click and sets the images;
    // a row without a node switches between 1 and 2.
    void ClickStateImage(TL_item item);
    // Drags the row onto the target at the position; answers whether it was dropped. The drag
    // carries the selected rows: a dragged row that is not selected is made the only one first.
    bool DragRow(TL_item dragged, TL_item target, int position);

private:
    friend class TL_row_node;
    friend class TL_application;
    // A row and its links: its parent, its neighbours among its siblings and its first and last
    // children, so that display order, insertion and removal never walk the other rows.
    struct Row {
        TL_item item;
        TL_item parent;
        std::vector<Velt::UString> columns;
        TL_row_node* node = nullptr;
        bool sorted = false;
        bool expanded = false;
        int stateImage = 0;
        TL_item prevSibling = TL_NULL_ITEM;
        TL_item nextSibling = TL_NULL_ITEM;
        TL_item firstChild = TL_NULL_ITEM;
        TL_item lastChild = TL_NULL_ITEM;
    };
    // The row of an item, null for an unknown item.
    Row* Find(TL_item item);
    const Row* Find(TL_item item) const;
    // The first and last child of parent (TL_NULL_ITEM: the top rows).
    TL_item& FirstChild(TL_item parent);
    TL_item& LastChild(TL_item parent);
    // Puts the row among parent's children before the sibling (TL_NULL_ITEM: after the last).
    void Link(Row& row, TL_item before);
    // Takes the row (with its subtree) out of its siblings.
    void Unlink(Row& row);
    // The row after the item in display order, skipping the item's own children when asked.
    TL_item NextInOrder(TL_item item, bool skipChildren) const;
    // Takes the rows of the subtrees out of the list, in display order.
    std::vector<Row> Detach(const std::vector<TL_item>& tops);
    // Moves a sorted row (with its children) to its place among its siblings.
    void Resort(TL_item item);
    // Unbinds and tells the nodes of removed rows, children first.
    void TellRemoved(const std::vector<Row>& removed);
    void CloseMenu();

    std::unordered_map<TL_item, Row> m_rows;
    TL_item m_firstTop = TL_NULL_ITEM;
    TL_item m_lastTop = TL_NULL_ITEM;
    TL_item m_next = 1;
    std::unordered_set<TL_item> m_selectedItems;
    std::unordered_map<int, TL_column_settings_s> m_columnSettings;
    std::vector<TL_column_s> m_columns;
    TL_tree_attributes_s m_attributes;
    TL_application* m_application = nullptr;
    TL_cell_t m_current;
    bool m_editOpen = false;
    TL_cell_t m_edit;
    TL_menu* m_openMenu = nullptr;
    TL_cell_t m_menuCell;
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
