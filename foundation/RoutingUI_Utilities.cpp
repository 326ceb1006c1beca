#include "RoutingUI_Utilities.hpp"

namespace Velt::RoutingUI {

void EmptyMethodBody() {}

} // namespace Velt::RoutingUI
