// The host's base classes of what tree lists carry: the node of a row (NAV_node) and the
// application of a tree list (QVTL_tree_list_application). Library classes derive from them.
#pragma once

#include "om/OM.hpp"
#include "ui/TreeList.hpp"

namespace Velt {

class NAV_node : public OM::MethodicObject, public TL_row_node {
public:
    using OM::MethodicObject::MethodicObject;
    // The row the node is on and its tree list; TL_NULL_ITEM and null while on none.
    TL_item GetItem() const;
    TL_tree_list* GetTreeList() const;
    // The nodes of the parent row, the first child row and the sibling rows before and after;
    // null where there is no such row or it carries no NAV_node.
    NAV_node* GetParentNode() const;
    NAV_node* GetChildNode() const;
    NAV_node* GetPrevNode() const;
    NAV_node* GetNextNode() const;
    bool IsSelected() const;
    // The node of a row of a tree list, null for none.
    static NAV_node* OfItem(const TL_tree_list* treeList, TL_item item);
    void OnRemoveFromTree(TL_tree_list*, TL_item) override {}
};

class QVTL_tree_list_application : public OM::MethodicObject, public TL_application {
public:
    using OM::MethodicObject::MethodicObject;
};

} // namespace Velt
