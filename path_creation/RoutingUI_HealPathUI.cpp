/*
 * Runs a dialog that joins one start object to one or more end objects with a healing path, made
 * of straight segments or of a spline. A preview computes the positions for each end, draws them
 * as temporary graphics and stores whether OK may be pressed. Apply computes the positions again
 * and chooses a creation routine by curve type and by whether the work part's solver is active.
 * The child blocks hold the input; the display label, the preview flag and the lists of made
 * expressions and directions are shared between the methods.
 */
#include "RoutingUI_HealPathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/Construction.hpp"
#include "geom/Curve.hpp"
#include "geom/Display.hpp"
#include "geom/Displayable.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Topology.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "part/XformCollection.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/HealPath.hpp"
#include "routing/HealPositions.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "ui/UIError.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <exception>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_HealPathUI";
// The places the host's error reports name for the dialog's own raises.
constexpr int kUnableToCreateRcpLine = 646;
constexpr int kNoLinearPathBuilderLine = 1131;
constexpr int kConstraintSolverLinesLine = 1172;
constexpr int kNoLinearPathBuilderCode = 1525296;

// Coordinate contexts for CONTEXT_adjust_point and the temporary graphics. The computed positions
// are treated as work-context points and have to be converted wherever a call takes display
// coordinates.
constexpr int kDisplayContext = 3;
constexpr int kWorkContext = 4;
constexpr int kMarkerKind = 1;
// The parameter span of a closed circle, against which CreateExtensionDirection measures an arc's
// limits.
constexpr double kFullCircle = 2.0 * Math::Pi;

// Whether the stock group and the settings group were expanded at the last Apply; the next
// Heal Path opens them so.
bool s_stockGroupExpanded = false;
bool s_settingsGroupExpanded = false;

// The positions of one end, freed on every way out.
struct Positions {
    int count = 0;
    double* values = nullptr;
    Positions() = default;
    // A copy would hold the same pointer and free the array a second time.
    Positions(const Positions&) = delete;
    Positions& operator=(const Positions&) = delete;
    ~Positions() { SM_free(values); }
    // Coordinates lie flat, three per point: At(2) reads values[6], values[7] and values[8]. The
    // index is not checked, so the caller keeps it below count.
    Math::Point3 At(int i) const { return {values[3 * i], values[3 * i + 1], values[3 * i + 2]}; }
};

template <class Facade> Facade* Journal(const char* name) { return JAM::GetInterface<Facade>(name); }

JAM::BuilderInterface* BuilderJournal() { return Journal<JAM::BuilderInterface>("Builder"); }
JAM::DisplayableObjectInterface* DisplayJournal() {
    return Journal<JAM::DisplayableObjectInterface>("DisplayableObject");
}

// A failed type query counts as no curve, and DetermineCreationParameter then answers 0.
bool IsCurve(tag_t object) {
    int type = 0;
    if (RM_ask_entity_type(object, &type) != 0)
        return false;
    return type == EntityType::Line || type == EntityType::Arc || type == EntityType::Spline;
}

// Callers pass picks of various kinds here; a query that fails answers false and raises nothing.
bool IsCircularEdge(tag_t object) {
    int type = 0;
    return PX_edge_ask_type(object, &type) == 0 && type == PX_EDGE_TYPE_CIRCULAR;
}

// The port's extension length, or its back extension when the end was flipped.
double PortExtension(tag_t port, bool reversed) {
    double length = 0.0;
    if (reversed)
        ROUTE_ask_port_back_extension(port, &length);
    else
        ROUTE_ask_port_extension_length(port, &length);
    return length;
}

// Where an end at a port lies and which way it leaves: the engaged position and the align vector
// in context (the reduced library takes the port's own position and alignment).
Math::Point3 PortPosition(tag_t port) {
    Math::Point3 at;
#ifdef VOXA_REDUCED_BUILD
    ES_ROUTE_ask_port_position(port, &at);
#else
    ROUTE_ask_port_engaged_position(port, &at);
#endif
    return at;
}

Math::Vector3 PortDirection(tag_t port) {
    Math::Vector3 align;
#ifdef VOXA_REDUCED_BUILD
    ES_ROUTE_ask_port_align_vector(port, &align);
#else
    Routing::GetAlignVectorInContext(port, &align);
#endif
    return align;
}

#ifndef VOXA_REDUCED_BUILD
// The Extension field of a block gives up the keyboard focus.
void ReleaseFocus(UICOMP* block, UICOMP_linear_dim* extension) {
    UIFW_uifw* framework = block->ask_framework();
    UICOMP* focused = framework ? framework->ask_focus() : nullptr;
    // The focus may sit on the field itself or on the value block inside it, so both are compared.
    // Focus held by another block stays where it is.
    if (focused && (focused == extension || focused == extension->ask_value_block()))
        framework->set_focus(nullptr);
}
#endif

// Destroys a builder the dialog made on every way out.
struct OwnedBuilder {
    JAX_BUILDER* builder;
    explicit OwnedBuilder(JAX_BUILDER* made) : builder(made) {}
    OwnedBuilder(const OwnedBuilder&) = delete;
    OwnedBuilder& operator=(const OwnedBuilder&) = delete;
    // A null builder is accepted and nothing is destroyed for it.
    ~OwnedBuilder() {
        if (builder)
            BuilderJournal()->Destroy(builder);
    }
};

// Takes the model back to where it was when made if the scope is left by an exception, and
// keeps what was done otherwise. Everything a step makes or changes before it fails (expressions,
// directions, transforms, attachments, solver locks) goes with it.
class UndoOnFailure {
public:
    UndoOnFailure()
        : m_mark(UNDO_set_mark(UNDO_invisible, "Heal Path")), m_raised(std::uncaught_exceptions()) {}
    UndoOnFailure(const UndoOnFailure&) = delete;
    UndoOnFailure& operator=(const UndoOnFailure&) = delete;
    ~UndoOnFailure() {
        // More exceptions in flight than at construction means that this scope is being unwound.
        // Comparing with the stored number, not with zero, matters when the object is made during
        // another unwinding: made with 1 in flight and left with 1, the work is kept; left with 2,
        // it is undone.
        if (std::uncaught_exceptions() > m_raised)
            UNDO_undo_to_mark(m_mark);
        // The mark is deleted on both ways out, and only after the undo, which still needs it.
        UNDO_delete_mark(m_mark);
    }

private:
    int m_mark;
    int m_raised;
};

// Releases a heal-path data object on every way out.
struct ReleasedHealPathData {
    JAM::HealPathInterface* healPath;
    // CreateSpline lets the host write into this field through a reference, so the tag belongs to
    // this holder from the moment it is filled. While it is null there is nothing to release.
    tag_t data = NULL_TAG;
    explicit ReleasedHealPathData(JAM::HealPathInterface* releasing) : healPath(releasing) {}
    ReleasedHealPathData(const ReleasedHealPathData&) = delete;
    ReleasedHealPathData& operator=(const ReleasedHealPathData&) = delete;
    ~ReleasedHealPathData() {
        if (data != NULL_TAG)
            healPath->Release(data);
    }
};

} // namespace

// Init ends with the four child blocks in place. The methods below use them through their getters
// without a null check, so both builds have to provide all four: one sets them from factories, the
// other through create_tree.
void HealPathUI::implement_init(void*) {
    set_title("Heal Path");
    set_properties_from_memory(true);
#ifdef VOXA_REDUCED_BUILD
    SetStartOfPath(PathEndUIFactory::Create());
    SetEndOfPath(PathMultiEndUIFactory::Create());
    SetPathStockPreference(PathStockPreferenceFactory::Create());
    SetHealPathSettings(HealPathSettingsUIFactory::Create());
#else
    create_tree(false);
#endif
}

#ifdef VOXA_REDUCED_BUILD
// The reduced dialog leaves the stock block and the end blocks' curve type as they open.
void HealPathUI::set_default_configuration() {
    GetHealPathSettings()->set_group_expanded_state(s_settingsGroupExpanded);
    set_reset_visibility(false);
}
#else
// The children configure themselves after init (their options and groups), so the dialog's
// part of their set-up comes after theirs.
void HealPathUI::set_default_configuration() {
    PathStockPreference* stock = GetPathStockPreference();
    stock->set_group_expanded_state(s_stockGroupExpanded);
    stock->HideAssignStockMethod(PathStockPreference::DefaultStock);
    stock->SetSpecifyItemMode(kStockItemMode);
    HealPathSettingsUI* settings = GetHealPathSettings();
    settings->set_group_expanded_state(s_settingsGroupExpanded);
    // Both end blocks start with the curve type that the settings block opened with; update passes
    // on later changes.
    GetStartOfPath()->SetCurveSettingsType(settings->GetCurveType());
    GetEndOfPath()->SetCurveSettingsType(settings->GetCurveType());
    set_reset_visibility(false);
}
#endif

OM::UpdateResult HealPathUI::update() {
    HealPathSettingsUI* settings = GetHealPathSettings();
    PathEndUI* start = GetStartOfPath();
    PathMultiEndUI* end = GetEndOfPath();
    if (ask_event(settings)) {
        start->SetCurveSettingsType(settings->GetCurveType());
        end->SetCurveSettingsType(settings->GetCurveType());
    }
#ifndef VOXA_REDUCED_BUILD
    // The reduced dialog previews only when asked whether OK is allowed.
    if (ask_event(start)) {
        // A pick at the start releases the field of the end, and a pick at the end releases that
        // of the start. The field belonging to the block just picked in keeps its focus.
        ReleaseFocus(this, end->GetExtension());
        // Unless exactly one start object is picked, GetStartObject gives NULL_TAG and the stock
        // builder is left with the start object it already had.
        if (const tag_t object = GetStartObject(); object != NULL_TAG)
            PathStockBuilderJournal()->SetStartObject(GetPathStockPreference()->GetRoutingBuilder(), object);
    }
    if (ask_event(end))
        ReleaseFocus(this, start->GetExtension());
    GetPathStockPreference()->ValidateSensitivity();
    Preview();
#endif
    return OM::UpdateResult(0);
}

void HealPathUI::RemovePreview() {
    // Label 0 stands for no preview, so a second call, or a call before the first preview, deletes
    // nothing.
    if (GetDisplayLabel() > 0)
        DSS_TEMP_delete_by_label(GetDisplayLabel());
    SetDisplayLabel(0);
}

void HealPathUI::ShowPositionError(int status) {
    char text[ERROR_MESSAGE_SIZE] = "";
    UIERROR_decode_error(UIERROR_ROUTING_GROUP, status, text);
    const char* lines[] = {text};
    mtErrorDialog("ZK/Routing", lines, 1, false, nullptr);
}

// Each way out of this method sets the validity flag, since okay answers from it. The old graphics
// are removed before a new label is opened, so that one label covers one preview.
void HealPathUI::Preview() {
    PathEndUI* start = GetStartOfPath();
    PathMultiEndUI* end = GetEndOfPath();
    // A preview needs a pick at both ends and extensions of zero or more. Otherwise OK is refused
    // and no positions are computed.
    if (!start->HasSelectionBeenMade() || !end->HasSelectionBeenMade() ||
        start->GetExtension()->ask_value() < 0.0 || end->GetExtension()->ask_value() < 0.0) {
#ifdef VOXA_REDUCED_BUILD
        // The refresh takes away what an earlier preview drew.
        DSS_REFRSH_refresh_display();
        SetDisplayLabel(0);
#else
        // What an earlier preview drew no longer shows the picks.
        RemovePreview();
#endif
        SetValidPreview(false);
        return;
    }
    DSS_REFRSH_refresh_display();
    RemovePreview();
    // What is drawn until DSS_TEMP_end_label is collected under this label, which lets
    // RemovePreview delete the markers and lines of all ends together.
    SetDisplayLabel(DSS_TEMP_new_label());
    // In the full build one failing end refuses OK, yet the loop goes on: if the second of three
    // ends fails, its error is shown and the first and third are still drawn.
    bool valid = true;
    try {
        const tag_t startObject = GetStartObject();
        HostTagArray ends;
        const int endCount = end->GetSelection()->flatten(&ends.items);
        for (int i = 0; i < endCount; ++i) {
            Positions positions;
            const int status =
                CalculatePositions(startObject, ends.items[i], &positions.count, &positions.values);
#ifdef VOXA_REDUCED_BUILD
            // The reduced dialog draws what it found, in the display's context, and leaves an end
            // without positions to Apply to report.
            if (status != 0)
                continue;
            // The conversion works on copies, so the computed array keeps its work-context
            // coordinates.
            std::vector<Math::Point3> shown;
            for (int k = 0; k < positions.count; ++k) {
                Math::Point3 at = positions.At(k);
                CONTEXT_adjust_point(kWorkContext, kDisplayContext, &at, &at);
                shown.push_back(at);
            }
            DSS_TEMP_display_markers(shown.data(), positions.count, kMarkerKind, kDisplayContext);
            // A single position gets its marker but no line.
            if (positions.count >= 2)
                DSS_TEMP_display_polyline(shown.data(), positions.count, kDisplayContext);
#else
            if (status != 0) {
                valid = false;
                ShowPositionError(status);
                continue;
            }
            // Reads the flat array of doubles as points. This holds only while Point3 is exactly
            // three doubles in x, y, z order without padding.
            const auto* points = reinterpret_cast<const Math::Point3*>(positions.values);
            DSS_TEMP_display_markers(points, positions.count, kMarkerKind, kWorkContext);
            if (positions.count >= 2)
                DSS_TEMP_display_polyline(points, positions.count, kWorkContext);
#endif
        }
    } catch (...) {
        // The label is closed before the exception travels on, so that later temporary graphics do
        // not join this preview. What was already drawn stays under the stored label until the
        // next RemovePreview.
        DSS_TEMP_end_label();
        SetValidPreview(false);
        throw;
    }
    DSS_TEMP_end_label();
    SetValidPreview(valid);
}

bool HealPathUI::okay() {
    // The reduced dialog draws its preview when the framework asks whether OK is allowed.
    VOXA_REDUCED_ONLY(Preview();)
    return GetValidPreview();
}

// Turns the two ends into the points of the healing path, in work coordinates. The outputs are
// reset before the first return, so a refused end leaves count 0 and a null pointer. On success
// the caller owns the array; the Positions holder frees it with SM_free. The start's place,
// direction and length come from its Extension field, and the start tag itself is needed only for
// the Intersection follow-up.
int HealPathUI::CalculatePositions(tag_t start, tag_t end, int* count, double** positions) {
    *count = 0;
    *positions = nullptr;
    int type = 0;
    // A whole component is refused with a code of its own. GetEndObjects already drops components
    // on Apply, so this answer is met in the preview, which walks the raw selection.
    if (RM_ask_entity_type(end, &type) == 0 && type == EntityType::Component)
        return ComponentEndCode;
    UICOMP_linear_dim* startExtension = GetStartOfPath()->GetExtension();
    const Math::Point3 startOrigin = startExtension->ask_origin();
    const Math::Vector3 startDirection = startExtension->ask_orientation();
    const double startLength = startExtension->ask_value();

    PathMultiEndUI* endBlock = GetEndOfPath();
    Math::Point3 endOrigin;
    Math::Vector3 endDirection;
    // The end block has a single Extension field, which can describe one end only. With several
    // ends picked, each one supplies its own position and direction as a port.
    if (endBlock->NumberSelected() == 1) {
        endOrigin = endBlock->GetExtension()->ask_origin();
        endDirection = endBlock->GetExtension()->ask_orientation();
    } else {
        endOrigin = PortPosition(end);
        endDirection = PortDirection(end);
    }
    const double endLength = EndExtension(end);

    const int method = GetHealPathSettings()->GetHealType();
    const int status = ROUTE_ask_heal_pos(method, &startOrigin, &endOrigin, &startDirection, &endDirection,
                                          startLength, endLength, count, positions);
    // The follow-up receives the count and the pointer by value: it can move points within the
    // array but cannot add or drop any.
    if (status == 0 && method == HealPathSettingsUI::Intersection) {
        const tag_t objects[2] = {start, end};
        ROUTE_modify_intersect_pos(objects, *count, *positions);
    }
    return status;
}

// The field's length applies to a single end, or to all ends when the override is on; otherwise
// each port supplies its own. For ports with lengths 10, 20 and 30 and a field value of 15, the
// override gives 15 three times, and without it the results are 10, 20 and 30, or the ports' back
// extensions when the end is flipped.
double HealPathUI::EndExtension(tag_t end) {
    PathMultiEndUI* endBlock = GetEndOfPath();
    if (endBlock->NumberSelected() == 1 || endBlock->GetOverrideIndividualExtensions()->ask_value())
        return endBlock->GetExtension()->ask_value();
    return PortExtension(end, endBlock->IsExtensionReversed());
}

// Has to choose between field and port by the same test as CalculatePositions. If the two
// differed, the path would be created with an end direction and place that do not belong to the
// computed positions.
void HealPathUI::EndDirectionAndPosition(tag_t end, Math::Vector3* direction, Math::Point3* position) {
    PathMultiEndUI* endBlock = GetEndOfPath();
    if (endBlock->NumberSelected() == 1) {
        *direction = endBlock->GetExtension()->ask_orientation();
        *position = endBlock->GetExtension()->ask_origin();
    } else {
        *direction = PortDirection(end);
        *position = PortPosition(end);
    }
}

int HealPathUI::on_apply() {
    DSS_REFRSH_refresh_display();
    // The label is forgotten here, not deleted as in RemovePreview, so a later RemovePreview finds
    // nothing to do.
    SetDisplayLabel(0);
    const tag_t start = GetStartObject();
    const tag_t workPart = CONTEXT_ask_work_part();
    const bool lines = GetHealPathSettings()->GetCurveType() == HealPathSettingsUI::Lines;
    // The statuses are combined bit by bit, so a caller can rely on zero or nonzero but not on the
    // value: failures 1 and 4 would come out as 5.
    int result = 0;
    // Each end gets its own path from the same start. An end whose positions fail is reported and
    // the loop goes on, whereas an exception from a creation routine leaves the method at once,
    // before the picks are cleared and the group states remembered.
    for (const tag_t end : GetEndObjects()) {
        const double extension = EndExtension(end);
        Math::Vector3 direction;
        Math::Point3 position;
        EndDirectionAndPosition(end, &direction, &position);
        Positions positions;
        const int status = CalculatePositions(start, end, &positions.count, &positions.values);
#ifdef VOXA_REDUCED_BUILD
        // The spline goes through the segment manager whatever the solver, and does not use the
        // positions: it is built even for an end whose positions failed.
        if (!lines) {
            if (status != 0)
                ShowPositionError(status);
            // The single bar evaluates both sides, so CreateSpline runs even with a nonzero
            // status. A logical or would skip it.
            result |= status | CreateSpline(start, end, position, extension);
            continue;
        }
#endif
        if (status != 0) {
            ShowPositionError(status);
            result |= status;
            continue;
        }
        // With the solver active the path is made by filling and committing a builder; without it
        // the control points and segments are made directly. Only CreateSpline reports through a
        // status that goes into result; the other routines raise on failure.
        const bool solver = ROUTE_is_qtr3_active(workPart);
#ifndef VOXA_REDUCED_BUILD
        if (!lines && solver)
            CreateQTR3Spline(end, positions.count, positions.values, extension);
        else if (!lines)
#else
        if (!lines)
#endif
            result |= CreateSpline(start, end, position, extension);
        else if (solver)
            CreateQTR3Lines(end, positions.count, positions.values);
        else
            CreateLines(end, position, positions.count, positions.values);
    }
    GetStartOfPath()->GetSelection()->remove_all();
    GetEndOfPath()->GetSelection()->remove_all();
    // Nothing is picked now: OK and Apply wait for a new preview.
    SetValidPreview(false);
    s_stockGroupExpanded = GetPathStockPreference()->ask_group_expanded_state();
    s_settingsGroupExpanded = GetHealPathSettings()->ask_group_expanded_state();
    return result;
}

int HealPathUI::on_okay() { return on_apply(); }

int HealPathUI::on_cancel() {
    DSS_REFRSH_refresh_display();
    SetDisplayLabel(0);
    return UICOMP::on_cancel();
}

// Takes away graphics that a last preview left under its label. After Cancel the label is already
// 0 and nothing is deleted.
void HealPathUI::implement_destroy() { RemovePreview(); }

// Tells at which end of a curve the point lies: 0 for the curve's start, 1 otherwise. Only the
// start is compared. For a line from (0,0,0) to (10,0,0) and a tolerance of 0.01, the point
// (0,0,0) gives 0 and (10,0,0) gives 1, as would any point farther than 0.01 from the start.
// Objects that are no curves give 0.
int HealPathUI::DetermineCreationParameter(tag_t object, const Math::Point3& point) {
    if (!IsCurve(object))
        return 0;
    CurveEvaluator reader(object);
    double limits[2] = {0.0, 0.0};
    EVC_ask_curve_limits(reader.evaluator, limits);
    Math::Point3 curveStart;
    EVC_evaluate_unit_vectors(reader.evaluator, limits[0], &curveStart, nullptr, nullptr, nullptr);
    // The evaluated point is brought from display to work coordinates, those of the given point;
    // otherwise the distance would compare two different systems.
    CONTEXT_adjust_point(kDisplayContext, kWorkContext, &curveStart, &curveStart);
    return Math::Distance(curveStart, point) > ROUTE_ask_length_tolerance() ? 1 : 0;
}

// Places a control point at each position and joins neighbours with segments. A point gets its
// elbow or corner only after the segment that follows it exists. Three positions run as: first
// point, second point, segment between them, elbow on the first, third point, second segment,
// elbow on the second, and after the loop the elbow on the third.
void HealPathUI::CreateLines(tag_t end, const Math::Point3& endPosition, int count, double* positions) {
    const tag_t start = GetStartObject();
    const int p0 = DetermineCreationParameter(start, GetStartOfPath()->GetExtension()->ask_origin());
    const int p1 = DetermineCreationParameter(end, endPosition);
    Routing::PathStockBuilder* stockBuilder = GetPathStockPreference()->GetRoutingBuilder();
    const Routing::LinearPathSettings* settings =
        GetHealPathSettings()->GetLinearPathSettings()->GetRoutingBuilder();
    // Missing settings count as no lock, and all points are then placed by coordinates.
    const bool lock = settings && settings->LockToSelectedObject();
    const tag_t workPart = CONTEXT_ask_work_part();
    auto* collection = Journal<Routing::ControlPointCollectionInterface>("Routing.ControlPointCollection");

    tag_t previous = NULL_TAG;
    for (int i = 0; i < count; ++i) {
        const Math::Point3 at{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        int found = 0;
        tag_t controlPoint = NULL_TAG;
        int status = 0;
        // With the lock set, the outer positions are made on the picked objects and the inner ones
        // stay free: of four positions, indexes 0 and 3 go on objects, 1 and 2 are placed by
        // coordinates. A lone position counts as the start.
        if ((i == 0 || i == count - 1) && lock) {
            const tag_t object = i == 0 ? start : end;
#ifndef VOXA_REDUCED_BUILD
            if (IsCircularEdge(object)) {
                const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
                // Without an application view merging is taken as on, the same value that the
                // other two creation calls pass as a constant.
                const bool merge = !view || ROUTE_ask_app_view_merge_dup_rcps(view);
                status = collection->CreateControlPointOnCircularEdge(
                    workPart, object, JAUTL_ROUTE_RCPC_convert_LGL_to_CE(merge), &found, &controlPoint);
            } else
#endif
            {
                status = collection->CreateControlPointOnObject(workPart, object, i == 0 ? p0 : p1,
                                                                JAUTL_ROUTE_RCPC_convert_LGL_to_CE(true),
                                                                &found, &controlPoint);
            }
        } else {
            Math::Point3 inDisplay;
            // The converted point goes into a separate variable, because the error text below
            // still reports the work coordinates.
            CONTEXT_adjust_point(kWorkContext, kDisplayContext, &at, &inDisplay);
            status = collection->CreateControlPoint(
                workPart, inDisplay, JAUTL_ROUTE_RCPC_convert_LGL_to_CE(true), &found, &controlPoint);
        }
        // A null control point fails even when the status is zero, and BadObjectCode is raised for
        // it. The steps below can therefore count on a real tag.
        if (controlPoint == NULL_TAG || status != 0)
            ERROR_raise(kStem, kUnableToCreateRcpLine, status != 0 ? status : Geom::BadObjectCode,
                        "Unable to create RCP at (%g,%g,%g)", at.x, at.y, at.z);
        // A control point that was found, not made, is already in the model and needs neither a
        // redraw nor a log entry.
        if (!JAUTL_ROUTE_RCPC_convert_FE_to_LGL(found)) {
            DisplayJournal()->RedisplayObject(controlPoint);
            ROUTE_log_concurrent(controlPoint);
        }
        if (previous != NULL_TAG) {
            // Neighbouring positions may resolve to the same existing control point. No segment is
            // made from a point to itself, but the loop carries on from that point.
            if (previous != controlPoint) {
                tag_t segment = NULL_TAG;
                RaiseIfFailed(CP__create_segment_thru_rcps(previous, controlPoint, &segment), kStem, __LINE__,
                              "Create segment");
                RaiseIfFailed(
                    PathStockBuilderJournal()->AssignStockToSegments(stockBuilder, 1, &segment, nullptr),
                    kStem, __LINE__, "Assign stock");
                // Has to follow the stock assignment, because the line font is chosen by whether
                // the segment has stock.
                FixupLineFont(segment);
            }
            AssignElbowOrCorner(previous);
        }
        previous = controlPoint;
    }
    // The loop handles a point when it reaches the next one, so the last is still open here. With
    // no positions at all, previous is null and nothing is assigned.
    if (previous != NULL_TAG)
        AssignElbowOrCorner(previous);
}

// The default elbow comes first and the corner is the fallback. The corner is used when elbows are
// switched off, or when the assignment succeeds but yields no elbow; a failing assignment raises.
// With both options off the control point is left as it is.
void HealPathUI::AssignElbowOrCorner(tag_t controlPoint) {
    const Routing::LinearPathSettings* settings =
        GetHealPathSettings()->GetLinearPathSettings()->GetRoutingBuilder();
    if (!settings)
        return;
    if (settings->AssignDefaultElbow()) {
        tag_t elbow = NULL_TAG;
        RaiseIfFailed(Journal<Routing::ControlPointInterface>("Routing.ControlPoint")
                          ->AssignDefaultElbow(controlPoint, &elbow),
                      kStem, __LINE__, "Assign default elbow");
        if (elbow != NULL_TAG)
            return;
    }
    if (settings->AssignDefaultCorner()) {
        ROUTE_corner_pref_s corner;
        RaiseIfFailed(ROUTE_ask_prefs_corner_pref(&corner), kStem, __LINE__, "Ask corner preference");
        RaiseIfFailed(JAUTL_ROUTING_CORNER_assign(controlPoint, &corner), kStem, __LINE__, "Assign corner");
    }
}

void HealPathUI::FixupLineFont(tag_t segment) {
    JAM::DisplayableObjectInterface* display = DisplayJournal();
    if (ROUTE_is_object_in_logical_part(segment)) {
        // Preset to null so that an end the query leaves unfilled is skipped by the loop below.
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        Journal<Routing::SegmentInterface>("Routing.ISegment")
            ->AskEndControlPoints(segment, &ends[0], &ends[1]);
        for (const tag_t end : ends) {
            if (end != NULL_TAG)
                display->RedisplayObject(end);
        }
        int stockCount = 0;
        HostTagArray stocks;
        ES_ROUTE_ask_segment_stock(segment, &stockCount, &stocks.items);
        if (stockCount > 0)
            display->SetLineFont(segment, 1);
    }
    // The redraw comes after the font change so that the segment appears with its new font.
    display->RedisplayObject(segment);
    // Stock that is not brought up to date would be reported as laid while it is not.
    RaiseIfFailed(RouteManagerJournal()->UpdateSegmentStock(CONTEXT_ask_work_part(), 1, &segment), kStem,
                  __LINE__, "Update segment stock");
}

// Packs both ends' places, directions, lengths and flip states into a data object and has the
// segment manager make the spline from it. Each step runs only while status is zero, so the first
// failure falls through to a single message and is returned to on_apply. Failures while assigning
// or updating stock raise instead.
int HealPathUI::CreateSpline(tag_t start, tag_t end, const Math::Point3& endPosition, double endExtension) {
    UICOMP_linear_dim* startExtension = GetStartOfPath()->GetExtension();
    const int p0 = DetermineCreationParameter(start, startExtension->ask_origin());
    const int p1 = DetermineCreationParameter(end, endPosition);
    const Math::Point3 startOrigin = startExtension->ask_origin();
    const Math::Vector3 startDirection = startExtension->ask_orientation();
    Math::Vector3 endDirection;
    // Only the direction is wanted from the helper; the position already came in as endPosition,
    // which on_apply took from the same helper.
    Math::Point3 unused;
    EndDirectionAndPosition(end, &endDirection, &unused);

    const tag_t workPart = CONTEXT_ask_work_part();
    auto* segments = Journal<JAM::SegmentManagerInterface>("Routing.SegmentManager");
    auto* healPath = Journal<JAM::HealPathInterface>("Routing.HealPath");
    const int splineMethod =
        GetHealPathSettings()->GetSplinePathSettings()->GetCreateSplineByOption()->ask_value();
    // The data object is the dialog's to release whether or not the spline was made from it.
    ReleasedHealPathData released(healPath);
    tag_t& data = released.data;
    int status = segments->CreateHealPathData(workPart, &data);
    tag_t segment = NULL_TAG;
    if (status == 0)
        status = healPath->SetHealPathData(
            data, startOrigin, endPosition, startDirection, endDirection, p0, p1, startExtension->ask_value(),
            endExtension, GetStartOfPath()->IsExtensionReversed(), GetEndOfPath()->IsExtensionReversed(),
            GetHealPathSettings()->GetHealType(), splineMethod);
    if (status == 0)
        status = segments->CreateHealSplineSegment(workPart, start, end, data, &segment);
    if (status == 0) {
        RaiseIfFailed(PathStockBuilderJournal()->AssignStockToSegments(
                          GetPathStockPreference()->GetRoutingBuilder(), 1, &segment, nullptr),
                      kStem, __LINE__, "Assign stock");
        FixupLineFont(segment);
    }
    if (status != 0) {
        // Kept in a variable because lines points into its text until the dialog returns.
        const UString text = HostErrorText(status);
        const char* lines[] = {"Error creating spline", text.c_str()};
        mtErrorDialog("Heal Path Spline Creation", lines, 2, false, nullptr);
    }
    return status;
}

// Lends the blocks' stock builder and path settings to a temporary linear path builder, feeds it
// the positions and commits it. Before the builder is destroyed it gets its own two objects back.
void HealPathUI::CreateQTR3Lines(tag_t end, int count, double* positions) {
    tag_t made = NULL_TAG;
#ifdef VOXA_REDUCED_BUILD
    // The reduced library makes its builders through the host's direct creation functions.
    const int created = JA_ROUTE_PART_TYPE_create_linear_path_builder(CONTEXT_ask_work_part(), &made);
#else
    const int created = RouteManagerJournal()->CreateLinearPathBuilder(CONTEXT_ask_work_part(), &made);
#endif
    auto* builder = dynamic_cast<Routing::LinearPathBuilder*>(TAG_ask_pointer_of_tag(made));
    if (created != 0 || !builder)
        ERROR_raise(kStem, kNoLinearPathBuilderLine, kNoLinearPathBuilderCode,
                    "Failed to create LinearPathBuilder.");
    LinearPathBuilderCalls* path = LinearPathBuilderJournal();
    Routing::PathStockBuilder* stockBuilder = GetPathStockPreference()->GetRoutingBuilder();
    Routing::LinearPathSettings* settings =
        GetHealPathSettings()->GetLinearPathSettings()->GetRoutingBuilder();
    JAX_BUILDER* keptStock = nullptr;
    Routing::LinearPathSettings* keptSettings = nullptr;
    std::exception_ptr failure;
    try {
        // Both of the builder's own objects are asked for before the setters below replace them;
        // afterwards they could no longer be found to put back.
        RaiseIfFailed(path->AskPathStockBuilder(builder, &keptStock), kStem, __LINE__,
                      "Ask path stock builder");
        RaiseIfFailed(path->AskLinearPathSettings(builder, &keptSettings), kStem, __LINE__,
                      "Ask linear path settings");
        RaiseIfFailed(path->SetPathStockBuilder(builder, stockBuilder), kStem, __LINE__,
                      "Set path stock builder");
        RaiseIfFailed(path->SetLinearPathSettings(builder, settings), kStem, __LINE__,
                      "Set linear path settings");
#ifdef VOXA_REDUCED_BUILD
        RaiseIfFailed(
            JA_ROUTE_LPBSTK_set_StartObject(stockBuilder ? stockBuilder->Tag() : NULL_TAG, GetStartObject()),
            kStem, __LINE__, "JA_ROUTE_LPBSTK_set_StartObject");
#else
        RaiseIfFailed(PathStockBuilderJournal()->SetStartObject(stockBuilder, GetStartObject()), kStem,
                      __LINE__, "Set start object");
#endif
        for (int i = 0; i < count; ++i) {
            const Math::Point3 at{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
            tag_t controlPoint = NULL_TAG;
            RaiseIfFailed(path->AddPreviewControlPoint(builder, at, &controlPoint), kStem, __LINE__,
                          "Add preview control point");
            // The first position is defined by the start object and the last by the end object. Of
            // four positions, indexes 1 and 2 get NULL_TAG. With a single position the start wins
            // and the end is not used.
            const tag_t object = i == 0 ? GetStartObject() : (count >= 2 && i == count - 1 ? end : NULL_TAG);
            RaiseIfFailed(path->SetControlPointDefiningObject(builder, controlPoint, at, object), kStem,
                          __LINE__, "Set control point defining object");
        }
        CommitBuilder(builder, kStem, __LINE__);
    } catch (const std::exception& raised) {
        // The error is held and raised again at the very end, because the lent objects must be
        // detached and the builder destroyed after a failure just as after a commit. The report
        // then names the fixed place set here.
        Error::Exception kept = Error::Severe::Convert(raised);
        kept.SetFileLine(kStem, kConstraintSolverLinesLine);
        failure = std::make_exception_ptr(kept);
    }
    // The builder would end what is attached to it; the blocks' builder and settings are theirs.
    path->SetPathStockBuilder(builder, keptStock);
    path->SetLinearPathSettings(builder, keptSettings);
    BuilderJournal()->Destroy(builder);
    if (failure)
        std::rethrow_exception(failure);
}

#ifndef VOXA_REDUCED_BUILD
// Fills a spline path builder step by step, commits it and assigns stock to the resulting segment.
// A step that reports failure raises, and the scope guards then run in reverse order of
// declaration: the builder is destroyed, the made expressions and directions are deleted, and the
// model goes back to the undo mark. Changing the order of the guards changes that sequence.
void HealPathUI::CreateQTR3Spline(tag_t end, int count, double* positions, double endExtension) {
    UICOMP_linear_dim* startField = GetStartOfPath()->GetExtension();
    double startExtension = startField->ask_value();
    // Declared before the builder so that the builder is gone before the model is taken back.
    const UndoOnFailure undo;
    // The direction and expression helpers append to these members, so each end has to begin with
    // empty lists.
    m_madeExpressions.clear();
    m_madeDirections.clear();
    struct DeleteMadeOnFailure {
        HealPathUI* dialog;
        int raised = std::uncaught_exceptions();
        explicit DeleteMadeOnFailure(HealPathUI* owner) : dialog(owner) {}
        DeleteMadeOnFailure(const DeleteMadeOnFailure&) = delete;
        DeleteMadeOnFailure& operator=(const DeleteMadeOnFailure&) = delete;
        ~DeleteMadeOnFailure() {
            if (std::uncaught_exceptions() > raised) {
                auto* expressions = Journal<JAM::ExpressionCollectionInterface>("ExpressionCollection");
                for (const tag_t expression : dialog->m_madeExpressions)
                    expressions->DeleteExpression(CONTEXT_ask_work_part(), expression);
                for (const tag_t direction : dialog->m_madeDirections)
                    OM_delete_object(direction);
            }
            // After a success the lists alone are emptied and the objects stay in the model.
            dialog->m_madeExpressions.clear();
            dialog->m_madeDirections.clear();
        }
    } const deleteMade(this);
    tag_t made = NULL_TAG;
    const int created =
        RouteManagerJournal()->CreateSplinePathBuilder(CONTEXT_ask_work_part(), NULL_TAG, &made);
    // A builder that was not made would be handed every call below.
    auto* builder =
        CheckCreatedBuilder<Routing::SplinePathBuilder>(created, made, "SplinePathBuilder", kStem, __LINE__);
    const OwnedBuilder owned(builder);
    auto* spline = Journal<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
    SplinePathSettings* splineSettings = GetHealPathSettings()->GetSplinePathSettings();
    const bool byPoints = splineSettings->GetCreateSplineByOption()->ask_value() == 0;
    RaiseIfFailed(spline->SetSplineMethod(builder, byPoints ? Routing::SplinePathBuilder::ByPoints
                                                            : Routing::SplinePathBuilder::ByPoles),
                  kStem, __LINE__, "Set spline method");
    // Two positions are the two ends themselves, with no inner leg ends between them. Were the
    // extensions kept, the loop below would drop index 1 for the start's leg and index 0, which is
    // count - 2, for the end's leg, leaving no points.
    if (count == 2) {
        startExtension = 0.0;
        endExtension = 0.0;
    }
    const double tolerance = ROUTE_ask_length_tolerance();
    // Counts the points really handed over. With six positions and both extensions in use, indexes
    // 1 and 4 are left out, 0, 2, 3 and 5 are added, and this ends at 4. With three positions
    // index 1 is the inner end of both legs, and two points remain.
    int added = 0;
    for (int i = 0; i < count; ++i) {
        // The extension legs are the builder's own: their inner ends are no defining points.
        if ((i == 1 && startExtension > tolerance) || (i == count - 2 && endExtension > tolerance))
            continue;
        const Math::Point3 at{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        int index = 0;
        RaiseIfFailed(spline->AddSplinePosition(builder, at, &index), kStem, __LINE__, "Add defining point");
        ++added;
    }
    const tag_t start = GetStartObject();
    const tag_t workPart = CONTEXT_ask_work_part();
    auto* expressions = Journal<JAM::ExpressionCollectionInterface>("ExpressionCollection");
    // SetSplinePointExtension takes two length expressions, and an end of the spline needs one of
    // them: the start fills the first, the end fills the second. The other gets a new expression
    // of value 0 from here.
    const auto zero = [&] {
        tag_t expression = NULL_TAG;
        RaiseIfFailed(expressions->CreateExpression(workPart, "0", &expression), kStem, __LINE__,
                      "Create expression");
        m_madeExpressions.push_back(expression);
        return expression;
    };
    if (startExtension > tolerance) {
        // An object that yields no direction, such as an open arc, leaves this end without an
        // extension and raises no error.
        if (const tag_t direction =
                CreateExtensionDirection(startField->ask_origin(), startField->ask_orientation(), start)) {
            const tag_t forward = GetExtensionExpression(startField);
            RaiseIfFailed(spline->SetSplinePointExtension(builder, 0, direction, forward, zero()), kStem,
                          __LINE__, "Set spline point extension");
        }
    }
    if (endExtension > tolerance) {
        Math::Vector3 endDirection;
        Math::Point3 endOrigin;
        EndDirectionAndPosition(end, &endDirection, &endOrigin);
        if (const tag_t direction = CreateExtensionDirection(endOrigin, endDirection, end)) {
            const tag_t back = GetExtensionExpression(GetEndOfPath()->GetExtension());
            // The index counts added points, not positions: with six positions and both extensions
            // the last defining point is 3, although its position has index 5.
            RaiseIfFailed(spline->SetSplinePointExtension(builder, added - 1, direction, zero(), back), kStem,
                          __LINE__, "Set spline point extension");
        }
    }
    if (splineSettings->GetLockToSelectedObject()->ask_value()) {
        tag_t first = NULL_TAG, last = NULL_TAG;
        RaiseIfFailed(spline->AskSplineEndControlPoints(builder, &first, &last), kStem, __LINE__,
                      "Ask spline end control points");
        auto* controlPoints = Journal<Routing::ControlPointInterface>("Routing.ControlPoint");
        // Ties one end control point to the picked object. Nothing happens when
        // ROUTE_ask_object_in_work gives no object, when the builder has no control point there,
        // or when the object is itself a segment.
        const auto lock = [&](tag_t object, tag_t controlPoint) {
            const tag_t inWork = ROUTE_ask_object_in_work(object);
            if (inWork == NULL_TAG || controlPoint == NULL_TAG || ROUTE_is_segment(inWork))
                return;
            // The port tests ask the picked object, while the lock and the attachment act on the
            // object in work. A port that is no port-stock port is locked through the solver;
            // other objects are attached to.
            if (ROUTE_is_port(object) && !ROUTE_is_port_stock_port(object)) {
                RaiseIfFailed(ROUTE_qtr3_lock_rcp_to_object(controlPoint, inWork, false), kStem, __LINE__,
                              "Lock control point");
            } else {
                tag_t attached = NULL_TAG;
                RaiseIfFailed(controlPoints->AttachToObject(controlPoint, inWork, &attached), kStem, __LINE__,
                              "Attach control point");
            }
        };
        lock(start, first);
        lock(end, last);
        RaiseIfFailed(spline->SetSplineLockToSelected(builder, true), kStem, __LINE__,
                      "Set lock to selected");
    }
    RaiseIfFailed(spline->SetSplineCreateTangency(builder, splineSettings->GetCreateTangency()->ask_value()),
                  kStem, __LINE__, "Set create tangency");
    CommitBuilder(builder, kStem, __LINE__);
    tag_t segment = NULL_TAG;
    // Asked for after the commit, so that the stock is assigned to the finished spline's segment.
    RaiseIfFailed(spline->AskSplineSegment(builder, &segment), kStem, __LINE__, "Ask spline segment");
    RaiseIfFailed(PathStockBuilderJournal()->AssignStockToSegments(
                      GetPathStockPreference()->GetRoutingBuilder(), 1, &segment, nullptr),
                  kStem, __LINE__, "Assign stock");
}
#endif

// Makes the direction in which an extension leg leaves the object. A closed circle or circular
// edge gives its axis; an open arc or an entity of type Solid that is no circular edge gives
// NULL_TAG, which callers take as no extension; other objects get a fixed direction from origin
// and vector. What is made here is also listed in m_madeDirections, from which CreateQTR3Spline
// deletes after a failure.
tag_t HealPathUI::CreateExtensionDirection(const Math::Point3& origin, const Math::Vector3& vector,
                                           tag_t object) {
    const tag_t workPart = CONTEXT_ask_work_part();
    auto* directions = Journal<JAM::DirectionCollectionInterface>("DirectionCollection");
    const auto fixed = [&] {
        tag_t direction = NULL_TAG;
        RaiseIfFailed(directions->CreateFixedDirection(workPart, origin, vector, &direction), kStem, __LINE__,
                      "Create direction");
        m_madeDirections.push_back(direction);
        return direction;
    };
    const tag_t inWork = ROUTE_ask_object_in_work(object);
    // Without an object in work there is nothing to define an axis on, so the given origin and
    // vector are used as they are.
    if (inWork == NULL_TAG)
        return fixed();
    tag_t defining = inWork;
    tag_t xform = NULL_TAG;
    if (OCC_is_occurrence(defining)) {
        RaiseIfFailed(Journal<JAM::XformCollectionInterface>("XformCollection")
                          ->CreateOccurrenceXform(workPart, OCC_ask_part_occurrence(defining), &xform),
                      kStem, __LINE__, "Create transform");
        // Comes after the transform is made, because that needs the occurrence which this line
        // replaces by its prototype.
        defining = OCC_ask_prototype_of_occ(defining);
    }
    // A circle's or circular edge's axis is defined on the object itself (the prototype of an
    // occurrence), so that the transform carries it to where the component shows it.
    const auto alongAxis = [&](int sense) {
        tag_t made = NULL_TAG;
        RaiseIfFailed(directions->CreateAxisDirection(workPart, defining, sense, 0, &made), kStem, __LINE__,
                      "Create direction");
        m_madeDirections.push_back(made);
        return made;
    };
    tag_t direction = NULL_TAG;
    int type = 0;
    RM_ask_entity_type(defining, &type);
    if (type == EntityType::Arc) {
        // The circle as the end sees it, in the work part: its normal and the given vector are
        // compared there.
        CurveEvaluator reader(inWork);
        Math::Point3 centre;
        Math::Vector3 x, y;
        double radius = 0.0, limits[2] = {0.0, 0.0};
        EVC_ask_arc_data(reader.evaluator, &centre, &radius, &x, &y, limits);
        // Only a closed circle passes: limits 0 and 2 pi differ by the full span, while a half
        // circle spans pi and gives no direction.
        if (std::fabs((limits[1] - limits[0]) - kFullCircle) > kMargin)
            return NULL_TAG;
        // The cross product of the circle's axes is its normal. For a normal of (0,0,1), the
        // vector (0,0,1) leaves a difference of length 0 and sense 0, while (0,0,-1) leaves length
        // 2 and sense 1. The test is for equality within tolerance, so a slanted vector also
        // counts as reversed.
        const bool reversed = Math::Norm(Math::Cross(x, y) - vector) > ROUTE_ask_length_tolerance();
        direction = alongAxis(reversed ? 1 : 0);
    } else if (type == EntityType::Solid) {
        if (!IsCircularEdge(defining))
            return NULL_TAG;
        direction = alongAxis(0);
    } else {
        direction = fixed();
    }
    // The transform is set for occurrences only; a direction defined on an object that is no
    // occurrence is returned unmoved.
    if (xform != NULL_TAG && SO_is_so(direction)) {
        tag_t moved = NULL_TAG;
        RaiseIfFailed(directions->CreateTransformedDirection(workPart, direction, xform, 0, &moved), kStem,
                      __LINE__, "Transform direction");
        // The moved direction is listed beside the one it was made from, so that a failure deletes
        // both.
        m_madeDirections.push_back(moved);
        direction = moved;
    }
    return direction;
}

tag_t HealPathUI::GetExtensionExpression(UICOMP_linear_dim* extension) {
    // The formula of the field's expression, or its own value as text without one.
    const UString text = extension->ask_expression_observer()->AskText();
    tag_t expression = NULL_TAG;
    RaiseIfFailed(Journal<JAM::ExpressionCollectionInterface>("ExpressionCollection")
                      ->CreateExpression(CONTEXT_ask_work_part(), text.c_str(), &expression),
                  kStem, __LINE__, "Create expression");
    // Listed so that CreateQTR3Spline can delete it if a later step fails. It is a new expression
    // with the field's text, separate from the field's own.
    m_madeExpressions.push_back(expression);
    return expression;
}

// Answers NULL_TAG unless exactly one object is picked; with two picks it does not fall back to
// the first.
tag_t HealPathUI::GetStartObject() {
    PathEndUI* start = GetStartOfPath();
    if (start->NumberSelected() != 1)
        return NULL_TAG;
    HostTagArray picked;
    start->GetSelection()->flatten(&picked.items);
    return picked.items ? picked.items[0] : NULL_TAG;
}

// The set drops duplicates and orders the ends by tag value, not by picking order: picks 30, 12,
// 30 come out as 12, 30. Components are left out, since CalculatePositions would refuse them. An
// object whose type query fails is kept and judged later.
std::set<tag_t> HealPathUI::GetEndObjects() {
    HostTagArray picked;
    const int count = GetEndOfPath()->GetSelection()->flatten(&picked.items);
    std::set<tag_t> ends;
    for (int i = 0; i < count; ++i) {
        int type = 0;
        if (RM_ask_entity_type(picked.items[i], &type) == 0 && type == EntityType::Component)
            continue;
        ends.insert(picked.items[i]);
    }
    return ends;
}

} // namespace Velt::RoutingUI
