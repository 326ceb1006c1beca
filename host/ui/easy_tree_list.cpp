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
};

namespace {

// Easy tree lists by the tree list they were made on; a list ends with its tree list's owner.
std::map<const TL_tree_list*, std::unique_ptr<ROUTE_EASYTL_app>>& lists() {
    static std::map<const TL_tree_list*, std::unique_ptr<ROUTE_EASYTL_app>> made;
    return made;
}

ROUTE_EASYTL_app::Node* findNode(ROUTE_EASYTL_app* app, tag_t object) {
    auto& nodes = ROUTE_EASYTL_access::Nodes(*app);
    auto found = std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n.object == object; });
    return found == nodes.end() ? nullptr : &*found;
}

} // namespace

const ROUTE_EASYTL_app::Node* ROUTE_EASYTL_app::FindNode(tag_t object) const {
    return findNode(const_cast<ROUTE_EASYTL_app*>(this), object);
}

bool ROUTE_EASYTL_app::Toggle(tag_t object) {
    Node* node = findNode(this, object);
    if (!node || node->state == UI_ROUTE_EASYTL_STATE_NONE)
        return false;
    const bool ticking = node->state != UI_ROUTE_EASYTL_STATE_CHECKED;
    node->state = ticking ? UI_ROUTE_EASYTL_STATE_CHECKED : UI_ROUTE_EASYTL_STATE_UNCHECKED;
    if (m_callback)
        m_callback(object, ticking ? UI_ROUTE_EASYTL_TICKED : UI_ROUTE_EASYTL_UNTICKED, m_clientData);
    return true;
}

ROUTE_EASYTL_app* UI_ROUTE_ask_easytl(const TL_tree_list* treeList) {
    auto found = lists().find(treeList);
    return found == lists().end() ? nullptr : found->second.get();
}

void UI_ROUTE_end_easytl(const TL_tree_list* treeList) { lists().erase(treeList); }

extern "C" {

ROUTE_EASYTL_app* UI_ROUTE_init_easytl(TL_tree_list* treeList, const char* firstColumnTitle,
                                       UI_ROUTE_easytl_check_cb callback, void* clientData) {
    if (Velt::host::ScriptedEmpty("UI_ROUTE_init_easytl") || !treeList)
        return nullptr;
    if (ROUTE_EASYTL_app* old = UI_ROUTE_ask_easytl(treeList))
        for (const auto& item : ROUTE_EASYTL_access::Items(*old))
            treeList->RemoveItem(item.second);
    auto& slot = lists()[treeList];
    slot = std::make_unique<ROUTE_EASYTL_app>(treeList, callback, clientData);
    ROUTE_EASYTL_access::Columns(*slot).push_back({Velt::UString(firstColumnTitle), 150});
    return slot.get();
}

int UI_ROUTE_add_column_to_easytl(ROUTE_EASYTL_app* app, const char* title, int width) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_add_column_to_easytl"))
        return *s;
    if (!app)
        return 1;
    ROUTE_EASYTL_access::Columns(*app).push_back({Velt::UString(title), width});
    return 0;
}

int UI_ROUTE_add_node_to_easytl(ROUTE_EASYTL_app* app, const char* const* texts, int count, tag_t object,
                                int state) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_add_node_to_easytl"))
        return *s;
    if (!app || findNode(app, object))
        return 1;
    std::vector<Velt::UString> columns(ROUTE_EASYTL_access::Columns(*app).size());
    for (int i = 0; texts && i < count && i < static_cast<int>(columns.size()); ++i)
        columns[static_cast<std::size_t>(i)] = Velt::UString(texts[i]);
    ROUTE_EASYTL_access::Nodes(*app).push_back({object, columns, state});
    ROUTE_EASYTL_access::Items(*app)[object] = app->TreeList()->AddItem(columns);
    return 0;
}

int UI_ROUTE_remove_node_from_easytl(ROUTE_EASYTL_app* app, tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_remove_node_from_easytl"))
        return *s;
    if (!app || !findNode(app, object))
        return 1;
    std::erase_if(ROUTE_EASYTL_access::Nodes(*app), [&](const auto& n) { return n.object == object; });
    auto& items = ROUTE_EASYTL_access::Items(*app);
    app->TreeList()->RemoveItem(items[object]);
    items.erase(object);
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
}
