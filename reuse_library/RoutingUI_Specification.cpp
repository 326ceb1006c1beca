#include "RoutingUI_Specification.hpp"

#include "RoutingUI_CompatTableOptions.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "library/Specification.hpp"
#include "nav/Navigator.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_Specification";
constexpr int kDialogItemCount = 2;
constexpr int kDialogWidth = 615;
// The host application in which a specification has no branch table nor generic rules.
constexpr int kApplicationWithoutBranches = 83;
constexpr const char* kCompatTableClass = "Velt::RoutingUI::CompatTable";
constexpr const char* kGenericPostPlacementClass = "Velt::RoutingUI::GenericPostPlacement";

void SetTitle(UICOMP* block, const char* title) { UI::FW::SetStringProperty(block, "Title", UString(title)); }

// Ends the host's special UI state however the launch inside it ends.
struct SpecialUiState {
    SpecialUiState() { qvUIbeginSpecial(); }
    ~SpecialUiState() { qvUIendSpecial(); }
    SpecialUiState(const SpecialUiState&) = delete;
    SpecialUiState& operator=(const SpecialUiState&) = delete;
};

} // namespace

void Specification::SetInitializationData(void* data) {
    if (!data && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL",
                               "Specification dialog initialization data is null.");
    SetSpecification(static_cast<Routing::Specification*>(data));
}

void Specification::implement_init(void*) {
    SetBuilder(nullptr);
    SetEditingExisting(m_specification && !m_specification->GetName().empty());
    create_tree(false);
    set_reset_visibility(false);
    SetActiveNodeSearchData(new SpecificationSearchData);
    SetNametoIdMap(new SpecificationNodeIdentifiers);
    SetAttribRelIndexes(new std::vector<int>);
}

void Specification::implement_destroy() {
    delete m_activeNodeSearchData;
    SetActiveNodeSearchData(nullptr);
    delete m_nametoIdMap;
    SetNametoIdMap(nullptr);
    delete m_attribRelIndexes;
    SetAttribRelIndexes(nullptr);
}

void Specification::set_default_configuration() {
    set_title("Routing Specification");
    ask_ui_options()->SetDockPolicy(false);
    ask_ui_options()->SetHideApply(true);

    m_specDetails->AddMember(m_specName);
    m_specDetails->AddMember(m_description);
    SetTitle(m_specDetails, "Specification Details");
    SetTitle(m_specName, "Specification Name");
    SetTitle(m_description, "Description");

    m_specDefGroup->AddMember(m_partLibraryGroup);
    m_specDefGroup->AddMember(m_attributesGroup);
    SetTitle(m_specDefGroup, "Part Library Attribute Filter");

    m_partLibrary->SetWidth(300);
    m_partLibrary->SetHeight(480);
    m_partLibrary->SetMinimumWidth(300);
    m_partLibrary->SetMinimumHeight(480);
    m_partLibrary->SetMaximumHeight(750);
    m_attributes->SetWidth(250);
    m_attributes->SetHeight(400);
    m_attributes->SetMinimumWidth(250);
    m_attributes->SetMinimumHeight(400);

    // The table buttons show pictures only; their tooltips say which table they open.
    SetTitle(m_compatTableGroup, "Compatibility Tables");
    m_compatTableGroup->AddMember(m_connCompatTable);
    m_compatTableGroup->AddMember(m_branchCompatTable);
    SetTitle(m_connCompatTable, "");
    m_connCompatTable->set_tooltip("Connection Compatibility Table");
    UI::FW::SetStringProperty(m_connCompatTable, "Bitmap", UString("table"));
    SetTitle(m_branchCompatTable, "");
    m_branchCompatTable->set_tooltip("Branch Compatibility Table");
    UI::FW::SetStringProperty(m_branchCompatTable, "Bitmap", UString("table_new"));

    m_partLibraryGroup->AddMember(m_partLibrary);
    m_partLibraryGroup->AddMember(m_compatTableGroup);
    m_partLibraryGroup->AddMember(m_postPlacement);
    SetTitle(m_partLibraryGroup, "Part Library Items");
    SetTitle(m_postPlacement, "Configure Generic Post Placement");

    m_attributesGroup->AddMember(m_attributes);
    m_attributesGroup->AddMember(m_charxCombo);
    m_attributesGroup->AddMember(m_addNewRel);
    m_attributesGroup->AddMember(m_relationshipsList);
    SetTitle(m_attributesGroup, "Filter Attributes");

    SetTitle(m_charxCombo, "Select Attribute");
    m_charxCombo->set_sensitivity(false);
    SetTitle(m_addNewRel, "Add Relationship");
    UI::FW::SetStringProperty(m_addNewRel, "Bitmap", UString("add_new"));
    SetTitle(m_relationshipsList, "Relationships");
}

void Specification::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    if (APP_is_current_application(kApplicationWithoutBranches)) {
        m_branchCompatTable->set_visibility(false);
        m_postPlacement->set_visibility(false);
    }
    mtSetDialogWidth(this, kDialogWidth);
    MT_update_dialog_data(this);
}

OM::UpdateResult Specification::update() {
    if (ask_event(m_connCompatTable) != 0)
        EditCompatibilityTable(true);
    else if (ask_event(m_branchCompatTable) != 0)
        EditCompatibilityTable(false);
    else if (ask_event(m_postPlacement) != 0)
        LaunchOnSpecification(kGenericPostPlacementClass, nullptr);
    return OM::UpdateResult(0);
}

void Specification::EditCompatibilityTable(bool connectionTable) {
    CompatTableOptions* options = CompatTableOptionsFactory::Create();
    if (!options)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_TABLE_OPTIONS_NOT_MADE, "%s",
                    "Create CompatTableOptions failed");
    const tag_t optionsTag = options->Tag();
    try {
        // The user may name titles of their own only in the connection table.
        options->SetIsConnTable(connectionTable);
        options->SetAllowUserToAddTitles(connectionTable);
        LaunchOnSpecification(kCompatTableClass, options);
    } catch (...) {
        // What failed in the launch is what the user hears of; the options go with it.
        OM_delete_object(optionsTag);
        throw;
    }
    // The table dialog only referred to the options and let go of them when it closed, so they
    // are released here and nowhere else: a tag that names nothing any more is a second release.
    if (OM_delete_object(optionsTag) != 0 && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "OM_delete_object(options) == 0",
                               "The compatibility table options were released by someone else.");
}

void Specification::LaunchOnSpecification(const char* className, void* initObject) {
    // Without a specification there is nothing for the table dialogs to edit.
    if (!m_specification)
        return;
    const SpecialUiState special;
    // The launched dialogs write into the specification at their own OK; what they answer
    // changes nothing here.
    ask_framework()->LaunchDialog(className, initObject, m_specification);
}

int Specification::ask_num_dialog_items() { return kDialogItemCount; }

void Specification::ask_dialog_items(UIFW_dialog_item_s* items) {
    if (!items)
        return;
    items[0] = RoutingDialogItem(m_specDetails);
    items[1] = RoutingDialogItem(m_specDefGroup);
}

} // namespace Velt::RoutingUI
