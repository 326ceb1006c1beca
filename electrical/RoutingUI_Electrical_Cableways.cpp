#include "RoutingUI_Electrical_Cableways.hpp"

#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/SMFormat.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicList.hpp"
#include "part/Assembly.hpp"
#include "part/CurrentPart.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "routing/Cableways.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/DesignRuleManager.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/UIFW.hpp"

#include <optional>

namespace Velt::RoutingUI::Electrical {

namespace {

constexpr const char* kStem = "RoutingUI_Electrical_Cableways";
// The lines the host's errors name for this dialog.
constexpr int kCreateBuilderLine = 112;
constexpr int kCommitLine = 215;
// The owner token of the routing dialogs' diagnostics.
constexpr int kDiagnosticsOwner = 18;
// Harness segments only.
constexpr int kRouteTypes = 2;
// The stock data of this type carry no fill percentage of their own.
constexpr int kPassedStockDataType = 1;
// The follow-up the host runs after the design-rule checks of this dialog.
constexpr int kConcurrentCheck = 16;
constexpr const char* kFillPercentage = "FILL_PERCENTAGE";
constexpr const char* kSingleHarnessOnly =
    "Current Fill Percentage only supports a segment that is part of a single harness.";

Routing::SegmentInterface* SegmentJournal() {
    return JAM::GetInterface<Routing::SegmentInterface>("Routing.ISegment");
}

// The prototype of an occurrence; any other object itself.
tag_t SegmentOf(tag_t picked) {
    return OCC_is_occurrence(picked) ? OCC_ask_prototype_of_occ(picked) : picked;
}

// The real value of "FILL_PERCENTAGE" among the object's characteristics; none when it has none.
// The list the host makes for the lookup is released after it.
std::optional<double> FillPercentageOf(tag_t object) {
    if (object == NULL_TAG)
        return std::nullopt;
    auto* characteristics = JAM::GetInterface<Routing::ICharacteristicInterface>("Routing.ICharacteristic");
    auto* lists = JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
    Routing::CharacteristicList* list = nullptr;
    if (characteristics->GetCharacteristicList(object, &list) != 0 || !list)
        return std::nullopt;
    double value = 0.0;
    const int status = lists->GetRealValue(list, kFillPercentage, &value);
    lists->Release(list);
    if (status != 0)
        return std::nullopt;
    return value;
}

// The maximum a segment starts with: the first stock (in the segment's order) whose stock data
// are not of the passed-over type and that carries "FILL_PERCENTAGE" itself or through its stock
// data (its own first) gives it; else the segment's specified fill percentage.
double StartingMaximum(tag_t segment, double specified) {
    HostTagArray stocks;
    SegmentJournal()->AskStocks(segment, &stocks.count, &stocks.items);
    auto* stockJournal = JAM::GetInterface<Routing::StockInterface>("Routing.Stock");
    auto* dataJournal = JAM::GetInterface<Routing::StockDataInterface>("Routing.StockData");
    for (tag_t stock : stocks) {
        tag_t data = NULL_TAG;
        stockJournal->GetStockData(stock, &data);
        int type = 0;
        if (data != NULL_TAG && dataJournal->GetType(data, &type) == 0 && type == kPassedStockDataType)
            continue;
        if (const std::optional<double> own = FillPercentageOf(stock))
            return *own;
        if (const std::optional<double> ofData = FillPercentageOf(data))
            return *ofData;
    }
    return specified;
}

// The label's title: the translated text with the value (six decimals).
void ShowValue(UICOMP_label* label, const char* text, double value) {
    const HostText shown(SM_sprintf(nat110(text), value));
    UI::FW::SetStringProperty(label, "Title", UString(shown.get()));
    label->set_visibility(true);
}

} // namespace

Routing::Electrical::CablewaysBuilder* Cableways::GetCablewaysBuilder() const {
    return dynamic_cast<Routing::Electrical::CablewaysBuilder*>(GetBuilder());
}

void Cableways::implement_init(void*) {
    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateCablewaysBuilder(CONTEXT_ask_work_part(), 0, nullptr, &made);
    auto* builder = AttachCreatedBuilder<Routing::Electrical::CablewaysBuilder>(
        this, status, made, "CablewaysBuilder", kStem, kCreateBuilderLine);
    create_tree(ask_framework() != nullptr);
    Diagnostic::PopulateDiagnosticFramework(builder, kDiagnosticsOwner);
    ShowSensitivity();
}

void Cableways::set_default_configuration() {
    set_title("Cableways Properties");
    m_routeObjectCollectorGroup->AddMember(m_routeObjectCollector);
    m_allowNewCablesGroup->AddMember(m_allowNewCables);
    m_fillPercentageGroup->AddMember(m_fillPercentage);
    m_fillPercentageGroup->AddMember(m_specifiedFillPercentageLabel);
    m_fillPercentageGroup->AddMember(m_currentFillPercentageLabel);
    m_routeObjectCollector->SetRouteTypes(kRouteTypes);
    m_routeObjectCollector->SetSelectionScope(1);
    UI::FW::SetStringProperty(m_routeObjectCollectorGroup, "Title", "Segment");
    UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Label", "Select Segments");
    UI::FW::SetStringProperty(m_allowNewCablesGroup, "Title", "Segment Lock");
    UI::FW::SetStringProperty(m_allowNewCables, "Title", "Allow New Cables");
    UI::FW::SetStringProperty(m_fillPercentageGroup, "Title", "Fill Percentage");
    UI::FW::SetStringProperty(m_fillPercentage, "Title", "Maximum Fill Percentage");
    m_specifiedFillPercentageLabel->set_visibility(false);
    m_currentFillPercentageLabel->set_visibility(false);
}

void Cableways::set_data_from_customer_default() {
    double maximum = 0.0;
    if (PMAN_ask_real("RTE_ElectricalFillPercentage", &maximum) == 0)
        m_fillPercentage->set_value(maximum, 0);
}

void Cableways::dialog_post_constructor() { DeployRouteDiagnostics(this); }

void Cableways::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || requester != m_routeObjectCollector->GetRoutingObjects())
        return;
    if (ROUTE_ask_object_in_work(candidate) != NULL_TAG)
        *accept = ROUTE_is_segment(candidate);
}

void Cableways::ShowSensitivity() { m_fillPercentage->set_sensitivity(m_allowNewCables->ask_value()); }

bool Cableways::ReportsNegativeMaximum() {
    if (m_fillPercentage->ask_value() >= -ROUTE_ask_length_tolerance())
        return false;
    char text[ERROR_MESSAGE_SIZE] = {};
    ERROR_decode(ROUTE_ERR_NEGATIVE_FILL_PERCENTAGE, text);
    LogRouteDiagnostic(UString(text));
    return true;
}

bool Cableways::SegmentsPicked() {
    auto* builder = GetCablewaysBuilder();
    HostTagArray picked;
    m_routeObjectCollector->GetRoutingObjects()->AskAllSelectedEids(&picked.count, &picked.items);
    for (tag_t pick : picked) {
        const tag_t segment = SegmentOf(pick);
        const auto* parms = dynamic_cast<const Routing::SegmentParms*>(SO_ask_parms(segment));
        // The filter takes segments only; an object without segment parameters has nothing to
        // show, and is passed over.
        if (!parms)
            continue;
        const double specified = parms->GetSpecifiedFillPercentage();
        ShowValue(m_specifiedFillPercentageLabel, "Specified Fill Percentage is %f", specified);
        ShowValue(m_currentFillPercentageLabel, "Current Fill Percentage is %f",
                  parms->GetCurrentFillPercentage());
        if (Routing::Electrical::GetNumberOfBundlesOnSegment(segment) > 1) {
            LogRouteDiagnostic(kSingleHarnessOnly);
            // Kept in the selection, the segment would be committed with the values of the one
            // before it.
            m_routeObjectCollector->Remove(pick);
            return false;
        }
        const double maximum = StartingMaximum(segment, specified);
        m_fillPercentage->set_value(maximum, 0);
        if (builder)
            EXP_edit_exp(CONTEXT_ask_work_part(), builder->GetFillPercentage(),
                         UString::format("%f", maximum).utf8_str());
        const bool allow = parms->GetAllowNewCables();
        m_allowNewCables->set_value(allow);
        ShowSensitivity();
        if (builder)
            builder->SetAllowNewCables(allow);
    }
    return true;
}

OM::UpdateResult Cableways::update() {
    if (ask_event(m_routeObjectCollector) == 2 && !SegmentsPicked())
        return OM::UpdateResult(1);
    if (ask_event(m_fillPercentage) == 2)
        ReportsNegativeMaximum();
    if (ask_event(m_allowNewCables) == 2)
        ShowSensitivity();
    return OM::UpdateResult(1);
}

int Cableways::on_apply() {
    // Checked whichever block changed last: a value typed just before OK must not slip through.
    if (ReportsNegativeMaximum())
        return 1;
    if (JAX_BUILDER* builder = GetBuilder())
        CommitBuilder(builder, kStem, kCommitLine);
    HostTagArray picked;
    m_routeObjectCollector->GetRoutingObjects()->AskAllSelectedEids(&picked.count, &picked.items);
    auto* rules = JAM::GetInterface<Routing::DesignRuleManagerInterface>("Routing.DesignRuleManager");
    int checked = 0;
    for (tag_t pick : picked) {
        const tag_t segment = SegmentOf(pick);
        if (!Routing::Electrical::IsCabletrayOrRectSROverSegment(segment))
            continue;
        rules->CheckDesignRules(segment);
        ++checked;
    }
    if (checked > 0)
        UI_ROUTE_check_concurrent(kConcurrentCheck);
    return 0;
}

} // namespace Velt::RoutingUI::Electrical
