// The schema "Velt::RoutingUI::SegmentPair": one class (attribute 0x80000000, the class
// 0x80000001), which also exports ThisClassId.
#include "RoutingUI_SegmentPair.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SegmentPair")
VOXA_REGISTER_CLASS(SegmentPair, VOXA_ATTRIBUTES_SegmentPair)
VOXA_THIS_CLASS_ID(SegmentPair)

} // namespace Velt::RoutingUI
