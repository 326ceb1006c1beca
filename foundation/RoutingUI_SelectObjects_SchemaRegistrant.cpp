/*
 * Registers three classes under the one schema named after SelectObjects; that class brings an
 * attribute list, the other two none.
 */
#include "RoutingUI_DeleteObjects.hpp"
#include "RoutingUI_InfoObjects.hpp"
#include "RoutingUI_SelectObjects.hpp"

namespace Velt::RoutingUI {
VOXA_SCHEMA("Velt::RoutingUI::SelectObjects")
VOXA_REGISTER_CLASS(SelectObjects, VOXA_ATTRIBUTES_SelectObjects)
VOXA_REGISTER_CLASS(DeleteObjects, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(InfoObjects, VOXA_NO_ATTRIBUTES)
} // namespace Velt::RoutingUI
