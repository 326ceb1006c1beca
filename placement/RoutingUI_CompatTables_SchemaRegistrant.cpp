// The schema "Velt::RoutingUI::CompatTables": its 43 attributes are numbered 0x80000000 upward in
// the order CompatTable (0 to 28), CompatTableOptions (29, 30), ConnectionPostPlacement (31 to 41),
// ConnectionPPOptions (42); the four classes take the tags 0x8000002B to 0x8000002E in that order
// and register in that order.
#include "RoutingUI_CompatTable.hpp"
#include "RoutingUI_CompatTableOptions.hpp"
#include "RoutingUI_ConnectionPPOptions.hpp"
#include "RoutingUI_ConnectionPostPlacement.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::CompatTables")
VOXA_REGISTER_CLASS(CompatTable, VOXA_ATTRIBUTES_CompatTable)
VOXA_REGISTER_CLASS(CompatTableOptions, VOXA_ATTRIBUTES_CompatTableOptions)
VOXA_REGISTER_CLASS(ConnectionPostPlacement, VOXA_ATTRIBUTES_ConnectionPostPlacement)
VOXA_REGISTER_CLASS(ConnectionPPOptions, VOXA_ATTRIBUTES_ConnectionPPOptions)

} // namespace Velt::RoutingUI
