// Stock offset points: the offset a new point starts with and the directions it is offset along.
#include "RoutingUI_Utilities_StockOffsetPoints.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/Construction.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Route.hpp"

namespace Velt::RoutingUI {

// Supplies what a stock offset point needs: a starting offset expression, a check of typed
// expressions, a test for base points that need no offset, and a direction normal to or carried by
// the face under a point. The functions keep no state between calls and work on the current work
// part or application view. Host failures are handled in two ways: a bad expression is shown to
// the user and answered with false, while a direction that cannot be made is raised as an error.
UString DefaultStockOffsetExpression() {
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    const char* text = view ? ROUTE_ask_app_view_default_stock_offset_exp(view) : nullptr;
    return UString(text && *text ? text : "(MAX_PATH_STOCK_DIA/2.0)");
}

bool ValidateOffsetExpression(const UString& text) {
    int errorCode = 0;
    if (EXP_is_valid_syntax(CONTEXT_ask_work_part(), text.c_str(), &errorCode))
        return true;
    EXP_display_error(errorCode);
    return false;
}

bool StandsOnRoutingObject(tag_t point) {
    const tag_t defining = ROUTE_get_defining_object(point);
    // Tested before the kind of object, so a segment or control point reached through an
    // occurrence is refused too.
    if (defining == NULL_TAG || OCC_is_occurrence(defining))
        return false;
    int type = 0;
    // The type counts only when the query succeeded; after a failure the other two tests still
    // decide.
    return (RM_ask_entity_type(defining, &type) == 0 && type == EntityType::ControlPoint) ||
           ROUTE_is_segment(defining) || POINT_is_route_offset(defining);
}

// The stem and line are passed on to RaiseIfFailed, so an error is reported with the values the
// caller gave.
tag_t CreateSurfaceDirection(tag_t point, bool faceRequired, const char* stem, int line) {
    // The host's update option for the constructions made here.
    constexpr int kUpdateOption = 2;
    const tag_t part = CONTEXT_ask_work_part();
    auto* directions = JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection");
    double parameters[2] = {0.0, 0.0};
    tag_t face = NULL_TAG;
    tag_t direction = NULL_TAG;
    if (POINT_is_extracted_point(point)) {
        tag_t source = NULL_TAG, transform = NULL_TAG;
        IP_ask_data_of_extract_so(point, &source, &transform);
        // The face is looked up on the source, and the parameters are the source's, not those of
        // the extracted point.
        POINT_ask_surface_parms(source, &face, parameters);
        if (face == NULL_TAG && !faceRequired)
            return NULL_TAG;
        tag_t sourceDirection = NULL_TAG;
        RaiseIfFailed(directions->CreateFaceDirection(part, face, source, 0, kUpdateOption, &sourceDirection),
                      stem, line, "Create face direction");
        // The first direction belongs to the source point; only this second one, with the
        // extract's transform applied, fits the extracted point and is returned.
        RaiseIfFailed(directions->CreateTransformedDirection(part, sourceDirection, transform, kUpdateOption,
                                                             &direction),
                      stem, line, "Create transformed direction");
        return direction;
    }
    POINT_ask_surface_parms(point, &face, parameters);
    if (face == NULL_TAG && !faceRequired)
        return NULL_TAG;
    RaiseIfFailed(directions->CreateFaceDirection(part, face, point, 0, kUpdateOption, &direction), stem,
                  line, "Create face direction");
    return direction;
}

} // namespace Velt::RoutingUI
