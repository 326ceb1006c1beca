/*
 * Runs the dialog that assigns discontinuities at route control points, either simply, where two
 * segments meet, or for chosen pairs of segments at one point where three or more meet. The
 * builder holds the state that counts: its type, the control points and the pair list the dialog's
 * rows are bound to. implement_init attaches the builder before it creates the blocks and binds
 * the list. From then on implement_filter admits picks by the builder's type, update turns them
 * into rows or switches to Complex, and okay checks the builder's contents. A row is created
 * together with its own pair builder, and both are removed together if the list does not take the
 * row.
 */
#include "RoutingUI_AssignDiscontinuity.hpp"

#include "RoutingUI_SegmentPair.hpp"
#include "RoutingUI_SegmentPairFactory.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/AssignDiscontinuityBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_AssignDiscontinuity";
// The line the host's error names for a failed builder creation.
constexpr int kCreateBuilderLine = 91;
constexpr const char* kTitle = "Assign Discontinuity";
constexpr const char* kHasCorner = "Highlighted control points already have a bend or miter corner.";
constexpr const char* kOneSegment = "Highlighted control points have just one segment.";
// The number is filled in from the size of the list when a row is made.
constexpr const char* kNameFormat = " Segment Pair %d";
constexpr const char* kPairListValue = "segPairList";
constexpr int kScope = 1;
constexpr int kRouteTypes = 1;

Routing::AssignDiscontinuityBuilderInterface* AssignDiscontinuityJournal() {
    return JAM::GetInterface<Routing::AssignDiscontinuityBuilderInterface>(
        "Routing.AssignDiscontinuityBuilder");
}

// One wrapper serves the bend, miter and discontinuity queries, which share a signature. A failed
// query gives an empty list, so callers read it as no corners.
std::vector<tag_t> CornersAt(int (*query)(tag_t, int*, tag_t**), tag_t controlPoint) {
    HostTagArray corners;
    if (query(controlPoint, &corners.count, &corners.items) != 0)
        return {};
    return corners.ToVector();
}

// An object picked in an assembly can be an occurrence, while a segment list may hold its
// prototype; comparing tags works only after both are brought to the same level.
tag_t PrototypeOf(tag_t object) {
    return OCC_is_occurrence(object) ? OCC_ask_prototype_of_occ(object) : object;
}

// A row no list took is no one's: it ends here, and with it the pair builder made for it (when
// one was), which the builder's pair list would otherwise count as a pair.
void EndUnlistedRow(UICOMP* item, tag_t madePair) {
    // Either argument may be missing: without an item only the pair builder is deleted, and
    // without a made pair only the row. The item's children are destroyed before the item itself.
    if (item) {
        item->cascade_destroy();
        OM::DeleteObject(item);
    }
    if (madePair != NULL_TAG)
        OM_delete_object(madePair);
}

} // namespace

// --- The builder -----------------------------------------------------------------------------------

Routing::AssignDiscontinuityBuilder* AssignDiscontinuity::GetADBuilder() {
    // Gives null when there is no builder or it is of another class, and the callers test for
    // that.
    return dynamic_cast<Routing::AssignDiscontinuityBuilder*>(GetBuilder());
}

// NULL_TAG means either that no point is selected or that there is no builder yet; the callers
// treat both alike.
tag_t AssignDiscontinuity::ComplexPointOf() {
    Routing::AssignDiscontinuityBuilder* builder = GetADBuilder();
    Routing::AssignDiscontinuityBuilder::ComplexPointSelection* selection =
        builder ? builder->GetComplexPoint() : nullptr;
    return selection ? selection->GetValue() : NULL_TAG;
}

// A refusal by the builder is raised as an exception, which type_changed needs in order to put the
// shown type back. Without a builder nothing is written.
void AssignDiscontinuity::WriteType(int type) {
    if (Routing::AssignDiscontinuityBuilder* builder = GetADBuilder())
        RaiseIfFailed(builder->SetType(type), kStem, __LINE__, "SetType");
}

void AssignDiscontinuity::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    // The given object is used only if its tag leads back to that same object; otherwise NULL_TAG
    // is passed on.
    const tag_t given = object && TAG_ask_pointer_of_tag(object->Tag()) == object ? object->Tag() : NULL_TAG;
    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateAssignDiscontinuityBuilder(CONTEXT_ask_work_part(), given, &made);
    Routing::AssignDiscontinuityBuilder* builder = AttachCreatedBuilder<Routing::AssignDiscontinuityBuilder>(
        this, status, made, "AssignDiscontinuityBuilder", kStem, kCreateBuilderLine);
    // The order matters: the blocks are created once the builder is attached, and the list can be
    // bound only after its block exists.
    create_tree(true);
    m_segPairList->BindTo(builder->GetSegPairList(), kPairListValue);
}

// --- Configuration ---------------------------------------------------------------------------------

void AssignDiscontinuity::set_default_configuration() {
    set_title(kTitle);
    m_groupPntSelection->AddMember(m_simplePoint);
    m_groupPntSelection->AddMember(m_complexPoint);
    m_groupSegSelection->AddMember(m_segmentPair);
    m_groupSegSelection->AddMember(m_segPairList);

    m_simplePoint->SetRouteTypes(kRouteTypes);
    m_simplePoint->SetSelectionScope(kScope);

    // Everything is switched off first, so that control points are the only type left in this
    // filter.
    SEL_filter_s* points = m_complexPoint->ask_filter();
    SEL_disable_all_types(points);
    const int pointTypes[] = {EntityType::ControlPoint};
    SEL_enable_rm_types(points, 1, pointTypes);
    m_complexPoint->set_scope(kScope);

    // This filter only widens the choice by type, to components, line and arc segments and solid
    // bodies. Whether a pick belongs to the complex point is decided in implement_filter.
    SEL_filter_s* pairs = m_segmentPair->ask_filter();
    const int pairTypes[] = {EntityType::Component};
    SEL_enable_rm_types(pairs, 1, pairTypes);
    const SEL_filter_triple_s segments[] = {{0, 0, EntityDetail::LineSegment},
                                            {0, 0, EntityDetail::ArcSegment}};
    SEL_enable_filter_triples(pairs, 2, segments);
    const SEL_filter_triple_s bodies[] = {{EntityType::Solid, 0, 0}};
    SEL_enable_filter_triples(pairs, 1, bodies);
    // A pair needs two picks in the same block; update waits until both are there.
    m_segmentPair->set_many(true);
    m_segmentPair->set_scope(kScope);

    // The static callbacks get this dialog back as their client pointer, so it has to live as long
    // as the list can call them.
    m_segPairList->SetDeleteCallback(&DeleteListitemStatic, this);
    m_segPairList->SetCreationCallback(&CreateListitemStatic, this);
    m_segPairList->set_with_group(true);
    m_segPairList->SetDeleteJaItemDuringDeleteItem(true);

    UI::FW::SetStringProperty(m_groupPntSelection, "Title", "Routing Control Point");
    UI::FW::SetStringProperty(m_simplePoint, "Selection Label", "Select Routing Control Points");
    UI::FW::SetStringProperty(m_simplePoint, "Selection Cue",
                              "Select Routing control points to assign discontinuity");
    UI::FW::SetStringProperty(m_complexPoint, "Cue", "Select Routing control point to assign discontinuity");
    UI::FW::SetStringProperty(m_complexPoint, "Icon", "rt_select_route_control_point");
    UI::FW::SetStringProperty(m_complexPoint, "Label", "Select Routing Control Point");
    UI::FW::SetStringProperty(m_groupSegSelection, "Title", "Segment Pair");
    UI::FW::SetStringProperty(m_segmentPair, "Cue", "Select segments pair to assign discontinuity");
    UI::FW::SetStringProperty(m_segmentPair, "Label", "Select Segments");
    UI::FW::SetStringProperty(m_segmentPair, "ToolTip", "Select Segments");
    UI::FW::SetStringProperty(m_segPairList, "Title", "");
    UI::FW::SetLogicalProperty(m_segPairList, "Show reorder controls", false);
    m_segPairList->SetColumnTitles({UString(nat110("Segment Pair Name"))});
    UI::FW::SetLogicalProperty(m_segPairList, "Show column headings", true);
    UI::FW::SetLogicalProperty(m_segPairList, "Allow Only One Item", false);
    UI::FW::SetLogicalProperty(m_segPairList, "Show Add New Set", false);
    UI::FW::SetIntegerProperty(m_segPairList, "Number of columns", 1);

    // Null name arguments ask CreateListitem for a blank row, which serves as the list's pattern
    // and has no pair builder, so it does not count as a pair.
    m_segPairList->SetSeedItem(CreateListitem(nullptr, NULL_TAG, NULL_TAG, nullptr, nullptr));
}

void AssignDiscontinuity::set_data_from_customer_default() { m_segPairList->SetColumnWidths({-1}); }

// Must match the number of entries ask_types writes, as the array passed there is filled without a
// size check.
int AssignDiscontinuity::ask_num_types() { return 2; }

void AssignDiscontinuity::ask_types(UICOMP_type_s* types) {
    if (!types)
        return;
    types[0] = {"Simple", "rt_path_discontinuity"};
    types[1] = {"##02Complex", "rt_assign_discontinuity"};
}

// Values other than Simple and Complex are ignored. After the builder has taken the type, the
// blocks are switched to suit: Simple shows the simple points, Complex the single point and the
// pair list.
void AssignDiscontinuity::type_changed(int type) {
    const bool simple = type == Routing::AssignDiscontinuityBuilder::SimpleType;
    if (!simple && type != Routing::AssignDiscontinuityBuilder::ComplexType)
        return;
    // The builder judges control points and commits by its type: the user's choice is written
    // there first, not only shown. Refused, the dialog stays on the type the builder has.
    try {
        WriteType(type);
    } catch (...) {
        if (Routing::AssignDiscontinuityBuilder* builder = GetADBuilder())
            ShowType(builder->GetType());
        throw;
    }
    m_simplePoint->set_visibility(simple);
    m_complexPoint->set_visibility(!simple);
    m_groupSegSelection->set_visibility(!simple);
    // The pairs belong to a complex point: Simple starts the list afresh.
    if (simple)
        m_segPairList->DeleteAllItems();
}

// Changes only the value shown in the type block and leaves the builder alone; for a full switch
// type_changed has to follow, as it does in update.
void AssignDiscontinuity::ShowType(int type) {
    if (auto* types = dynamic_cast<UICOMP_enum*>(ask_types_block()))
        types->set_value(type);
}

// The count of groups that ask_dialog_items fills in; the two must change together.
int AssignDiscontinuity::ask_num_dialog_items() { return 2; }

void AssignDiscontinuity::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_groupPntSelection, m_groupSegSelection});
}

// --- Control points --------------------------------------------------------------------------------

bool AssignDiscontinuity::IsRCPValid(tag_t controlPoint) {
    // The number of segments decides: exactly two suit Simple, three or more suit Complex, and the
    // end of a route with one segment suits neither. The same point can therefore be valid or not,
    // depending on the builder's current type.
    Routing::AssignDiscontinuityBuilder* builder = GetADBuilder();
    if (controlPoint == NULL_TAG || !builder)
        return false;
    const std::size_t segments = SegmentsAt(controlPoint).size();
    switch (builder->GetType()) {
    case Routing::AssignDiscontinuityBuilder::SimpleType:
        return segments == 2;
    case Routing::AssignDiscontinuityBuilder::ComplexType:
        return segments >= 3;
    default:
        return false;
    }
}

// Answers -1 for an empty or null list, so a search at a point without segments needs no special
// case.
int AssignDiscontinuity::FindTagIndex(int count, const tag_t* tags, tag_t wanted) {
    if (count < 1 || !tags)
        return -1;
    for (int i = 0; i < count; ++i)
        if (tags[i] == wanted)
            return i;
    return -1;
}

// Replaces the tags in place by their prototypes and reports through the two flags. The flags are
// only ever set, not cleared, so the caller has to start them at 0; a null flag skips its test.
void AssignDiscontinuity::ProcessRcps(int count, tag_t* points, int* hasCorner, int* oneSegment) {
    if (!points)
        return;
    for (int i = 0; i < count; ++i) {
        points[i] = PrototypeOf(points[i]);
        if (oneSegment && SegmentsAt(points[i]).size() == 1)
            *oneSegment = 1;
        // The miter corners are asked for only if the point has no bend corner, since one of the
        // two is enough.
        if (hasCorner && (!CornersAt(ES_ROUTE_ask_rcp_bend_corners, points[i]).empty() ||
                          !CornersAt(ES_ROUTE_ask_rcp_miter_corners, points[i]).empty()))
            *hasCorner = 1;
    }
}

// Reads the points from the builder and not from the dialog block, so update and okay judge the
// same set. Without a builder the list is empty and the flags stay as the caller set them.
std::vector<tag_t> AssignDiscontinuity::SimplePoints(int* hasCorner, int* oneSegment) {
    Routing::AssignDiscontinuityBuilder* builder = GetADBuilder();
    Routing::RouteObjectCollectorBuilder* collector = builder ? builder->GetSimplePoint() : nullptr;
    std::vector<tag_t> points = collector ? collector->GetObjects() : std::vector<tag_t>{};
    ProcessRcps(static_cast<int>(points.size()), points.data(), hasCorner, oneSegment);
    return points;
}

void AssignDiscontinuity::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    // The candidate is first mapped to its object in the work part; one without such an object is
    // refused for every block.
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG) {
        *accept = false;
        return;
    }
    // The simple block asks through its inner routing objects, not as itself, so that is what has
    // to be compared. For a requester not listed here the answer is left as it came.
    if (requester == m_simplePoint->GetRoutingObjects()) {
        *accept = IsRCPValid(object);
    } else if (requester == m_complexPoint) {
        // One complex point at a time: a second is refused until the first is taken out.
        *accept = IsRCPValid(object) && ComplexPointOf() == NULL_TAG;
    } else if (requester == m_segmentPair) {
        // Without a complex point the list is empty and every segment is refused, so the point has
        // to be chosen first. With one, only segments that meet there can be paired.
        const tag_t controlPoint = ComplexPointOf();
        const std::vector<tag_t> segments =
            controlPoint == NULL_TAG ? std::vector<tag_t>{} : SegmentsAt(controlPoint);
        *accept = FindTagIndex(static_cast<int>(segments.size()), segments.data(), PrototypeOf(object)) >= 0;
    }
}

void AssignDiscontinuity::implement_focus_notify(OM::Object* object, bool gained) {
    // The row that gains the focus hands it on to its own pair selection: the list's current row
    // may be another one, selected earlier.
    auto* item = dynamic_cast<SegmentPair*>(object);
    if (gained && item && item->GetPairSegment())
        ask_framework()->set_focus(item->GetPairSegment());
}

// --- The pair rows ---------------------------------------------------------------------------------

UICOMP* AssignDiscontinuity::CreateListitem(OM::MethodicObject* object, tag_t first, tag_t second,
                                            int* nameCount, char*** names) {
    // With neither output for the name, the caller wants a blank row: no pair builder is made and
    // its selection is hidden.
    if (!nameCount && !names) {
        SegmentPair* blank = SegmentPairFactory::Create();
        if (blank && blank->GetPairSegment())
            blank->GetPairSegment()->set_visibility(false);
        return blank;
    }
    Routing::SegmentPairBuilder* pairBuilder = nullptr;
    // Stays null when an existing object is passed in, so the cleanup below deletes only a pair
    // builder made here and not the caller's.
    tag_t made = NULL_TAG;
    if (object) {
        pairBuilder = dynamic_cast<Routing::SegmentPairBuilder*>(object);
    } else {
        RaiseIfFailed(AssignDiscontinuityJournal()->CreateSegmentPairBuilder(GetADBuilder(), &made), kStem,
                      __LINE__, "CreateSegmentPairBuilder");
        pairBuilder = dynamic_cast<Routing::SegmentPairBuilder*>(TAG_ask_pointer_of_tag(made));
    }
    auto* item = dynamic_cast<SegmentPair*>(OM::ObjectFactory::CreateObject(SegmentPairClassId, 1, nullptr));
    if (!item) {
        EndUnlistedRow(nullptr, made);
        return nullptr;
    }
    try {
        // The row is initialised with its pair builder before the two segments go into its
        // selection. If a step throws, the row and the builder made for it end together, and the
        // exception goes on to the caller.
        item->init(static_cast<OM::Object*>(pairBuilder));
        item->post_init();
        if (UICOMP_selection* pair = item->GetPairSegment()) {
            pair->insert(first);
            pair->insert(second);
            pair->set_visibility(false);
        }
    } catch (...) {
        EndUnlistedRow(item, made);
        throw;
    }
    char name[64];
    // The number is the place the new row would take: with two rows in the list it reads " Segment
    // Pair 3". It is not an identifier and is not adjusted when rows are removed.
    STR_snprintf(name, sizeof name, kNameFormat, m_segPairList->GetSize() + 1);
    if (nameCount)
        *nameCount = 1;
    // The array and the string come from the host's allocator and pass to the caller;
    // CreateNewItem keeps them in a HostTextArray.
    if (names) {
        *names = static_cast<char**>(SM_alloc(sizeof(char*)));
        (*names)[0] = SM_string_copy(name);
    }
    return item;
}

// Used when the list itself asks for a row. Both segments are null then, and a pair builder is
// still made if the list wants a name.
UICOMP* AssignDiscontinuity::CreateListitemStatic(UICOMP_list*, int* nameCount, char*** names, void* client) {
    return static_cast<AssignDiscontinuity*>(client)->CreateListitem(nullptr, NULL_TAG, NULL_TAG, nameCount,
                                                                     names);
}

int AssignDiscontinuity::DeleteListitemStatic(UICOMP_list*, UICOMP* item, int index, void* client) {
    return static_cast<AssignDiscontinuity*>(client)->DeleteListItem(item, index);
}

// Makes a row for the two segments, appends it and moves the focus there. Callers run CheckPair
// first, as nothing here prevents a second row for the same pair.
void AssignDiscontinuity::CreateNewItem(tag_t first, tag_t second) {
    HostTextArray names;
    UICOMP* item = CreateListitem(nullptr, first, second, &names.count, &names.items);
    if (!item)
        return;
    try {
        m_segPairList->AppendItem(item, names.count, names.items);
    } catch (...) {
        // The row's pair builder was made for it (CreateListitem without an object).
        auto* row = dynamic_cast<SegmentPair*>(item);
        Routing::SegmentPairBuilder* pair = row ? row->GetSPBuilder() : nullptr;
        // The pair builder is found through the row, so its tag has to be fetched before the row
        // is destroyed.
        EndUnlistedRow(item, pair ? pair->Tag() : NULL_TAG);
        throw;
    }
    // The list becomes usable with its first row, and DeleteListItem turns it off again with the
    // last.
    if (m_segPairList->GetSize() == 1)
        m_segPairList->set_sensitivity(true);
    ask_framework()->set_focus(item);
    item->refresh_dialog();
}

int AssignDiscontinuity::DeleteListItem(UICOMP* item, int index) {
    (void)index;
    // The row's place is looked up from the item itself; the index the list passes is not used.
    const int position = m_segPairList->GetItemPosition(item);
    auto* pair = dynamic_cast<SegmentPair*>(item);
    // Empties the row's own selection before the row goes, so its segments do not stay selected.
    if (pair && pair->GetPairSegment())
        pair->GetPairSegment()->remove_all();
    // A row goes with the list's own removal once this answers; a block that is no row goes here.
    const int left = position >= 0 ? m_segPairList->GetSize() - 1 : m_segPairList->GetSize();
    if (position < 0 && item)
        OM_delete_object(item->Tag());
    if (left == 0)
        m_segPairList->set_sensitivity(false);
    // Moves the focus to the last row that is not the one being deleted. The deleted row can still
    // be in the list at this point, so it has to be skipped.
    for (int row = m_segPairList->GetSize() - 1; row >= 0; --row) {
        UICOMP* remaining = m_segPairList->GetItem(row);
        if (remaining && remaining != item) {
            ask_framework()->set_focus(remaining);
            remaining->refresh_dialog();
            break;
        }
    }
    return 0;
}

// Looks for a row with these two segments in either order, so A with B is the same pair as B with
// A. A match is also made the list's current row, which shows the user where the pair already is.
// Rows without a builder or with fewer than two segments are passed over.
int AssignDiscontinuity::CheckPair(tag_t first, tag_t second) {
    for (int row = 0; row < m_segPairList->GetSize(); ++row) {
        auto* item = dynamic_cast<SegmentPair*>(m_segPairList->GetItem(row));
        Routing::SegmentPairBuilder* builder = item ? item->GetSPBuilder() : nullptr;
        if (!builder)
            continue;
        HostTagArray segments;
        builder->GetSegments(&segments.count, &segments.items);
        if (segments.count < 2)
            continue;
        const tag_t a = segments.items[0], b = segments.items[1];
        if ((a == first && b == second) || (a == second && b == first)) {
            m_segPairList->set_selected_comp(item);
            return 1;
        }
    }
    return 0;
}

// Turns the discontinuity corners already assigned at the point into rows. CheckPair keeps out
// those already listed, so calling this again for the same point adds no duplicates.
void AssignDiscontinuity::FindCorners(tag_t controlPoint) {
    for (tag_t tag : CornersAt(ES_ROUTE_ask_rcp_disc_corners, controlPoint)) {
        const auto* corner = dynamic_cast<const Routing::MultiSegmentCorner*>(TAG_ask_pointer_of_tag(tag));
        if (!corner)
            continue;
        HostTagArray segments;
        corner->AskSegments(&segments.count, &segments.items);
        // A row holds two segments, so a corner with fewer gives none, and from a larger one only
        // the first two are used.
        if (segments.count >= 2 && CheckPair(segments.items[0], segments.items[1]) == 0)
            CreateNewItem(segments.items[0], segments.items[1]);
    }
}

// --- Changes ---------------------------------------------------------------------------------------

OM::UpdateResult AssignDiscontinuity::update() {
    Routing::AssignDiscontinuityBuilder* builder = GetADBuilder();
    // One call handles one event, in a fixed order: the segment pair, then the simple points, then
    // the complex point.
    if (ask_event(m_segmentPair) != 0) {
        const std::vector<tag_t> picked = m_segmentPair->ask_selected();
        // After the first pick nothing happens. The second completes the pair, and the block is
        // then emptied and focused again whether the pair was new or already listed, ready for the
        // next one.
        if (picked.size() == 2) {
            if (m_segPairList->GetSize() == 0 || CheckPair(picked[0], picked[1]) == 0)
                CreateNewItem(picked[0], picked[1]);
            m_segmentPair->remove_all();
            ask_framework()->set_focus(m_segmentPair);
        }
    } else if (ask_event(m_simplePoint) != 0) {
        int hasCorner = 0, oneSegment = 0;
        const std::vector<tag_t> points = SimplePoints(&hasCorner, &oneSegment);
        // One warning is shown at most; if both conditions hold, the existing corner takes
        // precedence over the single segment. The points stay selected, and okay refuses them as
        // long as the condition lasts.
        const char* told = hasCorner ? kHasCorner : oneSegment ? kOneSegment : nullptr;
        if (told) {
            const char* lines[] = {told};
            mtWarningDialog(kTitle, lines, 1, false, nullptr);
        }
        for (tag_t point : points) {
            if (SegmentsAt(point).size() <= 2)
                continue;
            // A point where more meet is a complex one: the dialog turns Complex with it.
            ShowType(Routing::AssignDiscontinuityBuilder::ComplexType);
            type_changed(Routing::AssignDiscontinuityBuilder::ComplexType);
            // The point moves from the simple block to the complex one and is also written to the
            // builder, because ComplexPointOf and through it the filter read it from there.
            m_simplePoint->Remove(point);
            m_complexPoint->insert(point);
            if (Routing::AssignDiscontinuityBuilder::ComplexPointSelection* complex =
                    builder ? builder->GetComplexPoint() : nullptr)
                complex->SetValue(point);
            FindCorners(point);
            ask_framework()->set_focus(m_segmentPair);
            // There is room for one complex point only, so the first that qualifies is taken and
            // the rest are left.
            break;
        }
    } else if (ask_event(m_complexPoint) != 0) {
        const tag_t controlPoint = ComplexPointOf();
        // The event also comes when the point is taken out; there is nothing to look up then.
        if (controlPoint == NULL_TAG)
            return OM::UpdateResult{0};
        FindCorners(controlPoint);
        const std::vector<tag_t> segments = SegmentsAt(controlPoint);
        // Where just two segments meet there is only one possible pair, so its row is made without
        // waiting for a pick.
        if (segments.size() == 2 && CheckPair(segments[0], segments[1]) == 0)
            CreateNewItem(segments[0], segments[1]);
    }
    return OM::UpdateResult{1};
}

// Each type is judged by what the builder holds for it, and without a builder or with another type
// OK stays off.
bool AssignDiscontinuity::okay() {
    Routing::AssignDiscontinuityBuilder* builder = GetADBuilder();
    if (!builder)
        return false;
    switch (builder->GetType()) {
    case Routing::AssignDiscontinuityBuilder::SimpleType: {
        int hasCorner = 0, oneSegment = 0;
        const std::vector<tag_t> points = SimplePoints(&hasCorner, &oneSegment);
        // An empty selection does not pass, and one unsuitable point among several is enough to
        // refuse them all.
        return !hasCorner && !oneSegment && !points.empty();
    }
    case Routing::AssignDiscontinuityBuilder::ComplexType: {
        // The simple points are hidden in Complex and not what the builder commits: they do not
        // keep OK off.
        const tag_t controlPoint = ComplexPointOf();
        if (controlPoint == NULL_TAG)
            return false;
        Routing::SegmentPairList* pairs = builder->GetSegPairList();
        // At least one pair is needed, unless the point already has a discontinuity corner; in
        // that case an empty list passes too.
        if ((!pairs || pairs->GetNumberOfPairs() == 0) &&
            CornersAt(ES_ROUTE_ask_rcp_disc_corners, controlPoint).empty())
            return false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace Velt::RoutingUI
