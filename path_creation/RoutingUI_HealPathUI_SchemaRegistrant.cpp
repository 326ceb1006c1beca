// The schema "Velt::RoutingUI::HealPathUI": its classes register in this order while the library
// loads (attributes 0x80000000 to 0x80000014, classes from 0x80000015; in the reduced library,
// whose end blocks hold two fewer, attributes to 0x80000012, classes from 0x80000013).
#include "RoutingUI_HealPathSettingsUI.hpp"
#include "RoutingUI_HealPathUI.hpp"
#include "RoutingUI_PathEndUI.hpp"
#include "RoutingUI_PathMultiEndUI.hpp"
#include "RoutingUI_SplinePathSettings.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::HealPathUI")
VOXA_REGISTER_CLASS(HealPathUI, VOXA_ATTRIBUTES_HealPathUI)
VOXA_REGISTER_CLASS(PathEndUI, VOXA_ATTRIBUTES_PathEndUI)
VOXA_REGISTER_CLASS(PathMultiEndUI, VOXA_ATTRIBUTES_PathMultiEndUI)
VOXA_REGISTER_CLASS(HealPathSettingsUI, VOXA_ATTRIBUTES_HealPathSettingsUI)
VOXA_REGISTER_CLASS(SplinePathSettings, VOXA_ATTRIBUTES_SplinePathSettings)

} // namespace Velt::RoutingUI
