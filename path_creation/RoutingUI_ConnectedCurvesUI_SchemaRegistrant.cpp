/*
 * Registers the Connected Curves dialog class with its attributes under its schema.
 */
#include "RoutingUI_ConnectedCurvesUI.hpp"

namespace Velt::RoutingUI {
VOXA_SCHEMA("Velt::RoutingUI::ConnectedCurvesUI")
VOXA_REGISTER_CLASS(ConnectedCurvesUI, VOXA_ATTRIBUTES_ConnectedCurvesUI)
} // namespace Velt::RoutingUI
