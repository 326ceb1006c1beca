// The root of the part-library navigator, "Routing Part Library": it shows the discipline start
// nodes, or one subtree (a custom start node inside the Specify Item dialog, else the part root);
// its menu reloads the library, and a refresh rebuilds the tree from the library database.
#pragma once

#include "RoutingUI_ReusePaletteRootNode.hpp"

namespace Velt::RoutingUI {

inline constexpr int kReloadLibraryCommand = 26693;

#define VOXA_ATTRIBUTES_ReuseRootNode(A, V)                                                                  \
    A(Opaque<UString>, m_startNode, StartNodeAttribute, 0x80000001)                                          \
    A(Logical, m_isChildRoot, IsChildRoot, 0x80000000)                                                       \
    A(Logical, m_inRefresh, InRefresh, 0x80000002)

VOXA_CLASS_ID(ReuseRootNode)
class ReuseRootNode : public ReusePaletteRootNode<ReuseRootNode> {
    VOXA_OM_CLASS(ReuseRootNode, ReusePaletteRootNode<ReuseRootNode>, "Velt::RoutingUI::ReuseRootNode",
                  0x80000008, VOXA_ATTRIBUTES_ReuseRootNode)
public:
    static constexpr const char* kStem = "RoutingUI_ReuseRootNode";
    // The custom start node's name; null until one is set.
    const UString* GetStartNodeName() const { return m_startNode; }

    void cascade_destroy() override;
    // Rebuilds the rows with the in-refresh flag set; an error of the rebuild is raised again,
    // stamped with this class's stem and line, after the flag is cleared.
    void RefreshRoot(TL_tree_list* treeList, TL_item item, void* data) override;
    // "Reload Library", greyed out while a navigator dialog is up that the root does not belong to.
    TL_menu* GetContextMenu(TL_tree_list* treeList, TL_item cell, const Math::Point3* point) override;
    // A refresh rebuilds the tree below the root from the library database.
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data) override;
    // Limits the root to the subtree of the named library node below the master root.
    virtual void SetCustomRootNode(const UString& name);
    // Whether the root's tree list belongs to a navigator dialog.
    virtual bool IsOwnedByDialog();

private:
    friend class ReusePaletteRootNode<ReuseRootNode>;
    void implement_destroy();
    void SetStartNodeName(UString* name) { SetStartNodeAttribute(name); }
    void Rebuild(TL_tree_list* treeList, TL_item item);
};

struct ReuseRootNodeFactory {
    static ReuseRootNode* Object(tag_t tag);
};

} // namespace Velt::RoutingUI
