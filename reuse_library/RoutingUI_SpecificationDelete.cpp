/*
 * A confirmation dialog removes one specification from the specifications file and then refreshes
 * the navigator. The caller's specification must be set before init, which raises an error on
 * null. Applying does the removal first; its status decides whether the navigator is refreshed or
 * the user is shown an error.
 */
#include "RoutingUI_SpecificationDelete.hpp"

#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "library/XMLSpecificationsManager.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_SpecificationDelete";

void SetTitle(UICOMP* block, const char* title) { UI::FW::SetStringProperty(block, "Title", UString(title)); }
} // namespace

void SpecificationDelete::SetInitializationData(void* data) {
    // This report depends on the host's checking level; the test in implement_init does not, so a
    // null stored here still ends there.
    if (!data && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL",
                               "Specification dialog initialization data is null.");
    SetSpecification(static_cast<Routing::Specification*>(data));
}

void SpecificationDelete::implement_init(void*) {
    // Without it OK would remove nothing and say nothing.
    if (!m_specification)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA, "%s",
                    "Specification Delete needs the specification to delete.");
    SetBuilder(nullptr);
    create_tree(false);
}

void SpecificationDelete::set_default_configuration() {
    set_title("Specification Delete");
    SetTitle(m_label, "Are you sure you want to delete the selected specification?");
    SetTitle(m_group, "Delete Confirmation");
    m_group->AddMember(m_label);
    ask_ui_options()->SetHideApply(true);
}

int SpecificationDelete::on_apply() {
    // The specification is dereferenced without a test, relying on implement_init having refused
    // null. Status 0 means that it was removed and the file saved.
    const int status = Routing::XMLSpecificationsManager::RemoveSpecificationAndSave(*m_specification);
    if (status != 0) {
        // Nothing was removed: the dialog stays, so that the user sees why.
        const UString text =
            UString::format("The specification \"%s\" could not be deleted from the XML file: %s",
                            m_specification->GetName().utf8_str(), HostErrorText(status).utf8_str());
        ask_framework()->Error(text, true);
        return status;
    }
    // Reached only after a successful removal, so the navigator is rebuilt from data that no
    // longer holds the specification.
    ReuseSpecificationRules::UpdateNavigator();
    return 0;
}

// One item, matching ask_num_dialog_items; the label is shown through its group.
void SpecificationDelete::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {m_group}); }

} // namespace Velt::RoutingUI
