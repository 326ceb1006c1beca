/*
 * Reloads and rebuilds the tree below the library root and keeps the root's optional start name.
 * The menu command first reloads the database, then RefreshRoot runs Rebuild under the in-refresh
 * flag. Rebuild removes the rows, then the items behind them, and finally restores and selects the
 * root row.
 */
#include "RoutingUI_ReuseRootNode.hpp"

#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_Utilities.hpp"

#include "base/SMFormat.hpp"
#include "library/ReuseLibrary.hpp"
#include "ui/GlobalDialog.hpp"

#include <memory>
#include <vector>

namespace Velt::RoutingUI {

namespace {
// Deletes what was built below the item: its member entries and, level by level, the node items
// recorded as its library-node children with everything below them.
void DeleteBuiltLevels(ReuseMemberViewItem& item) {
    int count = 0;
    ToolingUI::MemberViewItem** members = nullptr;
    item.AskChildren(&count, &members);
    for (int i = 0; i < count; ++i)
        OM_delete_object(OM_ask_object_tag(members[i]));
    // Only the array is freed here; the members went one by one above. The empty child list then
    // keeps the item from pointing at deleted members.
    SM_free(members);
    item.SetChildren(0, nullptr);
    OM::Object** levels = nullptr;
    const int built = item.GetLibraryNodeChildren(nullptr, &levels);
    std::vector<tag_t> below;
    for (int i = 0; i < built; ++i) {
        if (auto* child = dynamic_cast<ReuseMemberViewItem*>(levels[i])) {
            // Depth first: with B below A, B is deleted inside the call for A, before A itself.
            DeleteBuiltLevels(*child);
            below.push_back(OM_ask_object_tag(child));
        }
    }
    SM_free(levels);
    // The links go before the objects they point to, which is why the tags are gathered first and
    // deleted last.
    item.ClearLibraryNodeChildren();
    for (tag_t child : below)
        OM_delete_object(child);
}
} // namespace

ReuseRootNode* ReuseRootNodeFactory::Object(tag_t tag) {
    return Glue::CreateWithInitObject<ReuseRootNode>(ReuseRootNodeClassId, tag);
}

void ReuseRootNode::cascade_destroy() {
    implement_destroy();
    ToolingUI::KRUNAVRootNode::cascade_destroy();
}

void ReuseRootNode::implement_destroy() {
    delete m_startNode;
    // The cleared field makes a second call harmless, as deleting null does nothing.
    SetStartNodeName(nullptr);
}

void ReuseRootNode::SetCustomRootNode(const UString& name) {
    // The string is allocated once and overwritten by later calls. The name is not looked up here;
    // ReuseRules::AskChildEntities does that when the root is expanded.
    if (!m_startNode)
        SetStartNodeName(new UString());
    *m_startNode = name;
    SetIsChildRoot(true);
}

bool ReuseRootNode::IsOwnedByDialog() {
    TL_tree_list* treeList = GetTreeList();
    ToolingUI::KRUNAVNavBase* owner = treeList ? TL_ask_owner(treeList) : nullptr;
    return dynamic_cast<ToolingUI::KRUNAVNavDialog*>(owner) != nullptr;
}

TL_menu* ReuseRootNode::GetContextMenu(TL_tree_list*, TL_item, const Math::Point3*) {
    TL_menu_entry_s entries[2];
    entries[0].kind = TL_MENU_COMMAND;
    entries[0].action = kReloadLibraryCommand;
    entries[0].label = "Reload Library";
    entries[1].kind = TL_MENU_END;
    TL_menu* menu = NAV_create_translated_menu(entries);
    if (KRUNAV_is_dialog_active() && !IsOwnedByDialog())
        GreyOutCommand(menu, kReloadLibraryCommand);
    return menu;
}

void ReuseRootNode::OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data) {
    if (commandId != kReloadLibraryCommand)
        return;
    Routing::ReuseLibraryDatabase::Get()->ReloadDatabase(true);
    RefreshRoot(treeList, item, data);
}

void ReuseRootNode::RefreshRoot(TL_tree_list* treeList, TL_item item, void*) {
    RunRootRefresh(m_inRefresh, kStem, __LINE__, [&] { Rebuild(treeList, item); });
}

void ReuseRootNode::Rebuild(TL_tree_list* treeList, TL_item item) {
    DeleteChildRows(treeList, item);
    // Besides freeing the items, this empties the root item's recorded levels. With them still in
    // place AskChildEntities would hand out the old items instead of building from the reloaded
    // database.
    if (auto* rootItem = dynamic_cast<ReuseMemberViewItem*>(AskObject()))
        DeleteBuiltLevels(*rootItem);
    const bool wasOpen = (TL_ask_item_state(treeList, item) & ToolingUI::TL_ITEM_STATE_EXPANDED) != 0;
    RestoreRootRow(*this, treeList, item, wasOpen);
    // The in-refresh flag is still set here, so an OnSelected call caused by this selection fills
    // the member view directly.
    TL_select_item(treeList, item, 1);
}

} // namespace Velt::RoutingUI
