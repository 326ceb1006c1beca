/*
 * Drives a dialog that inserts a fold into swept stock or edits an existing one, with a builder
 * holding the fold itself. Init creates the builder and, when it reports a fold to edit, loads
 * that fold's values; otherwise a stock pick gives the builder its stock and the location block
 * its path. After that, update turns block changes into a result of 1, and that result runs okay,
 * handle placement, the length adjustment and the preview, in that order. ValidateFold is the
 * shared gate for these steps, so a rule changed there affects picking, previewing and accepting
 * alike. Handles and arrows follow the builder's frame and reverse flags.
 */
#include "RoutingUI_RouteSweptFoldUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/Curve.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathContinuity.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSweptFoldBuilder.hpp"
#include "routing/StockTransition.hpp"
#include "routing/SubdivideSegmentBuilder.hpp"
#include "routing/SweptStock.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_RouteSweptFoldUI";
// The lines the host's errors name for this dialog: the builder made to insert a fold, and to edit
// one.
constexpr int kInsertBuilderLine = 120;
constexpr int kEditBuilderLine = 131;

// Event codes of a value the dialog sets.
constexpr int kQuietly = 0;
constexpr int kCorrected = 2;
// The stock pick: the work part, one object, the host's pick mask 4, stock (entity type 224) and
// solid bodies (type 70, subtype 0, detail 0: the stock's bodies); the host starts its selection
// from scope 8.
constexpr int kWorkPartScope = 1;
constexpr int kStockMask = 4;
constexpr int kStockTypes[] = {EntityType::Stock};
constexpr SEL_filter_triple_s kStockBodyTriple{EntityType::Solid, 0, 0};
constexpr int kDefaultScope = 8;
constexpr int kSnapMask = 8184;
constexpr int kToolbarToggleMask = 664;
// The on-path settings the fold location is given.
constexpr int kLocationSettings[] = {11, 8};
constexpr double kDegreesPerRadian = 57.29577951308235;
constexpr double kRadiansPerDegree = 0.01745329251994328;
constexpr double kUnitTolerance = 1e-10;
constexpr double kRightAngleTolerance = 1e-10;
// Option 0 of the fold type list. The view's fold types follow it, so option k stands for array
// entry k - 1; option 2, for example, reads entry 1.
constexpr int kCustom = 0;

constexpr const char* kCustomText = "##09Custom";
constexpr const char* kFoldTypeFormat = "Rotation = %f, Bend = %f";
constexpr const char* kNoFoldPath = "No segment selected for placement of fold. Fold will not be created.";
constexpr const char* kFoldSegmentWithoutStock = "Fold segment without stock can not be edited.";

// The texts of the placement and range rules, shown as they stand.
constexpr const char* kSolverInactive = "Assembly constraints are not active, cannot place fold.";
constexpr const char* kNoStock = "No Stock Selected for fold placement.";
constexpr const char* kRotationOutOfRange =
    "Fold rotation angle value out of range, valid value is [0<x<=90]";
constexpr const char* kBendOutOfRange = "Fold bend angle value out of range, valid value is [0<x<=180]";
// The %g is filled with the stock thickness, which is the smallest bend radius ValidateFold
// accepts.
constexpr const char* kRadiusOutOfRange = "Fold bend radius value out of range, valid value is [x>=%g]";
constexpr const char* kNoSegment = "No segment selected for fold placement.";
constexpr const char* kOnFoldSegment = "Fold cannot be placed on another fold segment.";
constexpr const char* kBackToBack = "Back to back fold not supported";
constexpr const char* kOnCorner = "Fold cannot be placed on corner segment.";
constexpr const char* kNextToCorner = "Fold cannot be placed connected to corner segment.";
constexpr const char* kBetweenLinear = "Fold cannot be placed in between linear segments";
constexpr const char* kAtConnector = "Fold cannot be placed connected to connector.";
constexpr const char* kPercentageOutOfRange =
    "Fold percentage location value out of range, valid value is [0<=x<=100]";

int EntityTypeOf(tag_t object) {
    int type = 0;
    RM_ask_entity_type(object, &type);
    return type;
}

Routing::RouteSweptFoldBuilderInterface* FoldBuilderJournal() {
    return JAM::GetInterface<Routing::RouteSweptFoldBuilderInterface>("Routing.RouteSweptFoldBuilder");
}

// Only the yes or no answer is used; the code and corner tag are discarded. A null object answers
// false, so ValidateFold can pass the location's second segment without checking that there is
// one.
bool HasCornerInfo(tag_t object) {
    int code = 0;
    tag_t corner = NULL_TAG;
    return object != NULL_TAG && ROUTE_ask_tag_corner_info(object, &code, &corner);
}

// Whether the segment carries a stock (of kind Stock); the host's array is freed.
bool CarriesStock(tag_t segment) {
    HostTagArray stocks;
    return ES_ROUTE_ask_segment_stock(segment, &stocks.count, &stocks.items) == 0 && stocks.count > 0;
}

// The two ends of the arrows and dimensions the fold frame is drawn with.
struct Axes {
    // x is the axis the start rotation turns about, and it also gives the fixed-segment arrow its
    // direction. y and z are turned about x to give the rotation and bend arrows.
    Math::Vector3 x, y, z;
};

} // namespace

Routing::RouteSweptFoldBuilder* RouteSweptFoldUI::GetRouteSweptFoldBuilder() {
    return dynamic_cast<Routing::RouteSweptFoldBuilder*>(GetBuilder());
}

void RouteSweptFoldUI::implement_init(void* initObject) {
    HostTagArray preselected;
    // The preselection is copied out before the caller's set is emptied, so the tags outlive the
    // clear. A null initObject leaves the array empty, and the dialog starts as an insert.
    if (auto* set = static_cast<std::set<tag_t>*>(initObject)) {
        CopyTagSetToArray(*set, &preselected.count, &preselected.items);
        set->clear();
    }
    tag_t made = NULL_TAG;
    Routing::RouteSweptFoldBuilder* builder = nullptr;
    if (preselected.count == 0) {
        const int status =
            RouteManagerJournal()->CreateRouteSweptFoldBuilder(CONTEXT_ask_work_part(), NULL_TAG, &made);
        builder = AttachCreatedBuilder<Routing::RouteSweptFoldBuilder>(
            this, status, made, "RouteSweptFoldBuilder", kStem, kInsertBuilderLine);
    } else {
        // Only the first preselected object is edited. An occurrence is replaced by its prototype
        // first, because the builder is created for the object itself and not for its appearance
        // in an assembly.
        tag_t edited = preselected.items[0];
        if (OCC_is_occurrence(edited))
            edited = OCC_ask_prototype_of_occ(edited);
        const int status =
            RouteManagerJournal()->CreateRouteSweptFoldBuilder(CONTEXT_ask_work_part(), edited, &made);
        builder = AttachCreatedBuilder<Routing::RouteSweptFoldBuilder>(
            this, status, made, "RouteSweptFoldBuilder", kStem, kEditBuilderLine);
    }
    create_tree(false);
    // The option list is filled before the edit set-up, because LoadEditedFold selects the Custom
    // entry of that list.
    LoadFoldTypes();
    // A preselected object for which the builder reports no fold segment skips the edit set-up.
    // The other methods test the same segment, so the dialog then behaves as an insert.
    if (preselected.count != 0 && builder->GetEditFoldSeg() != NULL_TAG)
        SetUpEdit();
}

void RouteSweptFoldUI::SetUpEdit() {
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    // Without a stock there is no thickness or length adjustment to work from, so the set-up stops
    // after the error and before any fold values are loaded.
    if (!CarriesStock(builder->GetEditFoldSeg())) {
        UIFW::error(this, UString(nat110(kFoldSegmentWithoutStock)));
        SetPreviewOn(false);
        m_stockSelection->set_sensitivity(false);
        return;
    }
    LoadEditedFold();
    m_stockSelection->set_sensitivity(false);
    // An edited fold stays where it is on its path. ValidateFold relies on this and skips the
    // location rules when there is a fold to edit.
    m_foldLocation->set_sensitivity(false);
    for (UICOMP* block : std::initializer_list<UICOMP*>{
             m_defaultAnglesUI, m_bendRadius, m_foldStartRotationAngle, m_foldRotationAngle,
             m_reverseFoldRotationAngle, m_bendAngle, m_reverseBendAngle})
        block->set_sensitivity(true);
    // The handles are created here on a placeholder frame at the origin. PlaceFoldHandles below
    // moves them onto the fold, so it has to run after both create_handle calls.
    m_foldRotationAngle->create_handle(builder->GetDisplayValue(), {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, true);
    m_bendAngle->create_handle(0.0, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, true);
    m_reverseFixedSegment->set_sensitivity(false);
    m_reverseFixedSegment->SetWithHandle(false);
    delete_preview();
    PlaceFoldHandles();
    UpdateLengthAdjustment();
    if (okay())
        preview();
}

void RouteSweptFoldUI::set_default_configuration() {
    set_title("Stock Fold");

    UI::FW::SetStringProperty(m_groupSelect, "Title", "##29Stock");
    m_groupSelect->AddMember(m_stockSelection);
    UI::FW::SetStringProperty(m_groupFold, "Title", "Fold");
    for (UICOMP* member : std::initializer_list<UICOMP*>{
             m_foldLocation, m_reverseFixedSegment, m_defaultAnglesUI, m_groupFoldRot, m_groupBend,
             m_foldStartRotationAngle, m_bendRadius, m_lengthAdjustment})
        m_groupFold->AddMember(member);
    UI::FW::SetStringProperty(m_groupFoldRot, "Title", "Fold Line Rotation");
    m_groupFoldRot->AddMember(m_foldRotationAngle);
    m_groupFoldRot->AddMember(m_reverseFoldRotationAngle);
    UI::FW::SetStringProperty(m_groupBend, "Title", "Bend Method");
    m_groupBend->AddMember(m_bendAngle);
    m_groupBend->AddMember(m_reverseBendAngle);

    UI::FW::SetStringProperty(m_stockSelection, "Icon", "rt_stock");
    UI::FW::SetStringProperty(m_stockSelection, "Cue", "Select stock to insert fold");
    UI::FW::SetStringProperty(m_stockSelection, "Label", "Select Stock");
    UI::FW::SetStringProperty(m_stockSelection, "ToolTip", "##30Stock");
    UI::FW::SetIntegerProperty(m_stockSelection, "SnapMask", kSnapMask);
    m_stockSelection->set_scope(kWorkPartScope);
    m_stockSelection->set_many(false);
    m_stockSelection->set_mask(kStockMask);
    // All types are switched off before stock and solid bodies are enabled, so the filter admits
    // just these two whatever it held before. implement_filter then narrows the candidates
    // further.
    SEL_filter_s* filter = m_stockSelection->ask_filter();
    SEL_disable_all_types(filter);
    SEL_enable_rm_types(filter, static_cast<int>(std::size(kStockTypes)), kStockTypes);
    SEL_enable_filter_triples(filter, 1, &kStockBodyTriple);
    SEL_set_default_scope(filter, kDefaultScope);

    UI::FW::SetStringProperty(m_foldLocation, "Title", "Position on Spline");
    UI::FW::SetStringProperty(m_foldLocation, "Cue", "Specify location of fold");
    for (int setting : kLocationSettings)
        m_foldLocation->SetPathSetting(setting);
    m_foldLocation->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
    m_foldLocation->SetSelectionEnabled(true);
    m_foldLocation->allow_snap(true);

    // The framework lays the dialog out after init: a fold set up for editing there keeps the
    // states, handles and arrows its set-up gave it.
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    const tag_t edited = builder ? builder->GetEditFoldSeg() : NULL_TAG;
    // This is the same condition under which SetUpEdit completes. A fold without stock fails it
    // and gets the locked layout of a fresh insert, since no handles or values were set up for it.
    const bool setUpForEditing = edited != NULL_TAG && CarriesStock(edited);
    if (!setUpForEditing) {
        for (UICOMP_direction* arrow :
             {m_reverseFixedSegment, m_reverseFoldRotationAngle, m_reverseBendAngle}) {
            arrow->set_origin_and_direction({0, 0, 0}, {1, 0, 0});
            arrow->SetWithHandle(false);
        }
    }
    UI::FW::SetStringProperty(m_reverseFoldRotationAngle, "Title", "Reverse Rotation Angle");
    UI::FW::SetStringProperty(m_reverseBendAngle, "Title", "Reverse Bend Direction");
    UI::FW::SetStringProperty(m_defaultAnglesUI, "Title", "Fold and Bend Angles");
    UI::FW::SetStringProperty(m_foldRotationAngle, "Title", "Rotation Angle");
    UI::FW::SetStringProperty(m_bendAngle, "Title", "Bend Angle");
    UI::FW::SetStringProperty(m_foldStartRotationAngle, "Title", "Fold Start Rotation");
    UI::FW::SetStringProperty(m_bendRadius, "Title", "Bend Radius");
    UI::FW::SetLogicalProperty(m_bendRadius, "HasUnitsMenu", false);
    UI::FW::SetStringProperty(m_lengthAdjustment, "Title", "Length Adjustment");

    for (UICOMP* block : std::initializer_list<UICOMP*>{
             m_foldLocation, m_reverseFixedSegment, m_defaultAnglesUI, m_foldRotationAngle,
             m_reverseFoldRotationAngle, m_bendAngle, m_reverseBendAngle, m_foldStartRotationAngle,
             m_bendRadius, m_lengthAdjustment})
        if (!setUpForEditing || block == m_lengthAdjustment)
            block->set_sensitivity(false);

    if (UICOMP* preview = ask_preview_block())
        preview->set_visibility(true);
    SetPreviewOn(true);
}

void RouteSweptFoldUI::set_data_from_customer_default() {
    UI::FW::SetIntegerProperty(m_stockSelection, "ToolbarToggleMask", kToolbarToggleMask);
}

void RouteSweptFoldUI::on_panic(void*, const UIFW_notification*) {}

void RouteSweptFoldUI::SetPreviewOn(bool on) {
    // The cast also covers a dialog without a preview block: it yields null and the call does
    // nothing.
    if (auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block()))
        preview->set_option(1, on);
}

double RouteSweptFoldUI::Tolerance() const { return ROUTE_ask_length_tolerance(); }

// Zero also stands for a failed query. In ValidateFold a zero thickness lets through a radius of 0
// or more, while in update it keeps a radius change from asking for a refresh by itself.
double RouteSweptFoldUI::StockThickness(tag_t stock) const {
    if (stock == NULL_TAG)
        return 0.0;
    const tag_t part = PART_ask_part_of_object(stock);
    double thickness = 0.0;
    if (part == NULL_TAG || ROUTE_ask_stock_thickness_in_part(stock, part, &thickness) != 0)
        return 0.0;
    return thickness;
}

// This looks at the chosen list entry and not at the angle field, so Custom with 90 typed in
// answers false and keeps its reverse arrow. The bounds on k keep k - 1 inside the array.
bool RouteSweptFoldUI::IsSquareFoldTypeChosen() {
    const int k = m_defaultAnglesUI->ask_value();
    return k > 0 && k <= GetNumFoldTypeRA() &&
           std::abs(GetFoldTypeRAValue(k - 1) - 90.0) <= kRightAngleTolerance;
}

double RouteSweptFoldUI::LocationPercentage() {
    const auto* location = dynamic_cast<Routing::OnPathDimBuilder*>(m_foldLocation->GetBuilder());
    return location ? location->GetPercentageValue() : m_foldLocation->ask_value();
}

// Returns what was picked, which may be a body and not the stock it belongs to. Use the builder's
// GetStock where the stock itself is needed, as ValidateFold does.
tag_t RouteSweptFoldUI::SelectedStockObject() {
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    SELECT_OBJECT* selection = builder ? builder->GetStockSelection() : nullptr;
    return selection ? selection->GetValue() : NULL_TAG;
}

void RouteSweptFoldUI::LoadFoldTypes() {
    int count = 0;
    double* rotations = nullptr;
    double* bends = nullptr;
    ROUTE_ask_app_view_fold_types(ROUTE_ask_current_app_view(), &count, &rotations, &bends);
    // Owns the two arrays the host allocated, so they are freed on leaving the function, even if
    // building the option texts throws.
    struct Freed {
        double* items;
        ~Freed() { SM_free(items); }
    } heldRotations{rotations}, heldBends{bends};
    // Both arrays get their size before the loop writes entries by index. Entry i and option i + 1
    // must keep describing the same fold type, because update and IsSquareFoldTypeChosen look it
    // up as k - 1.
    SetNumFoldTypeRA(count);
    SetNumFoldTypeBA(count);
    std::vector<UString> options{UString(nat110(kCustomText))};
    for (int i = 0; i < count; ++i) {
        SetFoldTypeRAValue(i, rotations[i]);
        SetFoldTypeBAValue(i, bends[i]);
        char text[160];
        std::snprintf(text, sizeof text, nat110(kFoldTypeFormat), rotations[i], bends[i]);
        options.emplace_back(text);
    }
    m_defaultAnglesUI->set_options(options);
}

void RouteSweptFoldUI::LoadEditedFold() {
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    const tag_t fold = builder ? builder->GetEditFoldSeg() : NULL_TAG;
    if (fold == NULL_TAG)
        return;
    // The fold's values are kept on a fold object that refers to the segment, not on the segment.
    // If none is found, the method returns and leaves the dialog's fields as they are.
    HostTagArray referencing;
    if (OM_ask_referencing_top_objects(fold, Routing::RouteFoldObjectClassId, &referencing.count,
                                       &referencing.items) != 0 ||
        referencing.count == 0)
        return;
    const auto* object = Geom::Find<Routing::RouteFoldObject>(referencing.items[0]);
    if (!object)
        return;
    const Routing::RouteFoldObject::Values& values = object->GetValues();
    double rotation = values.rotation;
    // The sign of the stored rotation becomes the reverse arrow, and its size is kept. A value
    // negative only by less than the tolerance is not treated as reversed; it shows as slightly
    // over 90, which ValidateFold still accepts.
    if (rotation < -Tolerance()) {
        m_reverseFoldRotationAngle->set_flipped(true);
        rotation = -rotation;
    }
    // The dialog shows the complement of the stored angle. A stored 30 shows as 60, a stored -30
    // shows as 60 with the arrow flipped, and a stored 0 shows as 90, a fold line square across
    // the stock.
    m_foldRotationAngle->set_value(90.0 - rotation, kQuietly);
    m_bendAngle->set_value(values.bendAngle, kQuietly);
    m_foldStartRotationAngle->set_value(values.startRotation, kQuietly);
    m_bendRadius->set_value(values.radius, kQuietly);
    // Custom is chosen even if the values match a fold type of the view, so both angles can be
    // edited freely.
    m_defaultAnglesUI->set_value(kCustom);
}

double RouteSweptFoldUI::GetCurveLength(tag_t curve) {
    EVC_p_t evaluator = nullptr;
    double length = 0.0;
    try {
        EVC_initialize(curve, &evaluator);
        double limits[2] = {0.0, 0.0};
        EVC_ask_curve_limits(evaluator, limits);
        ev_crv_length(evaluator, limits, 0.0, &length);
    } catch (...) {
        // The evaluator starts as null, so a failure in EVC_initialize before it was set has
        // nothing to free. The exception is passed on after the release.
        if (evaluator)
            EVC_free(evaluator);
        throw;
    }
    EVC_free(evaluator);
    return length;
}

void RouteSweptFoldUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // For other requesters the method returns without writing accept, which leaves the decision as
    // the caller set it.
    if (!accept || requester != m_stockSelection)
        return;
    // The owning stock is looked up first, so a body that belongs to a stock transition is refused
    // just as the transition itself is.
    const tag_t stock = ROUTE_ask_object_stock(candidate);
    if (stock != NULL_TAG && Routing::IsStockTransition(stock)) {
        *accept = false;
        return;
    }
    // A stock body stands for its stock, which is checked on its first segment.
    tag_t checked = NULL_TAG;
    // Only a solid body of a stock that is not overstock is traced to a segment here; other
    // candidates reach the validation below with a null tag. A stock without segments is refused,
    // as there is nothing to place a fold on.
    if (EntityTypeOf(candidate) == EntityType::Solid && stock != NULL_TAG &&
        !ROUTE_is_stock_overstock(stock)) {
        HostTagArray segments;
        ROUTE_stock_ask_segments(stock, &segments.count, &segments.items);
        if (segments.count == 0) {
            *accept = false;
            return;
        }
        checked = segments.items[0];
    }
    if (ROUTE_validate_subseg_segment(checked) != 0) {
        *accept = false;
        return;
    }
    *accept = candidate != SelectedStockObject();
}

bool RouteSweptFoldUI::ValidateFold(UString& message, bool show) {
    const auto fail = [&](const UString& text) {
        message = text;
        if (show)
            UIFW::error(this, text);
        return false;
    };
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    // One tolerance, the host's length tolerance, serves the lengths, angles and percentages in
    // these rules. Cheap preconditions come first, and the later rules depend on them: the
    // thickness and port queries need the stock found here.
    const double t = Tolerance();
    if (!ROUTE_is_qtr3_active(CONTEXT_ask_work_part()))
        return fail(kSolverInactive);
    const tag_t stock = builder ? builder->GetStock() : NULL_TAG;
    if (stock == NULL_TAG)
        return fail(kNoStock);
    UString refusal;
    if (!Routing::IsStockValidForFoldPlacement(stock, &refusal))
        return fail(refusal);

    const double d = StockThickness(stock);
    const double a = m_foldRotationAngle->ask_value();
    const double b = m_bendAngle->ask_value();
    const double r = m_bendRadius->ask_value();
    // Both limits are widened or narrowed by the tolerance. With a tolerance of 0.01, rotations
    // from 0.01 to 90.01 pass, so 90 itself survives rounding while 0 is refused. The bend rule
    // below works the same way up to 180.
    if (a > t + 90.0 || a < t)
        return fail(kRotationOutOfRange);
    if (b <= t || b > t + 180.0)
        return fail(kBendOutOfRange);
    // The bend radius may not be smaller than the stock is thick. With a thickness of 2 and a
    // tolerance of 0.01, a radius of 1.995 passes and 1.9 is refused with 2 in the text.
    if (r < d - t) {
        char text[128];
        std::snprintf(text, sizeof text, kRadiusOutOfRange, d);
        return fail(UString(text));
    }

    // An edited fold ends here, since its location is locked. The rules below would otherwise test
    // a position on the path that the dialog never set for it.
    if (const tag_t fold = builder->GetEditFoldSeg(); fold != NULL_TAG)
        return CarriesStock(fold) ? true : fail(kNoStock);

    if (m_foldLocation->GetPath() == NULL_TAG)
        return fail(kNoSegment);
    const Routing::FoldLocation at = builder->AskLocation();
    if (at.segment == NULL_TAG)
        return fail(kNoSegment);
    if (ROUTE_is_fold_segment(at.segment))
        return fail(kOnFoldSegment);
    if (at.second != NULL_TAG && ROUTE_is_fold_segment(at.second))
        return fail(kBackToBack);
    if (HasCornerInfo(at.segment))
        return fail(kOnCorner);
    if (HasCornerInfo(at.second))
        return fail(kNextToCorner);
    // This percentage runs along the one segment, not the whole path. On a straight segment 0 and
    // 100 pass and 50 is refused; a segment that is not linear takes a fold at any point.
    if (Routing::IsSegmentLinear(at.segment) && std::abs(at.percentage - 100.0) > t &&
        std::abs(at.percentage) > t)
        return fail(kBetweenLinear);

    // This percentage runs along the whole path, so its ends are the stock's ends: 0 is matched
    // with the first port and 100 with the second. A fold at an end is refused only if that port
    // exists and is connected; a connected port at the far end does not matter.
    const double p = LocationPercentage();
    tag_t ports[2] = {NULL_TAG, NULL_TAG};
    ROUTE_stock_ask_stock_ports(stock, ports);
    if ((std::abs(p) <= t && ports[0] != NULL_TAG && ES_ROUTE_is_port_connected(ports[0])) ||
        (std::abs(p - 100.0) <= t && ports[1] != NULL_TAG && ES_ROUTE_is_port_connected(ports[1])))
        return fail(kAtConnector);
    if (p >= -t && p <= 100.0 + t)
        return true;
    return fail(kPercentageOutOfRange);
}

bool RouteSweptFoldUI::okay() {
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    // An edit needs no selected stock, because the stock selection is locked and the fold segment
    // stands in for it.
    if (!builder || (builder->GetEditFoldSeg() == NULL_TAG && SelectedStockObject() == NULL_TAG))
        return false;
    UString message;
    // The dialog's own rules run first, with their text shown, and the builder is asked only once
    // they pass. Either refusal removes the preview, so no outdated body stays on screen.
    if (!ValidateFold(message, true) || builder->Validate() != 0) {
        delete_preview();
        return false;
    }
    return true;
}

int RouteSweptFoldUI::on_apply() {
    // The path is released before the base class applies. While the block has no path,
    // ValidateFold refuses an insert for lack of a segment; here, a new stock pick through
    // TakeStockPick supplies one.
    m_foldLocation->SetPath(NULL_TAG);
    SetIsPathSetToNull(true);
    return UICOMP::on_apply();
}

void RouteSweptFoldUI::preview_body(int* count, tag_t** bodies) {
    UString message;
    // Validation is silent here, so drawing a preview does not raise an error dialog. On refusal,
    // count and bodies are left untouched.
    if (!ValidateFold(message, false))
        return;
    if (Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder())
        builder->Preview(count, bodies);
}

void RouteSweptFoldUI::PlaceFoldHandles() {
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    if (!builder)
        return;
    Axes axes;
    Math::Point3 origin;
    if (builder->GetEditFoldSeg() == NULL_TAG) {
        UString message;
        if (!ValidateFold(message, true)) {
            SetPreviewOn(false);
            return;
        }
        // The location gives a segment and a percentage along it, but the orientation query takes
        // a fraction, hence the factor 0.01: 25 percent becomes 0.25.
        const Routing::FoldLocation at = builder->AskLocation();
        HostTagArray segments;
        ROUTE_stock_ask_segments(builder->GetStock(), &segments.count, &segments.items);
        Math::Matrix3 frame;
        if (ROUTE_FindXformOrientationOnSegment(segments.count, segments.items, at.segment,
                                                at.percentage * 0.01, &frame, &origin) != 0)
            return;
        // Turning both x and z around is a half turn about y, so the axes keep their handedness.
        // The matrix is then rebuilt from these axes, so the builder and the handles share one
        // frame.
        axes = {-frame.rows[0], frame.rows[1], -frame.rows[2]};
        Math::Matrix3 rebuilt;
        MTX3_init_x_y_z(&axes.x, &axes.y, &axes.z, &rebuilt);
        // The builder gets the frame before the reverse flags and the start rotation are applied
        // below. Those are applied afresh on each call; storing the altered axes would make an
        // edit, which reads the frame back, apply them twice.
        builder->SetFoldOrientation(rebuilt);
        builder->SetFoldOrigin(origin);
    } else {
        const Math::Matrix3& frame = builder->GetFoldOrientation();
        axes = {frame.rows[0], frame.rows[1], frame.rows[2]};
        origin = builder->GetFoldOrigin();
    }
    const bool bendReversed = builder->IsBendReversed();
    const bool rotationReversed = builder->IsRotationReversed();
    if (bendReversed)
        axes.z = -axes.z;
    if (rotationReversed)
        axes.y = -axes.y;

    Math::Matrix3 turn;
    // The start rotation turns y and z about x and leaves x alone, so the fixed-segment arrow does
    // not move with it. The field holds degrees and the matrix routine is given radians: 90
    // becomes about 1.5708.
    MTX3_rot_about_axis(&axes.x, m_foldStartRotationAngle->ask_value() * kRadiansPerDegree, &turn);
    Math::Vector3 y1, z1;
    MTX3_vec_multiply(&axes.y, &turn, &y1);
    MTX3_vec_multiply(&axes.z, &turn, &z1);
    VEC3_unitize(&y1, kUnitTolerance, nullptr, &y1);
    VEC3_unitize(&z1, kUnitTolerance, nullptr, &z1);

    const auto showArrow = [&](UICOMP_direction* arrow, const Math::Vector3& direction) {
        arrow->set_origin_and_direction(origin, direction);
        arrow->SetWithHandle(true);
        arrow->set_handle_visibility(true, true);
    };
    showArrow(m_reverseFixedSegment, axes.x);
    showArrow(m_reverseBendAngle, z1);
    // A fold type whose fold line runs square across the stock keeps the reverse rotation arrow
    // locked and hidden: reversing a right angle changes nothing.
    if (IsSquareFoldTypeChosen()) {
        m_reverseFoldRotationAngle->set_origin_and_direction(origin, y1);
    } else {
        // Showing and unlocking again is needed because update hides and locks this arrow when a
        // square fold type is chosen. Without it, the arrow would stay hidden after switching to
        // another type.
        showArrow(m_reverseFoldRotationAngle, y1);
        m_reverseFoldRotationAngle->set_sensitivity(true);
    }

    // Flipping just one of y and z changes the handedness of the axes, while flipping both or
    // neither keeps it. In the first case the rotation handle takes the opposite of z1 and the
    // bend handle takes y1; in the second they take z1 and the opposite of y1. The angle handles
    // therefore follow both reverse flags.
    Math::Vector3 y2 = y1, z2 = z1;
    if (bendReversed != rotationReversed)
        z2 = -z1;
    else
        y2 = -y1;
    const double display = builder->GetDisplayValue();
    m_foldRotationAngle->set_handle(origin, axes.x, z2, display, true);
    m_bendAngle->set_handle(origin, axes.x, y2, display, true);
}

void RouteSweptFoldUI::UpdateLengthAdjustment() {
    UString message;
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    if (!builder || !ValidateFold(message, false))
        return;
    const double adjustment =
        builder->ComputeLengthAdjustment(builder->GetStock(), m_bendAngle->ask_value(),
                                         m_bendRadius->ask_value(), m_foldRotationAngle->ask_value());
    // The field is locked for the user, so it is opened for this one write and locked again at
    // once. If validation fails, the method returns earlier and the last value stays.
    m_lengthAdjustment->set_sensitivity(true);
    m_lengthAdjustment->set_value(adjustment, kQuietly);
    m_lengthAdjustment->set_sensitivity(false);
}

bool RouteSweptFoldUI::TakeStockPick(OM::UpdateResult& result) {
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    const tag_t selected = SelectedStockObject();
    // A cleared selection also clears the builder's stock. The result stays as it was, so the pick
    // alone triggers no refresh, yet update goes on to hear the other blocks.
    if (selected == NULL_TAG) {
        FoldBuilderJournal()->SetStock(builder, NULL_TAG);
        delete_preview();
        return true;
    }
    // A stock body (solid or facet body) stands for its stock, as the stock itself does.
    const int type = EntityTypeOf(selected);
    if (type != EntityType::Solid && type != EntityType::FacetBody && type != EntityType::Stock)
        return true;
    const tag_t stock = ROUTE_ask_object_stock(selected);
    if (stock == NULL_TAG)
        return false;
    UString refusal;
    // The check comes before SetStock, so a refused pick is taken out of the selection and this
    // method leaves the builder's stock alone.
    if (!Routing::IsStockValidForFoldPlacement(stock, &refusal)) {
        UIFW::error(this, refusal);
        SetPreviewOn(false);
        m_stockSelection->remove(selected);
        return false;
    }
    const double rotation = ROUTE_stock_ask_stock_rotation(stock);
    FoldBuilderJournal()->SetStock(builder, stock);
    // The path can be asked for only after SetStock above, because the builder derives it from its
    // stock. It becomes the curve along which the location percentage is measured.
    tag_t path = NULL_TAG;
    FoldBuilderJournal()->AskFoldPath(builder, &path);
    if (path == NULL_TAG) {
        UIFW::error(this, UString(nat110(kNoFoldPath)));
        SetPreviewOn(false);
        return false;
    }
    m_foldLocation->SetPath(path);
    for (UICOMP* block : std::initializer_list<UICOMP*>{m_foldLocation, m_defaultAnglesUI, m_bendRadius,
                                                        m_foldStartRotationAngle})
        block->set_sensitivity(true);
    // The stock's own rotation is the starting value for the fold's start rotation. The host gives
    // it in radians and the field shows degrees, so about 0.7854 appears as 45.
    m_foldStartRotationAngle->set_value(rotation * kDegreesPerRadian, kCorrected);
    // The angle fields open only under Custom. With a fold type chosen they stay locked, as update
    // leaves them, because their values come from the type.
    if (m_defaultAnglesUI->ask_value() == kCustom) {
        for (UICOMP_angular_dim* angle : {m_foldRotationAngle, m_bendAngle}) {
            angle->set_sensitivity(true);
            angle->create_handle(0.0, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, true);
        }
    }
    for (UICOMP_direction* arrow : {m_reverseFixedSegment, m_reverseFoldRotationAngle, m_reverseBendAngle})
        arrow->set_sensitivity(true);
    m_reverseFixedSegment->SetWithHandle(true);
    delete_preview();
    UString message;
    if (!ValidateFold(message, true)) {
        SetPreviewOn(false);
        return false;
    }
    result = 1;
    return true;
}

OM::UpdateResult RouteSweptFoldUI::update() {
    // Each update starts with the preview on. A failed check below turns it off until the next
    // update, so one refusal does not disable it for good.
    SetPreviewOn(true);
    OM::UpdateResult result = 0;
    Routing::RouteSweptFoldBuilder* builder = GetRouteSweptFoldBuilder();
    const double t = Tolerance();
    UString message;
    // Each block the framework reports changed is heard in turn: several may change in one update.
    if (ask_event(m_stockSelection) != 0 && !TakeStockPick(result))
        return result;
    if (ask_event(m_foldLocation) != 0) {
        if (m_foldLocation->GetLocationOption() == UICOMP_ON_PATH_THROUGH_POINT)
            ask_framework()->set_focus(m_foldLocation);
        // The lock on the fixed-segment arrow is lifted first, so moving from an end to somewhere
        // like 50 percent frees it again. At 0 it is flipped and locked, at 100 unflipped and
        // locked, as an end of the path leaves only one choice of side.
        const double p = LocationPercentage();
        m_reverseFixedSegment->set_sensitivity(true);
        if (!ValidateFold(message, true))
            SetPreviewOn(false);
        if (std::abs(p) <= t) {
            m_reverseFixedSegment->set_flipped(true);
            m_reverseFixedSegment->set_sensitivity(false);
        } else if (std::abs(p - 100.0) <= t) {
            m_reverseFixedSegment->set_flipped(false);
            m_reverseFixedSegment->set_sensitivity(false);
        }
        delete_preview();
        result = 1;
    }
    if (ask_event(m_reverseFixedSegment) != 0) {
        delete_preview();
        result = 1;
    }
    if (ask_event(m_defaultAnglesUI) != 0) {
        const int k = m_defaultAnglesUI->ask_value();
        if (k == kCustom) {
            m_foldRotationAngle->set_sensitivity(true);
            m_bendAngle->set_sensitivity(true);
        } else if (k > 0 && k <= GetNumFoldTypeRA()) {
            m_foldRotationAngle->set_sensitivity(false);
            m_bendAngle->set_sensitivity(false);
            // Entry k - 1 supplies both angles, and the two arrays must stay parallel. The angles
            // are written before okay runs, since ValidateFold reads them back from the fields.
            const double rotation = GetFoldTypeRAValue(k - 1);
            m_foldRotationAngle->set_value(rotation, kQuietly);
            m_bendAngle->set_value(GetFoldTypeBAValue(k - 1), kQuietly);
            if (IsSquareFoldTypeChosen()) {
                m_reverseFoldRotationAngle->set_sensitivity(false);
                m_reverseFoldRotationAngle->SetWithHandle(false);
                m_reverseFoldRotationAngle->set_handle_visibility(false, false);
            }
        }
        if (okay()) {
            delete_preview();
            result = 1;
        }
    }
    if (ask_event(m_foldRotationAngle) != 0) {
        const double v = m_foldRotationAngle->ask_value();
        // An angle outside the range does not ask for a refresh and keeps the existing preview:
        // 95, for instance, leaves the result as the earlier blocks set it. The bend angle below
        // is treated the same way with 180 as its limit.
        if (t < v && v < t + 90.0) {
            delete_preview();
            result = 1;
        }
    }
    if (ask_event(m_reverseFoldRotationAngle) != 0) {
        delete_preview();
        result = 1;
    }
    if (ask_event(m_bendAngle) != 0) {
        const double v = m_bendAngle->ask_value();
        if (t < v && v < t + 180.0) {
            delete_preview();
            result = 1;
        }
    }
    if (ask_event(m_reverseBendAngle) != 0) {
        delete_preview();
        result = 1;
    }
    if (ask_event(m_foldStartRotationAngle) != 0) {
        delete_preview();
        result = 1;
    }
    if (ask_event(m_bendRadius) != 0) {
        const double r = m_bendRadius->ask_value();
        delete_preview();
        const double d = StockThickness(builder ? builder->GetStock() : NULL_TAG);
        // The refresh is requested only with a known thickness and a radius that is large enough,
        // matching the radius rule of ValidateFold. The old preview is deleted in either case
        // because it shows the former radius.
        if (d > t && d - t < r)
            result = 1;
    }
    // The base class is consulted only if no block asked for a refresh. Should it answer 1, the
    // steps below run just as they do for a change handled here.
    if (result != 1)
        result = UICOMP::update();
    if (result == 1 && okay()) {
        if (builder && builder->GetEditFoldSeg() == NULL_TAG)
            builder->AskLocation();
        // okay has passed by now, so the handles and the length adjustment work from validated
        // values. The handles go first because on an insert they also give the builder its fold
        // frame, which should be current when preview is called.
        PlaceFoldHandles();
        UpdateLengthAdjustment();
        preview();
    }
    if (SelectedStockObject() != NULL_TAG)
        ask_framework()->set_focus(m_stockSelection);
    return result;
}

} // namespace Velt::RoutingUI
