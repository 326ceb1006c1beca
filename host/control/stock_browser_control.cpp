/*
 * Plays a user's gestures on a tree list and reads back what the host services did. A gesture on a
 * node first checks that the list can be reached and has that node, and only then goes to the
 * list. Where the list refuses a tick or a menu choice, the refusal becomes a ScriptError, while a
 * label edit returns the answer. The service and dialog readers look into shared host state, where
 * a missing map entry reads as zero or false.
 */
#include "control/stock_browser_control.hpp"

#include "control/hostsim.hpp"
#include "geom/GeomState.hpp"
#include "part/Undo.hpp"
#include "routing/StockState.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

namespace hostsim {

using namespace Velt;

void CheckTreeListReachable(const ROUTE_EASYTL_app* list) {
    // A user reaches the rows only through the tree control that shows them.
    for (OM::Object* live : OM::LiveObjects()) {
        const auto* control = dynamic_cast<const UICOMP_tree_control*>(live);
        // The null test comes first because TreeList() is called on the list; a null list skips
        // every object and gets its own error after the loop.
        if (!list || !control || control->ask_tree_list() != list->TreeList())
            continue;
        // The walk starts at the control itself and climbs to the topmost block, since one hidden
        // or insensitive ancestor is enough to keep the user out.
        for (const UICOMP* b = control; b; b = b->ask_parent())
            if (!b->ask_visibility() || !b->ask_sensitivity())
                throw ScriptError("the tree control of the list is hidden or insensitive");
    }
    if (!list)
        throw ScriptError("no tree list");
}

namespace {
void needNode(const ROUTE_EASYTL_app* list, tag_t object) {
    // This must run first: it throws for a null list, which the next line would dereference.
    CheckTreeListReachable(list);
    if (!list->FindNode(object))
        throw ScriptError("the tree list has no node for #" + std::to_string(object));
}
} // namespace

void TreeLists::click(ROUTE_EASYTL_app* list, tag_t object, bool extend) const {
    needNode(list, object);
    list->Click(object, extend);
}

void TreeLists::doubleClick(ROUTE_EASYTL_app* list, tag_t object) const {
    needNode(list, object);
    list->DoubleClick(object);
}

void TreeLists::tick(ROUTE_EASYTL_app* list, tag_t object) const {
    needNode(list, object);
    if (!list->Toggle(object))
        throw ScriptError("the tree list has no check box for #" + std::to_string(object));
}

bool TreeLists::editLabel(ROUTE_EASYTL_app* list, tag_t object, int column, const char* text) const {
    needNode(list, object);
    return list->EditLabel(object, column, text);
}

std::vector<ROUTE_EASYTL_popup_item_s> TreeLists::popupItems(ROUTE_EASYTL_app* list, tag_t object) const {
    // The empty area has no node to look for, so only the reachability of the list is checked.
    if (object != NULL_TAG)
        needNode(list, object);
    else
        CheckTreeListReachable(list);
    return list->Popup(object);
}

void TreeLists::popup(ROUTE_EASYTL_app* list, tag_t object, int position) const {
    // Called for its checks and to raise the menu before the choice; the returned items are not
    // needed.
    popupItems(list, object);
    if (!list->ChoosePopup(object, position))
        throw ScriptError("the popup menu has no command at position " + std::to_string(position));
}

const TL_menu* TreeLists::cellMenu(ROUTE_EASYTL_app* list, tag_t node, int column) const {
    needNode(list, node);
    return list->OpenCellMenu(node, column);
}

void TreeLists::chooseCellMenu(ROUTE_EASYTL_app* list, tag_t node, int column, int action) const {
    needNode(list, node);
    if (!list->ChooseCellMenu(node, column, action))
        throw ScriptError("the menu of the cell has no command of action " + std::to_string(action));
}

const TL_menu_entry_s* TreeLists::nodeMenu(ROUTE_EASYTL_app* list, tag_t node) const {
    needNode(list, node);
    return list->OpenNodeMenu(node);
}

void TreeLists::chooseNodeMenu(ROUTE_EASYTL_app* list, tag_t node, int id, const std::string& label) const {
    needNode(list, node);
    // An empty label is passed as null, which leaves the identifier alone to pick the command.
    if (!list->ChooseNodeMenu(node, id, label.empty() ? nullptr : label.c_str()))
        throw ScriptError("the menu of the node has no choosable command of identifier " +
                          std::to_string(id));
}

void TreeLists::dismissNodeMenu(ROUTE_EASYTL_app* list) const {
    // No node is named here, so needNode does not apply and the null list is tested directly.
    if (!list || !list->DismissNodeMenu())
        throw ScriptError("no node menu is open to close");
}

namespace {
// Walks depth first: a cascade is written before its submenu, whose entries get depth + 1. For a
// menu with cascade A holding B, followed by C, the output is A at 0, B at 1, C at 0. The seen set
// holds the start of each menu already walked, so a submenu that leads back to an earlier one ends
// the recursion, and one shared by two cascades is listed under the first only.
void describeEntries(const TL_menu_entry_s* menu, int depth, std::set<const TL_menu_entry_s*>& seen,
                     std::vector<MenuEntry>& out) {
    if (!menu || !seen.insert(menu).second)
        return;
    // The array carries no length; its end record is what stops the loop.
    for (const TL_menu_entry_s* entry = menu; entry->kind != TL_MENU_END; ++entry) {
        // A std::string must not be built from a null pointer, so missing texts become empty ones.
        out.push_back({depth, entry->kind, entry->flags, entry->action, entry->text ? entry->text : "",
                       entry->label ? entry->label : ""});
        if (entry->kind == TL_MENU_CASCADE)
            describeEntries(entry->submenu, depth + 1, seen, out);
    }
}
} // namespace

std::vector<MenuEntry> MenuEntries(const TL_menu_entry_s* menu) {
    std::vector<MenuEntry> out;
    std::set<const TL_menu_entry_s*> seen;
    describeEntries(menu, 0, seen, out);
    return out;
}

std::vector<std::string> TreeLists::texts(ROUTE_EASYTL_app* list, tag_t node) const {
    needNode(list, node);
    std::vector<std::string> out;
    for (const UString& text : list->ShownTexts(node))
        out.push_back(text.str());
    return out;
}

tag_t TreeLists::nodeShowing(const ROUTE_EASYTL_app* list, const std::string& text) const {
    if (!list)
        return NULL_TAG;
    for (const ROUTE_EASYTL_app::Node& node : list->Nodes()) {
        const std::vector<UString> shown = list->ShownTexts(node.object);
        // A node that shows no columns is passed over before its first text is read.
        if (!shown.empty() && shown[0].str() == text)
            return node.object;
    }
    return NULL_TAG;
}

// The answer tells an unwritten status from a written false one; blanked is set only when the
// answer is true.
bool StockBrowserServices::writtenBlankStatus(tag_t body, bool* blanked) const {
    const auto& written = host::geom().writtenBlankStatus;
    auto found = written.find(body);
    if (found == written.end())
        return false;
    *blanked = found->second;
    return true;
}

int StockBrowserServices::regenerations(tag_t object) const {
    const auto& counts = host::geom().objectRegenerations;
    auto found = counts.find(object);
    return found == counts.end() ? 0 : found->second;
}

const std::vector<std::vector<tag_t>>& StockBrowserServices::replaceRequests() const {
    return host::stock().replaceRequests;
}

const std::vector<tag_t>& StockBrowserServices::unusedDataRemovals() const {
    return host::stock().unusedDataRemovals;
}

int Framework::undo(UICOMP& dialog, int mark) {
    // The two dialog hooks enclose the undo: the first still sees the state about to be undone,
    // the second the state after it. The second runs whatever the undo answered, and the caller
    // gets that answer.
    dialog.on_undo_pre();
    const int answer = UNDO_undo_to_mark(mark);
    dialog.on_undo();
    return answer;
}

const std::vector<std::vector<tag_t>>& Framework::viewFits() const { return host::ui().viewFits; }

void Framework::resizeDialog(const UICOMP* dialog, int width, int height) {
    host::ui().dialogSizes[dialog->ask_dialog()] = {width, height};
}

int Framework::dialogWidth(const UICOMP* dialog) const {
    // Reads a different map from the one resizeDialog writes, and keys it by the pointer passed in
    // rather than by ask_dialog().
    auto found = host::ui().dialogWidths.find(dialog);
    return found == host::ui().dialogWidths.end() ? 0 : found->second;
}

int Framework::dialogDataUpdates(const UICOMP* dialog) const {
    auto found = host::ui().dialogDataUpdates.find(dialog);
    return found == host::ui().dialogDataUpdates.end() ? 0 : found->second;
}

} // namespace hostsim
