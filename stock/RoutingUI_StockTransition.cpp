/*
 * Runs the dialog that lays a stock transition along a run of segments, or edits an existing one.
 * A change of the segments clears the profiles, checks that the run is a single path with one
 * suitable stock beyond each end, has the host fill the profile curves into the builder, and then
 * offers an origin curve and a direction for each end. The builder holds the curve lists that the
 * pick filter, the direction handles and the final cleanup all read. The origins must be selected
 * before the handles are placed, since the handles are worked out from the selected curves. An
 * edited transition skips the check and the fill when it opens and shows its stored origins
 * instead.
 */
#include "RoutingUI_StockTransition.hpp"

#include "RoutingUI_StockUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Curve.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/CrossSectionLoops.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockTransition.hpp"
#include "routing/StockTransitionBuilder.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_StockTransition";
// The lines the host's errors name for this dialog.
constexpr int kCreateBuilderLine = 135;
constexpr int kNoCommonPointLine = 1064;
constexpr int kCommonPointFailureLine = 1067;
// Curve ends this close (squared distance) are one point.
constexpr double kCoincident = 1e-20;
// The host's code of a stock part of a kind the dialog cannot lay.
constexpr int kStockPartNotAssignable = ROUTE_ERR_STOCK_NOT_OVERSTOCK;

constexpr const char* kNoSegmentSelected = "Cannot create Stock Transition as no segment selected.";
constexpr const char* kNoSinglePath =
    "Cannot create Stock Transition as segments selected do not create single C1 continuous path.";
constexpr const char* kMoreThanOneAtEnd =
    "Cannot create stock transition, as there are more than one segment at the end of path selected.";
constexpr const char* kNoSegmentAtEnd =
    "Cannot create stock transition, as there is no segment at the end of path selected.";
constexpr const char* kNotOneStock =
    "Cannot create Stock Transition as end connected segment with selected path, "
    "must have one and only one stock.";
constexpr const char* kStyleMismatch =
    "Cannot create Stock Transition as stock style of start stock & end stock do not match.";
constexpr const char* kCountMismatch =
    "Cannot create Stock Transition as number of curves for start stock and end stock do not match.";

// The texts of the checks made of each end's stock: at the start, at the end.
struct EndTexts {
    const char* noCrossSection;
    const char* openLoop;
    const char* loops;
    const char* centerline;
};
// The end check indexes this table with its own argument, 0 for the start and 1 for the end, so
// the order of the two rows matters.
constexpr EndTexts kEndTexts[2] = {
    {"Cannot create Stock Transitin as start stock do not have any cross section or is in Centerline style.",
     "Cannot create stock transition as start stock cross section curves create open loop.",
     "Cannot create stock transition as start stock cross section curves creates more than 1 closed loop.",
     "Cannot create stock transition as start stock is of centerline style."},
    {"Cannot create Stock Transitin as end stock do not have any cross section or is in Centerline style.",
     "Cannot create stock transition as end stock cross section curves create open loop.",
     "Cannot create stock transition as end stock cross section curves creates more than 1 closed loop.",
     "Cannot create stock transition as end stock is of centerline style."},
};

// The status of the query is not passed on; the type starts at 0, so a query that writes nothing
// yields 0.
int EntityTypeOf(tag_t object) {
    int type = 0;
    RM_ask_entity_type(object, &type);
    return type;
}

// A null candidate is never contained, whatever the list holds.
bool Contains(const std::vector<tag_t>& curves, tag_t candidate) {
    return candidate != NULL_TAG && std::find(curves.begin(), curves.end(), candidate) != curves.end();
}

// Whether one of the stock's two ports lies on the control point.
bool HasPortOn(tag_t stock, tag_t controlPoint) {
    tag_t ports[2] = {NULL_TAG, NULL_TAG};
    // A failed query counts as no port on the point, which makes the caller refuse the stock.
    if (ROUTE_stock_ask_stock_ports(stock, ports) != 0)
        return false;
    for (tag_t port : ports) {
        tag_t on = NULL_TAG;
        if (port != NULL_TAG && ES_ROUTE_ask_rcp_on_port(port, &on) == 0 && on == controlPoint)
            return true;
    }
    return false;
}

// Replaces whatever was selected; a null curve leaves the selection empty, which is how an origin
// that no longer exists is shown.
void SelectOnly(UICOMP_selection* selection, tag_t curve) {
    selection->remove_all();
    if (curve != NULL_TAG)
        selection->insert(curve);
}

// The two curve evaluators of a common-point search, freed however the search ends. Free()
// frees both and then raises the first failure of a free; the destructor frees what an error
// left, keeping the error that is already on its way.
class EvaluatorPair {
public:
    EvaluatorPair() = default;
    EvaluatorPair(const EvaluatorPair&) = delete;
    EvaluatorPair& operator=(const EvaluatorPair&) = delete;
    // A destructor that lets an exception out ends the program, so a failure of a free is
    // swallowed here. Callers that want to hear of it call Free() themselves first.
    ~EvaluatorPair() {
        try {
            Free();
        } catch (...) {
        }
    }
    EVC_p_t& operator[](int i) { return m_items[i]; }
    void Free() {
        std::exception_ptr first;
        for (EVC_p_t& evaluator : m_items) {
            if (!evaluator)
                continue;
            try {
                // The slot is nulled before the free runs, so an evaluator whose free failed is
                // not freed a second time by the destructor.
                EVC_free(std::exchange(evaluator, nullptr));
            } catch (...) {
                // The loop goes on after a failure so that the other evaluator is freed too; only
                // the first error is kept for raising.
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first)
            std::rethrow_exception(first);
    }

private:
    EVC_p_t m_items[2] = {nullptr, nullptr};
};

void ShowWithHandle(UICOMP_direction* direction) {
    direction->set_sensitivity(true);
    direction->SetWithHandle(true);
    direction->set_handle_visibility(true, true);
}

} // namespace

Routing::StockTransitionBuilder* StockTransition::GetRoutingBuilder() {
    return dynamic_cast<Routing::StockTransitionBuilder*>(GetBuilder());
}

void StockTransition::implement_init(void* initObject) {
    // The pointer arrives untyped and must point to an OM::Object. Only a stock transition is
    // handed on as the object to edit; anything else becomes null and the preselected objects are
    // left to open the dialog with.
    auto* object = static_cast<OM::Object*>(initObject);
    HostTagArray objects;
    TakeOpeningObjects(dynamic_cast<Routing::StockTransition*>(object) ? object : nullptr, m_preselObjects,
                       &objects.count, &objects.items);
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateStockTransitionBuilder(
        CONTEXT_ask_work_part(), objects.count, objects.items, &made);
    Routing::StockTransitionBuilder* builder = AttachCreatedBuilder<Routing::StockTransitionBuilder>(
        this, status, made, "StockTransitionBuilder", kStem, kCreateBuilderLine);
    // The tree is told whether an existing transition is being edited, which only the builder
    // knows, so it is created after the attachment.
    create_tree(builder->GetEditedObject() != NULL_TAG);

    Routing::PathStockBuilder* stock = builder->GetStockSettings();
    int method = stock->GetAssignMethod();
    // StartObject and the three shape methods are hidden in this dialog's layout, and NoStock
    // gives nothing to lay, so a builder that starts with one of these five is moved to
    // SpecifiedStock. Other methods are written back unchanged.
    switch (method) {
    case PathStockPreference::NoStock:
    case PathStockPreference::StartObject:
    case PathStockPreference::Circular:
    case PathStockPreference::Rectangular:
    case PathStockPreference::FlatOval:
        method = PathStockPreference::SpecifiedStock;
        break;
    default:
        break;
    }
    PathStockBuilderJournal()->SetAssignMethod(stock, method);
}

void StockTransition::SetInitializationData(void* data) { SetPreselObjects(data); }

void StockTransition::set_default_configuration() {
    set_title("Stock Transition");

    UI::FW::SetStringProperty(m_selectionGroup, "Title", "##14Segments");
    m_selectionGroup->AddMember(m_segmentCollector);

    SetUpSegmentPick(m_segmentCollector,
                     {"Select Routing Segments or Stock Transition",
                      "Select Routing Segments to assign Stock Transition or Stock Transition to edit",
                      "Select Segments", "Routing Segments",
                      "Select segments on which to assign stock transition"});

    UI::FW::SetStringProperty(m_profilesGroup, "Title", "Profiles");
    m_profilesGroup->AddMember(m_startProfileGroup);
    m_profilesGroup->AddMember(m_endProfileGroup);

    struct Profile {
        UICOMP_group* group;
        const char* title;
        UICOMP_selection* origin;
        const char* originCue;
        UICOMP_direction* direction;
        const char* directionCue;
    };
    // Both profiles are set up by the same loop, so a setting added there reaches the start and
    // the end alike.
    const Profile profiles[] = {
        {m_startProfileGroup, "Start Profile", m_startProfileOriginCurve,
         "Select origin curve for start profile", m_startProfileOriginCurveDirection,
         "Reverse direction of origin curve for start profile"},
        {m_endProfileGroup, "End Profile", m_endProfileOriginCurve, "Select origin curve for end profile",
         m_endProfileOriginCurveDirection, "Reverse direction of origin curve for end profile"},
    };
    for (const Profile& profile : profiles) {
        UI::FW::SetStringProperty(profile.group, "Title", profile.title);
        profile.group->AddMember(profile.origin);
        profile.group->AddMember(profile.direction);

        SEL_filter_s* filter = profile.origin->ask_filter();
        // All types are switched off first, so that what is enabled next is the whole list: the
        // four curve types and the curve edges of solids.
        SEL_disable_all_types(filter);
        const int curveTypes[] = {EntityType::Spline, EntityType::Line, EntityType::Arc, EntityType::Conic};
        SEL_enable_rm_types(filter, 4, curveTypes);
        const int edgeSubtype = EntitySubtype::CurveEdge;
        SEL_enable_rm_subtypes(filter, EntityType::Solid, 1, &edgeSubtype);
        profile.origin->set_scope(SelectionScope::WorkPart);
        // One origin curve per profile: a new pick takes the place of the one before.
        profile.origin->set_many(false);
        profile.origin->set_secondary_visibility(true);
        // The origin and its direction start greyed out; they become usable only once the profiles
        // have curves to choose from.
        profile.origin->set_sensitivity(false);
        UI::FW::SetStringProperty(profile.origin, "Cue", profile.originCue);
        UI::FW::SetStringProperty(profile.origin, "Icon", "offset_along_curve");
        UI::FW::SetStringProperty(profile.origin, "Label", "Select Origin Curve");

        UI::FW::SetStringProperty(profile.direction, "Cue", profile.directionCue);
        profile.direction->set_sensitivity(false);
        profile.direction->SetWithHandle(false);
    }

    UI::FW::SetStringProperty(m_stockSettingsGroup, "Title", "Characteristics");
    m_stockSettingsGroup->AddMember(m_stockSettings);
    // The user may leave the stock unspecified, and update() accordingly treats empty
    // characteristics as no error.
    m_stockSettings->SetRequireStockSelection(false);
    for (int hidden :
         {PathStockPreference::StartObject, PathStockPreference::Circular, PathStockPreference::Rectangular,
          PathStockPreference::FlatOval, PathStockPreference::DefaultStock})
        m_stockSettings->HideAssignMethod(hidden);
    m_stockSettings->ValidateSensitivity();
    m_stockSettings->SetSpecifyItemMode(kStockItemMode);

    auto* preview = static_cast<UICOMP_preview*>(ask_preview_block());
    preview->set_visibility(true);
    for (int option : {1, 2, 3})
        preview->set_option(option, true);
}

void StockTransition::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    // For an origin block the builder's curve list decides alone and overwrites the incoming
    // answer. The builder is tested for null here because these two branches read its lists.
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    if (builder && requester == m_startProfileOriginCurve) {
        *accept = Contains(builder->GetStartProfileCurves(), candidate);
    } else if (builder && requester == m_endProfileOriginCurve) {
        *accept = Contains(builder->GetEndProfileCurves(), candidate);
    } else if (requester == m_segmentCollector->GetRoutingObjects()) {
        const int type = EntityTypeOf(candidate);
        if (type == EntityType::Solid || type == EntityType::FacetBody)
            *accept = false;
    }
    // This test stands last and applies to every requester, so an eccentric line segment is
    // refused even when a branch above accepted it.
    if (ROUTE_IsEccentricLineSegment(candidate))
        *accept = false;
}

void StockTransition::ShowProfiles(tag_t startOrigin, tag_t endOrigin) {
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    // The selections are set before the handles are updated, because UpdateDirHandles() reads the
    // selected origins and does nothing while either is empty.
    SelectOnly(m_startProfileOriginCurve, startOrigin);
    SelectOnly(m_endProfileOriginCurve, endOrigin);
    m_startProfileOriginCurve->set_sensitivity(true);
    m_endProfileOriginCurve->set_sensitivity(true);
    // The start profile's count decides for both ends. Four lines at the start turn both direction
    // handles on; one circle turns both off.
    if (builder->GetStartProfileCurves().size() > 1) {
        ShowWithHandle(m_startProfileOriginCurveDirection);
        ShowWithHandle(m_endProfileOriginCurveDirection);
        UpdateDirHandles();
    } else {
        // A single closed curve (a circle) has no neighbour to tell a direction by.
        for (UICOMP_direction* direction :
             {m_startProfileOriginCurveDirection, m_endProfileOriginCurveDirection}) {
            direction->set_sensitivity(false);
            direction->SetWithHandle(false);
        }
    }
}

void StockTransition::HideDirection(UICOMP_direction* direction) {
    direction->set_handle_visibility(false, false);
    direction->set_sensitivity(false);
}

// Empties and greys out the blocks only; the curve lists in the builder stay as they are until the
// next fill or the end of the dialog.
void StockTransition::ClearProfiles() {
    delete_preview();
    for (UICOMP_selection* origin : {m_startProfileOriginCurve, m_endProfileOriginCurve}) {
        origin->remove_all();
        origin->set_sensitivity(false);
    }
    HideDirection(m_startProfileOriginCurveDirection);
    HideDirection(m_endProfileOriginCurveDirection);
}

// The host writes the curves into the builder, and ShowFilledProfiles() then reads them from
// there. A nonzero status is shown as a message and leaves the blocks cleared, so that no origin
// of a failed fill can be picked. True means the host reported success, even if a list is empty.
bool StockTransition::FillProfiles() {
    const int status =
        JAM::GetInterface<Routing::StockTransitionBuilderInterface>("Routing.StockTransitionBuilder")
            ->CreateProfileCurves(GetRoutingBuilder());
    if (status != 0) {
        UIFW_ask_uifw()->DisplayMessage(HostErrorText(status), false);
        ClearProfiles();
        return false;
    }
    ShowFilledProfiles();
    return true;
}

void StockTransition::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    // The picks are copied first, since the loop removes objects from the collector they came
    // from.
    const std::vector<tag_t> picks = builder->GetSegmentCollector()->GetObjects();
    for (tag_t object : picks)
        if (ROUTE_IsEccentricLineSegment(object))
            m_segmentCollector->Remove(object);

    const tag_t edited = builder->GetEditedObject();
    if (Routing::IsStockTransition(edited)) {
        const auto* transition =
            dynamic_cast<const Routing::StockTransition*>(TAG_ask_pointer_of_tag(edited));
        // While a transition is edited its segments are fixed; only the origins, directions and
        // stock settings remain open to change.
        m_segmentCollector->set_sensitivity(false);
        // The stored origins are positions in the loops the end stocks had when the transition
        // was laid; a loop that has fewer curves now has no curve there.
        const auto at = [](const std::vector<tag_t>& curves, int index) {
            // With four curves, index 3 gives the last one. If the loop now has only two curves,
            // index 3 gives null, the origin block stays empty, and the handles are not placed
            // until the user picks an origin.
            return index >= 0 && index < static_cast<int>(curves.size()) ? curves[index] : NULL_TAG;
        };
        // The stored flag is the opposite of the block's state: a flag of true shows as not
        // flipped. Both states are set before ShowProfiles(), which reads them when it places the
        // handles.
        m_startProfileOriginCurveDirection->set_flipped(!transition->GetStartDirectionFlag());
        m_endProfileOriginCurveDirection->set_flipped(!transition->GetEndDirectionFlag());
        ShowProfiles(at(builder->GetStartProfileCurves(), transition->GetStartOriginIndex()),
                     at(builder->GetEndProfileCurves(), transition->GetEndOriginIndex()));
        // This highlight is taken off again in implement_destroy().
        UI_ROUTE_selobj_hilite_tag(edited);
        return;
    }
    // A new transition opened with segments already picked goes through the same check and fill as
    // a later pick, but no preview is drawn yet.
    if (builder->GetSegmentCollector()->GetObjectCount() > 0 && ValidateInput())
        FillProfiles();
}

void StockTransition::ShowFilledProfiles() {
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    const std::vector<tag_t>& start = builder->GetStartProfileCurves();
    const std::vector<tag_t>& end = builder->GetEndProfileCurves();
    // A fill the host could not make leaves the profiles empty: nothing to choose from then.
    if (start.empty() || end.empty())
        return;
    // The first curve of each loop is the default origin; the user can replace it with any other
    // curve of the same profile.
    ShowProfiles(start.front(), end.front());
}

OM::UpdateResult StockTransition::update() {
    OM::UpdateResult result = 0;
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    if (ask_event(m_segmentCollector) != 0) {
        for (tag_t object : builder->GetSegmentCollector()->GetObjects()) {
            const int type = EntityTypeOf(object);
            if (type != EntityType::Solid && type != EntityType::FacetBody)
                continue;
            // A body stands for the stock it belongs to: it leaves the collector and all segments
            // of that stock take its place, because the path check works on segments only.
            m_segmentCollector->Remove(object);
            HostTagArray segments;
            ROUTE_stock_ask_segments(ROUTE_ask_object_stock(object), &segments.count, &segments.items);
            for (tag_t segment : segments)
                m_segmentCollector->Insert(segment);
        }
        // Profiles of an earlier run no longer belong to the picks: nothing to choose from until
        // the new run is checked and filled.
        ClearProfiles();
        // A refused run ends the update with 0 and the profiles stay cleared. The user has already
        // been told the reason by the check.
        if (!ValidateInput())
            return result;
        // The preview needs a builder that validates and profiles that were filled, in that order.
        // If either fails, the result is still 1, because the picks have changed.
        if (builder->Validate() == 0 && FillProfiles())
            preview();
        result = 1;
    }
    const struct {
        UICOMP_selection* origin;
        UICOMP_direction* direction;
    } profiles[] = {{m_startProfileOriginCurve, m_startProfileOriginCurveDirection},
                    {m_endProfileOriginCurve, m_endProfileOriginCurveDirection}};
    for (const auto& profile : profiles) {
        if (ask_event(profile.origin) != 0) {
            delete_preview();
            // A new origin moves the handles and redraws the preview. An origin taken away leaves
            // no curve to start from, so only its direction is hidden and the old preview stays
            // deleted.
            if (profile.origin->ask_count() > 0) {
                UpdateDirHandles();
                preview();
            } else {
                HideDirection(profile.direction);
            }
            result = 1;
        }
        if (ask_event(profile.direction) != 0) {
            delete_preview();
            // A flip changes both the curve the handle runs along and its direction, so the
            // handles are worked out anew before the preview is drawn.
            UpdateDirHandles();
            preview();
            result = 1;
        }
    }
    if (ask_event(m_stockSettings) != 0) {
        const Routing::CharxMap charx = builder->GetStockSettings()->GetChosenStockCharacteristics();
        // Empty characteristics mean that no stock has been chosen yet, which is not reported.
        if (!charx.empty() && !IsAssignableStockPart(charx))
            UIFW::error(this, kStockPartNotAssignable,
                        "Overstock or Filler stock cannot be assigned as Stock.\nSpecify Stock to assign.",
                        true);
        result = 1;
    }
    return result;
}

// Returns true only for a run that can take a transition, and shows a message for what it refuses.
// It changes neither the picks nor the builder, so it can run after each pick and again on apply.
bool StockTransition::ValidateInput() {
    const auto refuse = [](const char* text) {
        UIFW_ask_uifw()->DisplayMessage(text, false);
        return false;
    };
    const std::vector<tag_t> segments = GetRoutingBuilder()->GetSegmentCollector()->GetObjects();
    if (segments.empty())
        return refuse(kNoSegmentSelected);
    Routing::PathFinder finder;
    // Exactly one path must come out: two separate runs give 2 and are refused, and so is a
    // selection that gives none.
    if (finder.BuildPaths(segments, ROUTE_ask_current_tile()) != 1)
        return refuse(kNoSinglePath);
    const Routing::PathDef* path = finder.GetPath(0);

    // What each end's check read: the style of its cross section (0 until read) and its curves.
    int styles[2] = {0, 0};
    int curveCounts[2] = {0, 0};
    bool passed[2] = {false, false};
    const auto checkEnd = [&](int end) {
        const EndTexts& texts = kEndTexts[end];
        const tag_t controlPoint = end == 0 ? finder.GetSourceRcp(0) : finder.GetTargetRcp(0);
        HostTagArray atEnd;
        ES_ROUTE_ask_rcp_segments(controlPoint, &atEnd.count, &atEnd.items);
        // Two segments must meet at each end of the path: its own last one and a neighbour that
        // carries the stock to join. Three segments at the point are refused as a branch, and one
        // alone as a loose end.
        if (atEnd.count > 2)
            return refuse(kMoreThanOneAtEnd);
        if (atEnd.count < 2)
            return refuse(kNoSegmentAtEnd);
        // In a path of one segment the same segment is the own one at both ends; only the control
        // point differs.
        const tag_t own = end == 0 ? path->GetSegment(0) : path->GetSegment(path->Size() - 1);
        tag_t neighbour = NULL_TAG;
        for (tag_t segment : atEnd)
            if (segment != own && neighbour == NULL_TAG)
                neighbour = segment;
        // The neighbour stays null when both entries at the point are the path's own segment, so a
        // count of two alone is not enough.
        if (neighbour == NULL_TAG || ROUTE_is_segment_really_interior(neighbour))
            return refuse(kNoSegmentAtEnd);
        HostTagArray stocks;
        ES_ROUTE_ask_segment_stock(neighbour, &stocks.count, &stocks.items);
        // The neighbour must carry a single stock that is not itself a transition and has a port
        // on the control point. Without the port the stock does not end where the path begins, and
        // there is no end face to join.
        if (stocks.count != 1 || Routing::IsStockTransition(stocks.items[0]) ||
            !HasPortOn(stocks.items[0], controlPoint))
            return refuse(kNotOneStock);
        const tag_t crossSection = ROUTE_stock_ask_cross_section(stocks.items[0]);
        if (crossSection == NULL_TAG)
            return refuse(texts.noCrossSection);
        // The loop must be closed before loops are counted, so that an open section gets its own
        // message rather than the one about several loops.
        if (Routing::IsOpenLoopCrossSection(crossSection))
            return refuse(texts.openLoop);
        if (Routing::numberOfClosedLoops(crossSection) != 1)
            return refuse(texts.loops);
        // The style is stored before it is tested, because the comparison of the two ends reads it
        // after this check has returned.
        styles[end] = ES_ROUTE_ask_cross_style(crossSection);
        if (styles[end] == 0)
            return refuse(texts.centerline);
        HostTagArray curves;
        ES_ROUTE_ask_cross_curves(crossSection, &curves.count, &curves.items);
        curveCounts[end] = curves.count;
        passed[end] = true;
        return true;
    };
    // The end is checked only once the start has passed, so a bad start is reported alone.
    if (checkEnd(0))
        checkEnd(1);
    if (styles[0] != styles[1])
        return refuse(kStyleMismatch);
    // A failed start leaves both styles at 0, so it gets through the comparison above and is
    // turned away here without a second message.
    if (!passed[0] || !passed[1])
        return false;
    // The curves of the two sections must match in number: 4 against 4 passes, while a rectangle
    // of 4 curves against a circle of 1 is refused.
    if (curveCounts[0] != curveCounts[1])
        return refuse(kCountMismatch);
    return true;
}

void StockTransition::UpdateDirHandles() {
    // Both origins are needed; with either one empty, neither handle is moved.
    if (m_startProfileOriginCurve->ask_count() == 0 || m_endProfileOriginCurve->ask_count() == 0)
        return;
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    const struct {
        UICOMP_selection* origin;
        UICOMP_direction* direction;
        const std::vector<tag_t>& curves;
    } profiles[] = {
        {m_startProfileOriginCurve, m_startProfileOriginCurveDirection, builder->GetStartProfileCurves()},
        {m_endProfileOriginCurve, m_endProfileOriginCurveDirection, builder->GetEndProfileCurves()},
    };
    for (const auto& profile : profiles) {
        // Each origin is looked up in its own profile, so that profiles of unequal length (an
        // edited transition whose end stocks changed) are never read past their end.
        const tag_t origin = profile.origin->ask_selected().front();
        const auto found = std::find(profile.curves.begin(), profile.curves.end(), origin);
        if (found == profile.curves.end())
            continue;
        // The profile is a closed loop, so the curve before the first one is the last. In a, b, c,
        // d the origin c has b before it, and the origin a has d.
        const tag_t before = found == profile.curves.begin() ? profile.curves.back() : *(found - 1);
        const bool reversed = profile.direction->ask_flipped();
        Math::Point3 point;
        Math::Vector3 direction;
        // The direction found points into the first curve passed. Unflipped, the handle sits where
        // the previous curve meets the origin and points along the origin; flipped, it sits at the
        // same joint and points back along the previous curve.
        FindCommonCurvePoint(reversed ? before : origin, reversed ? origin : before, &point, &direction);
        profile.direction->set_origin_and_direction(point, direction);
        profile.direction->SetWithHandle(true);
        profile.direction->set_handle_visibility(true, true);
    }
}

// Compares the ends of the two curves and returns the shared point with the unit direction that
// leads from it into the first curve. Callers therefore choose the direction by the order in which
// they pass the curves.
void StockTransition::FindCommonCurvePoint(tag_t first, tag_t second, Math::Point3* point,
                                           Math::Vector3* direction) {
    try {
        EvaluatorPair evaluators;
        EVC_initialize(first, &evaluators[0]);
        EVC_initialize(second, &evaluators[1]);
        Math::Point3 ends[2][2];
        Math::Vector3 tangents[2];
        // Both ends of each curve are evaluated, but tangents are taken for the first curve only,
        // as the second serves just to locate the joint.
        for (int curve = 0; curve < 2; ++curve) {
            double limits[2] = {0.0, 0.0};
            EVC_ask_curve_limits(evaluators[curve], limits);
            for (int end = 0; end < 2; ++end)
                EVC_evaluate_unit_vectors(evaluators[curve], limits[end], &ends[curve][end],
                                          curve == 0 ? &tangents[end] : nullptr, nullptr, nullptr);
        }
        const auto meetsSecond = [&](const Math::Point3& at) {
            for (const Math::Point3& other : ends[1]) {
                const Math::Vector3 gap = at - other;
                // The limit applies to the squared gap, so it allows a distance of 1e-10. A gap of
                // 1e-11 squares to 1e-22 and passes; one of 1e-9 squares to 1e-18 and does not.
                if (Math::Dot(gap, gap) <= kCoincident)
                    return true;
            }
            return false;
        };
        // The start of the first curve is tried before its end, so it wins when both touch the
        // second curve, as in a loop of two arcs. For a line from (0,0,0) to (10,0,0) met at its
        // far end, the point is (10,0,0) and the direction (-1,0,0).
        if (meetsSecond(ends[0][0])) {
            *point = ends[0][0];
            *direction = tangents[0];
        } else if (meetsSecond(ends[0][1])) {
            // Pointing into the first curve from its end.
            *point = ends[0][1];
            *direction = -tangents[1];
        } else {
            *point = {};
            *direction = {};
            ERROR_raise(kStem, kNoCommonPointLine, ROUTE_ERR_NO_COMMON_CURVE_POINT, "%s",
                        "No common point between given curves");
        }
        // Freed explicitly, so that a failure of a free is raised; the destructor would swallow
        // it.
        evaluators.Free();
    } catch (const std::exception& failure) {
        // The evaluators are already released here, since leaving the try block ran their
        // destructor. The error is converted so that it can carry this dialog's file and line, and
        // is then thrown on to the caller.
        Error::Exception recorded = Error::Severe::Convert(failure);
        recorded.SetFileLine(kStem, kCommonPointFailureLine);
        throw recorded;
    }
}

bool StockTransition::okay() { return GetRoutingBuilder()->Validate() == 0; }

int StockTransition::on_apply() {
    // Nothing is applied for a run that cannot take a transition, and the framework is told so.
    if (!ValidateInput())
        return 1;
    // The base class does the actual apply, and only for a run that has just passed the check.
    return UICOMP::on_apply();
}

void StockTransition::reactivate() {
    UICOMP::reactivate();
    // The stock settings work out their sensitivity again after the base class has brought the
    // dialog back, as they did when the layout was set up.
    m_stockSettings->ValidateSensitivity();
}

void StockTransition::preview_body(int* count, tag_t** bodies) {
    GetRoutingBuilder()->Preview(count, bodies);
}

void StockTransition::implement_destroy() {
    Routing::StockTransitionBuilder* builder = GetRoutingBuilder();
    // Without a transition builder there are no curves or transforms to clean up.
    if (!builder)
        return;
    // The origin blocks let go of their curves before those curves are logged for deletion. A
    // block may be null here, so each is tested.
    for (UICOMP_selection* origin : {m_startProfileOriginCurve, m_endProfileOriginCurve})
        if (origin)
            origin->remove_all();
    // The lists are copied, so that resetting the builder's counts below cannot disturb them.
    const std::vector<tag_t> start = builder->GetStartProfileCurves();
    const std::vector<tag_t> end = builder->GetEndProfileCurves();
    // Each list is read to its own length: after a failed check of unequal sections (or on an
    // edited transition whose end stocks changed) they differ.
    for (std::size_t i = 0; i < std::max(start.size(), end.size()); ++i) {
        if (i < start.size())
            UPDATE_log_entity_to_delete(start[i]);
        if (i < end.size())
            UPDATE_log_entity_to_delete(end[i]);
    }
    builder->SetNumStartCSCrvs(0);
    builder->SetNumEndCSCrvs(0);
    // The guide curves are read and logged before their count is set to 0; the other way round the
    // list could already be empty.
    for (tag_t guide : builder->GetGuideCurves())
        UPDATE_log_entity_to_delete(guide);
    builder->SetNumGuideCrvs(0);
    // The transforms are logged for deletion first and then nulled in the builder, so that it
    // keeps no tags of objects about to go.
    UPDATE_log_entity_to_delete(builder->GetStartXform());
    UPDATE_log_entity_to_delete(builder->GetEndXform());
    builder->SetStartXform(NULL_TAG);
    builder->SetEndXform(NULL_TAG);
    UI_ROUTE_selobj_unhilite_tag(builder->GetEditedObject());
}

int StockTransition::ask_num_dialog_items() { return 3; }

void StockTransition::ask_dialog_items(UIFW_dialog_item_s* items) {
    // The number of groups listed must equal what ask_num_dialog_items() returns, so a group added
    // here needs the count raised as well.
    FillDialogItems(items, {m_selectionGroup, m_profilesGroup, m_stockSettingsGroup});
}

} // namespace Velt::RoutingUI
