/*
 * Keeps two kinds of easy list, each found through the tree list it was made on. For the tag-based
 * kind, nodes, rows and selection live in several containers that are changed together, and shown
 * texts and selection are passed on to the tree list. Clicks, edits and menu choices come in
 * through the methods, are checked against the node and then reach the callbacks given at
 * creation. The free functions build and change the same state, mostly returning 0 on success and
 * 1 when refused. The second kind maps row numbers to texts and holds one selected row.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

// Row access for the list's own functions.
struct ROUTE_EASYTL_access {
    static std::vector<ROUTE_EASYTL_app::Column>& Columns(ROUTE_EASYTL_app& app) { return app.m_columns; }
    static std::vector<ROUTE_EASYTL_app::Node>& Nodes(ROUTE_EASYTL_app& app) { return app.m_nodes; }
    static std::map<tag_t, TL_item>& Items(ROUTE_EASYTL_app& app) { return app.m_items; }
    // Holds positions in Nodes rather than pointers, since adding a node may move the others.
    // Erasing from Nodes shifts positions, so this map must be rebuilt afterwards.
    static std::map<tag_t, std::size_t>& NodeAt(ROUTE_EASYTL_app& app) { return app.m_nodeAt; }
    static std::map<TL_item, tag_t>& ObjectOfRow(ROUTE_EASYTL_app& app) { return app.m_objectOfRow; }
    static std::vector<tag_t>& Selected(ROUTE_EASYTL_app& app) { return app.m_selected; }
    // Holds the same objects as Selected: the set answers membership quickly, the vector keeps the
    // order of selection. Change both through setSelected.
    static std::unordered_set<tag_t>& SelectedObjects(ROUTE_EASYTL_app& app) { return app.m_selectedObjects; }
    static tag_t& LastVisible(ROUTE_EASYTL_app& app) { return app.m_lastVisible; }
};

namespace {

using Access = ROUTE_EASYTL_access;

// Easy tree lists by the tree list they were made on; a list ends with its tree list's owner.
std::map<const TL_tree_list*, std::unique_ptr<ROUTE_EASYTL_app>>& lists() {
    static std::map<const TL_tree_list*, std::unique_ptr<ROUTE_EASYTL_app>> made;
    return made;
}

std::map<const TL_tree_list*, std::unique_ptr<EASYTL_app>>& treeApps() {
    static std::map<const TL_tree_list*, std::unique_ptr<EASYTL_app>> made;
    return made;
}

// The pointer goes into the node vector, so it holds only until nodes are added or removed. Look
// the node up again after any callback.
ROUTE_EASYTL_app::Node* findNode(ROUTE_EASYTL_app* app, tag_t object) {
    auto& at = Access::NodeAt(*app);
    auto found = at.find(object);
    return found == at.end() ? nullptr : &Access::Nodes(*app)[found->second];
}

// Changes the selection without raising an event; callers that want it heard call tell afterwards.
void setSelected(ROUTE_EASYTL_app& app, tag_t object, bool selected) {
    auto& list = Access::Selected(app);
    auto& objects = Access::SelectedObjects(app);
    // The set decides whether anything changes, so selecting object 7 twice leaves a single 7 in
    // the vector.
    if (selected && objects.insert(object).second) {
        list.push_back(object);
    } else if (!selected && objects.erase(object) != 0) {
        std::erase(list, object);
    }
    // The tree list shows the selection too.
    app.TreeList()->SetItemSelected(app.ItemOfNode(object), selected);
}

// The handler may change the list, so callers finish their own changes first and use no node
// pointer afterwards.
void tell(ROUTE_EASYTL_app& app, tag_t object, int event) {
    if (app.Callbacks().nodeEvent)
        app.Callbacks().nodeEvent(&app, object, event, app.UserData());
}

// Selects the object's node alone, as a plain click does: the others are deselected first, each
// heard, then the selection is heard.
void selectAlone(ROUTE_EASYTL_app& app, tag_t object) {
    // Walks a copy because setSelected erases from the live vector. With 4, 7 and 9 selected,
    // choosing 7 raises deselected for 4, deselected for 9, then selected for 7, even though 7 was
    // selected already.
    for (tag_t other : std::vector<tag_t>(app.Selected())) {
        if (other == object)
            continue;
        setSelected(app, other, false);
        tell(app, other, UI_ROUTE_EASYTL_DESELECTED);
    }
    setSelected(app, object, true);
    tell(app, object, UI_ROUTE_EASYTL_SELECTED);
}

ROUTE_EASYTL_app* make(TL_tree_list* treeList, const char* firstColumnTitle, int width,
                       std::unique_ptr<ROUTE_EASYTL_app> app) {
    // A second list on the same tree list starts empty: the old rows are taken out while the old
    // app still knows their items.
    if (ROUTE_EASYTL_app* old = UI_ROUTE_ask_easytl(treeList))
        old->RemoveAllNodes();
    auto& slot = lists()[treeList];
    // Replacing the slot destroys the previous app, so pointers to it end here.
    slot = std::move(app);
    // Each list made here has at least this one column, which UI_ROUTE_add_row_to_easytl relies on
    // when it writes the first text.
    Access::Columns(*slot).push_back({Velt::UString(firstColumnTitle), width});
    return slot.get();
}

} // namespace

const ROUTE_EASYTL_app::Node* ROUTE_EASYTL_app::FindNode(tag_t object) const {
    return findNode(const_cast<ROUTE_EASYTL_app*>(this), object);
}

bool ROUTE_EASYTL_app::IsSelected(tag_t object) const { return m_selectedObjects.contains(object); }

// Flips the check state as a user's click on the box would. A node without a check state refuses;
// any state other than checked becomes checked.
bool ROUTE_EASYTL_app::Toggle(tag_t object) {
    Node* node = findNode(this, object);
    if (!node || node->state == UI_ROUTE_EASYTL_STATE_NONE)
        return false;
    const bool ticking = node->state != UI_ROUTE_EASYTL_STATE_CHECKED;
    node->state = ticking ? UI_ROUTE_EASYTL_STATE_CHECKED : UI_ROUTE_EASYTL_STATE_UNCHECKED;
    const int event = ticking ? UI_ROUTE_EASYTL_TICKED : UI_ROUTE_EASYTL_UNTICKED;
    // The new state is stored before either callback runs, so both can read it. The check callback
    // comes first, then the node event, and the node pointer isn't used after them.
    if (m_callback)
        m_callback(object, event, m_clientData);
    tell(*this, object, event);
    return true;
}

// Empties the rows and all state tied to them but keeps the columns. The selection goes without
// deselected events.
void ROUTE_EASYTL_app::RemoveAllNodes() {
    std::vector<TL_item> rows;
    rows.reserve(m_items.size());
    for (const auto& item : m_items)
        rows.push_back(item.second);
    m_list->RemoveItems(rows);
    m_nodes.clear();
    m_items.clear();
    m_nodeAt.clear();
    m_objectOfRow.clear();
    m_selected.clear();
    m_selectedObjects.clear();
    m_lastVisible = NULL_TAG;
}

tag_t ROUTE_EASYTL_app::ObjectOfItem(TL_item item) const {
    auto found = m_objectOfRow.find(item);
    return found == m_objectOfRow.end() ? NULL_TAG : found->second;
}

// Without extend the node becomes the only selected one; with extend the click adds it, or removes
// it if it was selected already. Returns false for unknown or unselectable nodes.
bool ROUTE_EASYTL_app::Click(tag_t object, bool extend) {
    const Node* node = FindNode(object);
    if (!node || !node->selectable)
        return false;
    // In single selection an extended click counts as a plain one, so at most one node stays
    // selected and a second click doesn't deselect it.
    if (SingleSelection())
        extend = false;
    if (extend && IsSelected(object)) {
        setSelected(*this, object, false);
        tell(*this, object, UI_ROUTE_EASYTL_DESELECTED);
        return true;
    }
    if (extend) {
        setSelected(*this, object, true);
        tell(*this, object, UI_ROUTE_EASYTL_SELECTED);
    } else {
        selectAlone(*this, object);
    }
    return true;
}

// Raises only the activated event; the selection is left as it was.
bool ROUTE_EASYTL_app::DoubleClick(tag_t object) {
    if (!FindNode(object))
        return false;
    tell(*this, object, UI_ROUTE_EASYTL_ACTIVATED);
    return true;
}

// NULL_TAG stands for the list's background, which has its own builder. The first form of the node
// popup fills an array as here; the second returns a loaded menu and is used by OpenNodeMenu.
std::vector<ROUTE_EASYTL_popup_item_s> ROUTE_EASYTL_app::Popup(tag_t object) const {
    ROUTE_EASYTL_popup_builder_fn builder =
        object == NULL_TAG ? m_fns.backgroundPopup : m_fns.nodePopup.first();
    if (!builder || (object != NULL_TAG && !FindNode(object)))
        return {};
    std::vector<ROUTE_EASYTL_popup_item_s> items(UI_ROUTE_EASYTL_POPUP_CAPACITY);
    const int filled = builder(const_cast<ROUTE_EASYTL_app*>(this), items.data(),
                               UI_ROUTE_EASYTL_POPUP_CAPACITY, m_clientData);
    // The builder's count is clamped to the array: -1 gives no items, and a count above the
    // capacity gives the full array rather than extra blank items.
    items.resize(static_cast<std::size_t>(std::clamp(filled, 0, UI_ROUTE_EASYTL_POPUP_CAPACITY)));
    return items;
}

// Runs the builder again through Popup, so a position is accepted only if the menu offers a
// command there now.
bool ROUTE_EASYTL_app::ChoosePopup(tag_t object, int position) {
    ROUTE_EASYTL_popup_action_fn action =
        object == NULL_TAG ? m_fns.backgroundAction : m_fns.nodeAction.first();
    if (!action)
        return false;
    for (const ROUTE_EASYTL_popup_item_s& item : Popup(object)) {
        if (item.kind == UI_ROUTE_EASYTL_POPUP_COMMAND && item.position == position) {
            action(this, position, m_clientData);
            return true;
        }
    }
    return false;
}

bool ROUTE_EASYTL_app::EditLabel(tag_t object, int column, const char* text) {
    Node* node = findNode(this, object);
    // The bound is the node's own texts, not the list's columns. A node added while the list had
    // one column refuses an edit in column 1 until SetCellText has widened it.
    if (!node || !node->editable || column < 0 || static_cast<std::size_t>(column) >= node->columns.size())
        return false;
    // Without this callback no label can be edited.
    if (!m_fns.labelEditAllowed || !m_fns.labelEditAllowed(this, object, column, m_clientData))
        return false;
    std::string taken(text ? text : "");
    // The second form of the accept callback wins over cellEdited. The first form is asked only
    // when both are absent, and it gets neither the column nor a buffer it can change.
    const ROUTE_EASYTL_cell_edit_fn edited =
        m_fns.labelEditAccepted.second() ? m_fns.labelEditAccepted.second() : m_fns.cellEdited;
    if (edited) {
        // The handler works on an edit buffer of what was typed, as the host's cell editor holds it.
        std::vector<char> buffer(taken.begin(), taken.end());
        buffer.push_back('\0');
        if (!edited(this, object, column, buffer.data(), m_clientData))
            return false;
        // The handler may have changed the text in place, so it is read back up to the first null.
        // For a typed "abc" cut to "ab", "ab" is stored; the limit of three keeps the read inside
        // the buffer even if the terminator was overwritten.
        taken.assign(buffer.data(), ::strnlen(buffer.data(), buffer.size() - 1));
    } else if (!m_fns.labelEditAccepted.first() ||
               !m_fns.labelEditAccepted.first()(this, object, text, m_clientData)) {
        return false;
    }
    // The callback may have rebuilt the list: SetCellText looks the node up again.
    SetCellText(object, column, Velt::UString(taken));
    return true;
}

TL_item ROUTE_EASYTL_app::ItemOfNode(tag_t node) const {
    auto found = m_items.find(node);
    return found == m_items.end() ? TL_NULL_ITEM : found->second;
}

// Reads what the tree list shows rather than the node's stored texts, one for each column of the
// list. An unknown node gives an empty vector.
std::vector<Velt::UString> ROUTE_EASYTL_app::ShownTexts(tag_t node) const {
    std::vector<Velt::UString> texts;
    const TL_item item = ItemOfNode(node);
    if (item == TL_NULL_ITEM)
        return texts;
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        texts.push_back(m_list->AskItemText(item, static_cast<int>(column)));
    return texts;
}

bool ROUTE_EASYTL_app::SetCellText(tag_t object, int column, const Velt::UString& text) {
    Node* node = findNode(this, object);
    if (!node || column < 0 || static_cast<std::size_t>(column) >= m_columns.size())
        return false;
    // A node can hold fewer texts than the list has columns. Writing column 2 of a node with one
    // text grows it to three, leaving column 1 empty.
    if (node->columns.size() <= static_cast<std::size_t>(column))
        node->columns.resize(static_cast<std::size_t>(column) + 1);
    node->columns[static_cast<std::size_t>(column)] = text;
    // The stored text and the shown one must change together, or EditLabel and ShownTexts would
    // work from different values.
    m_list->SetItemText(m_items[object], column, text);
    return true;
}

// The app owns the menu; the returned pointer lasts until the next open or an accepted choice. The
// old menu closes first, so a refused open leaves none open.
const TL_menu* ROUTE_EASYTL_app::OpenCellMenu(tag_t node, int column) {
    m_openMenu.reset();
    if (!m_fns.cellMenu || !FindNode(node) || column < 0 ||
        static_cast<std::size_t>(column) >= m_columns.size())
        return nullptr;
    m_openMenu.reset(m_fns.cellMenu(this, node, column, m_clientData));
    return m_openMenu.get();
}

bool ROUTE_EASYTL_app::ChooseCellMenu(tag_t node, int column, int action) {
    // The menu is built afresh for each choice, so the action is judged by what the cell offers at
    // this moment.
    const TL_menu* menu = OpenCellMenu(node, column);
    const TL_menu::Entry* entry = menu ? menu->Find(action) : nullptr;
    if (!entry || entry->kind != TL_MENU_COMMAND || !entry->sensitive || !m_fns.cellAction)
        return false;
    // The menu closes before its action runs, as the host's does.
    m_openMenu.reset();
    m_fns.cellAction(this, action, node, column, m_clientData);
    return true;
}

namespace {
// The first command entry of the identifier (showing the label, when one is given) in the loaded
// menu or its submenus, in menu order (each submenu visited once), or null.
const TL_menu_entry_s* findCommand(const TL_menu_entry_s* menu, int id, const char* label,
                                   std::set<const TL_menu_entry_s*>& seen) {
    // The set of visited menus also ends the search when a submenu leads back to a menu above it.
    if (!menu || !seen.insert(menu).second)
        return nullptr;
    // Entries carry no count, so the array must end with a TL_MENU_END entry.
    for (const TL_menu_entry_s* entry = menu; entry->kind != TL_MENU_END; ++entry) {
        if (entry->kind == TL_MENU_COMMAND && entry->action == id &&
            (!label || std::string(entry->label ? entry->label : "") == label))
            return entry;
        // A submenu is searched where it stands, so a match inside it comes before a match further
        // down the parent menu.
        if (entry->kind == TL_MENU_CASCADE)
            if (const TL_menu_entry_s* found = findCommand(entry->submenu, id, label, seen))
                return found;
    }
    return nullptr;
}
} // namespace

// Runs whenever m_nodeMenu is reset or replaced, so the menu's entries must not be used after
// that.
void ROUTE_EASYTL_app::EntriesFree::operator()(TL_menu_entry_s* menu) const {
    Velt::host::FreeLoadedMenu(menu);
}

const TL_menu_entry_s* ROUTE_EASYTL_app::OpenNodeMenu(tag_t node) {
    m_nodeMenu.reset();
    m_nodeMenuNode = NULL_TAG;
    if (!m_fns.nodePopup.second() || !FindNode(node))
        return nullptr;
    m_nodeMenu.reset(m_fns.nodePopup.second()(this, node, m_clientData));
    // Remembered so that DismissNodeMenu can tell the handler which node the menu was for.
    m_nodeMenuNode = node;
    return m_nodeMenu.get();
}

bool ROUTE_EASYTL_app::ChooseNodeMenu(tag_t node, int id, const char* label) {
    std::set<const TL_menu_entry_s*> seen;
    const TL_menu_entry_s* entry = findCommand(OpenNodeMenu(node), id, label, seen);
    // An entry can be disabled by its flag or by its sensitive field, and either refuses the
    // choice. A refused choice leaves the menu open.
    if (!entry || (entry->flags & TL_MENU_FLAG_INSENSITIVE) || !entry->sensitive ||
        !m_fns.nodeAction.second())
        return false;
    // The label belongs to the menu, which is freed before the handler runs, so the handler gets
    // this copy.
    const std::string text(entry->label ? entry->label : "");
    // The menu closes before its choice is heard, as the host's does.
    m_nodeMenu.reset();
    m_nodeMenuNode = NULL_TAG;
    m_fns.nodeAction.second()(this, id, node, text.c_str(), m_clientData);
    return true;
}

// Closes the menu with no choice made. The handler hears this as identifier -1 with a null label;
// with no menu open nothing is heard and the result is false.
bool ROUTE_EASYTL_app::DismissNodeMenu() {
    if (!m_nodeMenu)
        return false;
    // Copied out first, because the stored node is cleared before the handler is called.
    const tag_t node = m_nodeMenuNode;
    m_nodeMenu.reset();
    m_nodeMenuNode = NULL_TAG;
    if (m_fns.nodeAction.second())
        m_fns.nodeAction.second()(this, -1, node, nullptr, m_clientData);
    return true;
}

ROUTE_EASYTL_app* UI_ROUTE_ask_easytl(const TL_tree_list* treeList) {
    auto found = lists().find(treeList);
    return found == lists().end() ? nullptr : found->second.get();
}

// Destroys whichever lists were made on this tree list, so pointers to them end here. A tree list
// with none is left alone.
void UI_ROUTE_end_easytl(const TL_tree_list* treeList) {
    lists().erase(treeList);
    treeApps().erase(treeList);
}

int EASYTL_app::SetRow(int row, const std::vector<Velt::UString>& texts) {
    Velt::host::ScriptedRaise("EASYTL_app::SetRow");
    // Rows count from 1 because a selected row of 0 means that none is selected.
    if (row < 1)
        return 1;
    // Only a new row joins the order; setting an existing row again replaces its texts and keeps
    // its place.
    if (m_rows.count(row) == 0)
        m_order.push_back(row);
    m_rows[row] = texts;
    return 0;
}

std::vector<Velt::UString> EASYTL_app::RowTexts(int row) const {
    Velt::host::ScriptedRaise("EASYTL_app::RowTexts");
    auto found = m_rows.find(row);
    return found == m_rows.end() ? std::vector<Velt::UString>{} : found->second;
}

std::vector<int> EASYTL_app::SelectedRows() const {
    Velt::host::ScriptedRaise("EASYTL_app::SelectedRows");
    return m_selected != 0 ? std::vector<int>{m_selected} : std::vector<int>{};
}

bool EASYTL_app::Hear(int row, int event) {
    if (m_rows.count(row) == 0)
        return false;
    // Set before the callback so that it sees the new selection. A double click passes through
    // here too and therefore also selects the row.
    m_selected = row;
    if (m_options.rowCallback)
        m_options.rowCallback(row, event, m_callback.userData);
    return true;
}

bool EASYTL_app::Click(int row) { return Hear(row, EASYTL_ROW_SELECTED); }
bool EASYTL_app::DoubleClick(int row) { return Hear(row, EASYTL_ROW_ACTIVATED); }

EASYTL_app* EASYTL_appFactory::Create(TL_tree_list* list, const char* name, bool flag, const void*,
                                      const EASYTL_options_s* options, Velt::UICOMP* owner) {
    if (Velt::host::ScriptedEmpty("EASYTL_appFactory::Create") || !list || !options)
        return nullptr;
    // The callback is optional in the options; an empty one stands in, so later code needs no null
    // check on the pointer.
    const EASYTL_callback_s callback = options->callback ? *options->callback : EASYTL_callback_s{};
    auto& slot = treeApps()[list];
    // Creating again on the same tree list destroys the earlier app.
    slot = std::make_unique<EASYTL_app>(list, name ? name : "", flag, *options, callback, owner);
    return slot.get();
}

EASYTL_app* EASYTL_appFactory::Ask(const TL_tree_list* list) {
    if (Velt::host::ScriptedEmpty("EASYTL_appFactory::Ask"))
        return nullptr;
    auto found = treeApps().find(list);
    return found == treeApps().end() ? nullptr : found->second.get();
}

// This overload takes a table of functions, which also gives the first column's width. The one
// below takes a single check callback and a fixed width of 150.
ROUTE_EASYTL_app* UI_ROUTE_init_easytl(TL_tree_list* treeList, const char* firstColumnTitle,
                                       const ROUTE_EASYTL_fns_s* fns, void* userData) {
    if (Velt::host::ScriptedEmpty("UI_ROUTE_init_easytl") || !treeList || !fns)
        return nullptr;
    return make(treeList, firstColumnTitle, fns->firstColumnWidth,
                std::make_unique<ROUTE_EASYTL_app>(treeList, *fns, userData));
}

extern "C" {

ROUTE_EASYTL_app* UI_ROUTE_init_easytl(TL_tree_list* treeList, const char* firstColumnTitle,
                                       UI_ROUTE_easytl_check_cb callback, void* clientData) {
    if (Velt::host::ScriptedEmpty("UI_ROUTE_init_easytl") || !treeList)
        return nullptr;
    return make(treeList, firstColumnTitle, 150,
                std::make_unique<ROUTE_EASYTL_app>(treeList, callback, clientData));
}

int UI_ROUTE_add_column_to_easytl(ROUTE_EASYTL_app* app, const char* title, int width) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_add_column_to_easytl"))
        return *s;
    if (!app)
        return 1;
    // Existing nodes aren't widened here; SetCellText grows them when the new column is written.
    Access::Columns(*app).push_back({Velt::UString(title), width});
    return 0;
}

int UI_ROUTE_add_node_to_easytl(ROUTE_EASYTL_app* app, const char* const* texts, int count, tag_t object,
                                int state) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_add_node_to_easytl"))
        return *s;
    if (!app || findNode(app, object))
        return 1;
    // Sized by the columns, not by the count given. With three columns, five texts keep the first
    // three, and one text leaves two cells empty.
    std::vector<Velt::UString> columns(Access::Columns(*app).size());
    for (int i = 0; texts && i < count && i < static_cast<int>(columns.size()); ++i)
        columns[static_cast<std::size_t>(i)] = Velt::UString(texts[i] ? texts[i] : "");
    // The size before the push is the new node's position, so this must come before push_back.
    Access::NodeAt(*app)[object] = Access::Nodes(*app).size();
    Access::Nodes(*app).push_back({object, columns, state, {}});
    const TL_item item = app->TreeList()->AddItem(columns);
    Access::Items(*app)[object] = item;
    Access::ObjectOfRow(*app)[item] = object;
    return 0;
}

int UI_ROUTE_remove_node_from_easytl(ROUTE_EASYTL_app* app, tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_remove_node_from_easytl"))
        return *s;
    if (!app || !findNode(app, object))
        return 1;
    // The row goes with the rows below it, as the tree list removes them.
    std::set<tag_t> gone{object};
    auto& nodes = Access::Nodes(*app);
    // Gathers all descendants by repeating until a pass adds nothing. With 2 under 1 and 3 under
    // 2, removing 1 takes in 2 and 3, and the next pass ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& n : nodes) {
            if (n.parent != NULL_TAG && gone.contains(n.parent) && gone.insert(n.object).second)
                grew = true;
        }
    }
    std::erase_if(nodes, [&](const auto& n) { return gone.contains(n.object); });
    auto& at = Access::NodeAt(*app);
    // Erasing moved the later nodes forward: with A, B and C at 0, 1 and 2, removing B puts C at
    // 1. Old positions would find the wrong node.
    at.clear();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        at[nodes[i].object] = i;
    auto& items = Access::Items(*app);
    app->TreeList()->RemoveItem(items[object]);
    for (tag_t node : gone) {
        // Needs the item, so it must run before the item's own entry is erased. The selection then
        // drops the node without an event.
        Access::ObjectOfRow(*app).erase(items[node]);
        items.erase(node);
        setSelected(*app, node, false);
    }
    if (gone.contains(app->LastMadeVisible()))
        Access::LastVisible(*app) = NULL_TAG;
    return 0;
}

int UI_ROUTE_set_node_checked_easytl(ROUTE_EASYTL_app* app, tag_t object, int state) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_node_checked_easytl"))
        return *s;
    ROUTE_EASYTL_app::Node* node = app ? findNode(app, object) : nullptr;
    if (!node)
        return 1;
    // Set silently: neither the check callback nor the node event runs, unlike Toggle.
    node->state = state;
    return 0;
}

int UI_ROUTE_set_node_icon_easytl(ROUTE_EASYTL_app* app, tag_t object, const char* icon) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_node_icon_easytl"))
        return *s;
    ROUTE_EASYTL_app::Node* node = app ? findNode(app, object) : nullptr;
    if (!node)
        return 1;
    node->icon = Velt::UString(icon ? icon : "");
    return 0;
}

int UI_ROUTE_get_selected_nodes_in_easytl(ROUTE_EASYTL_app* app, int* count, tag_t** objects) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_get_selected_nodes_in_easytl"))
        return *s;
    if (!app || !count || !objects)
        return 1;
    *count = static_cast<int>(app->Selected().size());
    *objects = nullptr;
    // With nothing selected the call still succeeds, giving a count of 0 and a null array.
    // Otherwise the array is a fresh copy in selection order that the list doesn't keep.
    if (*count > 0) {
        *objects = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * app->Selected().size()));
        std::copy(app->Selected().begin(), app->Selected().end(), *objects);
    }
    return 0;
}

int UI_ROUTE_set_node_selected_easytl(ROUTE_EASYTL_app* app, tag_t object, bool selected) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_node_selected_easytl"))
        return *s;
    const ROUTE_EASYTL_app::Node* node = app ? findNode(app, object) : nullptr;
    if (!node)
        return 1;
    // With multiple selection the change is silent. With single selection it is heard as a click
    // would be, including the deselection of the previous node. The node's selectable setting
    // isn't consulted in either case.
    if (!app->SingleSelection()) {
        setSelected(*app, object, selected);
        return 0;
    }
    if (selected) {
        selectAlone(*app, object);
    } else if (app->IsSelected(object)) {
        setSelected(*app, object, false);
        tell(*app, object, UI_ROUTE_EASYTL_DESELECTED);
    }
    return 0;
}

int UI_ROUTE_add_row_to_easytl(ROUTE_EASYTL_app* app, tag_t parent, tag_t node, const char* text,
                               int expand) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_add_row_to_easytl"))
        return *s;
    // The parent must be in the list already, so rows are built from the top down and can't form a
    // loop.
    if (!app || node == NULL_TAG || findNode(app, node) || (parent != NULL_TAG && !findNode(app, parent)))
        return 1;
    std::vector<Velt::UString> columns(Access::Columns(*app).size());
    columns[0] = Velt::UString(text ? text : "");
    const TL_item parentItem = parent == NULL_TAG ? TL_NULL_ITEM : Access::Items(*app)[parent];
    Access::NodeAt(*app)[node] = Access::Nodes(*app).size();
    // Starts without a check state, so Toggle refuses the row until
    // UI_ROUTE_set_node_checked_easytl gives it one.
    ROUTE_EASYTL_app::Node made{node, columns, UI_ROUTE_EASYTL_STATE_NONE, {}};
    made.parent = parent;
    made.expand = expand;
    Access::Nodes(*app).push_back(std::move(made));
    const TL_item item = app->TreeList()->AddItem(columns, parentItem);
    Access::Items(*app)[node] = item;
    Access::ObjectOfRow(*app)[item] = node;
    return 0;
}

int UI_ROUTE_set_row_settings_easytl(ROUTE_EASYTL_app* app, tag_t node, bool selectable, bool editable) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_row_settings_easytl"))
        return *s;
    ROUTE_EASYTL_app::Node* row = app ? findNode(app, node) : nullptr;
    if (!row)
        return 1;
    // Click consults the first setting and EditLabel the second; calls from code that set the
    // selection or a text ignore them.
    row->selectable = selectable;
    row->editable = editable;
    return 0;
}

int UI_ROUTE_get_node_column_values_easytl(ROUTE_EASYTL_app* app, tag_t node, int* count, char*** texts) {
    // Cleared before anything can fail, so the caller never reads stale values after an error.
    if (count)
        *count = 0;
    if (texts)
        *texts = nullptr;
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_get_node_column_values_easytl"))
        return *s;
    if (!app || !count || !texts || !findNode(app, node))
        return 1;
    const std::vector<Velt::UString> shown = app->ShownTexts(node);
    // An array of the texts, each a host string of its own: the receiver frees each text, then the
    // array.
    auto** pointers = static_cast<char**>(SM_alloc(sizeof(char*) * std::max<std::size_t>(shown.size(), 1)));
    // Room for at least one pointer is requested, so null here means that the allocation failed,
    // and the outputs stay at 0 and null.
    if (!pointers)
        return 1;
    for (std::size_t i = 0; i < shown.size(); ++i)
        pointers[i] = SM_string_copy(shown[i].c_str());
    *count = static_cast<int>(shown.size());
    *texts = pointers;
    return 0;
}

int UI_ROUTE_set_node_column_values_easytl(ROUTE_EASYTL_app* app, tag_t node, int count,
                                           const char* const* texts) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_node_column_values_easytl"))
        return *s;
    // Everything is checked before the first write, so a refused call changes no cell. Too many
    // values are refused rather than cut off, while fewer leave the remaining columns as they
    // were.
    if (!app || !findNode(app, node) || count < 0 ||
        static_cast<std::size_t>(count) > app->Columns().size() || (count > 0 && !texts))
        return 1;
    for (int i = 0; i < count; ++i)
        app->SetCellText(node, i, Velt::UString(texts[i] ? texts[i] : ""));
    return 0;
}

int UI_ROUTE_get_node_selected_easytl(ROUTE_EASYTL_app* app, tag_t object, bool* selected) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_get_node_selected_easytl"))
        return *s;
    if (!app || !selected || !findNode(app, object))
        return 1;
    *selected = app->IsSelected(object);
    return 0;
}

int UI_ROUTE_ensure_node_is_visible(ROUTE_EASYTL_app* app, tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_ensure_node_is_visible"))
        return *s;
    if (!app || !findNode(app, object))
        return 1;
    // Read back through LastMadeVisible; removing the node resets it to NULL_TAG.
    Access::LastVisible(*app) = object;
    return 0;
}

tag_t UI_ROUTE_get_tag_from_item_easytl(ROUTE_EASYTL_app* app, TL_item item) {
    if (Velt::host::ScriptedEmpty("UI_ROUTE_get_tag_from_item_easytl"))
        return NULL_TAG;
    // A missing list and an item with no node both give NULL_TAG.
    return app ? app->ObjectOfItem(item) : NULL_TAG;
}
}
