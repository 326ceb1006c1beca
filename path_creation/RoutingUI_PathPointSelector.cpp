/*
 * Lets the user place the next point of a path in one of several modes, each shown through a child
 * block, with the two stock-offset modes sharing one. The blocks work on the same path builder,
 * which implement_init stores and set_default_configuration hands on. A child's event reaches
 * update(), which passes it to the matching handler, refreshes the modes and reports to the
 * parent. A mode change also moves the focus to the new mode's block. The pick filter refuses
 * objects the builder already holds, and in the full build the eccentric branch mode also looks up
 * the parent segment it branches from.
 */
#include "RoutingUI_PathPointSelector.hpp"

#include "RoutingUI_CreatePathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "routing/PathCreation.hpp"
#include "routing/Route.hpp"
#include "selection/LinkSelection.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <memory>
#include <set>

namespace Velt::RoutingUI {

namespace {

// Names this source in the assertion raised by GetCircularStockDiameter.
constexpr const char* kStem = "RoutingUI_PathPointSelector";
constexpr int kNullCurveLine = 512;
// The application in which stock-offset points are not offered.
constexpr int kNoStockOffsetApplication = 84;

#ifdef VOXA_REDUCED_BUILD
// A text's position is its mode value: the list shows the texts in this order and the popup menu
// indexes them by mode, so the order has to match the mode enumeration.
constexpr const char* kModeTexts[kPathPointSelectorModeCount] = {
    "Specify Points", "Dynamic Axis", "Axis Parallel", "View X or Y", "View X and Y"};
// The popup items' flags before availability is added.
constexpr int kPopupItemFlags = 1;
#else
// Positions match the mode values here too. The modes up to "Stock Offset Surface" work without a
// placed point; those from "Dynamic Axis" on need one, and UpdateModes and the popup test this by
// comparing positions, so a new mode must go on the right side of that border.
constexpr const char* kModeTexts[kPathPointSelectorModeCount] = {
    "Specify Points", "Stock Offset Points", "Stock Offset Surface", "Dynamic Axis",
    "Axis Parallel",  "View X or Y",         "View X and Y",         "Eccentric Branch Point"};
constexpr int kPopupItemFlags = 0;
#endif

using HostTags = std::unique_ptr<tag_t, HostFree>;

#ifndef VOXA_REDUCED_BUILD
// Null, curves other than lines, and eccentric line segments all give false.
bool IsStraightPlainSegment(tag_t segment) {
    return segment != NULL_TAG && Geom::Find<Geom::Line>(segment) && !ROUTE_IsEccentricLineSegment(segment);
}
#endif

bool Contains(const std::vector<tag_t>& tags, tag_t tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

void PathPointSelector::implement_init(void* initObject) {
    // The builder is stored before the tree is created, because the child blocks get their helper
    // from GetHelper().
    SetHelper(LinearPathBuilderOf(initObject));
    create_tree(false);
}

void PathPointSelector::set_default_configuration() {
    m_modeOption->set_label("Mode");
    m_modeOption->set_options(kModeTexts, kPathPointSelectorModeCount);
    m_modeOption->SetCanFocus(false);
    m_modeOption->SetPresentationStyle(0);
    m_pointTool->set_label("Specify Points");
    m_pointTool->SetHelper(GetHelper());
    m_axisParallelComp->SetHelper(GetHelper());
    VOXA_FULL_ONLY(m_stockOffsetComp->SetHelper(GetHelper());)
    m_handle->set_label("Dynamic Axis");
    m_handle->SetHelper(GetHelper());
    m_xOrY->set_label("View X or Y");
    m_xOrY->SetHelper(GetHelper());
    m_xAndY->set_label("View X and Y");
    m_xAndY->SetHelper(GetHelper());
    VOXA_FULL_ONLY(m_eccentricBranchPoint->SetHelper(GetHelper());)
    set_title("Specify Point");
    set_with_group(true);
    // Comes last, when the options exist, so that the block opens with the right options enabled
    // and only the current mode's child showing.
    UpdateModes();
}

#ifndef VOXA_REDUCED_BUILD
void PathPointSelector::dialog_post_constructor() { ReleaseUnusedLinks(); }
#endif

void PathPointSelector::SetMode(PathPointSelectorMode mode) {
    m_modeOption->set_value(mode);
    // The change is raised by hand, so that a mode chosen from the popup is announced like a
    // change in the list and not merely stored.
    m_modeOption->changed(m_modeOption, 2);
}

PathPointSelectorMode PathPointSelector::GetMode() {
    return static_cast<PathPointSelectorMode>(m_modeOption->ask_value());
}

int PathPointSelector::PlacedCount() const {
    const Routing::PathControlPointList* list = GetHelper() ? GetHelper()->GetControlPointList() : nullptr;
    // No builder and no list both count as no point placed, so callers need no null check of their
    // own.
    return list ? list->Count() : 0;
}

std::vector<tag_t> PathPointSelector::SegmentsAtLastPoint() const {
    const Routing::PathControlPoint* last = GetHelper() ? GetHelper()->GetLastControlPoint() : nullptr;
    const auto* rcp = last ? Geom::Find<ROUTE_control_point>(last->GetRCP()) : nullptr;
    // Empty when there is no builder, no last point, or the last point has no routing control
    // point behind it yet. The eccentric branch code takes an empty result as a sign to look at
    // the picked point instead.
    return rcp ? rcp->AskSegments() : std::vector<tag_t>{};
}

#ifndef VOXA_REDUCED_BUILD
// Without a last point the answer is true; the separate test on the number of placed points is
// what keeps the option off at the start of a path.
bool PathPointSelector::EccentricBranchAllowed() {
    if (!GetHelper() || !GetHelper()->GetLastControlPoint())
        return true;
    const std::vector<tag_t> segments = SegmentsAtLastPoint();
    if (segments.empty()) {
        // A new point: the segment its picked point lies on is the one it would branch from.
        return IsStraightPlainSegment(
            Routing::GetParentSegmentFromPointOnCurve(m_pointTool->ask_point_tag()));
    }
    // One curved or eccentric segment among those meeting here is enough to rule the branch out.
    // The list is not empty at this point, so the test cannot pass for lack of segments.
    return std::all_of(segments.begin(), segments.end(), IsStraightPlainSegment);
}

bool PathPointSelector::DefaultCornersAssigned() {
    // If the parent is another kind of dialog, or its settings or toggle are not there, default
    // corners count as not assigned.
    auto* dialog = dynamic_cast<CreatePathUI*>(ask_parent());
    LinearPathSettings* settings = dialog ? dialog->GetPathPreference() : nullptr;
    const UICOMP_toggle* corner = settings ? settings->GetAssignDefaultCorner() : nullptr;
    return corner && corner->ask_value();
}
#endif

#ifdef VOXA_REDUCED_BUILD
void PathPointSelector::UpdateModes() {
    const int placed = PlacedCount();
    // The reset comes before the mode is read below, so the child shown is the one for the mode
    // after the reset.
    if (placed == 0)
        m_modeOption->set_value(PathPointSelectorSpecifyPoints);
    for (int option = PathPointSelectorDynamicAxis; option < kPathPointSelectorModeCount; ++option)
        m_modeOption->set_option_sensitivity(option, placed > 0);
    const PathPointSelectorMode mode = GetMode();
    m_pointTool->set_visibility(mode == PathPointSelectorSpecifyPoints);
    m_handle->set_visibility(mode == PathPointSelectorDynamicAxis);
    m_axisParallelComp->set_visibility(mode == PathPointSelectorAxisParallel);
    m_xOrY->set_visibility(mode == PathPointSelectorViewXorY);
    m_xAndY->set_visibility(mode == PathPointSelectorViewXandY);
}

#else
void PathPointSelector::UpdateModes() {
    const PathPointSelectorMode mode = GetMode();
    const int placed = PlacedCount();
    if (placed == 0 && mode > PathPointSelectorStockOffsetSurface)
        m_modeOption->set_value(PathPointSelectorSpecifyPoints);
    // With no point placed the modes from "Dynamic Axis" on are disabled; the first point enables
    // them together. The later tests only take options away again, so they have to follow this
    // loop.
    for (int option = PathPointSelectorDynamicAxis; option < kPathPointSelectorModeCount; ++option)
        m_modeOption->set_option_sensitivity(option, placed > 0);
    if (APP_is_current_application(kNoStockOffsetApplication)) {
        m_modeOption->set_option_sensitivity(PathPointSelectorStockOffsetPoints, false);
        m_modeOption->set_option_sensitivity(PathPointSelectorStockOffsetSurface, false);
    }
    // The loop above has just set this option from the point count alone. Before it, this test
    // would be overwritten as soon as a point exists.
    if (!EccentricBranchAllowed() || DefaultCornersAssigned())
        m_modeOption->set_option_sensitivity(PathPointSelectorEccentricBranchPoint, false);

    m_pointTool->set_visibility(mode == PathPointSelectorSpecifyPoints);
    m_handle->set_visibility(mode == PathPointSelectorDynamicAxis);
    m_axisParallelComp->set_visibility(mode == PathPointSelectorAxisParallel);
    m_stockOffsetComp->set_visibility(mode == PathPointSelectorStockOffsetPoints ||
                                      mode == PathPointSelectorStockOffsetSurface);
    // The surface flag is set before the sensitivity check, so the shared stock-offset block is
    // checked in the mode it is about to serve.
    m_stockOffsetComp->SetSurfaceMode(mode == PathPointSelectorStockOffsetSurface);
    m_stockOffsetComp->ValidateSensitivity();
    m_xOrY->set_visibility(mode == PathPointSelectorViewXorY);
    m_xAndY->set_visibility(mode == PathPointSelectorViewXandY);
    m_eccentricBranchPoint->set_visibility(mode == PathPointSelectorEccentricBranchPoint);
}
#endif

void PathPointSelector::FocusOnly(UICOMP* child) { ask_framework()->set_focus(child); }

// Besides moving the focus it calls the child's focus notification directly. The offset dimensions
// are focused through FocusOnly and get no such call.
void PathPointSelector::FocusAndNotify(UICOMP* child) {
    FocusOnly(child);
    child->focus_notify(child, true);
}

// The reduced selector makes no builder call here and, for "Axis Parallel", only focuses the
// offset dimension.
void PathPointSelector::FocusForModeChange() {
#ifndef VOXA_REDUCED_BUILD
    LinearPathBuilderCalls* journal = LinearPathBuilderJournal();
    // Eccentric branching is switched off on each mode change and switched on again only in its
    // own case below, so leaving that mode needs no handling elsewhere.
    journal->SetEccentricBranchMode(GetHelper(), false);
#endif
    // The new mode's block is made visible before it is given the focus.
    UpdateModes();
    switch (GetMode()) {
    case PathPointSelectorSpecifyPoints:
        FocusAndNotify(m_pointTool);
        break;
#ifndef VOXA_REDUCED_BUILD
    case PathPointSelectorStockOffsetPoints:
    case PathPointSelectorStockOffsetSurface:
        m_stockOffsetComp->SetSurfaceMode(GetMode() == PathPointSelectorStockOffsetSurface);
        m_stockOffsetComp->ValidateSensitivity();
        FocusAndNotify(m_stockOffsetComp);
        break;
#endif
    case PathPointSelectorDynamicAxis:
        FocusAndNotify(m_handle);
        break;
    case PathPointSelectorAxisParallel:
#ifndef VOXA_REDUCED_BUILD
        // The flag is cleared first, so the position and orientation are worked out afresh without
        // a vector the user chose earlier.
        m_axisParallelComp->SetUserSelectedVectorFlag(false);
        m_axisParallelComp->UpdatePositionAndOrientation();
#endif
        FocusOnly(m_axisParallelComp->GetOffsetVal());
        break;
    case PathPointSelectorViewXorY:
        FocusAndNotify(m_xOrY);
        break;
    case PathPointSelectorViewXandY:
        FocusAndNotify(m_xAndY);
        break;
#ifndef VOXA_REDUCED_BUILD
    case PathPointSelectorEccentricBranchPoint: {
        // An eccentric branch keeps the corner it meets its parent with: no default corner.
        if (UICOMP* corner =
                ChildBlockOf(ChildBlockOf(ask_parent(), "m_pathPreference"), "m_assignDefaultCorner"))
            corner->set_sensitivity(false);
        m_eccentricBranchPoint->SetUserSelectedVectorFlag(false);
        m_eccentricBranchPoint->UpdatePositionAndOrientation();
        FocusOnly(m_eccentricBranchPoint->GetOffsetVal());
        // The builder is put in eccentric mode before UpdateEccentricParentSegment hands it a
        // parent, or null when no single parent can be found.
        journal->SetEccentricBranchMode(GetHelper(), true);
        UpdateEccentricParentSegment();
        break;
    }
#endif
    default:
        break;
    }
}

// At most one child is handled per call, the first in the chain with a matching event. The point
// tools react to event 2 only, the handle and the mode list to whatever event is not zero. In the
// full build the events are sampled before the handlers run, so the decision to report does not
// depend on what the handlers do.
OM::UpdateResult PathPointSelector::update() {
#ifndef VOXA_REDUCED_BUILD
    // A point or mode reached the builder: the dialog learns of it as this block's change.
    const bool childChanged = ask_event(m_pointTool) || ask_event(m_handle) ||
                              ask_event(m_axisParallelComp) || ask_event(m_xOrY) || ask_event(m_xAndY) ||
                              ask_event(m_modeOption) || ask_event(m_stockOffsetComp) ||
                              ask_event(m_eccentricBranchPoint);
#endif
    if (ask_event(m_pointTool) == 2) {
        m_pointTool->HandlePointTool();
    } else if (ask_event(m_handle) != 0) {
        m_handle->UpdatePosition();
    } else if (ask_event(m_axisParallelComp) == 2 VOXA_FULL_ONLY(|| ask_event(m_stockOffsetComp) == 2)) {
        // Those blocks handle their own changes.
    } else if (ask_event(m_xOrY) == 2) {
        m_xOrY->HandlePointTool();
    } else if (ask_event(m_xAndY) == 2) {
        m_xAndY->HandlePointTool();
    } else if (ask_event(m_modeOption) != 0) {
        FocusForModeChange();
        // The reduced selector tells the builder nothing of a mode change.
        VOXA_FULL_ONLY(LinearPathBuilderJournal()->SetAddNewControlPoint(GetHelper(), true);)
    }
    // Runs after the handlers because they may have added a point: the first one has to enable
    // "Dynamic Axis" and the modes after it at once.
    UpdateModes();
#ifdef VOXA_REDUCED_BUILD
    // The path's first point is the start object the dialog hands its stock builder: the dialog
    // hears of this block's change only while the path holds that one point.
    const bool reported = PlacedCount() == 1;
#else
    if (const Routing::PathControlPoint* last = GetHelper() ? GetHelper()->GetLastControlPoint() : nullptr) {
        // The test is on the object that defines the constraint, since that is what lies in a
        // component.
        const tag_t defining = ROUTE_get_defining_object(last->GetConstrainObject());
        if (IsInIndividuallyPositionedComponent(defining))
            WarnIndividuallyPositioned();
    }
    const bool reported = childChanged;
#endif
    if (reported && ask_parent())
        changed(this, 2);
    return OM::UpdateResult(1);
}

int PathPointSelector::ask_num_popup_items() { return kPathPointSelectorModeCount; }

int PathPointSelector::ask_popup_items(DYN_POP_item_s* items) {
    // The array belongs to the caller and needs room for the number of items ask_num_popup_items
    // returns; without one nothing is filled and 0 is reported.
    if (!items)
        return 0;
    const bool havePoints = PlacedCount() > 0;
#ifndef VOXA_REDUCED_BUILD
    const bool stockOffsetOffered = !APP_is_current_application(kNoStockOffsetApplication);
    // One rule for the menu and the list: an item is unavailable when the list's option would be.
    const bool eccentricAllowed = EccentricBranchAllowed();
#endif
    for (int mode = 0; mode < kPathPointSelectorModeCount; ++mode) {
        DYN_POP_item_s& item = items[mode];
        item.kind = 1;
        item.flags = kPopupItemFlags;
        item.label = nat110(kModeTexts[mode]);
        item.valueKind = 2;
        item.value = mode;
        item.callback = &PathPointSelector::PopupCB;
        // The item keeps a plain pointer to this block, which PopupCB casts back, so the block has
        // to outlive the popup.
        item.clientData = this;
        // The list's sensitivity dates from the last UpdateModes, so the point count, application
        // and segment tests are repeated with current values. Default corners have no test of
        // their own here; they count only through this sensitivity.
        bool available = m_modeOption->ask_option_sensitivity(mode);
        if (mode >= PathPointSelectorDynamicAxis)
            available = available && havePoints;
#ifndef VOXA_REDUCED_BUILD
        if (mode == PathPointSelectorStockOffsetPoints || mode == PathPointSelectorStockOffsetSurface)
            available = available && stockOffsetOffered;
        if (mode == PathPointSelectorEccentricBranchPoint)
            available = available && eccentricAllowed;
#endif
        // An unavailable item stays in the menu with its flag set, so item positions keep matching
        // the mode values.
        if (!available)
            item.flags |= DYN_POP_UNAVAILABLE;
    }
    return kPathPointSelectorModeCount;
}

void PathPointSelector::PopupCB(int mode, void* clientData) {
    static_cast<PathPointSelector*>(clientData)->SetMode(static_cast<PathPointSelectorMode>(mode));
}

#ifdef VOXA_REDUCED_BUILD
// An occurrence is judged by its prototype: a port or curve of a placed part is picked as well as
// one of the work part.
void PathPointSelector::implement_filter(UIFW_git_client*, tag_t object, bool* accept) {
    // This filter can only narrow the choice: an object refused before it is called stays refused.
    if (!accept || !*accept)
        return;
    const tag_t prototype =
        object != NULL_TAG && OCC_is_occurrence(object) ? OCC_ask_prototype_of_occ(object) : object;
    *accept = prototype != NULL_TAG && AcceptsPickedObject(prototype);
}

bool PathPointSelector::AcceptsPickedObject(tag_t object) {
    if (Routing::LinearPathBuilder* builder = GetHelper()) {
        // The loop has no count; it ends when the builder returns null for an index past its last
        // preview point. The object lists below are walked the same way.
        for (int i = 0; const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(i); ++i)
            if (preview->GetRCP() == object)
                return false;
        for (int i = 0; const std::vector<tag_t>* objects = builder->GetObjectList(i); ++i)
            if (Contains(*objects, object))
                return false;
    }
    // An object about to be deleted, or one that carries corner information, cannot hold a path
    // point.
    if (UPDATE_is_entity_logged_to_delete(object) || ROUTE_ask_tag_corner_info(object, nullptr, nullptr))
        return false;
    int type = 0;
    RM_ask_entity_type(object, &type);
    // A bend takes the place of the corner at its control point, so such a point is refused, as is
    // a segment whose end lies on a previewed bend.
    if (type == EntityType::ControlPoint && IsControlPointOnBend(object))
        return false;
    return !(ROUTE_is_segment(object) && IsSegmentEndOnPreviewBend(object));
}

#else
// The tests run from general to specific: first whether the object is in the work part, then
// whether the builder already uses it, then the rules of the asking block and of the last point.
// What passes is left to IsValidPathCreationObject for the final verdict.
void PathPointSelector::implement_filter(UIFW_git_client* client, tag_t object, bool* accept) {
    if (!accept || !*accept)
        return;
    const tag_t work = GetWorkPartObject(object);
    if (work == NULL_TAG) {
        // Outside the work part a pick can only become a new interpart link.
        if (FACET_is_body(object)) {
            *accept = false;
        } else if (UI::Comp::LinkSelectionManager* links = UI::Comp::GetLinkSelectionManager(this);
                   links && links->IsLinkPresent(object, SEL__ask_associative_interpart_toggle())) {
            *accept = false;
        }
        // The tests below need a work part object, so an outside pick ends here. If neither case
        // above refused it, it keeps the verdict it came with.
        return;
    }
    Routing::LinearPathBuilder* builder = GetHelper();
    if (builder) {
        // Compares the work part object, not the raw candidate, because an occurrence would have a
        // different tag from the one the builder holds.
        for (int i = 0; const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(i); ++i) {
            if (preview->GetRCP() == work) {
                *accept = false;
                return;
            }
        }
        for (int i = 0; const std::vector<tag_t>* objects = builder->GetObjectList(i); ++i) {
            if (Contains(*objects, work)) {
                *accept = false;
                return;
            }
        }
    }
    int type = 0;
    RM_ask_entity_type(work, &type);
    const bool isControlPoint = type == EntityType::ControlPoint;
    // The offset direction needs an object that gives a direction independent of the path, so its
    // own segments and control points are not taken.
    if (client == m_stockOffsetComp->GetOffsetDirection() && (ROUTE_is_segment(work) || isControlPoint)) {
        *accept = false;
        return;
    }
    // This tool asks for a direction and not for a point. A control point has none, while a
    // segment at the last point is a good choice, so the zero-length rule further down does not
    // apply to it.
    const bool throughAxisVector = client == m_axisParallelComp->GetVectorTool();
    if (throughAxisVector && isControlPoint) {
        *accept = false;
        return;
    }
    const Routing::PathControlPoint* last = builder ? builder->GetLastControlPoint() : nullptr;
    if (!throughAxisVector && last) {
        // Nothing from the point the next segment starts at: it would have no length.
        if (work == last->GetRCP() || (ROUTE_is_segment(work) && Contains(SegmentsAtLastPoint(), work))) {
            *accept = false;
            return;
        }
    }
    *accept = IsValidPathCreationObject(client, work);
}
#endif

void PathPointSelector::implement_snap_filter(UIFW_git_client* client, tag_t object, bool* accept) {
    // Snap candidates go through the same filter as picks, so that the cursor does not snap to
    // something a pick would refuse.
    filter(client, object, accept);
}

void PathPointSelector::implement_destroy() {
    if (Routing::LinearPathBuilder* builder = GetHelper())
        builder->RemovePreviewControlPoints();
}

#ifndef VOXA_REDUCED_BUILD
void PathPointSelector::SetEccentricStockDiameters(double branchDiameter, double parentDiameter) {
    if (m_eccentricBranchPoint)
        m_eccentricBranchPoint->SetStockDiameters(branchDiameter, parentDiameter);
}

double PathPointSelector::GetParentSegmentStockDiameter() {
    // A value of -1 stands for "not known", the same mark UpdateEccentricParentSegment passes on
    // when the stock is not circular.
    return m_eccentricBranchPoint ? m_eccentricBranchPoint->GetParentSegmentStockDiameter() : -1.0;
}

// Succeeds only for a curve with exactly one stock whose cross section is circular. On failure the
// output is left as it was, which UpdateEccentricParentSegment relies on, and a caller interested
// only in the yes or no may pass null.
bool PathPointSelector::GetCircularStockDiameter(tag_t curve, double* diameter) {
    if (curve == NULL_TAG) {
        ERROR_assertion_failed(kStem, kNullCurveLine, "%s", "curve != NULL");
        return false;
    }
    int count = 0;
    tag_t* stocks = nullptr;
    ES_ROUTE_ask_segment_stock(curve, &count, &stocks);
    // Takes over the host's array right after the query, so each return below frees it.
    const HostTags owned(stocks);
    if (count != 1 || !stocks)
        return false;
    const auto* stock = Geom::Find<ROUTE_stock>(stocks[0]);
    if (!stock || !ES_ROUTE_is_cross_circular(&stock->GetCrossSection()))
        return false;
    if (diameter)
        *diameter = 2.0 * (stock->GetCrossSection().GetDiameter() / 2.0);
    return true;
}

// Finds the one segment an eccentric branch starts from and gives it to the builder with its stock
// diameter. A parent is set only if the segments at the last point each have one stock and it is
// the same for all; otherwise the builder's parent is cleared. Without a builder or a last point,
// only the vector flag and the focus change.
void PathPointSelector::UpdateEccentricParentSegment() {
    m_eccentricBranchPoint->SetUserSelectedVectorFlag(false);
    FocusOnly(m_eccentricBranchPoint->GetOffsetVal());
    double diameter = -1.0;
    Routing::LinearPathBuilder* builder = GetHelper();
    if (!builder || !builder->GetLastControlPoint())
        return;
    LinearPathBuilderCalls* journal = LinearPathBuilderJournal();
    const std::vector<tag_t> meeting = SegmentsAtLastPoint();
    std::set<tag_t> segments(meeting.begin(), meeting.end());
    if (segments.empty()) {
        // No segment meets at a newly placed point, so the segment its picked point lies on is
        // taken instead.
        if (const tag_t onCurve = Routing::GetParentSegmentFromPointOnCurve(m_pointTool->ask_point_tag()))
            segments.insert(onCurve);
    }
    if (segments.empty()) {
        journal->SetEccentricParentSegment(builder, NULL_TAG);
        return;
    }
    std::set<tag_t> stocks;
    for (tag_t segment : segments) {
        int count = 0;
        tag_t* all = nullptr;
        ROUTE_ask_segment_all_stocks(segment, &count, &all);
        const HostTags owned(all);
        // A segment with no stock or with several gives no clear diameter, so the search ends with
        // no parent.
        if (count != 1 || !all) {
            journal->SetEccentricParentSegment(builder, NULL_TAG);
            return;
        }
        stocks.insert(all[0]);
    }
    // Three segments that share one stock leave a single entry and go on; if one of them has
    // another stock there are two entries and the parent is cleared.
    if (stocks.size() != 1) {
        // Parents of different stocks: no one parent, and none left over from an earlier point.
        journal->SetEccentricParentSegment(builder, NULL_TAG);
        return;
    }
    // The segments share a stock, so each would give the same diameter; taking the lowest tag
    // makes the choice repeatable.
    const tag_t parent = *segments.begin();
    // The result is not checked: for a stock that is not circular the diameter stays -1, and the
    // block is told so.
    GetCircularStockDiameter(parent, &diameter);
    m_eccentricBranchPoint->SetParentSegmentStockDiameter(diameter);
    journal->SetEccentricParentSegment(builder, parent);
}

Routing::PathControlPoint* PathPointSelector::GetPreviousControlPoint() {
    const Routing::PathControlPointList* path =
        GetHelper() ? GetHelper()->GetPathControlPointList() : nullptr;
    if (!path || path->Count() == 0)
        return nullptr;
    // The last point but one: index 1 of three points. With a single point that point itself is
    // returned, so the result is null only for an empty or absent list.
    return path->At(path->Count() >= 2 ? path->Count() - 2 : 0);
}
#endif

} // namespace Velt::RoutingUI
