// The variant editors' trees and data root.
#include "RoutingUI_Utilities_VariantEditors.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "routing/Variants.hpp"
#include "ui/TreeList.hpp"

namespace Velt::RoutingUI {

// Gives variant editors their tree attributes, their access to the electrical data root, and the
// step that makes edits take effect. The two data functions ask for the root afresh on each call
// and treat its absence differently: RequireVariantDataRoot raises an error, while
// ReapplyActiveVariantConfiguration quietly does nothing.
TL_tree_attributes_s VariantEditableTreeAttributes() {
    TL_tree_attributes_s attributes;
    // The mask and the flags go together: 0x33 has bits 0, 1, 4 and 5 set, the same positions
    // switched on below.
    attributes.mask = 0x33;
    for (int bit : {0, 1, 4, 5})
        attributes.flags[bit] = true;
    return attributes;
}

TL_tree_attributes_s VariantAvailableTreeAttributes() {
    TL_tree_attributes_s attributes;
    // Here bits 0, 1 and 5; bit 4 is left out of both mask and flags.
    attributes.mask = 0x23;
    for (int bit : {0, 1, 5})
        attributes.flags[bit] = true;
    return attributes;
}

Routing::Electrical::ElectricalDataRoot& RequireVariantDataRoot(const char* stem, int line,
                                                                const char* editor) {
    Routing::Electrical::ElectricalDataRoot* root = ELEC_get_data_root_p();
    // The dereference below relies on the raise not returning.
    if (!root)
        ERROR_raise(stem, line, ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT,
                    "%s needs the electrical data of the work part.", editor);
    return *root;
}

void ReapplyActiveVariantConfiguration() {
    Routing::Electrical::ElectricalDataRoot* root = ELEC_get_data_root_p();
    Routing::Electrical::VariantConfigurationManager* manager =
        root ? root->GetVariantConfigurationManager() : nullptr;
    if (!manager || manager->GetConfigurationsOffState() != 0)
        return;
    // With none active, none is handed to the manager.
    manager->ActivateVariantConfiguration(manager->GetActiveVariantConfiguration(), true);
}

} // namespace Velt::RoutingUI
