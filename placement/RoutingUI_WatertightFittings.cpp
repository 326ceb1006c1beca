#include "RoutingUI_WatertightFittings.hpp"

#include "RoutingUI_Utilities.hpp"
#include "part/Assembly.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/WatertightFittingsBuilder.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_WatertightFittings";
// The line the host's error names for a failed builder creation.
constexpr int kCreateBuilderLine = 71;
// The section's two settings, the collector's scope (the work part), offered methods (the
// standard one) and route types: the host's codes.
constexpr int kSectionSetting = 3;
constexpr const char* kCurveRuleDefault = "Solids_ExtrudeCurveSIRule";
// The preview block's option that switches the preview on.
constexpr int kPreviewOption = 1;

Routing::WatertightFittingsBuilderInterface* WatertightFittingsJournal() {
    return JAM::GetInterface<Routing::WatertightFittingsBuilderInterface>(
        "Routing.WatertightFittingsBuilder");
}

} // namespace

Routing::WatertightFittingsBuilder* WatertightFittings::GetWatertightFittingsBuilder() {
    return dynamic_cast<Routing::WatertightFittingsBuilder*>(GetBuilder());
}

void WatertightFittings::implement_init(void* initObject) {
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateWatertightFittingsBuilder(CONTEXT_ask_work_part(), &made);
    AttachCreatedBuilder<Routing::WatertightFittingsBuilder>(this, status, made, "WatertightFittingsBuilder",
                                                             kStem, kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void WatertightFittings::set_default_configuration() {
    set_title("Watertight Fittings");

    UI::FW::SetStringProperty(m_flangeGroup, "Title", "Flange");
    UI::FW::SetStringProperty(m_flangeOffset, "Title", "Offset");
    UI::FW::SetStringProperty(m_flangeThickness, "Title", "Thickness");
    m_flangeGroup->AddMember(m_flangeSketch);
    m_flangeGroup->AddMember(m_flangeOffset);
    m_flangeGroup->AddMember(m_flangeThickness);
    m_flangeGroup->AddMember(m_flangeDirection);
    m_flangeSketch->SetSectionEntityTypes(kSectionSetting);
    m_flangeSketch->SetSectionChainingMode(kSectionSetting);

    m_fittingMembers->SetSelectionLabel("Select Routing Object");
    m_fittingMembers->SetSelectionScope(SelectionScope::WorkPart);
    m_fittingMembers->SetSelectionMethods(RouteMethodStandard);
    m_fittingMembers->SetRouteTypes(Routing::RouteTypeStock | Routing::RouteTypeControlPoints);
    UI::FW::SetStringProperty(m_membersGroup, "Title", "Members");
    m_membersGroup->AddMember(m_fittingMembers);

    UI::FW::SetStringProperty(m_fileNameLabel, "Title", "Not Specified");
    UI::FW::SetStringProperty(m_choosePartFileButton, "Title", "Specify Name");
    UI::FW::SetStringProperty(m_choosePartFileButton, "Icon", "create_new_parent");
    UI::FW::SetStringProperty(m_partNameGroup, "Title", "Part Name");
    m_partNameGroup->AddMember(m_fileNameLabel);
    m_partNameGroup->AddMember(m_choosePartFileButton);

    m_optionalReqCharx->InitializeCharx(ROUTE_CHARX_ENV_WATERTIGHT_FITTINGS, nullptr);

    if (auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block())) {
        preview->set_visibility(true);
        preview->set_option(1, true);
        preview->set_option(2, false);
        preview->set_option(3, false);
    }
}

void WatertightFittings::set_data_from_customer_default() {
    // A rule the site does not give is not made up: the section keeps its own.
    int rule = 0;
    if (PMAN_ask_int(kCurveRuleDefault, &rule) == 0)
        m_flangeSketch->SetCurveRule(rule);
}

void WatertightFittings::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // This dialog's verdict replaces the one handed in: a member that is or carries overstock is
    // refused, every other pick is accepted (the base filter has its say afterwards).
    if (!accept)
        return;
    // An overstock itself carries no stock of its own to ask for, so it is refused by what it is.
    *accept = requester != m_fittingMembers->GetRoutingObjects() ||
              !IsOverstockOrPartOfOne(ROUTE_ask_object_in_work(candidate));
}

OM::UpdateResult WatertightFittings::update() {
    OM::UpdateResult result = UICOMP::update();
    if (ask_event(m_choosePartFileButton) != 0 && AskPartName())
        result = OM::UpdateResult(1);
    RedrawPreview();
    return result;
}

bool WatertightFittings::AskPartName() {
    // The builder is told before the dialog changes, so that its refusal leaves name, label and
    // builder as they were.
    return ChooseNewPartName(
        "Watertight Fittings Part Name", m_fileNameLabel,
        [this](const UString& name) {
            RaiseIfFailed(
                WatertightFittingsJournal()->SetPartName(GetWatertightFittingsBuilder(), name.utf8_str()),
                kStem, __LINE__, "Setting the part name");
            SetFilename(name);
        },
        kStem, __LINE__);
}

void WatertightFittings::RedrawPreview() {
    delete_preview();
    const auto* preview = dynamic_cast<const UICOMP_preview*>(ask_preview_block());
    Routing::WatertightFittingsBuilder* builder = GetWatertightFittingsBuilder();
    if (preview && preview->ask_option(kPreviewOption) && builder && builder->PreviewCheck() == 0)
        UICOMP::preview();
}

void WatertightFittings::preview_body(int* count, tag_t** bodies) {
    *count = 0;
    *bodies = nullptr;
    if (Routing::WatertightFittingsBuilder* builder = GetWatertightFittingsBuilder())
        builder->CreatePreviewBodies(count, bodies);
}

bool WatertightFittings::okay() {
    Routing::WatertightFittingsBuilder* builder = GetWatertightFittingsBuilder();
    return builder && builder->Check() == 0 && !m_optionalReqCharx->HasPendingRequiredCharx();
}

int WatertightFittings::on_apply() {
    Routing::WatertightFittingsBuilder* builder = GetWatertightFittingsBuilder();
    // The builder copies what the lists hold; they are released here whatever happens.
    HeldCharacteristicList optional, required;
    RaiseIfFailed(NewCharacteristicList(optional), kStem, __LINE__, "Creating a characteristic list");
    RaiseIfFailed(NewCharacteristicList(required), kStem, __LINE__, "Creating a characteristic list");
    m_optionalReqCharx->GetAllCharx(optional.Get(), required.Get());
    Routing::WatertightFittingsBuilderInterface* journal = WatertightFittingsJournal();
    RaiseIfFailed(journal->SetOptionalCharacteristics(builder, optional.Get()), kStem, __LINE__,
                  "Setting the optional characteristics");
    RaiseIfFailed(journal->SetRequiredCharacteristics(builder, required.Get()), kStem, __LINE__,
                  "Setting the required characteristics");
    optional.Release();
    required.Release();
    return UICOMP::on_apply();
}

int WatertightFittings::ask_num_dialog_items() { return 4; }

void WatertightFittings::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_flangeGroup, m_membersGroup, m_partNameGroup, m_optionalReqCharx});
}

} // namespace Velt::RoutingUI
