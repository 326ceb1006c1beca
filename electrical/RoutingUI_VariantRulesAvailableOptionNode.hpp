//
#pragma once

#include "RoutingUI_VariantOptionNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantRulesAvailableOptionNode)
class VariantRulesAvailableOptionNode : public VariantOptionNode {
    VOXA_OM_CLASS(VariantRulesAvailableOptionNode, VariantOptionNode,
                  "Velt::RoutingUI::VariantRulesAvailableOptionNode", 0x8000000A, VOXA_NO_ATTRIBUTES)
public:
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantRulesAvailableOptionNodeFactory {
    static VariantRulesAvailableOptionNode* Create();
};

} // namespace Velt::RoutingUI
