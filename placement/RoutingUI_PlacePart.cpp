/*
 * Drives the dialog that places one library part into the work part. implement_init turns the
 * drag-and-drop request into a builder, and the later steps read or change the placement through
 * that builder's journal interface. HandlePartLoad gives the builder a preview instance, update
 * routes a changed block to the matching builder call, and on_apply commits under an undo mark.
 * The "need placement location" state keeps most blocks greyed until a first pick, and
 * s_newLocationAfterApply carries the need for a new pick from one Apply to the next
 * initialisation. Builder calls mostly answer with a status that is turned into an exception here.
 */
#include "RoutingUI_PlacePart.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/ErrorAcknowledge.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Construction.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "library/PartFiles.hpp"
#include "part/Assembly.hpp"
#include "part/PartContents.hpp"
#include "part/Undo.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/ComponentPlacement.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathContinuity.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PlacePartBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ExpressionBlock.hpp"

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Velt::RoutingUI {

namespace {

// Whether an Apply of a Place Part still up used its drop location: a Place Part initialised now
// asks for a new one.
bool s_newLocationAfterApply = false;

// The stem and the fixed numbers below are the position recorded with particular errors, through
// ERROR_raise, SetFileLine or RaiseIfFailed. The other checks record __LINE__ instead, so these
// numbers do not follow the code when it moves.
constexpr const char* kStem = "RoutingUI_PlacePart";
constexpr int kMissingDataLine = 149;
constexpr int kMissingCharxLine = 171;
constexpr int kCreateBuilderLine = 175;
constexpr int kNoFixturePortLine = 1139;
constexpr int kPartLoadLine = 1187;
constexpr int kDeformLine = 503;
constexpr int kTransformPathLine = 562;
constexpr int kConstraintsLine = 581;
constexpr int kAbsoluteLine = 624;

// Must equal the number of blocks ask_dialog_items lists: the location, the part group, the
// options, the solutions and the characteristics.
constexpr int kDialogItemCount = 5;

// The alternate placements of the options block.
enum AlternatePlacement {
    // These values go straight into the alternate-solutions enum block as option indexes, so they
    // must stay in the order of its options. kRoutingPlacement is the resting value:
    // PlaceAlternately launches nothing for it and goes back to it after a launch that was not
    // accepted.
    kRoutingPlacement = 0,
    kRoutingTransform = 1,
    kAssemblyConstraints = 2,
    kAbsolute = 3,
    kAlongCurve = 4,
};
// The options block's event types.
enum OptionsEvent { kReferenceSetChanged = 0, kLayerChanged = 1, kAlternateChosen = 2, kNoEvent = 3 };

// The launch results the framework gives.
constexpr int kAccepted = -2;
// Only the absolute placement looks at this result and the next. Both make it load the part anew,
// but only a cancelled one keeps the created component from being handed to the builder.
constexpr int kCancelled = -3;
constexpr int kAbsoluteRefused = -4;

// The library's part type of an elbow.
constexpr int kElbowPartType = 5;
// The host's snap-mask bit 4 (the value 4) the location pick adds to its snap mask.
constexpr unsigned kLocationSnapBit = 4;

constexpr const char* kElbowBreaksContinuity =
    "Placing an elbow at this location breaks the continuity of the path.";
constexpr const char* kUnableToLoad = "Unable to load the requested part! See Syslog!";
constexpr const char* kPartNotLoaded = "Part is not loaded.";
constexpr const char* kNotOnCurve = "Part is not located on a curve.";
constexpr const char* kNoTranslationPort = "Translation Port Not Found.";
constexpr const char* kScrewSeatNotPlaced = "Screw Seat placement not successful.";
constexpr const char* kPlacementFailed = "Placing the part failed.";
constexpr const char* kBuilderQueryFailed = "Asking the place-part builder failed.";
constexpr const char* kUpdateFailed = "Updating the placement failed.";
constexpr const char* kContinuityNotChecked =
    "The position of the placement point is not known: the continuity of the path was not checked.";
constexpr const char* kNoDefaultOverstock =
    "Cannot apply overstock, because the part has no default overstock specified in the part table.";
constexpr const char* kNoQualifiedFaces =
    "Cannot apply overstock, because the part does not have qualified faces.";
constexpr const char* kNeitherFacesNorOverstock =
    "Cannot apply overstock, because the part has no qualified faces "
    "or no default overstock specified in the part table.";

// The calls on this interface take the builder as their first argument and report failure by a
// status code. Wrap a new call in RaiseIfFailed, or check its status as on_apply does, or the
// failure goes unnoticed.
Routing::PlacePartBuilderInterface* PlacePartJournal() {
    return JAM::GetInterface<Routing::PlacePartBuilderInterface>("Routing.PlacePartBuilder");
}

// A new, empty characteristic list; a refused creation raises the host's error.
void NewList(HeldCharacteristicList& list, int line) {
    RaiseIfFailed(NewCharacteristicList(list), kStem, line, "Creating a characteristic list");
}

// The special UI state for as long as the holder lives, ended on every way out.
class SpecialState {
public:
    // Begin and end calls must pair up. Copying is ruled out because a second holder would end the
    // state twice, and the destructor runs during an exception too, so a launch that raises does
    // not leave the state on.
    SpecialState() { qvUIbeginSpecial(); }
    SpecialState(const SpecialState&) = delete;
    SpecialState& operator=(const SpecialState&) = delete;
    ~SpecialState() { qvUIendSpecial(); }
};

// Gives 0 both for the null tag and for an object the host will not type, so callers can switch on
// the result without a null test. implement_filter relies on 0 meaning "no routing entity".
int EntityTypeOf(tag_t object) {
    int type = 0;
    return object != NULL_TAG && RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

void FrameworkWarning(UICOMP* dialog, const char* text, bool flag) {
    dialog->ask_framework()->Warning(UString(text), flag);
}

void FrameworkError(UICOMP* dialog, const char* text, bool flag) {
    dialog->ask_framework()->Error(UString(text), flag);
}

// The layer the host previews or adds a component on for a layer option: 0 the work layer,
// -1 the original one, else the given layer.
int LayerOfOption(int option, int layer) {
    // The given layer counts only for the last case: option 2 with layer 41 gives 41, while option
    // 1 with layer 41 gives -1. HandlePartLoad maps the other way, from the application view's
    // part layer to an option.
    if (option == 0)
        return 0;
    if (option == 1)
        return -1;
    return layer;
}

// The control point an elbow at the object would stand on; the null tag for an object that
// stands on none. The status of a point whose position the host does not tell.
int ControlPointOf(tag_t object, tag_t* controlPoint) {
    *controlPoint = NULL_TAG;
    // A control point stands for itself, a port for the control point coincident with it, and a
    // free point for one found by position. Every other type, including 0, leaves the null tag and
    // reports success, which the caller reads as "nothing to check".
    switch (EntityTypeOf(object)) {
    case EntityType::Point: {
        Math::Point3 position;
        if (const int status = ES_ask_coordinates_of_point(object, &position); status != 0)
            return status;
        // A refused search raises, whereas an unknown position comes back as a status. Callers
        // therefore meet two kinds of failure, and only the status means that the continuity could
        // not be checked.
        RaiseIfFailed(ROUTE_find_rcp_at_position(&position, ROUTE_ask_length_tolerance(), controlPoint),
                      kStem, __LINE__, "Finding the control point at the point");
        return 0;
    }
    case EntityType::ControlPoint:
        *controlPoint = object;
        return 0;
    case EntityType::Port:
        *controlPoint = ROUTE_ask_port_coincident_rcp(object);
        return 0;
    default:
        return 0;
    }
}

// Whether an elbow at the object would break the path's tangent continuity: exactly two
// segments meet at its control point and run on tangent-continuously there. The status of a
// position the host does not tell, with *breaks false: the check cannot be made.
int ElbowBreaksContinuity(tag_t object, bool* breaks) {
    *breaks = false;
    tag_t controlPoint = NULL_TAG;
    if (const int status = ControlPointOf(object, &controlPoint); status != 0)
        return status;
    if (controlPoint == NULL_TAG)
        return 0;
    std::vector<tag_t> segments;
    Routing::GetReferencingSegments(controlPoint, segments);
    // One segment is the end of a path and three or more are a branch, so neither has a single run
    // to interrupt. With two segments, a straight run through the point counts as broken by an
    // elbow, while two segments meeting at a right angle are not tangent-continuous and pass.
    if (segments.size() != 2)
        return 0;
    const HostText tile(ROUTE_ask_object_tile(segments[0]));
    *breaks = ROUTE_path_check_C1(segments[0], segments[1], controlPoint, tile.get());
    return 0;
}

// A host call refused while the framework asks the dialog something (whether OK may be pressed,
// whether a pick is taken, what a change means): the user is told, and the caller answers the
// safe way instead of raising into the framework.
void TellRefusedQuery(UICOMP* dialog, const Error::Exception& failure,
                      const char* text = kBuilderQueryFailed) {
    UIFW::error(dialog, failure.Code(), UString(text), true);
}

// Whether the candidate is an eccentric line segment, or a control point one ends on.
bool IsOrEndsEccentricSegment(tag_t candidate) {
    // An occurrence is tested through its prototype, but the control-point test below uses the
    // candidate itself, since its segments are looked up in the candidate's own context. One
    // eccentric segment among several is enough for a yes.
    const tag_t object = OCC_is_occurrence(candidate) ? OCC_ask_prototype_of_occ(candidate) : candidate;
    if (ROUTE_is_segment(object) && ROUTE_IsEccentricLineSegment(object))
        return true;
    if (EntityTypeOf(candidate) != EntityType::ControlPoint)
        return false;
    std::vector<tag_t> segments;
    Routing::GetReferencingSegments(candidate, segments);
    for (tag_t segment : segments)
        if (ROUTE_IsEccentricLineSegment(segment))
            return true;
    return false;
}

// Whether the candidate carries stock laid along a segment that is not straight.
bool CarriesStockOnCurvedSegment(tag_t candidate) {
    // An object without stock answers false straight away. Otherwise the segments are searched for
    // the first one that is not linear, so stock over three straight segments and one arc counts
    // as curved.
    const tag_t stock = ROUTE_ask_object_stock(candidate);
    if (stock == NULL_TAG)
        return false;
    HostTagArray segments;
    ROUTE_stock_ask_segments(stock, &segments.count, &segments.items);
    for (tag_t segment : segments)
        if (!Routing::IsSegmentLinear(segment))
            return true;
    return false;
}

} // namespace

void PlacePart::InitCreate() {
    init(nullptr);
    post_init();
}

// Gives null when no builder is attached or when it is of another class. The members that use it
// pass it on untested, so they rely on implement_init having attached the builder.
Routing::PlacePartBuilder* PlacePart::GetPPBuilder() {
    return dynamic_cast<Routing::PlacePartBuilder*>(GetBuilder());
}

bool PlacePart::IsReplacement() const { return Request() && Request()->GetReplace(); }
bool PlacePart::IsProductTemplate() const { return Request() && Request()->IsProductTemplateOperation(); }

// The characteristic must be present, be of type 0 and equal 5. The type is tested before the
// integer is read, so a "PLibPartType" of another type does not make the part an elbow, and
// neither does a missing request.
bool PlacePart::IsElbow() const {
    if (!Request())
        return false;
    const auto& charx = Request()->GetPartCharacteristics();
    const auto found = charx.find(UString("PLibPartType"));
    return found != charx.end() && found->second.GetType() == 0 &&
           found->second.GetIntValue() == kElbowPartType;
}

// Clears both tags before asking, so a caller that catches the exception still holds null tags
// rather than stale ones. The null instance is the sign used throughout for "no part loaded".
// Handlers the framework queries, such as okay and implement_filter, catch the exception
// themselves.
void PlacePart::LoadedPart(tag_t* part, tag_t* instance) {
    *part = NULL_TAG;
    *instance = NULL_TAG;
    const int status = PlacePartJournal()->AskLoadedPart(GetPPBuilder(), part, instance);
    RaiseIfFailed(status, kStem, __LINE__, "Asking the loaded part");
}

// A null object with a point describes a place in space rather than on an entity.
// SetPlacementSolutionData then makes a real point there, whereas UpdatePlacementObj simply leaves
// the selection alone.
void PlacePart::AskPlacementObject(tag_t* object, Math::Point3* point) {
    *object = NULL_TAG;
    RaiseIfFailed(PlacePartJournal()->AskPlacementObject(GetPPBuilder(), object, point), kStem, __LINE__,
                  "Asking the placement object");
}

void PlacePart::AskItem(Routing::CharxMap* charx, UString* name) {
    RaiseIfFailed(PlacePartJournal()->AskItemCharacteristics(GetPPBuilder(), charx, name), kStem, __LINE__,
                  "Asking the item's characteristics");
}

bool PlacePart::IsScrewSeatLoaded() {
    tag_t part = NULL_TAG, instance = NULL_TAG;
    LoadedPart(&part, &instance);
    return instance != NULL_TAG && Routing::IsScrewSeat(instance);
}

// --- Init ------------------------------------------------------------------------------------

void PlacePart::implement_init(void* initObject) {
    // The cast from void* is unchecked, so the caller must pass exactly a ReuseDragDrop or null.
    // Null is refused just below, before anything reads the request.
    auto* request = static_cast<Routing::ReuseDragDrop*>(initObject);
    SetInitialDragData(request);
    if (!request)
        ERROR_raise(kStem, kMissingDataLine, ROUTE_ERR_PLACE_PART_DATA, "Missing Drag Data!");

    Math::Point3 dropPoint{0, 0, 0};
    tag_t dropObject = NULL_TAG;
    // The drop location can serve one placement only. After an Apply the request's drop object and
    // point are left aside, the object stays null, and the user must pick again. Clearing the flag
    // here limits this to a single initialisation.
    if (s_newLocationAfterApply) {
        SetNeedPlacementLocation(true);
        s_newLocationAfterApply = false;
    } else {
        SetNeedPlacementLocation(request->GetNeedsPlacementLocation());
        dropObject = request->GetDropObject();
        dropPoint = request->GetDropPoint();
    }
    SetAltPlacementUsed(false);

    // A product template is the one request allowed to come without characteristics. For any other
    // part they are what the builder is created from, so an empty map stops the dialog before a
    // builder exists.
    if (request->GetPartCharacteristics().empty() && !request->IsProductTemplateOperation())
        ERROR_raise(kStem, kMissingCharxLine, ROUTE_ERR_PLACE_PART_DATA, "Missing Part Defining Data!");

    // The builder keeps its own copy of the characteristics: the list goes on every way out.
    HeldCharacteristicList charx;
    NewList(charx, __LINE__);
    WriteCharacteristicList(request->GetPartCharacteristics(), charx.Get());
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreatePlacePartBuilder(CONTEXT_ask_work_part(), charx.Get(),
                                                                     dropPoint, dropObject, &made);
    AttachCreatedBuilder<Routing::PlacePartBuilder>(this, status, made, "PlacePartBuilder", kStem,
                                                    kCreateBuilderLine);
    // The builder is attached before the tree is created because set_default_configuration asks it
    // for the characteristic kind and the item's values. IsReplacement and IsProductTemplate read
    // the request, so the configuration does not depend on the replacement and template data set
    // below.
    create_tree(false);

    auto* builder = GetPPBuilder();
    RaiseIfFailed(PlacePartJournal()->SetReplace(builder, request->GetReplace()), kStem, __LINE__,
                  "Setting the replacement");
    RaiseIfFailed(PlacePartJournal()->SetTemplateData(builder, request->GetTemplatePart(),
                                                      request->GetTemplateInstance()),
                  kStem, __LINE__, "Setting the template data");
}

// --- Configuration ---------------------------------------------------------------------------

void PlacePart::set_default_configuration() {
    set_title(UString("Place Part"));

    m_placePartGroup->set_title(UString("Place Part"));
    m_placePartGroup->AddMember(m_partsLabel);
    m_placePartGroup->AddMember(m_allCharx);
    m_allCharx->set_with_group(true);
    m_allCharx->set_title(UString("Part Characteristics"));

    RoutePlacePartSelection* location = m_placementLocation;
    location->set_with_group(true);
    location->set_many(false);
    location->set_scope(3);
    location->SetInterpartSelectionQuietly(2, false);
    location->SetAssociativeInterpartSelection(true);
    location->allow_point_snaping(true, 2);
    // The bit is added to the mask the block already has, so the existing snap kinds stay: a mask
    // of 3 becomes 7.
    location->set_snap_mask(location->ask_snap_mask() | kLocationSnapBit);
    SEL_filter_s* filter = location->ask_filter();
    // Everything is switched off first, and only then are wires, edges and the four routing types
    // switched on. In the other order the disabling would wipe them out. The count passed with the
    // types must match the array's length.
    SEL_disable_all_types(filter);
    SEL_enable_all_wires_and_edges(filter, false);
    const int types[] = {EntityType::Port, EntityType::ControlPoint, EntityType::Corner, EntityType::Elbow};
    SEL_enable_rm_types(filter, 4, types);

    int kind = 0;
    Routing::CharxMap itemCharx;
    UString itemName;
    RaiseIfFailed(PlacePartJournal()->AskCharacteristicKind(GetPPBuilder(), &kind), kStem, __LINE__,
                  "Asking the characteristic kind");
    AskItem(&itemCharx, &itemName);
    m_optionalReqCharx->InitializeCharx(static_cast<ROUTE_charx_env_type_e>(kind), &itemCharx);

    set_cue(UString("Select Placement Solution and options."));
    ShowAlongCurve(false);

    // Without a location there is nothing to choose solutions for, so these blocks stay greyed
    // until the first pick. HandleUpdate enables the part group at once, but the options and the
    // solutions only when the part has really loaded.
    if (GetNeedPlacementLocation()) {
        m_placePartGroup->set_sensitivity(false);
        m_placePartOptions->set_sensitivity(false);
        m_placementSolutions->set_sensitivity(false);
    }
    if (IsProductTemplate())
        m_placePartOptions->GetAltSolutionsEnum()->set_visibility(false);
    // A replacement ends with OK, so Apply is hidden, and the lock and fix toggles go too.
    // SetPlacementSolutionData skips SetLockVisibility for replacements, because that would set
    // the visibility of the same toggles again.
    if (IsReplacement()) {
        ask_ui_options()->SetHideApply(true);
        m_placePartOptions->GetLockEngagement()->set_visibility(false);
        m_placePartOptions->GetLockRotation()->set_visibility(false);
        m_placePartOptions->GetFixPart()->set_visibility(false);
    }
}

void PlacePart::set_data_from_customer_default() {}

void PlacePart::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    ReleaseUnusedLinks();
    // The drop object is put into the selection before the part is loaded. This may swap the
    // builder's placement object for a linked one, and the placement solutions filled during the
    // load are worked out from that object.
    if (!GetNeedPlacementLocation())
        UpdatePlacementObj();

    // A product template does not go through HandlePartLoad. Its solutions, label and
    // characteristic list are filled here instead, with a fixed title when the item has no name.
    if (!IsProductTemplate()) {
        HandlePartLoad();
    } else {
        SetPlacementSolutionData();
        Routing::CharxMap charx;
        UString name;
        AskItem(&charx, &name);
        m_partsLabel->set_title(name.empty() ? UString("WTX Template") : name);
        UpdatePartCharxList(charx);
    }

    // The elbow check only informs the user. Its answer is not used, so a placement that breaks
    // the path's continuity is reported and can still be carried on.
    if (!GetNeedPlacementLocation()) {
        tag_t object = NULL_TAG;
        Math::Point3 point;
        AskPlacementObject(&object, &point);
        if (object != NULL_TAG && IsElbow())
            ValidateElbowPlacement(object);
    }
    // The overrides come last because the load sets the part name and the configuration fills the
    // characteristic fields. Applied earlier, they would be overwritten by the item's own values.
    SetAlternatePlacement(kRoutingPlacement);
    if (!Request()->GetPartNameOverride().empty())
        m_placePartOptions->SetPartName(Request()->GetPartNameOverride());
    if (!Request()->GetOptionalRequiredOverride().empty())
        m_optionalReqCharx->UpdateCharx(Request()->GetOptionalRequiredOverride());
}

// While a location is still needed the solutions are greyed, so the focus is moved to them only
// once a location is known.
void PlacePart::reactivate() {
    UICOMP::reactivate();
    if (!GetNeedPlacementLocation())
        ask_framework()->set_focus(m_placementSolutions);
}

int PlacePart::ask_num_dialog_items() { return kDialogItemCount; }

void PlacePart::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_placementLocation, m_placePartGroup, m_placePartOptions, m_placementSolutions,
                            m_optionalReqCharx});
}

// --- Loading the part ------------------------------------------------------------------------

void PlacePart::HandlePartLoad() {
    try {
        auto* journal = PlacePartJournal();
        auto* builder = GetPPBuilder();
        tag_t part = NULL_TAG, instance = NULL_TAG;
        LoadedPart(&part, &instance);
        // The builder holds one preview instance at a time. Loading without this unload would
        // leave the earlier instance in the model beside the new one.
        if (instance != NULL_TAG)
            RaiseIfFailed(journal->UnloadPart(builder), kStem, __LINE__, "Unloading the part");
        RaiseIfFailed(journal->LoadPart(builder), kStem, __LINE__, "Loading the part");
        // The tag read above belongs to the instance that has just been unloaded, so it is asked
        // again before the screw-seat tests use it.
        instance = builder->GetLoadedInstance();

        if (instance != NULL_TAG && Routing::IsScrewSeat(instance)) {
            // A screw seat attaches by its fixture ports, so one without them is refused. The
            // exception ends in the handler below: the user sees the load warning, and the
            // solutions, names and layer are not filled in.
            if (!Routing::IsFixturePortFound(instance))
                ERROR_raise(kStem, kNoFixturePortLine, ROUTE_ERR_PLACE_PART_DATA,
                            "Screw Seat doesn't has any fixture ports!");
            m_placePartOptions->SetLoadedInstance(instance);
            SetSelectionFilterForScrewSeat();
            m_placementLocation->allow_point_snaping(false, 0);
            PlacePartOptions* options = m_placePartOptions;
            options->GetScrewSeatLocationGroup()->set_visibility(true);
            options->GetSettingsGroup()->set_sensitivity(false);
            options->GetSettingsGroup()->SetExpanded(false);
            options->GetUICompPartName()->set_sensitivity(false);
            options->GetUICompReferenceSet()->set_sensitivity(false);
            options->GetUICompmLayerOptions()->set_sensitivity(false);
            options->GetAltSolutionsEnum()->set_visibility(false);
            m_placementSolutions->set_visibility(false);
        }

        SetPlacementSolutionData();

        Routing::CharxMap charx;
        UString name;
        AskItem(&charx, &name);
        m_partsLabel->set_title(name);
        std::vector<UString> referenceSets;
        RaiseIfFailed(journal->AskReferenceSets(builder, &referenceSets), kStem, __LINE__,
                      "Asking the reference sets");
        m_placePartOptions->SetAvailableRefSets(referenceSets);
        // The part is loaded again at the first pick of a location and after an absolute
        // placement that did not go through: the component keeps the name the caller asked for.
        const UString& nameOverride = Request()->GetPartNameOverride();
        m_placePartOptions->SetPartName(nameOverride.empty() ? name : nameOverride);
        const UString referenceSet = m_placePartOptions->GetCurrentReferenceSet();

        // The view's part layer holds three cases in one number. 0 gives option 0 and -1 gives
        // option 1, both with the layer number left at 1, while 25 gives option 2 with layer 25.
        // The dialog and the builder are then set to the same pair, so the preview matches what is
        // shown.
        int layerOption = 0, layer = 1;
        const int partLayer = ROUTE_ask_app_view_part_layer(ROUTE_ask_current_app_view());
        if (partLayer == 0) {
            layerOption = 0;
        } else if (partLayer == -1) {
            layerOption = 1;
        } else {
            layerOption = 2;
            layer = partLayer;
        }
        m_placePartOptions->SetLayerData(layerOption, layer);
        RaiseIfFailed(journal->SetReferenceSet(builder, referenceSet.utf8_str()), kStem, __LINE__,
                      "Setting the reference set");
        RaiseIfFailed(journal->SetLayer(builder, layerOption, layer), kStem, __LINE__, "Setting the layer");
        UpdatePartCharxList(charx);
    } catch (Error::Exception& failure) {
        // A failed load is acknowledged and shown but not passed on. Callers cannot tell from the
        // return that it failed, so they must ask LoadedPart again, as HandleUpdate does after the
        // first pick.
        failure.SetFileLine(kStem, kPartLoadLine);
        ERROR_acknowledge(failure);
        FrameworkWarning(this, kUnableToLoad, true);
    }
}

// Each entry becomes one line in the map's order, for example a name NPS with the value 2 as "NPS:
// 2". The list is for display only; the editable fields are in m_optionalReqCharx.
void PlacePart::UpdatePartCharxList(const Routing::CharxMap& charx) {
    std::vector<UString> lines;
    for (const auto& [name, value] : charx)
        lines.push_back(UString(name.str() + ": " + value.GetUStringValue().str()));
    m_allCharx->SetListItems(lines);
}

void PlacePart::SetPlacementSolutionData() {
    tag_t part = NULL_TAG, instance = NULL_TAG;
    LoadedPart(&part, &instance);
    tag_t object = NULL_TAG;
    Math::Point3 point;
    AskPlacementObject(&object, &point);
    // The solutions need an object to stand on, so a location that is a bare position gets a point
    // created in the work part.
    if (object == NULL_TAG) {
        const int status = JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection")
                               ->CreatePoint(CONTEXT_ask_work_part(), point, &object);
        RaiseIfFailed(status, kStem, __LINE__, "Creating the placement point");
        // The point is recorded behind those already held, so that implement_destroy can delete
        // it. A helper point that is not recorded here would stay in the model after the dialog
        // ends.
        SetPoint(GetNumPoints(), object);
    }
    m_placementSolutions->LoadPlacementSolutions(object, point, instance);
    if (!IsReplacement())
        SetLockVisibility();
}

// What can be locked depends on the chosen solution, so this must run again whenever the solutions
// are reloaded or another one is chosen. It asks the solutions block rather than the builder.
void PlacePart::SetLockVisibility() {
    bool engagement = false, rotation = false;
    m_placementSolutions->CanLockEngageRotation(&engagement, &rotation);
    m_placePartOptions->GetLockEngagement()->set_visibility(engagement);
    m_placePartOptions->GetLockRotation()->set_visibility(rotation);
    bool grounded = false;
    m_placementSolutions->IsPlacedObjectGrounded(&grounded);
    // The tick is taken off before the toggle is hidden. Otherwise an earlier choice would stay
    // set where the user can neither see nor change it.
    if (grounded)
        m_placePartOptions->GetFixPart()->set_value(false);
    m_placePartOptions->GetFixPart()->set_visibility(!grounded);
}

void PlacePart::UpdatePlacementObj() {
    tag_t object = NULL_TAG;
    Math::Point3 point;
    AskPlacementObject(&object, &point);
    if (object == NULL_TAG)
        return;
    // Selecting the object may give a linked object in its place. When the tags differ the builder
    // is moved to the selected one, so that dialog and builder name the same object. A null tag
    // means that nothing was selected, and the builder keeps what it had.
    const tag_t selected = m_placementLocation->AddAndWaveLink(object, point);
    if (selected == NULL_TAG)
        return;
    if (selected != object)
        RaiseIfFailed(PlacePartJournal()->SetPlacementObject(GetPPBuilder(), selected, point), kStem,
                      __LINE__, "Setting the placement object");
    if (ROUTE_is_segment(selected))
        ShowAlongCurve(true);
}

void PlacePart::ShowAlongCurve(bool shown) {
    m_placePartOptions->GetAltSolutionsEnum()->set_option_visibility(kAlongCurve, shown);
}

void PlacePart::SetAlternatePlacement(int option) {
    m_placePartOptions->GetAltSolutionsEnum()->set_value(option);
}

// The limit is set before the value, so the length is not checked against the limit of an earlier
// location: going from a maximum of 40 to one of 60, a value of 60 would exceed the old limit.
// When the value block is not an expression block only the length is set.
void PlacePart::SetLengthToMaximum() {
    UICOMP_linear_dim* field = m_placePartOptions->GetScrewSeatLength();
    const double length = m_placePartOptions->CalculateMaxScrewSeatLength();
    if (auto* value = dynamic_cast<UICOMP_expression*>(field->ask_value_block()))
        value->SetMaxLimit(length);
    field->set_offset(length);
}

// --- Elbows ----------------------------------------------------------------------------------

bool PlacePart::ValidateElbowPlacement(tag_t object) {
    bool breaks = false;
    if (const int status = ElbowBreaksContinuity(object, &breaks); status != 0) {
        UIFW::error(this, status, UString(kContinuityNotChecked), true);
        return true;
    }
    if (!breaks)
        return true;
    UIFW::error(this, 1, UString(nat110(kElbowBreaksContinuity)), false);
    return false;
}

// --- Filters ---------------------------------------------------------------------------------

void PlacePart::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    // The flag comes in with the answer so far and is only ever turned from true to false here. A
    // candidate already refused is left alone, which also saves the host queries below.
    if (!accept || !*accept || candidate == NULL_TAG)
        return;
    tag_t part = NULL_TAG, instance = NULL_TAG;
    try {
        LoadedPart(&part, &instance);
    } catch (Error::Exception& failure) {
        TellRefusedQuery(this, failure);
        *accept = false;
        return;
    }
    const bool screwSeat = instance != NULL_TAG && Routing::IsScrewSeat(instance);
    if (screwSeat && m_placementLocation->ask_count() > 0)
        return;
    // The loaded preview instance is in the model and can be hit by the cursor. Refusing its own
    // occurrences keeps the part from being placed on itself.
    if (instance != NULL_TAG && OCC_is_occurrence(candidate) &&
        OCC_ask_instance_of_part_occ(OCC_ask_part_occurrence(candidate)) == instance) {
        *accept = false;
        return;
    }
    if (screwSeat) {
        const int type = EntityTypeOf(candidate);
        // Type 0 passes on purpose of the test: an object that is no routing entity is not judged
        // by its type. The curved-stock check then still applies to it.
        if (type != EntityType::Solid && type != EntityType::Component && type != 0) {
            *accept = false;
            return;
        }
        if (CarriesStockOnCurvedSegment(candidate)) {
            *accept = false;
            return;
        }
    }
    if (IsOrEndsEccentricSegment(candidate))
        *accept = false;
}

// Snap candidates go through the same filter as direct picks, so a location refused as a pick
// cannot be reached by snapping to it.
void PlacePart::implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    filter(requester, candidate, accept);
}

// --- Changes ---------------------------------------------------------------------------------

OM::UpdateResult PlacePart::update() {
    // An exception from an alternate placement is marked by m_alternateRaised and leaves through
    // the rethrow, and the exchange clears the mark so the next failure is judged afresh. Any
    // other Error::Exception is shown to the user and the update still answers 1, as it does on
    // success.
    try {
        return HandleUpdate();
    } catch (Error::Exception& failure) {
        // What an alternate placement raises is the framework's, with its own line recorded.
        if (std::exchange(m_alternateRaised, false))
            throw;
        // Not every step of a change is a query of the builder: some set its placement, some ask
        // the model where things are.
        TellRefusedQuery(this, failure, kUpdateFailed);
        return 1;
    }
}

OM::UpdateResult PlacePart::HandleUpdate() {
    auto* journal = PlacePartJournal();
    auto* builder = GetPPBuilder();
    // Loading the part again reports the options' layer; a child is not handled again inside its
    // own handling.
    std::vector<const UICOMP*> order = {m_placementLocation, m_placePartOptions};
    // In a replacement the solutions block is left out of the order, so a change there does not
    // lead to SetLockVisibility, which would work on the toggles hidden for replacements.
    if (!IsReplacement())
        order.push_back(m_placementSolutions);
    // The changed child is chosen first and then held until this function returns. An update that
    // comes in during the handling, for instance while the part is reloaded, does not handle the
    // same child again.
    const UICOMP* child = m_childrenInHand.FirstChanged(*this, order);
    const ChildrenInHand::Hold hold = m_childrenInHand.Take(child);
    if (child == nullptr) {
        return 1;
    } else if (child == m_placementLocation) {
        tag_t object = NULL_TAG;
        int gesture = 0;
        m_placementLocation->ask_last(&object, &gesture);
        Math::Point3 point;
        m_placementLocation->ask_pick_point(object, &point);
        // The pick may lie in a component, so it is turned into its counterpart in the work part.
        // The same is done below for the object that defines a smart point, which replaces the
        // point only when such a counterpart exists.
        object = ROUTE_ask_object_in_work(object);
        if (object != NULL_TAG && SO_is_so(object) && EntityTypeOf(object) == EntityType::Point) {
            // A smart point made on a port or control point stands for that object.
            const tag_t defining = ROUTE_get_defining_object(object);
            if (defining != NULL_TAG &&
                (ROUTE_is_port(defining) || EntityTypeOf(defining) == EntityType::ControlPoint)) {
                const tag_t inWork = ROUTE_ask_object_in_work(defining);
                if (inWork != NULL_TAG)
                    object = inWork;
            }
        }
        // The builder learns of the new object before anything else, because
        // SetPlacementSolutionData asks the builder for it, not the selection block.
        RaiseIfFailed(journal->SetPlacementObject(builder, object, point), kStem, __LINE__,
                      "Setting the placement object");
        tag_t part = NULL_TAG, instance = NULL_TAG;
        LoadedPart(&part, &instance);
        const bool screwSeat = instance != NULL_TAG && Routing::IsScrewSeat(instance);
        ShowAlongCurve(ROUTE_is_segment(object));
        if (object != NULL_TAG) {
            if (IsElbow())
                ValidateElbowPlacement(object);
            if (screwSeat) {
                m_placePartOptions->SetObjectForScrewSeatPlacement(object);
                m_placePartOptions->SetLoadedInstance(instance);
            }
        }
        if (screwSeat) {
            PlacePartOptions* options = m_placePartOptions;
            // A screw seat needs exactly one location. With none or several, the start and end
            // points and the remembered object are cleared, so that no later step lays a seat from
            // the previous pick.
            if (!ValidateScrewSeatPlacementLocation()) {
                options->GetScrewSeatLocationGroup()->set_sensitivity(false);
                options->GetScrewSeatStartSelectPoint()->remove_all();
                options->GetScrewSeatEndSelectPoint()->remove_all();
                options->SetObjectForScrewSeatPlacement(NULL_TAG);
            } else {
                options->GetScrewSeatLocationGroup()->set_sensitivity(true);
            }
        }
        // The first pick unlocks the dialog. The need is cleared, the part group enabled and the
        // part loaded against the object just set; on later picks the loaded part is kept and only
        // its solutions are worked out again.
        if (GetNeedPlacementLocation()) {
            SetNeedPlacementLocation(false);
            m_placePartGroup->set_sensitivity(true);
            HandlePartLoad();
            // The load may have failed quietly and has at any rate replaced the instance, so the
            // tags from before it cannot be used. The options and solutions stay greyed when no
            // part came back.
            LoadedPart(&part, &instance);
            if (part != NULL_TAG && instance != NULL_TAG) {
                m_placePartOptions->set_sensitivity(true);
                m_placementSolutions->set_sensitivity(true);
            }
        } else if (part != NULL_TAG && instance != NULL_TAG) {
            SetPlacementSolutionData();
        }
        // Asked afresh rather than taken from screwSeat, because on a first pick the part may have
        // been loaded, or loaded anew, since that was worked out.
        if (IsScrewSeatLoaded()) {
            LoadedPart(&part, &instance);
            UpdateScrewSeatPlacement(instance);
        }
        ask_framework()->set_focus(m_placementSolutions);
    } else if (child == m_placePartOptions) {
        tag_t part = NULL_TAG, instance = NULL_TAG;
        LoadedPart(&part, &instance);
        if (instance == NULL_TAG) {
            FrameworkWarning(this, kPartNotLoaded, false);
            return 1;
        }
        if (Routing::IsScrewSeat(instance))
            m_placePartOptions->SetLoadedInstance(instance);
        switch (m_placePartOptions->GetEventType()) {
        case kReferenceSetChanged:
            RaiseIfFailed(
                journal->SetReferenceSet(builder, m_placePartOptions->GetCurrentReferenceSet().utf8_str()),
                kStem, __LINE__, "Setting the reference set");
            break;
        case kLayerChanged: {
            const UString name = m_placePartOptions->GetCurrentReferenceSet();
            // The preview takes a single layer number and the builder takes the option with the
            // layer. With option 1 and layer 41 the preview gets -1 and the builder gets 1 and 41.
            const tag_t referenceSet = ASSY_find_ref_from_name(part, name.utf8_str());
            const int option = m_placePartOptions->GetLayerOption();
            ASSY_preview_check_layer(part, instance, referenceSet,
                                     LayerOfOption(option, m_placePartOptions->GetLayer()));
            RaiseIfFailed(journal->SetLayer(builder, option, m_placePartOptions->GetLayer()), kStem, __LINE__,
                          "Setting the layer");
            break;
        }
        // The mark set in the handler tells update to pass this exception on instead of showing
        // its own message. It must be set before the rethrow, since update reads it as soon as the
        // exception arrives.
        case kAlternateChosen:
            try {
                PlaceAlternately();
            } catch (Error::Exception&) {
                m_alternateRaised = true;
                throw;
            }
            break;
        default:
            break;
        }
    } else {
        // Here the solutions block itself changed, and another solution may allow other locks.
        SetLockVisibility();
    }
    return 1;
}

// --- Alternate placements ----------------------------------------------------------------------

namespace {

int LaunchTransformPath(UICOMP* dialog, tag_t occurrence) {
    // The dialog receives the address of this set, so the set only has to live until the launch
    // returns.
    std::set<tag_t> objects = {occurrence};
    try {
        SpecialState special;
        return dialog->ask_framework()->LaunchDialog("Velt::RoutingUI::TransformPathUI", nullptr, &objects);
    } catch (Error::Exception& failure) {
        failure.SetFileLine(kStem, kTransformPathLine);
        throw;
    }
}

int PlaceByAssemblyConstraints(tag_t occurrence, tag_t instance) {
    COMPOS_setup_data_p_t data = nullptr;
    // Created before the try block: a failure here has no data to delete. From then on both the
    // normal way out and the handler delete it exactly once.
    RaiseIfFailed(COMPOS_create_setup_data(1, &occurrence, true, &data), kStem, kConstraintsLine,
                  "Making the positioning data");
    bool highlighted = false;
    try {
        OCC_highlight_component(instance, false, true);
        highlighted = true;
        COMPOS_set_dynamic_allowed(data, false);
        COMPOS_set_always_allow_ok(data, true);
        int result = 0;
        {
            SpecialState special;
            highlighted = false; // the positioning command takes the highlight off when it ends
            result = UIFW_create_command("UI_COMPOS_constraints", data, nullptr);
        }
        COMPOS_delete_setup_data(data);
        return result;
    } catch (Error::Exception& failure) {
        failure.SetFileLine(kStem, kConstraintsLine);
        COMPOS_delete_setup_data(data);
        // The highlight belongs to the positioning that did not start.
        if (highlighted)
            OCC_highlight_component(instance, false, false);
        throw;
    }
}

} // namespace

// Launches the command for the chosen alternate and acts on its result. An empty result means that
// nothing was launched, for example because a warning stopped it, and is treated like one not
// accepted. The absolute placement also has to repair the builder's loaded instance, because it
// adds a component of its own.
void PlacePart::PlaceAlternately() {
    tag_t part = NULL_TAG, instance = NULL_TAG;
    LoadedPart(&part, &instance);
    const tag_t occurrence = OCC_ask_part_occ_of_instance(instance);
    auto* builder = GetPPBuilder();
    PlacePartOptions* options = m_placePartOptions;
    std::optional<int> result;
    switch (options->GetAltSolutionsEnum()->ask_value()) {
    case kRoutingTransform:
        result = LaunchTransformPath(this, occurrence);
        break;
    case kAssemblyConstraints:
        result = PlaceByAssemblyConstraints(occurrence, instance);
        break;
    case kAbsolute: {
        const int layer = LayerOfOption(options->GetLayerOption(), options->GetLayer());
        // An empty name in the options stands for the whole part, so the host's name for that set
        // is passed instead of an empty string.
        UString referenceSet = options->GetCurrentReferenceSet();
        if (referenceSet.empty())
            referenceSet = UString("Entire Part");
        const UString name = options->GetPartName();
        char fileName[MAX_FSPEC_BUFSIZE] = {};
        try {
            RaiseIfFailed(PART_ask_filename_of_part(part, fileName), kStem, __LINE__,
                          "Asking the part's file");
            HostTagArray made;
            {
                SpecialState special;
                result = ASSY_add_component_with_parms(instance, layer, referenceSet.utf8_str(), fileName,
                                                       name.utf8_str(), &made.count, &made.items);
            }
            // The builder is told which component now stands for the placement, taken from the
            // first one made. After a cancel, or when none was made, it keeps what it had.
            if (*result != kCancelled && made.count > 0)
                RaiseIfFailed(PlacePartJournal()->SetPositionedOccurrence(builder, made.items[0]), kStem,
                              __LINE__, "Setting the positioned occurrence");
        } catch (Error::Exception& failure) {
            failure.SetFileLine(kStem, kAbsoluteLine);
            throw;
        }
        if (*result == kCancelled || *result == kAbsoluteRefused) {
            // The instance loaded before goes first, when the host has not taken it back already:
            // loading anew would leave it in the model. A refused unload is recorded and leaves the
            // instance the builder's, for the load to unload it before it loads the part again.
            const tag_t before = builder->GetLoadedInstance();
            // A tag without a pointer no longer names a living object, so the instance counts as
            // gone and is not unloaded a second time.
            bool gone = before == NULL_TAG || TAG_ask_pointer_of_tag(before) == nullptr;
            if (!gone) {
                try {
                    RaiseIfFailed(PlacePartJournal()->UnloadPart(builder), kStem, kAbsoluteLine,
                                  "Unloading the part");
                    gone = true;
                } catch (Error::Exception& failure) {
                    failure.SetFileLine(kStem, kAbsoluteLine);
                    ERROR_acknowledge(failure);
                }
            }
            // The builder must forget an instance that is gone, or HandlePartLoad would find it
            // through LoadedPart and try to unload it again.
            if (gone)
                builder->SetLoadedInstance(NULL_TAG);
            HandlePartLoad();
        }
        break;
    }
    case kAlongCurve: {
        tag_t object = NULL_TAG;
        Math::Point3 point;
        AskPlacementObject(&object, &point);
        // Moving along a curve needs a segment to follow and a port of the part to guide. When
        // either is lacking the user is warned and the alternate goes back to the routing
        // placement.
        if (!ROUTE_is_segment(object)) {
            FrameworkWarning(this, kNotOnCurve, false);
            break;
        }
        const tag_t port = m_placementSolutions->GetUsedPort();
        if (port == NULL_TAG) {
            FrameworkWarning(this, kNoTranslationPort, false);
            break;
        }
        SpecialState special;
        result = UI_ROUTE_move_part_along_curve(occurrence, port, object);
        break;
    }
    default:
        break;
    }
    // An accepted alternate counts as the user's confirmation. It is marked as used before the
    // dialog finishes or applies, since the steps started here may read the mark. A replacement
    // finishes, having no Apply, and any other placement applies and leaves the dialog up.
    if (result && *result == kAccepted) {
        SetAltPlacementUsed(true);
        if (IsReplacement())
            UIFW::finish(this);
        else
            UIFW::PerformApply(this);
        return;
    }
    // Back to the resting value, so that choosing the same alternate once more is again a change
    // the dialog notices.
    SetAlternatePlacement(kRoutingPlacement);
}

// --- Screw seats -----------------------------------------------------------------------------

void PlacePart::SetSelectionFilterForScrewSeat() {
    SEL_filter_s* filter = m_placementLocation->ask_filter();
    SEL_disable_all_types(filter);
    const int subtypes[] = {EntitySubtype::StockBody};
    SEL_enable_rm_subtypes(filter, EntityType::Stock, 1, subtypes);
}

bool PlacePart::ValidateScrewSeatPlacementLocation() {
    HostTagArray selected;
    selected.count = m_placementLocation->flatten(&selected.items);
    return selected.count == 1;
}

// Runs after each pick for a loaded screw seat. The stock, blind flange and tee cases are tested
// one after another and do not exclude each other, so a later one may overwrite the points an
// earlier one set. Without an object the solutions and the part group stay greyed and nothing is
// placed.
void PlacePart::UpdateScrewSeatPlacement(tag_t instance) {
    PlacePartOptions* options = m_placePartOptions;
    options->SetLoadedInstance(instance);
    m_placementSolutions->set_sensitivity(false);
    m_placePartGroup->set_sensitivity(false);
    const tag_t object = options->GetObjectForScrewSeatPlacement();
    if (object == NULL_TAG)
        return;
    options->set_sensitivity(true);
    options->GetScrewSeatLocationGroup()->set_sensitivity(true);
    const tag_t stock = ROUTE_ask_object_stock(object);
    if (stock != NULL_TAG)
        PlaceScrewSeatOnStock(stock);
    if (options->IsScrewSeatToBePlacedOnBlindFlange()) {
        options->GetScrewSeatStartSelectPoint()->set_sensitivity(false);
        options->GetScrewSeatEndSelectPoint()->set_sensitivity(false);
        if (!PlaceScrewSeatOnBlindFlange(object))
            FrameworkWarning(this, kScrewSeatNotPlaced, false);
    }
    // For a tee the builder works out the end and the intersection itself, so the options are
    // greyed. The outcome is stored in the options, where okay reads it, and the points are then
    // sent to the builder with the others.
    if (options->IsScrewSeatToBePlacedOnTeeJoint()) {
        options->set_sensitivity(false);
        Math::Point3 end, intersection;
        bool placed = false;
        RaiseIfFailed(PlacePartJournal()->AskTeeScrewSeat(GetPPBuilder(), object,
                                                          ROUTE_ask_part_occ_of_instance(instance), &end,
                                                          &intersection, &placed),
                      kStem, __LINE__, "Asking the tee screw seat");
        if (!placed)
            FrameworkWarning(this, kScrewSeatNotPlaced, false);
        options->SetScrewSeatEnd(end);
        options->SetScrewSeatIntersectionPoint(intersection);
        options->SetScrewSeatSuccessfullyPlaced(placed);
        SetScrewSeatPlacementData();
    }
}

// Lays the seat between the two ends of the stock, taken as the control points at its ports. If
// either port has none, the method returns before it changes anything.
void PlacePart::PlaceScrewSeatOnStock(tag_t stock) {
    tag_t ports[2] = {NULL_TAG, NULL_TAG};
    ROUTE_stock_ask_stock_ports(stock, ports);
    const tag_t start = ROUTE_ask_port_coincident_rcp(ports[0]);
    const tag_t end = ROUTE_ask_port_coincident_rcp(ports[1]);
    if (start == NULL_TAG || end == NULL_TAG)
        return;
    PlacePartOptions* options = m_placePartOptions;
    options->GetScrewSeatStartSelectPoint()->insert(start);
    options->GetScrewSeatEndSelectPoint()->insert(end);
    Math::Point3 startPosition, endPosition;
    RaiseIfFailed(Routing::GetPositionInContext(start, &startPosition), kStem, __LINE__, "Asking the start");
    RaiseIfFailed(Routing::GetPositionInContext(end, &endPosition), kStem, __LINE__, "Asking the end");
    options->SetScrewSeatStart(startPosition);
    options->SetScrewSeatEnd(endPosition);
    // The points above are already filled in because the selection is judged as a whole. When it
    // does not hold they stay visible for the user to change, but no handles are made and the
    // builder is not told.
    if (!options->ValidateScrewSeatSelection())
        return;
    // The handles come first, then the length, then the location, and the builder last, because
    // SetScrewSeatPlacementData copies whatever the options hold at that moment. Sent earlier, it
    // would miss what the steps before it set.
    options->CreatingHandles();
    SetLengthToMaximum();
    options->UpdateScrewSeatLocation();
    SetScrewSeatPlacementData();
}

bool PlacePart::PlaceScrewSeatOnBlindFlange(tag_t object) {
    if (object == NULL_TAG)
        return false;
    PlacePartOptions* options = m_placePartOptions;
    Math::Point3 centre;
    options->GetCenterForPart(&centre);
    // Without the flange's port or its face there is no seat to lay: the caller tells the user,
    // and neither the builder nor the handles learn of a seat that is not there.
    Math::Vector3 portDirection;
    if (!options->ComputeBlindFlangePortDirection(&portDirection))
        return false;
    // The seat starts on the side away from the port. With the centre at the origin and the port
    // facing (0, 0, 1), the search runs along (0, 0, -1), so an object reaching 20 below the
    // centre puts the start at height -20. The end is then searched from that start along a vector
    // derived from the reversed direction.
    const Math::Vector3 reversed = -portDirection;
    Math::Point3 start = centre;
    if (Routing::FindFarthestPointInGivenDirection(object, centre, reversed, &start) != 0)
        return false;
    Math::Vector3 across;
    options->ComputeRotationVector(reversed, &across);
    Math::Point3 end = start;
    if (Routing::FindFarthestPointInGivenDirection(object, start, across, &end) != 0)
        return false;
    // Nothing is written to the options before both searches have succeeded, so a failed one
    // leaves the earlier points in place. On a blind flange the end also serves as the
    // intersection point.
    options->SetScrewSeatStart(start);
    options->SetScrewSeatEnd(end);
    options->SetScrewSeatIntersectionPoint(end);
    options->CreatingHandles();
    SetLengthToMaximum();
    options->UpdateScrewSeatLocation();
    SetScrewSeatPlacementData();
    return true;
}

// Copies the intersection and the end from the options into the builder. It runs after each
// computed seat and again at the start of on_apply, so that changes made in the options in between
// also reach the placement.
void PlacePart::SetScrewSeatPlacementData() {
    auto* journal = PlacePartJournal();
    auto* builder = GetPPBuilder();
    RaiseIfFailed(
        journal->SetScrewSeatIntersection(builder, m_placePartOptions->GetScrewSeatIntersectionPoint()),
        kStem, __LINE__, "Setting the screw-seat intersection");
    RaiseIfFailed(journal->SetScrewSeatEnd(builder, m_placePartOptions->GetScrewSeatEnd()), kStem, __LINE__,
                  "Setting the screw-seat end");
}

// --- OK, Apply, Cancel -------------------------------------------------------------------------

bool PlacePart::okay() {
    // These two tests need no builder call and come first. A missing required text or location
    // therefore keeps OK off without a query that could fail and show an error.
    if (m_optionalReqCharx->HasPendingRequiredCharx() || GetNeedPlacementLocation())
        return false;
    tag_t part = NULL_TAG, instance = NULL_TAG;
    try {
        LoadedPart(&part, &instance);
    } catch (Error::Exception& failure) {
        TellRefusedQuery(this, failure);
        return false;
    }
    if (part == NULL_TAG || instance == NULL_TAG)
        return false;
    // An ordinary screw seat needs one location, a valid start and end, and a seat marked as
    // placed. When one of these is lacking, a seat on a tee joint is still let through, since its
    // points come from the builder rather than from the user's selection. A replacement keeps its
    // location and skips all this.
    if (Routing::IsScrewSeat(instance) && !IsReplacement()) {
        PlacePartOptions* options = m_placePartOptions;
        if (ValidateScrewSeatPlacementLocation() && options->ValidateScrewSeatSelection() &&
            options->GetScrewSeatSuccessfullyPlaced())
            return true;
        return options->IsScrewSeatToBePlacedOnTeeJoint();
    }
    return true;
}

int PlacePart::on_apply() {
    auto* journal = PlacePartJournal();
    auto* builder = GetPPBuilder();
    PlacePartOptions* options = m_placePartOptions;
    tag_t part = NULL_TAG, instance = NULL_TAG;
    LoadedPart(&part, &instance);
    if (instance != NULL_TAG && Routing::IsScrewSeat(instance))
        SetScrewSeatPlacementData();

    // The locks go onto the component once it is placed: they and the clearing of the solutions
    // are the placement's, so that a refused one leaves the dialog as it was and a retry places
    // with the user's solution and locks. Whatever a raise touched is taken back.
    const int mark = UNDO_set_mark(UNDO_invisible, "Place Part");
    int status = 0;
    std::vector<tag_t> placed;
    try {
        // The four combinations of qualified faces and default overstock are told apart only to
        // choose the message. None of them stops the placement, and the overstock flag goes to
        // Place as the user set it.
        if (options->GetDefualtOStockFlag()) {
            const tag_t occurrence = OCC_ask_part_occ_of_instance(instance);
            const bool qualified =
                Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(occurrence);
            Routing::CharxMap overstock;
            const bool hasDefault = Routing::Routing_GetDefaultOverstock(occurrence, &overstock) == 0;
            if (qualified && !hasDefault)
                FrameworkError(this, kNoDefaultOverstock, true);
            else if (!qualified && hasDefault)
                FrameworkError(this, kNoQualifiedFaces, true);
            else if (!qualified)
                FrameworkError(this, kNeitherFacesNorOverstock, true);
        }

        // The lists are held locally, so when GetAllCharx raises half-way the partly filled lists
        // go with the holders and no incomplete set reaches the builder.
        HeldCharacteristicList optional, required;
        NewList(optional, __LINE__);
        NewList(required, __LINE__);
        m_optionalReqCharx->GetAllCharx(optional.Get(), required.Get());

        status =
            journal->Place(builder, optional.Get(), required.Get(), options->GetPartName().utf8_str(),
                           options->GetLayerOption(), options->GetLayer(), options->GetDefualtOStockFlag());
        placed = builder->GetPlacedOccurrences();
        // Constraints need a component to act on, so they are applied only when Place reported
        // success and also gave occurrences. Clearing the solutions after a failure would lose the
        // user's choice.
        if (status == 0 && !placed.empty())
            m_placementSolutions->ApplyConstraintsAndClear(
                options->GetLockEngagementFlag(), options->GetLockRotationFlag(), options->GetFixPartFlag());
    } catch (...) {
        // Catches everything, not only the library's exceptions, so the mark is rolled back and
        // deleted whatever was thrown. The exception then goes on to the framework.
        UNDO_undo_to_mark(mark);
        UNDO_delete_mark(mark);
        throw;
    }
    // Place can report 0 and still give no occurrence. That case is treated as a failure under its
    // own code, so a caller never gets 0 for an Apply that placed nothing.
    if (status != 0 || placed.empty()) {
        UNDO_undo_to_mark(mark);
        UNDO_delete_mark(mark);
        // Nothing was placed: the request learns of nothing and the drop location stays unused.
        UIFW::error(this, status != 0 ? status : ROUTE_ERR_PART_NOT_PLACED, UString(kPlacementFailed), true);
        return status != 0 ? status : ROUTE_ERR_PART_NOT_PLACED;
    }
    // From here on the placement stands. The mark goes before the deforming below, so trouble
    // there cannot take back the placed components.
    UNDO_delete_mark(mark);

    // Only a flexible occurrence without flexes yet is offered for deforming. A refusal or an
    // exception is recorded for that occurrence alone, and the loop goes on with the next one.
    for (tag_t occurrence : placed) {
        if (!FLEX_is_part_occ_flexible(occurrence) || FLEX_ask_part_occ_has_flexes(occurrence))
            continue;
        try {
            SpecialState special;
            const int deformed = UI_FLEX_deform_part_occ_in_work_part(occurrence, false);
            if (deformed != 0)
                ERROR_note(kStem, kDeformLine, "Deforming the flexible occurrence %u failed with %d",
                           occurrence, deformed);
        } catch (Error::Exception& failure) {
            failure.SetFileLine(kStem, kDeformLine);
            ERROR_acknowledge(failure);
        }
    }
    for (tag_t occurrence : placed)
        Request()->AddPlacedOcc(occurrence);
    // Set only after a successful placement, so a failed Apply leaves the drop location usable for
    // another try.
    s_newLocationAfterApply = true;

    // The builder holds the part again, as a fresh instance for the next placement: the solutions
    // and locks the dialog shows from now on are that instance's, not the placed component's.
    try {
        tag_t fresh = NULL_TAG;
        LoadedPart(&part, &fresh);
        if (fresh != NULL_TAG)
            SetPlacementSolutionData();
    } catch (Error::Exception& failure) {
        // What is placed stays placed; the part as loaded again goes without solutions.
        ERROR_acknowledge(failure);
        FrameworkWarning(this, kUnableToLoad, true);
    }
    return 0;
}

// The flag is cleared after the base call because an on_apply run within it sets the flag again.
// Cleared before, it would outlive the dialog and make the next one ignore its drop location.
int PlacePart::on_okay() {
    const int result = UICOMP::on_okay();
    s_newLocationAfterApply = false;
    return result;
}

int PlacePart::on_cancel() {
    // A cancel after an earlier Apply must not leave the flag behind, or the next Place Part would
    // ask for a new location although its own request brings one.
    s_newLocationAfterApply = false;
    return UICOMP::on_cancel();
}

// --- Destroy -----------------------------------------------------------------------------------

void PlacePart::implement_destroy() {
    s_newLocationAfterApply = false;
    // The helper points made by SetPlacementSolutionData are first logged one by one and then
    // deleted together in one step below. Setting the count to 0 in between means that a second
    // pass would not log the same points again.
    for (int i = 0; i < GetNumPoints(); ++i)
        UPDATE_log_entity_to_delete(GetPoint(i));
    SetNumPoints(0);
    UPDATE_do_delete_no_update();
}

void PlacePart::destroy() { cascade_destroy(); }

} // namespace Velt::RoutingUI
