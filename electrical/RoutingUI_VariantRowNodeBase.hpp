// What the rows of the variant editors' trees share: the row's texts are its cells, kept by the
// tree list; the node goes with its row; the default action opens the clicked cell; a typed name
// is checked against the other top-level rows of the same class. Node is the row's own class,
// which keeps its family's pending re-open (Node::PendingEdit()); it registers as a NAV_node.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"

namespace Velt::RoutingUI {

template <class Node> class VariantRowNodeBase : public NAV_node {
public:
    void OnRemoveFromTree(TL_tree_list*, TL_item) override { DeleteRowNode(this); }
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override {
        treeList->BeginLabelEdit(*cell);
    }

    virtual UString GetCellText(int column) const { return NodeCellText(this, column); }
    virtual void SetCellText(const UString& text, int column) { SetNodeCellText(this, text, column); }

protected:
    VariantRowNodeBase(int i, void* data) : NAV_node(i, data) {}

    // AcceptRowName among the rows of Node's class, with its family's pending re-open.
    static bool AcceptName(TL_tree_list* treeList, const TL_cell_t& cell, const char* text) {
        return AcceptRowName(Node::PendingEdit(), treeList, cell, text, [](const TL_row_node* node) {
            return dynamic_cast<const Node*>(node) != nullptr;
        });
    }
};

namespace Glue {
template <class Node> struct FullNameOf<VariantRowNodeBase<Node>> : FullNameOf<NAV_node> {};
} // namespace Glue

} // namespace Velt::RoutingUI
