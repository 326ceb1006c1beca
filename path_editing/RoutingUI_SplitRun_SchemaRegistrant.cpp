// The schema "Velt::RoutingUI::SplitRun": one class (attributes 0x80000000 to 0x8000000B, the
// class 0x8000000C), which also exports ThisClassId.
#include "RoutingUI_SplitRun.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SplitRun")
VOXA_REGISTER_CLASS(SplitRun, VOXA_ATTRIBUTES_SplitRun)
VOXA_THIS_CLASS_ID(SplitRun)

} // namespace Velt::RoutingUI
