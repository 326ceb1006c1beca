// The schema "Velt::RoutingUI::ReuseSearch" (attributes 0x80000000 to 0x80000011, the class
// 0x80000012).
#include "RoutingUI_ReuseSearch.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ReuseSearch")
VOXA_REGISTER_CLASS(ReuseSearch, VOXA_ATTRIBUTES_ReuseSearch)

} // namespace Velt::RoutingUI
