/*
 * Previews and fixes two legs at once: preview control point 0 is the corner, projected by the
 * base tool onto the view's horizontal or vertical, and preview 1 is the end at the cursor.
 * PostProcessPoint runs the preview once more with the block's point and then defines the corner
 * before the end.
 */
#include "RoutingUI_RoutingXandYPointToolComp.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/View.hpp"
#include "routing/Route.hpp"

namespace Velt::RoutingUI {

void RoutingXandYPointToolComp::PreviewPoint(Math::Point3 point) {
    RoutingXorYPointToolComp::PreviewPoint(point);
    Routing::LinearPathBuilder* builder = GetHelper();
    if (!builder || builder->NumControlPoints() < 2)
        return;
    const Routing::PathControlPoint* corner = builder->GetPreviewControlPoint(0);
    if (!corner)
        return;
    const Math::Point3 cornerPosition = corner->GetPosition();
    const tag_t view = AskViewTag();
    Math::Point3 inView, end;
    MAP_model_to_view(view, &point, &inView);
    MAP_view_to_abs(view, &inView, &end);
    // With a tolerance of 0.01, a cursor 5 away from the corner gets a second leg, while one 0.005
    // away does not.
    if (Math::Distance(cornerPosition, end) > ROUTE_ask_length_tolerance()) {
        if (Routing::PathControlPoint* second = builder->GetPreviewControlPoint(1))
            second->MoveTo(end);
        else
            AddPreviewControlPoint(builder, end);
    } else if (builder->GetPreviewControlPoint(1)) {
        // The cursor is back on the corner: the second leg has no length.
        builder->RemovePreviewControlPoints();
        // The removal takes the corner away as well, so it is added again at the position copied
        // earlier.
        AddPreviewControlPoint(builder, cornerPosition);
    }
}

void RoutingXandYPointToolComp::PostProcessPoint() {
    Routing::LinearPathBuilder* builder = GetHelper();
    Math::Point3 point;
    if (!builder || !AskOwnPoint(&point))
        return;
    PreviewPoint(point);
    const Routing::PathControlPoint* corner = builder->GetPreviewControlPoint(0);
    if (!corner)
        return;
    const tag_t cornerTag = corner->Tag();
    const Math::Point3 cornerPosition = corner->GetPosition();
    const Routing::PathControlPoint* end = builder->GetPreviewControlPoint(1);
    // A point on the corner itself makes one leg: a second one would have no length.
    if (!end && !corner->IsAt(point))
        end = AddPreviewControlPoint(builder, point);
    LinearPathBuilderCalls* journal = LinearPathBuilderJournal();
    // No object lies behind the corner, so it is defined by its position alone.
    journal->SetControlPointDefiningObject(builder, cornerTag, cornerPosition, NULL_TAG);
    if (!end)
        return;
    // The end refers to the block's point only when it lies on it; otherwise it keeps its own
    // position.
    if (end->IsAt(point))
        journal->SetControlPointDefiningPoint(builder, end->Tag(), ask_point_tag());
    else
        journal->SetControlPointDefiningObject(builder, end->Tag(), end->GetPosition(), NULL_TAG);
}

void RoutingXandYPointToolComp::implement_focus(bool gained) {
    if (!gained && GetHelper())
        GetHelper()->RemovePreviewControlPoints();
}

} // namespace Velt::RoutingUI
