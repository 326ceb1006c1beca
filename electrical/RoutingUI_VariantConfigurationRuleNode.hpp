//
#pragma once

#include "RoutingUI_VariantRuleNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConfigurationRuleNode)
class VariantConfigurationRuleNode : public VariantRuleNode {
    VOXA_OM_CLASS(VariantConfigurationRuleNode, VariantRuleNode,
                  "Velt::RoutingUI::VariantConfigurationRuleNode", 0x8000000D, VOXA_NO_ATTRIBUTES)
public:
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantConfigurationRuleNodeFactory {
    static VariantConfigurationRuleNode* Create(Routing::Electrical::VariantRule* rule);
};

} // namespace Velt::RoutingUI
