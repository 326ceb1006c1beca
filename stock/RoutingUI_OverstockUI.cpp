/*
 * Drives the overstock dialog: it turns picked segments and stocks into the builder's paths and
 * covered stocks, shows the fields of the chosen application method and checks the values before
 * an apply. The builder holds the shared data, so implement_init has to attach it before the other
 * steps run. dialog_post_constructor then loads either the preselection or the edited overstock,
 * and okay refuses until that is finished. After that, update handles a changed child and
 * refreshes the fields, handles and coverable stocks that depend on it. on_apply rounds and checks
 * the values before the base class applies.
 */
#include "RoutingUI_OverstockUI.hpp"

#include "RoutingUI_StockUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Annotation.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_OverstockUI";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 604;
// The stock block's method "Specified Overstock", which a new builder's "None" becomes.
constexpr int kSpecifiedOverstock = 6;

constexpr const char* kErrorTitle = "Overstock";
constexpr const char* kNotQualified =
    "Some of the selected parts are not qualified for overstock application.";
constexpr const char* kMultiplePaths = "Multiple paths selected:\nOnly Entire Segments method is available.";
constexpr const char* kTooNarrow = "Piece length must be greater than the overstock's minimum width ";
constexpr const char* kTooLong = "Piece length should not be greater than the path length";

Routing::PathStockBuilderInterface* PathStockJournal() {
    return JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
}

// The overstock the command edits: the init object when the command runs in edit mode and the
// object is an overstock. Handed to a command that creates, an overstock is not edited.
tag_t EditedOverstock(const UICOMP& dialog, void* initObject) {
    if (!dialog.ask_ui_options()->IsEditMode())
        return NULL_TAG;
    auto* object = static_cast<OM::Object*>(initObject);
    // A null init object survives both casts as null, so it gives NULL_TAG just like an object of
    // another type.
    return dynamic_cast<ROUTE_overstock*>(object) ? object->Tag() : NULL_TAG;
}

// One folded stock among several is enough for true. A failed query counts as no folded stock, so
// implement_filter then leaves the segment selectable.
bool HasFoldedStock(tag_t segment) {
    HostTagArray stocks;
    if (ES_ROUTE_ask_segment_stock(segment, &stocks.count, &stocks.items) != 0)
        return false;
    for (tag_t stock : stocks)
        if (ROUTE_IsFoldedStock(stock))
            return true;
    return false;
}

// Gives 0 when the query fails, so callers compare the result with the types they want and have no
// status to check.
int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

void ShowErrorBox(const char* line) {
    const char* lines[] = {line};
    mtErrorDialog(kErrorTitle, lines, 1, true, nullptr);
}

// Dimension and direction blocks have handles whose visibility is set apart from the block's own.
// Both are switched together here, so that a hidden field does not leave its handle behind.
void ShowBlock(UICOMP* member, bool shown) {
    member->set_visibility(shown);
    if (auto* dimension = dynamic_cast<UICOMP_dim*>(member))
        dimension->set_handle_visibility(shown, shown);
    else if (auto* direction = dynamic_cast<UICOMP_direction*>(member))
        direction->set_handle_visibility(shown, shown);
}

} // namespace

Routing::OverstockBuilderInterface* OverstockUI::OverstockJournal() {
    return JAM::GetInterface<Routing::OverstockBuilderInterface>("Routing.OverstockBuilder");
}

// --- Builder and helpers ------------------------------------------------------------------

Routing::OverstockBuilder* OverstockUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::OverstockBuilder*>(GetBuilder());
}

// The path length, the minimum width and the edit state are read from the builder without a null
// check, so they may be asked only after implement_init has attached an OverstockBuilder.
double OverstockUI::PathLength() { return GetRoutingBuilder()->GetPathLength(); }
double OverstockUI::MinimumWidth() { return GetRoutingBuilder()->GetMinimumWidth(); }
double OverstockUI::LengthTolerance() { return ROUTE_ask_length_tolerance(); }
bool OverstockUI::IsEditing() { return GetRoutingBuilder()->GetEditedOverstock() != NULL_TAG; }

// The choice is read from the stock block's own builder. An empty map means that no stock is
// chosen, and it is sorted out before the part is tested.
bool OverstockUI::ChosenPartIsOverstock() {
    const Routing::CharxMap charx = m_stockSettings->GetRoutingBuilder()->GetChosenStockCharacteristics();
    return !charx.empty() && ROUTE_IsStockPartOverstock(&charx);
}

// The layout methods ask this before they derive or reset values, because those depend both on a
// path and on the chosen overstock.
bool OverstockUI::HasOverstockSpecified() {
    return GetRoutingBuilder()->IsPathDefined() != 0 && ChosenPartIsOverstock();
}

// --- Start ----------------------------------------------------------------------------------

void OverstockUI::implement_init(void* initObject) {
    // Cleared before anything else, so that okay refuses until dialog_post_constructor has reached
    // its end.
    s_setUpDone = false;
    const tag_t edited = EditedOverstock(*this, initObject);
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateOverstockBuilder(CONTEXT_ask_work_part(), edited, &builderTag);
    AttachCreatedBuilder<Routing::OverstockBuilder>(this, status, builderTag, "OverstockBuilder", kStem,
                                                    kCreateBuilderLine);
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // The tree is told to edit only if the builder really holds an edited overstock. The edit
    // option of the UI alone is not enough, since the init object may be of another type.
    create_tree(builder->GetEditedOverstock() != NULL_TAG);
    Routing::PathStockBuilder* stock = builder->GetStockSettings();
    const int method = stock->GetAssignMethod();
    // A method other than NoStock, such as one that comes with an edited overstock, is set back
    // unchanged.
    PathStockJournal()->SetAssignMethod(stock, method == PathStockPreference::NoStock ? kSpecifiedOverstock
                                                                                      : method);
}

// When the dialog creates, dialog_post_constructor reads this pointer as a std::set<tag_t>*,
// empties the set and drops the pointer. The data must therefore be such a set or null, and must
// live until then.
void OverstockUI::SetInitializationData(void* data) { SetPreselObjects(data); }

void OverstockUI::set_default_configuration() {
    set_title("Overstock");

    m_segmentCollector->set_with_group(true);
    m_segmentCollector->set_title("##12Segments");
    m_segmentCollector->SetSelectionLabel("Select Segments");
    m_segmentCollector->SetSelectionTooltip("Routing Segments");
    m_segmentCollector->SetSelectionCue("Select segments to assign overstock to");
    m_segmentCollector->SetSelectionScope(SelectionScope::WorkPart);
    m_segmentCollector->SetRouteTypes(Routing::RouteTypeSegments);
    m_segmentCollector->SetSelectionMethod(RouteMethodStandard);
    if (SelectionIntent* intent = m_segmentCollector->GetRoutingObjectsBlock())
        intent->set_secondary_visibility(true);

    m_stockSettings->SetRequireStockSelection(true);
    for (int hidden :
         {PathStockPreference::StartObject, PathStockPreference::Circular, PathStockPreference::Rectangular,
          PathStockPreference::FlatOval, PathStockPreference::DefaultStock})
        m_stockSettings->HideAssignStockMethod(hidden);
    m_stockSettings->ValidateSensitivity();
    m_stockSettings->SetSpecifyItemMode(kOverstockItemMode);

    // ask_dialog_items hands out the groups and not these blocks, so a block that is added to the
    // dialog also needs a place in one of the three lists below.
    for (UICOMP* member : std::initializer_list<UICOMP*>{
             m_applicationMethod, m_startOffset, m_startOffsetLock, m_endOffset, m_endOffsetLock, m_distance,
             m_distanceLock, m_gap, m_gapLock, m_intervalPieceLength, m_pieceLengthLock, m_numberOfPieces,
             m_numberOfPiecesLock, m_startPoint, m_endPoint, m_definingPoint, m_pointDefines, m_pieceLength,
             m_switchStartEnd})
        m_applicationMethodGroup->AddMember(member);
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_wrapMethod, m_overlapPercentage, m_numberOfWraps, m_gapDistance})
        m_wrappingSettingsGroup->AddMember(member);
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_flipStock, m_swapProfile, m_rotationValue, m_stockAnchorIndex})
        m_orientationGroup->AddMember(member);
    m_coverableStocksGroup->AddMember(m_coverableStock);

    m_applicationMethodGroup->set_title("Application Method");
    m_applicationMethod->set_title("Method");
    // The positions of these texts are the option numbers that UpdateMethodOptions enables and
    // disables, from EntireSegments to PointAndLength. Texts and icons must keep that one order.
    m_applicationMethod->set_options(
        std::vector<UString>{"Entire Segments", "Interval", "Point to Point", "Point and Length"});
    m_applicationMethod->set_option_icons(
        std::vector<UString>{"rt_select_path", "ffsect_five_points", "twopoints", "arclength_dim"});

    struct OnPath {
        UICOMP_on_path_dim* block;
        const char* title;
    };
    // This table serves two loops: the one right below, and a later one that adds two more path
    // settings to the same five dimensions. A new dimension on the path belongs here to get both.
    const OnPath onPath[] = {{m_startOffset, "Start Offset"},
                             {m_endOffset, "End Offset"},
                             {m_startPoint, "Start Point"},
                             {m_endPoint, "##32End Point"},
                             {m_definingPoint, "Defining Point"}};
    for (const OnPath& dimension : onPath) {
        dimension.block->set_title(dimension.title);
        UI::FW::SetLogicalProperty(dimension.block, "WithScale", false);
        UI::FW::SetIntegerProperty(dimension.block, "OptionMask", 3);
        dimension.block->SetOutOfFocusGwif(true);
        dimension.block->SetPathSetting(3);
    }
    // The end offset measures from the other end of the path.
    m_endOffset->SetReversed(true);

    // The interval rows in two columns: each value beside its lock, the locks at the right edge.
    UIFW_dialog_layout* layout = ask_dialog_layout();
    struct Row {
        UICOMP* value;
        UICOMP_toggle* lock;
    };
    const Row rows[] = {{m_startOffset, m_startOffsetLock},
                        {m_endOffset, m_endOffsetLock},
                        {m_distance, m_distanceLock},
                        {m_gap, m_gapLock},
                        {m_intervalPieceLength, m_pieceLengthLock},
                        {m_numberOfPieces, m_numberOfPiecesLock}};
    for (const Row& row : rows) {
        layout->attach(row.value, UIFW_dialog_layout::Left, nullptr);
        layout->attach(row.value, UIFW_dialog_layout::Right, row.lock);
        layout->attach(row.lock, UIFW_dialog_layout::Right, nullptr);
    }
    // The values are chained from top to bottom: the end offset hangs below the start offset, the
    // distance below the end offset, and so on down to the number of pieces. A row put in between
    // also needs the row beneath it attached to the new one.
    layout->attach(m_startOffsetLock, UIFW_dialog_layout::Top, m_applicationMethod);
    layout->attach(m_endOffset, UIFW_dialog_layout::Top, m_startOffset);
    layout->attach(m_endOffsetLock, UIFW_dialog_layout::Top, m_startOffset);
    layout->attach(m_distance, UIFW_dialog_layout::Top, m_endOffset);
    layout->attach(m_distanceLock, UIFW_dialog_layout::Top, m_endOffset);
    layout->attach(m_gap, UIFW_dialog_layout::Top, m_distance);
    layout->attach(m_intervalPieceLength, UIFW_dialog_layout::Top, m_gap);
    layout->attach(m_numberOfPieces, UIFW_dialog_layout::Top, m_intervalPieceLength);

    // The locks start with the unlocked icon; dialog_post_constructor runs UpdateLockToggle on
    // each of them once the values are loaded.
    for (const Row& row : rows) {
        UI::FW::SetStringProperty(row.lock, "Icon", "unlocked_sc");
        row.lock->set_title("Lock");
        row.lock->set_shown_as_icon(true);
    }

    m_distance->set_title("Distance");
    m_gap->set_title("##12Gap");
    m_intervalPieceLength->set_title("Piece Length");
    m_numberOfPieces->set_title("Number of Pieces");

    // This remembered value needs no path. The remembered piece length and distance do, so
    // ProcessPreselectedObjects sets those later.
    s_remembered.definingPoint = 0;

    m_pointDefines->set_title("Point Defines");
    m_pointDefines->set_options(std::vector<UString>{"##65Start", "Middle", "##49End"});
    m_pieceLength->set_title("Piece Length");
    UI::FW::SetLogicalProperty(m_pieceLength, "WithScale", false);
    m_startPLHandle->set_label("Start Point");
    m_endPLHandle->set_label("##33End Point");
    m_switchStartEnd->SetWithHandle(false);

    for (const OnPath& dimension : onPath) {
        dimension.block->SetPathSetting(11);
        dimension.block->SetPathSetting(1208);
    }

    m_wrappingSettingsGroup->set_title("Wrapping Settings");
    m_wrapMethod->set_title("Wrap Type");
    m_wrapMethod->set_options(std::vector<UString>{"Overlap Spiral", "##06Spot", "Striped Spiral"});
    m_overlapPercentage->set_title("Overlap Percentage");
    m_numberOfWraps->set_title("Number of Wraps");
    m_gapDistance->set_title("Gap Distance");

    m_orientationGroup->set_title("##42Orientation");
    m_orientationGroup->set_group_expanded_state(false);
    m_flipStock->set_title("Flip Stock");
    m_swapProfile->set_title("Profile at Path End");
    m_rotationValue->set_title("Rotation");
    UI::FW::SetLogicalProperty(m_rotationValue, "HasUnitsMenu", false);
    m_stockAnchorIndex->set_title("Anchor");
    // A placeholder until FillAnchorList puts in the anchors of the chosen overstock.
    m_stockAnchorIndex->set_options(std::vector<UString>{"<None>"});

    m_coverableStocksGroup->set_title("Coverable Stocks");
    m_coverableStock->set_title("##25Stock");

    ShowCollapsedPreview(this, false);
}

void OverstockUI::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_wrappingSettingsGroup, "Expanded", false);
    UI::FW::SetLogicalProperty(m_coverableStocksGroup, "Expanded", false);
}

void OverstockUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // implement_filter refuses eccentric line segments as they are picked, but the builder's
    // collector may already hold some when the dialog starts. They are taken out before the
    // preselection or the edited overstock is loaded.
    for (tag_t object : builder->GetSegmentCollector()->GetObjects())
        if (ROUTE_IsEccentricLineSegment(object))
            m_segmentCollector->Remove(object);

    if (!IsEditing()) {
        HostTagArray preselected;
        if (auto* given = static_cast<std::set<tag_t>*>(m_preselObjects)) {
            // The tags are copied out before the set is cleared. The set belongs to whoever passed
            // it in, and emptying it keeps the same objects from being taken twice.
            CopyTagSetToArray(*given, &preselected.count, &preselected.items);
            given->clear();
        }
        // Called even with a count of 0, because it also sets the remembered values, the method
        // layout and the anchor list that a new overstock starts with.
        ProcessPreselectedObjects(preselected.count, preselected.items);
        SetPreselObjects(nullptr);
    } else {
        LoadExistingOverstock();
        clear_init_object();
    }

    ROUTE_EASYTL_app* tree = UI_ROUTE_init_easytl(m_coverableStock->ask_tree_list(), nat110("##26Stock"),
                                                  &OverstockUI::OnCoverableStockChecked, this);
    SetTreeApp(tree);
    UI_ROUTE_add_column_to_easytl(tree, nat110("Route Level"), 100);

    UpdateSensitivity();
    PlaceRotationHandle();
    RefreshCoverableStocks();

    for (UICOMP_toggle* lock : {m_startOffsetLock, m_endOffsetLock, m_distanceLock, m_gapLock,
                                m_pieceLengthLock, m_numberOfPiecesLock})
        UpdateLockToggle(lock);

    refresh_dialog();
    // Set last, so that okay cannot accept a dialog whose fields are only partly loaded.
    s_setUpDone = true;
}

// Turns preselected objects into collector segments and covered stocks, then sets the starting
// state of a new overstock. An object that is neither a segment nor a stock is passed over.
void OverstockUI::ProcessPreselectedObjects(int count, const tag_t* objects) {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    for (int i = 0; i < count; ++i) {
        const tag_t object = objects[i];
        if (ROUTE_is_segment(object)) {
            m_segmentCollector->Insert(object);
            for (tag_t stock : StocksOnSegment(object))
                builder->AddCoveredStock(stock);
        } else if (dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(object))) {
            // A preselected overstock also brings in the stocks that can be covered along its
            // segments, in addition to the overstock itself, which is added below like other
            // stocks.
            if (ROUTE_is_stock_overstock(object)) {
                HostTagArray coverable;
                ROUTE_overstock_find_coverable_stocks(ROUTE_ask_overstock_segment_set(object),
                                                      &coverable.count, &coverable.items);
                for (tag_t stock : coverable)
                    builder->AddCoveredStock(stock);
            }
            // The collector works with segments, so a stock is represented there by the segments
            // that carry it.
            for (tag_t segment : SegmentsCarrying(object))
                m_segmentCollector->Insert(segment);
            builder->AddCoveredStock(object);
        }
    }
    // Read back from the builder, so that segments which were in the collector before the
    // preselection are listed too.
    const std::vector<tag_t> selected = builder->GetSegmentCollector()->GetObjects();
    for (tag_t segment : selected)
        for (tag_t stock : StocksOnSegment(segment))
            AddListedStock(stock);
    // Starting values for the interval fields: with a minimum width of 10 and a path length of
    // 300, the remembered piece length is 10 and the remembered distance 150.
    s_remembered.intervalPieceLength = MinimumWidth();
    s_remembered.distance = PathLength() / 2;
    // Without segments there is no path to adjust values to. The three calls after this run in
    // either case, since an empty dialog needs its layout and its anchor list as well.
    if (!selected.empty())
        OnSegmentsChanged();
    ApplyMethodLayout();
    OnWrapTypeChanged();
    // With an empty name, FillAnchorList falls back to the anchor from the preferences.
    FillAnchorList("");
}

// This filter only narrows the choice: a candidate that was already refused stays refused, and
// picks for other blocks are left as they are.
void OverstockUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || !*accept || requester != m_segmentCollector->GetRoutingObjectsBlock())
        return;
    // These refusals come before the segment test, so a fold segment or an eccentric line segment
    // is turned down even when it carries no folded stock.
    if (ROUTE_ask_object_in_work(candidate) == NULL_TAG || ROUTE_is_fold_segment(candidate) ||
        ROUTE_IsEccentricLineSegment(candidate)) {
        *accept = false;
        return;
    }
    if (ROUTE_is_segment(candidate)) {
        *accept = !HasFoldedStock(candidate);
        return;
    }
    // A solid is accepted on behalf of its stock, and update then replaces it with the segments
    // that carry this stock. A solid without a stock, or one of an overstock or a folded stock, is
    // refused.
    if (EntityTypeOf(candidate) == EntityType::Solid) {
        const tag_t stock = ROUTE_ask_object_stock(candidate);
        *accept = stock != NULL_TAG && !ROUTE_is_stock_overstock(stock) && !ROUTE_IsFoldedStock(stock);
        return;
    }
    *accept = false;
}

// --- Changes --------------------------------------------------------------------------------

OM::UpdateResult OverstockUI::update() {
    // At most one of these five children is handled in a call. The interval, wrap and anchor
    // children further down are looked at only when none of the five has changed.
    const UICOMP* inHand = m_childrenInHand.FirstChanged(
        *this, {m_segmentCollector, m_stockSettings, m_switchStartEnd, m_applicationMethod, m_wrapMethod});
    const ChildrenInHand::Hold hold = m_childrenInHand.Take(inHand);

    OM::UpdateResult result = 0;
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    if (inHand == m_segmentCollector) {
        // Picked bodies are exchanged for the segments that carry their stock before
        // OnSegmentsChanged runs, because that call brings the paths in line with the collector. A
        // body without a stock is left where it is.
        for (tag_t object : builder->GetSegmentCollector()->GetObjects()) {
            const int type = EntityTypeOf(object);
            if (type != EntityType::Solid && type != EntityType::FacetBody)
                continue;
            const tag_t stock = ROUTE_ask_object_stock(object);
            if (!dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(stock)))
                continue;
            m_segmentCollector->Remove(object);
            for (tag_t segment : SegmentsCarrying(stock))
                m_segmentCollector->Insert(segment);
        }
        OnSegmentsChanged();
        RefreshCoverableStocks();
        // Only a message at this point, so the user can go on picking; on_apply refuses the same
        // selection with the same text.
        if (!IsSelectionQualified())
            UIFW_ask_uifw()->DisplayMessage(kNotQualified);
        result = 1;
    } else if (inHand == m_stockSettings) {
        const Routing::CharxMap charx = m_stockSettings->GetRoutingBuilder()->GetChosenStockCharacteristics();
        // While nothing is chosen there is nothing to report or to place. A stock that is not an
        // overstock is reported here, and on_apply refuses it again if it is still chosen.
        if (!charx.empty()) {
            if (!ROUTE_IsStockPartOverstock(&charx)) {
                UIFW::error(this, ROUTE_ERR_STOCK_NOT_OVERSTOCK,
                            "Stock type is not overstock.\nSpecify overstock to assign.", true);
            } else {
                // Clears the status area, so that an earlier message does not outlast the valid
                // choice.
                mtStatusAreaImmediate("");
                UpdateSensitivity();
                RefreshCoverableStocks();
            }
            PlaceRotationHandle();
        }
        result = 1;
    } else if (inHand == m_switchStartEnd) {
        OnDirectionSwitched();
        RefreshCoverableStocks();
        result = 1;
    } else if (inHand == m_applicationMethod) {
        const int method = builder->GetApplicationMethod();
        // Spot goes only with Interval and with Point and Length. If the user has Spot under
        // Interval and changes to Point to Point, the wrap type becomes Overlap Spiral before the
        // new layout is applied. A wrap field that is insensitive is left alone.
        if (builder->GetWrapType() == Spot && m_wrapMethod->ask_sensitivity() &&
            (method == EntireSegments || method == PointToPoint)) {
            m_wrapMethod->set_value(OverlapSpiral);
            changed(m_wrapMethod, UIEvent::Changed);
        }
        ApplyMethodLayout();
        RefreshCoverableStocks();
        result = 1;
    } else if (inHand == m_wrapMethod) {
        OnWrapTypeChanged();
        RefreshCoverableStocks();
        result = 1;
    } else if (UpdateIntervalChild()) {
        result = 1;
    } else if (UpdateWrapValue()) {
        result = 1;
    } else if (m_childrenInHand.Changed(*this, m_stockAnchorIndex)) {
        // The index and the name describe the same anchor and must be set together; index 0 stands
        // for no anchor and clears the name. Unlike the other branches, this one leaves the result
        // at 0.
        const int index = m_stockAnchorIndex->ask_value();
        builder->SetAnchorIndex(index);
        const UString name = index == 0 ? UString("") : GetSelectedEnumText(m_stockAnchorIndex);
        OverstockJournal()->SetAnchorName(builder, name.c_str());
    }
    m_stockSettings->ValidateSensitivity();
    return result;
}

// Brings the builder's paths in line with the collector, then repairs the values that no longer
// fit. The paths must come first, since the lengths and limits used below depend on them.
void OverstockUI::OnSegmentsChanged() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    OverstockJournal()->UpdatePaths(builder);
    const std::vector<Routing::PathDef>& paths = builder->GetPaths();
    // UpdateMethodOptions disables these three methods when there are several paths, so the
    // message is not repeated once that has happened.
    if (paths.size() > 1 && m_applicationMethod->ask_sensitivity() &&
        (m_applicationMethod->ask_option_sensitivity(Interval) ||
         m_applicationMethod->ask_option_sensitivity(PointToPoint) ||
         m_applicationMethod->ask_option_sensitivity(PointAndLength)))
        UIFW_ask_uifw()->DisplayMessage(kMultiplePaths);

    if (builder->IsPathDefined()) {
        const double length = PathLength();
        const double width = MinimumWidth();
        // The offsets and the distance must fit on the new path. On a path of 100, a start offset
        // of 20, a distance of 70 and an end offset of 20 add up to 110, so the interval values
        // are reset. kMargin keeps rounding noise from causing a reset.
        if (builder->GetStartOffset()->GetValue() + m_distance->ask_value() +
                builder->GetEndOffset()->GetValue() >
            length + kMargin)
            ResetIntervalValues();
        ResetInvalidEndPoints();
        double lower = 0, upper = 0;
        AskDefiningPointLimits(m_definingPoint->ask_handle(), &lower, &upper);
        const double defining = builder->GetDefiningPoint()->GetValue();
        // A defining point before the start of the path or outside its limits is moved to one
        // minimum width along the path. With limits of 0 to 100 and a width of 10, a point left at
        // 120 goes to 10.
        if (defining < -kMargin || defining < lower - kMargin || defining > upper + kMargin)
            SetDefiningPoint(width, UIEvent::Quiet);
        // A negative piece length counts as not set and is derived from the defining point, which
        // is read again because it may just have moved. On a path of 100 with the point at 30, the
        // length becomes 70 if the point defines the start, 60 if it defines the middle (twice the
        // shorter side) and 30 if it defines the end.
        if (m_pieceLength->ask_value() < -LengthTolerance()) {
            const double v = builder->GetDefiningPoint()->GetValue();
            switch (builder->GetPointDefines()) {
            case DefinesStart:
                SetPieceLength(length - v, UIEvent::Quiet);
                break;
            case DefinesMiddle:
                SetPieceLength(2 * std::min(v, length - v), UIEvent::Quiet);
                break;
            case DefinesEnd:
                SetPieceLength(v, UIEvent::Quiet);
                break;
            default:
                break;
            }
        }
        // The length is clamped before the handles are placed, so that they are placed for the
        // final length.
        ClampPieceLengthToPath();
        PlacePieceHandles();
    }
    // These three run without a defined path too, because emptying the selection also changes what
    // may be used or shown.
    UpdateSensitivity();
    PlaceRotationHandle();
    PlaceDirectionHandle();
}

// Matches the available methods to the number of paths: one path allows all four, several allow
// only Entire Segments. With no path, both the options and the current choice stay as they are.
void OverstockUI::UpdateMethodOptions() {
    const std::size_t paths = GetRoutingBuilder()->GetPaths().size();
    if (paths == 0)
        return;
    if (paths == 1) {
        for (int method = EntireSegments; method <= PointAndLength; ++method)
            m_applicationMethod->set_option_sensitivity(method, true);
    } else {
        // The choice is moved to Entire Segments before the other options are disabled, so that it
        // does not rest on a disabled one.
        m_applicationMethod->set_value(EntireSegments);
        for (int method = Interval; method <= PointAndLength; ++method)
            m_applicationMethod->set_option_sensitivity(method, false);
    }
    // Announced even if the chosen method is the same as before.
    changed(m_applicationMethod, UIEvent::Changed);
}

// --- Method layout --------------------------------------------------------------------------

void OverstockUI::ApplyMethodLayout() {
    const int method = GetRoutingBuilder()->GetApplicationMethod();
    // The spot piece length is dealt with before the fields are shown, so the layout steps below
    // start from its result.
    if (HasOverstockSpecified())
        ApplySpotPieceLength();
    switch (method) {
    case EntireSegments:
        ShowEntireSegmentsFields();
        break;
    case Interval:
        ShowIntervalFields();
        // Comes after ShowIntervalFields, which may reset the interval values, so the piece length
        // read here is the one left by that reset. It is then applied as interval value 4.
        if (HasOverstockSpecified())
            ApplyIntervalValue(4, m_intervalPieceLength->ask_value());
        break;
    case PointToPoint:
        ShowPointToPointFields();
        break;
    case PointAndLength:
        ShowPointAndLengthFields();
        break;
    default:
        break;
    }
    PlaceDirectionHandle();
}

// Gives each listed block its visibility outright instead of only the ones that differ, so the
// result does not depend on which method was shown before. Going from Interval to Point to Point,
// for example, hides the twelve interval fields and shows the two points.
void OverstockUI::ShowMethodFields(int method) {
    AttachDimensionsToPath();
    const bool interval = method == Interval;
    const bool points = method == PointToPoint;
    const bool pointAndLength = method == PointAndLength;
    struct Shown {
        UICOMP* member;
        bool shown;
    };
    const Shown members[] = {{m_applicationMethod, true},
                             {m_startOffset, interval},
                             {m_startOffsetLock, interval},
                             {m_endOffset, interval},
                             {m_endOffsetLock, interval},
                             {m_distance, interval},
                             {m_distanceLock, interval},
                             {m_gap, interval},
                             {m_gapLock, interval},
                             {m_intervalPieceLength, interval},
                             {m_pieceLengthLock, interval},
                             {m_numberOfPieces, interval},
                             {m_numberOfPiecesLock, interval},
                             {m_startPoint, points},
                             {m_endPoint, points},
                             {m_definingPoint, pointAndLength},
                             {m_pointDefines, pointAndLength},
                             {m_pieceLength, pointAndLength},
                             {m_switchStartEnd, method != EntireSegments}};
    for (const Shown& member : members)
        ShowBlock(member.member, member.shown);
    // The switch itself is shown for any method but Entire Segments, but its handle needs a path
    // to sit on.
    m_switchStartEnd->SetWithHandle(method != EntireSegments && GetRoutingBuilder()->IsPathDefined() != 0);
    // The two handles are only hidden here; for Point and Length their state is left as it is.
    if (!pointAndLength) {
        m_startPLHandle->SetVisible(false);
        m_endPLHandle->SetVisible(false);
    }
    // Keeps Spot from being picked under the other two methods. A Spot chosen earlier is not
    // changed by this, which is why update replaces it first.
    m_wrapMethod->set_option_sensitivity(Spot, interval || pointAndLength);
}

void OverstockUI::ShowEntireSegmentsFields() { ShowMethodFields(EntireSegments); }

void OverstockUI::ShowIntervalFields() {
    ShowMethodFields(Interval);
    // Until both a path and an overstock are known, the fields are shown with the values they
    // have.
    if (HasOverstockSpecified())
        ResetIntervalValues();
}

void OverstockUI::ShowPointToPointFields() {
    ShowMethodFields(PointToPoint);
    if (HasOverstockSpecified())
        ResetInvalidEndPoints();
}

void OverstockUI::ShowPointAndLengthFields() {
    ShowMethodFields(PointAndLength);
    // Called without asking HasOverstockSpecified first, unlike the resets for the interval and
    // the two points.
    OnPointDefinesChanged();
}

void OverstockUI::PlaceDirectionHandle() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const int method = builder->GetApplicationMethod();
    // Entire Segments has no start or end to switch, and a value beyond the last method is
    // ignored. The path must be tested before front() is used below.
    if (method == EntireSegments || method > PointAndLength || !builder->IsPathDefined())
        return;
    const tag_t segment = builder->GetPaths().front().GetSegment(0);
    Math::Point3 origin;
    Math::Vector3 direction;
    double parameter = 0;
    // The handle sits on the first segment of the first path, at end 0 or, when the direction is
    // reversed, at end 1 and pointing the opposite way. If end 1 reports the direction (0, 0, 2),
    // the handle gets (0, 0, -1).
    if (!builder->IsDirectionReversed()) {
        ROUTE_ask_segment_end_props(segment, 0, &origin, &direction, &parameter);
        VEC3_unitize(&direction, kMargin, nullptr, &direction);
    } else {
        ROUTE_ask_segment_end_props(segment, 1, &origin, &direction, &parameter);
        const Math::Vector3 reversed{-direction.x, -direction.y, -direction.z};
        VEC3_unitize(&reversed, kMargin, nullptr, &direction);
    }
    m_switchStartEnd->set_origin_and_direction(origin, direction);
    m_switchStartEnd->SetWithHandle(true);
    m_switchStartEnd->set_handle_visibility(true, true);
}

// --- Anchors --------------------------------------------------------------------------------

void OverstockUI::FillAnchorList(const UString& anchorName) {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // Emptied first, so that the anchors of a previously chosen part do not remain when the new
    // choice is not an overstock.
    m_stockAnchorIndex->set_options(std::vector<UString>{"<None>"});
    const Routing::CharxMap charx = m_stockSettings->GetRoutingBuilder()->GetChosenStockCharacteristics();
    // Keeps the block, the builder's index and the builder's anchor name in step. It reads the
    // name from the block's options, so the options must be set before it is called.
    auto select = [&](int index) {
        m_stockAnchorIndex->set_value(index);
        changed(m_stockAnchorIndex, UIEvent::Quiet);
        builder->SetAnchorIndex(index);
        const UString name = index == 0 ? UString("") : m_stockAnchorIndex->ask_option(index);
        OverstockJournal()->SetAnchorName(builder, name.c_str());
    };
    if (!ROUTE_IsStockPartOverstock(&charx)) {
        select(0);
        return;
    }
    // The preference is copied into a string before its memory is freed, and a missing one becomes
    // an empty name.
    char* preferred = nullptr;
    ROUTE_ask_prefs_stock_anchor(&preferred);
    const std::string preferredName = preferred ? preferred : "";
    SM_free(preferred);

    const std::vector<UString> options = NameStockAnchors(ROUTE_RetrieveStockData(&charx, "", 0, nullptr));
    // A given name takes precedence over the preference. With the options "<None>", "A" and "B",
    // no given name and the preference "B", the selection becomes 2. A name that is not found
    // leaves it at 0, and among equal names the last one wins.
    const std::string wanted = anchorName.empty() ? preferredName : anchorName.str();
    int selection = 0;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (options[static_cast<std::size_t>(i)].str() == wanted)
            selection = i;
    m_stockAnchorIndex->set_options(options);
    select(selection);
}

// --- OK, Apply, Cancel ----------------------------------------------------------------------

bool OverstockUI::okay() {
    // Refuses during setup, then leaves most checks to the builder's status. Only Point to Point
    // gets a further test here; on_apply makes the detailed ones and explains a refusal to the
    // user.
    if (!s_setUpDone)
        return false;
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    if (builder->GetValidityStatus() != 0)
        return false;
    if (builder->GetApplicationMethod() != PointToPoint)
        return true;
    // The absolute value allows the two points to lie in either order. With a minimum width of 10
    // and a tolerance of 0.01, a distance of 9.995 is accepted and one of 9.98 is not.
    const double d = std::fabs(builder->GetEndPoint()->GetValue() - builder->GetStartPoint()->GetValue());
    return MinimumWidth() < d + LengthTolerance();
}

// Returns 1 after an error box when something is missing or does not fit, and otherwise whatever
// the base class returns. The stock is tested first, before any value is touched.
int OverstockUI::on_apply() {
    const Routing::CharxMap charx = m_stockSettings->GetRoutingBuilder()->GetChosenStockCharacteristics();
    if (charx.empty()) {
        ShowErrorBox("Must select a stock to assign.");
        return 1;
    }
    if (!ROUTE_IsStockPartOverstock(&charx)) {
        ShowErrorBox("Must select an overstock to assign.");
        return 1;
    }
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // Rounding comes before the checks, so that the interval solver and the piece length test
    // judge the same values that are then applied.
    auto rounded = [](double value) { return ANN_round_double_asme(value, 12); };
    SetStartOffset(rounded(builder->GetStartOffset()->GetValue()), UIEvent::Quiet);
    SetEndOffset(rounded(builder->GetEndOffset()->GetValue()), UIEvent::Quiet);
    SetDistance(rounded(m_distance->ask_value()), UIEvent::Quiet);
    SetGap(rounded(m_gap->ask_value()), UIEvent::Quiet);
    SetIntervalPieceLength(rounded(m_intervalPieceLength->ask_value()), UIEvent::Quiet);
    SetNumberOfPieces(rounded(m_numberOfPieces->ask_value()), UIEvent::Quiet);
    SetPieceLength(rounded(m_pieceLength->ask_value()), UIEvent::Quiet);
    SetOverlapPercentage(rounded(m_overlapPercentage->ask_value()), UIEvent::Quiet);
    SetNumberOfWraps(rounded(m_numberOfWraps->ask_value()), UIEvent::Quiet);
    SetGapDistance(rounded(m_gapDistance->ask_value()), UIEvent::Quiet);

    const double length = PathLength();
    const double width = MinimumWidth();
    const double tol = LengthTolerance();
    // Stays null while nothing speaks against the apply. The method's own check comes first, so
    // its reason is shown rather than the one about unqualified parts.
    const char* refusal = nullptr;
    switch (builder->GetApplicationMethod()) {
    case EntireSegments:
        if (builder->GetPaths().empty())
            refusal = "Must select segments to assign stock to";
        break;
    case Interval: {
        // The six interval values are judged as one set, together with their limits and locks,
        // against the path length: values that look fine one by one may still not fit together.
        double values[6], limits[6];
        bool locks[6];
        GatherIntervalValues(values, limits, locks);
        if (!RSS_solve_interval_values(length, values, limits, locks))
            refusal = "Must define a valid set of interval values to assign overstock";
        break;
    }
    case PointToPoint: {
        const double d = std::fabs(builder->GetStartPoint()->GetValue() - builder->GetEndPoint()->GetValue());
        // The zero test has to come first, as a zero distance is also narrower than the minimum
        // width and would get the wrong message. With a tolerance of 0.01, a width of 10 and a
        // path of 100, a distance of 0.005 is no valid pair of points, 5 is too narrow and 100.5
        // is too long.
        if (d <= tol)
            refusal = "Must define a valid start and end points to assign overstock";
        else if (d < width - tol)
            refusal = kTooNarrow;
        else if (d > length + tol)
            refusal = kTooLong;
        break;
    }
    case PointAndLength: {
        // The same order of tests as for two points, but a length counts as zero below about twice
        // the tolerance: with 0.01, anything under roughly 0.02, negative lengths included.
        const double p = m_pieceLength->ask_value();
        if (p < 2 * tol - kMargin)
            refusal = "Must define a valid defining point and non-zero length to assign overstock";
        else if (p < width - tol)
            refusal = kTooNarrow;
        else if (p > length + tol)
            refusal = kTooLong;
        break;
    }
    default:
        break;
    }
    if (!refusal && !IsSelectionQualified())
        refusal = kNotQualified;
    if (refusal) {
        ShowErrorBox(refusal);
        return 1;
    }

    HostTagArray covered;
    // The covered stocks are read out before the builder's list is cleared, because the same tags
    // are needed to take off the highlight and to fill the list again.
    builder->AskCoveredStocks(&covered.count, &covered.items);
    builder->ClearCoveredStocks();
    UI_ROUTE_selobj_unhilite_tags(covered.count, covered.items);
    // Handed back through the journal, so that a replay makes the same choice.
    OverstockJournal()->SetCoveredStocks(builder, covered.count, covered.items);
    return UICOMP::on_apply();
}

int OverstockUI::on_cancel() {
    // The tags are fetched before the base class cancels, while the builder can still be asked for
    // them.
    HostTagArray covered;
    GetRoutingBuilder()->AskCoveredStocks(&covered.count, &covered.items);
    if (covered.count > 0)
        UI_ROUTE_selobj_unhilite_tags(covered.count, covered.items);
    return UICOMP::on_cancel();
}

// Takes the highlight off when the dialog ends by a way other than Apply or Cancel. The builder
// may be missing here, for instance if its creation failed, so it is tested first.
void OverstockUI::implement_destroy() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    HostTagArray covered;
    builder->AskCoveredStocks(&covered.count, &covered.items);
    if (covered.count > 0)
        UI_ROUTE_selobj_unhilite_tags(covered.count, covered.items);
}

void OverstockUI::reactivate() {
    UICOMP::reactivate();
    // The stock block is brought up to date after the base class, as update also does at the end
    // of a call.
    m_stockSettings->ValidateSensitivity();
}

// Must equal the number of entries that ask_dialog_items fills in: the segment collector, the
// stock settings and the four groups.
int OverstockUI::ask_num_dialog_items() { return 6; }

void OverstockUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_segmentCollector, m_stockSettings, m_applicationMethodGroup,
                            m_wrappingSettingsGroup, m_orientationGroup, m_coverableStocksGroup});
}

} // namespace Velt::RoutingUI
