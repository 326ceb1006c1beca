// A node of the part-library navigator below its root: it shows one library node's item, and its
// context menu opens the library search for that node ("Search Children").
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

inline constexpr int kSearchChildrenCommand = 26691;
inline constexpr int kNodeMenuSeparator = 26692;

VOXA_CLASS_ID(ReuseNode)
class ReuseNode : public ToolingUI::KRUNAVNode {
    VOXA_OM_CLASS(ReuseNode, ToolingUI::KRUNAVNode, "Velt::RoutingUI::ReuseNode", 0x80000009,
                  VOXA_NO_ATTRIBUTES)
public:
    void InitObject(tag_t tag) { ToolingUI::KRUNAVNode::InitObject(tag); }
    // Selects the clicked item first when it is not selected; "Search Children" is greyed out for
    // a library node without child nodes and rows.
    TL_menu* GetContextMenu(TL_tree_list* treeList, TL_item cell, const Math::Point3* point) override;
    void OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data) override;
    // The menu goes back through the framework's own FreeMenu (KRUNAV_free_menu_contents), as the
    // root's does: a release that did nothing would leave every menu of a node behind.
    void UpdateIcon() override {}
    // The label of the node's object: its own label, or its descriptive name; null without one.
    char* AskNameLabel() override;
    void ExecuteCommand() override {}

private:
    // Opens the library search for this node (in the Specify Item dialog inside the extra-special
    // mode, elsewhere only when no global dialog and no special mode are on).
    void SearchChildren();
};

struct ReuseNodeFactory {
    static ReuseNode* Object(tag_t tag);
};

// Whether the navigator belongs to the Specify Item dialog: its browse view's owner is a browse
// view block held by that dialog.
bool NavigatorInSpecifyItem(ToolingUI::KRUNAVNavBase* navigator);
// Greys out the command of the menu (flag 16 on its entry); nothing when the menu lacks it.
void GreyOutCommand(TL_menu* menu, int commandId);

} // namespace Velt::RoutingUI
