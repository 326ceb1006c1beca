// The routing application's easy tree list: a tree list of one row per object with check boxes,
// as the routing dialogs show lists of stocks or parts to tick. A row has its column texts, the
// object it stands for and a state (1 unticked, 2 ticked; 0 no check box). A user's tick or
// untick calls the list's check callback with the object and event 5 (ticked) or 6 (unticked).
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "ui/TreeList.hpp"

#include <map>
#include <string>
#include <vector>

// Check events and row states.
inline constexpr int UI_ROUTE_EASYTL_TICKED = 5;
inline constexpr int UI_ROUTE_EASYTL_UNTICKED = 6;
inline constexpr int UI_ROUTE_EASYTL_STATE_NONE = 0;
inline constexpr int UI_ROUTE_EASYTL_STATE_UNCHECKED = 1;
inline constexpr int UI_ROUTE_EASYTL_STATE_CHECKED = 2;

using UI_ROUTE_easytl_check_cb = void (*)(tag_t object, int event, void* clientData);

// One easy tree list on a tree list. It belongs to the tree list's owner (a tree control block):
// it ends with it, and the caller never frees it.
class ROUTE_EASYTL_app {
public:
    ROUTE_EASYTL_app(TL_tree_list* list, UI_ROUTE_easytl_check_cb callback, void* clientData)
        : m_list(list), m_callback(callback), m_clientData(clientData) {}
    struct Column {
        Velt::UString title;
        int width;
    };
    struct Node {
        tag_t object;
        std::vector<Velt::UString> columns;
        int state;
    };
    TL_tree_list* TreeList() const { return m_list; }
    const std::vector<Column>& Columns() const { return m_columns; }
    // The rows in display order.
    const std::vector<Node>& Nodes() const { return m_nodes; }
    // The row of an object, null when it has none.
    const Node* FindNode(tag_t object) const;
    // What a user's click on the check box of the object's row does: the state flips and the check
    // callback hears of it. False (nothing happens) for an object without a row or a check box.
    bool Toggle(tag_t object);

private:
    friend struct ROUTE_EASYTL_access;
    TL_tree_list* m_list;
    UI_ROUTE_easytl_check_cb m_callback;
    void* m_clientData;
    std::vector<Column> m_columns;
    std::vector<Node> m_nodes;
    std::map<tag_t, TL_item> m_items; // object -> its row in the tree list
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
}

// The easy tree list made on a tree list (null when none), and its end with the tree list's owner.
ROUTE_EASYTL_app* UI_ROUTE_ask_easytl(const TL_tree_list* treeList);
void UI_ROUTE_end_easytl(const TL_tree_list* treeList);
