// The point tool of "View X and Y": two legs, first along the view's horizontal or vertical to
// a corner, then on to the cursor point.
#pragma once

#include "RoutingUI_RoutingXorYPointToolComp.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(RoutingXandYPointToolComp)
class RoutingXandYPointToolComp : public RoutingXorYPointToolComp {
    VOXA_UI_CLASS(RoutingXandYPointToolComp, RoutingXorYPointToolComp,
                  "Velt::RoutingUI::RoutingXandYPointToolComp", VOXA_TAG(0x80000031, 0x80000020), KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    void PreviewPoint(Math::Point3 point) override;
    void PostProcessPoint() override;

private:
    // Losing the focus takes the two preview legs away.
    void implement_focus(bool gained);
};

} // namespace Velt::RoutingUI
