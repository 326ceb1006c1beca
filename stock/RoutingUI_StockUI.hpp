// The Stock dialog's file: the enumeration text that the stock dialogs share. (The dialog
// itself joins it when it is built.)
#pragma once

#include "base/UString.hpp"

namespace Velt {
class UICOMP_enum;
} // namespace Velt

namespace Velt::RoutingUI {

// The text of the block's currently selected option: its option at the index of its current
// value, empty when that value names no option.
UString GetSelectedEnumText(UICOMP_enum* enumBlock);

} // namespace Velt::RoutingUI
