// The routing application's easy tree list: a tree list of one row per object with check boxes,
// as the routing dialogs show lists of stocks or parts to tick. A row (a node) has its column
// texts, the object it stands for, a state (1 unticked, 2 ticked; 0 no check box), an icon and
// whether it is selected. A user's tick or untick calls the list's check callback with the object
// and event 5 (ticked) or 6 (unticked).
//
// A list made with a callback record (ROUTE_EASYTL_fns_s) hears more of its user: the node event
// handler hears a node selected (event 0), deselected (1), activated by a double click (4),
// ticked (5) and unticked (6); popup builders fill the menus of a node and of the empty area and
// popup actions hear the entry chosen; a label edit is asked for permission and then offered to
// be accepted. Every callback is handed the user data given at the list's making.
//
// A node is named by a key the caller chooses: the tag of the object a row stands for, or, in a
// tree whose rows stand for no model object (library nodes, the cells of a grid), a row
// identifier the caller counts (never 0, which stands for no parent). Rows added with
// UI_ROUTE_add_row_to_easytl go below a parent row and make a tree; their cells have their own
// context menus (the record's cell-menu builder and action) and their texts can be edited in place
// (the record's cell-edit handler). A list with the option UI_ROUTE_EASYTL_SINGLE_SELECTION holds
// one selected row at a time and reports the selections the program makes as the user's.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "ui/TreeList.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Check events and row states.
inline constexpr int UI_ROUTE_EASYTL_TICKED = 5;
inline constexpr int UI_ROUTE_EASYTL_UNTICKED = 6;
inline constexpr int UI_ROUTE_EASYTL_STATE_NONE = 0;
inline constexpr int UI_ROUTE_EASYTL_STATE_UNCHECKED = 1;
inline constexpr int UI_ROUTE_EASYTL_STATE_CHECKED = 2;

using UI_ROUTE_easytl_check_cb = void (*)(tag_t object, int event, void* clientData);

// Node events of the callback record's event handler.
inline constexpr int UI_ROUTE_EASYTL_SELECTED = 0;
inline constexpr int UI_ROUTE_EASYTL_DESELECTED = 1;
inline constexpr int UI_ROUTE_EASYTL_ACTIVATED = 4;

// Popup entry kinds: a command, a separator, the end of the list; state words are the host's.
inline constexpr int UI_ROUTE_EASYTL_POPUP_COMMAND = 1;
inline constexpr int UI_ROUTE_EASYTL_POPUP_SEPARATOR = 2;
inline constexpr int UI_ROUTE_EASYTL_POPUP_END = 5;
// The entries a popup builder may fill, the end record included.
inline constexpr int UI_ROUTE_EASYTL_POPUP_CAPACITY = 16;

class ROUTE_EASYTL_app;

// The second word of a list's options: one row selected at a time; a click with extend acts as a
// plain click, and UI_ROUTE_set_node_selected_easytl is heard by the event handler as a click
// (the row selected before heard deselected first).
inline constexpr int UI_ROUTE_EASYTL_SINGLE_SELECTION = 0x01000000;
// The expand modes of a row with children: shown open or closed.
inline constexpr int UI_ROUTE_EASYTL_ROW_EXPANDED = 1;
inline constexpr int UI_ROUTE_EASYTL_ROW_COLLAPSED = 2;

// One entry of a popup menu.
struct ROUTE_EASYTL_popup_item_s {
    int kind = 0;
    int state = 0;
    int position = 0;
    const char* label = nullptr;
    const char* icon = nullptr;
};

// Fills at most capacity entries (the end record last) and answers how many it filled.
using ROUTE_EASYTL_popup_builder_fn = int (*)(ROUTE_EASYTL_app* app, ROUTE_EASYTL_popup_item_s* items,
                                              int capacity, void* userData);
// The entry at the position was chosen.
using ROUTE_EASYTL_popup_action_fn = void (*)(ROUTE_EASYTL_app* app, int position, void* userData);
using ROUTE_EASYTL_node_event_fn = void (*)(ROUTE_EASYTL_app* app, tag_t node, int event, void* userData);
// Whether the user may edit the label of the node's column.
using ROUTE_EASYTL_label_edit_fn = bool (*)(ROUTE_EASYTL_app* app, tag_t node, int column, void* userData);
// Whether the edited text is taken as the node's label (the text may be null when the user left none).
using ROUTE_EASYTL_label_accept_fn = bool (*)(ROUTE_EASYTL_app* app, tag_t node, const char* text,
                                              void* userData);

// The context menu of a cell (a node's column), a new menu the list takes over, or null for none.
using ROUTE_EASYTL_cell_menu_fn = TL_menu* (*)(ROUTE_EASYTL_app* app, tag_t node, int column, void* userData);
// The entry of the action was chosen from the menu of the cell.
using ROUTE_EASYTL_cell_action_fn = void (*)(ROUTE_EASYTL_app* app, int action, tag_t node, int column,
                                             void* userData);
// A cell's text was edited: text is the list's edit buffer with what the user typed, which the
// handler may rewrite in place (no longer than it is). Answers whether the buffer's text is taken
// as the cell's text.
using ROUTE_EASYTL_cell_edit_fn = bool (*)(ROUTE_EASYTL_app* app, tag_t node, int column, char* text,
                                           void* userData);

// A node's popup menu as a menu builder answers it: a loaded menu (TL_menu_load) of entries in the
// host's persistent area, with the submenus hung on its cascades, which the list takes over and
// frees when the menu closes; null for none.
using ROUTE_EASYTL_menu_builder_fn = TL_menu_entry_s* (*)(ROUTE_EASYTL_app* app, tag_t node, void* userData);
// The entry of the identifier was chosen from the node's menu; text is the chosen entry's shown
// text. A menu closed without a choice is heard with the identifier -1 and a null text.
using ROUTE_EASYTL_menu_handler_fn = void (*)(ROUTE_EASYTL_app* app, int id, tag_t node, const char* text,
                                              void* userData);

// A field of the callback record that takes a function of either of two kinds, as the host tells
// them apart: fields 3, 5 and 10 take the popup builder, popup action and label acceptance, or
// the menu builder, menu handler and cell-edit handler. Assign either function (or null).
template <class First, class Second> class ROUTE_EASYTL_either_fn {
public:
    ROUTE_EASYTL_either_fn() = default;
    ROUTE_EASYTL_either_fn(std::nullptr_t) {}
    ROUTE_EASYTL_either_fn(First function) : m_first(function) {}
    ROUTE_EASYTL_either_fn(Second function) : m_second(function) {}
    explicit operator bool() const { return m_first || m_second; }
    First first() const { return m_first; }
    Second second() const { return m_second; }

private:
    First m_first = nullptr;
    Second m_second = nullptr;
};

// The host's options of a list: two 32-bit words and a 16-bit word.
struct ROUTE_EASYTL_options_s {
    int first = 0;
    int second = 0;
    short third = 0;
    int reserved[4] = {};
    // The 32-bit word at byte 28 of the record (the host's list kind).
    int eighthWord = 0;
};
static_assert(offsetof(ROUTE_EASYTL_options_s, eighthWord) == 28);

// The callback record of a list, field by field as the host reads it; unused fields are null.
struct ROUTE_EASYTL_fns_s {
    ROUTE_EASYTL_popup_builder_fn backgroundPopup = nullptr;
    ROUTE_EASYTL_popup_action_fn backgroundAction = nullptr;
    // 3: the node popup builder, or the node's menu builder.
    ROUTE_EASYTL_either_fn<ROUTE_EASYTL_popup_builder_fn, ROUTE_EASYTL_menu_builder_fn> nodePopup;
    ROUTE_EASYTL_cell_menu_fn cellMenu = nullptr;
    // 5: the node popup action, or the node menu's handler.
    ROUTE_EASYTL_either_fn<ROUTE_EASYTL_popup_action_fn, ROUTE_EASYTL_menu_handler_fn> nodeAction;
    ROUTE_EASYTL_cell_action_fn cellAction = nullptr;
    ROUTE_EASYTL_node_event_fn nodeEvent = nullptr;
    const ROUTE_EASYTL_options_s* options = nullptr;
    ROUTE_EASYTL_label_edit_fn labelEditAllowed = nullptr;
    // 10: the label acceptance (heard when no cell-edit handler is given), or an edit handler
    // heard as the cell-edit handler is (which it stands in for when both are given).
    ROUTE_EASYTL_either_fn<ROUTE_EASYTL_label_accept_fn, ROUTE_EASYTL_cell_edit_fn> labelEditAccepted;
    ROUTE_EASYTL_cell_edit_fn cellEdited = nullptr;
    int firstColumnWidth = 0;
};

// One easy tree list on a tree list. It belongs to the tree list's owner (a tree control block):
// it ends with it, and the caller never frees it.
class ROUTE_EASYTL_app {
public:
    ROUTE_EASYTL_app(TL_tree_list* list, UI_ROUTE_easytl_check_cb callback, void* clientData)
        : m_list(list), m_callback(callback), m_clientData(clientData) {}
    ROUTE_EASYTL_app(TL_tree_list* list, const ROUTE_EASYTL_fns_s& fns, void* userData)
        : m_list(list), m_callback(nullptr), m_clientData(userData), m_fns(fns),
          m_options(fns.options ? *fns.options : ROUTE_EASYTL_options_s{}), m_hasFns(true) {}
    struct Column {
        Velt::UString title;
        int width;
    };
    struct Node {
        tag_t object;
        std::vector<Velt::UString> columns;
        int state;
        Velt::UString icon;
        tag_t parent = NULL_TAG; // NULL_TAG: a top-level row
        bool selectable = true;  // a click selects it
        bool editable = true;    // its texts may be edited (as the record's permission allows)
        int expand = UI_ROUTE_EASYTL_ROW_COLLAPSED;
    };
    TL_tree_list* TreeList() const { return m_list; }
    const std::vector<Column>& Columns() const { return m_columns; }
    // The rows in the order they were added (the display order of a list without children).
    const std::vector<Node>& Nodes() const { return m_nodes; }
    // The row of the tree list that shows the node; TL_NULL_ITEM for none.
    TL_item ItemOfNode(tag_t node) const;
    // The node's texts as shown, one per column.
    std::vector<Velt::UString> ShownTexts(tag_t node) const;
    // Writes the text into the node's cell where it is shown; false for no such node or column.
    bool SetCellText(tag_t node, int column, const Velt::UString& text);
    bool SingleSelection() const { return (m_options.second & UI_ROUTE_EASYTL_SINGLE_SELECTION) != 0; }
    // The row of an object, null when it has none.
    const Node* FindNode(tag_t object) const;
    // What a user's click on the check box of the object's row does: the state flips and the check
    // callback (or the record's node event handler) hears of it. False (nothing happens) for an
    // object without a row or a check box.
    bool Toggle(tag_t object);
    // The selected nodes in the order they were selected.
    const std::vector<tag_t>& Selected() const { return m_selected; }
    bool IsSelected(tag_t object) const;
    // The node last scrolled into view (UI_ROUTE_ensure_node_is_visible), null before and once its
    // row is removed.
    tag_t LastMadeVisible() const { return m_lastVisible; }
    // The callback record and options the list was made with (none for a list with a check callback).
    bool HasCallbackRecord() const { return m_hasFns; }
    const ROUTE_EASYTL_fns_s& Callbacks() const { return m_fns; }
    const ROUTE_EASYTL_options_s& Options() const { return m_options; }
    void* UserData() const { return m_clientData; }
    // Removes every node (the list's columns stay).
    void RemoveAllNodes();
    // The object of a row of the tree list, null for a row of no node.
    tag_t ObjectOfItem(TL_item item) const;

    // What a user does (the record's callbacks hear it; false when nothing happened): a click on a
    // node selects it (extend keeps the others selected; otherwise they are deselected first, each
    // heard as event 1), a second click with extend deselects it; a double click activates it.
    bool Click(tag_t object, bool extend);
    bool DoubleClick(tag_t object);
    // The popup menu of a node (null: of the empty area) as its builder fills it, and the choice
    // of the entry at a position of it. A popup on a node leaves the selection as it is.
    std::vector<ROUTE_EASYTL_popup_item_s> Popup(tag_t object) const;
    bool ChoosePopup(tag_t object, int position);
    // An edit of a node's label in a column: refused for a row that is not editable and when the
    // permission says no; otherwise the text is offered (to the cell-edit handler, which may
    // rewrite it, or else to the label acceptance) and, when accepted, shown. Answers whether a
    // text was taken.
    bool EditLabel(tag_t object, int column, const char* text);
    // The context menu of a cell as the record's builder answers it (null for none, or no builder);
    // it stays open, the list's, until another opens, one of its entries is chosen or the list
    // ends.
    const TL_menu* OpenCellMenu(tag_t node, int column);
    // Opens the cell's menu and chooses the entry of the action there or in its submenus: the
    // action is heard when the entry is a sensitive command. Answers whether it was heard.
    bool ChooseCellMenu(tag_t node, int column, int action);
    const TL_menu* OpenMenu() const { return m_openMenu.get(); }
    // The node's menu as the record's menu builder answers it (null for none, or no builder): the
    // list's from then on, open until another opens (it then goes unheard), it closes or the
    // list ends.
    const TL_menu_entry_s* OpenNodeMenu(tag_t node);
    const TL_menu_entry_s* OpenNodeMenuEntries() const { return m_nodeMenu.get(); }
    // Opens the node's menu and chooses its first command of the identifier (showing the label,
    // when one is given) there or in its submenus, in menu order: the handler hears it, after the
    // menu closed, unless it is greyed out (TL_MENU_FLAG_INSENSITIVE). Answers whether it was heard.
    bool ChooseNodeMenu(tag_t node, int id, const char* label = nullptr);
    // Closes the open node menu without a choice: the handler hears -1. False when none is open.
    bool DismissNodeMenu();

private:
    friend struct ROUTE_EASYTL_access;
    TL_tree_list* m_list;
    UI_ROUTE_easytl_check_cb m_callback;
    void* m_clientData;
    std::vector<Column> m_columns;
    std::vector<Node> m_nodes;
    std::map<tag_t, TL_item> m_items;            // object -> its row in the tree list
    std::map<tag_t, std::size_t> m_nodeAt;       // object -> its index in m_nodes
    std::map<TL_item, tag_t> m_objectOfRow;      // row -> its object
    std::vector<tag_t> m_selected;               // in selection order
    std::unordered_set<tag_t> m_selectedObjects; // the same, to ask of at once
    tag_t m_lastVisible = NULL_TAG;
    ROUTE_EASYTL_fns_s m_fns;
    ROUTE_EASYTL_options_s m_options;
    bool m_hasFns = false;
    struct MenuFree {
        void operator()(TL_menu* menu) const { TL_menu_free(menu); }
    };
    std::unique_ptr<TL_menu, MenuFree> m_openMenu;
    struct EntriesFree {
        void operator()(TL_menu_entry_s* menu) const;
    };
    std::unique_ptr<TL_menu_entry_s, EntriesFree> m_nodeMenu;
    tag_t m_nodeMenuNode = NULL_TAG;
};

extern "C" {
// A new easy tree list on the tree list with its first column (width 150), or null for a null
// tree list. A list already made on that tree list is replaced (its rows go).
ROUTE_EASYTL_app* UI_ROUTE_init_easytl(TL_tree_list* treeList, const char* firstColumnTitle,
                                       UI_ROUTE_easytl_check_cb callback, void* clientData);
// Each answers non-zero for a null list and changes nothing.
int UI_ROUTE_add_column_to_easytl(ROUTE_EASYTL_app* app, const char* title, int width);
// A row for the object after the last one, with one text per column (missing texts are empty)
// and the state; a second row for an object answers non-zero.
int UI_ROUTE_add_node_to_easytl(ROUTE_EASYTL_app* app, const char* const* texts, int count, tag_t object,
                                int state);
// Removes the object's row; non-zero when it has none.
int UI_ROUTE_remove_node_from_easytl(ROUTE_EASYTL_app* app, tag_t object);
// Sets the state of the object's row without calling the callback; non-zero when it has none.
int UI_ROUTE_set_node_checked_easytl(ROUTE_EASYTL_app* app, tag_t object, int state);
// The node's icon; non-zero when the object has no node.
int UI_ROUTE_set_node_icon_easytl(ROUTE_EASYTL_app* app, tag_t object, const char* icon);
// The selected nodes' objects in the order they were selected, as an SM_alloc array the caller
// frees (null when none); non-zero for a null list or output.
int UI_ROUTE_get_selected_nodes_in_easytl(ROUTE_EASYTL_app* app, int* count, tag_t** objects);
// Selects or deselects the object's node. Nobody hears of it (it is the program's, not the
// user's), except in a list of UI_ROUTE_EASYTL_SINGLE_SELECTION, where it is heard as the user's
// click would be: a selection deselects the row selected before (heard as event 1) and is heard
// as event 0, a deselection of a selected row is heard as event 1. Non-zero when the object has
// no node.
int UI_ROUTE_set_node_selected_easytl(ROUTE_EASYTL_app* app, tag_t object, bool selected);
// A row of the node below the parent's row (0: at the top level) after the parent's other rows,
// with the text in the first column, no check box, and an expand mode (UI_ROUTE_EASYTL_ROW_...).
// Non-zero, and no row, for a null list, a node of 0 or one that has a row, or a parent without
// one.
int UI_ROUTE_add_row_to_easytl(ROUTE_EASYTL_app* app, tag_t parent, tag_t node, const char* text, int expand);
// The node's two settings: whether a click selects it and whether its texts may be edited (both
// on for a new row). Non-zero when the node has no row.
int UI_ROUTE_set_row_settings_easytl(ROUTE_EASYTL_app* app, tag_t node, bool selectable, bool editable);
// The node's texts as shown, one per column, in the locale encoding: an array of count host
// strings, which the receiver frees with SM_free, each string and then the array. Non-zero
// (count 0, texts null) for a null list or output, or a node without a row.
int UI_ROUTE_get_node_column_values_easytl(ROUTE_EASYTL_app* app, tag_t node, int* count, char*** texts);
// Replaces the texts of the node's first count columns (a null text: empty); the others stay.
// Non-zero, and nothing changes, for a node without a row or more texts than columns.
int UI_ROUTE_set_node_column_values_easytl(ROUTE_EASYTL_app* app, tag_t node, int count,
                                           const char* const* texts);
// Whether the object's node is selected; non-zero (output unchanged) when it has none.
int UI_ROUTE_get_node_selected_easytl(ROUTE_EASYTL_app* app, tag_t object, bool* selected);
// Scrolls the object's node into view; non-zero when it has none.
int UI_ROUTE_ensure_node_is_visible(ROUTE_EASYTL_app* app, tag_t object);
// The object of a row of the list's tree list; null for a row of no node or a null list.
tag_t UI_ROUTE_get_tag_from_item_easytl(ROUTE_EASYTL_app* app, TL_item item);
}

// A new easy tree list on the tree list with its first column (of the record's first-column
// width) and the callback record, which is copied (as are the options it points to); the user data
// goes to every callback. Null for a null tree list or record. A list already made on that tree
// list is replaced (its rows go).
ROUTE_EASYTL_app* UI_ROUTE_init_easytl(TL_tree_list* treeList, const char* firstColumnTitle,
                                       const ROUTE_EASYTL_fns_s* fns, void* userData);

// The easy tree list made on a tree list (null when none), and its end with the tree list's owner.
ROUTE_EASYTL_app* UI_ROUTE_ask_easytl(const TL_tree_list* treeList);
void UI_ROUTE_end_easytl(const TL_tree_list* treeList);

// An easy tree-list application over a tree list: rows of texts numbered by the caller (from 1),
// of which the user selects one at a time. The row callback of the application's options hears
// each row event with the row, the event (EASYTL_ROW_SELECTED, EASYTL_ROW_ACTIVATED) and the user
// data of the options' callback record.
namespace Velt {
class UICOMP;
}
inline constexpr int EASYTL_ROW_SELECTED = 0;
inline constexpr int EASYTL_ROW_ACTIVATED = 7;
using EASYTL_row_callback_fn = void (*)(int row, int event, void* userData);
// The host's records of an application's options: a value of the host's each, the user data the
// row callback is handed, and the row callback.
struct EASYTL_callback_s {
    int value = 0;
    void* userData = nullptr;
};
struct EASYTL_options_s {
    int value = 0;
    const EASYTL_callback_s* callback = nullptr;
    EASYTL_row_callback_fn rowCallback = nullptr;
};

class EASYTL_app {
public:
    EASYTL_app(TL_tree_list* list, std::string name, bool flag, const EASYTL_options_s& options,
               EASYTL_callback_s callback, Velt::UICOMP* owner)
        : m_list(list), m_name(std::move(name)), m_flag(flag), m_options(options), m_callback(callback),
          m_owner(owner) {}
    TL_tree_list* TreeList() const { return m_list; }
    const std::string& Name() const { return m_name; }
    bool Flag() const { return m_flag; }
    const EASYTL_options_s& Options() const { return m_options; }
    const EASYTL_callback_s& Callback() const { return m_callback; }
    Velt::UICOMP* Owner() const { return m_owner; }
    // The row of that number shows the texts: a row already there is replaced where it stands,
    // else the row comes after the others. A row number below 1 answers non-zero and adds nothing.
    int SetRow(int row, const std::vector<Velt::UString>& texts);
    // The row numbers in display order, and a row's texts (none for no such row).
    const std::vector<int>& Rows() const { return m_order; }
    std::vector<Velt::UString> RowTexts(int row) const;
    // The selected rows (at most one).
    std::vector<int> SelectedRows() const;
    // What a user does: a click selects the row alone and the row callback hears
    // EASYTL_ROW_SELECTED; a double click selects it and is heard as EASYTL_ROW_ACTIVATED. False
    // (nothing happens) for no such row.
    bool Click(int row);
    bool DoubleClick(int row);

private:
    bool Hear(int row, int event);
    TL_tree_list* m_list;
    std::string m_name;
    bool m_flag;
    EASYTL_options_s m_options;
    EASYTL_callback_s m_callback;
    Velt::UICOMP* m_owner;
    std::vector<int> m_order;
    std::map<int, std::vector<Velt::UString>> m_rows;
    int m_selected = 0;
};

struct EASYTL_appFactory {
    // A new application named name over the tree list; the flag and the function table are the
    // host's (the function table is not read). The options and their callback record are copied.
    // The application belongs to the tree list's owner and ends with it; a second one over the
    // same tree list replaces the first. Null for a null tree list or options.
    static EASYTL_app* Create(TL_tree_list* list, const char* name, bool flag, const void* functionTable,
                              const EASYTL_options_s* options, Velt::UICOMP* owner);
    // The application made over the tree list, null when none.
    static EASYTL_app* Ask(const TL_tree_list* list);
};
