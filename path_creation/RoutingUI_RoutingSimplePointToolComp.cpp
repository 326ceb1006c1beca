/*
 * Previews the cursor point unconstrained, moving the preview control point or adding one.
 */
#include "RoutingUI_RoutingSimplePointToolComp.hpp"

#include "RoutingUI_Utilities.hpp"

namespace Velt::RoutingUI {

void RoutingSimplePointToolComp::PreviewPoint(Math::Point3 point) {
    MoveOrAddPreviewControlPoint(GetHelper(), point);
}

} // namespace Velt::RoutingUI
