// The schema "Velt::RoutingUI::SubdivideSegmentUI": one class (attributes 0x80000000 to
// 0x8000000D, the class 0x8000000E).
#include "RoutingUI_SubdivideSegmentUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::SubdivideSegmentUI")
VOXA_REGISTER_CLASS(SubdivideSegmentUI, VOXA_ATTRIBUTES_SubdivideSegmentUI)

} // namespace Velt::RoutingUI
