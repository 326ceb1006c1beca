// The point tool of "Specify Points": the preview point follows the cursor.
#pragma once

#include "RoutingUI_RoutingPointToolComp.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(RoutingSimplePointToolComp)
class RoutingSimplePointToolComp : public RoutingPointToolComp {
    VOXA_UI_CLASS(RoutingSimplePointToolComp, RoutingPointToolComp,
                  "Velt::RoutingUI::RoutingSimplePointToolComp", VOXA_TAG(0x8000002F, 0x8000001E), KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    void PreviewPoint(Math::Point3 point) override;
};

} // namespace Velt::RoutingUI
