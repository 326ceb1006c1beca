// The schema "Velt::RoutingUI::PostPlacementResults" (attributes 0x80000000 to 0x80000004, the
// class 0x80000005).
#include "RoutingUI_PostPlacementResults.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::PostPlacementResults")
VOXA_REGISTER_CLASS(PostPlacementResults, VOXA_ATTRIBUTES_PostPlacementResults)

} // namespace Velt::RoutingUI
