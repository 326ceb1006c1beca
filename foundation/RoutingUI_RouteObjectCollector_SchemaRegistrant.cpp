/*
 * Registers the collector block's class and its attribute list under its schema name.
 */
#include "RoutingUI_RouteObjectCollector.hpp"

namespace Velt::RoutingUI {
VOXA_SCHEMA("Velt::RoutingUI::RouteObjectCollector")
VOXA_REGISTER_CLASS(RouteObjectCollector, VOXA_ATTRIBUTES_RouteObjectCollector)
} // namespace Velt::RoutingUI
