/*
 * Builds the context menu of a library node in the navigator tree and starts the library search
 * from it. The menu code reads the library node behind the clicked row to decide whether there is
 * anything to search; the chosen command then goes through OnMenuCommand to SearchChildren, which
 * fills a request and runs it inside one of two modes, picked by where the navigator sits. The two
 * free helpers at the top also serve the palette's root node and its rules.
 */
#include "RoutingUI_ReuseNode.hpp"

#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_SpecifyItem.hpp"

#include "library/ReuseDragDrop.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

#include <memory>

namespace Velt::RoutingUI {

bool NavigatorInSpecifyItem(ToolingUI::KRUNAVNavBase* navigator) {
    // A null navigator, browse view or owner ends the chain with false.
    // ReuseRules::CreateRootNodes relies on this: after a true answer it walks the same chain
    // without null checks.
    ToolingUI::UICompBrowseView* browseView = navigator ? navigator->GetBrowseView() : nullptr;
    ToolingUI::ReuseBrowseViewDialog* owner = browseView ? browseView->AskOwner() : nullptr;
    return owner && OM::IsKindOf(owner->ask_parent(), SpecifyItemClassId);
}

void GreyOutCommand(TL_menu* menu, int commandId) {
    if (TL_menu::Entry* entry = menu ? menu->Find(commandId) : nullptr)
        entry->flags |= TL_MENU_FLAG_INSENSITIVE;
}

namespace {
// The library search for the node, inside the mode that begin starts; the mode ends however the
// search ends.
void RunSearchBracketed(void (*begin)(), void (*end)(), ReuseNode* node, Routing::ReuseDragDrop* request) {
    begin();
    try {
        UIFW_create_command("Velt::RoutingUI::ReuseSearch", node, request);
    } catch (...) {
        // Without this call an error raised by the search would leave the application in the mode;
        // the error itself goes on to the caller.
        end();
        throw;
    }
    end();
}
} // namespace

ReuseNode* ReuseNodeFactory::Object(tag_t tag) {
    return Glue::CreateWithInitObject<ReuseNode>(ReuseNodeClassId, tag);
}

char* ReuseNode::AskNameLabel() {
    OM::Object* object = AskObject();
    if (!object)
        return nullptr;
    if (auto* item = dynamic_cast<ToolingUI::MemberViewItem*>(object)) {
        // The converted text is freed when this scope ends, so the caller gets a copy of its own.
        std::unique_ptr<char, decltype(&SM_free)> locale(item->GetDescriptiveName().to_locale(), &SM_free);
        return SM_string_copy(locale.get());
    }
    return nullptr;
}

TL_menu* ReuseNode::GetContextMenu(TL_tree_list* treeList, TL_item cell, const Math::Point3*) {
    if (!(TL_ask_item_state(treeList, cell) & ToolingUI::TL_ITEM_STATE_SELECTED))
        TL_select_item(treeList, cell, 1);
    TL_menu_entry_s entries[3];
    entries[0].kind = TL_MENU_SEPARATOR;
    entries[0].action = kNodeMenuSeparator;
    entries[0].label = "";
    entries[1].kind = TL_MENU_COMMAND;
    entries[1].action = kSearchChildrenCommand;
    entries[1].label = "Search Children";
    // The end entry closes the array, since the call below is given no length.
    entries[2].kind = TL_MENU_END;
    TL_menu* menu = NAV_create_translated_menu(entries);
    auto* item = dynamic_cast<ReuseMemberViewItem*>(AskObject());
    const Routing::ReuseNode* node = item ? item->GetRouteDBNode() : nullptr;
    // Either kind of content keeps the command active: 0 child nodes with 3 rows is enough. An
    // object that is no ReuseMemberViewItem counts as a missing library node.
    if (!node || (node->GetChildren().empty() && node->GetNumRows() == 0))
        GreyOutCommand(menu, kSearchChildrenCommand);
    return menu;
}

void ReuseNode::OnMenuCommand(TL_tree_list*, TL_item, int commandId, void*) {
    if (commandId == kSearchChildrenCommand)
        SearchChildren();
}

void ReuseNode::SearchChildren() {
    ToolingUI::KRUNAVNavBase* navigator = AskNavigator();
    if (!navigator)
        return;
    const bool inSpecifyItem = NavigatorInSpecifyItem(navigator);
    // The request goes once the search has run, whether it ran, was refused or raised.
    std::unique_ptr<Routing::ReuseDragDrop> request(new Routing::ReuseDragDrop());
    request->SetSimpleSearch(true);
    auto* item = dynamic_cast<ReuseMemberViewItem*>(AskObject());
    request->SetRouteNode(item ? item->GetRouteDBNode() : nullptr);
    if (inSpecifyItem)
        RunSearchBracketed(&QVUI_begin_extra_special, &QVUI_end_extra_special, this, request.get());
    else if (!QVUI_is_da2_open() && !qvUIifSpecial())
        RunSearchBracketed(&qvUIbeginSpecial, &qvUIendSpecial, this, request.get());
}

} // namespace Velt::RoutingUI
