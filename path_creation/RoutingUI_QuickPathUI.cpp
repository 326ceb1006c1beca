/*
 * Runs the dialog that lays a path through a list of goal points. The dialog creates a path
 * builder on set-up, and the blocks, the point list and its helper work against that builder. A
 * change in the list passes through UpdatePointList, which brings the row, its extension, the
 * stock's start object and the handles up to date before the path is previewed. On Apply the base
 * class commits first, and the builder's error list is then shown entry by entry on the goal
 * points concerned. Extension expressions and the list helper belong to the dialog and go in
 * implement_destroy.
 */
#include "RoutingUI_QuickPathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/ErrorAcknowledge.hpp"
#include "base/Machine.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "expr/Expression.hpp"
#include "geom/Construction.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/QuickPathBuilder.hpp"
#include "routing/QuickPathQueries.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_QuickPathUI";
// Where the host's error report names the dialog when reporting an error fails.
constexpr int kReportErrorLine = 477;
// The two codes on_apply draws for: the first lights the goal point the entry names, the second
// lights that goal and the one after it, with a line between them. Entries with other codes are
// reported as text only.
constexpr int kUnreachableGoalCode = 1525206;
constexpr int kUnjoinableGoalsCode = 1525207;
constexpr int kWorkContext = 4;
// The bounds of a reversed axis: a quarter and three quarters of a turn, as the host writes them.
constexpr double kQuarterTurn = 1.5707963267948954;
constexpr double kThreeQuarterTurns = 4.712388980384686;
// Bit of ES_ROUTE_ask_port_type: the port's axis points into its part.
constexpr int kReversedPortBit = 1;
// Host list settings: the list's set-up, and the one set once the row made last went.
constexpr int kPointListSetUpSetting = 4;
constexpr int kLastCreatedGoneSetting = 5;
constexpr int kBendsFieldSetting = 0;

Routing::QuickPathBuilderInterface* QuickPathJournal() {
    return JAM::GetInterface<Routing::QuickPathBuilderInterface>("Routing.QuickPathBuilder");
}

JAM::ExpressionCollectionInterface* ExpressionJournal() {
    return JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection");
}

// A direction object of the work part at the origin along the vector.
tag_t FixedDirection(const Math::Point3& origin, const Math::Vector3& vector) {
    // The caller owns the direction and deletes it, as TakeExtensionFromObject does once the row
    // has its handles.
    tag_t direction = NULL_TAG;
    auto* directions = JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection");
    RaiseIfFailed(directions->CreateFixedDirection(CONTEXT_ask_work_part(), origin, vector, &direction),
                  kStem, __LINE__, "Create extension direction");
    return direction;
}

// The direction the row's extension block holds, or none.
bool ExtensionDirection(StockOffsetPointComp* row, Math::Vector3* vector) {
    // False both for a row without a vector block and for a block that holds no vector, so callers
    // use the vector only after true.
    UICOMP_vector* block = row->GetExtVectorTool();
    return block && block->ask_vector(vector) != 0;
}

void SetExtensionHandle(UICOMP_linear_dim* extension, bool sensitive, bool shown) {
    extension->set_sensitivity(sensitive);
    extension->set_handle_visibility(true, shown);
}

} // namespace

// Null when no builder is attached or it is of another type; the cast covers both cases.
Routing::QuickPathBuilder* QuickPathUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::QuickPathBuilder*>(GetBuilder());
}

// Writes the length as text with up to 16 significant digits, so 12.5 becomes "12.5", and makes a
// work part expression from it. The tag is recorded only after creation succeeded, and
// implement_destroy deletes what is recorded.
tag_t QuickPathUI::LengthExpression(double length) {
    char text[64];
    std::snprintf(text, sizeof text, "%.16g", length);
    tag_t expression = NULL_TAG;
    RaiseIfFailed(ExpressionJournal()->CreateExpression(CONTEXT_ask_work_part(), text, &expression), kStem,
                  __LINE__, "Create extension expression");
    m_madeExpressions.push_back(expression);
    return expression;
}

void QuickPathUI::implement_init(void*) {
    tag_t builderTag = NULL_TAG;
    const int status = RouteManagerJournal()->CreateQuickPathBuilder(CONTEXT_ask_work_part(), &builderTag);
    // Every block is built from this builder, and the seed goes to it next: without one they
    // would write into nothing.
    auto* builder = AttachCreatedBuilder<Routing::QuickPathBuilder>(this, status, builderTag,
                                                                    "QuickPathBuilder", kStem, __LINE__);
    RaiseIfFailed(QuickPathJournal()->SetRandomSeed(builder, RAND_lrand48()), kStem, __LINE__,
                  "Set random seed");
    // set_default_configuration uses the helper to set up the list and to make the first row, so
    // the helper has to be in place before that runs.
    SetPointListHelper(StockOffsetPointCompListHelperFactory::Create());
    create_tree(false);
}

void QuickPathUI::set_default_configuration() {
    set_title("Quick Path");
    set_cue("Define path goal points.");
    StockOffsetPointCompListHelper* helper = m_pointListHelper;
    helper->InitializeList(m_pointList);
    // The helper needs the list before it can make a row: the first new-point row comes now,
    // with the method and expression the dialog's memory brought back.
    helper->AppendNewPointRow();
    // The list hands the helper back to OnPointRowDelete as client data, which is how that static
    // callback reaches the row made last.
    m_pointList->SetDeleteCallback(&OnPointRowDelete, helper);
    m_pointList->SetListName("QuickPathUI::PointList");
    m_pointList->SetSetting(kPointListSetUpSetting, 1);
    m_quickPathGroup->AddMember(m_pointList);
    m_quickPathGroup->set_title("Path Points");

    PathStockPreference* stock = m_stockSettings;
    // Requiring a stock also hides "None" in the block. With "Default" hidden below as well, the
    // user has to choose a method that names a stock.
    stock->SetRequireStockSelection(true);
    stock->ValidateSensitivity();
    stock->HideAssignStockMethod(PathStockPreference::DefaultStock);
    stock->SetSpecifyItemMode(kStockItemMode);

    m_constraintGroup->AddMember(m_minimumStraightLength);
    m_constraintGroup->AddMember(m_clearance);
    m_constraintGroup->AddMember(m_maximumNumberOfBends);
    m_constraintGroup->set_title("Soft Constraints");
    m_minimumStraightLength->set_title("Minimum Straight Length");
    m_clearance->set_title("##55Clearance");
    m_maximumNumberOfBends->set_title("Maximum Number of Bends");
    m_maximumNumberOfBends->SetSetting(kBendsFieldSetting);
}

void QuickPathUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    ReleaseUnusedLinks();
}

void QuickPathUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // The flag comes in with the verdict reached so far. A candidate already refused stays
    // refused, and a null flag leaves nothing to answer.
    if (!accept || !*accept)
        return;
    // A handle being dragged picks nothing.
    if (UIFW_git* git = requester ? requester->ask_git() : nullptr; git && git->ask_drag_state()) {
        *accept = false;
        return;
    }
    *accept = FilterPathCreationObject(requester, candidate);
}

void QuickPathUI::implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // Snapping follows the same rule as picking, so a drag also stops snap candidates.
    implement_filter(requester, candidate, accept);
}

// OK is refused without a builder, and whenever the builder's validation gives anything but 0.
bool QuickPathUI::okay() {
    Routing::QuickPathBuilder* builder = GetRoutingBuilder();
    return builder && builder->Validate() == 0;
}

void QuickPathUI::preview_body() {
    if (Routing::QuickPathBuilder* builder = GetRoutingBuilder())
        builder->PreviewBody();
}

// The list's changes are written to the builder before the preview is asked for, so the preview
// works from the new extensions and start object.
OM::UpdateResult QuickPathUI::update() {
    // A soft constraint or a setting changes the path as much as a point does: every change
    // previews again; only the refused sixth point leaves the preview as it was.
    if (ask_event(m_pointList) && m_pointListHelper && !UpdatePointList())
        return OM::UpdateResult(1);
    preview();
    m_stockSettings->ValidateSensitivity();
    return OM::UpdateResult(1);
}

// False only when UpdatePointRow refuses the row. Without a changed row the per-row step is
// skipped, but the new-point row, the start object and the handles are still refreshed, since they
// depend on the list as a whole.
bool QuickPathUI::UpdatePointList() {
    auto* changed = dynamic_cast<StockOffsetPointComp*>(m_pointList->AskChangedItem());
    bool tooClose = false;
    if (changed && !UpdatePointRow(changed, &tooClose))
        return false;
    // Runs before the warning because it labels a row that has just been filled: the warning reads
    // its name from column 0, giving for example "Point 3 needs a larger offset value...".
    UpdateNewPointRow(changed, m_pointList->AskChangedRow());
    if (tooClose) {
        const int row = m_pointList->GetItemPosition(changed);
        const char* name =
            m_pointList->GetItemColumnCount(row) > 0 ? m_pointList->GetItemText(row, 0) : nullptr;
        char text[133];
        STR_snprintf(text, sizeof text,
                     nat110("%s needs a larger offset value to include stock diameter and clearance."),
                     name ? name : "(NULL)");
        UIFW::warning(changed, text);
    }
    // Depends on the first goal, which any change in the list may have replaced, so it is looked
    // up again each time.
    UpdateStockStartObject();
    UpdateExtensionSensitivity();
    return true;
}

// Brings one row in line with its point: checks the count limit, checks the offset distance, takes
// over an extension from the picked object, and sends or clears the extension in the builder. The
// order matters, since the lengths read further down may have been set by TakeExtensionFromObject
// just before.
bool QuickPathUI::UpdatePointRow(StockOffsetPointComp* row, bool* tooClose) {
    const bool extensionEvent = row->TakeExtensionEvent();
    const int goalsBefore = m_pointListHelper->CountPointRows(m_pointList->GetItemPosition(row));
    // Counts the goals ahead of this row. The fifth point has four before it and passes; the sixth
    // has five, so its point is cleared again and the caller leaves out the preview.
    if (MACH_ask_local_machine() == LimitedMachine && goalsBefore >= MaxGoalPoints) {
        row->ClearPoint();
        UIFW::warning(this, nat110("Quick Path only allows a maximum of five points."));
        return false;
    }
    *tooClose = CheckOffsetClearance(row);
    const tag_t point = row->AskPointTag();
    // Skipped when the event came from the extension itself, because the object's axis could
    // otherwise replace the direction just edited. Offset points are left out as well.
    if (!extensionEvent && point != NULL_TAG && !POINT_is_route_offset(point))
        TakeExtensionFromObject(row, goalsBefore);

    // An extension counts only with a point, a direction and at least one length above the margin.
    // Back 0 and forward 25 is sent; a direction with both lengths 0 goes to the clearing branch
    // instead.
    Math::Vector3 direction;
    const double back = row->AskBackExtension();
    const double forward = row->AskForwardExtension();
    const bool extended =
        point != NULL_TAG && ExtensionDirection(row, &direction) && (forward > kMargin || back > kMargin);
    // Rows deleted since: their points left the list with them.
    std::erase_if(m_extendedPoints, [](const auto& entry) { return !OM::ObjectOfTag(entry.first); });
    // m_extendedPoints maps a row's tag to the point its extension was last sent for. If a row
    // sent one for point A and now holds point B, A is cleared in the builder here, and B is then
    // handled like any other point.
    const auto sent = m_extendedPoints.find(row->Tag());
    if (sent != m_extendedPoints.end() && sent->second != point) {
        // The row holds another point now: the one it held is no goal point of this row any more.
        ClearGoalPointExtension(sent->second);
        m_extendedPoints.erase(sent);
    }
    if (extended) {
        SendGoalPointExtension(point, direction, back, forward);
        m_extendedPoints[row->Tag()] = point;
    } else if (point != NULL_TAG) {
        ClearGoalPointExtension(point);
        m_extendedPoints.erase(row->Tag());
    }
    return true;
}

void QuickPathUI::SendGoalPointExtension(tag_t point, const Math::Vector3& direction, double back,
                                         double forward) {
    RaiseIfFailed(
        QuickPathJournal()->SetGoalPointExtension(GetRoutingBuilder(), point, direction, back, forward),
        kStem, __LINE__, "Set goal point extension");
}

void QuickPathUI::ClearGoalPointExtension(tag_t point) {
    Routing::QuickPathBuilder* builder = GetRoutingBuilder();
    // Only a point that has an extension in the builder is written to, and a zero direction with
    // zero lengths stands for none.
    if (builder && point != NULL_TAG && builder->GetExtension(point))
        SendGoalPointExtension(point, Math::Vector3{0, 0, 0}, 0.0, 0.0);
}

// Gives the row an extension along the axis of the object its point was picked on. A port also
// supplies its forward and back lengths; other objects supply only the direction. Without a
// defining object or an axis the row stays as it is.
void QuickPathUI::TakeExtensionFromObject(StockOffsetPointComp* row, int goalsBefore) {
    const tag_t object = ROUTE_get_defining_object(row->AskPointTag());
    if (object == NULL_TAG)
        return;
    // Starts as zero so that, for a row without a vector block, the length test below fails and
    // the object's axis is taken.
    Math::Vector3 existing{0, 0, 0};
    ExtensionDirection(row, &existing);
    Math::Point3 axisPoint;
    Math::Vector3 axis;
    if (ROUTE_qtr3_get_axis_from_object(object, &axisPoint, &axis) == -1)
        return;
    // An extension along the same axis was chosen already: it stays as it is.
    if (Math::Norm(existing) > kMargin && VEC3_is_parallel(&axis, &existing, kMargin))
        return;
    const bool port = ROUTE_is_port(object);
    tag_t forward = NULL_TAG;
    tag_t back = NULL_TAG;
    // A length that can't be read or lies within the margin leaves its tag null, so the handles
    // are created without an expression for that side.
    if (port) {
        double length = 0.0;
        if (ROUTE_ask_port_extension_length(object, &length) == 0 && length > kMargin)
            forward = LengthExpression(length);
        double backLength = 0.0;
        if (ROUTE_ask_port_back_extension(object, &backLength) == 0 && backLength > kMargin)
            back = LengthExpression(backLength);
    }
    // For the third goal goalsBefore is 2, so the row of point index 1, the second goal, is the
    // previous one. The first goal has no predecessor and keeps the axis as the object gives it,
    // whatever its port type.
    if (goalsBefore > 0) {
        auto* previous = dynamic_cast<StockOffsetPointComp*>(
            m_pointList->GetItem(m_pointListHelper->RowOfPoint(goalsBefore - 1)));
        Math::Point3 previousAt;
        if (previous)
            previous->AskPointPosition(&previousAt);
        int portType = 0;
        const bool reversedPort =
            port && ES_ROUTE_ask_port_type(object, &portType) == 0 && (portType & kReversedPortBit) != 0;
        // One flip serves both reasons: an axis that runs back towards the previous goal and a
        // port that points into its part. If both hold, the axis is still turned only once.
        if ((previous && IsAxisReversed(axis, previousAt, axisPoint)) || reversedPort)
            axis = -axis;
    }
    Math::Point3 at;
    row->AskPointPosition(&at);
    const tag_t direction = FixedDirection(at, axis);
    row->CreateExtensionHandles(direction, forward, back);
    // The row's extension block keeps the vector, not the object.
    OM_delete_object(direction);
}

void QuickPathUI::UpdateNewPointRow(StockOffsetPointComp* changed, int row) {
    StockOffsetPointComp* last = m_pointListHelper->GetLastCreated();
    // During a drag nothing is added or refocused; the row is dealt with on a later event that is
    // not a drag. The last row is null after OnPointRowDelete has removed it.
    if (!last || (changed && changed->IsDragEvent()))
        return;
    UIFW_uifw* framework = ask_framework();
    // When the changed row is the new-point row, it has become a goal: row index 2 is labelled
    // "Point 3" and another new-point row is started. A change in an earlier row puts the focus on
    // the new-point row, ready for the next pick.
    if (changed == last) {
        char label[133];
        STR_snprintf(label, sizeof label, nat110("Point %d"), row + 1);
        m_pointList->SetItemText(row, 0, label);
        // Making the next row moves the framework's focus; the user stays where they were.
        UICOMP* focused = framework ? framework->ask_focus() : nullptr;
        m_pointList->InitiateCreation();
        if (framework && focused && OM::ObjectOfTag(focused->Tag()))
            framework->set_focus(focused);
    } else if (framework) {
        framework->set_focus(last);
    }
}

// Gives the stock builder the object the path starts from. A control point at the first goal's
// position is preferred, then the object that defines the goal point. If neither is found, the
// start object already set is kept.
void QuickPathUI::UpdateStockStartObject() {
    Routing::QuickPathBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    const Routing::QuickPathBuilder::GoalPoints goals = builder->GetGoalPoints();
    if (goals.tags.empty())
        return;
    tag_t start = NULL_TAG;
    auto* controlPoints =
        JAM::GetInterface<Routing::ControlPointCollectionInterface>("Routing.ControlPointCollection");
    RaiseIfFailed(controlPoints->FindControlPoint(CONTEXT_ask_work_part(), goals.positions.front(),
                                                  ROUTE_ask_length_tolerance(), &start),
                  kStem, __LINE__, "Find control point");
    if (start == NULL_TAG)
        start = ROUTE_get_defining_object(goals.tags.front());
    if (start == NULL_TAG)
        return;
    RaiseIfFailed(PathStockBuilderJournal()->SetStartObject(builder->GetStockSettings(), start), kStem,
                  __LINE__, "Set stock start object");
}

bool QuickPathUI::CheckOffsetClearance(StockOffsetPointComp* row) {
    Math::Point3 at;
    row->AskPointPosition(&at);
    bool tooClose = false;
    const tag_t point = row->AskPointTag();
    Routing::QuickPathBuilder* builder = GetRoutingBuilder();
    if (builder && point != NULL_TAG && POINT_is_route_offset(point)) {
        double clearance = 0.0;
        EXP_ask_value_of_exp_str(CONTEXT_ask_work_part(), builder->GetClearance(), &clearance);
        const Routing::PathStockBuilder* stock = builder->GetStockSettings();
        // Without a stock the diameter counts as 0 and the clearance alone sets the limit.
        const double diameter = stock ? stock->GetStockDiameter() : 0.0;
        ROUTE_ask_point_location(point, diameter, &at);
        tag_t base = NULL_TAG;
        if (POINT_route_offset_ask_data(point, &base, nullptr, nullptr) == 0 && base != NULL_TAG) {
            Math::Point3 baseAt;
            ES_ask_coordinates_of_point(base, &baseAt);
            tooClose = Math::Distance(baseAt, at) < diameter * 0.5 + clearance - ROUTE_ask_length_tolerance();
        }
    }
    // Written last because an offset point's position was recomputed above for the current
    // diameter, and the row should show that one.
    m_pointListHelper->SetRowText(row, at);
    return tooClose;
}

bool QuickPathUI::IsAxisReversed(const Math::Vector3& axis, const Math::Point3& previous,
                                 const Math::Point3& axisPoint) {
    // The axis is reversed when it makes at least a right angle with the direction from the
    // previous goal to the axis point. An angle of 120 degrees may be measured as 240 when taken
    // the other way round; both lie between 90 and 270, so the sense of the measurement doesn't
    // matter. The tolerance makes a perpendicular axis count as reversed.
    Math::Vector3 toAxis = axisPoint - previous;
    if (Math::Norm(toAxis) > kMargin)
        toAxis = Math::Unit(toAxis);
    const Math::Vector3 reference = Math::Cross(axis, toAxis);
    double angle = 0.0;
    VEC3_angle_between(&toAxis, &axis, &reference, &angle);
    const double tol = ROUTE_ask_length_tolerance();
    return kQuarterTurn - tol < angle && angle < kThreeQuarterTurns + tol;
}

void QuickPathUI::HighlightPoint(tag_t point) {
    // The row's handle is lit, not the point itself. The search goes on after a match, so each row
    // holding the point is lit.
    for (int row = 0; row < m_pointList->GetSize(); ++row) {
        auto* component = dynamic_cast<StockOffsetPointComp*>(m_pointList->GetItem(row));
        if (component && component->AskPointTag() == point && component->AskPointHandle() != NULL_TAG)
            DSS_HILT_highlight_object(component->AskPointHandle());
    }
}

void QuickPathUI::UnhighlightPoints() {
    // Clears all rows' handles, so callers need not remember which ones they lit.
    for (int row = 0; row < m_pointList->GetSize(); ++row) {
        auto* component = dynamic_cast<StockOffsetPointComp*>(m_pointList->GetItem(row));
        if (component && component->AskPointHandle() != NULL_TAG)
            DSS_HILT_unhighlight_object(component->AskPointHandle());
    }
}

// Sets which extension handles can be used, by the row's place in the path. The list's last row is
// left out of the loop, as the place of the new-point row. With three goals and that row, the
// first goal offers forward only, the second both, and the third back only.
void QuickPathUI::UpdateExtensionSensitivity() {
    const int rows = m_pointList->GetSize();
    StockOffsetPointComp* lastSeen = nullptr;
    bool first = true;
    for (int row = 0; row + 1 < rows; ++row) {
        auto* component = dynamic_cast<StockOffsetPointComp*>(m_pointList->GetItem(row));
        if (!component)
            continue;
        Math::Vector3 direction;
        const bool hasDirection = ExtensionDirection(component, &direction);
        if (first) {
            SetExtensionHandle(component->GetBackExtensionValue(), false, false);
            if (hasDirection)
                SetExtensionHandle(component->GetForwardExtensionValue(), true, true);
            first = false;
            continue;
        }
        // A row without a direction keeps its handle state, since there is no axis to draw the
        // handles along.
        if (hasDirection) {
            SetExtensionHandle(component->GetBackExtensionValue(), true, true);
            SetExtensionHandle(component->GetForwardExtensionValue(), true, true);
        }
        lastSeen = component;
    }
    // The loop has treated the last goal like a middle one, so its forward handle is switched off
    // again here. With a single goal lastSeen is null and the first row's settings stand.
    if (rows > 2 && lastSeen) {
        Math::Vector3 direction;
        if (ExtensionDirection(lastSeen, &direction))
            SetExtensionHandle(lastSeen->GetBackExtensionValue(), true, true);
        SetExtensionHandle(lastSeen->GetForwardExtensionValue(), false, false);
    }
}

// Answers 1 and deletes nothing for an item that is no point row or holds no point, such as an
// empty new-point row. Otherwise it deletes the row and answers 0.
int QuickPathUI::OnPointRowDelete(UICOMP_list* list, UICOMP* item, int, void* clientData) {
    auto* helper = static_cast<StockOffsetPointCompListHelper*>(clientData);
    auto* row = dynamic_cast<StockOffsetPointComp*>(item);
    if (!row || row->AskPointTag() == NULL_TAG)
        return 1;
    // The helper has to forget the row before it is deleted; UpdateNewPointRow would otherwise go
    // on to use the deleted row as the last one.
    if (helper && row == helper->GetLastCreated()) {
        helper->SetLastCreated(nullptr);
        list->SetSetting(kLastCreatedGoneSetting, 1);
    }
    OM_delete_object(row->Tag());
    return 0;
}

// Returns the commit's status, except when an entry names the builder itself, whose code is then
// returned. The other entries are reported one after another, each with its own highlights and
// drawing.
int QuickPathUI::on_apply() {
    const int status = UICOMP::on_apply();
    Routing::QuickPathBuilder* builder = GetRoutingBuilder();
    ErrorList* errors = nullptr;
    try {
        RaiseIfFailed(QuickPathJournal()->GetErrorList(builder, &errors), kStem, __LINE__, "Get error list");
    } catch (const Error::Exception& failure) {
        // The commit stands: the path was laid. Only its report is lost, and the user is told so;
        // Apply answers what the commit did.
        ERROR_acknowledge(failure);
        return status;
    }
    const Routing::QuickPathBuilder::GoalPoints goals = builder->GetGoalPoints();
    int label = DSS_TEMP_new_label();
    const int count = errors ? errors->GetNumber() : 0;
    for (int i = 0; i < count; ++i) {
        const ErrorInfo* entry = errors->GetErrorInfo(i);
        const int code = entry ? entry->GetCode() : 0;
        if (code == 0)
            continue;
        const tag_t object = entry->GetObject();
        // An entry on the builder concerns no single goal, so there is nothing to light. The
        // display is closed, the entries after it are not shown, and the code goes to the caller.
        if (object == builder->Tag()) {
            EndErrorDisplay();
            return code;
        }
        const UString text = HostErrorText(code, ROUTE_ERR_GENERAL);
        // Removes what the previous entry drew and lit, so that only the goals of the current
        // error stand out while its text is shown.
        DSS_TEMP_delete_by_label(label);
        UnhighlightPoints();
        // Each entry's drawing under a label of its own: the label is closed for the report, and
        // what a later entry drew outside it would stay shown over the entries after it.
        if (i > 0)
            label = DSS_TEMP_new_label();
        if (code == kUnreachableGoalCode) {
            HighlightPoint(object);
        } else if (code == kUnjoinableGoalsCode) {
            HighlightPoint(object);
            // The entry names only the first goal of the pair; its partner is the next one in path
            // order. With goals A, B and C, an entry on B lights B and C and draws the line
            // between them. Writing k + 1 < size keeps the loop from running on an empty list,
            // where size - 1 would wrap round.
            for (std::size_t k = 0; k + 1 < goals.tags.size(); ++k) {
                if (goals.tags[k] != object)
                    continue;
                const tag_t next = goals.tags[k + 1];
                HighlightPoint(next);
                Math::Point3 ends[2];
                ES_ask_coordinates_of_point(object, &ends[0]);
                ES_ask_coordinates_of_point(next, &ends[1]);
                DSS_TEMP_display_polyline(ends, 2, kWorkContext);
                break;
            }
        }
        DSS_TEMP_end_label();
        try {
            TSERR_report_error(text.c_str(), code);
        } catch (const std::exception& raised) {
            // The report of one error failing leaves the others to be reported.
            Error::Exception failure = Error::Severe::Convert(raised);
            failure.SetFileLine(kStem, kReportErrorLine);
            ERROR_acknowledge(failure);
        }
    }
    EndErrorDisplay();
    return status;
}

// Both ways out of the error loop in on_apply end here, so no drawing or highlight outlives the
// report.
void QuickPathUI::EndErrorDisplay() {
    // The label is open still when no entry was shown under it.
    DSS_TEMP_end_label();
    DSS_TEMP_erase_temp_display(0);
    UnhighlightPoints();
}

void QuickPathUI::reactivate() {
    UICOMP::reactivate();
    // The stock is refreshed before the blocks below are validated, because the stock block shows
    // its fields by what the builder holds.
    if (Routing::QuickPathBuilder* builder = GetRoutingBuilder()) {
        tag_t stockTag = NULL_TAG;
        RaiseIfFailed(QuickPathJournal()->GetStockBuilder(builder, &stockTag), kStem, __LINE__,
                      "Get stock builder");
        if (auto* stock = dynamic_cast<Routing::PathStockBuilder*>(TAG_ask_pointer_of_tag(stockTag)))
            RaiseIfFailed(PathStockBuilderJournal()->RefreshStock(stock), kStem, __LINE__, "Refresh stock");
    }
    m_stockSettings->ValidateSensitivity();
    m_pathSettings->ValidateSensitivity();
}

// The popup entries come from the list helper. Once implement_destroy has cleared the link, the
// count is 0.
int QuickPathUI::ask_num_popup_items() {
    return m_pointListHelper ? m_pointListHelper->AskNumPopupItems(UIFW_ask_uifw()->ask_popup_item()) : 0;
}

int QuickPathUI::ask_popup_items(DYN_POP_item_s* items) {
    return m_pointListHelper ? m_pointListHelper->AskPopupItems(UIFW_ask_uifw()->ask_popup_item(), items) : 0;
}

void QuickPathUI::implement_ask_properties(UI::FW::PropertyList& properties) {
    if (m_pointListHelper)
        m_pointListHelper->AskProperties(this, properties);
}

void QuickPathUI::implement_set_property(const UI::FW::Property& property) {
    if (m_pointListHelper)
        m_pointListHelper->SetProperty(property);
}

void QuickPathUI::implement_destroy() {
    if (StockOffsetPointCompListHelper* helper = m_pointListHelper) {
        // The link is cleared before the helper is deleted, so the null tests in the popup and
        // property methods hold from here on.
        SetPointListHelper(nullptr);
        OM_delete_object(helper->Tag());
    }
    // The extension lengths went to the builder as values: the expressions served the rows only.
    for (tag_t expression : std::exchange(m_madeExpressions, {})) {
        // An expression may already have gone from the part, so its tag is looked up first. The
        // exchange has emptied the member list, so a second run would find nothing left to delete.
        if (OM::ObjectOfTag(expression))
            ExpressionJournal()->DeleteExpression(CONTEXT_ask_work_part(), expression);
    }
}

} // namespace Velt::RoutingUI
