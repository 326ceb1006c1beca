/*
 * Turns a picked point into an offset point and passes it to the linear path builder through one
 * of two point tools. The mode flag chooses between a base point with a picked direction and a
 * surface point whose direction is derived from its face. A point event in update() starts the
 * creation: the inputs are checked, NeedsOffset decides whether a new point is due and takes back
 * one already placed, and AddOffsetPoint makes, marks and hands over the result. Afterwards focus
 * moves to the next missing input.
 */
#include "RoutingUI_StockOffsetUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/Construction.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/PointOffset.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {

// Names the source in raised errors, together with the line number.
constexpr const char* kStem = "RoutingUI_StockOffsetUI";
// The host's update option for the constructions made here.
constexpr int kUpdateOption = 2;
// Point-type and toggle masks of a point on a surface.
constexpr unsigned kSurfacePointMask = 2048;
constexpr int kVectorOption = 3;
// The two method values are stored on each new point as an integer attribute: 1 for a picked
// direction, 2 for a surface direction.
constexpr int kPointsMethod = 1;
constexpr int kSurfaceMethod = 2;

// The vector's value is not needed here, so null is passed and just the return value is used.
bool HasDirection(const UICOMP_vector* vector) { return vector && vector->ask_vector(nullptr) != 0; }

bool HasPoint(const UICOMP_point* point) { return point && point->ask_point_tag() != NULL_TAG; }

} // namespace

void StockOffsetUI::implement_init(void* initObject) {
    // The helper is set before the tree is created; SetHelper checks both tools for null and so
    // can run at this stage. The block has no builder of its own and works on the path's.
    SetHelper(LinearPathBuilderOf(initObject));
    SetBuilder(nullptr);
    create_tree(false);
    ValidateSensitivity();
}

void StockOffsetUI::SetHelper(Routing::LinearPathBuilder* builder) {
    SetCreatePathHelper(builder);
    if (m_basePoint)
        m_basePoint->SetHelper(builder);
    if (m_surfacePoint)
        m_surfacePoint->SetHelper(builder);
}

void StockOffsetUI::set_default_configuration() {
    UICOMP::set_default_configuration();
    m_surfacePoint->set_title("Surface Point");
    m_surfacePoint->set_label("Select Surface Point");
    m_surfacePoint->set_mask(kSurfacePointMask);
    m_surfacePoint->set_toggle_mask(kSurfacePointMask);
    m_surfacePoint->set_icon("pointonsurface");
    m_offsetDirection->set_title("Stock Offset Vector");
    m_offsetDirection->SetOptionValue(kVectorOption);
    m_offsetExpression->set_title("Stock Offset Expression");
    // The expression block calls back into Validate() of this class. Validate() ignores its
    // argument and reads m_offsetExpression, so it gives the same answer whichever component is
    // passed.
    m_offsetExpression->SetValidator(this);
    m_offsetExpression->SetEntryStyle(0);
    m_offsetExpression->SetHistoryMode(1);
}

void StockOffsetUI::set_data_from_customer_default() {
    UICOMP::set_data_from_customer_default();
    // The default goes in after the base class has loaded its own data, so that it is the value
    // that stays.
    m_offsetExpression->set_value(DefaultStockOffsetExpression());
}

bool StockOffsetUI::Validate(UICOMP*) { return ValidateOffsetExpression(m_offsetExpression->ask_value()); }

void StockOffsetUI::ValidateSensitivity() {
    if (!m_basePoint || !m_surfacePoint || !m_offsetDirection || !m_offsetExpression)
        return;
    if (m_surfaceMode) {
        m_basePoint->set_visibility(false);
        m_offsetDirection->set_visibility(false);
        m_surfacePoint->set_visibility(true);
    } else {
        m_basePoint->set_visibility(true);
        // Picking a base point creates the offset point straight away in update(). The tool
        // therefore stays off until direction and expression are there to build it with.
        m_basePoint->set_sensitivity(HasDirection(m_offsetDirection) && Validate(m_offsetExpression));
        m_offsetDirection->set_visibility(true);
        m_surfacePoint->set_visibility(false);
    }
    m_offsetExpression->set_visibility(true);
}

void StockOffsetUI::implement_focus(bool gained) {
    if (!gained)
        return;
    UIFW_uifw* framework = ask_framework();
    RoutingSimplePointToolComp* tool = m_surfaceMode ? m_surfacePoint : m_basePoint;
    // The inputs are visited in the order they are needed: direction, expression, point. Surface
    // mode skips the direction because it is derived from the picked point.
    if (!m_surfaceMode && !HasDirection(m_offsetDirection)) {
        framework->set_focus(m_offsetDirection);
        return;
    }
    if (!Validate(m_offsetExpression)) {
        framework->set_focus(m_offsetExpression);
        return;
    }
    framework->set_focus(tool);
    // A tool that already holds a point gets the focus but no notification.
    if (!HasPoint(tool))
        tool->focus_notify(tool, true);
}

OM::UpdateResult StockOffsetUI::update() {
    OM::UpdateResult result(0);
    if (ask_event(m_basePoint) == 0 && ask_event(m_surfacePoint) == 0) {
        const int directionEvent = ask_event(m_offsetDirection);
        // With no point event, a direction event of 3 counts as no change. Taken alone it ends the
        // update with result 0; together with an expression event the update goes on.
        if (ask_event(m_offsetExpression) == 0 && (directionEvent == 0 || directionEvent == 3))
            return result;
    } else if (CreateStockOffsetPoint()) {
        // Result 1 is kept for the case in which the creation reports success; changed inputs
        // alone give 0.
        result = OM::UpdateResult(1);
    }
    ValidateSensitivity();
    // Moves on to the next input still missing.
    ask_framework()->set_focus(this);
    return result;
}

bool StockOffsetUI::CreateStockOffsetPoint() {
    return m_surfaceMode ? CreateSurfaceModeOffset() : CreatePointsModeOffset();
}

bool StockOffsetUI::NeedsOffset(RoutingSimplePointToolComp* tool, bool keepAsIs, bool* handOverNow) {
    *handOverNow = false;
    const tag_t point = tool->ask_point_tag();
    Routing::LinearPathBuilder* builder = GetCreatePathHelper();
    // Without a path builder there is no last control point, so fixedByTool below becomes false.
    const Routing::PathControlPoint* last = builder ? builder->GetLastControlPoint() : nullptr;
    // Only a pick this tool fixed in the gesture it is reporting: the point that already defined
    // the last placed point, picked again as the base, leaves that point where it is.
    const bool fixedByTool = tool->FixedItsPickInThisGesture() && last && last->GetDefiningPoint() == point;
    // A point that already has an offset base is never offset again, since the distance would
    // otherwise add up with each report. This check comes before keepAsIs.
    if (POINT_ask_offset_base(point, nullptr)) {
        // The offset point made here, reported again by the tool that just fixed it.
        if (!fixedByTool)
            tool->HandlePointTool();
        return false;
    }
    if (keepAsIs) {
        if (!fixedByTool)
            tool->HandlePointTool();
        return false;
    }
    // The tool has already put the raw pick on the path. Without this removal the path would run
    // through the picked point and then through the offset point as well.
    if (fixedByTool) {
        // A pick the tool fixed itself: the offset point stands in its place.
        LinearPathBuilderJournal()->RemoveLastNonPreviewControlPoint(builder);
    }
    // The tool has processed its pick already and will not hand its new point on itself.
    *handOverNow = tool->IsReportingProcessedPick();
    return true;
}

void StockOffsetUI::AddOffsetPoint(RoutingSimplePointToolComp* tool, tag_t base, tag_t direction, int method,
                                   bool handOverNow) {
    const tag_t part = CONTEXT_ask_work_part();
    // The string is held in a local so that c_str() stays valid during the call.
    const UString expression = m_offsetExpression->ask_value();
    tag_t point = NULL_TAG;
    RaiseIfFailed(JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection")
                      ->CreateOffsetPoint(part, base, direction, expression.c_str(), kUpdateOption, &point),
                  kStem, __LINE__, "Create stock offset point");
    const UString title(kStockOffsetPointMethod);
    RaiseIfFailed(JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject")
                      ->SetIntegerUserAttribute(point, title.c_str(), method),
                  kStem, __LINE__, "Set stock offset point method");
    // The tool's point is replaced first, because the steps below work through the tool and should
    // meet the offset point instead of the raw pick.
    tool->set_point_tag(point);
    if (!handOverNow) {
        // A typed point; inside the tool's own pick in space the tool fixes it itself next.
        tool->HandlePointTool();
        return;
    }
    // The tool is past its own processing here, so its remaining steps are done by hand: show the
    // point at its position, refresh the path preview, then finish the pick.
    Math::Point3 position;
    ES_ask_coordinates_of_point(point, &position);
    tool->PreviewPoint(position);
    if (Routing::LinearPathBuilder* builder = GetCreatePathHelper())
        builder->UpdatePreview();
    tool->PostProcessPoint();
}

bool StockOffsetUI::CreatePointsModeOffset() {
    // These checks come before NeedsOffset, which may change the path. An incomplete set of inputs
    // must leave the path as it is.
    if (!HasPoint(m_basePoint) || !HasDirection(m_offsetDirection) || !Validate(m_offsetExpression))
        return false;
    const tag_t base = m_basePoint->ask_point_tag();
    bool handOverNow = false;
    // NeedsOffset declines for two reasons, told apart here. A point that is already an offset
    // point gives false; a base on a routing object, which is used as it stands, gives true.
    if (!NeedsOffset(m_basePoint, StandsOnRoutingObject(base), &handOverNow))
        return !POINT_ask_offset_base(base, nullptr);
    AddOffsetPoint(m_basePoint, base, m_offsetDirection->ask_direction_tag(), kPointsMethod, handOverNow);
    return true;
}

bool StockOffsetUI::CreateSurfaceModeOffset() {
    const tag_t picked = m_surfacePoint ? m_surfacePoint->ask_point_tag() : NULL_TAG;
    // A point extracted from other geometry is let through even when it does not itself lie on a
    // surface; the direction step below decides whether it can be used.
    const bool extracted = picked != NULL_TAG && POINT_is_extracted_point(picked);
    if (picked == NULL_TAG || !(extracted || POINT_is_on_surface(picked)) || !Validate(m_offsetExpression))
        return false;
    bool handOverNow = false;
    // keepAsIs is false in this mode, so a refusal means that the pick is already an offset point
    // and nothing was made.
    if (!NeedsOffset(m_surfacePoint, false, &handOverNow))
        return false;
    const tag_t direction = CreateSurfaceDirection(picked, kStem, __LINE__);
    // An extracted point whose source lies on no face gives no direction to offset along.
    if (direction == NULL_TAG)
        RaiseIfFailed(Geom::BadObjectCode, kStem, __LINE__, "Create face direction");
    AddOffsetPoint(m_surfacePoint, picked, direction, kSurfaceMethod, handOverNow);
    return true;
}

} // namespace Velt::RoutingUI
