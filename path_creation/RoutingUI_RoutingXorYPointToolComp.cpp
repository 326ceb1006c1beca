#include "RoutingUI_RoutingXorYPointToolComp.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Construction.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "routing/Route.hpp"

#include <cmath>

namespace Velt::RoutingUI {

Math::Point3 RoutingXorYPointToolComp::ProjectPointToXorY(Math::Point3 point) {
    const tag_t view = AskViewTag();
    Math::Point3 cursor, previous;
    const Math::Point3 from = GetPreviousPoint();
    MAP_model_to_view(view, &point, &cursor);
    MAP_model_to_view(view, &from, &previous);
    const double tolerance = ROUTE_ask_length_tolerance();
    const double dx = std::abs(cursor.x - previous.x);
    const double dy = std::abs(cursor.y - previous.y);
    // The vertical leg needs the vertical distance to exceed the horizontal one by more than
    // the tolerance; everything else, a tie included, is the horizontal leg.
    Math::Point3 projected = cursor;
    if (dy > dx + tolerance)
        projected.x = previous.x;
    else
        projected.y = previous.y;
    Math::Point3 result;
    MAP_view_to_abs(view, &projected, &result);
    return result;
}

void RoutingXorYPointToolComp::PreviewPoint(Math::Point3 point) {
    Routing::LinearPathBuilder* builder = GetHelper();
    if (!builder)
        return;
    const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
    if (preview && preview->IsAt(point))
        return;
    // The first point of a path has nothing to be horizontal or vertical to.
    const Routing::PathControlPoint* last = builder->GetLastControlPoint();
    if (!last)
        return;
    SetPreviousPoint(last->GetPosition());
    const Math::Point3 projected = ProjectPointToXorY(point);
    if (!preview && !AddPreviewControlPoint(builder, projected))
        return;
    builder->MovePreviewControlPoint(projected);
}

void RoutingXorYPointToolComp::PostProcessPoint() {
    Math::Point3 point;
    if (!AskOwnPoint(&point))
        return;
    const Math::Point3 projected = ProjectPointToXorY(point);
    if (Math::Distance(projected, point) > ROUTE_ask_length_tolerance() && SO_is_so(ask_point_tag())) {
        // Moved off what it was defined on: it keeps only its new position.
        SO_delete_parms(ask_point_tag());
        RM_set_got_dumb_state(0);
    }
#ifdef VOXA_REDUCED_BUILD
    RaiseIfFailed(POINT_set_coordinates(ask_point_tag(), &projected), "RoutingUI_RoutingXorYPointToolComp",
                  __LINE__, "POINT_set_coordinates");
#else
    JAM::GetInterface<JAM::PointInterface>("Point")->SetCoordinates(ask_point_tag(), projected);
#endif
    RoutingPointToolComp::PostProcessPoint();
}

} // namespace Velt::RoutingUI
