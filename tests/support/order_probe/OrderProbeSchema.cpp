// A plug-in whose schema unit is linked before the source of its global: the global must still
// be built before the class registers and destroyed after the registration is withdrawn.
#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI::OrderProbe {

VOXA_CLASS_ID(Ordered)
class Ordered : public UICOMP {
    VOXA_UI_CLASS(Ordered, UICOMP, "Velt::RoutingUI::OrderProbe::Ordered", 0x80000000, KindUi,
                  VOXA_NO_ATTRIBUTES)
};

VOXA_SCHEMA("Velt::RoutingUI::OrderProbe::Ordered")
VOXA_REGISTER_CLASS(Ordered, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI::OrderProbe
