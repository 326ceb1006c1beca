// The application of the variant rules tree: its identifier "VARRULE", its title and the menu of the tree's
// empty area: New makes a rule row.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantRulesApplication)
class VariantRulesApplication : public QVTL_tree_list_application {
    VOXA_OM_CLASS(VariantRulesApplication, QVTL_tree_list_application,
                  "Velt::RoutingUI::VariantRulesApplication", 0x80000008, VOXA_NO_ATTRIBUTES)
public:
    const char* AskIdentifier() override { return "VARRULE"; }
    const char* AskName() override { return "VARRULE"; }
    const char* AskTitle() override;
    TL_menu* GetEmptyAreaMenu(TL_tree_list* treeList) override;
    void OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) override;
    bool OnNotify(TL_tree_list* treeList, int code) override;

    void InitCreate() {}
};

struct VariantRulesApplicationFactory {
    static VariantRulesApplication* Create();
};

} // namespace Velt::RoutingUI
