// The application of the variant conditions tree: its identifier "VARCOND", its title and the menu of the
// tree's empty area: New adds a comparison row at the end.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantConditionsApplication)
class VariantConditionsApplication : public QVTL_tree_list_application {
    VOXA_OM_CLASS(VariantConditionsApplication, QVTL_tree_list_application,
                  "Velt::RoutingUI::VariantConditionsApplication", 0x80000008, VOXA_NO_ATTRIBUTES)
public:
    const char* AskIdentifier() override { return "VARCOND"; }
    const char* AskName() override { return "VARCOND"; }
    const char* AskTitle() override;
    TL_menu* GetEmptyAreaMenu(TL_tree_list* treeList) override;
    void OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) override;
    bool OnNotify(TL_tree_list* treeList, int code) override;

    void InitCreate() {}
};

struct VariantConditionsApplicationFactory {
    static VariantConditionsApplication* Create();
};

} // namespace Velt::RoutingUI
