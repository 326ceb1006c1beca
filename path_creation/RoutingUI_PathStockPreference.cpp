/*
 * Lets the user choose the stock a routed path carries and writes that choice into a path stock
 * builder, which the block is given or makes for itself. In the full variant a change in a child
 * field reaches update, which passes it to the builder; visibility, title and step status are then
 * read back from the builder, so it is the shared state. implement_init must attach the builder
 * first, and dialog_post_constructor later fills the fields and marks construction complete. The
 * reduced variant keeps one option list and hides it while the builder's status is non-zero.
 */
#include "RoutingUI_PathStockPreference.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/Curve.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "library/CharacteristicList.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Velt::RoutingUI {

namespace {

// Passed together with a line number wherever a builder is attached or a host error is caught, so
// that a failure names its place here.
constexpr const char* kStem = "RoutingUI_PathStockPreference";

} // namespace

// Null when no builder is attached or when it is of another type. CurrentMethod, step_status and
// UpdateBlockTitle allow for that; dialog_post_constructor and the size readers dereference the
// result and so need implement_init to have run.
Routing::PathStockBuilder* PathStockPreference::GetRoutingBuilder() {
    return dynamic_cast<Routing::PathStockBuilder*>(GetBuilder());
}

#ifdef VOXA_REDUCED_BUILD

namespace {

constexpr std::array<const char*, 3> kAssignStockOptions = {"None", "Default", "Start Object"};

} // namespace

// The block's builder is always one it makes itself, through the host's direct creation
// function; a linear path builder given as the init object takes it as its stock builder.
void PathStockPreference::implement_init(void* initObject) {
    tag_t made = NULL_TAG;
    const int status = JA_ROUTE_PART_TYPE_create_path_stock_builder(CONTEXT_ask_work_part(), &made);
    Routing::PathStockBuilder* builder = AttachCreatedBuilder<Routing::PathStockBuilder>(
        this, status, made, "PathStockBuilder", kStem, __LINE__);
    if (Routing::LinearPathBuilder* path = LinearPathBuilderOf(initObject))
        LinearPathBuilderJournal()->SetPathStockBuilder(path, builder);
    create_tree(false);
}

// Ends with a validation, so the list starts out shown or hidden according to the status of the
// builder that implement_init attached.
void PathStockPreference::set_default_configuration() {
    m_assignStock->set_title("Assign Stock");
    m_assignStock->set_options(kAssignStockOptions.data(), static_cast<int>(kAssignStockOptions.size()));
    set_title("Stock");
    set_with_group(true);
    ValidateSensitivity();
}

// The builder's status is the query that answers zero exactly while the choice can be honoured:
// it is non-zero only while "Default" finds no default stock or "Start Object" finds no stock on
// the path's start. Such a choice would lay nothing, so it is hidden and goes back to "None"
// (which the builder then holds); "None" always answers zero, so the next validation shows the
// choice again.
void PathStockPreference::ValidateSensitivity() {
    // A block without a builder is treated like a failed lookup: the list goes to "None" and is
    // hidden.
    const Routing::PathStockBuilder* builder = GetRoutingBuilder();
    const bool found = builder && builder->GetStatus() == 0;
    if (!found)
        m_assignStock->set_value(kAssignNone);
    if (m_assignStock->ask_visibility() != found)
        m_assignStock->set_visibility(found);
}

void PathStockPreference::InitCreate() {
    init(nullptr);
    post_init();
}

PathStockPreference* PathStockPreferenceFactory::Create() {
    return Glue::CreateWithFactory<PathStockPreference>(PathStockPreferenceClassId);
}

#else

namespace {

// Upper limit for the formatted title, terminating zero included, so at most 132 bytes of text are
// kept.
constexpr int kTitleBufferSize = 133;
// While this application is current, dialog_post_constructor hides the circular, rectangular and
// flat oval methods and LoadStockFromObject declines to load anything.
constexpr int kApplicationWithoutSizedStock = 84;
constexpr int kDimensionSetting = 1;
constexpr int kHandleStyle = 8;

// A text's position is its method's value: set_value(Circular) selects by position, so reordering
// the texts would make the list show one method while the builder holds another.
constexpr std::array<const char*, PathStockPreference::kMethodCount> kStockMethods = {
    "##616None",       "Preferred Stock", "Start Object",    "##28Circular",
    "##16Rectangular", "Flat Oval",       "Specified Stock", "Default Stock"};
// Must keep the order of kStockMethods, because SetSpecifyItemMode swaps one list for the other
// and hides the same positions again.
constexpr std::array<const char*, PathStockPreference::kMethodCount> kOverstockMethods = {
    "##617None",       "Preferred Overstock", "Start Object",        "##29Circular",
    "##17Rectangular", "Flat Oval",           "Specified Overstock", "Default Overstock"};

constexpr const char* kNoPartFile = "Routing:  Cannot find part file of stock.";
constexpr const char* kNoStartNode =
    "Routing:  Cannot determine type of stock for specify item. Dialog will not launch.";

// Valid positions run from 0 to kMethodCount - 1. The methods that take a position from outside
// test it here and silently ignore other values.
bool IsMethod(int index) { return index >= 0 && index < PathStockPreference::kMethodCount; }

// Changes to the builder's stock, such as its method, diameter, item kind or specified stock, go
// through this interface, while most values are read from the builder directly.
Routing::PathStockBuilderInterface* StockBuilders() {
    return JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
}

// A new list of the part-library preferences holding the characteristics.
void WriteNewList(const Routing::CharxMap& charx, HeldCharacteristicList& list) {
    NewCharacteristicList(list);
    WriteCharacteristicList(charx, list.Get());
}

// Looks the stock up; an ambiguous stock still counts as found, a missing part file as not
// found, and every other host error goes on to the framework.
bool StockDataFound(const Routing::CharxMap& charx, int line) {
    try {
        return ROUTE_FindStockData(&charx, true) != NULL_TAG;
    } catch (Error::Exception& failure) {
        // Puts the caller's line into the exception before its code is tested, so an error thrown
        // on below already points at the lookup that failed.
        failure.SetFileLine(kStem, line);
        if (failure.Code() == ROUTE_ERR_STOCK_AMBIGUOUS)
            return true;
        if (failure.Code() == ROUTE_ERR_NO_STOCK_PART_FILE)
            return false;
        throw;
    }
}

void ReportError(UICOMP* block, int code, const char* text) { UIFW::error(block, code, UString(text), true); }

// The legacy record of a remembered stock, freed on every way out.
struct LegacyRecord {
    int count = 0;
    PLIB_charx_s* charx = nullptr;
    LegacyRecord() = default;
    // A copy would hold the same array, and both destructors would free it.
    LegacyRecord(const LegacyRecord&) = delete;
    LegacyRecord& operator=(const LegacyRecord&) = delete;
    // The host's array free releases the entries' texts; the array is the host allocator's.
    ~LegacyRecord() {
        // The entries go first, since their texts are reached through the array that the next line
        // gives back.
        ROUTE_free_charx_array(count, charx);
        SM_free(charx);
    }
};

// Of the stock's segments the longest: a later segment replaces the one found so far only when
// it is longer by more than the margin. Null for a null stock or one without segments.
tag_t LongestSegmentOfStock(tag_t stock) {
    if (stock == NULL_TAG)
        return NULL_TAG;
    int count = 0;
    tag_t* segments = nullptr;
    ROUTE_stock_ask_segments(stock, &count, &segments);
    // Returns the array on every way out, including an exception from the length query.
    const std::unique_ptr<tag_t, void (*)(void*)> held(segments, &SM_free);
    tag_t longest = NULL_TAG;
    double longestLength = 0.0;
    for (int i = 0; i < count; ++i) {
        const double length = Routing::GetSegmentLength(segments[i]);
        // The first segment is taken whatever its length, so a stock with segments never yields
        // null. For lengths 10, 10 plus half the margin, and 12, the first is kept over the second
        // and the third then replaces it; among near-equal segments the earlier one wins.
        if (longest == NULL_TAG || length > longestLength + kMargin) {
            longest = segments[i];
            longestLength = length;
        }
    }
    return longest;
}

// The dimensions take the values of the builder's size expressions, as values the block does not
// check (event 0).
void ShowSizes(UICOMP_dim* width, tag_t widthExpression, UICOMP_dim* height, tag_t heightExpression) {
    for (auto [dimension, expression] :
         {std::pair{width, widthExpression}, std::pair{height, heightExpression}}) {
        double value = 0.0;
        EXP_ask_value_of_exp(expression, &value);
        dimension->set_value(value, 0);
    }
}

// The point of a curve at the middle of its parameter range, with its tangent and normal there.
void CurveMidPoint(tag_t curve, Math::Point3* point, Math::Vector3* tangent, Math::Vector3* normal) {
    // The middle is that of the parameter range, not of the arc length: limits 2 and 6 evaluate at
    // 4. On a curve with uneven parametrisation the point can therefore lie off the half-way
    // length. ShowOrientationHandles needs only the point and passes null for both vectors.
    EVC_p_t evaluator = nullptr;
    EVC_initialize(curve, &evaluator);
    // Frees the evaluator even if one of the queries below throws.
    const std::unique_ptr<EVC_evaluator_s, void (*)(EVC_p_t)> held(evaluator, &EVC_free);
    double limits[2] = {0.0, 0.0};
    EVC_ask_curve_limits(evaluator, limits);
    EVC_evaluate_unit_vectors(evaluator, (limits[0] + limits[1]) / 2.0, point, tangent, normal, nullptr);
}

// Writes the visibility only when it differs, so the repeated calls from ValidateSensitivity leave
// unchanged fields alone. A null block is skipped.
void ShowIf(UICOMP* block, bool visible) {
    if (block && block->ask_visibility() != visible)
        block->set_visibility(visible);
}

// The item kind the builder lays for an item mode of the block.
int BuilderItemKind(int itemMode) {
    switch (itemMode) {
    case kOverstockItemMode:
        return Routing::PathStockBuilder::OverstockItem;
    case kFillerItemMode:
        return Routing::PathStockBuilder::FillerItem;
    case kSpaceReservationItemMode:
        return Routing::PathStockBuilder::SpaceReservationItem;
    // Any mode not named above lays ordinary stock.
    default:
        return Routing::PathStockBuilder::StockItem;
    }
}

// The part-library item specification behind the specify button.
void RunStockSpecifyItem(Routing::PathStockBuilder* builder, int itemMode, UICOMP* block) {
    // Asks for a start node, runs the specification, checks that the chosen item can be found and
    // only then touches the builder. Each early return therefore leaves the previous stock in
    // place.
    UString startNode;
    GetReuseStartNodeName(itemMode, startNode);
    if (startNode.empty()) {
        ReportError(block, ROUTE_ERR_NO_STOCK_PART_FILE, kNoStartNode);
        return;
    }
    Routing::CharxMap item, attributes;
    // A false result ends quietly, whereas an empty or unknown item below is reported to the user.
    if (!RunSpecifyItem(startNode, item, attributes))
        return;
    if (item.empty()) {
        ReportError(block, ROUTE_ERR_NO_STOCK_PART_FILE, kNoPartFile);
        return;
    }
    if (!StockDataFound(item, __LINE__)) {
        ReportError(block, ROUTE_ERR_NO_STOCK_PART_FILE, kNoPartFile);
        return;
    }
    HeldCharacteristicList itemList, attributeList;
    WriteNewList(item, itemList);
    WriteNewList(attributes, attributeList);
    // The item list goes first and the attribute list second, matching the data and stock lists of
    // a picked object in update. Both are released only after the call has returned.
    StockBuilders()->SetSpecifiedStockFromLists(builder, itemList.Get(), attributeList.Get());
    itemList.Release();
    attributeList.Release();
}

} // namespace

// --- Stock carried by a picked object -----------------------------------------------------------

tag_t GetStockOfObject(tag_t object, int entityType) {
    // A solid is asked through its prototype, since the pick may be an occurrence, but a component
    // is asked as picked, because its stock belongs to the part occurrence. Everything else must
    // be a segment, and a prototype that is still an occurrence yields null.
    const tag_t prototype = OCC_is_occurrence(object) ? OCC_ask_prototype_of_occ(object) : object;
    if (entityType == EntityType::Solid)
        return ROUTE_ask_object_stock(prototype);
    if (entityType == EntityType::Component)
        return ROUTE_ask_part_occ_stock(object);
    if (!ROUTE_is_segment(prototype) || OCC_is_occurrence(prototype))
        return NULL_TAG;
    int count = 0;
    tag_t* stocks = nullptr;
    ES_ROUTE_ask_segment_stock(prototype, &count, &stocks);
    // Only an unambiguous answer counts: a segment with no stock or with two gives null. The tag
    // is copied out before the array is freed.
    const tag_t only = count == 1 ? stocks[0] : NULL_TAG;
    SM_free(stocks);
    return only;
}

// Uses the same lookup as the pick handler in update, so an object that passes the filter is one
// for which that handler finds a stock.
bool IsStockCarrier(tag_t candidate, int entityType) {
    return GetStockOfObject(candidate, entityType) != NULL_TAG;
}

// --- Creation and set-up ------------------------------------------------------------------------

void PathStockPreference::implement_init(void* initObject) {
    // The init object arrives untyped, so it must be null or a pointer to JAX_BUILDER itself; only
    // then can the dynamic casts tell a stock builder from a linear path builder.
    auto* given = static_cast<JAX_BUILDER*>(initObject);
    auto* builder = dynamic_cast<Routing::PathStockBuilder*>(given);
    if (!builder) {
        tag_t made = NULL_TAG;
        const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                               ->CreatePathStockBuilder(CONTEXT_ask_work_part(), &made);
        builder = AttachCreatedBuilder<Routing::PathStockBuilder>(this, status, made, "PathStockBuilder",
                                                                  kStem, __LINE__);
        // A path builder takes the new stock builder as its own. With a null init object this cast
        // also gives null and the new builder belongs to no path.
        if (auto* path = dynamic_cast<Routing::LinearPathBuilder*>(given))
            LinearPathBuilderJournal()->SetPathStockBuilder(path, builder);
    } else {
        SetBuilder(builder);
    }
    // Stays false while the fields are being set up; dialog_post_constructor, or
    // LoadStockFromObject, turns it to true.
    builder->SetBlockConstructionComplete(false);
    create_tree(false);
    // Comes after create_tree because it writes the title to the stock selection, a child block.
    UpdateBlockTitle();
}

void PathStockPreference::set_default_configuration() {
    m_assignStockMethod->set_title("##27Stock");
    m_assignStockMethod->set_options(kStockMethods.data(), kMethodCount);

    m_diameterValue->set_title("Diameter");
    m_rectangularWidth->set_title("Width");
    m_flatOvalWidth->set_title("Width");
    m_rectangularHeight->set_title("Height");
    m_flatOvalHeight->set_title("Height");
    // The casts give the braced list one element type, as the diameter, width and height fields
    // are not all declared alike.
    for (UICOMP_dim* length :
         {static_cast<UICOMP_dim*>(m_diameterValue), static_cast<UICOMP_dim*>(m_rectangularWidth),
          static_cast<UICOMP_dim*>(m_rectangularHeight), static_cast<UICOMP_dim*>(m_flatOvalWidth),
          static_cast<UICOMP_dim*>(m_flatOvalHeight)})
        length->SetDimensionStyle(kDimensionSetting);
    for (UICOMP_angular_dim* rotation : {m_rectangularRotation, m_flatOvalRotation}) {
        rotation->set_title("Rotation");
        UI::FW::SetLogicalProperty(rotation, "HasUnitsMenu", false);
    }

    m_specifyStockButton->set_title("Specify Stock");
    // Only a starting title: ValidateSensitivity at the end of this method calls UpdateBlockTitle,
    // which replaces it with the kind and name of the stock.
    set_title("##28Stock");
    set_with_group(true);

    m_stockSelection->set_icon("rt_stock");
    m_stockSelection->set_many(false);
    m_stockSelection->SetShowCount(false);
    // Nothing can be picked until UpdateStockSelectionFilter enables types, which it does for the
    // specified-stock method alone.
    SEL_disable_all_types(m_stockSelection->ask_filter());

    // Only the two rotations go into the collapsible group. The widths and heights stay outside it
    // and remain in view while it is collapsed.
    m_stockGroup->AddMember(m_rectangularRotation);
    m_stockGroup->AddMember(m_flatOvalRotation);
    UI::FW::SetStringProperty(m_stockGroup, "Title", "##43Orientation");
    m_stockGroup->SetExpanded(false);

    ValidateSensitivity();
}

// Reads the method from the builder, not from the option list, so a value set on the list counts
// here only once the builder holds it. Without a builder the answer is NoStock.
int PathStockPreference::CurrentMethod() {
    const Routing::PathStockBuilder* builder = GetRoutingBuilder();
    return builder ? builder->GetAssignMethod() : NoStock;
}

// Shows the fields of the current method and hides the others. For FlatOval the group and the flat
// oval width, height and rotation appear, while the diameter, the rectangular fields and the
// specify button disappear. The title follows last because its wording depends on the method too.
void PathStockPreference::ValidateSensitivity() {
    const int m = CurrentMethod();
    ShowIf(m_diameterValue, m == Circular);
    ShowIf(m_stockGroup, m == Rectangular || m == FlatOval);
    for (UICOMP* field : {static_cast<UICOMP*>(m_rectangularWidth), static_cast<UICOMP*>(m_rectangularHeight),
                          static_cast<UICOMP*>(m_rectangularRotation)})
        ShowIf(field, m == Rectangular);
    for (UICOMP* field : {static_cast<UICOMP*>(m_flatOvalWidth), static_cast<UICOMP*>(m_flatOvalHeight),
                          static_cast<UICOMP*>(m_flatOvalRotation)})
        ShowIf(field, m == FlatOval);
    ShowIf(m_specifyStockButton, m == SpecifiedStock);
    UpdateBlockTitle();
}

// A required stock takes the "None" entry out of the list and makes step_status answer REQUIRED
// until a stock is chosen. Passing false changes the flag only; the entry's visibility is left as
// it is.
void PathStockPreference::SetRequireStockSelection(bool required) {
    SetRequireStockSelectionValue(required);
    if (required)
        HideAssignStockMethod(NoStock);
}

void PathStockPreference::SetSpecifyItemMode(int itemKind) {
    SetSpecifyItemModeValue(itemKind);
    if (itemKind == kOverstockItemMode) {
        m_assignStockMethod->set_title("Overstock");
        // Remembers which positions the owner has already hidden, because the new texts are set
        // for the whole list. If position 0 was hidden, "##617None" is hidden after the swap just
        // as "##616None" was before it.
        std::vector<int> hidden;
        for (int i = 0; i < m_assignStockMethod->ask_num_options(); ++i) {
            if (!m_assignStockMethod->ask_option_visibility(i))
                hidden.push_back(i);
        }
        m_assignStockMethod->set_options(kOverstockMethods.data(), kMethodCount);
        m_specifyStockButton->set_title("Specify Overstock");
        m_stockSelection->set_icon("tape");
        for (int index : hidden)
            HideAssignStockMethod(index);
        ValidateSensitivity();
    }
    // Runs for each item mode, not just overstock, since the builder has to know which kind of
    // item it lays.
    StockBuilders()->SetItemKind(GetRoutingBuilder(), BuilderItemKind(itemKind));
}

void PathStockPreference::HideAssignStockMethod(int index) {
    if (IsMethod(index))
        m_assignStockMethod->set_option_visibility(index, false);
}

void PathStockPreference::SetAssignStockMethodSensitivity(int index, bool sensitive) {
    if (IsMethod(index))
        m_assignStockMethod->set_option_sensitivity(index, sensitive);
}

// Setting the value is followed by a report under the caller's event, the kind of event the method
// branch of update looks for. That branch then renews the filter and, for Circular, the diameter.
void PathStockPreference::SelectAssignStockMethod(int index, int event) {
    if (!IsMethod(index))
        return;
    m_assignStockMethod->set_value(index);
    changed(m_assignStockMethod, event);
}

// --- Title ---------------------------------------------------------------------------------------

void PathStockPreference::UpdateBlockTitle() {
    Routing::PathStockBuilder* builder = GetRoutingBuilder();
    const UString name = builder ? builder->GetStockDisplayName() : UString();
    int kind = Routing::PathStockBuilder::StockItem;
    StockBuilders()->AskStockKind(builder, &kind);
    const int m = CurrentMethod();
    const char* format = "Stock : %s";
    // A sized method outranks the overstock mode: an overstock block set to Circular reads "Space
    // Reservation : ...", and "Overstock : ..." appears only for the methods without entered
    // sizes.
    if (kind == Routing::PathStockBuilder::SpaceReservationItem || m == Circular || m == Rectangular ||
        m == FlatOval)
        format = "Space Reservation : %s";
    else if (IsOverstockMode())
        format = "Overstock : %s";

    // The converted name is memory of the host's allocator, so it is given back with SM_free once
    // the title is formatted.
    const std::unique_ptr<char, void (*)(void*)> localName(name.to_locale(), &SM_free);
    char title[kTitleBufferSize];
    STR_snprintf(title, kTitleBufferSize, nat110(format), nat110(localName.get()));
    m_stockSelection->set_label(UString(title));
    set_title(UString(title));
    // step_status ignores its argument, so null will do. The selection is told only of a satisfied
    // step; the required and optional states are not passed on here.
    if (step_status(nullptr) == UIFW_STEP_STATUS_SATISFIED)
        m_stockSelection->SetSelectionOptionsStepStatus(UIFW_STEP_STATUS_SATISFIED);
}

// --- After the owner's set-up --------------------------------------------------------------------

void PathStockPreference::dialog_post_constructor() {
    // Brings the fields into line with whatever the builder holds once the owner has finished its
    // own settings. It uses the builder without a null test, so one must be attached by now.
    UICOMP::dialog_post_constructor();
    Routing::PathStockBuilder* builder = GetRoutingBuilder();
    UpdateStockSelectionFilter();
    const int m = CurrentMethod();
    if (m == Circular) {
        double d = 0.0;
        const tag_t selected = builder->GetSelectedStock();
        const tag_t onSegment = builder->GetStockOnSelectedSegment();
        // The diameter is sought in three places: the selected stock, the stock on the selected
        // segment, then the value already in the field. With no selected stock and a segment stock
        // of 25, d becomes 25.
        if (selected == NULL_TAG || !ROUTE_ask_stock_dia(selected, &d)) {
            if (onSegment == NULL_TAG || !ROUTE_ask_stock_dia(onSegment, &d))
                d = GetDiameter();
        }
        // Field and builder receive the same diameter, and a value of practically zero is written
        // to neither.
        if (d > kMargin) {
            SetDiameter(d);
            StockBuilders()->SetCircularDiameter(builder, d);
        }
    } else if (m == Rectangular || m == FlatOval) {
        // The handles are placed on the longest segment of the selected stock; without one the
        // call returns at once and no handles appear.
        ShowOrientationHandles(LongestSegmentOfStock(builder->GetSelectedStock()));
        // Set before the sizes are shown, because those are read back from the builder's
        // expressions. Both shapes are filled although only one is visible.
        StockBuilders()->SetAssignMethod(builder, m);
        ShowRectangularSizes();
        // A stock already chosen in the builder wins; the remembered title and name are used only
        // when there is none.
        ShowFlatOvalSizes();
    } else if (m == SpecifiedStock && builder->GetChosenStockCharacteristics().empty()) {
        RestoreRememberedStock();
    }
    if (APP_is_current_application(kApplicationWithoutSizedStock)) {
        HideAssignStockMethod(Circular);
        HideAssignStockMethod(Rectangular);
        HideAssignStockMethod(FlatOval);
    }
    ValidateSensitivity();
    // Follows the last field set-up, so the builder learns that construction is complete only once
    // the values above are in place.
    builder->SetBlockConstructionComplete(true);
    ReportMissingStock();
}

void PathStockPreference::ShowRectangularSizes() {
    const Routing::PathStockBuilder* builder = GetRoutingBuilder();
    ShowSizes(m_rectangularWidth, builder->GetRectangularWidth(), m_rectangularHeight,
              builder->GetRectangularHeight());
}

void PathStockPreference::ShowFlatOvalSizes() {
    const Routing::PathStockBuilder* builder = GetRoutingBuilder();
    ShowSizes(m_flatOvalWidth, builder->GetFlatOvalWidth(), m_flatOvalHeight, builder->GetFlatOvalHeight());
}

// Turns the stored title and name into characteristics by way of the host's legacy record and
// gives them to the builder.
void PathStockPreference::RestoreRememberedStock() {
    Routing::PathStockBuilder* builder = GetRoutingBuilder();
    LegacyRecord record;
    builder->AskLegacyCharx(GetSpecifiedStockTitle(), GetSpecifiedStockName(), &record.count, &record.charx);
    Routing::CharxMap charx;
    Routing::Routing_CopyLegacyCharxToCharxMap(record.count, record.charx, &charx, false);
    // A remembered stock that can no longer be found is dropped without a message, and the builder
    // keeps its empty choice.
    if (charx.empty() || !StockDataFound(charx, __LINE__))
        return;
    HeldCharacteristicList list;
    WriteNewList(charx, list);
    StockBuilders()->SetSpecifiedStockFromList(builder, list.Get());
    list.Release();
}

// Reports just the one status that says the chosen method has no stock. NoStock is left out, since
// having none is then intended.
void PathStockPreference::ReportMissingStock() {
    const Routing::PathStockBuilder* builder = GetRoutingBuilder();
    if (CurrentMethod() != NoStock && builder && builder->GetStatus() == ROUTE_ERR_NO_STOCK_FOR_METHOD)
        UIFW::error(this, ROUTE_ERR_NO_STOCK_FOR_METHOD, UString(), true);
}

// --- Changes ----------------------------------------------------------------------------------

OM::UpdateResult PathStockPreference::update() {
    // Handles each child that reported an event, in a fixed order, then refreshes visibility and
    // messages once from the builder's final state, and last tells the owner.
    Routing::PathStockBuilder* builder = GetRoutingBuilder();
    Routing::PathStockBuilderInterface* stockBuilders = StockBuilders();
    const auto reported = [this](const UICOMP* child) { return ask_event(child) != 0; };
    // Hands the builder the method it already has, after a size or rotation changed. The new value
    // itself is not an argument of the call.
    const auto reapply = [&] { stockBuilders->SetAssignMethod(builder, CurrentMethod()); };
    const std::vector<UICOMP*> children = ask_children();
    // Settled before the handlers run, because they clear the selection and rewrite rotations, and
    // the owner's notice must not depend on what that does to the children's events.
    const bool childChanged = std::any_of(children.begin(), children.end(), reported);

    if (reported(m_specifyStockButton))
        RunStockSpecifyItem(builder, m_specifyItemMode, this);
    if (reported(m_stockSelection)) {
        tag_t picked = NULL_TAG;
        int gesture = 0;
        m_stockSelection->ask_last(&picked, &gesture);
        // Only an object pick is turned into a stock; any other gesture goes straight to the
        // clearing below.
        if (gesture == UIFW_GESTURE_OBJECT) {
            int type = 0;
            RM_ask_entity_type(picked, &type);
            const tag_t stock = GetStockOfObject(picked, type);
            const tag_t data = Routing::GetStockData(stock);
            // Without stock data the user is told and the builder keeps its former stock.
            if (data == NULL_TAG) {
                ReportError(this, ROUTE_ERR_NO_STOCK_PART_FILE, kNoPartFile);
            } else {
                auto* characteristics =
                    JAM::GetInterface<Routing::ICharacteristicInterface>("Routing.ICharacteristic");
                HeldCharacteristicList dataList, stockList;
                characteristics->GetCharacteristicList(data, dataList.Out());
                characteristics->GetCharacteristicList(stock, stockList.Out());
                stockBuilders->SetSpecifiedStockFromLists(builder, dataList.Get(), stockList.Get());
                dataList.Release();
                stockList.Release();
            }
        }
        // Emptied after every reported event, successful or not. The selection only serves for
        // picking; the chosen stock lives in the builder and shows in the title.
        m_stockSelection->remove_all();
        m_stockSelection->clear_last();
    }
    if (reported(m_diameterValue))
        stockBuilders->SetCircularDiameter(builder, GetDiameter());
    if (reported(m_rectangularHeight) || reported(m_rectangularWidth))
        reapply();
    if (reported(m_flatOvalHeight) || reported(m_flatOvalWidth))
        reapply();
    for (UICOMP_angular_dim* rotation : {m_rectangularRotation, m_flatOvalRotation}) {
        if (!reported(rotation))
            continue;
        // The angle is brought into the host's range before the method is applied again, so field
        // and builder do not work with different turns. The Quiet event marks this as the block's
        // own correction.
        rotation->set_value(ROUTE_range_angle(rotation->ask_value(), ROUTE_ANGLE_DEGREES), UIEvent::Quiet);
        reapply();
    }
    if (reported(m_assignStockMethod)) {
        // Which objects may be picked depends on the method, so the filter is renewed first. For
        // Circular the builder is also given the diameter standing in the field.
        UpdateStockSelectionFilter();
        if (CurrentMethod() == Circular)
            stockBuilders->SetCircularDiameter(builder, GetDiameter());
    }
    ValidateSensitivity();
    ReportMissingStock();
    // The framework tells a child's change only to this block: its owner learns of a stock
    // chosen, picked or sized here only from this block's own report (the Overstock dialog checks
    // the part chosen after the picks).
    if (childChanged && ask_parent())
        changed(this, 2);
    return OM::UpdateResult(1);
}

// Judges a dimension's new value before it is taken: true accepts it, false refuses it after a
// message. Calls without an observer or value, and observers of other fields, are accepted.
bool PathStockPreference::value_changed(UIFW_double_observer* observer, const double* values, int count,
                                        int event) {
    if (!observer || !values || count < 1)
        return true;
    // Sizes are compared with the length tolerance instead of zero, so a value below it is refused
    // as though it were zero.
    const double t = ROUTE_ask_length_tolerance();
    const double v = values[0];
    const auto refuse = [this](const char* text) {
        UIFW::error(this, UString(text));
        return false;
    };
    if (observer == m_diameterValue->ask_observer())
        return v < t ? refuse("The diameter must be greater than 0.") : true;
    if (observer == m_rectangularHeight->ask_observer() || observer == m_rectangularWidth->ask_observer())
        return v < t ? refuse("The Height and Width must be greater than 0.") : true;
    const char* const widthOverHeight = "The Width must be greater than Height.";
    if (observer == m_flatOvalHeight->ask_observer()) {
        if (v < t)
            return refuse("The Height must be greater than 0.");
        const double w = m_flatOvalWidth->ask_value();
        // A width not above the tolerance counts as not yet entered and does not block the height.
        // With tolerance 0.01 and width 20, a height of 15 passes, while 20 is refused because 20
        // is less than 20.01.
        if (event == 2)
            return w >= v + t || w <= t ? true : refuse(widthOverHeight);
        // Event 1 doubles the incoming height before comparing: against width 20 and tolerance
        // 0.01, 9 passes with 18.01 and 10 is refused with 20.01. Events other than 1 and 2 meet
        // only the tolerance test.
        if (event == 1)
            return w >= 2 * v + t ? true : refuse(widthOverHeight);
        return true;
    }
    if (observer == m_flatOvalWidth->ask_observer()) {
        if (v < t)
            return refuse("The Width must be greater than 0.");
        const double h = m_flatOvalHeight->ask_value();
        // No exception for an unset height is needed: with height 0 the test becomes v >= t, which
        // has already been met.
        if (event == 2)
            return v >= h + t ? true : refuse(widthOverHeight);
        // Here the incoming width is doubled: against height 10 and tolerance 0.01, a width of 6
        // passes as 12, though event 2 would refuse it.
        if (event == 1)
            return 2 * v >= h + t ? true : refuse(widthOverHeight);
        return true;
    }
    return true;
}

int PathStockPreference::step_status(UICOMP*) {
    const Routing::PathStockBuilder* builder = GetRoutingBuilder();
    if (builder) {
        // The default method is satisfied by the builder's list of default stocks, since nothing
        // is chosen by hand; the other methods need chosen characteristics. Without a builder only
        // the required or optional answer remains.
        const bool chosen = CurrentMethod() == DefaultStock
                                ? !builder->GetDefaultStocks().empty()
                                : !builder->GetChosenStockCharacteristics().empty();
        if (chosen)
            return UIFW_STEP_STATUS_SATISFIED;
    }
    return m_requireStockSelection ? UIFW_STEP_STATUS_REQUIRED : UIFW_STEP_STATUS_OPTIONAL;
}

// --- Fields ---------------------------------------------------------------------------------

void PathStockPreference::UpdateStockSelectionFilter() {
    SEL_filter_s* filter = m_stockSelection->ask_filter();
    // Starts from nothing, so types enabled for an earlier method do not linger. For methods other
    // than the specified stock it stops there and removes the callback as well.
    SEL_disable_all_types(filter);
    if (CurrentMethod() != SpecifiedStock) {
        m_stockSelection->set_filter_callback(nullptr);
        return;
    }
    const int types[] = {EntityType::Component};
    SEL_enable_rm_types(filter, 1, types);
    const SEL_filter_triple_s triples[] = {
        {0, 0, EntityDetail::LineSegment}, {0, 0, EntityDetail::ArcSegment}, {EntityType::Solid, 0, 0}};
    SEL_enable_filter_triples(filter, 3, triples);
    // The types admit components, line and arc segments and solids in general; the callback then
    // turns away those that carry no stock.
    m_stockSelection->set_filter_callback(&IsStockCarrier);
}

// The handle starts at the curve's mid-parameter point and runs along the normal there, which puts
// it across the curve.
void PathStockPreference::PositionDiameterHandle(tag_t curve) {
    Math::Point3 point;
    Math::Vector3 tangent, normal;
    CurveMidPoint(curve, &point, &tangent, &normal);
    m_diameterValue->create_handle(point, normal);
}

double PathStockPreference::GetDiameter() { return m_diameterValue->ask_value(); }

// Written with event 2, unlike the event 0 used when sizes are merely shown from the builder.
void PathStockPreference::SetDiameter(double diameter) { m_diameterValue->set_value(diameter, 2); }

void PathStockPreference::SetDiameterHandleVisibility(bool visible) {
    m_diameterValue->set_handle_visibility(visible, visible);
}

double PathStockPreference::GetRectangularRotation() { return m_rectangularRotation->ask_value(); }

double PathStockPreference::GetFlatOvalRotation() { return m_flatOvalRotation->ask_value(); }

void PathStockPreference::SetOrientationGroupExpanded(bool expanded) { m_stockGroup->SetExpanded(expanded); }

// Builds a frame from the segment's direction and an up vector, turns it by the rotation field and
// hangs the size handles on the turned axes. A null segment, or a method other than the two
// shapes, creates no handles.
void PathStockPreference::ShowOrientationHandles(tag_t segment) {
    if (segment == NULL_TAG)
        return;
    const double t = ROUTE_ask_length_tolerance();
    Math::Point3 start;
    Math::Vector3 d;
    double parameter = 0.0;
    ROUTE_ask_segment_end_props(segment, 0, &start, &d, &parameter);
    VEC3_unitize(&d, t, nullptr, &d);
    // The direction is reversed when end 0 lies at parameter zero. The up vector, the cross
    // product and the rotation axis all come from d, so changing this would also reverse the sense
    // of the rotation.
    if (std::fabs(parameter) <= kMargin)
        d = -d;
    Math::Vector3 u;
    ROUTE_compute_port_up_vector(&d, &u);
    VEC3_unitize(&u, 0.0, nullptr, &u);
    Math::Point3 middle;
    CurveMidPoint(segment, &middle, nullptr, nullptr);

    const int m = CurrentMethod();
    if (m != Rectangular && m != FlatOval)
        return;
    UICOMP_linear_dim* width = m == Rectangular ? m_rectangularWidth : m_flatOvalWidth;
    UICOMP_linear_dim* height = m == Rectangular ? m_rectangularHeight : m_flatOvalHeight;
    UICOMP_angular_dim* rotation = m == Rectangular ? m_rectangularRotation : m_flatOvalRotation;

    Math::Matrix3 r;
    // The field holds degrees, while the matrix is built from radians.
    MTX3_rot_about_axis(&d, rotation->ask_value() * Math::DegreesToRadians, &r);
    // With d (0,0,1), u (0,1,0) and no rotation, this gives (1,0,0): on a line the height handle
    // then points along y and the width handle along x.
    const Math::Vector3 across = Math::Cross(u, d);
    Math::Vector3 a, b;
    MTX3_vec_multiply(&u, &r, &a);
    MTX3_vec_multiply(&across, &r, &b);
    int type = 0;
    RM_ask_entity_type(segment, &type);
    // On a spline the two axes change places: the width follows the turned up vector and the
    // height the cross direction.
    if (type == EntityType::Spline) {
        width->create_handle(middle, a);
        height->create_handle(middle, b);
    } else {
        height->create_handle(middle, a);
        width->create_handle(middle, b);
    }
    // The rotation handle sits at end 0 of the segment, apart from the two size handles in the
    // middle.
    rotation->set_handle(start, d, u, 1.0, true);
    for (UICOMP_dim* handle : {static_cast<UICOMP_dim*>(rotation), static_cast<UICOMP_dim*>(height),
                               static_cast<UICOMP_dim*>(width)}) {
        handle->set_handle_style(kHandleStyle);
        handle->set_handle_visibility(true, true);
    }
}

// Takes over the stock of an object and returns true only if a sized method came with usable
// sizes. False can therefore also mean that a stock without entered sizes was loaded.
bool PathStockPreference::LoadStockFromObject(tag_t object) {
    if (object == NULL_TAG || APP_is_current_application(kApplicationWithoutSizedStock))
        return false;
    Routing::PathStockBuilder* builder = GetRoutingBuilder();
    Routing::PathStockBuilderInterface* stockBuilders = StockBuilders();
    stockBuilders->LoadStockFromObject(builder, object);
    stockBuilders->SetAssignMethod(builder, builder->GetAssignMethod());
    UpdateStockSelectionFilter();
    bool sized = false;
    switch (CurrentMethod()) {
    case Circular: {
        // The list is set to match the method the builder took from the object; the branches below
        // do the same for their shapes.
        m_assignStockMethod->set_value(Circular);
        double d = 0.0;
        stockBuilders->AskCircularDiameter(builder, &d);
        // A diameter of practically zero leaves field and builder alone, and the result stays
        // false.
        if (d > kMargin) {
            m_diameterValue->set_value(d, 0);
            stockBuilders->SetCircularDiameter(builder, d);
            sized = true;
        }
        break;
    }
    case Rectangular:
        m_assignStockMethod->set_value(Rectangular);
        ShowRectangularSizes();
        sized = true;
        break;
    case FlatOval:
        m_assignStockMethod->set_value(FlatOval);
        ShowFlatOvalSizes();
        sized = true;
        break;
    default:
        break;
    }
    ValidateSensitivity();
    // Marks construction complete here too, so a load ends the set-up phase that implement_init
    // opened, whichever method was loaded.
    builder->SetBlockConstructionComplete(true);
    return sized;
}

// --- Properties and the end ---------------------------------------------------------------------

void PathStockPreference::implement_ask_properties(UI::FW::PropertyList& properties) {
    // Title and name are worked out from the builder's chosen characteristics, not from the stored
    // texts. Without a builder both entries are still added, but empty.
    Routing::PathStockBuilder* builder = GetRoutingBuilder();
    UString title, name;
    if (builder)
        builder->AskTitleAndName(builder->GetChosenStockCharacteristics(), &title, &name);
    // What the block derives from its stock replaces what was merely stored under these names.
    std::erase_if(properties, [](const UI::FW::Property& p) {
        return p.privateName == UString("StockTitle") || p.privateName == UString("StockName");
    });
    properties.push_back({UString("StockTitle"), title, PathStockPreferenceClassId, 4});
    properties.push_back({UString("StockName"), name, PathStockPreferenceClassId, 4});
}

// The counterpart of the two entries above: the texts kept here are what RestoreRememberedStock
// later uses to find the stock again. A value that is not text, or another property name, is
// ignored.
void PathStockPreference::implement_set_property(const UI::FW::Property& property) {
    const UString* text = std::get_if<UString>(&property.value);
    if (!text)
        return;
    if (property.privateName == UString("StockTitle"))
        SetSpecifiedStockTitle(*text);
    else if (property.privateName == UString("StockName"))
        SetSpecifiedStockName(*text);
}

// Clears the texts that RestoreRememberedStock reads. implement_ask_properties is unaffected,
// since it derives its answer from the builder.
void PathStockPreference::implement_destroy() {
    SetSpecifiedStockTitle(UString());
    SetSpecifiedStockName(UString());
}

#endif

} // namespace Velt::RoutingUI
