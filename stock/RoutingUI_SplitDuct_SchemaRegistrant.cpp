// The schema "Velt::RoutingUI::SplitDuct": its one class (attributes 0x80000000 to 0x80000007,
// class 0x80000008).
#include "RoutingUI_SplitDuct.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SplitDuct")
VOXA_REGISTER_CLASS(SplitDuct, VOXA_ATTRIBUTES_SplitDuct)
VOXA_THIS_CLASS_ID(SplitDuct)

} // namespace Velt::RoutingUI
