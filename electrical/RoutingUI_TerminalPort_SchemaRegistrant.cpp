// The schema "Velt::RoutingUI::TerminalPort": one class (attributes 0x80000000 to 0x80000003, the
// class 0x80000004), which also exports ThisClassId.
#include "RoutingUI_TerminalPort.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::TerminalPort")
VOXA_REGISTER_CLASS(TerminalPort, VOXA_ATTRIBUTES_TerminalPort)
VOXA_THIS_CLASS_ID(TerminalPort)

} // namespace Velt::RoutingUI
