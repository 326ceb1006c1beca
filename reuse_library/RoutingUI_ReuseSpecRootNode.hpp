// The root of the specifications palette, "Routing Specifications (<active>)": its object is the
// root item whose members are the specification items; its menu creates a specification and
// reloads the palette, and a refresh rebuilds the items from the part-library database.
#pragma once

#include "RoutingUI_ReusePaletteRootNode.hpp"

namespace Velt::RoutingUI {

inline constexpr int kCreateSpecificationCommand = 26696;
inline constexpr int kReloadSpecificationsCommand = 26693;

// The root's label with the active specification: "Routing Specifications (<name>)".
UString SpecificationsRootLabel(const UString& activeName);

#define VOXA_ATTRIBUTES_ReuseSpecRootNode(A, V) A(Logical, m_inRefresh, InRefresh, 0x80000000)

VOXA_CLASS_ID(ReuseSpecRootNode)
class ReuseSpecRootNode : public ReusePaletteRootNode<ReuseSpecRootNode> {
    VOXA_OM_CLASS(ReuseSpecRootNode, ReusePaletteRootNode<ReuseSpecRootNode>,
                  "Velt::RoutingUI::ReuseSpecRootNode", 0x80000003, VOXA_ATTRIBUTES_ReuseSpecRootNode)
public:
    VOXA_THIS_CLASS_ID_MEMBER
    static constexpr const char* kStem = "RoutingUI_ReuseSpecRootNode";

    // "Create New Specification" and "Reload Specifications", both greyed out while a navigator
    // dialog is up.
    TL_menu* GetContextMenu(TL_tree_list* treeList, TL_item cell, const Math::Point3* point) override;
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data) override;
    // Rebuilds the rows with the in-refresh flag set; an error of the rebuild is raised again,
    // stamped with this class's stem and line, after the flag is cleared.
    void RefreshRoot(TL_tree_list* treeList, TL_item item, void* data) override;

private:
    friend class ReusePaletteRootNode<ReuseSpecRootNode>;
    // Deletes the items and makes them again from the database.
    void Rebuild(TL_tree_list* treeList, TL_item item);
};

struct ReuseSpecRootNodeFactory {
    static ReuseSpecRootNode* Object(tag_t tag);
};

} // namespace Velt::RoutingUI
