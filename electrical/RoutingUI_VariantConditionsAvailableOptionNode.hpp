//
#pragma once

#include "RoutingUI_VariantOptionNode.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConditionsAvailableOptionNode)
class VariantConditionsAvailableOptionNode : public VariantOptionNode {
    VOXA_OM_CLASS(VariantConditionsAvailableOptionNode, VariantOptionNode,
                  "Velt::RoutingUI::VariantConditionsAvailableOptionNode", 0x8000000A, VOXA_NO_ATTRIBUTES)
public:
    void OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) override;
    void* OnBeginLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell) override;
};

struct VariantConditionsAvailableOptionNodeFactory {
    static VariantConditionsAvailableOptionNode* Create();
};

} // namespace Velt::RoutingUI
