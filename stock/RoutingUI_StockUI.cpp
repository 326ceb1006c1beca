#include "RoutingUI_StockUI.hpp"

#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

UString GetSelectedEnumText(UICOMP_enum* enumBlock) { return enumBlock->ask_option(enumBlock->ask_value()); }

} // namespace Velt::RoutingUI
