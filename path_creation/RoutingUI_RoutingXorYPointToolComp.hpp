// The point tool of "View X or Y": the next point lies on the horizontal or the vertical, in
// view space, through the previous control point.
#pragma once

#include "RoutingUI_RoutingPointToolComp.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RoutingXorYPointToolComp(A, V)                                                       \
    A(Point, m_previousPoint, PreviousPoint, VOXA_TAG(0x8000001B, 0x80000012))

VOXA_CLASS_ID(RoutingXorYPointToolComp)
class RoutingXorYPointToolComp : public RoutingPointToolComp {
    VOXA_UI_CLASS(RoutingXorYPointToolComp, RoutingPointToolComp, "Velt::RoutingUI::RoutingXorYPointToolComp",
                  VOXA_TAG(0x80000030, 0x8000001F), KindUi, VOXA_ATTRIBUTES_RoutingXorYPointToolComp)
public:
    void PreviewPoint(Math::Point3 point) override;
    void PostProcessPoint() override;
    // The point moved onto the horizontal through the previous point when its horizontal
    // distance from it is at least its vertical one less the length tolerance (a tie is
    // horizontal), else onto the vertical; its depth in the view is kept.
    virtual Math::Point3 ProjectPointToXorY(Math::Point3 point);
};

} // namespace Velt::RoutingUI
