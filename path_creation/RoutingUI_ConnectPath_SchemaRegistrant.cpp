/*
 * Registers the Connect Path dialog class with its attributes under its schema.
 */
#include "RoutingUI_ConnectPath.hpp"

namespace Velt::RoutingUI {
VOXA_SCHEMA("Velt::RoutingUI::ConnectPath")
VOXA_REGISTER_CLASS(ConnectPath, VOXA_ATTRIBUTES_ConnectPath)
} // namespace Velt::RoutingUI
