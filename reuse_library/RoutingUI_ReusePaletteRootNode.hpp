// What the roots of the two reuse palettes (the part library and the specifications) share: a
// click outside a refresh is the framework's selection and inside one the member-view fill; the
// menu goes back through the framework; a refresh rebuilds the root's rows with its in-refresh flag
// set. Root is the root's own class: it keeps the flag (m_inRefresh), names the stem its refresh
// errors carry (Root::kStem) and rebuilds its rows (Root::Rebuild); it registers as a
// KRUNAVRootNode.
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
    // An error of the rebuild is raised again, stamped with the root's stem, after the flag is
    // cleared.
    void RefreshRoot(TL_tree_list* treeList, TL_item item, void*) override {
        RunRootRefresh(Self().m_inRefresh, Root::kStem, __LINE__, [&] { Self().Rebuild(treeList, item); });
    }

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
