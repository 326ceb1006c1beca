// Test control of what the stock browser works with: a user's gestures on an easy tree list (click,
// double click, tick, label edit, popup menus) and what the browser's host services did.
#pragma once

#include "base/Types.hpp"
#include "ui/EasyTreeList.hpp"

#include <string>
#include <vector>

namespace hostsim {

// Raises ScriptError unless a user can reach the list: its tree control and every block above it
// shown and sensitive.
void CheckTreeListReachable(const ROUTE_EASYTL_app* list);

// One entry of a loaded menu as a test reads it, its submenus' entries following their cascade
// one level deeper, end records left out.
struct MenuEntry {
    int depth = 0;
    int kind = 0;
    int flags = 0;
    int id = 0;
    std::string text;
    std::string label;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};
std::vector<MenuEntry> MenuEntries(const TL_menu_entry_s* menu);

class TreeLists {
public:
    // A click on the object's node (extend: with the control key); ScriptError for an object
    // without a node or an unreachable list.
    void click(ROUTE_EASYTL_app* list, tag_t object, bool extend = false) const;
    void doubleClick(ROUTE_EASYTL_app* list, tag_t object) const;
    // A click on the node's check box.
    void tick(ROUTE_EASYTL_app* list, tag_t object) const;
    // A label typed into the column of the node (null: the user left no text); answers whether
    // the list took it.
    bool editLabel(ROUTE_EASYTL_app* list, tag_t object, int column, const char* text) const;
    // The popup menu raised on the node (null: on the empty area), and a choice from it by the
    // entry's position; ScriptError for a position no command entry of the menu has.
    std::vector<ROUTE_EASYTL_popup_item_s> popupItems(ROUTE_EASYTL_app* list, tag_t object) const;
    void popup(ROUTE_EASYTL_app* list, tag_t object, int position) const;
    // The context menu opened on a cell (null: the list offers none), and the choice of the entry
    // of the action from it; ScriptError for an action no sensitive command of it has.
    const TL_menu* cellMenu(ROUTE_EASYTL_app* list, tag_t node, int column) const;
    void chooseCellMenu(ROUTE_EASYTL_app* list, tag_t node, int column, int action) const;
    // The popup menu a menu builder (the record's field 3) answers for the node, open and the
    // list's until the next opens or a choice closes it (null: none); the choice of its first
    // command of the identifier (showing the label, when given: a value under a cascade) at any
    // depth (ScriptError for none, or one greyed out); closing it without a choice (ScriptError
    // when none is open).
    const TL_menu_entry_s* nodeMenu(ROUTE_EASYTL_app* list, tag_t node) const;
    void chooseNodeMenu(ROUTE_EASYTL_app* list, tag_t node, int id, const std::string& label = {}) const;
    void dismissNodeMenu(ROUTE_EASYTL_app* list) const;
    // The node's texts as shown, one per column.
    std::vector<std::string> texts(ROUTE_EASYTL_app* list, tag_t node) const;
    // The first node, in the order the nodes were added, whose first column shows the text
    // (exactly); NULL_TAG when none does.
    tag_t nodeShowing(const ROUTE_EASYTL_app* list, const std::string& text) const;
};

class StockBrowserServices {
public:
    // The blank status each body keeps in its part (absent: never written).
    bool writtenBlankStatus(tag_t body, bool* blanked) const;
    // How often the object was drawn again in the views.
    int regenerations(tag_t object) const;
    // The stocks of each Replace Stock request, and each part whose unused stock data were asked to
    // go, in order.
    const std::vector<std::vector<tag_t>>& replaceRequests() const;
    const std::vector<tag_t>& unusedDataRemovals() const;
};

} // namespace hostsim
