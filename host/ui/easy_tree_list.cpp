#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/EasyTreeList.hpp"

#include <algorithm>
#include <map>
#include <memory>

// Row access for the list's own functions.
struct ROUTE_EASYTL_access {
    static std::vector<ROUTE_EASYTL_app::Column>& Columns(ROUTE_EASYTL_app& app) { return app.m_columns; }
    static std::vector<ROUTE_EASYTL_app::Node>& Nodes(ROUTE_EASYTL_app& app) { return app.m_nodes; }
    static std::map<tag_t, TL_item>& Items(ROUTE_EASYTL_app& app) { return app.m_items; }
    static std::map<tag_t, std::size_t>& NodeAt(ROUTE_EASYTL_app& app) { return app.m_nodeAt; }
    static std::map<TL_item, tag_t>& ObjectOfRow(ROUTE_EASYTL_app& app) { return app.m_objectOfRow; }
    static std::vector<tag_t>& Selected(ROUTE_EASYTL_app& app) { return app.m_selected; }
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

ROUTE_EASYTL_app::Node* findNode(ROUTE_EASYTL_app* app, tag_t object) {
    auto& at = Access::NodeAt(*app);
    auto found = at.find(object);
    return found == at.end() ? nullptr : &Access::Nodes(*app)[found->second];
}

void setSelected(ROUTE_EASYTL_app& app, tag_t object, bool selected) {
    auto& list = Access::Selected(app);
    auto& objects = Access::SelectedObjects(app);
    if (selected && objects.insert(object).second) {
        list.push_back(object);
    } else if (!selected && objects.erase(object) != 0) {
        std::erase(list, object);
    }
}

void tell(ROUTE_EASYTL_app& app, tag_t object, int event) {
    if (app.Callbacks().nodeEvent)
        app.Callbacks().nodeEvent(&app, object, event, app.UserData());
}

ROUTE_EASYTL_app* make(TL_tree_list* treeList, const char* firstColumnTitle, int width,
                       std::unique_ptr<ROUTE_EASYTL_app> app) {
    if (ROUTE_EASYTL_app* old = UI_ROUTE_ask_easytl(treeList))
        old->RemoveAllNodes();
    auto& slot = lists()[treeList];
    slot = std::move(app);
    Access::Columns(*slot).push_back({Velt::UString(firstColumnTitle), width});
    return slot.get();
}

} // namespace

const ROUTE_EASYTL_app::Node* ROUTE_EASYTL_app::FindNode(tag_t object) const {
    return findNode(const_cast<ROUTE_EASYTL_app*>(this), object);
}

bool ROUTE_EASYTL_app::IsSelected(tag_t object) const { return m_selectedObjects.contains(object); }

bool ROUTE_EASYTL_app::Toggle(tag_t object) {
    Node* node = findNode(this, object);
    if (!node || node->state == UI_ROUTE_EASYTL_STATE_NONE)
        return false;
    const bool ticking = node->state != UI_ROUTE_EASYTL_STATE_CHECKED;
    node->state = ticking ? UI_ROUTE_EASYTL_STATE_CHECKED : UI_ROUTE_EASYTL_STATE_UNCHECKED;
    const int event = ticking ? UI_ROUTE_EASYTL_TICKED : UI_ROUTE_EASYTL_UNTICKED;
    if (m_callback)
        m_callback(object, event, m_clientData);
    tell(*this, object, event);
    return true;
}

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
}

tag_t ROUTE_EASYTL_app::ObjectOfItem(TL_item item) const {
    auto found = m_objectOfRow.find(item);
    return found == m_objectOfRow.end() ? NULL_TAG : found->second;
}

bool ROUTE_EASYTL_app::Click(tag_t object, bool extend) {
    if (!FindNode(object))
        return false;
    if (extend && IsSelected(object)) {
        setSelected(*this, object, false);
        tell(*this, object, UI_ROUTE_EASYTL_DESELECTED);
        return true;
    }
    if (!extend) {
        for (tag_t other : std::vector<tag_t>(m_selected)) {
            if (other == object)
                continue;
            setSelected(*this, other, false);
            tell(*this, other, UI_ROUTE_EASYTL_DESELECTED);
        }
    }
    setSelected(*this, object, true);
    tell(*this, object, UI_ROUTE_EASYTL_SELECTED);
    return true;
}

bool ROUTE_EASYTL_app::DoubleClick(tag_t object) {
    if (!FindNode(object))
        return false;
    tell(*this, object, UI_ROUTE_EASYTL_ACTIVATED);
    return true;
}

std::vector<ROUTE_EASYTL_popup_item_s> ROUTE_EASYTL_app::Popup(tag_t object) const {
    ROUTE_EASYTL_popup_builder_fn builder = object == NULL_TAG ? m_fns.backgroundPopup : m_fns.nodePopup;
    if (!builder || (object != NULL_TAG && !FindNode(object)))
        return {};
    std::vector<ROUTE_EASYTL_popup_item_s> items(UI_ROUTE_EASYTL_POPUP_CAPACITY);
    const int filled = builder(const_cast<ROUTE_EASYTL_app*>(this), items.data(),
                               UI_ROUTE_EASYTL_POPUP_CAPACITY, m_clientData);
    items.resize(static_cast<std::size_t>(std::clamp(filled, 0, UI_ROUTE_EASYTL_POPUP_CAPACITY)));
    return items;
}

bool ROUTE_EASYTL_app::ChoosePopup(tag_t object, int position) {
    ROUTE_EASYTL_popup_action_fn action = object == NULL_TAG ? m_fns.backgroundAction : m_fns.nodeAction;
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
    if (!node || column < 0 || static_cast<std::size_t>(column) >= node->columns.size())
        return false;
    if (!m_fns.labelEditAllowed || !m_fns.labelEditAllowed(this, object, column, m_clientData))
        return false;
    if (!m_fns.labelEditAccepted || !m_fns.labelEditAccepted(this, object, text, m_clientData))
        return false;
    // The callback may have rebuilt the list: the node is looked up again.
    node = findNode(this, object);
    if (node) {
        node->columns[static_cast<std::size_t>(column)] = Velt::UString(text ? text : "");
        m_list->SetItemText(m_items[object], column, Velt::UString(text ? text : ""));
    }
    return true;
}

ROUTE_EASYTL_app* UI_ROUTE_ask_easytl(const TL_tree_list* treeList) {
    auto found = lists().find(treeList);
    return found == lists().end() ? nullptr : found->second.get();
}

void UI_ROUTE_end_easytl(const TL_tree_list* treeList) { lists().erase(treeList); }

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
    Access::Columns(*app).push_back({Velt::UString(title), width});
    return 0;
}

int UI_ROUTE_add_node_to_easytl(ROUTE_EASYTL_app* app, const char* const* texts, int count, tag_t object,
                                int state) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_add_node_to_easytl"))
        return *s;
    if (!app || findNode(app, object))
        return 1;
    std::vector<Velt::UString> columns(Access::Columns(*app).size());
    for (int i = 0; texts && i < count && i < static_cast<int>(columns.size()); ++i)
        columns[static_cast<std::size_t>(i)] = Velt::UString(texts[i] ? texts[i] : "");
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
    auto& nodes = Access::Nodes(*app);
    std::erase_if(nodes, [&](const auto& n) { return n.object == object; });
    auto& at = Access::NodeAt(*app);
    at.clear();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        at[nodes[i].object] = i;
    auto& items = Access::Items(*app);
    app->TreeList()->RemoveItem(items[object]);
    Access::ObjectOfRow(*app).erase(items[object]);
    items.erase(object);
    setSelected(*app, object, false);
    return 0;
}

int UI_ROUTE_set_node_checked_easytl(ROUTE_EASYTL_app* app, tag_t object, int state) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_node_checked_easytl"))
        return *s;
    ROUTE_EASYTL_app::Node* node = app ? findNode(app, object) : nullptr;
    if (!node)
        return 1;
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
    if (*count > 0) {
        *objects = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * app->Selected().size()));
        std::copy(app->Selected().begin(), app->Selected().end(), *objects);
    }
    return 0;
}

int UI_ROUTE_set_node_selected_easytl(ROUTE_EASYTL_app* app, tag_t object, bool selected) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_set_node_selected_easytl"))
        return *s;
    if (!app || !findNode(app, object))
        return 1;
    setSelected(*app, object, selected);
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
    Access::LastVisible(*app) = object;
    return 0;
}

tag_t UI_ROUTE_get_tag_from_item_easytl(ROUTE_EASYTL_app* app, TL_item item) {
    if (Velt::host::ScriptedEmpty("UI_ROUTE_get_tag_from_item_easytl"))
        return NULL_TAG;
    return app ? app->ObjectOfItem(item) : NULL_TAG;
}
}
