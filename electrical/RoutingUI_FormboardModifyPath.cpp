/*
 * Lets the user reshape a formboard branch segment into a line, arc or spline, or add and remove a
 * radial bend, with a live preview at the cursor. A segment pick fixes which end stays put and
 * moves the focus to a hidden point block, whose rubber band calls PreviewAt on cursor motion. A
 * screen pick then reaches OnScreenPick through update, which takes the previewed result and hands
 * it to the builder. The selection filter has no access to the dialog, so the current kind is kept
 * in a file-wide variable that update refreshes before it handles any event. While a radial kind
 * is active, segments are swapped on screen for their radial geometry, and implement_destroy swaps
 * them back.
 */
#include "RoutingUI_FormboardModifyPath.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/Curve.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/FormboardModifyPathBuilder.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_FormboardModifyPath";
constexpr const char* kTitle = "Modify Path";
constexpr const char* kChooseSegment = "Choose a branch segment.";
constexpr const char* kPickScreenLocation = "Pick a screen location to define geometry.";
constexpr const char* kGroupTitle = "Modifications";
constexpr const char* kTypesTitle = "New Geometry";
constexpr const char* kFlipTitle = "Anchor Other End.";
// The value of the chosen option is compared directly with FormboardModification, so the order of
// these texts and that enumeration have to be changed together.
constexpr const char* kKindTexts[] = {"Line", "Arc", "##29Spline", "Radial Bend", "Remove Radial Bend"};
constexpr const char* kAccelerator = "Z";
constexpr int kAcceleratorCode = 1;
// The selection scope of the segment pick: the whole assembly.
constexpr int kScope = 3;
// The rubber band's mode in which its client draws it.
constexpr int kClientDrawnRubberBand = 2;
// The event a block's own report of a change carries when no gesture made it.
constexpr int kReportedChange = 4;
// The entity type the host walks for the segments of a formboard layout.
constexpr int kFormboardSegmentType = EntityType::Spline;

// What the selection filter reads: the kind of the dialog up now, or of the last one.
int g_currentKind = -1;

// These two kinds work on the radial geometry rather than on the segments, so they decide which of
// the two is displayed.
bool IsRadialKind(int kind) {
    return kind == static_cast<int>(FormboardModification::RadialBend) ||
           kind == static_cast<int>(FormboardModification::RemoveRadialBend);
}

// A pick in an assembly can yield an occurrence; the routing queries and the builder are given the
// prototype behind it.
tag_t Resolved(tag_t object) { return OCC_is_occurrence(object) ? OCC_ask_prototype_of_occ(object) : object; }

bool FilterBranchSegment(tag_t candidate, int) { return AcceptsBranchSegment(g_currentKind, candidate); }

// Condemns the object and blanks it where it shows; nothing for an object condemned already.
void Hide(tag_t object) {
    // The condemned mark doubles as the record of what is hidden, so repeated calls of
    // ShowRadialLayout do not blank or regenerate an object twice.
    if (RM_is_entity_condemned(object))
        return;
    RM_condemn_entity(object);
    // When the work part is shown in the context of an assembly, what is visible are the object's
    // occurrences in the displayed part, so those are blanked. Otherwise the object itself is
    // blanked and regenerated.
    if (CONTEXT_ask_in_context()) {
        ES_write_blank_status(object, 1);
        int count = 0;
        tag_t* occurrences = nullptr;
        OCC_ask_occs_of_entity_in_dp(object, &count, &occurrences);
        if (count > 0)
            DSS_ATTR_blank_objects(count, occurrences);
        SM_free(occurrences);
    } else {
        DSS_ATTR_blank_objects(1, &object);
        DSS_REGEN_regen_object(object);
    }
}

// The reverse of Hide; nothing for an object that is not condemned.
void Show(tag_t object) {
    if (!RM_is_entity_condemned(object))
        return;
    RM_uncondemn_entity(object);
    // The status is cleared in both cases, not just in context, so that a blank status Hide wrote
    // in context does not outlast a change to displaying the part by itself.
    ES_write_blank_status(object, 0);
    if (CONTEXT_ask_in_context()) {
        int count = 0;
        tag_t* occurrences = nullptr;
        OCC_ask_occs_of_entity_in_dp(object, &count, &occurrences);
        if (count > 0)
            DSS_ATTR_unblank_objects(count, occurrences);
        SM_free(occurrences);
    } else {
        DSS_ATTR_unblank_objects(1, &object);
        DSS_REGEN_regen_object(object);
    }
}

// Shows the radial geometry of every formboard segment of the work part in place of the segment
// (all of it but its last element, the curve the segment refers to), or the segments again.
void ShowRadialLayout(bool radial) {
    const tag_t part = PART_ask_rm_part_of_part(CONTEXT_ask_work_part());
    // The walk goes by entity type, which also yields entities that are not routing segments;
    // these are skipped below.
    for (tag_t entity = RM_cycle_entities_by_type(part, kFormboardSegmentType); entity != NULL_TAG;
         entity = RM_next_entity_of_type(part, kFormboardSegmentType, entity)) {
        if (!ROUTE_is_segment(entity))
            continue;
        const std::vector<tag_t> geometry =
            Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj(entity);
        // A segment that is itself a piece of another's radial geometry has none of its own.
        if (geometry.empty() || std::find(geometry.begin(), geometry.end(), entity) != geometry.end())
            continue;
        if (radial) {
            // With three elements A, B and C, the segment is hidden, A and B are shown and C is
            // left as it is. Writing the bound as i + 1 < size avoids subtracting from an unsigned
            // size.
            Hide(entity);
            for (std::size_t i = 0; i + 1 < geometry.size(); ++i)
                Show(geometry[i]);
        } else {
            // Going back hides every element, the last included. The segment itself cannot be
            // among them, because such entities were skipped above, so it stays shown.
            Show(entity);
            for (tag_t element : geometry)
                Hide(element);
        }
    }
}

} // namespace

// The kind decides what counts as a branch segment: an existing bend arc for a removal, a line
// entity for a new bend, and otherwise a routing segment that is not a radial spline. The starting
// kind of -1 falls into that last case.
bool AcceptsBranchSegment(int kind, tag_t candidate) {
    const tag_t object = Resolved(candidate);
    switch (kind) {
    case static_cast<int>(FormboardModification::RemoveRadialBend):
        return Routing::FormboardModifyPathBuilder::IsRadialBendArc(object);
    case static_cast<int>(FormboardModification::RadialBend): {
        int type = 0;
        // The type is compared only when the query succeeded, so a failed query refuses the
        // candidate.
        return RM_is_entity(object) && RM_ask_entity_type(object, &type) == 0 && type == EntityType::Line;
    }
    default:
        return ROUTE_is_segment(object) && !Routing::FormboardModifyPathBuilder::IsRadialSpline(object);
    }
}

int FormboardModifyPath::CurrentKind() { return g_currentKind; }

Routing::FormboardModifyPathBuilder* FormboardModifyPath::GetModifyPathBuilder() {
    return dynamic_cast<Routing::FormboardModifyPathBuilder*>(GetBuilder());
}

// Answers the prototype of the pick when exactly one object is selected, and null for none or
// several. The flattened array belongs to the caller and is freed on either path.
tag_t FormboardModifyPath::GetSelectedSegment() {
    tag_t* picked = nullptr;
    const int count = m_selection->flatten(&picked);
    const tag_t segment = count == 1 ? Resolved(picked[0]) : NULL_TAG;
    SM_free(picked);
    return segment;
}

void FormboardModifyPath::implement_init(void*) {
    auto* part = dynamic_cast<Assy::Part*>(TAG_ask_pointer_of_tag(CONTEXT_ask_work_part()));
    Routing::FormboardModifyPathBuilder* builder = Routing::FormboardModifyPathBuilderFactory::Create(part);
    SetBuilder(builder);
    // The factory answers no status: a builder it does not make is told as a refused creation.
    CheckCreated(0, builder != nullptr, "FormboardModifyPathBuilder", kStem, __LINE__);
    create_tree(false);
    // Both objects must exist before the first cursor motion, because PreviewAt dereferences them
    // without a null check. From here on they are exchanged through the Replace methods, which
    // delete the old one.
    ReplaceSelectionPoint(new Math::Point3{});
    ReplaceDefiningPoints(new std::vector<Math::Point3>());
}

void FormboardModifyPath::set_default_configuration() {
    set_title(kTitle);
    set_cue(kChooseSegment);
    m_typeGroup->set_title(kGroupTitle);
    m_typeGroup->SetExpanded(true);
    m_typeGroup->AddMember(m_selection);
    m_typeGroup->AddMember(m_modificationTypes);
    m_typeGroup->AddMember(m_flipAnchorButton);
    m_modificationTypes->set_title(kTypesTitle);
    m_modificationTypes->SetPresentationStyle(0);
    m_modificationTypes->set_options(kKindTexts, static_cast<int>(std::size(kKindTexts)));
    m_flipAnchorButton->set_title(kFlipTitle);

    m_selection->set_scope(kScope);
    m_selection->set_many(false);
    m_selection->allow_rectangle_select(false);
    // The callback is a plain function without a dialog argument, which is why it reads the kind
    // from g_currentKind.
    m_selection->set_filter_callback(&FilterBranchSegment);
    SEL_enable_all_wires_and_edges(m_selection->ask_filter(), false);

    m_hiddenPoint->set_visibility(true);
    m_hiddenPoint->set_sensitivity(true);
    m_hiddenPoint->hide_handle(true);
    m_hiddenPoint->EnableSmartPoint(false);
    m_hiddenPoint->set_gwif_type(0);
    m_hiddenPoint->SetHandleProjectOption(1);
    m_hiddenPoint->set_toggle_mask(0);
    QVUI_selection_s* record = m_hiddenPoint->GetSelectionRecord();
    GIT_set_rub_rectangle(record, kClientDrawnRubberBand);
    // The dialog passes itself as client data; RubberBand casts it back, so the pointer type given
    // here and the cast there must agree.
    GIT_register_rub_callback(record, &FormboardModifyPath::RubberBand, this);
    GIT_do_rub_always(record, true);
}

void FormboardModifyPath::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    // The filter may be asked before the first update, so the kind is stored here as well. A
    // dialog that opens on a radial kind gets no kind-change event, hence the direct switch of the
    // display.
    g_currentKind = m_modificationTypes->ask_value();
    if (IsRadialKind(g_currentKind))
        ShowRadialLayout(true);
}

void FormboardModifyPath::implement_focus_notify(OM::Object* object, bool gained) {
    if (!gained || !object)
        return;
    if (object == m_hiddenPoint && dynamic_cast<UICOMP_point*>(object)) {
        set_cue(kPickScreenLocation);
    } else if (auto* selection = dynamic_cast<UICOMP_selection*>(object)) {
        // A selection block that gains the focus starts a new round: the earlier pick and the
        // spline points gathered for it are dropped together, so points never carry over to
        // another segment.
        selection->remove_all();
        ReplaceDefiningPoints(new std::vector<Math::Point3>());
        set_cue(kChooseSegment);
    }
}

void FormboardModifyPath::ask_accelerator(int* count, char*** names, int** types) {
    *count = 1;
    *names = static_cast<char**>(SM_alloc(sizeof(char*)));
    *types = static_cast<int*>(SM_alloc(sizeof(int)));
    (*names)[0] = SM_string_copy(kAccelerator);
    (*types)[0] = kAcceleratorCode;
}

// Acts only on the name and code that ask_accelerator registered.
void FormboardModifyPath::on_accelerator(const char* name, int type) {
    if (!name || STR_compare_i(name, kAccelerator) != 0 || type != kAcceleratorCode)
        return;
    // The builder reports through this flag whether the pick has to be made again. If it stays
    // false, the selection and the gathered spline points are kept.
    bool reselect = false;
    GetModifyPathBuilder()->UndoLastChange(&reselect);
    if (!reselect)
        return;
    m_selection->remove_all();
    FocusSelection();
    ReplaceDefiningPoints(new std::vector<Math::Point3>());
}

int FormboardModifyPath::on_apply() {
    // A removal needs no screen location, so applying with an arc picked reports a change of the
    // hidden point, the event on which update calls OnScreenPick. The report comes before the base
    // class applies.
    if (m_modificationTypes->ask_value() == static_cast<int>(FormboardModification::RemoveRadialBend) &&
        GetSelectedSegment() != NULL_TAG)
        m_hiddenPoint->changed(m_hiddenPoint, kReportedChange);
    return UICOMP::on_apply();
}

void FormboardModifyPath::ask_dialog_items(UIFW_dialog_item_s* items) {
    if (!items)
        return;
    MT_initialize_item(&items[0]);
    // Only the first entry is filled; the group carries the other visible blocks as its members.
    items[0] = RoutingDialogItem(m_typeGroup);
}

OM::UpdateResult FormboardModifyPath::update() {
    // Refreshed first, because OnKindChanged below and the selection filter both read it.
    g_currentKind = m_modificationTypes->ask_value();
    if (ask_event(m_modificationTypes))
        OnKindChanged();
    // Handled before the screen pick, so that the anchor end and the pick point belong to the
    // current segment when OnScreenPick runs.
    if (ask_event(m_selection))
        OnSegmentPicked();
    if (ask_event(m_hiddenPoint))
        OnScreenPick();
    // Before any preview there is no anchor to swap: the press is let go.
    if (ask_event(m_flipAnchorButton) && GetSelectedSegment() != NULL_TAG && m_pathPreview)
        m_pathPreview->FlipAnchorEnd();
    return 1;
}

void FormboardModifyPath::OnKindChanged() {
    if (IsRadialKind(g_currentKind)) {
        // The picked segment may be one that ShowRadialLayout is about to hide, and the radial
        // kinds accept other objects, so the pick is emptied first.
        m_selection->remove_all();
        FocusSelection();
        ShowRadialLayout(true);
    } else {
        ShowRadialLayout(false);
    }
}

void FormboardModifyPath::OnSegmentPicked() {
    tag_t last = NULL_TAG;
    int gesture = 0;
    m_selection->ask_last(&last, &gesture);
    Math::Point3 at{};
    if (last != NULL_TAG)
        m_selection->ask_pick_point(last, &at);
    // Stored before the segment is checked, so an emptied selection also resets the point instead
    // of leaving the previous one.
    ReplaceSelectionPoint(new Math::Point3(at));
    const tag_t segment = GetSelectedSegment();
    if (segment == NULL_TAG)
        return;
    EVC_p_t curve = nullptr;
    EVC_initialize(segment, &curve);
    double parameter = 0.0;
    double limits[2] = {0.0, 0.0};
    EVC_ask_closest_point(curve, &at, &parameter, nullptr);
    EVC_ask_curve_limits(curve, limits);
    EVC_free(curve);
    // With limits 2 and 10 the middle is 6: a closest parameter of 3 anchors end 0, and one of 8
    // anchors end 1. The tolerance lets a pick that falls a hair short of the middle still count
    // as end 1.
    const double middle = limits[0] + (limits[1] - limits[0]) / 2.0;
    // The end nearer the pick stays; a pick at the middle anchors the end.
    SetAnchorEnd(parameter > middle - ROUTE_ask_length_tolerance() ? 1 : 0);
    // From here the cursor drives the preview through the rubber band registered on this block.
    ask_framework()->set_focus(m_hiddenPoint);
}

// Turns the current preview into a real change. It runs for a click and also for the changes that
// PreviewAt and on_apply report themselves, so it cannot assume that a new screen point exists.
void FormboardModifyPath::OnScreenPick() {
    const tag_t segment = GetSelectedSegment();
    const int kind = m_modificationTypes->ask_value();
    FormboardModifyPathPreview* preview = m_pathPreview;
    if (segment != NULL_TAG && kind == static_cast<int>(FormboardModification::RemoveRadialBend) &&
        (!preview || preview->GetGeometry() != segment)) {
        // The removal needs no cursor: without a motion over the window it is worked out here, in
        // the view of the block's interaction; while the block has none the pick is let go.
        const QVUI_selection_s* record = m_hiddenPoint->GetSelectionRecord();
        if (!record)
            return;
        preview = PreviewForSelection();
        preview->PreviewRemoveRadialBend(record);
    }
    // Without a preview of the picked geometry there is nothing to hand over; a preview that drew
    // nothing keeps a record that matches nothing on screen. Either way the pick is let go.
    if (segment == NULL_TAG || !preview || preview->GetGeometry() != segment || !preview->IsDrawn())
        return;
    // The end is read from the preview rather than from m_anchorEnd, because a flip is made on the
    // preview. All three values are taken out now, since the preview may be deleted next.
    const int anchorEnd = preview->GetAnchorEnd();
    const FormboardPreviewResult result = preview->GetResult();
    const bool lengthReached = preview->IsLengthReached();
    // After this line the local pointer is dangling for every kind but the spline, whose preview
    // must survive while more points are gathered.
    if (kind != static_cast<int>(FormboardModification::Spline))
        ReplacePreview(nullptr);
    Routing::FormboardModifyPathBuilder* builder = GetModifyPathBuilder();
    switch (kind) {
    case static_cast<int>(FormboardModification::Line):
        builder->CreateLine(segment, anchorEnd, result);
        break;
    case static_cast<int>(FormboardModification::Arc):
        builder->CreateArc(segment, anchorEnd, result);
        break;
    // Each click before the length is reached adds one defining point and returns, so the list
    // grows from none to one to two while the focus stays on the hidden point. Once the length is
    // reached, no point is added and the spline is built from those gathered.
    case static_cast<int>(FormboardModification::Spline): {
        if (!lengthReached) {
            Math::Point3 picked;
            if (!m_hiddenPoint->ask_point(&picked))
                return;
            // The list is copied, extended and swapped in, because ReplaceDefiningPoints deletes
            // the one held; extending the held list and passing it back would be ignored as the
            // same pointer.
            auto* points = new std::vector<Math::Point3>(*m_splineDefiningPoints);
            points->push_back(picked);
            ReplaceDefiningPoints(points);
            return;
        }
        const std::vector<Math::Point3> points = *m_splineDefiningPoints;
        ReplacePreview(nullptr);
        builder->CreateSpline(segment, anchorEnd, result, points);
        break;
    }
    case static_cast<int>(FormboardModification::RadialBend):
        builder->CreateRadialBend(segment, anchorEnd, result);
        // Run again so that the geometry of the new bend takes the place of its segment on screen.
        ShowRadialLayout(true);
        break;
    case static_cast<int>(FormboardModification::RemoveRadialBend):
        builder->RemoveRadialBend(segment, anchorEnd, result);
        ShowRadialLayout(true);
        break;
    default:
        break;
    }
    // Reached when a change is complete, not between spline points, and readies the dialog for the
    // next segment.
    FocusSelection();
}

void FormboardModifyPath::RubberBand(const QVUI_selection_s* cursor, void* dialog) {
    static_cast<FormboardModifyPath*>(dialog)->PreviewAt(cursor);
}

void FormboardModifyPath::PreviewAt(const QVUI_selection_s* cursor) {
    FormboardModifyPathPreview* preview = PreviewForSelection();
    if (!preview)
        return;
    switch (m_modificationTypes->ask_value()) {
    case static_cast<int>(FormboardModification::Line):
        preview->PreviewLine(cursor);
        break;
    case static_cast<int>(FormboardModification::Arc):
        preview->PreviewArc(cursor);
        break;
    // The reported change can lead to OnScreenPick, which deletes this preview when it builds the
    // spline, so the pointer must not be used after the report.
    case static_cast<int>(FormboardModification::Spline):
        preview->PreviewSpline(cursor, *m_splineDefiningPoints);
        // The defining points give the length: the spline is finished without a further pick.
        if (preview->IsLengthReached())
            m_hiddenPoint->changed(m_hiddenPoint, kReportedChange);
        break;
    case static_cast<int>(FormboardModification::RadialBend):
        preview->PreviewRadialBend(cursor, *m_selectionPoint);
        break;
    case static_cast<int>(FormboardModification::RemoveRadialBend):
        preview->PreviewRemoveRadialBend(cursor);
        break;
    default:
        break;
    }
}

FormboardModifyPathPreview* FormboardModifyPath::PreviewForSelection() {
    const tag_t segment = GetSelectedSegment();
    if (segment == NULL_TAG) {
        ReplacePreview(nullptr);
        return nullptr;
    }
    // The preview is kept as long as the same segment is picked, so its state, such as a flipped
    // anchor, lasts across cursor motions. The anchor end is only handed over when a new one is
    // made.
    if (!m_pathPreview || m_pathPreview->GetGeometry() != segment)
        ReplacePreview(new FormboardModifyPathPreview(segment, m_anchorEnd));
    return m_pathPreview;
}

// Takes ownership of the argument; null just drops the held preview. The member is set before the
// old object is deleted, so it never points at freed memory, and passing the held pointer again
// does nothing.
void FormboardModifyPath::ReplacePreview(FormboardModifyPathPreview* preview) {
    FormboardModifyPathPreview* held = m_pathPreview;
    if (held == preview)
        return;
    SetPathPreview(preview);
    delete held;
}

void FormboardModifyPath::ReplaceDefiningPoints(std::vector<Math::Point3>* points) {
    std::vector<Math::Point3>* held = m_splineDefiningPoints;
    if (held == points)
        return;
    SetSplineDefiningPoints(points);
    delete held;
}

void FormboardModifyPath::ReplaceSelectionPoint(Math::Point3* point) {
    Math::Point3* held = m_selectionPoint;
    if (held == point)
        return;
    SetSelectionPoint(point);
    delete held;
}

void FormboardModifyPath::FocusSelection() { ask_framework()->set_focus(m_selection); }

// Frees the three owned objects and brings the segments back in place of the radial geometry,
// whichever kind was last active.
void FormboardModifyPath::implement_destroy() {
    ReplaceSelectionPoint(nullptr);
    ReplaceDefiningPoints(nullptr);
    ReplacePreview(nullptr);
    ShowRadialLayout(false);
}

} // namespace Velt::RoutingUI
