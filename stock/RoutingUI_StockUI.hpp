// The Stock dialog's file: the stock-part checks and the enumeration text that the stock dialogs
// share. (The dialog itself joins it when it is built.)
#pragma once

#include "base/UString.hpp"
#include "library/Characteristics.hpp"

namespace Velt {
class UICOMP_enum;
} // namespace Velt

namespace Velt::RoutingUI {

// The text of the block's currently selected option: its option at the index of its current
// value, empty when that value names no option.
UString GetSelectedEnumText(UICOMP_enum* enumBlock);

// Checks of a stock part, given by its characteristics (empty: no part chosen).
// A part that can be laid as stock: one is chosen, and it is neither overstock nor filler.
bool IsAssignableStockPart(const Routing::CharxMap& charx);
// An assignable part that can be shown in the style: centerline always, a solid style when the
// part's stock data draw a cross section for it.
bool HasCrossSectionForStyle(const Routing::CharxMap& charx, int style);
// An assignable part whose stock data draw at least one cross section.
bool HasStockCrossSections(const Routing::CharxMap& charx);

} // namespace Velt::RoutingUI
