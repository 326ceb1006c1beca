// The application of the variant options tree: its identifier "VAROPT", its title and the menu of the tree's
// empty area: New makes an option row.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(VariantOptionsApplication)
class VariantOptionsApplication : public QVTL_tree_list_application {
    VOXA_OM_CLASS(VariantOptionsApplication, QVTL_tree_list_application,
                  "Velt::RoutingUI::VariantOptionsApplication", 0x80000008, VOXA_NO_ATTRIBUTES)
public:
    const char* AskIdentifier() override { return "VAROPT"; }
    const char* AskName() override { return "VAROPT"; }
    const char* AskTitle() override;
    TL_menu* GetEmptyAreaMenu(TL_tree_list* treeList) override;
    void OnEmptyAreaCommand(TL_tree_list* treeList, TL_cell_t* cell, int command) override;
    bool OnNotify(TL_tree_list* treeList, int code) override;

    void InitCreate() {}
};

struct VariantOptionsApplicationFactory {
    static VariantOptionsApplication* Create();
};

} // namespace Velt::RoutingUI
