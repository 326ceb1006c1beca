// Palette roots: a navigator root's rows made again, shown and refreshed.
#include "RoutingUI_Utilities_PaletteRoots.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/SMFormat.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/TreeList.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace Velt::RoutingUI {

// Rebuilds what a navigator shows for a palette root, in the tree and in the member view. Child
// rows are deleted, the root row gets its expandable and opened state back, and the root's items
// are shown under a new title. The navigator's current member-view node links the steps: restoring
// the row clears it, and showing a root sets it and does nothing when it is that root already.
// Refreshes run under a flag owned by the caller.
void DeleteChildRows(TL_tree_list* treeList, TL_item item) {
    for (TL_item child = TL_ask_first_child(treeList, item); child != TL_NULL_ITEM;) {
        // The next sibling is asked before the delete, because the deleted row can no longer lead
        // to it.
        const TL_item next = TL_ask_next_sibling(treeList, child);
        TL_delete_item(treeList, child);
        child = next;
    }
}

void RestoreRootRow(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList, TL_item item, bool wasOpen) {
    if (root.ItemHasChildren()) {
        // Read before the row's states are cleared and the row is opened again, so that it tells
        // how the root stood before.
        const bool expandedBefore = root.NodeHasBeenExpanded();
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
    // Without this, ShowRootInMemberView would take the root as shown already and return early,
    // leaving the old items in the member view.
    if (ToolingUI::KRUNAVNavBase* owner = TL_ask_owner(treeList))
        owner->SetCurrentMemberViewNode(nullptr);
}

void ShowRootInMemberView(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList) {
    SEL_clear_mdyn_selection();
    QVTL_prevent_redraw(treeList);
    ToolingUI::KRUNAVNavBase* navigator = TL_ask_owner(treeList);
    if (!navigator || navigator->AskCurrentMemberViewNode() == &root)
        return;
    navigator->SetCurrentMemberViewNode(&root);
    MT_set_working_indicator(true);
    // Caught only to switch the working indicator off; the error itself goes on to the caller.
    try {
        if (ToolingUI::UICompBrowseView* browseView = navigator->GetBrowseView()) {
            browseView->ShowNode(navigator, 0);
            // Label and title are host strings, freed with SM_free when the block ends. A root
            // without a label gives a title with nothing after the dash.
            const std::unique_ptr<char, decltype(&SM_free)> label(root.AskNameLabel(), &SM_free);
            const std::unique_ptr<char, decltype(&SM_free)> title(
                SM_sprintf(nat110("Member Select - %s"), label ? label.get() : ""), &SM_free);
            browseView->SetTitle(title.get());
        }
        KRUNAV_call_cbs(navigator, 0);
    } catch (...) {
        MT_set_working_indicator(false);
        throw;
    }
    MT_set_working_indicator(false);
}

void RunRootRefresh(bool& inRefresh, const char* stem, int line, const std::function<void()>& rebuild) {
    inRefresh = true;
    // The converted error is kept here and thrown only after the flag is cleared, so a handler
    // further up already finds the refresh ended.
    std::optional<Error::Exception> failure;
    try {
        rebuild();
    } catch (const std::exception& e) {
        failure = Error::Severe::Convert(e);
        failure->SetFileLine(stem, line);
    }
    inRefresh = false;
    if (failure)
        throw *failure;
}

} // namespace Velt::RoutingUI
