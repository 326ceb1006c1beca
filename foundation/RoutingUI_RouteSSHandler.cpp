/*
 * Turns a pick in the selection component into the routing objects it stands for, according to the
 * current method. ApplyFilter and FilterSelection decide what may be picked; Expand then runs the
 * route search and offers one candidate record per result, with the result's objects hung on it as
 * tool data. ModifySelection takes the chosen candidate and copies its objects into m_expanded for
 * the collector block to read. A path needs two picks, and m_startObject carries the first one
 * between them. Candidate arrays live in m_candidateData and are freed after the selection, before
 * the next search and in the destructor.
 */
#include "RoutingUI_RouteSSHandler.hpp"

#include "RoutingUI_SelectionIntent.hpp"

#include "base/Base.hpp"
#include "base/ErrorAcknowledge.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "prefs/AppViewSettings.hpp"
#include "routing/Route.hpp"
#include "routing/RouteSearch.hpp"
#include "ui/Application.hpp"
#include "ui/UIFW.hpp"
#include "ui/WorkingDialog.hpp"
#include "ui/blocks/Widget.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_RouteSSHandler";

constexpr int kAcknowledgedErrorCode = 1010001;
constexpr const char* kStatusFailure = "Route search failed with status %d";
constexpr int kStatusTextSize = 64;

constexpr const char* kCueStandard = "Select routing objects";
constexpr const char* kCuePathStart = "Select start of path";
constexpr const char* kCuePathEnd = "Select end of path";
constexpr const char* kCueBranch = "Select root segment for branch";
constexpr const char* kCueRouting = "Select object in routing";
constexpr const char* kCueFormboard = "Select formboard branch";

// The order matters: RouteMethodFromBitIndex uses a position in this table as the bit index, and
// the labels in QueryLabelStrings follow the same order.
constexpr int kMethodFlags[] = {RouteMethodStandard, RouteMethodPath, RouteMethodBranch, RouteMethodRouting,
                                RouteMethodFormboardBranch};

bool IsMethodFlag(int flag) {
    return std::find(std::begin(kMethodFlags), std::end(kMethodFlags), flag) != std::end(kMethodFlags);
}

int EntityType(tag_t object, int* subtype = nullptr) {
    int type = 0, sub = 0;
    RM_ask_entity_type_and_subtype(object, &type, &sub);
    if (subtype)
        *subtype = sub;
    return type;
}

// The part occurrence that owns an occurrence: for a part occurrence its parent, the root
// counting as none.
tag_t OwningPartOccurrence(tag_t occurrence) {
    // For a part occurrence this answers the occurrence itself, and only then is the step up to
    // the parent made. Mapping the root to NULL_TAG lets the result be compared with the work
    // occurrence, which InScope also takes as null when the displayed part is the work part.
    const tag_t partOcc = OCC_ask_part_occurrence(occurrence);
    const tag_t owner = partOcc == occurrence ? OCC_ask_parent_part_occ(partOcc) : partOcc;
    return owner == ASSY_ask_root_part_occ() ? NULL_TAG : owner;
}

bool CarriesStockOrOverstock(tag_t object) {
    return ROUTE_ask_object_stock(object) != NULL_TAG ||
           Routing::FittingOverstockUtils::AskObjectFittingOverstock(object) != NULL_TAG;
}

// Stops the route search once the user pressed Stop in the working dialog.
bool StopPressed(void* dialog) {
    return MT_ask_working_dialog_response(*static_cast<const int*>(dialog)) == 1;
}

tag_t* CopyTags(const std::vector<tag_t>& tags) {
    if (tags.empty())
        return nullptr;
    auto* array = static_cast<tag_t*>(SM_alloc(tags.size() * sizeof(tag_t)));
    std::copy(tags.begin(), tags.end(), array);
    return array;
}

} // namespace

int RouteMethodBitIndex(int flag) {
    if (flag <= 1)
        return 0;
    int index = 0;
    // Counts the shifts until one bit is left: 8 goes to 4, 2, 1 and gives 3. With several bits
    // set the highest one decides, so 6 gives 2.
    for (unsigned v = static_cast<unsigned>(flag); v > 1; v >>= 1)
        ++index;
    return index;
}

int RouteMethodFromBitIndex(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kMethodFlags)) ? kMethodFlags[index] : 0;
}

RouteSSHandler::RouteSSHandler(RouteSSFilterCallback filter, void* clientData)
    : m_filter(filter), m_clientData(clientData) {}

RouteSSHandler::~RouteSSHandler() {
    FreeCandidateData();
    SM_free(m_expanded.objects);
    m_expanded = {};
    m_selectionComp = nullptr;
}

void* RouteSSHandler::operator new(std::size_t bytes) { return Memory::CppMemory::allocate(bytes); }
void RouteSSHandler::operator delete(void* block) noexcept { Memory::CppMemory::deallocate(block); }

// --- Methods ----------------------------------------------------------------------------------

void RouteSSHandler::SetCurrentMethodIndex(int flag) {
    // Takes a method flag despite its name: no method means Standard, and a value that is not a
    // single known flag leaves the current method as it is.
    if (flag == RouteMethodNone)
        flag = RouteMethodStandard;
    if (IsMethodFlag(flag))
        m_currentMethod = flag;
}

int RouteSSHandler::MethodOfPosition(int position) const {
    if (position < 0)
        return m_currentMethod;
    if (m_routeMethods == 0)
        return RouteMethodFromBitIndex(position);
    // The position counts only the allowed methods. If the mask allows Path and Routing, position
    // 0 gives Path, 1 gives Routing, and 5 gives Routing too, since the last allowed flag is kept.
    int found = 0, last = m_currentMethod;
    for (int flag : kMethodFlags) {
        if (!(m_routeMethods & flag))
            continue;
        last = flag;
        if (found++ == position)
            return flag;
    }
    return last;
}

int RouteSSHandler::QueryLabelStrings(char** labels) {
    static const char* const kDefault[] = {"Standard", "##16Path", "Branch", "##11Routing"};
    static const char* const kByFlag[] = {"Standard", "Path", "Branch", "Routing", "Formboard Branch"};
    int count = 0;
    // The labels must come in the order in which MethodOfPosition counts them, because a position
    // is how the choice comes back. Each label is a copy made with SM_string_copy, written to an
    // array the caller provides with room for them.
    if (m_routeMethods == 0) {
        for (const char* label : kDefault)
            labels[count++] = SM_string_copy(label);
        return count;
    }
    // With a mask only the allowed methods appear, closed up without gaps: Path and Routing alone
    // become labels 0 and 1. The count also stops at SmartSelectorMaxLabels, which keeps the
    // writes within that many entries.
    for (std::size_t i = 0; i < std::size(kMethodFlags) && count < CaeUI::SmartSelectorMaxLabels; ++i) {
        if (m_routeMethods & kMethodFlags[i])
            labels[count++] = SM_string_copy(kByFlag[i]);
    }
    return count;
}

void RouteSSHandler::CueByMethod(bool deselecting) {
    switch (m_currentMethod) {
    case RouteMethodStandard:
        m_cue = kCueStandard;
        break;
    case RouteMethodPath:
        m_cue = kCuePathStart;
        break;
    case RouteMethodBranch:
        m_cue = kCueBranch;
        break;
    case RouteMethodRouting:
        m_cue = kCueRouting;
        break;
    case RouteMethodFormboardBranch:
        m_cue = kCueFormboard;
        break;
    default:
        // A deselection always leaves a cue; applying an unknown method keeps the old one.
        if (deselecting)
            m_cue = kCueStandard;
        break;
    }
}

void RouteSSHandler::ShowCue() const {
    mtClearPromptArea();
    mtPromptArea(m_cue);
}

void RouteSSHandler::DropPendingStart(SEL_selection_p_t selection, int labelGesture) {
    // A pending start is shown in the list like a pick, so abandoning it means unhighlighting and
    // unlisting it as well as forgetting the tag. Without a component only the tag can be cleared.
    if (m_selectionComp) {
        SEL_unhighlight_single(selection, m_startObject);
        SEL_find_and_remove_from_list(m_selectionComp->SelectionList(), m_startObject);
        m_selectionComp->redefine_label_string(labelGesture);
    }
    m_startObject = NULL_TAG;
}

void RouteSSHandler::SetMethodAndSelectionFilter(int position, SEL_selection_p_t selection, void*) {
    m_currentMethod = MethodOfPosition(position);
    ApplyFilter(selection);
    CueByMethod(false);
    // Setting a method drops a start still waiting for its end, unless m_removeIncomplete was
    // cleared; a path then goes on waiting. The flag is raised again below, so clearing it spares
    // the start for one call only.
    if (m_removeIncomplete && m_startObject != NULL_TAG) {
        DropPendingStart(selection, UIFW_GESTURE_DESELECT);
        if (m_currentMethod == RouteMethodPath)
            m_cue = kCuePathStart;
    } else if (!m_removeIncomplete && m_currentMethod == RouteMethodPath && m_startObject != NULL_TAG) {
        m_cue = kCuePathEnd;
    }
    m_seedObject = NULL_TAG;
    m_removeIncomplete = true;
    ShowCue();
}

void RouteSSHandler::ApplyFilter(SEL_selection_p_t selection) const {
    static const SEL_filter_triple_s kSegmentTriples[] = {{0, 0, EntityDetail::LineSegment},
                                                          {0, 0, EntityDetail::ArcSegment}};
    static const int kStockBodySubtype[] = {EntitySubtype::StockBody};
    SEL_set_handler_driven(selection, true);
    SEL_filter_s* filter = SEL_ask_filter(selection);
    auto segments = [&] { SEL_enable_filter_triples(filter, 2, kSegmentTriples); };
    auto stockBodies = [&] { SEL_enable_rm_subtypes(filter, EntityType::Solid, 1, kStockBodySubtype); };
    switch (m_currentMethod) {
    case RouteMethodStandard: {
        SEL_set_style(selection, m_multipleSelection ? SEL_STYLE_MULTIPLE : SEL_STYLE_SINGLE);
        SEL_disable_all_types(filter);
        unsigned flags = 0;
        for (unsigned bit : {SEL_ROUTE_COMPONENTS, SEL_ROUTE_CONTROL_POINTS, SEL_ROUTE_PORTS,
                             SEL_ROUTE_CORNERS, SEL_ROUTE_FITTING_OVERSTOCK}) {
            // Route-type bits and selection flags share their values for these kinds, so a set bit
            // is passed on unchanged. Segments and stock also need entries in the type filter,
            // hence their own tests below.
            if (static_cast<unsigned>(m_routeTypes) & bit)
                flags |= bit;
        }
        if (m_routeTypes & Routing::RouteTypeSegments)
            segments();
        if (m_routeTypes & Routing::RouteTypeStock) {
            flags |= SEL_ROUTE_STOCK;
            stockBodies();
        }
        SEL_enable_route_flags(selection, flags | SEL_ROUTE_COMMON);
        break;
    }
    case RouteMethodPath:
    case RouteMethodRouting:
        // Path ends and objects in a routing are picked among fixed kinds; m_routeTypes does not
        // narrow the pick here but is passed to the search in Expand.
        SEL_set_style(selection, SEL_STYLE_SINGLE);
        SEL_disable_all_types(filter);
        segments();
        stockBodies();
        SEL_enable_route_flags(selection, SEL_ROUTE_COMPONENTS | SEL_ROUTE_CONTROL_POINTS | SEL_ROUTE_PORTS |
                                              SEL_ROUTE_CORNERS | SEL_ROUTE_COMMON);
        break;
    case RouteMethodBranch:
        SEL_set_style(selection, SEL_STYLE_SINGLE);
        SEL_disable_all_types(filter);
        segments();
        SEL_enable_route_flags(selection, SEL_ROUTE_CONTROL_POINTS | SEL_ROUTE_COMMON);
        break;
    default:
        break;
    }
    SEL_load_maxFilter(selection);
}

// --- Candidates -------------------------------------------------------------------------------

bool RouteSSHandler::FilterSelectionAppl(SEL_selected_object_s* record, SEL_selection_p_t) {
    return m_filter ? m_filter(record, m_clientData) : true;
}

bool RouteSSHandler::InScope(tag_t object, int type, int subtype, tag_t* replacement) const {
    tag_t tested = object;
    *replacement = NULL_TAG;
    // A body is tested through its stock or overstock, which is also reported through replacement.
    // A body with neither is tested by its part occurrence, and one that is not an occurrence
    // either is refused.
    if ((type == EntityType::Solid && subtype == EntitySubtype::Body) || type == EntityType::FacetBody) {
        tag_t rep = ROUTE_ask_object_stock(object);
        if (rep == NULL_TAG)
            rep = Routing::FittingOverstockUtils::AskObjectFittingOverstock(object);
        if (rep != NULL_TAG) {
            tested = rep;
            *replacement = rep;
        } else if (!OCC_is_occurrence(object)) {
            return false;
        } else {
            tested = OCC_ask_part_occurrence(object);
        }
    }
    const tag_t workOcc = CONTEXT_ask_work_occ();
    switch (m_scope) {
    case 1:
        // Scope 1 wants objects directly in the work part. For a component under the root the
        // owner is NULL_TAG, which equals the work occurrence when the displayed part is the work
        // part; objects that are not occurrences count only in that case.
        return OCC_is_occurrence(tested) ? OwningPartOccurrence(tested) == workOcc : workOcc == NULL_TAG;
    case 4: {
        if (!OCC_is_occurrence(tested))
            return workOcc == NULL_TAG;
        // With the displayed part at work every component lies below the work part.
        if (workOcc == NULL_TAG)
            return true;
        const tag_t root = ASSY_ask_root_part_occ();
        // Climbs from the object's part occurrence towards the root. With A below the root, B
        // below A and the work part at A, an object in B passes at the second step; one in a
        // sibling of A reaches the root and fails.
        for (tag_t occ = OCC_ask_part_occurrence(tested); occ != NULL_TAG && occ != root;
             occ = OCC_ask_parent_part_occ(occ)) {
            if (occ == workOcc)
                return true;
        }
        return false;
    }
    default:
        return true;
    }
}

bool RouteSSHandler::FilterSelection(void*, SEL_selected_object_s* record, SEL_selection_p_t selection) {
    if (!record)
        return false;
    const tag_t object = record->object;
    if (SEL_find_in_list(SEL_ask_selection_list(selection), object))
        return false;
    int subtype = 0;
    const int type = EntityType(object, &subtype);
    if (type == EntityType::RoutingPassThrough)
        return true;
    tag_t replacement = NULL_TAG;
    bool inScope = InScope(object, type, subtype, &replacement);
    if (type == EntityType::Solid) {
        // A solid can be picked only as the body of a stock or an overstock. If that stock lies in
        // the work part, the pick is in scope even when the body's own place in the assembly is
        // not.
        const int repType = replacement != NULL_TAG ? EntityType(replacement) : 0;
        if (repType != EntityType::Stock && repType != EntityType::FittingOverstock)
            return false;
        if (PART_ask_part_of_object(replacement) == CONTEXT_ask_work_part())
            inScope = true;
    }
    if (!inScope) {
        // The one exception to scope 1 is a port occurrence of a component directly below the work
        // part. Its owner is that component, so InScope refused it; here the step goes one level
        // further up, with the root again counted as none.
        if (type != EntityType::Port || !OCC_is_occurrence(object) || m_scope != 1)
            return false;
        tag_t parent = OCC_ask_parent_part_occ(OCC_ask_part_occurrence(object));
        if (parent == ASSY_ask_root_part_occ())
            parent = NULL_TAG;
        if (parent != CONTEXT_ask_work_occ())
            return false;
    }
    // Everything from here on is asked of the object as the work part sees it; an object the
    // work part cannot see is no pick.
    const tag_t work = ROUTE_ask_object_in_work(object);
    if (work == NULL_TAG)
        return false;
    // Under Standard, points and non-segment lines that are not occurrences are decided here: a
    // point needs a spline data constraint, and a line has to be a spline extension line.
    if (m_currentMethod == RouteMethodStandard && !OCC_is_occurrence(work)) {
        const int workType = EntityType(work);
        if (workType == EntityType::Point)
            return Routing::ROUTE_GetSplineDataConstraint(work) != nullptr;
        if (workType == EntityType::Line && !ROUTE_is_segment(work))
            return Routing::ROUTE_IsSplineExtensionLine(work);
    }
    if (ROUTE_is_route_object(work))
        return !ROUTE_is_port(work) || !ROUTE_is_port_stock_port(work);
    // What is not a route object passes only in scope 4, and only if it has a stock.
    return m_scope == 4 && ROUTE_ask_object_stock(work) != NULL_TAG;
}

int RouteSSHandler::TestForDeselect(SEL_selection_p_t, SEL_selected_object_s*) { return 0; }

void RouteSSHandler::ModifyDeselectionCandList(SEL_selection_p_t, void*, SEL_list_p_t, void*) {}

bool RouteSSHandler::Eligible(SEL_selection_p_t selection, tag_t object) const {
    if (SEL_test_type_full(SEL_ask_filter(selection), object))
        return true;
    const unsigned flags = SEL_ask_route_flags(selection);
    if ((flags & SEL_ROUTE_SEGMENTS) && ROUTE_is_segment(object))
        return true;
    return (flags & SEL_ROUTE_STOCK) && (ROUTE_is_body_stock(object) || ROUTE_is_segment_stock(object) ||
                                         ROUTE_IsBodyFittingOverstock(object));
}

void RouteSSHandler::FreeCandidateData() {
    // Both the array and the struct are released. List records point at these structs through
    // toolData, so this may run only when the candidate records are no longer used.
    for (ROUTE_SS_HANDLER_sel_tool_data_t* data : m_candidateData) {
        SM_free(data->objects);
        SM_free(data);
    }
    m_candidateData.clear();
}

void RouteSSHandler::ModifySelectionCandList(SEL_selection_p_t selection, void*, SEL_list_p_t candidates,
                                             void*) {
    if (!candidates || SEL_ask_list_count(candidates) == 0)
        return;
    int position = 0;
    const SEL_selected_object_s* first = SEL_find_next_in_list(candidates, &position);
    // Candidates stay as they are for a pass-through, under Standard, and for the first pick of a
    // path, since a path search needs both ends.
    if (!first || EntityType(first->object) == EntityType::RoutingPassThrough ||
        m_currentMethod == RouteMethodStandard ||
        (m_currentMethod == RouteMethodPath && m_startObject == NULL_TAG))
        return;
    Expand(selection, candidates);
}

void RouteSSHandler::Expand(SEL_selection_p_t selection, SEL_list_p_t candidates) {
    // The candidates of an earlier pick are gone by now; so is what they carried.
    FreeCandidateData();
    int position = 0;
    // Taken by value, because the candidate list is freed below while the attribute and pick point
    // are still needed for the new records.
    const SEL_selected_object_s first = *SEL_find_next_in_list(candidates, &position);
    m_seedObject = first.object;
    mtStatusArea("");
    mtStatusArea("Finding routing objects...");

    Math::Point3 branchPosition;
    bool confirmBranch = true;
    tag_t seed = m_seedObject;
    if (m_currentMethod == RouteMethodBranch) {
        UIPOS_in_current_view(SEL_ask_interaction(selection), &branchPosition);
        if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view())
            confirmBranch = ROUTE_ask_app_view_confirm_branch_sel(view);
        // A pick that is not a segment but has a stock is replaced by the stock's segment nearest
        // to the pick point. If no such segment is found, the picked object itself stays the seed.
        if (!ROUTE_is_segment(seed)) {
            if (const tag_t stock = ROUTE_ask_object_stock(seed); stock != NULL_TAG) {
                int count = 0;
                tag_t* segments = nullptr;
                ROUTE_stock_ask_segments(stock, &count, &segments);
                if (count > 0) {
                    tag_t nearest = NULL_TAG;
                    const Math::Point3 pick = first.hasPickPoint ? first.pickPoint : branchPosition;
                    // The search starts from that segment, and the candidates are offered
                    // for it.
                    if (RSS_get_closest_point_on_segments(count, segments, &pick, true, &nearest, nullptr,
                                                          nullptr) == 0 &&
                        nearest != NULL_TAG)
                        seed = m_seedObject = nearest;
                }
                SM_free(segments);
            }
        }
    }
    // For a path the first pick is the start and the seed is the end; the other methods search
    // from the seed alone, with no second end. Both go in as the work part sees them.
    const tag_t end1 = ROUTE_ask_object_in_work(m_currentMethod == RouteMethodPath ? m_startObject : seed);
    const tag_t end2 = m_currentMethod == RouteMethodPath ? ROUTE_ask_object_in_work(seed) : NULL_TAG;

    static const char* const kLines[] = {"Searching for paths.", "Click Stop to interrupt."};
    int dialog = MT_create_working_dialog("Work in Progress", kLines, 2, "&Stop");
    // The callback receives the address of dialog, a local variable. It is unregistered right
    // after the search and before the dialog is destroyed, so that no later search asks a dialog
    // that is gone.
    Route_RegisterAbortCheckerCallback(&StopPressed, &dialog);
    ROUTE_result_lists_t results;
    bool failed = false;
    std::string failure;
    int searchStatus = 0;
    try {
        searchStatus = ROUTE_find_route_objects(RouteMethodBitIndex(m_currentMethod), end1, end2,
                                                m_routeTypes, &branchPosition, confirmBranch, &results);
    } catch (const std::exception& raised) {
        Error::Exception error = Error::Severe::Convert(raised);
        error.SetFileLine(kStem, 829);
        if (error.Code() == kAcknowledgedErrorCode)
            ERROR_acknowledge(error);
        failed = true;
        failure = error.Message();
        // Handled here: the candidates found before the failure are still offered. The user is
        // told that they may be incomplete.
        ERROR_note(kStem, 829, "Route search failed (%d): %s", error.Code(), failure.c_str());
    }
    // A search that answers a failure is handled as one that raises it.
    if (!failed && searchStatus != 0) {
        failed = true;
        char text[kStatusTextSize];
        STR_snprintf(text, kStatusTextSize, nat110(kStatusFailure), searchStatus);
        failure = text;
        ERROR_note(kStem, __LINE__, "%s", failure.c_str());
    }
    Route_RegisterAbortCheckerCallback(nullptr, nullptr);
    MT_destroy_working_dialog(dialog);

    ROUTE_filter_path_lists(&results);
    for (auto& result : results)
        std::erase_if(result, [&](tag_t object) { return ROUTE_scope_object(object, m_scope) == NULL_TAG; });

    SEL_list_p_t built = SEL_initialize_selection_list();
    for (const auto& result : results) {
        std::vector<tag_t> expanded;
        for (tag_t object : result) {
            if (!Eligible(selection, object))
                continue;
            const tag_t occurrence = ASSY_get_occ_in_work_occ(object);
            // The scope test is repeated on the occurrence seen from the work part, because that
            // occurrence, not the object found, is what the candidate will hold.
            const tag_t scoped = ROUTE_scope_object(occurrence, m_scope);
            if (scoped == NULL_TAG)
                continue;
            const int scopedType = EntityType(scoped);
            if ((scopedType == EntityType::Solid || scopedType == EntityType::FacetBody) &&
                !CarriesStockOrOverstock(scoped))
                continue;
            expanded.push_back(occurrence);
        }
        auto* data = static_cast<ROUTE_SS_HANDLER_sel_tool_data_t*>(
            SM_alloc(sizeof(ROUTE_SS_HANDLER_sel_tool_data_t)));
        data->count = static_cast<int>(expanded.size());
        data->objects = CopyTags(expanded);
        m_candidateData.push_back(data);

        SEL_selected_object_s record;
        // All new records name the same seed and differ only in their tool data, so the user
        // chooses between search results, not between objects. The attribute and pick point of the
        // original candidate are carried over.
        SEL_initialize_selected_object(m_seedObject, &record);
        record.attribute = first.attribute;
        record.hasPickPoint = first.hasPickPoint;
        record.pickPoint = first.pickPoint;
        record.toolData = data;
        SEL_add_to_list_quietly(built, &record);
    }
    SEL_free_list(candidates, 0);
    // candidates is the caller's own pointer, so the new records are moved into that list;
    // assigning built to the parameter would not reach the caller.
    SEL_move_selection_list(built, candidates);
    SEL_free_list_quietly(built);
    mtStatusArea("");
    if (failed)
        mtStatusArea(failure.c_str());
}

bool RouteSSHandler::GetSelectionCue(SEL_selection_p_t selection, SEL_selected_object_s* record, int kind,
                                     char** cue, bool* flag) {
    if (kind != 1 || !record || !record->toolData || SEL_ask_gesture(selection) != 13)
        return false;
    *cue = SM_string_copy("Routing Path");
    *flag = true;
    return true;
}

bool RouteSSHandler::GetSelectionIcon(SEL_selection_p_t, SEL_selected_object_s* record, char** icon,
                                      bool* flag) {
    if (!record || !record->toolData)
        return false;
    *icon = SM_string_copy("rt_path");
    *flag = true;
    return true;
}

void RouteSSHandler::ProcessPrehighlight(SEL_selection_p_t, SEL_selected_object_s* record, bool on) {
    if (!record || !record->toolData)
        return;
    const auto* data = static_cast<const ROUTE_SS_HANDLER_sel_tool_data_t*>(record->toolData);
    auto superhighlight = [&](tag_t object) {
        if (APP_ask_base_application() == 1 && ROUTE_is_segment(object)) {
            if (const tag_t drop = Formboard::GetDraftingDropCurve(object); drop != NULL_TAG)
                object = drop;
        }
        SEL_set_superhilite(object, on, record->attribute);
    };
    // The earlier highlight is cleared first, so that moving from one candidate to the next does
    // not leave the last one's objects lit.
    SEL_clear_superhilite();
    superhighlight(record->object);
    for (int i = 0; i < data->count; ++i)
        superhighlight(data->objects[i]);
}

// --- Selection --------------------------------------------------------------------------------

void RouteSSHandler::TakeExpanded(const SEL_selected_object_s& record) {
    const auto* data = static_cast<const ROUTE_SS_HANDLER_sel_tool_data_t*>(record.toolData);
    if (!data)
        return;
    SM_free(m_expanded.objects);
    // The array is copied because the record's data is freed by FreeCandidateData when
    // ProcessSelection ends, while the block reads the expansion later.
    m_expanded = {data->count, CopyTags(std::vector<tag_t>(data->objects, data->objects + data->count))};
}

void RouteSSHandler::Highlight(SEL_selection_p_t selection, const SEL_selected_object_s& record) const {
    SEL_highlight_single(selection, &record);
    // The listed record must not point at candidate data, which goes with the candidates.
    SEL_selected_object_s listed = record;
    listed.toolData = nullptr;
    SEL_add_to_list_quietly(SEL_ask_selection_list(selection), &listed);
}

int RouteSSHandler::ProcessSelection(SEL_selection_p_t selection, SEL_selected_object_s* record,
                                     void* toolbarData) {
    SEL_list_p_t list = SEL_initialize_selection_list();
    if (record)
        SEL_add_to_list_quietly(list, record);
    int count = 0;
    try {
        count = ModifySelection(list, toolbarData, selection);
    } catch (...) {
        // The list and the candidate data have to go on a failure too, before the exception
        // travels on.
        SEL_free_list_quietly(list);
        FreeCandidateData();
        throw;
    }
    SEL_free_list_quietly(list);
    FreeCandidateData();
    // The first pick of a path adds nothing to the count, so it answers 2 like a pick that changed
    // nothing; the pick that completes the path answers 1.
    return count == 0 ? 2 : 1;
}

int RouteSSHandler::ModifySelection(SEL_list_p_t records, void*, SEL_selection_p_t selection) {
    const int gesture = SEL_ask_gesture(selection);
    SEL_list_p_t listed = SEL_ask_selection_list(selection);
    int position = 0;
    for (SEL_selected_object_s* r = SEL_find_next_in_list(records, &position); r;
         r = SEL_find_next_in_list(records, &position)) {
        // Picks of listed objects and deselections of unlisted ones are marked before anything
        // changes. Done in the second loop, the test would see the effects of records handled
        // earlier.
        const bool isListed = SEL_find_in_list(listed, r->object) != nullptr;
        if ((gesture == UIFW_GESTURE_OBJECT && isListed) || (gesture == UIFW_GESTURE_DESELECT && !isListed))
            r->skip = SEL_SKIP_RECORD;
    }

    int count = 0;
    DSS_ATTR_begin_series_of_changes();
    // A guard object, so the series of changes is closed on an exception as well as on the normal
    // return.
    struct EndSeries {
        ~EndSeries() { DSS_ATTR_end_series_of_changes(); }
    } endSeries;
    position = 0;
    for (SEL_selected_object_s* r = SEL_find_next_in_list(records, &position); r;
         r = SEL_find_next_in_list(records, &position)) {
        if (r->skip == SEL_SKIP_RECORD)
            continue;
        if (gesture == UIFW_GESTURE_OBJECT) {
            if (!FilterSelectionAppl(r, selection))
                continue;
            GIT_process_selected_object(selection, r);
            if (m_currentMethod == RouteMethodPath && m_startObject != NULL_TAG) {
                // The path is complete: the start was listed only while pending, so it is taken
                // out before the record with the expansion goes in.
                DropPendingStart(selection, UIFW_GESTURE_DESELECT);
                TakeExpanded(*r);
                Highlight(selection, *r);
                ++count;
            } else if (m_currentMethod == RouteMethodPath) {
                // The start waits here for the second pick. ModifySelectionCandList expands
                // candidates under Path only once it is set.
                m_startObject = r->object;
                m_seedObject = NULL_TAG;
                m_cue = kCuePathEnd;
                ShowCue();
                Highlight(selection, *r);
                if (m_selectionComp)
                    m_selectionComp->redefine_label_string(UIFW_GESTURE_OBJECT);
            } else if (m_currentMethod == RouteMethodStandard) {
                m_seedObject = NULL_TAG;
                Highlight(selection, *r);
                ++count;
            } else {
                TakeExpanded(*r);
                Highlight(selection, *r);
                ++count;
            }
        } else if (gesture == UIFW_GESTURE_DESELECT) {
            // A deselection also gives up a pending path start, so the next pick begins a new
            // path, and the cue is set back to match.
            m_startObject = NULL_TAG;
            m_seedObject = NULL_TAG;
            CueByMethod(true);
            ShowCue();
            GIT_process_selected_object(selection, r);
            SEL_unhighlight_single(selection, r->object);
            SEL_remove_object_from_list(listed, r->object);
            SEL_add_to_deselected(selection, r->object);
            ++count;
        }
    }
    return count;
}

} // namespace Velt::RoutingUI
