// The schema "Velt::RoutingUI::OverstockUI": its classes register in this order while the library
// loads (attributes 0x80000000 to 0x8000002B, classes from 0x8000002C).
#include "RoutingUI_OverstockUI.hpp"
#include "RoutingUI_RoutingPointHandle.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::OverstockUI")
VOXA_REGISTER_CLASS(OverstockUI, VOXA_ATTRIBUTES_OverstockUI)
VOXA_REGISTER_CLASS(RoutingPointHandle, VOXA_ATTRIBUTES_RoutingPointHandle)

} // namespace Velt::RoutingUI
