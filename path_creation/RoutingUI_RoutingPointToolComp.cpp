/*
 * Turns cursor gestures and typed points into control points of a linear path builder. A motion
 * only moves the preview, through the PreviewPoint override of a derived tool; a pick first puts
 * its point into the block, then PostProcessPoint defines the preview control point by it and the
 * owner is told through changed(). The handled-gesture flag keeps HandlePointTool from handing
 * over the same point a second time while a pick is being processed. Gaining either kind of focus
 * puts the block's point and handle back on the last control point.
 */
#include "RoutingUI_RoutingPointToolComp.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "part/Assembly.hpp"
#include "part/CurrentPart.hpp"
#include "routing/Route.hpp"

namespace Velt::RoutingUI {

namespace {
// The source of the schema's generated glue, where the abstract operation's body is.
constexpr const char* kSchemaStem = "RoutingUI_CreatePathUI_SchemaRegistrant";
constexpr int kAbstractPreviewPointLine = 1361;

// Gesture-handling state that must not outlive the gesture, whichever way it ends.
class HandlingGesture {
public:
    // The flag is a plain on/off value, not a count: a nested instance would clear it for the
    // outer one as well.
    explicit HandlingGesture(RoutingPointToolComp& tool) : m_tool(tool) { m_tool.SetHandledGesture(true); }
    HandlingGesture(const HandlingGesture&) = delete;
    HandlingGesture& operator=(const HandlingGesture&) = delete;
    ~HandlingGesture() { m_tool.SetHandledGesture(false); }

private:
    RoutingPointToolComp& m_tool;
};
} // namespace

Math::Point3 RoutingPointToolComp::GetPointInWorkPart(const QVUI_selection_s* selection) {
    Math::Point3 result{0.0, 0.0, 0.0};
    const tag_t view = UIPOS_ask_view(selection);
    bool found = false;
    // The reduced tool takes the inferred point of a snapped motion only.
    if (selection->gesture ==
        UIFW_GESTURE_SNAP_MOTION VOXA_FULL_ONLY(|| selection->gesture == UIFW_GESTURE_SNAP_PICK)) {
        // Either the snap data or its rectified position can be missing. Then found stays false
        // and the grid or view-plane branch below supplies the point.
        INFER_PT_data_p_t snap = GIT_ask_snap_data(selection);
        found = snap && INFER_PT_ask_rectified_pos(snap, nullptr, &result);
    }
    if (!found && SKELETON_GRID_is_snap_on()) {
        UIPOS_in_wcs_plane_with_snap(selection, view, &result);
    } else if (!found) {
        Math::Point3 inView;
        UIPOS_in_view(selection, view, &inView);
        map505(view, &inView, &result);
    }
    // Converts the point in place from the displayed part's context to the work part's, whichever
    // branch produced it.
    CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &result, &result);
    return result;
}

void RoutingPointToolComp::implement_init(void* initObject) {
    SetHelper(LinearPathBuilderOf(initObject));
    create_tree(false);
    set_scope(SelectionScope::Anywhere);
#ifndef VOXA_REDUCED_BUILD
    // Adds one bit to the block's present mask, so the snap kinds already switched on stay on.
    set_toggle_mask(ask_toggle_mask() | GIT_SNAP_POINT_ON_CURVE);
    SetEnableFacetSelection(true);
    SetInterpartSelection(2);
    set_scope(SelectionScope::Anywhere);
    SetAssociativeInterpartSelection(true);
    SetGestureMethodOverride(true);
#endif
}

// The position may be read only after a true result: without a point tag, or when the coordinate
// query fails, it is not filled in.
bool RoutingPointToolComp::AskOwnPoint(Math::Point3* position) const {
    return ask_point_tag() != NULL_TAG && ES_ask_coordinates_of_point(ask_point_tag(), position) == 0;
}

void RoutingPointToolComp::gesture(int code) {
    const QVUI_selection_s* selection = GetActiveGit()->ask_selection();
    if (code == UIFW_GESTURE_MOTION || code == UIFW_GESTURE_SNAP_MOTION) {
        // A motion ends before the handling flag is set and reports nothing to the owner: it moves
        // the preview and redraws, and no control point is fixed.
        PreviewPoint(GetPointInWorkPart(selection));
        if (Routing::LinearPathBuilder* builder = GetHelper())
            builder->UpdatePreview();
        GetActiveGit()->refresh(3);
        return;
    }
    // Cleared on every way out: a flag left set would make every later typed point be ignored.
    HandlingGesture handling(*this);
    if (code == UIFW_GESTURE_SCREEN_POSITION) {
        if (!(ask_mask() & UICOMP_POINT_MASK_SCREEN_POSITION))
            return;
        const Math::Point3 point = GetPointInWorkPart(selection);
        // An auxiliary, when there is one, receives the point instead of the block's own set_point
        // and changed calls.
        if (UIFW_point_auxiliary* auxiliary = ask_auxiliary()) {
            auxiliary->take_point(point, 3, 2);
        } else {
            set_point(point);
            changed(this, 2);
        }
    } else {
        UICOMP_point::gesture(code);
        // The base class has dealt with the other codes completely, so they fix no control point
        // here.
        if (code != UIFW_GESTURE_OBJECT && code != UIFW_GESTURE_SNAP_PICK)
            return;
    }
    // The owner's update, which runs inside the change report, may ask whether this pick was
    // fixed on the path: it is when the last placed control point or its definition changed.
    struct PickReport {
        PickReported& report;
        ~PickReport() { report = PickReported::None; }
    } pickReport{m_pickReported};
    // Compared by tag: a control point taken back and another made could share an address.
    const Routing::PathControlPoint* lastBefore = GetHelper() ? GetHelper()->GetLastControlPoint() : nullptr;
    // Both tags are read before PostProcessPoint, which may alter or replace the control point
    // behind lastBefore.
    const tag_t lastBeforeTag = lastBefore ? lastBefore->Tag() : NULL_TAG;
    const tag_t definedBefore = lastBefore ? lastBefore->GetDefiningPoint() : NULL_TAG;
    PostProcessPoint();
    const Routing::PathControlPoint* lastAfter = GetHelper() ? GetHelper()->GetLastControlPoint() : nullptr;
    // Last control point 41 defined by 90: if it is 42 afterwards, or still 41 but defined by 95,
    // the pick was fixed. If 41 and 90 are unchanged, it was not.
    const bool fixed =
        lastAfter && (lastAfter->Tag() != lastBeforeTag || lastAfter->GetDefiningPoint() != definedBefore);
    m_pickReported = fixed ? PickReported::Fixed : PickReported::NotFixed;
    // This is the report during which IsReportingProcessedPick holds. The changed call in the
    // screen-position branch comes earlier, before the point is processed.
    changed(this, 2);
    if (UIFW_point_handle* handle = ask_handle()) {
        // Asked for again instead of using lastAfter, because the owner's update may have changed
        // the path during the report.
        if (const Routing::PathControlPoint* last =
                GetHelper() ? GetHelper()->GetLastControlPoint() : nullptr)
            handle->set_position(last->GetPosition());
    }
}

void RoutingPointToolComp::HandlePointTool() {
    if (GetHandledGesture())
        return;
    Math::Point3 point;
    if (!AskOwnPoint(&point))
        return;
    // The preview is moved first because PostProcessPoint fixes the preview control point that it
    // finds.
    PreviewPoint(point);
    if (Routing::LinearPathBuilder* builder = GetHelper())
        builder->UpdatePreview();
    PostProcessPoint();
}

void RoutingPointToolComp::PreviewPoint(Math::Point3) {
    Glue::RaiseAbstract(this, "RoutingPointToolComp::PreviewPoint", kSchemaStem, kAbstractPreviewPointLine);
}

void RoutingPointToolComp::FollowLastControlPoint() {
    const Routing::PathControlPoint* last = GetHelper() ? GetHelper()->GetLastControlPoint() : nullptr;
    if (!last) {
        // With no control point to follow, the block's point is cleared too. AskOwnPoint is then
        // false, so HandlePointTool does nothing until a new point is set.
        set_point_tag(NULL_TAG);
        return;
    }
    const Math::Point3 position = last->GetPosition();
    if (ask_point_tag() == NULL_TAG) {
        tag_t point = NULL_TAG;
        ES_create_point_in_part_condemn(RM_ask_current_part(), &position, &point);
        set_point_tag(point);
    } else {
        // The block's existing point is moved, so repeated focus changes do not each create
        // another one.
        POINT_set_coordinates(ask_point_tag(), &position);
    }
    if (!ask_handle())
        OM::SetReferencedSubObject(this, UICOMP_point::handleAttId,
                                   UIFW_point_handleFactory::Create(this, position));
    ask_handle()->set_position(position);
}

void RoutingPointToolComp::implement_focus_notify(OM::Object*, bool gained) {
    if (gained)
        FollowLastControlPoint();
}

void RoutingPointToolComp::implement_keyboard_focus_notify(OM::Object*, bool gained) {
    if (gained)
        FollowLastControlPoint();
}

tag_t RoutingPointToolComp::AskViewTag() {
    return DISPLAY_ask_tag_of_active_vseq(GetActiveGit()->ask_selection()->viewNumber);
}

void RoutingPointToolComp::PostProcessPoint() {
    Routing::LinearPathBuilder* builder = GetHelper();
    Math::Point3 point;
    if (!builder || !AskOwnPoint(&point))
        return;
    Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
    // A typed point can arrive before any motion has made a preview control point, so one is added
    // at the point itself.
    if (!preview)
        preview = AddPreviewControlPoint(builder, point);
    if (!preview)
        return;
#ifndef VOXA_REDUCED_BUILD
    // A pick on the last placed point would start a segment of no length (the reduced tool
    // leaves that to the builder).
    const Routing::PathControlPoint* last = builder->GetLastControlPoint();
    // The preview is excluded from the test: if it is itself the last control point, lying at the
    // picked point is expected and must not stop the pick.
    if (last && last != preview && last->IsAt(point))
        return;
#endif
    LinearPathBuilderJournal()->SetControlPointDefiningPoint(builder, preview->Tag(), ask_point_tag());
}

} // namespace Velt::RoutingUI
