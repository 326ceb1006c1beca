// The schema "Velt::RoutingUI::TransformPathUI": the dialog (attributes 0x80000000 to 0x8000001A,
// the class 0x8000001B) and then its motion block (no attributes, the class 0x8000001C).
#include "RoutingUI_HackModlMotion.hpp"
#include "RoutingUI_TransformPathUI.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::TransformPathUI")
VOXA_REGISTER_CLASS(TransformPathUI, VOXA_ATTRIBUTES_TransformPathUI)
VOXA_REGISTER_CLASS(HackModlMotion, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI
