// The application of the variant configurations tree: its identifier "VARCONFIG", its title and the menu of
// the tree's empty area: New makes a configuration row, Expand All and Collapse All show and hide every
// configuration's rules.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConfigurationsApplication)
class VariantConfigurationsApplication : public QVTL_tree_list_application {
    VOXA_OM_CLASS(VariantConfigurationsApplication, QVTL_tree_list_application,
                  "Velt::RoutingUI::VariantConfigurationsApplication", 0x8000000B, VOXA_NO_ATTRIBUTES)
public:
    const char* AskIdentifier() override { return "VARCONFIG"; }
    const char* AskName() override { return "VARCONFIG"; }
    const char* AskTitle() override;
    TL_menu* GetEmptyAreaMenu(TL_tree_list* treeList) override;
    void OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) override;
    bool OnNotify(TL_tree_list* treeList, int code) override;

    void InitCreate() {}
};

struct VariantConfigurationsApplicationFactory {
    static VariantConfigurationsApplication* Create();
};

} // namespace Velt::RoutingUI
