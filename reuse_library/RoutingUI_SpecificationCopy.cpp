/*
 * Four toggles ask what a copied specification inherits, and the answer goes back through a record
 * the caller owns. The record's pointer has to be set before init runs, because init raises an
 * error without it. The defaults put the label and the toggles into one group, the single item
 * handed to the dialog. Only applying writes to the record, so a dialog closed without it leaves
 * the caller's values as they were.
 */
#include "RoutingUI_SpecificationCopy.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_SpecificationCopy";

void SetTitle(UICOMP* block, const char* title) { UI::FW::SetStringProperty(block, "Title", UString(title)); }
} // namespace

void SpecificationCopy::SetInitializationData(void* data) {
    // With the host's checking level at zero a null passes here unreported and is stored; the
    // unconditional test in implement_init is what stops it then.
    if (!data && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL",
                               "Initialization data is required for this dialog.");
    SetOptions(static_cast<SpecificationCopyOptions*>(data));
}

void SpecificationCopy::implement_init(void*) {
    // Without the caller's record the answer would go nowhere.
    if (!m_options)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA, "%s",
                    "Specification Copy needs the copy options to write its answer into.");
    SetBuilder(nullptr);
    create_tree(false);
}

void SpecificationCopy::set_default_configuration() {
    set_title("Specification Copy");
    SetTitle(m_label, "Choose the data to copy to the new specification.");
    SetTitle(m_group, "Inheritance Options");
    SetTitle(m_inheritRelationships, "Inherit Attribute Filters");
    SetTitle(m_inheritBranchTable, "Inherit Branch Compatibility Table");
    SetTitle(m_inheritGenderTable, "Inherit Connection Compatibility Table");
    SetTitle(m_ingeritGenericPP, "Inherit Generic Post Placement");
    m_group->AddMember(m_label);
    m_group->AddMember(m_inheritRelationships);
    m_group->AddMember(m_inheritBranchTable);
    m_group->AddMember(m_inheritGenderTable);
    m_group->AddMember(m_ingeritGenericPP);
    // A copy inherits nothing the user did not ask for.
    m_inheritRelationships->set_value(false);
    m_inheritBranchTable->set_value(false);
    m_inheritGenderTable->set_value(false);
    m_ingeritGenericPP->set_value(false);
    ask_ui_options()->SetHideApply(true);
}

OM::UpdateResult SpecificationCopy::update() { return OM::UpdateResult(0); }

// The record is used without a null test because implement_init has refused null, and it must
// outlive the dialog. All four fields are overwritten: with only the branch toggle on,
// inheritBranchTable becomes true and the other three false, whatever they held before.
int SpecificationCopy::on_apply() {
    m_options->inheritBranchTable = m_inheritBranchTable->ask_value();
    m_options->inheritRelationships = m_inheritRelationships->ask_value();
    m_options->inheritConnectionTable = m_inheritGenderTable->ask_value();
    m_options->inheritGenericPostPlacement = m_ingeritGenericPP->ask_value();
    return 0;
}

// The list must match the count of 1 from ask_num_dialog_items; the label and toggles come along
// as members of the group.
void SpecificationCopy::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {m_group}); }

} // namespace Velt::RoutingUI
