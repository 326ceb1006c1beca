/*
 * Runs a dialog that sizes a duct from flow and cross-section values, any of which the user may
 * lock. implement_init creates the builder, and the configuration methods then title, group and
 * constrain the blocks. Later changes arrive in update, which takes one changed block at a time
 * and loads attributes from the selected segments, runs a builder operation or recalculates. A
 * recalculation gathers the fields into a DuctSizeRecord, lets the builder work on it and writes
 * the record back to the unlocked fields. The builder's shape decides which fields are visible,
 * which are written and which combinations of locks are refused.
 */
#include "RoutingUI_DuctSizeCalculator.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/SMFormat.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "routing/DuctSizeCalculatorBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace Velt::RoutingUI {

namespace {

using Routing::DuctSizeRecord;
using Routing::DuctSizeValue;

constexpr const char* kStem = "RoutingUI_DuctSizeCalculator";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 83;
constexpr int kInchPart = 1;
constexpr int kLockErrorCode = -1;
constexpr int kToolbarToggleMask = 1180312;
constexpr int kFlowRateDimensionality = 36;
constexpr int kVelocityDimensionality = 8;
constexpr int kAreaDimensionality = 1;

constexpr const char* kOverConstrained =
    "Cannot calculate duct or flow parameters. Change the lock on the expressions.";
constexpr const char* kNoValidValues = "Cannot calculate valid values given the current input values.";
constexpr const char* kCalculationMissing = "Duct Size Calculator plugin not found.";
constexpr const char* kAttributesMissing = "GetSegmentAttributes Plug-In not found.";
constexpr const char* kAttributesDiffer =
    "The Flow attributes of the selected segments are not equal, clicking "
    "OK will apply only the flow attribute of the first segment selected.";
constexpr const char* kCreateStockMissing = "Create Stock on Segments Plug-In not found.";
constexpr const char* kDisplayMissing = "Display  on Segments Plug-In not found.";

// Asked anew on each call, so the wording of the titles follows the work part of the moment.
bool InchPart() { return PART_ask_units(CONTEXT_ask_work_part()) == kInchPart; }

void SetTitle(UICOMP* block, const char* title) {
    UI::FW::SetStringProperty(block, "Title", UString(nat110(title)));
}

// A value field the user may lock, starting unlocked.
void MakeLockable(UICOMP* field) {
    UI::FW::SetLogicalProperty(field, "UserLockable", true);
    UI::FW::SetLogicalProperty(field, "UserLocked", false);
}

// The value fields come in two kinds, dimension blocks and double blocks. A field that is not a
// UICOMP_dim is taken for a UICOMP_double without a check, so pass no other kind of block here or
// to ShowValue.
double ValueOf(const UICOMP* field) {
    if (const auto* dimension = dynamic_cast<const UICOMP_dim*>(field))
        return dimension->ask_value();
    return static_cast<const UICOMP_double*>(field)->ask_value();
}

// Both branches pass UIEvent::Quiet, unlike the shape block in update, whose new value is
// announced with UIEvent::Changed on purpose.
void ShowValue(UICOMP* field, double value) {
    if (auto* dimension = dynamic_cast<UICOMP_dim*>(field))
        dimension->set_value(value, UIEvent::Quiet);
    else
        static_cast<UICOMP_double*>(field)->set_value(value, UIEvent::Quiet);
}

// The cast is unchecked: the field must be a UICOMP_widget.
bool Locked(const UICOMP* field) { return static_cast<const UICOMP_widget*>(field)->IsUserLocked(); }

} // namespace

// --- Builder ----------------------------------------------------------------------------------

Routing::DuctSizeCalculatorBuilder* DuctSizeCalculator::GetRoutingBuilder() {
    // Null when the dialog holds no builder or one of another type. The methods below use the
    // result directly, so they need implement_init to have attached the builder first.
    return dynamic_cast<Routing::DuctSizeCalculatorBuilder*>(GetBuilder());
}

void DuctSizeCalculator::Tell(const char* text) {
    UIFW_ask_uifw()->DisplayMessage(UString(nat110(text)), false);
}

// --- Start ------------------------------------------------------------------------------------

void DuctSizeCalculator::implement_init(void*) {
    HostTagArray preselected;
    // The pointer is untyped, so the cast holds only if the caller of SetInitializationData passed
    // a std::set of tags. Null means that nothing was preselected.
    if (auto* given = static_cast<std::set<tag_t>*>(m_preselObjects)) {
        CopyTagSetToArray(*given, &preselected.count, &preselected.items);
        // The tags are copied before this empties the caller's own set, so a second start from the
        // same set finds no preselection.
        given->clear();
    }
    tag_t builderTag = NULL_TAG;
    const int status = RouteManagerJournal()->CreateDuctSizeCalculatorBuilder(
        CONTEXT_ask_work_part(), preselected.count, preselected.items, &builderTag);
    // The status is not tested here; it goes along with the tag, and the stem and line say where
    // an error is reported.
    AttachCreatedBuilder<Routing::DuctSizeCalculatorBuilder>(
        this, status, builderTag, "DuctSizeCalculatorBuilder", kStem, kCreateBuilderLine);
    create_tree(false);
}

// The set is read and emptied later, in implement_init, so this call must come before it and the
// set must live until then.
void DuctSizeCalculator::SetInitializationData(void* data) { SetPreselObjects(data); }

void DuctSizeCalculator::set_default_configuration() {
    set_title("Duct Size Calculator");

    m_segmentSelectionGroup->AddMember(m_routeObjectCollector);
    // The element type is spelled out so that blocks of different types convert to the one pointer
    // type the loop works with.
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_volumeFlowRateExp, m_velocityExp, m_frictionLoss, m_velocityHead})
        m_flowAttributesGroup->AddMember(member);
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_ductShape, m_ductWidthExp, m_ductHeightExp, m_ductAspectRatioExp,
                                        m_ductDiameterExp, m_ductEqvalentDiameterExp, m_ductAreaExp})
        m_ductParametersGroup->AddMember(member);
    m_outputGroup->AddMember(m_isCreateSpaceReservationEnabled);
    m_outputGroup->AddMember(m_isDisplayFlowParamsEnabled);

    UI::FW::SetStringProperty(m_routeObjectCollector, "Cue", "Select Segment(s) to Assign Flow Attributes");
    UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Cue",
                              "Select Segment(s) to Assign Flow Attributes");
    UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Tooltip", "Select Segments");
    m_routeObjectCollector->SetRouteTypes(Routing::RouteTypeSegments);
    m_routeObjectCollector->SetSelectionScope(SelectionScope::WorkPart);
    m_routeObjectCollector->SetSelectionMethod(RouteMethodStandard);
    // The collector may have no selection component to give; its options are then left as they
    // are.
    if (SelectionIntent* component = m_routeObjectCollector->GetRoutingObjects()) {
        component->set_secondary_visibility(true);
        component->SetSelectionOptionsStepStatus(UIFW_STEP_STATUS_OPTIONAL);
    }

    SetTitle(m_segmentSelectionGroup, "Segments");
    SetTitle(m_flowAttributesGroup, "Flow Parameters");
    UI::FW::SetIntegerProperty(m_flowAttributesGroup, "StepStatus", UIFW_STEP_STATUS_REQUIRED);
    SetTitle(m_volumeFlowRateExp, "Flow Rate");
    UI::FW::SetIntegerProperty(m_volumeFlowRateExp, "Dimensionality", kFlowRateDimensionality);
    UI::FW::SetLogicalProperty(m_volumeFlowRateExp, "HasUnitsMenu", true);
    MakeLockable(m_volumeFlowRateExp);
    SetTitle(m_velocityExp, "Velocity");
    UI::FW::SetIntegerProperty(m_velocityExp, "Dimensionality", kVelocityDimensionality);
    UI::FW::SetLogicalProperty(m_velocityExp, "HasUnitsMenu", true);
    MakeLockable(m_velocityExp);
    UI::FW::SetDoubleProperty(m_velocityExp, "MaximumValue", 100000.0);
    UI::FW::SetLogicalProperty(m_velocityExp, "MaxInclusive", true);
    // Together with the maximum above, the range is open at the bottom and closed at the top: 0 is
    // out, 0.5 is in, and so is 100000 itself.
    UI::FW::SetDoubleProperty(m_velocityExp, "MinimumValue", 0.0);
    UI::FW::SetLogicalProperty(m_velocityExp, "MinInclusive", false);

    // These zeros stand until the first result is shown. ShowDuctValues then replaces the whole
    // title, unit text included, so a change of wording has to be made in both places.
    if (InchPart()) {
        SetTitle(m_frictionLoss, "Friction Loss (in wg/ft) : 0.0000");
        SetTitle(m_velocityHead, "Velocity Head (ft)       :  0.0000");
    } else {
        SetTitle(m_frictionLoss, "Friction Loss (in wg/m) : 0.0000");
        SetTitle(m_velocityHead, "Velocity Head (m)       : 0.0000");
    }
    UI::FW::SetLogicalProperty(m_frictionLoss, "HQBitmap", false);
    UI::FW::SetLogicalProperty(m_velocityHead, "HQBitmap", false);

    SetTitle(m_ductParametersGroup, "Duct Parameters");
    SetTitle(m_ductShape, "Shape");
    UI::FW::SetLogicalProperty(m_ductShape, "IconsOnly", false);
    // update hands the builder's shape number straight to this block's set_value, so the order of
    // the options, and of the icons below, must agree with the numbering of the shapes.
    m_ductShape->set_options(std::vector<UString>{"Rectangular", "Circular", "Flat Oval"});
    m_ductShape->set_option_icons(
        std::vector<UString>{"sect1d_solidrectangle.bmp", "circle.bmp", "box_rounded.bmp"});
    // Flow rate and velocity were made lockable above; these six bring the lockable fields to the
    // eight that ReadDuctValues collects.
    const std::pair<UICOMP*, const char*> fields[] = {{m_ductWidthExp, "Width"},
                                                      {m_ductHeightExp, "Height"},
                                                      {m_ductAspectRatioExp, "Ratio (w:h)"},
                                                      {m_ductDiameterExp, "Diameter"},
                                                      {m_ductEqvalentDiameterExp, "Equivalent Dia."},
                                                      {m_ductAreaExp, "Area"}};
    for (const auto& [field, title] : fields) {
        SetTitle(field, title);
        MakeLockable(field);
    }
    UI::FW::SetIntegerProperty(m_ductAreaExp, "Dimensionality", kAreaDimensionality);

    SetTitle(m_outputGroup, "Output");
    SetTitle(m_isCreateSpaceReservationEnabled, "Create Stock on Segments");
    SetTitle(m_isDisplayFlowParamsEnabled, "Display Flow Parameters on Segments");

    ShowCollapsedPreview(this, true);
}

// Unlocks the velocity whatever state its lock has by now; the locks of the other seven value
// fields are not touched here.
void DuctSizeCalculator::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_velocityExp, "UserLocked", false);
    for (UICOMP* field :
         {static_cast<UICOMP*>(m_ductWidthExp), static_cast<UICOMP*>(m_ductHeightExp),
          static_cast<UICOMP*>(m_ductDiameterExp), static_cast<UICOMP*>(m_ductEqvalentDiameterExp)})
        UI::FW::SetIntegerProperty(field, "ToolbarToggleMask", kToolbarToggleMask);
}

// The base class goes first. Both output switches then start off, and the closing
// UpdateShapeFields fits the visible fields to the builder's shape, so the builder must be
// attached by this time.
void DuctSizeCalculator::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    m_isCreateSpaceReservationEnabled->set_value(false);
    m_isDisplayFlowParamsEnabled->set_value(false);
    m_ductShape->SetUpdateAlways(true);
    UpdateShapeFields();
}

// Can only narrow the choice: a candidate already refused stays refused.
void DuctSizeCalculator::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    // Segments and space reservations pass, except fold segments: such a candidate satisfies the
    // first test as a segment and is still turned down by the second.
    if ((!ROUTE_is_segment(candidate) && !ROUTE_stock_ask_isSpaceReservation(candidate)) ||
        ROUTE_is_fold_segment(candidate))
        *accept = false;
}

// --- Fields -----------------------------------------------------------------------------------

void DuctSizeCalculator::UpdateShapeFields() {
    // The shape comes from the builder, not from the shape block. A number outside the three known
    // shapes leaves the visibility of the fields unchanged.
    const int shape = GetRoutingBuilder()->GetShape();
    if (shape != Rectangular && shape != Circular && shape != FlatOval)
        return;
    // Rectangular and flat oval ducts share one layout. A circular duct swaps height, width, ratio
    // and equivalent diameter for the diameter, while the area is shown for all three.
    const bool circular = shape == Circular;
    for (UICOMP* field :
         {static_cast<UICOMP*>(m_ductHeightExp), static_cast<UICOMP*>(m_ductWidthExp),
          static_cast<UICOMP*>(m_ductAspectRatioExp), static_cast<UICOMP*>(m_ductEqvalentDiameterExp)})
        field->set_visibility(!circular);
    m_ductDiameterExp->set_visibility(circular);
    m_ductAreaExp->set_visibility(true);
}

// Reads all eight fields, hidden ones included. A height locked before the shape was turned to
// circular therefore still reaches the builder as locked. Velocity head and friction loss are
// results only and are not read.
void DuctSizeCalculator::ReadDuctValues(DuctSizeRecord& record) {
    const std::pair<DuctSizeValue*, UICOMP*> entries[] = {
        {&record.height, m_ductHeightExp},
        {&record.width, m_ductWidthExp},
        {&record.diameter, m_ductDiameterExp},
        {&record.area, m_ductAreaExp},
        {&record.equivalentDiameter, m_ductEqvalentDiameterExp},
        {&record.aspectRatio, m_ductAspectRatioExp},
        {&record.volumeFlowRate, m_volumeFlowRateExp},
        {&record.velocity, m_velocityExp}};
    for (const auto& [entry, field] : entries) {
        entry->value = ValueOf(field);
        entry->locked = Locked(field);
    }
}

void DuctSizeCalculator::ShowDuctValues(const DuctSizeRecord& record) {
    std::vector<std::pair<UICOMP*, double>> shown{{m_volumeFlowRateExp, record.volumeFlowRate.value},
                                                  {m_velocityExp, record.velocity.value}};
    // Only the fields that belong to the shape are written. For an unknown shape the list keeps
    // just flow rate and velocity.
    const int shape = GetRoutingBuilder()->GetShape();
    if (shape == Circular) {
        shown.insert(shown.end(),
                     {{m_ductDiameterExp, record.diameter.value}, {m_ductAreaExp, record.area.value}});
    } else if (shape == Rectangular || shape == FlatOval) {
        shown.insert(shown.end(), {{m_ductHeightExp, record.height.value},
                                   {m_ductWidthExp, record.width.value},
                                   {m_ductAspectRatioExp, record.aspectRatio.value},
                                   {m_ductAreaExp, record.area.value},
                                   {m_ductEqvalentDiameterExp, record.equivalentDiameter.value}});
    }
    // A locked field keeps what the user fixed, even if the record disagrees: with the width
    // locked at 300 and 280 in the record, the field still says 300.
    for (const auto& [field, value] : shown)
        if (!Locked(field))
            ShowValue(field, value);

    const bool inch = InchPart();
    const char* head = inch ? "Velocity Head (ft)       : %lf" : "Velocity Head (m)       :  %lf";
    const char* friction = inch ? "Friction Loss (in wg/ft) : %lf" : "Friction Loss (in wg/m) : %lf";
    // The two losses are plain text in a title, without a field or a lock, so they are rewritten
    // on each call. The %lf format gives six decimals: 0.08 appears as 0.080000.
    UI::FW::SetStringProperty(m_velocityHead, "Title",
                              UString(SM_sprintf_persistent(nat110(head), record.velocityHead)));
    UI::FW::SetStringProperty(m_frictionLoss, "Title",
                              UString(SM_sprintf_persistent(nat110(friction), record.frictionLoss)));
}

// Looks at locks alone, not at values, so a combination is refused even when its numbers happen to
// agree. The lock on the equivalent diameter plays no part.
bool DuctSizeCalculator::IsOverConstrained() {
    const bool height = Locked(m_ductHeightExp), width = Locked(m_ductWidthExp),
               ratio = Locked(m_ductAspectRatioExp), area = Locked(m_ductAreaExp),
               diameter = Locked(m_ductDiameterExp), velocity = Locked(m_velocityExp),
               flow = Locked(m_volumeFlowRateExp);
    // A round duct is refused only for area and diameter both locked. Its area (or diameter) with
    // both flow values locked is left to the calculation, which answers that it cannot calculate
    // valid values: the user is told either way and nothing is written.
    if (GetRoutingBuilder()->GetShape() == Circular)
        return area && diameter;
    // In each refused group two of the values already settle the third. For a rectangle, width 400
    // and height 200 give ratio 2 and area 80000; going back, area 80000 and ratio 2 give width
    // 400, the root of 160000, and so height 200. In the flow group, area 2 and velocity 5 give
    // flow rate 10. The diameter's lock counts only for the circular shape above.
    return (height && width && ratio) || (height && width && area) || (area && velocity && flow) ||
           (area && ratio && width) || (area && ratio && height);
}

// The locks are checked before the record is filled or the builder is called, so a refused
// combination leaves the fields as the user set them.
void DuctSizeCalculator::CalculateDuctSize(int changedInput, DuctSizeRecord& record) {
    if (IsOverConstrained()) {
        UIFW::error(this, kLockErrorCode, UString(nat110(kOverConstrained)), true);
        return;
    }
    Routing::DuctSizeCalculatorBuilder* builder = GetRoutingBuilder();
    const int shape = builder->GetShape();
    // With DuctInputNone the record is used just as the caller filled it; any other input
    // overwrites its entries from the fields.
    if (changedInput != Routing::DuctInputNone)
        ReadDuctValues(record);
    int result = Routing::DuctCalculated;
    builder->Calculate(shape, changedInput, &record, &result);
    ShowDuctValues(record);
    if (result == Routing::DuctCalculationMissing)
        Tell(kCalculationMissing);
    else if (result == Routing::DuctNoValidValues)
        Tell(kNoValidValues);
}

// --- Changes ----------------------------------------------------------------------------------

OM::UpdateResult DuctSizeCalculator::update() {
    // The two arrays run in parallel: the position of a block here picks its input below, as index
    // 3 is the diameter in both. Add, remove or move entries in both together.
    const UICOMP* const fields[] = {
        m_ductHeightExp,           m_ductWidthExp, m_ductAspectRatioExp, m_ductDiameterExp,
        m_ductEqvalentDiameterExp, m_ductAreaExp,  m_volumeFlowRateExp,  m_velocityExp};
    const int inputs[] = {Routing::DuctInputHeight,
                          Routing::DuctInputWidth,
                          Routing::DuctInputAspectRatio,
                          Routing::DuctInputDiameter,
                          Routing::DuctInputEquivalentDiameter,
                          Routing::DuctInputArea,
                          Routing::DuctInputVolumeFlowRate,
                          Routing::DuctInputVelocity};
    // The order sets the precedence when several blocks have changed: the collector comes before
    // the shape, and both before the value fields.
    std::vector<const UICOMP*> order{m_routeObjectCollector, m_isCreateSpaceReservationEnabled, m_ductShape,
                                     m_isDisplayFlowParamsEnabled};
    order.insert(order.end(), std::begin(fields), std::end(fields));
    // The collector's handling announces the shape's change, which comes back here at once.
    const UICOMP* inHand = m_childrenInHand.FirstChanged(*this, order);
    if (!inHand)
        return OM::UpdateResult(0);
    // This must stay a named local. It lives until the call returns, by whichever path, and so
    // also spans the nested update that the shape's change sets off below.
    const ChildrenInHand::Hold hold = m_childrenInHand.Take(inHand);

    Routing::DuctSizeCalculatorBuilder* builder = GetRoutingBuilder();
    DuctSizeRecord record;
    bool missing = false;
    if (inHand == m_routeObjectCollector) {
        // The shape starts as the builder's own, so it stays the current one if the call leaves it
        // alone.
        int shape = builder->GetShape();
        int status = Routing::DuctAttributesPreset;
        builder->GetSegmentAttributes(&record, &shape, &status, &missing);
        if (missing) {
            Tell(kAttributesMissing);
            return OM::UpdateResult(0);
        }
        // Equal and preset attributes are shown without a word. Differing ones are shown too,
        // after a message that only the first segment's flow attribute will be applied.
        if (status == Routing::DuctAttributesEqual || status == Routing::DuctAttributesPreset) {
            ShowDuctValues(record);
        } else if (status == Routing::DuctAttributesDiffer) {
            Tell(kAttributesDiffer);
            ShowDuctValues(record);
        }
        m_ductShape->set_value(shape);
        // Announcing the change runs update again for the shape, which refits the fields and
        // recalculates from what they hold at that moment.
        m_ductShape->changed(m_ductShape, UIEvent::Changed);
        UpdateShapeFields();
        // The nested recalculation may have written its own results over the fields, so the
        // segments' record is shown once more, now for the shape just set.
        ShowDuctValues(record);
        return OM::UpdateResult(1);
    }
    if (inHand == m_isCreateSpaceReservationEnabled) {
        // Switching the option off also arrives here; the builder's flag keeps that from creating
        // stock.
        if (builder->GetCreateStockOnSegments()) {
            builder->CreateStockOnSegments(&missing);
            if (missing) {
                Tell(kCreateStockMissing);
                return OM::UpdateResult(0);
            }
        }
        return OM::UpdateResult(1);
    }
    if (inHand == m_ductShape) {
        // The fields are refitted first, then stock is made again if the option is on, and the
        // calculation comes last. A missing plug-in ends the update before the calculation.
        UpdateShapeFields();
        if (builder->GetCreateStockOnSegments()) {
            builder->CreateStockOnSegments(&missing);
            if (missing) {
                Tell(kCreateStockMissing);
                return OM::UpdateResult(0);
            }
        }
        // The record is still blank here; CalculateDuctSize fills it from the fields, because the
        // shape counts as an input.
        CalculateDuctSize(Routing::DuctInputShape, record);
        return OM::UpdateResult(1);
    }
    if (inHand == m_isDisplayFlowParamsEnabled) {
        // Called for switching on and off alike, without a look at the option's value, unlike the
        // stock option above.
        builder->DisplayFlowParametersOnSegments(&missing);
        if (missing) {
            Tell(kDisplayMissing);
            return OM::UpdateResult(0);
        }
        return OM::UpdateResult(1);
    }
    // The input tells the builder which value the user has just changed: a new velocity is found
    // at index 7 and passed as DuctInputVelocity.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (inHand == fields[i]) {
            CalculateDuctSize(inputs[i], record);
            return OM::UpdateResult(1);
        }
    }
    return OM::UpdateResult(0);
}

// The temporary display is erased before the base class applies, and the base class's result is
// returned unchanged.
int DuctSizeCalculator::on_apply() {
    DSS_TEMP_erase_temp_display(0);
    return UICOMP::on_apply();
}

// Must equal the number of groups listed in ask_dialog_items. The blocks inside the groups do not
// count, since AddMember has already placed them there.
int DuctSizeCalculator::ask_num_dialog_items() { return 4; }

void DuctSizeCalculator::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items,
                    {m_segmentSelectionGroup, m_flowAttributesGroup, m_ductParametersGroup, m_outputGroup});
}

} // namespace Velt::RoutingUI
