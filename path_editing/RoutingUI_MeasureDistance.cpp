/*
 * Runs a measure dialog that adds routing path length to the measure types of its base class.
 * Initialisation creates the routing builder, stores the measure parameters in attributes and
 * builds the block tree; ask_num_types and ask_types then offer types according to those
 * parameters. A new type goes through type_changed, which writes it to the shared measurement
 * record, resets the picks and lays out the blocks, while events of the routing selection go
 * through update. Both consult okay before they measure a path, and MeasureRoutingPath copies the
 * picks into the record, reduces them, computes the length and places the annotation. Other events
 * are left to the base class.
 */
#include "RoutingUI_MeasureDistance.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "part/Assembly.hpp"
#include "part/AttachmentPoint.hpp"
#include "part/ComponentSet.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RoutingMeasureDistanceBuilder.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_MeasureDistance";

constexpr const char* kCreateFailed = "Create routing measure distance Feature Builder Failed";
constexpr const char* kNoPath = "No path found.  Are all of the curves connected end to end?";

struct TypeEntry {
    const char* name;
    const char* icon;
};
// The order matters: ask_types hands out the first entries up to the offered count, so the entry
// that can be withheld, "Between Sets", has to stay last.
constexpr TypeEntry kTypes[] = {
    {"Distance", "distance"},
    {"Projected Distance", "projected_distance"},
    {"Screen Distance", "screen_distance"},
    {"Length", "length"},
    {"Radius", "radiusdim"},
    {"Points on Curves", "distance_on_curves"},
    {"Routing Path Length", "rt_select_path"},
    {"Between Sets", "between_sets"},
};
constexpr int kAllTypes = static_cast<int>(std::size(kTypes));
// One less than the table, which drops its last entry: 8 entries give 7.
constexpr int kTypesWithoutSets = kAllTypes - 1;

// The number of types offered last, which ask_types lists (one for the process, as the host
// asks the two in turn).
int g_offeredTypes = 0;

// The route types of the routing selection (the measure type + 4) and its "Path" method.
constexpr int kRoutingRouteTypes = MeasureDistance::RoutingPathLength + 4;
constexpr int kPathMethod = 2;

// The mode flags: a drawing, and a stored value that may be edited.
constexpr int kModeDrawing = 1;
constexpr int kModeStoredValue = 2;
// The type flag of a dialog that measures a length only.
constexpr int kLengthOnly = 1;

// The base option list's "Minimum" option and the second option list's "Line" option.
constexpr int kMinimumOption = 3;
constexpr int kLineOption = 2;
// Bounds the loop in UpdateTypeLayout that switches the base options one by one, so the options it
// reaches are 0 to 5.
constexpr int kBaseOptionCount = 6;

// Snap-mask bits of the selections and curve points.
constexpr unsigned kScreenSnapBit = 0x4;
// Holds the screen snap bit 0x4 as well as 0x80, so a curve point does not inherit the bit that
// the screen distance layout sets on the selections.
constexpr unsigned kCurvePointDropped = 0x84;
constexpr unsigned kCurvePointAdded = 0x420;
constexpr unsigned kCurvePointToggleAdded = 0x1000;

// Entity types the filters name that the host's entity-type header leaves unnamed.
constexpr int kDatumPlaneType = 196;
constexpr int kDatumAxisType = 46;
constexpr int kSketchType = 139;
constexpr int kSketchCurveSubtype = 5;
constexpr int kFeatureType = 199;

// Filter kind 0 takes all 8 triples and kind 1 only the first 6, so the feature and component
// triples must stay at the end. An entry inserted before them shifts what kind 1 accepts, and the
// counts in SetMeasureSelectionFilter have to follow.
constexpr SEL_filter_triple_s kPickTriples[] = {
    {EntityType::Solid, SEL_ANY_SUBTYPE, 0}, {EntityType::Direction, 0, 0}, {kDatumPlaneType, 0, 0},
    {EntityType::Point, SEL_ANY_SUBTYPE, 0}, {kSketchType, 0, 0},           {kDatumAxisType, 0, 0},
    {kFeatureType, SEL_ANY_SUBTYPE, 0},      {EntityType::Component, 0, 0},
};
constexpr SEL_filter_triple_s kComponentTriple[] = {{EntityType::Component, 0, 0}};
constexpr unsigned kMeasureOptionsMask = 0x800000;
constexpr unsigned kDrawingOptionsMask = 256;
constexpr int kSelectionScope = 3;
constexpr int kArcType[] = {EntityType::Arc};
constexpr int kCurveEdgeSubtypes[] = {EntitySubtype::CurveEdge, 110};
constexpr int kDisabledOmClass[] = {1};
constexpr int kEnabledOmClass[] = {3};

// Returns 0 for a null tag or a failed ask, and in both cases leaves the caller's subtype
// untouched, so callers that read the subtype set it to 0 beforehand.
int EntityTypeOf(tag_t object, int* subtype = nullptr) {
    int type = 0, sub = 0;
    if (object == NULL_TAG || RM_ask_entity_type_and_subtype(object, &type, &sub) != 0)
        return 0;
    if (subtype)
        *subtype = sub;
    return type;
}

// The test is the runtime class of the object behind the tag; a pointer that is null or of another
// class fails the cast and gives false.
bool IsStock(tag_t object) { return dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(object)) != nullptr; }

} // namespace

// Order matters here: the routing builder is made and attached, the measure parameters are stored
// in attributes, the tree is created, and only then are the blocks filled and laid out. A null
// initObject means that nothing is being edited, so the selection lists are not filled from it.
void MeasureDistance::implement_init(void* initObject) {
    auto* manager = JAM::GetInterface<Routing::MeasureManager>("MeasureManager");
    const tag_t edited = OM_ask_object_tag(static_cast<OM::Object*>(initObject));
    // Asked for before SetBuilder below attaches the routing builder, because the new builder is
    // made from the tag of the builder held up to this point, or from a null tag if there is none.
    JAX_BUILDER* measureBuilder = GetBuilder();
    tag_t made = NULL_TAG;
    const int status = manager->CreateRoutingMeasureDistanceBuilder(
        CONTEXT_ask_work_part(), edited, measureBuilder ? measureBuilder->Tag() : NULL_TAG, &made);
    // The cast covers two failures: no object was made, or the object is of another class. With a
    // status of 0 the code then raises 1, so that the error never carries a success status.
    auto* builder = dynamic_cast<Routing::RoutingMeasureDistanceBuilder*>(TAG_ask_pointer_of_tag(made));
    if (status != 0 || !builder)
        ERROR_raise(kStem, __LINE__, status != 0 ? status : 1, "%s", kCreateFailed);
    // Attached first: whatever raises from here on, the builder goes with the dialog.
    SetBuilder(builder);
    builder->SetRoutingSelectionBuilder(m_routingSelection ? m_routingSelection->GetRoutingBuilder()
                                                           : nullptr);

    DLOG__measurement_value_t* stored = nullptr;
    int typeFlag = 0, modeFlags = 0;
    DLOG__measure_ask_parameters(&stored, &typeFlag, &modeFlags);
    // The three values go into attributes because later calls read them from there: ask_num_types
    // takes all three, and SetMeasureSelectionFilter takes the mode flags.
    OM_set_pointer(this, &m_measurementValueDataAttId, stored);
    OM_set_int(this, &m_typeFlagAttId, typeFlag);
    OM_set_int(this, &m_modeFlagsAttId, modeFlags);

    create_tree(initObject != nullptr);
    if (initObject) {
        FillInSelectionLists();
        if (DLOG_find_feature(edited) != -1 && SecondOptionList())
            SecondOptionList()->set_value(1);
    }
    if (InfoBlock())
        InfoBlock()->set_value(0);
    // With Minimum already chosen, both selections change to kind 1, which takes the wires, edges
    // and faces of kind 0 but neither the feature nor the component triple.
    if (OptionList() && OptionList()->ask_value() == kMinimumOption) {
        SetMeasureSelectionFilter(FirstSelection(), 1);
        SetMeasureSelectionFilter(SecondSelection(), 1);
    }
    // Runs after the lists and option values are set, because the layout reads the option values
    // and the picked objects to decide what is shown and sensitive.
    UpdateTypeLayout();
    DetermineSaveState();
    SetAnnotationDisplay(GetMeasurementData());
}

// Decides the count that ask_types relies on, so it has to be called first. A length-only dialog,
// or a stored value with a feature or an expression, offers no types. Otherwise a drawing, the
// stored-value mode or an in-context part gives 7, and the rest 8. For example, mode flags of 2
// with neither feature nor expression give 7, not 0.
int MeasureDistance::ask_num_types() {
    const auto* stored = static_cast<const DLOG__measurement_value_t*>(m_measurementValueData);
    const bool storedPresent = (m_modeFlags & kModeStoredValue) && stored &&
                               (stored->feature != NULL_TAG || stored->expression != NULL_TAG);
    if (m_typeFlag == kLengthOnly || storedPresent)
        g_offeredTypes = 0;
    else if ((m_modeFlags & (kModeStoredValue | kModeDrawing)) || CONTEXT_ask_in_context())
        g_offeredTypes = kTypesWithoutSets;
    else
        g_offeredTypes = kAllTypes;
    return g_offeredTypes;
}

// Fills the host's arrays from index first and returns the next free index, so that several owners
// can append in turn. With first 2 and 7 types offered it writes slots 2 to 8 and returns 9. The
// arrays must have room for the count that ask_num_types returned.
int MeasureDistance::ask_types(int first, OM::Object** owners, const char** names, const char** icons) {
    for (int i = 0; i < g_offeredTypes; ++i) {
        owners[first + i] = this;
        names[first + i] = kTypes[i].name;
        icons[first + i] = kTypes[i].icon;
    }
    return first + g_offeredTypes;
}

// The base configuration runs first, then the first group gets a member list that includes the
// routing selection. That selection is also given its route types and its path method here, before
// any type is chosen.
void MeasureDistance::set_default_configuration() {
    DlogUI::UICompMeasureDistance::set_default_configuration();
    if (UICOMP_group* group = FirstGroup()) {
        UICOMP* const members[] = {FirstSelection(),    LengthSelection(), RadialSelection(),
                                   FirstSetSelection(), FirstCurvePoint(), m_routingSelection};
        group->SetMembers(static_cast<int>(std::size(members)), members);
    }
    if (m_routingSelection) {
        m_routingSelection->SetRouteTypes(kRoutingRouteTypes);
        m_routingSelection->SetSelectionMethod(kPathMethod);
    }
}

// Completeness is the step status of the routing selection's own object block; a dialog without a
// routing selection counts as incomplete.
bool MeasureDistance::RoutingSelectionComplete() {
    return m_routingSelection && m_routingSelection->step_status(m_routingSelection->GetRoutingObjects()) ==
                                     UIFW_STEP_STATUS_SATISFIED;
}

// The object block belongs to the routing selection, so its status is asked there; every other
// block goes to the base class.
int MeasureDistance::step_status(UICOMP* block) {
    if (m_routingSelection && block == m_routingSelection->GetRoutingObjects())
        return m_routingSelection->step_status(block);
    return DlogUI::UICompMeasureDistance::step_status(block);
}

// Tells whether the current measurement can be made or accepted. The checks are in order of
// precedence: a measure that uses OK has its own rule, then a ticked save toggle has its own, and
// only then do the picks decide by type. update and type_changed also use the answer as the
// condition for measuring a path.
bool MeasureDistance::okay() {
    const DLOG__measurement_data_t* data = GetMeasurementData();
    if (!data)
        return false;
    if (DLOG__measure_uses_ok(data))
        return DLOG__get_dist_ok_sensitivity(data);
    if (SaveToggle() && SaveToggle()->ask_value())
        return DLOG__get_dist_save_sensitivity(data);
    // Counts and tags are both tested: a side is filled only if it has a count and its object is
    // not null.
    const bool both = data->firstCount != 0 && data->secondCount != 0 && data->firstObject != NULL_TAG &&
                      data->secondObject != NULL_TAG;
    switch (data->measureType) {
    case DlogUI::MeasureType::Distance:
    case DlogUI::MeasureType::ScreenDistance:
    case DlogUI::MeasureType::BetweenSets:
        return both;
    case DlogUI::MeasureType::ProjectedDistance:
        return both && data->projectionDefined;
    case DlogUI::MeasureType::Length:
        return data->lengthCount > 0;
    case DlogUI::MeasureType::Radius:
        return data->firstCount != 0 && data->firstObject != NULL_TAG;
    // Exactly one object is needed on each side, where the distance types accept any count but
    // zero.
    case DlogUI::MeasureType::PointsOnCurves:
        return data->firstCount == 1 && data->secondCount == 1 && data->firstObject != NULL_TAG &&
               data->secondObject != NULL_TAG;
    case RoutingPathLength:
        return RoutingSelectionComplete();
    default:
        return false;
    }
}

int MeasureDistance::on_cancel() {
    DSS_TEMP_erase_temp_display(0);
    return DlogUI::UICompMeasureDistance::on_cancel();
}

// Reduces the measured list to what contributes to a length: a stock is replaced by its segments,
// segments and components stay, and anything else drops out. The set removes duplicates and sorts
// by tag, so the order of picking is lost. A stock with segments 12 and 15, picked together with
// segment 12, gives 12 and 15 with a count of 2.
void MeasureDistance::CollectMeasuredSegments(DLOG__measurement_data_t* data) {
    if (!data) {
        ERROR_assertion_failed(kStem, __LINE__, "data != NULL");
        return;
    }
    std::set<tag_t> contributed;
    for (int i = 0; data->measured && i < data->measuredCount; ++i) {
        const tag_t object = data->measured[i];
        if (IsStock(object)) {
            int count = 0;
            tag_t* segments = nullptr;
            const int status = ROUTE_stock_ask_segments(object, &count, &segments);
            const HostTags release(segments);
            if (status == 0 && segments)
                contributed.insert(segments, segments + count);
        } else if (ROUTE_is_segment(object) || EntityTypeOf(object) == EntityType::Component) {
            contributed.insert(object);
        }
    }
    // The old array can go only now, since the loop above reads it. CopyTagSetToArray then writes
    // the new array and its count together, which keeps the two in step.
    SM_free(data->measured);
    data->measured = nullptr;
    CopyTagSetToArray(contributed, &data->measuredCount, &data->measured);
}

// Expects the list that CollectMeasuredSegments leaves. The anchor is the target end of the single
// path the segments form, or else a point on the first object; each position call reports success
// with 0, and a failure leaves the annotation without an anchor.
void MeasureDistance::PlaceRoutingPathLengthAnnotation(DLOG__measurement_data_t* data) {
    if (!data) {
        ERROR_assertion_failed(kStem, __LINE__, "data != NULL");
        return;
    }
    std::vector<tag_t> segments;
    for (int i = 0; data->measured && i < data->measuredCount; ++i)
        if (ROUTE_is_segment(data->measured[i]))
            segments.push_back(data->measured[i]);
    Math::Point3 anchor;
    bool anchored = false;
    if (!segments.empty()) {
        Routing::PathDef path;
        if (Routing::PathFinder::BuildSinglePath(segments, path)) {
            anchored = Routing::GetPositionInContext(path.GetTargetRcp(), &anchor) == 0;
        } else {
            ERROR_assertion_failed(kStem, __LINE__, "false");
            // Segments that form no single path have no end: the annotation stands on the first
            // of them, as it stands on the first object of a set without segments.
            anchored = ATP_ask_atp(segments.front(), DSS_VIEW_ask_work_vseq(), &anchor) == 0;
        }
    } else if (data->measuredCount > 0) {
        anchored = ATP_ask_atp(data->measured[0], DSS_VIEW_ask_work_vseq(), &anchor) == 0;
    }
    // A set that measured nothing (a stock without segments) shows its length with no anchor.
    data->anchor = anchored ? anchor : Math::Point3{};
    data->anchored = anchored ? 1 : 0;
    // Has to stand between the two writes of the anchor: it displays from the values set above,
    // which are wiped straight afterwards.
    DLOG__manage_dynamic_gwif(data);
    // The annotation stays where the display put it: the record lets its anchor go, and with it
    // the feature of the value it holds.
    data->anchor = Math::Point3{};
    data->anchored = 0;
    // From here on EditsStoredValue can hold for this record only through the expression.
    data->storedValue.feature = NULL_TAG;
}

// Carries a routing measurement from picks to annotation, and the order is fixed: copy the picked
// objects, reduce them to segments and components, compute the length, then place the annotation.
// The clear argument removes the record's earlier graphics first; update asks for that and
// type_changed does not.
void MeasureDistance::MeasureRoutingPath(bool clear) {
    DLOG__measurement_data_t* data = GetMeasurementData();
    if (!data)
        return;
    if (clear)
        DLOG__clear_graphics_objects(data);
    Routing::RouteObjectCollectorBuilder* collector =
        m_routingSelection ? m_routingSelection->GetRoutingBuilder() : nullptr;
    const std::vector<tag_t> objects = collector ? collector->GetObjects() : std::vector<tag_t>{};
    // The record owns this array, so the old one is released before the pointer is replaced. With
    // nothing picked, the pointer stays null and the count is 0, and the later steps still run on
    // the empty list.
    SM_free(data->measured);
    data->measured = nullptr;
    data->measuredCount = static_cast<int>(objects.size());
    if (!objects.empty()) {
        // Allocated with SM_alloc because CollectMeasuredSegments releases the array with SM_free.
        data->measured = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * objects.size()));
        std::copy(objects.begin(), objects.end(), data->measured);
    }
    CollectMeasuredSegments(data);
    DLOG__compute_routing_path_length(data);
    PlaceRoutingPathLengthAnnotation(data);
}

// Takes over only when the routing selection has an event; everything else is the base class's
// work. A complete selection is measured and returns 1. An incomplete one has its picks emptied
// and its annotation and graphics taken away, and returns 0.
OM::UpdateResult MeasureDistance::update() {
    if (!m_routingSelection || ask_event(m_routingSelection) == 0)
        return DlogUI::UICompMeasureDistance::update();
    if (okay()) {
        MeasureRoutingPath(true);
        CheckInfoDisplay();
        return 1;
    }
    DLOG__measurement_data_t* data = GetMeasurementData();
    ResetSelectionsForType(true);
    DLOG__hide_dynamic_gwif(data);
    DLOG__clear_graphics_objects(data);
    return 0;
}

// True only if the editing flag is set and there is a feature or an expression behind the value.
// While it holds, the type cannot change, component sets are not deleted and the option list is
// greyed.
bool MeasureDistance::EditsStoredValue(const DLOG__measurement_data_t* data) const {
    return data && data->editingStoredValue &&
           (data->storedValue.feature != NULL_TAG || data->storedValue.expression != NULL_TAG);
}

// Does nothing without a record or while a stored value is edited. Otherwise it writes the type
// first, because the reset, the layout and okay all read it from the record, then cleans up what
// the previous type left, lays out the blocks and measures if the picks allow it.
void MeasureDistance::type_changed(int type) {
    DLOG__measurement_data_t* data = GetMeasurementData();
    if (!data || EditsStoredValue(data))
        return;
    // The routing type greys the second option list; a type after it has the list back.
    const bool leavingRoutingPath = data->measureType == RoutingPathLength && type != RoutingPathLength;
    // The comparison above needs the previous type, so it must come before this assignment.
    data->measureType = type;
    if (m_routingSelection)
        m_routingSelection->set_visibility(type == RoutingPathLength);
    if (type == DlogUI::MeasureType::PointsOnCurves)
        DLOG__clear_graphics_objects(data);
    // Deletes the sets while the record still names them in its first and second object.
    DeleteTemporaryComponentSets(data);
    ResetSelectionsForType(false);
    CleanUpPointsOnCurvesData();
    if (type == DlogUI::MeasureType::ProjectedDistance && SecondProjection() &&
        !SecondProjection()->ask_visibility()) {
        SecondProjection()->set_visibility(true);
        refresh_dialog();
    }
    // UpdateTypeLayout greys this list for the routing type but never makes it sensitive again, so
    // without this step the list would stay grey under the next type.
    if (leavingRoutingPath && SecondOptionList())
        SecondOptionList()->set_sensitivity(true);
    UpdateTypeLayout();

    // Only the types that measure at once ask whether their picks are complete.
    bool complete = false;
    switch (type) {
    case DlogUI::MeasureType::Length: {
        // The length is computed and shown on the record this mapping returns, not on the one
        // fetched at the top.
        DLOG__measurement_data_t* mapped = MapToMeasurementData(true);
        DLOG__compute_arc_length(mapped);
        DLOG__manage_dynamic_gwif(mapped);
        break;
    }
    case DlogUI::MeasureType::PointsOnCurves:
        complete = okay();
        // A failed computation shows the message about unconnected curves, but the annotation is
        // still managed afterwards and the picks are kept.
        if (complete) {
            if (!DLOG__compute_arc_length_between_points(data))
                ask_framework()->Error(UString(kNoPath), false);
            DLOG__manage_dynamic_gwif(data);
        }
        break;
    case RoutingPathLength:
        if (m_routingSelection)
            m_routingSelection->SetRouteTypes(kRoutingRouteTypes);
        complete = okay();
        if (complete)
            MeasureRoutingPath(false);
        break;
    case DlogUI::MeasureType::Radius:
    case DlogUI::MeasureType::Distance:
    case DlogUI::MeasureType::ProjectedDistance:
    case DlogUI::MeasureType::ScreenDistance:
    case DlogUI::MeasureType::BetweenSets:
        DrawRuler();
        break;
    default:
        break;
    }
    // The type has to be tested as well, because complete also stays false for Length and for the
    // types that draw the ruler; without the test their picks would be emptied too.
    if ((type == DlogUI::MeasureType::PointsOnCurves || type == RoutingPathLength) && !complete) {
        ResetSelectionsForType(true);
        DLOG__hide_dynamic_gwif(data);
        DLOG__clear_graphics_objects(data);
    }
    DetermineSaveState();
    CheckInfoDisplay();
}

// Looks at the first and second object and deletes those that are component sets. Each field is
// then set to null, so the record does not keep the tag of a deleted set; the loop goes through
// pointers for that reason. A value under edit keeps its sets.
void MeasureDistance::DeleteTemporaryComponentSets(DLOG__measurement_data_t* data) {
    if (!data || EditsStoredValue(data))
        return;
    for (tag_t* picked : {&data->firstObject, &data->secondObject}) {
        if (*picked == NULL_TAG || EntityTypeOf(*picked) != EntityType::ComponentSet)
            continue;
        CSET_delete_component_set(*picked);
        *picked = NULL_TAG;
    }
}

// With clear set, it empties the selections, both curve points and the routing selection; without
// it, the picks stay. In both cases it stores the selection kind of the record's type: 0 for
// projected distance, 6 for length and routing path, 7 for radius and 1 for the rest. The type
// must therefore be written before the call.
void MeasureDistance::ResetSelectionsForType(bool clear) {
    DLOG__measurement_data_t* data = GetMeasurementData();
    if (clear) {
        for (UICOMP_selection* selection : Selections())
            if (selection)
                selection->remove_all();
        for (UICOMP_point* point : {FirstCurvePoint(), SecondCurvePoint()})
            if (point)
                point->set_point_tag(NULL_TAG);
        if (m_routingSelection)
            m_routingSelection->RemoveAll();
    }
    if (data) {
        int kind = 1;
        switch (data->measureType) {
        case DlogUI::MeasureType::ProjectedDistance:
            kind = 0;
            break;
        case DlogUI::MeasureType::Length:
        case RoutingPathLength:
            kind = 6;
            break;
        case DlogUI::MeasureType::Radius:
            kind = 7;
            break;
        default:
            break;
        }
        data->firstSelectionKind = data->secondSelectionKind = kind;
    }
    ResetTransientData(data, clear);
}

// Starts by disabling every type and then enables what the kind needs, so nothing of an earlier
// kind stays on. A kind outside 0 to 4 enables nothing.
void MeasureDistance::SetMeasureSelectionFilter(UICOMP_selection* selection, int kind) {
    if (!selection)
        return;
    SEL_filter_s* filter = selection->ask_filter();
    selection->set_scope(kSelectionScope);
    QVUI_selection_s* picks = selection->ask_git() ? selection->ask_git()->ask_selection() : nullptr;
    Display::DynamicSectionPicker::EnableMeasure(picks, true);
    SEL_disable_all_types(filter);
    switch (kind) {
    case 0:
    case 1:
        SEL_enable_all_wires_and_edges(filter, true);
        // The count cuts the table: kind 0 takes all 8 entries, kind 1 stops before the feature
        // and the component.
        SEL_enable_filter_triples(filter, kind == 0 ? 8 : 6, kPickTriples);
        SEL_enable_all_faces(filter);
        SEL_add_to_options_mask(filter, kMeasureOptionsMask);
        if (m_modeFlags & kModeDrawing)
            SEL_add_to_options_mask(filter, kDrawingOptionsMask);
        break;
    case 2:
        SEL_enable_all_wires_and_edges(filter, true);
        SEL_add_to_options_mask(filter, kMeasureOptionsMask);
        break;
    case 3:
        SEL_enable_all_wires_and_edges(filter, true);
        SEL_disable_all_types(filter);
        SEL_enable_rm_types(filter, 1, kArcType);
        SEL_enable_rm_subtypes(filter, EntityType::Solid, static_cast<int>(std::size(kCurveEdgeSubtypes)),
                               kCurveEdgeSubtypes);
        SEL_disable_om_classes(filter, 1, kDisabledOmClass);
        SEL_enable_om_classes(filter, 1, kEnabledOmClass);
        SEL_enable_all_faces(filter);
        break;
    case 4:
        SEL_enable_filter_triples(filter, 1, kComponentTriple);
        SEL_add_to_options_mask(filter, kMeasureOptionsMask);
        selection->allow_rectangle_select(true);
        break;
    default:
        break;
    }
    SEL_set_application_option(picks, 0, true);
}

// Brings blocks, titles, options and sensitivities into line with the record's type, and can be
// called again at any time the type or the picks change. The switch sets what belongs to one type;
// the code after it applies limits that depend on the picks, the drawing and a stored value, and
// so has to come last.
void MeasureDistance::UpdateTypeLayout() {
    DLOG__measurement_data_t* data = GetMeasurementData();
    if (!data)
        return;
    // Such a record measures length only: whatever type was set before gives way to Length here,
    // and the mode block is hidden further down.
    if (data->first == 1)
        data->measureType = DlogUI::MeasureType::Length;
    const bool lineAvailable = DLOG__get_line_sensitivity();
    UICOMP_enum* options = OptionList();
    UICOMP_enum* second = SecondOptionList();
    UICOMP_toggle* save = SaveToggle();
    // Moves the list off Line before anything else reads it, and clears the record's line flag
    // with it so the two agree.
    if (!lineAvailable && second && second->ask_value() == kLineOption) {
        second->set_value(0);
        data->lineFlag = false;
    }
    const int type = data->measureType;

    auto show = [](UICOMP* block, bool shown) {
        if (block)
            block->set_visibility(shown);
    };
    // Sets all six base options each time: those in the list become sensitive and the others grey,
    // so an empty list greys them all.
    auto sensitive = [&](std::initializer_list<int> on) {
        for (int i = 0; options && i < kBaseOptionCount; ++i)
            options->set_option_sensitivity(i, std::find(on.begin(), on.end(), i) != on.end());
    };
    auto value = [&](int v) {
        if (options)
            options->set_value(v);
    };
    // Options 4 and 5 are offered for projected distance only. A list left on 5 by that type goes
    // back to 1, while 0 to 3 are kept.
    auto atMostThree = [&] {
        if (options && options->ask_value() > 3)
            options->set_value(1);
    };
    auto saveOff = [&] {
        if (save) {
            save->set_value(false);
            save->set_sensitivity(false);
        }
    };
    auto secondOffLine = [&] {
        if (second && second->ask_value() == kLineOption)
            second->set_value(0);
    };
    // Changes the screen bit alone: a mask of 0x13 becomes 0x17 for screen distance and 0x13 again
    // for the other distance types.
    auto mask = [](UICOMP_selection* selection, bool screen) {
        if (selection)
            selection->set_snap_mask(screen ? selection->ask_snap_mask() | kScreenSnapBit
                                            : selection->ask_snap_mask() & ~kScreenSnapBit);
    };

    UICOMP_group* firstGroup = FirstGroup();
    UICOMP_group* secondGroup = SecondGroup();
    const bool twoGroups = type != DlogUI::MeasureType::Length && type != DlogUI::MeasureType::Radius &&
                           type != RoutingPathLength;
    show(secondGroup, twoGroups);
    show(firstGroup, true);
    const char* firstTitle = "Start Point";
    const char* secondTitle = "##31End Point";
    // Everything optional is hidden first, so each case below only has to show its own blocks and
    // nothing of the previous type remains.
    for (UICOMP* optional :
         std::vector<UICOMP*>{FirstSelection(), SecondSelection(), LengthSelection(), RadialSelection(),
                              FirstSetSelection(), SecondSetSelection(), FirstCurvePoint(),
                              SecondCurvePoint(), FirstProjection(), SecondProjection(), m_routingSelection})
        show(optional, false);

    switch (type) {
    case DlogUI::MeasureType::Distance:
    case DlogUI::MeasureType::ProjectedDistance:
        for (UICOMP_selection* selection : {FirstSelection(), SecondSelection()}) {
            show(selection, true);
            mask(selection, false);
            if (selection && type == DlogUI::MeasureType::Distance)
                UI::FW::SetLogicalProperty(selection, "Associative", save && save->ask_value());
        }
        if (type == DlogUI::MeasureType::Distance) {
            sensitive({0, 1, 2, 3});
            atMostThree();
        } else {
            show(FirstProjection(), true);
            show(SecondProjection(), true);
            const bool component = EntityTypeOf(data->firstObject) == EntityType::Component ||
                                   EntityTypeOf(data->secondObject) == EntityType::Component;
            // A component on either side leaves only options 0 and 1. Without one, option 2 alone
            // is missing, and a list standing on 2 is moved to 1 below.
            sensitive(component ? std::initializer_list<int>{0, 1}
                                : std::initializer_list<int>{0, 1, 3, 4, 5});
            if (options && options->ask_value() == 2)
                options->set_value(1);
        }
        break;
    case DlogUI::MeasureType::ScreenDistance:
        for (UICOMP_selection* selection : {FirstSelection(), SecondSelection()}) {
            show(selection, true);
            mask(selection, true);
        }
        value(0);
        sensitive({0});
        saveOff();
        secondOffLine();
        break;
    case DlogUI::MeasureType::Length:
        firstTitle = "Curve";
        show(LengthSelection(), true);
        secondOffLine();
        break;
    case DlogUI::MeasureType::Radius:
        firstTitle = "Radial Object";
        show(RadialSelection(), true);
        // The user cannot change this value, since the base list is greyed for this type further
        // down; the same holds for Between Sets.
        value(1);
        break;
    case DlogUI::MeasureType::PointsOnCurves: {
        const std::pair<UICOMP_point*, UICOMP_selection*> points[] = {
            {FirstCurvePoint(), FirstSelection()}, {SecondCurvePoint(), SecondSelection()}};
        for (const auto& [point, selection] : points) {
            show(point, true);
            if (point && selection) {
                // Derived from the selection's mask, which is not itself changed, so repeated
                // calls give the same result. A mask of 0x87 loses 0x84 and gains 0x420, giving
                // 0x423, and the toggle mask becomes 0x1423.
                const unsigned taken = (selection->ask_snap_mask() & ~kCurvePointDropped) | kCurvePointAdded;
                point->set_mask(taken);
                point->set_toggle_mask(taken | kCurvePointToggleAdded);
            }
        }
        sensitive({});
        atMostThree();
        saveOff();
        secondOffLine();
        break;
    }
    case RoutingPathLength:
        firstTitle = "##15Path";
        show(m_routingSelection, true);
        sensitive({});
        atMostThree();
        saveOff();
        break;
    case DlogUI::MeasureType::BetweenSets:
        firstTitle = "Start Set";
        secondTitle = "End Set";
        show(FirstSetSelection(), true);
        show(SecondSetSelection(), true);
        value(1);
        break;
    default:
        break;
    }
    if (firstGroup)
        firstGroup->set_title(firstTitle);
    if (secondGroup)
        secondGroup->set_title(secondTitle);

    // Must follow the switch, which makes Minimum sensitive again for these two types. It is
    // greyed when both picks are datum planes, datum axes or directions, or when one is a sketch
    // whose subtype is not 5 and the other is not a direction. A datum plane with a datum axis
    // loses Minimum; a datum plane with a solid keeps it.
    if ((type == DlogUI::MeasureType::Distance || type == DlogUI::MeasureType::ProjectedDistance) &&
        options && DLOG__measure_data_is_available(data)) {
        int firstSub = 0, secondSub = 0;
        const int a = EntityTypeOf(data->firstObject, &firstSub);
        const int b = EntityTypeOf(data->secondObject, &secondSub);
        auto planar = [](int t) {
            return t == kDatumPlaneType || t == EntityType::Direction || t == kDatumAxisType;
        };
        auto sketchOff = [](int t, int sub, int other) {
            return t == kSketchType && sub != kSketchCurveSubtype && other != EntityType::Direction;
        };
        if ((planar(a) && planar(b)) || sketchOff(a, firstSub, b) || sketchOff(b, secondSub, a))
            options->set_option_sensitivity(kMinimumOption, false);
    }

    SetRequirementState(data);
    const bool stored = EditsStoredValue(data);
    const bool drawing = DSS_LYT_is_drawing();
    if (ModeBlock())
        ModeBlock()->set_visibility(data->first != 1);
    if (options)
        options->set_sensitivity(!stored && (type == DlogUI::MeasureType::Distance ||
                                             type == DlogUI::MeasureType::ProjectedDistance ||
                                             type == DlogUI::MeasureType::ScreenDistance));
    // The three types left out are those that switched the toggle off in the switch above, so they
    // stay grey while every other type gets the toggle back.
    if (save)
        save->set_sensitivity(type != DlogUI::MeasureType::ScreenDistance &&
                              type != DlogUI::MeasureType::PointsOnCurves && type != RoutingPathLength);
    if (second) {
        // Greyed for a routing path; the other types leave it as it stands.
        if (type == RoutingPathLength)
            second->set_sensitivity(false);
        // Screen distance, length and points on curves have already moved the list off Line above,
        // so greying the option does not strand the current value.
        second->set_option_sensitivity(kLineOption, lineAvailable && !stored && !drawing &&
                                                        !data->editFlags[0] && !data->editFlags[1] &&
                                                        type != DlogUI::MeasureType::ScreenDistance &&
                                                        type != DlogUI::MeasureType::Length &&
                                                        type != DlogUI::MeasureType::PointsOnCurves);
        // In a drawing, option 1 and Line are both greyed, so the value is put back to 0.
        second->set_option_sensitivity(1, !drawing);
        if (drawing)
            second->set_value(0);
    }
    // Comes after the Line test, which reads the edit flags that are dropped here. Nothing in this
    // method sets the path flag back to false for the other types.
    if (type == DlogUI::MeasureType::PointsOnCurves || type == RoutingPathLength) {
        data->editFlags[0] = data->editFlags[1] = false;
        data->pathFlag = true;
    }
}

} // namespace Velt::RoutingUI
