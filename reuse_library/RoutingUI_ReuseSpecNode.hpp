// A node of the specifications palette that shows one specification item; it has no menu and no
// commands of its own (the item's menu is the member view's).
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(ReuseSpecNode)
class ReuseSpecNode : public ToolingUI::KRUNAVNode {
    VOXA_OM_CLASS(ReuseSpecNode, ToolingUI::KRUNAVNode, "Velt::RoutingUI::ReuseSpecNode", 0x80000004,
                  VOXA_NO_ATTRIBUTES)
public:
    VOXA_THIS_CLASS_ID_MEMBER
    void InitObject(tag_t tag) { ToolingUI::KRUNAVNode::InitObject(tag); }
    TL_menu* GetContextMenu(TL_tree_list*, TL_item, const Math::Point3*) override { return nullptr; }
    void OnMenuCommand(TL_tree_list*, TL_item, int, void*) override {}
    void FreeMenu(TL_menu*) override {}
    void UpdateIcon() override {}
    // The descriptive name of the node's item in the locale's encoding (the caller frees it); null
    // without an item.
    char* AskNameLabel() override;
    void ExecuteCommand() override {}
};

struct ReuseSpecNodeFactory {
    static ReuseSpecNode* Object(tag_t tag);
};

} // namespace Velt::RoutingUI
