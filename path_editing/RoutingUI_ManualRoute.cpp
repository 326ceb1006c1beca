/*
 * Connects a list of point blocks to the host's manual route builder, reached through its journal
 * interface. Opening creates the builder, solves through the caller's points and lists the
 * resulting locations. From then on update() takes edits: a new or changed location goes to the
 * builder, which solves again, and HighlightPath redraws the result. The last list row is the open
 * block, so loops over locations stop one row short, and m_lastCreatedPoint must keep pointing at
 * it. The measurement record lives from opening to implement_destroy, while its display ends
 * earlier, on OK or Cancel.
 */
#include "RoutingUI_ManualRoute.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "routing/ManualRouteBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutePaths.hpp"
#include "selection/Snap.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <memory>
#include <new>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ManualRoute";
// Where the dialog names itself when it is opened without its record.
constexpr int kNoRecordLine = 120;
// The list setting a new open row resets, and the creation callback sets again.
constexpr int kNewOpenItemSetting = 1;
// How a location's point block reports its point, and its snap toggles.
constexpr int kPointUpdateOption = 1;
constexpr unsigned kPointToggleMask = 1024;
// The selection record's event codes of a drag.
constexpr int kDragEventCodes[] = {30, 16, 17};
// The mode that lets the filter take any segment no candidate path holds.
constexpr int kAnySegmentMode = 7;
// What the path display shows: its measurement type and the position of the length.
constexpr int kPathLengthMeasurement = 6;
// The path length goes in the last slot of the values array, so this index follows the array's
// size: with a count of 4 it would be 3.
constexpr int kPathLengthValue = DLOG__MEASUREMENT_VALUE_COUNT - 1;
// Passed to the unit lookup in HighlightPath, so the name shown beside the total is that of the
// default unit for this measure.
constexpr int kLengthMeasure = 0;

Routing::ManualRouteBuilderInterface* ManualRouteJournal() {
    return JAM::GetInterface<Routing::ManualRouteBuilderInterface>("Routing.ManualRouteBuilder");
}

// The builder kind of the record's mode.
int BuilderKind(int mode) {
    // The two numberings differ and mode 6 has no case: mode 5 gives kind 2, mode 7 gives kind 3,
    // and 6 or an unlisted value falls back to kind 0, the same as mode 3.
    switch (mode) {
    case 3:
        return 0;
    case 4:
        return 1;
    case 5:
        return 2;
    case 7:
        return 3;
    default:
        return 0;
    }
}

// A status the host refused while the dialog opens: raised with the host's text for it, as the
// dialog cannot work without what it asked for.
void RaiseRefusal(int status, int line) {
    // Zero is success and returns quietly. The caller passes its own __LINE__, so the error names
    // the refused call and not this helper.
    if (status != 0)
        ERROR_raise(kStem, line, status, "%s", HostErrorText(status).c_str());
}

// The dynamic measurement display of the record deleted, when it holds one.
void DeleteDynamicDisplay(DLOG__measurement_data_t* measurement) {
    // Accepts a null record and one whose display is already gone, so the ending paths can call it
    // without checking first.
    if (!measurement || !measurement->dynamicDisplay)
        return;
    // The pointer is reset last because implement_destroy reads it to tell whether the display
    // still has to be ended; left set, it would lead to a second deletion.
    MT_gwif_delete(measurement->dynamicDisplay);
    DLOG__clear_dyn_gwif_data();
    measurement->dynamicDisplay = nullptr;
}

// Stops at the first path whose segment set holds the segment; with no paths the answer is false.
bool Contains(const HostTagArray& paths, tag_t segment) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](tag_t path) { return Routing::GetSegmentSet(path).count(segment) != 0; });
}

} // namespace

// The cast also yields null for a null builder, so okay() can test this one result for both cases.
Routing::ManualRouteBuilder* ManualRoute::GetRouteBuilder() const {
    return dynamic_cast<Routing::ManualRouteBuilder*>(GetBuilder());
}

// TellIfRefused returns true on a refusal, hence the negation: true here means the array was
// filled and may be used.
bool ManualRoute::AskAvailablePaths(HostTagArray& paths) {
    return !TellIfRefused(
        this, ManualRouteJournal()->AskAvailablePaths(GetRouteBuilder(), &paths.count, &paths.items));
}

bool ManualRoute::AskCurrentPath(tag_t& path) {
    // Cleared before the call so that a refusal cannot leave the caller with an earlier tag.
    path = NULL_TAG;
    return !TellIfRefused(this, ManualRouteJournal()->AskCurrentPath(GetRouteBuilder(), &path));
}

bool ManualRoute::InteractionUnderWay() {
    UIFW_git* git = ask_git();
    return git && git->ask_drag_state();
}

// --- Opening -------------------------------------------------------------------------------------

void ManualRoute::implement_init(void* initObject) {
    // Without the record there is no mode, reference or point to start from, so opening stops here
    // before anything is made.
    if (!initObject)
        ERROR_raise(kStem, kNoRecordLine, 0, "%s",
                    "Structure ManualRouteData is required to be passed externally for ManualRoute dialog.");
    auto* record = static_cast<ManualRouteData*>(initObject);
    // The dialog keeps the pointer and not a copy: implement_filter reads the mode later and
    // on_okay writes the points back, so the caller's record must outlive the dialog.
    SetManualRouteData(record);

    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateManualRouteBuilder(
        CONTEXT_ask_work_part(), BuilderKind(record->mode), record->reference, &made);
    // The list, the filter and every solve work on this builder: without one they would work on
    // nothing.
    Routing::ManualRouteBuilder* builder = AttachCreatedBuilder<Routing::ManualRouteBuilder>(
        this, status, made, "ManualRouteBuilder", kStem, __LINE__);
    // The builder is attached before the block tree is made, and the list is filled after it.
    create_tree(false);

    // The open row goes in first, because ListLocation inserts at size - 1 and needs a last row to
    // insert before.
    SetLastCreatedPoint(InsertRow(m_pointList->GetSize(), NULL_TAG));

    // Binds the list to the builder's own point list before the first solve. TakeChangedLocation
    // relies on the builder seeing there the point that is being dragged.
    UI::FW::IBoundValues* pointList = nullptr;
    RaiseRefusal(ManualRouteJournal()->GetPointList(builder, &pointList), __LINE__);
    m_pointList->BindTo(pointList, "pointList");

    const std::vector<Math::Point3>& given = record->points;
    // The host call takes a plain array, so the points are copied into host memory that the
    // unique_ptr frees even when a later step raises. With no points the pointer stays null and
    // the count passed is 0.
    const std::unique_ptr<Math::Point3, HostFree> points(
        static_cast<Math::Point3*>(given.empty() ? nullptr : SM_alloc(given.size() * sizeof(Math::Point3))));
    std::copy(given.begin(), given.end(), points.get());
    HostTagArray locations;
    HostTagArray objects;
    RaiseRefusal(ManualRouteJournal()->InitialSolve(builder, static_cast<int>(given.size()), points.get(),
                                                    &locations.count, &locations.items, &objects.count,
                                                    &objects.items),
                 __LINE__);
    // The rows are made from the location tags the solve returns, not from the coordinates handed
    // in, since a row's block works on a tag.
    for (tag_t location : locations)
        ListLocation(location);
    // The solve only returns the objects; they become the builder's path objects through this
    // separate call, as SolveThrough also does after its own solve.
    RaiseRefusal(ManualRouteJournal()->SetPathObjects(builder, objects.count, objects.items), __LINE__);

    if (!m_measurementData) {
        // Kept by the dialog from here on, so that its end frees both blocks whatever follows.
        auto* measurement = new (SM_alloc(sizeof(DLOG__measurement_data_t))) DLOG__measurement_data_t{};
        // The record is value-initialised, so should the next allocation raise, implement_destroy
        // finds null members and not stray pointers.
        SetMeasurementData(measurement);
        measurement->values = static_cast<double*>(SM_alloc(DLOG__MEASUREMENT_VALUE_COUNT * sizeof(double)));
        std::fill_n(measurement->values, DLOG__MEASUREMENT_VALUE_COUNT, 0.0);
        DLOG__initialize_measurement_data(measurement, 1, 0);
        GIT_init_context(&measurement->selectionContext);
        measurement->dynamicDisplay = DLOG__get_dyn_gwif_data();
    }
    // Comes last because it needs the solved path for the highlights and the measurement record
    // for the length.
    HighlightPath();
}

void ManualRoute::set_default_configuration() {
    set_title("Manual Route");
    m_pathLocationGroup->AddMember(m_pointList);
    m_alternatePathGroup->AddMember(m_cyclePaths);
    m_alternatePathGroup->AddMember(m_currentPath);

    m_pointList->SetListName("ManualRouteBuilder::pointList");
    m_pointList->SetDeleteCallback(&DeletePointListItemStatic, this);
    m_pointList->SetCreationCallback(&CreatePointListItemStatic, this);
    // The seed block is made without name arguments, so CreatePointListItem skips the naming and
    // allocates no text.
    m_pointList->SetSeedItem(CreatePointListItem(nullptr, nullptr, nullptr));
    m_pointList->set_with_group(true);
    m_pointList->SetDeleteJaItemDuringDeleteItem(true);
    m_pointList->SetColumnTitles({UString("")});
    m_cyclePaths->SetPressCallback(&OnCyclePathsPressed, this);

    UI::FW::SetStringProperty(m_pathLocationGroup, "Title", "Path Locations");
    UI::FW::SetLogicalProperty(m_pointList, "Show Add New Set", false);
    UI::FW::SetIntegerProperty(m_pointList, "Layout", 0);
    UI::FW::SetStringProperty(m_alternatePathGroup, "Title", "Alternative Paths");
    UI::FW::SetStringProperty(m_cyclePaths, "Title", "Cycle Available Paths");
    UI::FW::SetStringProperty(m_cyclePaths, "Icon", "cycle_solutions");
    // Placeholder text that UpdatePathTitle replaces once the builder answers.
    UI::FW::SetStringProperty(m_currentPath, "Title", "Path: X of Y");
    ask_ui_options()->SetHideApply(true);
}

void ManualRoute::dialog_post_constructor() {
    // The base class finishes its own construction before the label is refreshed.
    UICOMP::dialog_post_constructor();
    UpdatePathTitle();
}

void ManualRoute::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_pointList, "ListExpanded", true);
}

// --- The location rows -----------------------------------------------------------------------------

UICOMP_point* ManualRoute::CreatePointListItem(OM::Object* object, int* nameCount, char*** names) {
    // A null object, or one that is not a tagged object, gives NULL_TAG and so an open block.
    const tag_t location = dynamic_cast<OM::TaggedObject*>(object) ? object->Tag() : NULL_TAG;
    UICOMP_point* block = UICOMP_pointFactory::no_gwif("Specify Path Location", location, kPointUpdateOption);
    block->set_toggle_mask(kPointToggleMask);
    block->SetGestureMethodOverride(true);
    // Both pointers must be given for a name to be made; the seed item passes neither.
    if (nameCount && names) {
        *nameCount = 1;
        *names = static_cast<char**>(SM_alloc(sizeof(char*)));
        if (location == NULL_TAG) {
            (*names)[0] = SM_string_copy("New Point");
        } else {
            // The number is the list size before the insertion, open row included: with only the
            // open row present the size is 1 and the first location becomes "Point 1", the next
            // "Point 2".
            char name[64];
            STR_snprintf(name, sizeof name, nat110("Point %d"), m_pointList->GetSize());
            (*names)[0] = SM_string_copy(name);
        }
    }
    // The setting is touched for open blocks alone; a location's row leaves it as it was.
    if (location == NULL_TAG && m_pointList)
        m_pointList->SetSetting(kNewOpenItemSetting, 0);
    return block;
}

UICOMP* ManualRoute::CreatePointListItemStatic(UICOMP_list* list, int* columnCount, char*** texts,
                                               void* client) {
    auto* self = static_cast<ManualRoute*>(client);
    UICOMP_point* item = self->CreatePointListItem(nullptr, columnCount, texts);
    // Must follow CreatePointListItem, which has just set this to 0 for the open block; in the
    // other order the 1 would be lost.
    list->SetSetting(kNewOpenItemSetting, 1);
    return item;
}

UICOMP_point* ManualRoute::InsertRow(int row, tag_t location) {
    HostTextArray names;
    UICOMP_point* item = CreatePointListItem(
        location != NULL_TAG ? TAG_ask_pointer_of_tag(location) : nullptr, &names.count, &names.items);
    try {
        // Until this call succeeds the block belongs to this method, which is why the handler
        // destroys and deletes it before passing the error on.
        m_pointList->InsertItem(row, item, names.count, names.items);
    } catch (...) {
        // A row the list did not take is no one's.
        item->cascade_destroy();
        OM::DeleteObject(item);
        throw;
    }
    return item;
}

UICOMP_point* ManualRoute::ListLocation(tag_t location) {
    // With two locations and the open row the size is 3, so the new row goes in at index 2 and the
    // open row moves to index 3.
    UICOMP_point* item = InsertRow(m_pointList->GetSize() - 1, location);
    // Read back from the list after the insertion, so the member again names the block in the last
    // row.
    SetLastCreatedPoint(dynamic_cast<UICOMP_point*>(m_pointList->GetItem(m_pointList->GetSize() - 1)));
    return item;
}

std::vector<tag_t> ManualRoute::ListedLocations() const {
    std::vector<tag_t> locations;
    // Written as row + 1 < size so that the open row is left out and a list of size 0 or 1 gives
    // no locations.
    for (int row = 0; row + 1 < m_pointList->GetSize(); ++row) {
        auto* point = dynamic_cast<UICOMP_point*>(m_pointList->GetItem(row));
        if (point && point->ask_point_tag() != NULL_TAG)
            locations.push_back(point->ask_point_tag());
    }
    return locations;
}

bool ManualRoute::SolveThrough(const std::vector<tag_t>& locations) {
    Routing::ManualRouteBuilder* builder = GetRouteBuilder();
    HostTagArray given;
    CopyTagVectorToArray(locations, &given.count, &given.items);
    HostTagArray objects;
    bool success = false;
    // Two outcomes are kept apart here: a refused call returns false, whereas an accepted call
    // that found no route only leaves success false.
    if (TellIfRefused(this, ManualRouteJournal()->SolveFromLocations(
                                builder, given.count, given.items, &objects.count, &objects.items, &success)))
        return false;
    // When no route was found this still returns true and leaves the builder's path objects
    // untouched. Callers must therefore not read true as proof of a new path.
    return !success ||
           !TellIfRefused(this, ManualRouteJournal()->SetPathObjects(builder, objects.count, objects.items));
}

std::vector<tag_t> ManualRoute::LocationsWithout(const UICOMP* item) const {
    std::vector<tag_t> locations = ListedLocations();
    if (const auto* point = dynamic_cast<const UICOMP_point*>(item)) {
        // Matched by tag and not by row, and a single entry is erased: for locations 5, 8, 5 and
        // an item on 5 the result is 8, 5. An item without a point matches nothing, as empty tags
        // are not listed.
        if (auto found = std::find(locations.begin(), locations.end(), point->ask_point_tag());
            found != locations.end())
            locations.erase(found);
    }
    return locations;
}

int ManualRoute::DeletePointListItemStatic(UICOMP_list*, UICOMP* item, int, void* client) {
    auto* self = static_cast<ManualRoute*>(client);
    // A nonzero return makes the deletion fail. The open row must stay, since adding locations
    // depends on it.
    if (item == self->m_lastCreatedPoint)
        return ROUTE_ERR_GENERAL;
    const std::vector<tag_t> locations = self->LocationsWithout(item);
    Routing::ManualRouteBuilder* builder = self->GetRouteBuilder();
    // A change the builder refused keeps the row: the route still goes through it.
    if (locations.empty()) {
        // With no location left there is nothing to solve, so the path objects and then the
        // current path are cleared directly. The second call is made only if the first was
        // accepted.
        if (TellIfRefused(self, ManualRouteJournal()->SetPathObjects(builder, 0, nullptr)) ||
            TellIfRefused(self, ManualRouteJournal()->SetCurrentPath(builder, NULL_TAG)))
            return 1;
    } else if (!self->SolveThrough(locations)) {
        return 1;
    }
    // Reached only after the builder has accepted the route without this location, so list and
    // builder stay in step.
    OM_delete_object(item->Tag());
    // With the row's block gone: every highlight taken away (none left without a location) and
    // the title telling the paths the builder has now.
    self->HighlightPath();
    return 0;
}

// --- Changes -------------------------------------------------------------------------------------

OM::UpdateResult ManualRoute::update() {
    // While a drag is under way the open block gives up the focus.
    if (UIFW_uifw* framework = ask_framework(); framework && m_lastCreatedPoint && InteractionUnderWay() &&
                                                framework->ask_focus() == m_lastCreatedPoint)
        framework->set_focus(nullptr);
    // Handled before the list's own event, so a location just given to the open block is already a
    // listed row when the changed item is looked at.
    if (m_lastCreatedPoint && ask_event(m_lastCreatedPoint))
        TakeNewLocation();
    // The row the list names: a location's row (its last, the open one, was taken above).
    if (ask_event(m_pointList))
        if (UICOMP* changed = m_pointList->AskChangedItem())
            TakeChangedLocation(changed);
    if (ask_event(m_cyclePaths))
        CycleToNextPath();
    return 1;
}

void ManualRoute::TakeNewLocation() {
    delete_preview();
    UICOMP_point* open = m_lastCreatedPoint;
    const tag_t location = open->ask_point_tag();
    // The tag is saved first and the block emptied at once, so the open row is ready for another
    // point whether the builder adds, declines or refuses this one.
    open->set_point_tag(NULL_TAG);
    if (location == NULL_TAG)
        return;
    bool added = false;
    if (TellIfRefused(this, ManualRouteJournal()->AddLocation(GetRouteBuilder(), location, &added)))
        return;
    // When the call succeeds but nothing was added, no row is made, yet the path is still redrawn
    // below.
    if (added) {
        ListLocation(location);
        // ListLocation has just refreshed m_lastCreatedPoint, so the selection lands on the open
        // row and the next pick adds a further location.
        m_pointList->set_selected_comp(m_lastCreatedPoint);
    }
    HighlightPath();
}

void ManualRoute::TakeChangedLocation(UICOMP* item) {
    const int row = m_pointList->GetItemPosition(item);
    auto* point = dynamic_cast<UICOMP_point*>(item);
    // Leaves out an item the list does not know (negative row), the open row (row + 1 equals the
    // size) and a block that is not a point.
    if (row < 0 || row + 1 >= m_pointList->GetSize() || !point)
        return;
    UIFW_git* git = point->ask_git();
    // A missing git or selection record does not settle the matter: IsDragEvent still asks whether
    // an interaction is under way.
    if (!IsDragEvent(git ? git->ask_selection() : nullptr)) {
        bool added = false;
        if (TellIfRefused(
                this, ManualRouteJournal()->AddLocation(GetRouteBuilder(), point->ask_point_tag(), &added)))
            return;
        // A location the builder did not add loses its point but keeps its row. ListedLocations
        // skips the empty tag, so later solves ignore it, and the selection moves to the open row.
        if (!added) {
            m_pointList->set_selected_comp(m_lastCreatedPoint);
            point->set_point_tag(NULL_TAG);
        }
        HighlightPath();
        return;
    }
    // The builder is given the other locations: the one being dragged it reads from its point
    // list, where the drag puts it.
    const std::vector<tag_t> locations = LocationsWithout(item);
    // As with deletion, an empty list clears the path objects and skips the solve. A refusal
    // returns before the redraw, so the former highlights stay.
    if (locations.empty()
            ? TellIfRefused(this, ManualRouteJournal()->SetPathObjects(GetRouteBuilder(), 0, nullptr))
            : !SolveThrough(locations))
        return;
    HighlightPath();
}

void ManualRoute::CycleToNextPath() {
    HostTagArray paths;
    tag_t current = NULL_TAG;
    if (!AskAvailablePaths(paths) || !AskCurrentPath(current))
        return;
    // With no paths, or a current path that is not among them, there is no position to step from
    // and the press changes nothing.
    const tag_t* found = std::find(paths.begin(), paths.end(), current);
    if (found == paths.end())
        return;
    // Wraps round at the end: for paths A, B, C the step from B gives C and from C gives A. A
    // single path is followed by itself.
    const tag_t next = found + 1 == paths.end() ? *paths.begin() : *(found + 1);
    if (TellIfRefused(this, ManualRouteJournal()->SetCurrentPath(GetRouteBuilder(), next)))
        return;
    HighlightPath();
}

void ManualRoute::OnCyclePathsPressed(UICOMP_button* button, void* client) {
    auto* self = static_cast<ManualRoute*>(client);
    // Reports the press to the builder's interface by the button's tag. The path itself changes in
    // CycleToNextPath, which update() calls on the button's event.
    TellIfRefused(self, ManualRouteJournal()->ButtonAction(self->GetRouteBuilder(), button->Tag()));
}

bool ManualRoute::IsDragEvent(const QVUI_selection_s* record) {
    // The live drag state decides first; the event codes of the record matter only when no drag is
    // reported.
    if (InteractionUnderWay())
        return true;
    return record && std::find(std::begin(kDragEventCodes), std::end(kDragEventCodes), record->type) !=
                         std::end(kDragEventCodes);
}

void ManualRoute::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    // The answer is set to false before the checks, so an early return, a refused host call
    // included, rejects the candidate.
    if (!accept)
        return;
    *accept = false;
    if (!ROUTE_is_segment(candidate))
        return;
    HostTagArray available;
    if (!AskAvailablePaths(available))
        return;
    // Once the builder has available paths, their segments alone can be picked, whatever the mode.
    // The candidate paths and the any-segment mode count only while there are none.
    if (available.count > 0) {
        *accept = Contains(available, candidate);
        return;
    }
    HostTagArray candidates;
    if (TellIfRefused(this, ManualRouteJournal()->AskCandidatePaths(GetRouteBuilder(), &candidates.count,
                                                                    &candidates.items)))
        return;
    const ManualRouteData* record = m_manualRouteData;
    *accept = Contains(candidates, candidate) || (record && record->mode == kAnySegmentMode);
}

// --- The current path ----------------------------------------------------------------------------

void ManualRoute::UpdatePathTitle() {
    HostTagArray paths;
    tag_t current = NULL_TAG;
    if (!AskAvailablePaths(paths) || !AskCurrentPath(current))
        return;
    // Stays 0 when there are no paths. Otherwise the zero-based place is raised by one: the second
    // of three paths reads "Path: 2 of 3 ".
    int position = 0;
    if (paths.count > 0) {
        const tag_t* found = std::find(paths.begin(), paths.end(), current);
        // A current path outside the available ones has no number to show, so the label keeps its
        // earlier text.
        if (found == paths.end())
            return;
        position = static_cast<int>(found - paths.begin()) + 1;
    }
    char title[128];
    STR_snprintf(title, sizeof title, nat110("Path: %d of %d "), position, paths.count);
    UI::FW::SetStringProperty(m_currentPath, "Title", title);
}

void ManualRoute::HighlightPath() {
    // Clearing comes before the early return below, so when the builder has no current path the
    // old highlights are gone and the title is still refreshed.
    UnhighlightAll();
    UpdatePathTitle();
    tag_t path = NULL_TAG;
    // Besides a null tag, this catches a tag that no longer leads to an object, whose segments
    // could not be read.
    if (!AskCurrentPath(path) || path == NULL_TAG || !TAG_ask_pointer_of_tag(path))
        return;
    const std::vector<tag_t> segments = Routing::GetSegmentVector(path);
    // Sums the segment lengths as they come, with no conversion: segments of 2.0 and 3.5 show 5.5.
    double total = 0.0;
    for (tag_t segment : segments)
        total += Routing::GetSegmentLength(segment);

    if (DLOG__measurement_data_t* measurement = m_measurementData) {
        // Fetched again on each redraw, as an earlier display may have been deleted; a new one is
        // created only when this gives null.
        measurement->dynamicDisplay = DLOG__get_dyn_gwif_data();
        measurement->first = 0;
        measurement->itemCount = static_cast<int>(segments.size());
        measurement->measurementType = kPathLengthMeasurement;
        measurement->values[kPathLengthValue] = total;
        if (!measurement->dynamicDisplay)
            DLOG__create_dyn_gwif(measurement);
        const char* unit =
            UNIT_get_unit_type_name_design_logic(UNIT_ask_default_unit_type_for_measure(kLengthMeasure));
        // The display shows at most 255 characters of the unit's name.
        STR_snprintf(measurement->unitText, sizeof measurement->unitText, "%s", unit ? unit : "");
        // Called after the count, type, value and unit text are filled in, so the display is
        // brought up to date with this path's data.
        DLOG__manage_dynamic_gwif(measurement);
    }
    for (tag_t segment : segments)
        UI_ROUTE_highlight_tag(segment);
}

// --- Ending --------------------------------------------------------------------------------------

bool ManualRoute::okay() {
    const Routing::ManualRouteBuilder* builder = GetRouteBuilder();
    // A missing builder also keeps OK off; Validate reports 0 when it has no objection.
    return builder && builder->Validate() == 0;
}

void ManualRoute::EndPathDisplay() {
    UnhighlightAll();
    DeleteDynamicDisplay(m_measurementData);
}

int ManualRoute::on_okay() {
    UnhighlightAll();
    if (ManualRouteData* record = m_manualRouteData) {
        // The former points are dropped first, so the record ends up with the listed locations
        // alone, in row order; a row whose block yields no point is skipped.
        record->points.clear();
        for (int row = 0; row + 1 < m_pointList->GetSize(); ++row) {
            Math::Point3 at;
            if (auto* point = dynamic_cast<UICOMP_point*>(m_pointList->GetItem(row));
                point && point->ask_point(&at))
                record->points.push_back(at);
        }
    }
    DeleteDynamicDisplay(m_measurementData);
    // The framework's OK comes after the rows have been read, while the list still holds them.
    return UICOMP::on_okay();
}

int ManualRoute::on_cancel() {
    EndPathDisplay();
    return 1;
}

void ManualRoute::implement_destroy() {
    DLOG__measurement_data_t* measurement = m_measurementData;
    // Opening may have ended before the record was made, in which case there is nothing to free.
    if (!measurement)
        return;
    // Neither OK nor Cancel ended the path display (the dialog ends on an error): it goes with
    // the dialog, with the highlights it made.
    if (measurement->dynamicDisplay)
        EndPathDisplay();
    // The values array is freed before the record that points to it, and the member is then
    // cleared so that nothing reaches the freed memory through it.
    SM_free(measurement->values);
    SM_free(measurement);
    m_measurementData = nullptr;
}

} // namespace Velt::RoutingUI
