/*
 * Keeps the blocks of the dialog in step with each other and with the builder that performs the
 * split. implement_init makes the builder, builds the blocks and carries the user's pick into
 * them; later, type_changed lays the blocks out for a subdivision type and update answers the
 * blocks that changed. Both of these go through AttachSegmentToDimensions, which puts the
 * dimensions on the builder's segment before the arrow is placed and the arc length limited. The
 * type and the segment are read from the builder each time, while the last accepted percentages
 * and arc length sit in file-level variables that update falls back on.
 */
#include "RoutingUI_SubdivideSegmentUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/Curve.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Math.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "prefs/PathAppView.hpp"
#include "routing/PathCreation.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SubdivideSegmentBuilder.hpp"
#include "selection/Selection.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <exception>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SubdivideSegmentUI";
// The lines the host's errors name for this dialog: a failed builder creation, an evaluation of
// the last pick that failed.
constexpr int kCreateBuilderLine = 106;
// Both numbers are literals handed to the error reporting, so moving code around in this file does
// not change the line an error reports.
constexpr int kPickEvaluationLine = 418;

// The builder's subdivision types, the dialog's types.
constexpr int kAtPoint = 0;
constexpr int kEqualSegments = 1;
constexpr int kArcLengthSegments = 2;
// The index into both arrays is the subdivision type, so their order must follow the three
// constants above and their lengths must stay equal: ask_types walks both with the size of the
// first.
constexpr const char* kTypeNames[] = {"At Point", "Equal Segments", "Arc Length Segments"};
constexpr const char* kTypeIcons[] = {"controlpoint", "dividecurve_equal_segments", "arclength"};

// Event codes of a value set by the dialog.
constexpr int kQuietly = 0;
// The quiet code goes with starting values and with the opposite end of the stretch when it has to
// make room; this one goes with values taken from the pick or put in place of ones that do not
// fit.
constexpr int kCorrected = 2;
// Location options as bit sets: the point takes length, percentage and through point.
constexpr int kPointOptions = 11;
constexpr int kPercentageOnly = 2;
constexpr int kLengthOnly = 1;
// The further on-path setting the point is given.
constexpr int kPointSetting = 3;
// The segment pick: the work part, one object, the host's pick mask 4, the routing segments
// (entity type 3) and line segments (detail 91).
constexpr int kWorkPartScope = 1;
constexpr int kSegmentMask = 4;
constexpr int kSegmentTypes[] = {3};
constexpr SEL_filter_triple_s kLineSegmentTriple{0, 0, 91};
constexpr double kUnitTolerance = 1e-10;
constexpr int kDefaultNumberOfSegments = 2;

// The last accepted values, for every instance while the library is loaded.
double s_lastStartPercentage = 0.0;
double s_lastEndPercentage = 100.0;
double s_lastArcLength = 1.0;

// The dimension measures from the segment's far end exactly when reversed, and shows it.
void MeasureReversed(UICOMP_on_path_dim* dimension, bool reversed) {
    dimension->SetReversed(reversed);
    dimension->update();
}

// The parameter of the point of the curve nearest to the point, and that point; the evaluator is
// freed on every way out.
double ClosestParameter(tag_t curve, const Math::Point3& near, Math::Point3* nearest) {
    // Starts as null because the initialization itself can throw before an evaluator exists; the
    // handler frees only what was made. The nearest point is passed straight on, and
    // IsPickNearSegmentEnd gives null for it.
    EVC_p_t evaluator = nullptr;
    double t = 0.0;
    try {
        EVC_initialize(curve, &evaluator);
        EVC_ask_closest_point(evaluator, &near, &t, nearest);
    } catch (...) {
        if (evaluator)
            EVC_free(evaluator);
        throw;
    }
    EVC_free(evaluator);
    return t;
}

} // namespace

double SubdivideSegmentUI::LastStartPercentage() { return s_lastStartPercentage; }
double SubdivideSegmentUI::LastEndPercentage() { return s_lastEndPercentage; }
double SubdivideSegmentUI::LastArcLength() { return s_lastArcLength; }

// Null both when no builder is attached and when the attached one is of another kind, since
// dynamic_cast yields null in either case. Callers test for it or get here only on a type read
// from the builder.
Routing::SubdivideSegmentBuilder* SubdivideSegmentUI::GetSubdivideSegmentBuilder() {
    return dynamic_cast<Routing::SubdivideSegmentBuilder*>(GetBuilder());
}

// The null tag stands for three cases alike: no builder, a builder without a segment selection,
// and a selection that holds nothing.
tag_t SubdivideSegmentUI::BuilderSegment() {
    Routing::SubdivideSegmentBuilder* builder = GetSubdivideSegmentBuilder();
    Routing::SubdivideSegmentBuilder::SegmentSelection* selection = builder ? builder->GetSegment() : nullptr;
    return selection ? selection->GetValue() : NULL_TAG;
}

void SubdivideSegmentUI::implement_init(void* initObject) {
    const auto* picked = static_cast<const SEL_selected_object_s*>(initObject);
    tag_t segment = NULL_TAG;
    Math::Point3 pickPoint{0, 0, 0};
    // A missing record or a pick that is not a routing segment is no error: the builder is then
    // created with the null tag and a zero point, and the dialog starts without a segment.
    if (picked && ROUTE_is_segment(picked->object)) {
        segment = picked->object;
        pickPoint = picked->pickPoint;
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateSubdivideSegmentBuilder(CONTEXT_ask_work_part(), segment,
                                                                            pickPoint, &made);
    Routing::SubdivideSegmentBuilder* builder = AttachCreatedBuilder<Routing::SubdivideSegmentBuilder>(
        this, status, made, "SubdivideSegmentBuilder", kStem, kCreateBuilderLine);
    // The child blocks have to exist before SetUpValueBlocks and the code below write to them.
    create_tree(false);
    // The values the pick replaces start as the set-up gives them.
    SetUpValueBlocks();
    // Without a segment there is no pick to convert, so the starting values stand.
    if (segment == NULL_TAG)
        return;

    Math::Point3 nearest;
    double normalized = 0.0;
    EVC_p_t evaluator = nullptr;
    try {
        // Finds where on the segment the user clicked. The same evaluator gives both the nearest
        // parameter and its normalized form, which is why ClosestParameter, which frees its
        // evaluator before returning, is not used here.
        EVC_initialize(segment, &evaluator);
        double t = 0.0;
        EVC_ask_closest_point(evaluator, &pickPoint, &t, &nearest);
        EVC_normalize_parameter(evaluator, t, &normalized);
    } catch (...) {
        if (evaluator)
            EVC_free(evaluator);
        throw;
    }
    EVC_free(evaluator);
    // The conversion returns a share of the segment, scaled here to 0 to 100 to match the
    // percentage blocks.
    const double p = RSS_convert_param_to_percent(segment, normalized) * 100.0;

    const int type = builder->GetSubdivideType();
    if (type == kAtPoint) {
        switch (m_subdividePoint->GetLocationOption()) {
        case UICOMP_ON_PATH_LENGTH:
            // The percentage is turned back into a length: a pick at 25 percent of a segment 200
            // long gives 200 * 0.01 * 25 = 50.
            m_subdividePoint->set_value(builder->GetSegmentLength() * 0.01 * p, kCorrected);
            break;
        case UICOMP_ON_PATH_PERCENTAGE:
            m_subdividePoint->set_value(p, kCorrected);
            break;
        case UICOMP_ON_PATH_THROUGH_POINT:
            if (Routing::OnPathDimBuilder* point = builder->GetSubdividePoint())
                point->SetThroughPoint(nearest);
            // The through point was written to the builder and not to the block, so the block is
            // told to show what the builder now holds.
            m_subdividePoint->ShowBuilderValue();
            break;
        default:
            break;
        }
    } else if (type == kEqualSegments || type == kArcLengthSegments) {
        const double start = m_subdivideStartPercentage->ask_value();
        const double end = m_subdivideEndPercentage->ask_value();
        // The pick moves the end of the stretch it lies nearer to, and exactly 50 counts as the
        // start. From the starting stretch of 0 to 100, a pick at 30 gives 30 to 100 and a pick at
        // 80 gives 0 to 80. If the other end would not stay beyond the pick, it is first pushed
        // out to its limit, so that start remains below end.
        if (p <= 50.0) {
            if (!(end > p))
                m_subdivideEndPercentage->set_value(100.0, kQuietly);
            m_subdivideStartPercentage->set_value(p, kCorrected);
        } else {
            if (!(start < p))
                m_subdivideStartPercentage->set_value(0.0, kQuietly);
            m_subdivideEndPercentage->set_value(p, kCorrected);
        }
    }
}

void SubdivideSegmentUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || requester != m_segment)
        return;
    // The host's check comes first and refuses outright. Nothing in this method sets the flag to
    // true, so a refusal made earlier stands.
    if (ROUTE_validate_subseg_segment(candidate) != 0) {
        *accept = false;
        return;
    }
    if (!*accept)
        return;
    // Refusing the segment already held keeps it from being picked a second time.
    // AttachSegmentToDimensions tests for eccentric line segments as well, for one that reached
    // the builder without passing this filter, such as the segment given at start.
    if (candidate == BuilderSegment() || ROUTE_IsEccentricLineSegment(candidate))
        *accept = false;
}

void SubdivideSegmentUI::SetUpValueBlocks() {
    // The set is 8 + 2 + 1: length is 1 and percentage is 2, as in the two constants for single
    // options, which leaves 8 for the through point.
    m_subdividePoint->SetAllowedLocationOptions(kPointOptions);
    m_subdividePoint->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
    m_subdividePoint->SetPathSetting(kPointSetting);
    m_subdivideStartPercentage->SetAllowedLocationOptions(kPercentageOnly);
    m_subdivideStartPercentage->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
    m_subdivideStartPercentage->set_value(0.0, kQuietly);
    m_subdivideEndPercentage->SetAllowedLocationOptions(kPercentageOnly);
    m_subdivideEndPercentage->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
    m_subdivideEndPercentage->set_value(100.0, kQuietly);
    m_subdivideArcLength->SetAllowedLocationOptions(kLengthOnly);
    m_subdivideArcLength->SetLocationOption(UICOMP_ON_PATH_LENGTH);
    m_subdivideArcLength->set_value(1.0, kQuietly);
    // The integer block takes no event code, unlike the dimensions above.
    m_subdivideNumSegments->set_value(kDefaultNumberOfSegments);
}

void SubdivideSegmentUI::set_default_configuration() {
    set_title("Subdivide Segment");

    UI::FW::SetStringProperty(m_subdivideSegmentGroup, "Title", "Segment to Subdivide");
    m_subdivideSegmentGroup->AddMember(m_segment);
    UI::FW::SetStringProperty(m_subdivideSettingsGroup, "Title", "Subdivision Point");
    // All seven value blocks join the group whatever the type; the Show methods later decide which
    // of them are visible and change the group's title.
    for (UICOMP* member : std::initializer_list<UICOMP*>{
             m_subdividePoint, m_equalSegmentsOption, m_subdivideStartPercentage, m_subdivideEndPercentage,
             m_subdivideNumSegments, m_subdivideArcLength, m_reverseSubdividePoint})
        m_subdivideSettingsGroup->AddMember(member);

    UI::FW::SetStringProperty(m_segment, "Icon", "rt_select_standard");
    UI::FW::SetStringProperty(m_segment, "LabelString", "Select Routing Segment");
    UI::FW::SetStringProperty(m_segment, "Cue", "Select segment to subdivide");
    m_segment->set_scope(kWorkPartScope);
    m_segment->set_many(false);
    m_segment->set_mask(kSegmentMask);
    SEL_filter_s* filter = m_segment->ask_filter();
    // The filter is emptied first and then opened for the wanted types only. In the other order
    // the call would wipe out the entries just enabled.
    SEL_disable_all_types(filter);
    SEL_enable_rm_types(filter, static_cast<int>(std::size(kSegmentTypes)), kSegmentTypes);
    SEL_enable_filter_triples(filter, 1, &kLineSegmentTriple);

    UI::FW::SetStringProperty(m_subdividePoint, "Title", nat110("##62Location"));
    UI::FW::SetStringProperty(m_subdividePoint, "Cue",
                              "Specify parameters or indicate Route Control Point location");
    m_subdividePoint->SetOutOfFocusGwif(true);
    // The arrow has no position yet. PlaceReverseDirection turns the handle on once it has found
    // an end of a segment to put it at.
    m_reverseSubdividePoint->SetWithHandle(false);
    UI::FW::SetStringProperty(m_subdivideStartPercentage, "Title", "Start Percentage");
    UI::FW::SetStringProperty(m_subdivideStartPercentage, "Cue",
                              "Specify parameters or indicate inferred start percentage");
    m_subdivideStartPercentage->SetOutOfFocusGwif(true);
    UI::FW::SetStringProperty(m_subdivideEndPercentage, "Title", "End Percentage");
    UI::FW::SetStringProperty(m_subdivideEndPercentage, "Cue",
                              "Specify parameters or indicate inferred end percentage");
    m_subdivideEndPercentage->SetOutOfFocusGwif(true);
    if (UIFW_double_observer* observer = m_subdivideStartPercentage->ask_observer())
        observer->set_name("Start Percentage");
    if (UIFW_double_observer* observer = m_subdivideEndPercentage->ask_observer())
        observer->set_name("End Percentage");
    UI::FW::SetStringProperty(m_subdivideArcLength, "Title", "Arc Length");
    UI::FW::SetStringProperty(m_subdivideArcLength, "Cue",
                              "Specify parameters or indicate inferred arc length");
    m_subdivideArcLength->SetOutOfFocusGwif(true);
    UI::FW::SetStringProperty(m_equalSegmentsOption, "Title", "Segment Length");
    m_equalSegmentsOption->set_options({UString("Equal Arc Length"), UString("Equal Parameter")});
    UI::FW::SetStringProperty(m_subdivideNumSegments, "Title", "Number of Segments");

    UI::FW::SetStringProperty(m_splineSettingsGroup, "Title", "Subdivide Spline Settings");
    m_splineSettingsGroup->AddMember(m_createTangency);
    m_splineSettingsGroup->AddMember(m_addPoints);
    m_splineSettingsGroup->AddMember(m_addFixConstraint);
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    UI::FW::SetStringProperty(m_createTangency, "Title", "Create Tangency At Subdivide Point");
    // Tangency and added points start from the preferences of the current application view; the
    // fix constraint below has no such source and starts switched off.
    m_createTangency->set_value(ROUTE_ask_app_view_create_tangency_between_splines(view));
    UI::FW::SetStringProperty(m_addPoints, "Title", "Add Points To Maintain Shape");
    m_addPoints->set_value(ROUTE_ask_app_view_add_points_to_spline_on_subdivide(view));
    UI::FW::SetStringProperty(m_addFixConstraint, "Title", "Apply Fix Constraint");
    m_addFixConstraint->set_value(false);

    SetValueBlocksSensitive(BuilderSegment() != NULL_TAG);
    // Only the group is hidden. The toggles keep their values, and SendSplineSettings still passes
    // them to the builder.
    if (!ROUTE_is_qtr3_active(CONTEXT_ask_work_part()))
        m_splineSettingsGroup->set_visibility(false);
}

void SubdivideSegmentUI::SetValueBlocksSensitive(bool sensitive) {
    for (UICOMP* block : std::initializer_list<UICOMP*>{
             m_subdividePoint, m_reverseSubdividePoint, m_equalSegmentsOption, m_subdivideStartPercentage,
             m_subdivideEndPercentage, m_subdivideNumSegments, m_subdivideArcLength})
        block->set_sensitivity(sensitive);
}

int SubdivideSegmentUI::ask_num_types() { return static_cast<int>(std::size(kTypeNames)); }

// The caller's array needs room for ask_num_types() entries, because each of them is written
// without a further check.
void SubdivideSegmentUI::ask_types(UICOMP_type_s* types) {
    if (!types)
        return;
    for (std::size_t i = 0; i < std::size(kTypeNames); ++i)
        types[i] = {kTypeNames[i], kTypeIcons[i]};
}

void SubdivideSegmentUI::type_changed(int type) {
    // An unknown type leaves the layout as it is.
    switch (type) {
    case kAtPoint:
        ShowAtPointBlocks();
        break;
    case kEqualSegments:
        ShowEqualSegmentsBlocks();
        break;
    case kArcLengthSegments:
        ShowArcLengthSegmentsBlocks();
        break;
    default:
        break;
    }
    if (BuilderSegment() != NULL_TAG)
        ask_framework()->set_focus(m_segment);
}

// Does nothing with the notification and does not pass it to the base class.
void SubdivideSegmentUI::on_panic(void*, const UIFW_notification*) {}

void SubdivideSegmentUI::ShowDimension(UICOMP_dim* dimension, bool shown) {
    dimension->set_visibility(shown);
    dimension->set_handle_visibility(shown, shown);
}

// The arc length is left out for Equal Segments, where its block is hidden, so the value
// remembered from an earlier use of Arc Length Segments survives.
void SubdivideSegmentUI::RememberStretch(bool arcLengthToo) {
    s_lastStartPercentage = m_subdivideStartPercentage->ask_value();
    s_lastEndPercentage = m_subdivideEndPercentage->ask_value();
    if (arcLengthToo)
        s_lastArcLength = m_subdivideArcLength->ask_value();
}

void SubdivideSegmentUI::ShowAtPointBlocks() {
    UI::FW::SetStringProperty(m_subdivideSettingsGroup, "Title", "Subdivision Point");
    // Has to come before the arrow's sensitivity is set: it gives the point its path, which is
    // tested below, and it makes all value blocks sensitive at once, which would undo the narrower
    // choice.
    AttachSegmentToDimensions();
    ShowDimension(m_subdividePoint, true);
    m_reverseSubdividePoint->set_visibility(true);
    m_reverseSubdividePoint->set_handle_visibility(true, true);
    // A point placed through a picked location is not measured from either end, so the arrow has
    // nothing to reverse there.
    m_reverseSubdividePoint->set_sensitivity(m_subdividePoint->GetPath() != NULL_TAG &&
                                             m_subdividePoint->GetLocationOption() !=
                                                 UICOMP_ON_PATH_THROUGH_POINT);
    m_equalSegmentsOption->set_visibility(false);
    ShowDimension(m_subdivideStartPercentage, false);
    ShowDimension(m_subdivideEndPercentage, false);
    m_subdivideNumSegments->set_visibility(false);
    ShowDimension(m_subdivideArcLength, false);
}

void SubdivideSegmentUI::ShowEqualSegmentsBlocks() { ShowStretchBlocks(false); }

void SubdivideSegmentUI::ShowArcLengthSegmentsBlocks() { ShowStretchBlocks(true); }

void SubdivideSegmentUI::ShowStretchBlocks(bool arcLength) {
    UI::FW::SetStringProperty(m_subdivideSettingsGroup, "Title", "Subdivision Segments");
    // Comes first for the same reason as in ShowAtPointBlocks: the arrow's sensitivity below
    // depends on the path set here.
    AttachSegmentToDimensions();
    ShowDimension(m_subdividePoint, false);
    m_reverseSubdividePoint->set_visibility(true);
    m_reverseSubdividePoint->SetWithHandle(true);
    m_reverseSubdividePoint->set_handle_visibility(true, true);
    m_reverseSubdividePoint->set_sensitivity(m_subdivideStartPercentage->GetPath() != NULL_TAG);
    m_equalSegmentsOption->set_visibility(!arcLength);
    ShowDimension(m_subdivideStartPercentage, true);
    ShowDimension(m_subdivideEndPercentage, true);
    m_subdivideNumSegments->set_visibility(true);
    ShowDimension(m_subdivideArcLength, arcLength);
    // Runs last, so that an arc length corrected while the segment was attached is remembered in
    // its corrected form.
    RememberStretch(arcLength);
}

void SubdivideSegmentUI::AttachSegmentToDimensions() {
    Routing::SubdivideSegmentBuilder* builder = GetSubdivideSegmentBuilder();
    if (!builder)
        return;
    const int type = builder->GetSubdivideType();
    tag_t segment = BuilderSegment();
    // Once the segment is out of the pick, the local tag is cleared too. All three branches are
    // then skipped, the dimensions keep their former path, and the value blocks end up
    // insensitive.
    if (segment != NULL_TAG && ROUTE_IsEccentricLineSegment(segment)) {
        m_segment->remove(segment);
        segment = NULL_TAG;
    }
    const bool reversed = m_reverseSubdividePoint->ask_flipped();
    if (type == kAtPoint && segment != NULL_TAG) {
        // Only a point measured in length can lie beyond the end of a shorter segment.
        if (m_subdividePoint->GetPath() != segment &&
            m_subdividePoint->GetLocationOption() == UICOMP_ON_PATH_LENGTH) {
            // With a new segment 80 long, a point left at 120 moves to 40, while one at 60 stays.
            // This happens before SetPath, while GetPath still tells the old segment from the new
            // one.
            const double length = builder->GetSegmentLength();
            if (m_subdividePoint->ask_value() > length)
                m_subdividePoint->set_value(0.5 * length, kCorrected);
        }
        m_subdividePoint->SetPath(segment);
        if (m_subdividePoint->GetLocationOption() != UICOMP_ON_PATH_THROUGH_POINT)
            PlaceReverseDirection(m_subdividePoint->GetPath());
    } else if (type == kEqualSegments && segment != NULL_TAG) {
        for (UICOMP_on_path_dim* dimension : {m_subdivideStartPercentage, m_subdivideEndPercentage}) {
            dimension->SetPath(segment);
            MeasureReversed(dimension, reversed);
        }
        PlaceReverseDirection(m_subdivideStartPercentage->GetPath());
    } else if (type == kArcLengthSegments && segment != NULL_TAG) {
        const bool nearEnd = IsPickNearSegmentEnd();
        for (UICOMP_on_path_dim* dimension :
             {m_subdivideStartPercentage, m_subdivideEndPercentage, m_subdivideArcLength}) {
            dimension->SetPath(segment);
            if (nearEnd)
                dimension->SetReversed(!reversed);
        }
        PlaceReverseDirection(m_subdivideStartPercentage->GetPath());
        // Needs the paths set above, since the new segment may leave a shorter stretch than the
        // arc length was entered for.
        LimitArcLength();
    }
    SetValueBlocksSensitive(segment != NULL_TAG);
}

void SubdivideSegmentUI::PlaceReverseDirection(tag_t segment) {
    if (segment == NULL_TAG)
        return;
    // The builder is not tested because the calls in this class come only after a type has been
    // read from it.
    Routing::SubdivideSegmentBuilder* builder = GetSubdivideSegmentBuilder();
    bool farEnd = false;
    // The end is the picked one, swapped when the builder's direction is reversed: a pick near the
    // far end with the reverse flag set puts the arrow at the start. Equal Segments ignores the
    // pick, so there the flag alone decides.
    if (builder->GetSubdivideType() != kEqualSegments)
        farEnd = IsPickNearSegmentEnd();
    if (builder->GetReverseDirection())
        farEnd = !farEnd;
    Math::Point3 position;
    Math::Vector3 direction;
    double parameter = 0.0, fromStart = 0.0;
    // The second argument is 1 for the far end and 0 for the start. When the host reports a
    // failure, the arrow and the point's direction stay as they were.
    if (ROUTE_ask_segment_end_props(segment, farEnd ? 1 : 0, &position, &direction, &parameter, &fromStart) !=
        0)
        return;
    VEC3_unitize(&direction, kUnitTolerance, nullptr, &direction);
    // Applied to the point for the stretch types too, although its block is hidden then.
    m_subdividePoint->SetReversed(farEnd);
    // At the far end the arrow points back into the segment.
    if (std::abs(fromStart) > ROUTE_ask_length_tolerance())
        direction = -direction;
    m_reverseSubdividePoint->set_origin_and_direction(position, direction);
    m_reverseSubdividePoint->SetWithHandle(true);
    m_reverseSubdividePoint->set_handle_visibility(true, true);
}

bool SubdivideSegmentUI::IsPickNearSegmentEnd() {
    tag_t object = NULL_TAG;
    int gesture = UIFW_GESTURE_RESET;
    m_segment->ask_last(&object, &gesture);
    // No object, or a last gesture other than picking one, counts as the start of the segment.
    if (object == NULL_TAG || gesture != UIFW_GESTURE_OBJECT)
        return false;
    Math::Point3 pick;
    m_segment->ask_pick_point(object, &pick);
    try {
        // Exactly 0.5 counts as the start. The evaluator has already been freed by
        // ClosestParameter if this throws.
        return ClosestParameter(object, pick, nullptr) > 0.5;
    } catch (const std::exception& raised) {
        // Standard exceptions are converted so that they carry this dialog's file name and line;
        // other kinds pass through unchanged.
        Error::Exception failure = Error::Severe::Convert(raised);
        failure.SetFileLine(kStem, kPickEvaluationLine);
        throw failure;
    }
}

// A last piece that is only begun counts too, so the result rounds up: arc length 30 in 100 gives
// 130 / 30, cut to 4, which is three pieces of 30 and a rest of 10. Subtracting the tolerance
// keeps an exact fit from gaining a piece: 25 in 100 gives slightly less than 125 / 25 = 5, cut to
// 4.
int SubdivideSegmentUI::FittingCount(double arcLength, double available) const {
    if (arcLength <= 0.0)
        return 0;
    const double t = EQ_ask_number_tolerance();
    return static_cast<int>(std::trunc((arcLength + available - t) / arcLength));
}

void SubdivideSegmentUI::LimitArcLength() {
    Routing::SubdivideSegmentBuilder* builder = GetSubdivideSegmentBuilder();
    if (!builder || builder->GetSubdivideType() != kArcLengthSegments)
        return;
    // The arc length is measured from the start of the stretch, by its handle and its builder.
    const double start = m_subdivideStartPercentage->ask_value();
    m_subdivideArcLength->set_handle_start(start);
    if (auto* dimension = dynamic_cast<Routing::OnPathDimBuilder*>(m_subdivideArcLength->GetBuilder()))
        dimension->SetOffset(start);
    // Remembered before the check and again when halved, so the variable matches the block on
    // either path.
    s_lastArcLength = m_subdivideArcLength->ask_value();
    const double available = builder->GetAvailableLength();
    const double t = EQ_ask_number_tolerance();
    // An arc length equal to the whole stretch is also halved, as it would divide nothing: in a
    // stretch of 40, both 40 and 50 become 20. A stretch without length gives 0, which
    // FittingCount answers with 0.
    if (s_lastArcLength > available - t) {
        s_lastArcLength = 0.5 * available;
        m_subdivideArcLength->set_value(s_lastArcLength, kCorrected);
    }
}

// The three settings travel in one call, so a change to one toggle sends the other two along with
// their present values.
void SubdivideSegmentUI::SendSplineSettings() {
    JAM::GetInterface<Routing::SubdivideSegmentBuilderInterface>("Routing.SubdivideSegmentBuilder")
        ->SetSplineSettings(GetSubdivideSegmentBuilder(), m_createTangency->ask_value(),
                            m_addPoints->ask_value(), m_addFixConstraint->ask_value());
}

void SubdivideSegmentUI::reactivate() {
    UICOMP::reactivate();
    SendSplineSettings();
}

OM::UpdateResult SubdivideSegmentUI::update() {
    bool handled = false;
    Routing::SubdivideSegmentBuilder* builder = GetSubdivideSegmentBuilder();
    // Without a builder the type is -1, which matches none of the type branches below.
    const int type = builder ? builder->GetSubdivideType() : -1;

    // Several blocks can have events in one call, so these tests are independent and not a chain.
    // The segment comes first, so the later ones work on dimensions that already lie on the new
    // segment.
    if (ask_event(m_segment) != 0) {
        AttachSegmentToDimensions();
        handled = true;
    }
    // This does not mark the event as handled; if nothing else does, the base class update runs as
    // well.
    if (ask_event(m_createTangency) != 0 || ask_event(m_addPoints) != 0 || ask_event(m_addFixConstraint) != 0)
        SendSplineSettings();
    if (ask_event(m_subdividePoint) != 0) {
        if (m_subdividePoint->GetPath() != NULL_TAG &&
            m_subdividePoint->GetLocationOption() != UICOMP_ON_PATH_THROUGH_POINT) {
            m_reverseSubdividePoint->set_sensitivity(true);
            m_reverseSubdividePoint->SetWithHandle(true);
        } else {
            // Without a path, or with a through point, the arrow is disabled and the focus goes to
            // the point block, where the location is given.
            m_reverseSubdividePoint->set_sensitivity(false);
            m_reverseSubdividePoint->SetWithHandle(false);
            ask_framework()->set_focus(m_subdividePoint);
        }
        handled = true;
    }
    if (ask_event(m_reverseSubdividePoint) != 0) {
        const bool reversed = m_reverseSubdividePoint->ask_flipped();
        if (type == kAtPoint) {
            // PlaceReverseDirection sets the point's direction once more from the picked end and
            // the builder's flag, so its result is the one that lasts when it finds the end.
            MeasureReversed(m_subdividePoint, reversed);
            PlaceReverseDirection(m_subdividePoint->GetPath());
            handled = true;
        } else if (type == kEqualSegments) {
            MeasureReversed(m_subdivideStartPercentage, reversed);
            MeasureReversed(m_subdivideEndPercentage, reversed);
            PlaceReverseDirection(m_subdivideStartPercentage->GetPath());
            handled = true;
        } else if (type == kArcLengthSegments) {
            // The flip is relative to the picked end: near the far end, an unflipped arrow
            // measures from that end and a flipped one from the start.
            const bool measured = IsPickNearSegmentEnd() ? !reversed : reversed;
            for (UICOMP_on_path_dim* dimension :
                 {m_subdivideStartPercentage, m_subdivideEndPercentage, m_subdivideArcLength})
                MeasureReversed(dimension, measured);
            PlaceReverseDirection(m_subdivideStartPercentage->GetPath());
            LimitArcLength();
            handled = true;
        }
    }
    if (ask_event(m_subdivideStartPercentage) != 0) {
        const double v = m_subdivideStartPercentage->ask_value();
        // The start may be 0 but must lie strictly below the end, so the stretch cannot be empty.
        // With the end at 60, a start of 70 is replaced by the last accepted one, say 10.
        if (v >= 0.0 && v < m_subdivideEndPercentage->ask_value()) {
            if (type == kArcLengthSegments)
                LimitArcLength();
        } else {
            m_subdivideStartPercentage->set_value(s_lastStartPercentage, kCorrected);
        }
        // Read from the block and not from v, so that after a rejection the value put back is
        // remembered and not the refused one.
        s_lastStartPercentage = m_subdivideStartPercentage->ask_value();
        handled = true;
    }
    if (ask_event(m_subdivideEndPercentage) != 0) {
        const double v = m_subdivideEndPercentage->ask_value();
        // The mirror of the start: strictly above it and at most 100.
        if (v > m_subdivideStartPercentage->ask_value() && v <= 100.0) {
            if (type == kArcLengthSegments)
                LimitArcLength();
        } else {
            m_subdivideEndPercentage->set_value(s_lastEndPercentage, kCorrected);
        }
        s_lastEndPercentage = m_subdivideEndPercentage->ask_value();
        handled = true;
    }
    if (ask_event(m_subdivideArcLength) != 0 && builder) {
        const double available = builder->GetAvailableLength();
        const double a = m_subdivideArcLength->ask_value();
        if (a > 0.0 && a < available) {
            const double t = EQ_ask_number_tolerance();
            // The count is lowered only when the pieces overrun the stretch. For an arc length of
            // 30 in 100, a count of 5 needs 150 and drops to 4, while a count of 2 needs 60 and
            // stays.
            if (m_subdivideNumSegments->ask_value() * a > available - t)
                m_subdivideNumSegments->set_value(FittingCount(a, available));
        } else {
            // Zero, negative lengths and lengths that reach the whole stretch return to the last
            // accepted value.
            m_subdivideArcLength->set_value(s_lastArcLength, kCorrected);
        }
        s_lastArcLength = m_subdivideArcLength->ask_value();
        handled = true;
    }
    if (ask_event(m_subdivideNumSegments) != 0 && builder) {
        const int entered = m_subdivideNumSegments->ask_value();
        if (entered <= 0)
            m_subdivideNumSegments->set_value(kDefaultNumberOfSegments);
        // An arc length of 0 (the stretch has no length) fits no count: the number stays.
        if (type == kArcLengthSegments) {
            // The limit applies to Arc Length Segments alone. With room for 4 pieces, an entry of
            // 10 becomes 4 and an entry of 3 is kept.
            const int most = FittingCount(m_subdivideArcLength->ask_value(), builder->GetAvailableLength());
            if (most > 0 && entered > most)
                m_subdivideNumSegments->set_value(most);
        }
        handled = true;
    }
    // The base class gets its turn only when no block handled above had an event.
    if (!handled)
        return UICOMP::update();
    return OM::UpdateResult(1);
}

// Without a builder the answer is false, so there is nothing to confirm.
bool SubdivideSegmentUI::okay() {
    const JAX_BUILDER* builder = GetBuilder();
    return builder && builder->Validate() == 0;
}

} // namespace Velt::RoutingUI
