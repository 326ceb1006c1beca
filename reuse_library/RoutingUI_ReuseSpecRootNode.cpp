/*
 * Runs the root row of the specifications palette: its menu, its label text and its refresh. A
 * reload goes from OnMenuCommand through RefreshRoot to Rebuild, which clears the rows and items
 * and has ReuseSpecificationRules fill the root item again from the database. The root item itself
 * outlives a refresh; only its members are replaced.
 */
#include "RoutingUI_ReuseSpecRootNode.hpp"

#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Utilities.hpp"

#include "base/SMFormat.hpp"
#include "library/Specification.hpp"
#include "ui/GlobalDialog.hpp"

#include <memory>

namespace Velt::RoutingUI {

namespace {
// Deletes the root item's members and its library-node links.
void DeleteItems(ReuseSpecMemberViewItem& rootItem) {
    // AskChildren hands out an array that is freed here with SM_free; the members it points to are
    // deleted one by one through their tags.
    int count = 0;
    ToolingUI::MemberViewItem** members = nullptr;
    rootItem.AskChildren(&count, &members);
    const std::unique_ptr<ToolingUI::MemberViewItem*, decltype(&SM_free)> release(members, &SM_free);
    for (int i = 0; i < count; ++i)
        OM_delete_object(OM_ask_object_tag(members[i]));
    // The root item must let go of the deleted members, or it would keep pointers to objects that
    // are gone.
    rootItem.SetChildren(0, nullptr);
    rootItem.ClearLibraryNodeChildren();
}
} // namespace

UString SpecificationsRootLabel(const UString& activeName) {
    return UString(kSpecificationsTitle) + UString::format(" (%s)", activeName.utf8_str());
}

ReuseSpecRootNode* ReuseSpecRootNodeFactory::Object(tag_t tag) {
    return Glue::CreateWithInitObject<ReuseSpecRootNode>(ReuseSpecRootNodeClassId, tag);
}

TL_menu* ReuseSpecRootNode::GetContextMenu(TL_tree_list*, TL_item, const Math::Point3*) {
    TL_menu_entry_s entries[4];
    entries[0].kind = TL_MENU_COMMAND;
    entries[0].action = kCreateSpecificationCommand;
    entries[0].label = "Create New Specification";
    entries[1].kind = TL_MENU_SEPARATOR;
    entries[1].action = kNodeMenuSeparator;
    entries[1].label = "";
    entries[2].kind = TL_MENU_COMMAND;
    entries[2].action = kReloadSpecificationsCommand;
    entries[2].label = "Reload Specifications";
    entries[3].kind = TL_MENU_END;
    TL_menu* menu = NAV_create_translated_menu(entries);
    // While a dialog is active the commands stay visible but greyed out.
    if (KRUNAV_is_dialog_active()) {
        GreyOutCommand(menu, kReloadSpecificationsCommand);
        GreyOutCommand(menu, kCreateSpecificationCommand);
    }
    return menu;
}

void ReuseSpecRootNode::OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data) {
    if (commandId == kReloadSpecificationsCommand)
        RefreshRoot(treeList, item, data);
    else if (commandId == kCreateSpecificationCommand)
        LaunchSpecificationDialog(new Routing::Specification());
}

void ReuseSpecRootNode::RefreshRoot(TL_tree_list* treeList, TL_item item, void*) {
    // Call this and not Rebuild, which does not handle the in-refresh flag itself. The data
    // argument is unused, so callers may pass null.
    RunRootRefresh(m_inRefresh, kStem, __LINE__, [&] { Rebuild(treeList, item); });
}

void ReuseSpecRootNode::Rebuild(TL_tree_list* treeList, TL_item item) {
    // Taken before the child rows go, so that RestoreRootRow can be told whether the root was
    // expanded.
    const bool wasOpen = (TL_ask_item_state(treeList, item) & ToolingUI::TL_ITEM_STATE_EXPANDED) != 0;
    // The rows go before the items they show, so no row is left standing for a deleted item.
    DeleteChildRows(treeList, item);
    if (auto* rootItem = dynamic_cast<ReuseSpecMemberViewItem*>(AskObject())) {
        DeleteItems(*rootItem);
        ReuseSpecificationRules::RebuildRootNode(rootItem);
    }
    RestoreRootRow(*this, treeList, item, wasOpen);
    TL_select_item(treeList, item, 1);
}

} // namespace Velt::RoutingUI
