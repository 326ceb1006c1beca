/*
 * Finds a tree-list node's neighbours and selection state through the list it is bound to. Each
 * move asks the list for a neighbouring item, and OfItem turns that item back into a node. A node
 * bound to no list answers null, or false for the selection.
 */
#include "base/ScriptedFailures.hpp"
#include "nav/TreeListNodes.hpp"

namespace Velt {

namespace {
const OM::HostClassRegistrar registrar{
    {"Velt::NAV_node", "Velt::OM::MethodicObject", nullptr},
    {"Velt::QVTL_tree_list_application", "Velt::OM::MethodicObject", nullptr}};
} // namespace

TL_item NAV_node::GetItem() const { return BoundItem(); }

TL_tree_list* NAV_node::GetTreeList() const { return BoundList(); }

NAV_node* NAV_node::OfItem(const TL_tree_list* treeList, TL_item item) {
    if (!treeList || item == TL_NULL_ITEM)
        return nullptr;
    // The cast also yields null when the item's node is of another class, so a caller needs one
    // null test for every way of finding no node.
    return dynamic_cast<NAV_node*>(treeList->AskNode(item));
}

NAV_node* NAV_node::GetParentNode() const {
    host::ScriptedRaise("NAV_node::GetParentNode");
    return BoundList() ? OfItem(BoundList(), BoundList()->AskParentItem(BoundItem())) : nullptr;
}

NAV_node* NAV_node::GetChildNode() const {
    host::ScriptedRaise("NAV_node::GetChildNode");
    return BoundList() ? OfItem(BoundList(), BoundList()->AskFirstChildItem(BoundItem())) : nullptr;
}

NAV_node* NAV_node::GetPrevNode() const {
    host::ScriptedRaise("NAV_node::GetPrevNode");
    return BoundList() ? OfItem(BoundList(), BoundList()->AskPrevSiblingItem(BoundItem())) : nullptr;
}

NAV_node* NAV_node::GetNextNode() const {
    host::ScriptedRaise("NAV_node::GetNextNode");
    return BoundList() ? OfItem(BoundList(), BoundList()->AskNextSiblingItem(BoundItem())) : nullptr;
}

bool NAV_node::IsSelected() const {
    host::ScriptedRaise("NAV_node::IsSelected");
    return BoundList() && BoundList()->IsItemSelected(BoundItem());
}

} // namespace Velt
