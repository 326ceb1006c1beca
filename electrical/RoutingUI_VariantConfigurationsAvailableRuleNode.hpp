//
#pragma once

#include "RoutingUI_VariantRuleNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConfigurationsAvailableRuleNode)
class VariantConfigurationsAvailableRuleNode : public VariantRuleNode {
    VOXA_OM_CLASS(VariantConfigurationsAvailableRuleNode, VariantRuleNode,
                  "Velt::RoutingUI::VariantConfigurationsAvailableRuleNode", 0x8000000E, VOXA_NO_ATTRIBUTES)
public:
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantConfigurationsAvailableRuleNodeFactory {
    static VariantConfigurationsAvailableRuleNode* Create(Routing::Electrical::VariantRule* rule);
};

} // namespace Velt::RoutingUI
