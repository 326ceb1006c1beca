/*
 * Assigns a corner type to route control points, or edits a corner that is already there. The
 * corner block gives type and bend method, and UpdateLayout shows the selections that fit. Elbow
 * and S-bend types work on two control points whose solutions are searched, shown and committed to
 * the builder in that order; the others work on a collector that is filtered against the current
 * corner settings. update() handles one main event per call and then runs follow-up steps. okay()
 * judges readiness from the builder, the selections and the error flag.
 */
#include "RoutingUI_AssignCornerUI.hpp"

#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Attributes.hpp"
#include "geom/Display.hpp"
#include "geom/Displayable.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "routing/AssignCornerBuilder.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockTransition.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_AssignCornerUI";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 162;
// The routing dialogs' owner token in the diagnostics framework.
constexpr int kDiagnosticOwner = 18;
// The scope of the dialog's selections: objects anywhere.
constexpr int kSelectionScope = 8;
// Control points and segments, as the collectors' smart selection takes them.
constexpr int kRouteTypes = 3;

// Customer default that makes on_apply open the attribute editor for a bend.
constexpr const char* kAddManufacturingAttributes = "RTE_AddManufacturingAttributes";

// Whether any stock on the segment is a stock transition.
bool CarriesStockTransition(tag_t segment) {
    HostTagArray stocks;
    // A failed query counts as "no transition", so the segment is not refused on that ground.
    if (ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items) != 0)
        return false;
    for (tag_t stock : stocks.ToVector())
        if (Routing::IsStockTransition(stock))
            return true;
    return false;
}

} // namespace

Routing::AssignCornerBuilder* AssignCornerUI::GetRoutingBuilder() {
    // Null when no builder is attached or it has another type; many methods below leave early on
    // it.
    return dynamic_cast<Routing::AssignCornerBuilder*>(GetBuilder());
}

double AssignCornerUI::Tolerance() { return ROUTE_ask_length_tolerance(); }

bool AssignCornerUI::IsOfType(tag_t object, int type) {
    int found = 0;
    // A null tag and a failed query both give false, so callers can pass unchecked tags.
    return object != NULL_TAG && RM_ask_entity_type(object, &found) == 0 && found == type;
}

std::vector<tag_t> AssignCornerUI::RouteSelectionObjects() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    return builder ? builder->GetRouteSelectionObjects() : std::vector<tag_t>{};
}

tag_t AssignCornerUI::SingleRouteSelectionObject() {
    // Several objects give NULL_TAG just as none do, so callers load values from an existing
    // corner only when there is no doubt which one is meant.
    const std::vector<tag_t> objects = RouteSelectionObjects();
    return objects.size() == 1 ? objects.front() : NULL_TAG;
}

void AssignCornerUI::HighlightObjects(const std::vector<tag_t>& objects) {
    // The host call is skipped for an empty list, so it is not given a count of 0.
    if (!objects.empty())
        UI_ROUTE_selobj_hilite_tags(static_cast<int>(objects.size()), objects.data());
}

void AssignCornerUI::UnhighlightObjects(const std::vector<tag_t>& objects) {
    if (!objects.empty())
        UI_ROUTE_selobj_unhilite_tags(static_cast<int>(objects.size()), objects.data());
}

// --- Start ---------------------------------------------------------------------------------

void AssignCornerUI::implement_init(void*) {
    // The dialog takes no preselection: whatever it is given, it starts empty.
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateAssignCornerBuilder(CONTEXT_ask_work_part(), &made);
    Routing::AssignCornerBuilder* builder = AttachCreatedBuilder<Routing::AssignCornerBuilder>(
        this, status, made, "AssignCornerBuilder", kStem, kCreateBuilderLine);
    create_tree(true);
    // The diagnostics take the builder, so this follows its creation and attachment. The same
    // owner token is set on the diagnostic service after construction.
    Diagnostic::PopulateDiagnosticFramework(builder, kDiagnosticOwner);
    ask_ui_options()->SetLaunchDialogFromOkay(true);
}

void AssignCornerUI::set_default_configuration() {
    set_title("Assign Corner");
    for (UICOMP* member :
         {static_cast<UICOMP*>(m_routeAssignCornerStartObject),
          static_cast<UICOMP*>(m_routeAssignCornerEndObject),
          static_cast<UICOMP*>(m_routeAssignCornerRouteSelection), static_cast<UICOMP*>(m_uBendSelection)})
        m_routeAssignCornerControlPoint->AddMember(member);
    m_routeAssignCornerControlPoint->set_title("Route Control Point at Corner");
    m_copeStockGroup->AddMember(m_selectCopeStock);
    m_copeStockGroup->AddMember(m_copeStockList);
    UI::FW::SetStringProperty(m_copeStockGroup, "Title", "Stocks");

    // One row for each control-point selection; the loop below gives both the same settings apart
    // from label and cue.
    struct ControlPointSelection {
        UICOMP_selection* block;
        const char* label;
        const char* cue;
    };
    const ControlPointSelection selections[] = {
        {m_routeAssignCornerStartObject, "Select Route Control Point 1",
         "Select first route control point at corner"},
        {m_routeAssignCornerEndObject, "Select Route Control Point 2",
         "Select second route control point at corner"},
    };
    for (const ControlPointSelection& s : selections) {
        s.block->set_tooltip("Route Control Point");
        s.block->set_label(s.label);
        s.block->set_cue(s.cue);
        s.block->set_many(false);
        UI::FW::SetStringProperty(s.block, "Icon", "rt_path");
        s.block->AllowClassSelection(false);
        SEL_filter_s* filter = s.block->ask_filter();
        // The types are cleared before two are enabled, so nothing from a default filter remains.
        // Splines get a closer check in AcceptsControlPointPick.
        SEL_disable_all_types(filter);
        // A route control point, or the spline of an existing S-bend's segment.
        const int types[] = {EntityType::ControlPoint, EntityType::Spline};
        SEL_enable_rm_types(filter, 2, types);
        s.block->set_scope(kSelectionScope);
    }
    m_routeAssignCornerStartObject->set_secondary_visibility(true);

    for (RouteObjectCollector* collector : {m_routeAssignCornerRouteSelection, m_uBendSelection}) {
        // A missing collector is reported and skipped, so that the other one is still set up.
        if (!collector) {
            ERROR_assertion_failed(kStem, __LINE__, "obj != NULL");
            continue;
        }
        collector->SetSelectionScope(kSelectionScope);
        collector->SetRouteTypes(kRouteTypes);
        collector->SetSelectionMethod(RouteMethodStandard);
        SelectionIntent* objIntent = collector->GetRoutingObjects();
        if (!objIntent) {
            ERROR_assertion_failed(kStem, __LINE__, "objIntent != NULL");
            continue;
        }
        objIntent->AllowClassSelection(false);
    }

    // Outside a reset the block is told to keep the bend table and elbow name it holds; during a
    // reset it is told not to.
    const bool retain = !IsInReset();
    m_routeAssignCornerCornerBlock->SetRouteCornerIsRetainValueBendTable(retain);
    m_routeAssignCornerCornerBlock->SetRouteCornerIsRetainValueElbowName(retain);

    ConfigureCopeStockBlocks(m_selectCopeStock, m_copeStockList, kSelectionScope, nullptr);
    ShowPreviewOnOffOn(this);
    m_routeAssignCornerCornerBlock->ApplyCornerPreference();
}

void AssignCornerUI::set_data_from_customer_default() {
    m_routeAssignCornerCornerBlock->ApplyCornerPreference();
    ROUTE_corner_pref_s preference;
    ROUTE_ask_prefs_corner_pref(&preference);
    // An empty name means the preference has no table, and adding it would put a blank entry in
    // the block.
    if (!preference.bendTableName.empty())
        m_routeAssignCornerCornerBlock->AddBendTableName(UString(preference.bendTableName));
}

void AssignCornerUI::dialog_post_constructor() {
    // The layout comes first, since it may still change the corner type to None before the builder
    // is initialized.
    UpdateLayout();
    if (Routing::AssignCornerBuilder* builder = GetRoutingBuilder())
        builder->Initialize();
    // The error flag starts as true, so okay() refuses the two-point S-bend and S-elbow until the
    // flag has been cleared.
    SetRouteAssignCornerErrorOccured(true);
    SetRouteAssignCornerSolutionIndex(0);
    SetRouteAssignCornerCheckedValue(0);
    UIFW_command* command = UIFW_ask_command(this);
    if (DiagnosticUI::UIFWDiagnosticService* service = command ? command->GetDiagnosticService() : nullptr) {
        service->SetDiagnosticsDeployed(true);
        service->SetOwnerToken(kDiagnosticOwner);
    }
    // Stepping through alternate solutions is switched off while a linear solution is required;
    // LoadExistingCorner keeps the same rule.
    m_routeAssignCornerCornerBlock->SetAlternateSolutionSensitivity(
        !m_routeAssignCornerCornerBlock->GetRequireLinearSolution());
}

// --- Layout --------------------------------------------------------------------------------

void AssignCornerUI::UpdateLayout() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    CornerTypeUI* block = m_routeAssignCornerCornerBlock;
    int t = builder->GetCornerType();
    const int m = builder->GetBendMethod();
    // A type the block cannot offer now is replaced by None. The local copy changes with it, so
    // that the visibility below fits the new type and not the refused one.
    if (!block->IsCornerTypeSensitive(t) || !block->IsCornerTypeVisible(t)) {
        block->SetCornerType(None);
        t = None;
    }
    // These three types are defined by two control points. The route collector serves the
    // single-point types and the U-bend has its own, so a type shows either the point pair or a
    // collector.
    const bool twoPoints = t == SBend || t == SElbow || t == UElbow;
    m_routeAssignCornerStartObject->set_visibility(twoPoints);
    m_routeAssignCornerEndObject->set_visibility(twoPoints);
    m_routeAssignCornerRouteSelection->set_visibility(t == None || t == Miter || t == Bend || t == Cope ||
                                                      t == MiteredBend);
    m_uBendSelection->set_visibility(t == UBend);
    m_copeStockGroup->set_visibility(t == Cope);
    if (UICOMP* preview = ask_preview_block())
        preview->set_visibility(t == Cope);
    // An S-bend or U-elbow keeps the range it shows unless its radius comes from a table.
    if (!((t == SBend || t == UElbow) && m != BendTable))
        block->SetValidRadiusRangeVisibility(false);
    refresh_dialog();
}

// --- Selection filter ----------------------------------------------------------------------

void AssignCornerUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    // Without a builder the filter works as for corner type None.
    const int t = builder ? builder->GetCornerType() : None;
    if (requester == m_uBendSelection->GetRoutingObjects())
        *accept = true;
    else if (requester == m_routeAssignCornerRouteSelection->GetRoutingObjects())
        *accept = AcceptsRouteSelectionPick(candidate);
    else if (requester == m_selectCopeStock && t == Cope)
        *accept = IsStockAtControlPoint(ROUTE_ask_object_in_work(candidate));
    else
        // The control-point selections, and the stock selection while the corner is no cope.
        *accept = AcceptsControlPointPick(candidate, t);
}

bool AssignCornerUI::AcceptsRouteSelectionPick(tag_t candidate) {
    if (!IsOfType(candidate, EntityType::ControlPoint))
        return true;
    const std::vector<tag_t> segments = SegmentsAt(candidate);
    // The check below concerns the two segments that would meet in a corner. A point with one
    // segment, or with three, passes here and is left to later checks.
    if (segments.size() != 2)
        return true;
    // One eccentric segment or one carrying a stock transition is enough to refuse the point.
    for (tag_t segment : segments)
        if (ROUTE_IsEccentricLineSegment(segment) || CarriesStockTransition(segment))
            return false;
    return true;
}

bool AssignCornerUI::AcceptsControlPointPick(tag_t candidate, int t) {
    // The tests run on the prototype object, so a pick in a component is judged like one in the
    // part itself.
    const tag_t p = ROUTE_ask_proto_object(candidate);
    if (IsOfType(p, EntityType::Spline)) {
        tag_t sbend = NULL_TAG;
        // A spline is of use just for editing an S-bend, so it must be a segment that already
        // carries an S-bend corner.
        return t == SBend && ROUTE_is_segment(p) && ES_ROUTE_ask_segment_sbend_crnr(p, &sbend) == 0 &&
               sbend != NULL_TAG;
    }
    if (!IsOfType(p, EntityType::ControlPoint) || ROUTE_is_rcp_bend_seg_rcp(p))
        return false;
    // This comparison relies on the order of the corner type enumerators: a new one placed before
    // or after SBend falls under different rules. LoadExistingCorner depends on the order in the
    // same way.
    if (t >= SBend) {
        if (IsSBendEndPoint(p))
            return true;
        // A U-elbow also takes the point of a cut elbow; the other types in this branch need an
        // S-bend end point.
        return t == UElbow && IsCutElbowPoint(p);
    }
    tag_t corner = NULL_TAG;
    int subtype = -1;
    // A point that already has a corner can be given another one, unless it is a constrained bend.
    // The segment checks below are then skipped.
    if (ES_ROUTE_ask_rcp_corner(p, &corner, &subtype) == 0 && corner != NULL_TAG)
        return subtype != EntitySubtype::ConstrainedBendCorner;
    const std::vector<tag_t> segments = SegmentsAt(p);
    if (segments.size() != 2)
        return false;
    // With no corner yet, one can be made just where two straight segments meet and neither
    // carries a stock transition.
    for (tag_t segment : segments)
        if (!IsOfType(segment, EntityType::Line) || CarriesStockTransition(segment))
            return false;
    return true;
}

// --- Route selection ------------------------------------------------------------------------

void AssignCornerUI::FilterRouteSelection() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    const int t = builder->GetCornerType();
    const int m = builder->GetBendMethod();
    ROUTE_corner_pref_s record;
    // The record uses the host's corner codes: a bend gives 4 with a table and 0 otherwise, a
    // miter 1 and None -1. The remaining types get -2.
    switch (t) {
    case None:
        record.corner = -1;
        break;
    case Miter:
        record.corner = 1;
        break;
    case Bend:
        record.corner = m == BendTable ? 4 : 0;
        break;
    default:
        record.corner = -2;
        break;
    }
    record.byRatio = m == Ratio;
    record.ratio = m_routeAssignCornerCornerBlock->GetRatio();
    record.radius = m_routeAssignCornerCornerBlock->GetRadius();
    // A table bend is judged with the table chosen in the corner block: without its name the
    // host would find no table and refuse the bend at every control point.
    if (record.corner == 4)
        record.bendTableName = builder->GetBendTableName();

    // This copy is taken before the collector is emptied; the steps below work from it because the
    // selection itself is rebuilt.
    const std::vector<tag_t> objects = builder->GetRouteSelectionObjects();
    if (objects.empty())
        return;
    m_routeAssignCornerRouteSelection->RemoveAll();
    UnhighlightObjects(objects);
    const std::vector<tag_t> expanded = builder->ExpandRouteSelection(objects);
    bool accepted = false;
    bool segmentMet = false;
    int lastCode = 0;
    for (tag_t object : expanded) {
        // Segments can come out of the expansion. One is kept only for corner type None and only
        // if it carries a U-bend; otherwise it is dropped without a message.
        if (ROUTE_is_segment(object)) {
            segmentMet = true;
            tag_t uBend = NULL_TAG;
            if (record.corner == -1 && ROUTE_ask_segment_ubend_crnr(object, &uBend) == 0 && uBend != NULL_TAG)
                m_routeAssignCornerRouteSelection->Insert(object);
            continue;
        }
        int code = 0;
        // Control points are judged one by one, so valid ones stay selected even when others are
        // refused.
        if (ROUTE__is_corner_valid_at_rcp(object, &record, &code)) {
            m_routeAssignCornerRouteSelection->Insert(object);
            accepted = true;
        } else {
            lastCode = code;
        }
    }
    // A message appears only if nothing was accepted and no segment was met. If three points are
    // refused, the text is that of the last one's code; if one of them passes, there is none.
    if (!expanded.empty() && !accepted && !segmentMet) {
        LogRouteDiagnostic(HostErrorText(lastCode));
    }
    // The selection is asked for anew, since the inserts above may have left fewer or other
    // objects than the first copy held.
    HighlightObjects(builder->GetRouteSelectionObjects());
}

void AssignCornerUI::LoadExistingCorner(tag_t object) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    CornerTypeUI* block = m_routeAssignCornerCornerBlock;
    const int t = builder->GetCornerType();
    tag_t corner = NULL_TAG;
    int subtype = -1;
    // Values are taken over only while the chosen type is in the range up to Bend, so a pick made
    // for a later type does not switch the dialog away from it.
    if (IsOfType(object, EntityType::ControlPoint) && t <= Bend &&
        ES_ROUTE_ask_rcp_corner(object, &corner, &subtype) == 0 && corner != NULL_TAG) {
        // The mitered bend is recognized by its class and tested first, before the subtype decides
        // among the other corners.
        if (const auto* mitered = Geom::Find<Routing::MiteredBendCorner>(corner)) {
            block->SetCornerType(MiteredBend);
            block->SetBendMethod(Radius);
            block->SetNumberOfMiters(mitered->GetNumberOfMiters());
            block->SetRadius(mitered->GetRadius());
        } else if (subtype == EntitySubtype::BendCorner) {
            const auto* bend = Geom::Find<Routing::OldBendCorner>(corner);
            // A bend stored by ratio brings back the ratio. For others the radius is asked from
            // the control point, and it stays 0.0 if that query gives nothing.
            if (bend && bend->HasRatio()) {
                block->SetBendMethod(Ratio);
                block->SetRatio(bend->GetRatio());
            } else {
                double radius = 0.0;
                ROUTE_ask_object_bend_radius(object, &radius);
                block->SetBendMethod(Radius);
                block->SetRadius(radius);
            }
            block->SetCornerType(Bend);
            // The corner's attributes go to the builder's holder, the same object on_apply opens
            // for editing, so the user starts from the existing values.
            Attr::CopyUserAttributes(corner, builder->GetAttributeHolder(), true);
        } else {
            // A subtype that is neither a bend nor a miter shows as None.
            block->SetCornerType(subtype == EntitySubtype::MiterCorner ? Miter : None);
        }
        block->UpdateVisibility();
        return;
    }
    bool byRatio = false;
    double value = 0.0;
    if (t == SBend && ROUTE_is_segment(object) &&
        ES_ROUTE_ask_object_sbend_radius(object, &byRatio, &value) == 0) {
        block->SetCornerType(SBend);
        block->SetRadius(value);
        if (byRatio) {
            block->SetBendMethod(Ratio);
            block->SetRatio(value);
        } else {
            block->SetBendMethod(Radius);
        }
        int sbendType = 0;
        ES_ROUTE_ask_sbend_type(object, &sbendType);
        // These three S-bend types are shown as linear solutions. For example, type 3 turns the
        // linear requirement on and Alternate Solution off, while type 1 does the opposite.
        const bool linear = sbendType == 2 || sbendType == 3 || sbendType == 5;
        block->SetRequireLinearSolution(linear);
        block->SetAlternateSolutionSensitivity(!linear);
        block->UpdateVisibility();
    }
}

// --- Update --------------------------------------------------------------------------------

OM::UpdateResult AssignCornerUI::update() {
    // The layout runs before type and method are read, because it can reset an unavailable type to
    // None; t would otherwise hold the old type.
    UpdateLayout();
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return UICOMP::update();
    const int t = builder->GetCornerType();
    const int m = builder->GetBendMethod();
    std::vector<tag_t> routeObjects;
    bool routeObjectsRead = false;
    bool alternateSolution = false;

    // The chain handles the first block found with an event, the end point before the corner block
    // and both before the collectors. A second event among these blocks is not handled in the same
    // pass.
    if (ask_event(m_routeAssignCornerEndObject) != 0) {
        if (t == UElbow) {
            ProcessUElbowPick(GetSecondControlPoint(), false);
        } else {
            // The order matters: the search makes the solutions, the next call shows the current
            // one, and the commit tells the builder which one it is.
            FindSBendSolutions();
            ShowCurrentSolution();
            CommitSolutionChoice();
            HighlightObjects({GetFirstControlPoint(), GetSecondControlPoint()});
            // The radius is brought into the valid range before the range is shown. A table bend
            // is left out because its radius comes from the table.
            if (t == SBend && m != BendTable && GetSecondControlPoint() != NULL_TAG) {
                ClampRadiusToValidRange();
                ShowValidRadiusRange();
            }
        }
    } else if (ask_event(m_routeAssignCornerCornerBlock) != 0) {
        // New corner values can make selected points invalid or valid, so old solutions are
        // dropped and the selection is filtered again with the new settings.
        if (t == None || t == Miter || t == Bend || t == MiteredBend) {
            builder->DiscardBendSolutions();
            FilterRouteSelection();
        }
        CornerTypeUI* block = m_routeAssignCornerCornerBlock;
        if (!block->GetRouteCornerStateOfLinearPortion() && !block->GetRouteCornerIsRadiusUpdated() &&
            !block->GetRouteCornerIsRatioUpdated()) {
            // No value of the block changed: the change is a press of Alternate Solution.
            alternateSolution = true;
            ShowNextSolution();
        } else {
            FindSBendSolutions();
            ShowCurrentSolution();
        }
        CommitSolutionChoice();
        if (builder->GetCornerType() == SBend && m != BendTable) {
            ClampRadiusToValidRange();
            ShowValidRadiusRange();
        }
    } else if (ask_event(m_routeAssignCornerRouteSelection) != 0) {
        if (t == Cope) {
            ProcessCopeSelection();
            const tag_t only = SingleRouteSelectionObject();
            // Code 2 marks a cope, as okay() reads it too. Focus moves on to the stocks unless the
            // single control point already has a cope.
            int code = -1;
            if (only != NULL_TAG && (!ROUTE_ask_tag_corner_info(only, &code, nullptr) || code != 2))
                ask_framework()->set_focus(m_selectCopeStock);
        } else {
            FilterRouteSelection();
            // Asked after filtering: if two points were picked and one was refused, the remaining
            // one counts as single and its corner is loaded.
            if (const tag_t only = SingleRouteSelectionObject(); only != NULL_TAG)
                LoadExistingCorner(only);
        }
        // Read after the branches above have changed the selection, so the highlighting further
        // down matches what is left.
        routeObjects = RouteSelectionObjects();
        routeObjectsRead = true;
    } else if (ask_event(m_uBendSelection) != 0) {
        if (t == UBend)
            ProcessUBendSelection();
    } else if (ask_event(m_routeAssignCornerStartObject) != 0) {
        if (t == UElbow) {
            ProcessUElbowPick(GetFirstControlPoint(), true);
        } else if (m_routeAssignCornerStartObject->ask_count() == 0) {
            // An emptied first selection leaves no point to work with, so just the radius handle
            // is refreshed and the follow-up steps below are skipped.
            UpdateRadiusHandle();
            return OM::UpdateResult(1);
        } else {
            const tag_t pick = m_routeAssignCornerStartObject->ask_selected().front();
            const tag_t p = ROUTE_ask_proto_object(pick);
            if (IsOfType(p, EntityType::Spline) && builder->GetCornerType() == SBend) {
                tag_t sbend = NULL_TAG;
                const bool hasSBend = ROUTE_is_segment(p) &&
                                      ES_ROUTE_ask_segment_sbend_crnr(p, &sbend) == 0 && sbend != NULL_TAG;
                // A spline segment without an S-bend corner has nothing to edit, and the update
                // ends with result 0.
                if (ROUTE_is_segment(p) && !hasSBend)
                    return OM::UpdateResult(0);
                if (hasSBend) {
                    // One spline stands for the whole S-bend, so it is put in both selections. The
                    // checks that need both control points are then met by a single pick.
                    m_routeAssignCornerStartObject->insert(p);
                    m_routeAssignCornerEndObject->insert(p);
                    UI_ROUTE_selobj_hilite_tag(p);
                    IsSBendPair(p);
                    // The builder replaces this S-bend rather than adding a second beside it.
                    builder->SetRouteAssignCornerSegmentTag(p);
                    // The stored radius or ratio has to be in the block before the search, so that
                    // the solutions are made from the S-bend's own values.
                    LoadExistingCorner(p);
                    FindSBendSolutions();
                    ShowCurrentSolution();
                    CommitSolutionChoice();
                }
                if (m != BendTable && m_routeAssignCornerStartObject->ask_count() != 0) {
                    ClampRadiusToValidRange();
                    ShowValidRadiusRange();
                }
            } else if (IsOfType(p, EntityType::Spline)) {
                // A spline picked for another corner type is no S-bend to replace, so a segment
                // set earlier is cleared.
                builder->SetRouteAssignCornerSegmentTag(NULL_TAG);
            } else {
                FindSBendSolutions();
                ShowCurrentSolution();
                CommitSolutionChoice();
            }
            // The pick itself is highlighted and not its prototype, since the pick is what the
            // user selected.
            UI_ROUTE_selobj_hilite_tag(pick);
        }
    }

    if (routeObjectsRead)
        HighlightObjects(routeObjects);
    // The builder is asked again here because loading an existing corner above can have changed
    // the type since t was read.
    if (builder->GetCornerType() == SBend)
        UpdateRadiusHandle();
    else if (t == UElbow)
        IsElbowValidForPoints(true);
    else if (builder->GetCornerType() == SElbow && m_routeAssignCornerCornerBlock->HasStoredElbowCharx() &&
             GetFirstControlPoint() != NULL_TAG && GetSecondControlPoint() != NULL_TAG &&
             !alternateSolution) {
        // An S-elbow's radius comes with the elbow part, which any change may have brought, so
        // its solutions are made anew. The search takes the curve shown away and starts at the
        // first solution: that one is shown and told to the builder, so that OK makes what the
        // user sees. A press of Alternate Solution only steps to the next of the solutions
        // already made; searching after it would start them over and no press could reach
        // beyond the second.
        FindSBendSolutions();
        // The same order as above: show the current solution, then commit it.
        ShowCurrentSolution();
        CommitSolutionChoice();
    }
    // The stock blocks stand outside the chain, so their events are handled even when another
    // block reported one in the same update.
    if (ask_event(m_selectCopeStock) != 0)
        ProcessCopeStockPick();
    if (ask_event(m_copeStockList) != 0) {
        // The builder gets the new list before the stocks are highlighted.
        UpdateBuilderStockList();
        HighlightSelectedStocks();
    }
    return OM::UpdateResult(1);
}

// --- OK and Apply --------------------------------------------------------------------------

bool AssignCornerUI::OkayWithoutRouteSelection(int t, int m) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    // Each getter gives NULL_TAG unless its block holds exactly one object, so two picks in one
    // block do not count as a point.
    const bool bothPoints = GetFirstControlPoint() != NULL_TAG && GetSecondControlPoint() != NULL_TAG;
    switch (t) {
    case SBend:
        // A table bend needs its table; without one OK stays refused. Nothing is discarded here:
        // asking whether OK may be pressed changes nothing.
        if (m == BendTable)
            return bothPoints && !builder->GetBendTableName().empty() && !GetRouteAssignCornerErrorOccured();
        return bothPoints && !GetRouteAssignCornerErrorOccured();
    case SElbow:
        // An S-elbow needs the stored elbow characteristics as well as two points and a solution
        // found without error.
        return m_routeAssignCornerCornerBlock->HasStoredElbowCharx() && bothPoints &&
               !GetRouteAssignCornerErrorOccured();
    case UElbow:
        return IsElbowValidForPoints(false);
    default:
        return false;
    }
}

bool AssignCornerUI::okay() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return false;
    const int t = builder->GetCornerType();
    const int m = builder->GetBendMethod();
    // Several U-bend objects are enough and none is refused. A single one passes if it is a line;
    // any other single object runs on to the general part, where UBend matches no case and ends in
    // false.
    if (t == UBend) {
        const std::vector<tag_t> uBends = builder->GetUBendSelectionObjects();
        if (uBends.size() > 1)
            return true;
        if (uBends.empty())
            return false;
        if (IsOfType(uBends.front(), EntityType::Line))
            return true;
    }
    const std::vector<tag_t> objects = builder->GetRouteSelectionObjects();
    // The two-point types normally end here, since their points are held in other blocks and not
    // in the route selection.
    if (objects.empty())
        return OkayWithoutRouteSelection(t, m);
    switch (t) {
    case None:
        // None needs something to take away: one object with a corner, or one segment with a
        // U-bend, is enough even if the rest have neither.
        for (tag_t object : objects) {
            HostTagArray corners;
            if (ES_ROUTE_ask_rcp_corners(object, &corners.count, &corners.items) == 0 && corners.count > 0)
                return true;
            tag_t uBend = NULL_TAG;
            if (ROUTE_is_segment(object) && ROUTE_ask_segment_ubend_crnr(object, &uBend) == 0 &&
                uBend != NULL_TAG)
                return true;
        }
        return false;
    // The list is known to be filled at this point, and FilterRouteSelection has removed the
    // control points the host refused for this type.
    case Miter:
    case Bend:
        return true;
    case Cope: {
        // A cope is made at one control point. It needs two stocks in the list, or a cope already
        // there: one stock at a point without a cope is refused.
        if (objects.size() != 1)
            return false;
        int code = -1;
        const bool carriesCope = ROUTE_ask_tag_corner_info(objects.front(), &code, nullptr) && code == 2;
        return m_copeStockList->GetListItems().size() >= 2 || carriesCope;
    }
    case MiteredBend:
        // A mitered bend is accepted with a given radius only, not with a ratio or a table.
        return m == Radius;
    default:
        // Objects left in the route collector do not matter for the two-point types, which are
        // judged by their points here as well.
        return OkayWithoutRouteSelection(t, m);
    }
}

bool AssignCornerUI::EditCornerAttributes(tag_t holder) {
    // The corner is made after the dialog's OK and its Cancel alike; only a refused snapshot or
    // putting back stops it.
    return EditUserAttributes(this, holder, AttributeRecordAs::InitObject);
}

int AssignCornerUI::on_apply() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return ROUTE_ERR_NULL_STOCK; // 1525026: the routing code for an object that is missing
    const tag_t holder = builder->GetAttributeHolder();
    bool addAttributes = false;
    // The conditions run from left to right and the editor comes last, so it opens just for a bend
    // with a holder and a default that is known, readable and switched on. If the editor reports
    // failure, 1 is returned and the base class never applies.
    if (holder != NULL_TAG && builder->GetCornerType() == Bend &&
        PMAN_is_known_default(kAddManufacturingAttributes) &&
        PMAN_ask_logical(kAddManufacturingAttributes, &addAttributes) == 0 && addAttributes &&
        !EditCornerAttributes(holder))
        return 1;
    return UICOMP::on_apply();
}

int AssignCornerUI::on_cancel() {
    DSS_refresh_display();
    // The solutions made during the search are dropped, as none of them will be used after a
    // cancel.
    ClearBendSolutions();
    return 1;
}

void AssignCornerUI::implement_destroy() {
    // The refresh takes the solution shown and the stock labels (temporary display) away too.
    DSS_refresh_display();
    HostTagArray highlighted;
    // The host is asked for what is highlighted now instead of relying on a list kept here,
    // because update() highlights objects at many places and keeps no record of them.
    if (DISPLAY_ask_highlighted_objects(&highlighted.count, &highlighted.items) == 0 && highlighted.count > 0)
        UI_ROUTE_selobj_unhilite_tags(highlighted.count, highlighted.items);
}

tag_t AssignCornerUI::GetFirstControlPoint() {
    // The count is checked before front(), which must not be called on an empty list. Two or more
    // objects also give NULL_TAG.
    return m_routeAssignCornerStartObject->ask_count() == 1
               ? m_routeAssignCornerStartObject->ask_selected().front()
               : NULL_TAG;
}

tag_t AssignCornerUI::GetSecondControlPoint() {
    return m_routeAssignCornerEndObject->ask_count() == 1
               ? m_routeAssignCornerEndObject->ask_selected().front()
               : NULL_TAG;
}

} // namespace Velt::RoutingUI
