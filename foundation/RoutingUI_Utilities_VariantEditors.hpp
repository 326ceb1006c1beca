// The variant editors' trees and data root.
#pragma once

#include "routing/Variants.hpp"
#include "ui/TreeList.hpp"

#include <set>

namespace Velt::RoutingUI {

// The host objects of rows the user deleted from a variant editor's tree, deleted at apply.
using VariantObjectSet = std::set<tag_t>;

// The look of a variant editor's editable tree: mask 0x33 and its four flags on.
TL_tree_attributes_s VariantEditableTreeAttributes();

// The look of a variant editor's available tree: mask 0x23 and its three flags on.
TL_tree_attributes_s VariantAvailableTreeAttributes();
// The electrical data root of the work part, which the rules and configurations editors edit;
// raises ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT (from the stem and line) when there is none.
Routing::Electrical::ElectricalDataRoot& RequireVariantDataRoot(const char* stem, int line,
                                                                const char* editor);
// While configurations are on, activates the active configuration again (routing the configured
// connections), so that changed rules or conditions take effect; with none active the manager is
// handed none; without a data root or manager nothing is told.
void ReapplyActiveVariantConfiguration();

} // namespace Velt::RoutingUI
