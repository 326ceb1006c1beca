// The root of the part-library navigator, "Routing Part Library": it shows the discipline start
// nodes, or one subtree (a custom start node inside the Specify Item dialog, else the part root);
// its menu reloads the library, and a refresh rebuilds the tree from the library database.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

inline constexpr int kReloadLibraryCommand = 26693;

#define VOXA_ATTRIBUTES_ReuseRootNode(A, V)                                                                  \
    A(Opaque<UString>, m_startNode, StartNodeAttribute, 0x80000001)                                          \
    A(Logical, m_isChildRoot, IsChildRoot, 0x80000000)                                                       \
    A(Logical, m_inRefresh, InRefresh, 0x80000002)

VOXA_CLASS_ID(ReuseRootNode)
class ReuseRootNode : public ToolingUI::KRUNAVRootNode {
    VOXA_OM_CLASS(ReuseRootNode, ToolingUI::KRUNAVRootNode, "Velt::RoutingUI::ReuseRootNode", 0x80000008,
                  VOXA_ATTRIBUTES_ReuseRootNode)
public:
    void InitObject(tag_t tag) { ToolingUI::KRUNAVNode::InitObject(tag); }
    // The custom start node's name; null until one is set.
    const UString* GetStartNodeName() const { return m_startNode; }

    void destroy() override { cascade_destroy(); }
    void cascade_destroy() override;
    // Outside a refresh the framework's selection; inside one the member-view fill.
    void OnSelected(TL_tree_list* treeList, TL_item cell, int flag) override;
    // "Reload Library", greyed out while a navigator dialog is up that the root does not belong to.
    TL_menu* GetContextMenu(TL_tree_list* treeList, TL_item cell, const Math::Point3* point) override;
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data) override;
    void FreeMenu(TL_menu* menu) override;
    void UpdateIcon() override {}
    void ExecuteCommand() override {}
    // Rebuilds the tree below the root from the library database; an error is raised again after
    // the refresh flag is cleared.
    void RefreshRoot(TL_tree_list* treeList, TL_item item, void* data) override;
    // Limits the root to the subtree of the named library node below the master root.
    virtual void SetCustomRootNode(const UString& name);
    // Whether the root's tree list belongs to a navigator dialog.
    virtual bool IsOwnedByDialog();

private:
    void implement_destroy();
    void SetStartNodeName(UString* name) { SetStartNodeAttribute(name); }
    void Rebuild(TL_tree_list* treeList, TL_item item);
};

struct ReuseRootNodeFactory {
    static ReuseRootNode* Object(tag_t tag);
};

} // namespace Velt::RoutingUI
