// What the roots of the two reuse palettes (the part library and the specifications) share: a
// click outside a refresh is the framework's selection and inside one the member-view fill; the
// menu goes back through the framework. Root is the root's own class: it keeps the in-refresh flag
// (m_inRefresh) and refreshes its rows itself, so that a refresh error names a line of its own
// source; it registers as a KRUNAVRootNode.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"

#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

template <class Root> class ReusePaletteRootNode : public ToolingUI::KRUNAVRootNode {
public:
    void InitObject(tag_t tag) { ToolingUI::KRUNAVNode::InitObject(tag); }

    void destroy() override { cascade_destroy(); }
    void OnSelected(TL_tree_list* treeList, TL_item cell, int flag) override {
        if (!Self().m_inRefresh) {
            ToolingUI::KRUNAVRootNode::OnSelected(treeList, cell, flag);
            return;
        }
        ShowRootInMemberView(*this, treeList);
    }
    void FreeMenu(TL_menu* menu) override { KRUNAV_free_menu_contents(menu); }
    void UpdateIcon() override {}
    void ExecuteCommand() override {}

protected:
    ReusePaletteRootNode(int i, void* data) : ToolingUI::KRUNAVRootNode(i, data) {}

private:
    Root& Self() { return static_cast<Root&>(*this); }
};

namespace Glue {
template <class Root>
struct FullNameOf<ReusePaletteRootNode<Root>> : FullNameOf<ToolingUI::KRUNAVRootNode> {};
} // namespace Glue

} // namespace Velt::RoutingUI
