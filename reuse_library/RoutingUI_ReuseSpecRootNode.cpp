#include "RoutingUI_ReuseSpecRootNode.hpp"

#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Utilities.hpp"

#include "base/SMFormat.hpp"
#include "library/Specification.hpp"
#include "ui/GlobalDialog.hpp"

#include <memory>
#include <optional>

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_ReuseSpecRootNode";
using SmText = std::unique_ptr<char, decltype(&SM_free)>;

// Deletes the root item's members and its library-node links.
void DeleteItems(ReuseSpecMemberViewItem& rootItem) {
    int count = 0;
    ToolingUI::MemberViewItem** members = nullptr;
    rootItem.AskChildren(&count, &members);
    const std::unique_ptr<ToolingUI::MemberViewItem*, decltype(&SM_free)> release(members, &SM_free);
    for (int i = 0; i < count; ++i)
        OM_delete_object(OM_ask_object_tag(members[i]));
    rootItem.SetChildren(0, nullptr);
    rootItem.ClearLibraryNodeChildren();
}
} // namespace

UString SpecificationsRootLabel(const UString& activeName) {
    return UString(kSpecificationsTitle) + UString::format(" (%s)", activeName.utf8_str());
}

ReuseSpecRootNode* ReuseSpecRootNodeFactory::Object(tag_t tag) {
    auto* root = dynamic_cast<ReuseSpecRootNode*>(
        OM::ObjectFactory::CreateObject(ReuseSpecRootNodeClassId, 1, nullptr));
    if (root)
        root->InitObject(tag);
    return root;
}

void ReuseSpecRootNode::cascade_destroy() {
    implement_destroy();
    ToolingUI::KRUNAVRootNode::cascade_destroy();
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

void ReuseSpecRootNode::FreeMenu(TL_menu* menu) { KRUNAV_free_menu_contents(menu); }

void ReuseSpecRootNode::OnSelected(TL_tree_list* treeList, TL_item cell, int flag) {
    if (!m_inRefresh) {
        ToolingUI::KRUNAVRootNode::OnSelected(treeList, cell, flag);
        return;
    }
    FillMemberView(treeList);
}

void ReuseSpecRootNode::FillMemberView(TL_tree_list* treeList) {
    SEL_clear_mdyn_selection();
    QVTL_prevent_redraw(treeList);
    ToolingUI::KRUNAVNavBase* navigator = TL_ask_owner(treeList);
    if (!navigator || navigator->AskCurrentMemberViewNode() == this)
        return;
    navigator->SetCurrentMemberViewNode(this);
    MT_set_working_indicator(true);
    if (ToolingUI::UICompBrowseView* browseView = navigator->GetBrowseView()) {
        browseView->ShowNode(navigator, 0);
        SmText label(AskNameLabel(), &SM_free);
        SmText title(SM_sprintf(nat110("Member Select - %s"), label ? label.get() : ""), &SM_free);
        browseView->SetTitle(title.get());
    }
    KRUNAV_call_cbs(navigator, 0);
    MT_set_working_indicator(false);
}

void ReuseSpecRootNode::Rebuild(TL_tree_list* treeList, TL_item item) {
    const bool wasOpen = (TL_ask_item_state(treeList, item) & ToolingUI::TL_ITEM_STATE_EXPANDED) != 0;
    for (TL_item child = TL_ask_first_child(treeList, item); child != TL_NULL_ITEM;) {
        const TL_item next = TL_ask_next_sibling(treeList, child);
        TL_delete_item(treeList, child);
        child = next;
    }
    if (auto* rootItem = dynamic_cast<ReuseSpecMemberViewItem*>(AskObject())) {
        DeleteItems(*rootItem);
        ReuseSpecificationRules::RebuildRootNode(rootItem);
    }
    if (ItemHasChildren()) {
        const bool expandedBefore = NodeHasBeenExpanded();
        TL_clear_item_state(treeList, item,
                            ToolingUI::TL_ITEM_STATE_LOADED | ToolingUI::TL_ITEM_STATE_EXPANDED);
        TL_set_item_has_children(treeList, item, true);
        if (wasOpen)
            TL_open_item(treeList, item, ToolingUI::TL_OPEN_EXPAND);
        else if (expandedBefore)
            TL_open_item(treeList, item, ToolingUI::TL_OPEN_LOAD);
    } else {
        TL_set_item_has_children(treeList, item, false);
    }
    if (ToolingUI::KRUNAVNavBase* owner = TL_ask_owner(treeList))
        owner->SetCurrentMemberViewNode(nullptr);
    TL_select_item(treeList, item, 1);
}

void ReuseSpecRootNode::RefreshRoot(TL_tree_list* treeList, TL_item item, void*) {
    m_inRefresh = true;
    std::optional<Error::Exception> failure;
    try {
        Rebuild(treeList, item);
    } catch (const std::exception& e) {
        failure = Error::Severe::Convert(e);
        failure->SetFileLine(kStem, __LINE__);
    }
    m_inRefresh = false;
    if (failure)
        throw *failure;
}

} // namespace Velt::RoutingUI
