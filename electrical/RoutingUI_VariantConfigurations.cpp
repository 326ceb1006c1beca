/*
 * Loads the configurations and rules of the work part into two trees and writes the edited upper
 * tree back on Apply. Between the two, the trees are the working copy: row names, rule rows, state
 * images and the Changed mark hold the user's edits, and host objects are touched only in
 * on_apply. Deleted rows can no longer be read from the tree, so their host objects are kept as
 * tags in the deleted set, which lives from implement_init to implement_destroy. The sizes and the
 * route flag are statics, so they outlive the dialog object.
 */
#include "RoutingUI_VariantConfigurations.hpp"

#include "RoutingUI_VariantConfigurationNode.hpp"
#include "RoutingUI_VariantConfigurationRuleNode.hpp"
#include "RoutingUI_VariantConfigurationsApplication.hpp"
#include "RoutingUI_VariantConfigurationsAvailableRuleNode.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

#include <vector>

namespace Velt::RoutingUI {

namespace {
// These two go with every data root request, and kStem also with each error raised here.
constexpr const char* kStem = "RoutingUI_VariantConfigurations";
constexpr const char* kEditor = "Variant Configurations";
// The trees' sizes and the route flag, kept from one opening to the next while the library is
// loaded.
int s_treeWidth = 365;
int s_upperTreeHeight = 200;
int s_lowerTreeHeight = 200;
bool s_routeFlag = true;

// The rule rows under a configuration row, in row order.
std::vector<VariantRuleNode*> RuleRowsOf(TL_tree_list* treeList, TL_item configuration) {
    std::vector<VariantRuleNode*> rows;
    for (TL_item item = treeList->AskFirstChildItem(configuration); item != TL_NULL_ITEM;
         item = treeList->AskNextSiblingItem(item))
        if (auto* rule = dynamic_cast<VariantRuleNode*>(treeList->AskNode(item)))
            rows.push_back(rule);
    return rows;
}
} // namespace

void VariantConfigurations::implement_init(void*) {
    // Configurations are made in the work part's electrical data: without it there is nothing to
    // edit.
    RequireVariantDataRoot(kStem, __LINE__, kEditor);
    SetBuilder(nullptr);
    create_tree(ask_framework_object() != NULL_TAG);
    ask_ui_options()->SetDockPolicy(false);
    // The dialog owns this set. It must exist before a row can be deleted, since
    // AddDeletedConfiguration inserts into it without a null test.
    SetDeletedConfigurationsSet(new VariantObjectSet);
}

// Closing without Apply drops the recorded tags here, so those configurations stay in the part.
// The member is set to null so that it does not point at freed memory.
void VariantConfigurations::implement_destroy() {
    delete m_deletedConfigurationsSet;
    SetDeletedConfigurationsSet(nullptr);
}

void VariantConfigurations::set_default_configuration() {
    ask_ui_options()->SetDockPolicy(false);
    set_title(UString(kEditor));
    m_group0->AddMember(m_variantConfigurationsTreeControl);
    m_group0->AddMember(m_enableConfigurations);
    m_group0->AddMember(m_enableAutoRoute);
    m_group0->AddMember(m_previewVariantConfiguration);
    m_group1->AddMember(m_availableVariantRulesTreeControl);
    UI::FW::SetStringProperty(m_group0, "Title", UString(nat110("Variant Configurations")));
    UI::FW::SetStringProperty(m_enableConfigurations, "Title", UString(nat110("Enable Configurations")));
    UI::FW::SetStringProperty(m_enableAutoRoute, "Title", UString(nat110("Route Configured Connections")));
    UI::FW::SetStringProperty(m_previewVariantConfiguration, "Title", UString(nat110("Preview")));
    UI::FW::SetStringProperty(m_group1, "Title", UString(nat110("Available Variant Rules")));
    m_previewVariantConfiguration->set_visibility(false);
    UIFW_dialog_layout* layout = ask_dialog_layout();
    layout->attach(m_previewVariantConfiguration, UIFW_dialog_layout::Top,
                   m_variantConfigurationsTreeControl);
    layout->attach(m_enableAutoRoute, UIFW_dialog_layout::Top, m_variantConfigurationsTreeControl);
    layout->attach(m_enableConfigurations, UIFW_dialog_layout::Left, nullptr);
    layout->attach(m_enableConfigurations, UIFW_dialog_layout::Right, m_enableAutoRoute);
    layout->attach(m_previewVariantConfiguration, UIFW_dialog_layout::Right, nullptr);
    layout->attach(m_enableAutoRoute, UIFW_dialog_layout::Right, nullptr);
    // The first opening uses the initial 365 and 200; later ones use what the last on_apply
    // measured.
    m_variantConfigurationsTreeControl->SetWidth(s_treeWidth);
    m_availableVariantRulesTreeControl->SetWidth(s_treeWidth);
    m_variantConfigurationsTreeControl->SetHeight(s_upperTreeHeight);
    m_availableVariantRulesTreeControl->SetHeight(s_lowerTreeHeight);
}

// Builds the columns and looks of both trees, then sets the toggles from the configuration
// manager, then fills in the rows. A missing manager is tolerated here and shown as switched off,
// whereas on_apply raises an error for it.
void VariantConfigurations::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    TL_tree_list* upper = ConfigurationsTreeList();
    upper->SetApplication(VariantConfigurationsApplicationFactory::Create());
    upper->AddColumn(UString(nat110("Name")), 0, 160, -1);
    upper->AddColumn(UString(nat110("Option")), 1, 100, 0);
    upper->AddColumn(UString(nat110("Value")), 2, 100, 1);
    // The stand-in's tree shows state images (the check boxes) on any row: the editable trees'
    // look serves.
    upper->SetTreeAttributes(VariantEditableTreeAttributes());
    TL_tree_list* lower = m_availableVariantRulesTreeControl->ask_tree_list();
    lower->AddColumn(UString(nat110("Name")), 0, 120, -1);
    lower->AddColumn(UString(nat110("Option")), 1, 120, 0);
    lower->AddColumn(UString(nat110("Value")), 2, 120, 1);
    lower->SetTreeAttributes(VariantAvailableTreeAttributes());
    MT_update_dialog_data(m_variantConfigurationsTreeControl->ask_dialog());

    Routing::Electrical::ElectricalDataRoot& root = RequireVariantDataRoot(kStem, __LINE__, kEditor);
    Routing::Electrical::VariantConfigurationManager* manager = root.GetVariantConfigurationManager();
    // An off state of 1 counts as off, as does having no manager. Both trees are then greyed and
    // Enable Configurations is cleared, so the three controls agree from the start, as update
    // keeps them later.
    const bool off = !manager || manager->GetConfigurationsOffState() == 1;
    m_variantConfigurationsTreeControl->set_sensitivity(!off);
    m_availableVariantRulesTreeControl->set_sensitivity(!off);
    m_enableConfigurations->set_value(!off);
    m_enableAutoRoute->set_value(s_routeFlag);
    m_previewVariantConfiguration->set_value(false);
    m_previewVariantConfiguration->set_sensitivity(false);

    // Stays null without a manager, so no loaded row matches it and none is checked.
    Routing::Electrical::VariantConfiguration* active =
        manager ? manager->GetActiveVariantConfiguration() : nullptr;
    int count = 0;
    Routing::Electrical::VariantConfiguration** configurations = nullptr;
    root.AskAllVariantConfigurations(&count, &configurations);
    const HostObjects<Routing::Electrical::VariantConfiguration> ownedConfigurations(configurations);
    for (int i = 0; i < count; ++i) {
        VariantConfigurationNode* row = CreateConfigurationNode(configurations[i]);
        // CreateConfigurationNode has just set the image to 1; only the active configuration is
        // raised to 2.
        if (configurations[i] == active)
            upper->SetStateImage(row->GetItem(), TL_STATE_IMAGE_MASK, 2);
        // Rule rows loaded here do not mark the configuration changed, as they mirror what the
        // host already holds.
        for (Routing::Electrical::VariantRule* rule : configurations[i]->GetVariantRules())
            CreateConfigurationRuleNode(row, rule);
    }
    Routing::Electrical::VariantRule** rules = nullptr;
    root.AskAllVariantRules(&count, &rules);
    const HostObjects<Routing::Electrical::VariantRule> ownedRules(rules);
    for (int i = 0; i < count; ++i)
        CreateAvailableRuleNode(rules[i]);
}

// Acts only when Enable Configurations raised the event. Switching off and on again does not bring
// the earlier check mark back: the user has to check a configuration again, or Apply leaves none
// active.
OM::UpdateResult VariantConfigurations::update() {
    if (ask_event(m_enableConfigurations) != 0) {
        const bool on = m_enableConfigurations->ask_value();
        if (!on) {
            // With every box cleared, on_apply finds no checked row and so reaches the branch that
            // switches the configurations off.
            TL_tree_list* upper = ConfigurationsTreeList();
            // Only configuration rows carry check boxes: rule rows are left without one.
            for (TL_item item = upper->AskFirstItem(); item != TL_NULL_ITEM; item = upper->AskNextItem(item))
                if (dynamic_cast<VariantConfigurationNode*>(upper->AskNode(item)))
                    upper->SetStateImage(item, TL_STATE_IMAGE_MASK, 1);
        }
        m_variantConfigurationsTreeControl->set_sensitivity(on);
        m_availableVariantRulesTreeControl->set_sensitivity(on);
    }
    return OM::UpdateResult(1);
}

// The configuration must not be null, since its name is read here. Rows made by the New and Insert
// commands come straight from the factory instead, as they have no host configuration yet.
VariantConfigurationNode*
VariantConfigurations::CreateConfigurationNode(Routing::Electrical::VariantConfiguration* configuration) {
    VariantConfigurationNode* node = VariantConfigurationNodeFactory::Create(configuration);
    TL_tree_list* upper = ConfigurationsTreeList();
    const TL_item item = upper->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
    node->SetName(configuration->GetName());
    // Gives the row its check box in the unchecked state, the 1 that OnStateChange expects before
    // it checks a row.
    upper->SetStateImage(item, TL_STATE_IMAGE_MASK, 1);
    return node;
}

namespace {
// The rule's three texts on a row of either tree.
template <class Node> Node* WithRuleTexts(Node* node, const Routing::Electrical::VariantRule& rule) {
    node->SetName(rule.GetName());
    node->SetOptionName(rule.GetVariantOptionName());
    node->SetOptionValue(rule.GetVariantOptionValue());
    return node;
}
} // namespace

// Leaves the Changed mark alone: code that adds a rule on the user's behalf has to set it, or
// on_apply will not write the rule.
VariantConfigurationRuleNode*
VariantConfigurations::CreateConfigurationRuleNode(VariantConfigurationNode* configuration,
                                                   Routing::Electrical::VariantRule* rule) {
    VariantConfigurationRuleNode* node = VariantConfigurationRuleNodeFactory::Create(rule);
    ConfigurationsTreeList()->InsertNode(node, configuration->GetItem(), TL_POSITION_SORTED);
    return WithRuleTexts(node, *rule);
}

VariantConfigurationsAvailableRuleNode*
VariantConfigurations::CreateAvailableRuleNode(Routing::Electrical::VariantRule* rule) {
    VariantConfigurationsAvailableRuleNode* node =
        VariantConfigurationsAvailableRuleNodeFactory::Create(rule);
    m_availableVariantRulesTreeControl->ask_tree_list()->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
    return WithRuleTexts(node, *rule);
}

// Only the tag is noted, and the host object stays until on_apply logs it for deletion. A
// configuration created by an earlier Apply is recorded too, since its row kept it.
void VariantConfigurations::AddDeletedConfiguration(VariantConfigurationNode* node) {
    if (node && node->GetVariantConfiguration())
        m_deletedConfigurationsSet->insert(OM_ask_object_tag(node->GetVariantConfiguration()));
}

// Compares with the rows in the tree, not with the host's list, so rules added or deleted since
// the last Apply count. If the configuration holds R1 on option COLOR, then R2 on COLOR and R1 on
// SIZE are refused, while R2 on SIZE is accepted. A null argument is refused.
bool VariantConfigurations::CanAddRuleToConfiguration(VariantRuleNode* available,
                                                      VariantConfigurationNode* configuration) const {
    if (!available || !configuration)
        return false;
    const UString name = available->GetName();
    const UString option = available->GetOptionName();
    for (VariantRuleNode* rule : RuleRowsOf(ConfigurationsTreeList(), configuration->GetItem()))
        if (rule->GetName() == name || rule->GetOptionName() == option)
            return false;
    return true;
}

// Carries the tree into the host data: first each configuration row in turn, then the deletions,
// then the case that no row is checked, and last the update. Rows are left in a state that lets
// Apply run again without repeating finished work.
int VariantConfigurations::on_apply() {
    // Stored first, because activating and switching off below both pass this flag on.
    s_routeFlag = m_enableAutoRoute->ask_value();
    Routing::Electrical::ElectricalDataRoot& root = RequireVariantDataRoot(kStem, __LINE__, kEditor);
    Routing::Electrical::VariantConfigurationManager* manager = root.GetVariantConfigurationManager();
    if (!manager)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT, "%s",
                    "The electrical data of the work part has no configuration manager.");
    TL_tree_list* upper = ConfigurationsTreeList();
    bool checked = false;
    // AskNextItem also walks into the rule rows, which the class test skips; they are read through
    // their configuration row.
    for (TL_item item = upper->AskFirstItem(); item != TL_NULL_ITEM; item = upper->AskNextItem(item)) {
        auto* row = dynamic_cast<VariantConfigurationNode*>(upper->AskNode(item));
        if (!row)
            continue;
        Routing::Electrical::VariantConfiguration* configuration = row->GetVariantConfiguration();
        if (!configuration) {
            configuration = Routing::Electrical::VariantConfigurationFactory::Create(row->GetName());
            if (!configuration)
                ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_NOT_CREATED,
                            "Create variant configuration %s failed", row->GetName().c_str());
            // The row keeps its configuration, so that a second Apply writes into it.
            row->SetVariantConfiguration(configuration);
            // A configuration just created has none of the row's rules yet, so it is marked
            // changed to have them written below.
            row->SetChanged(true);
        }
        // Renames only on a difference, so an unchanged name causes no write.
        if (configuration->GetName() != row->GetName())
            configuration->SetName(row->GetName());
        if (row->GetChanged()) {
            // The list is emptied and refilled rather than compared, so it ends up with exactly
            // the rule rows present, in row order.
            configuration->RemoveAllVariantRules();
            for (VariantRuleNode* rule : RuleRowsOf(upper, item))
                configuration->AddVariantRule(rule->GetVariantRule());
        }
        if (upper->AskStateImage(item, TL_STATE_IMAGE_MASK) == 2) {
            checked = true;
            // The configuration that is already active is activated again only when its rules were
            // rewritten. This comes after the rules are written, so that the manager is handed the
            // new list.
            if (manager->GetActiveVariantConfiguration() != configuration || row->GetChanged())
                manager->ActivateVariantConfiguration(configuration, s_routeFlag);
        }
        // Cleared only now because the activation test above still reads it. A second Apply then
        // skips this row's rules unless they are edited again.
        row->SetChanged(false);
    }
    for (tag_t deleted : *m_deletedConfigurationsSet)
        UPDATE_log_object_to_delete(deleted);
    // Emptied so that a second Apply does not log the same tags again.
    m_deletedConfigurationsSet->clear();
    // No row is checked either because the user left none active or because update cleared them
    // all. The toggle tells the two apart: on keeps configurations enabled with none active, off
    // switches them off as a whole.
    if (!checked) {
        if (m_enableConfigurations->ask_value())
            manager->SetNoActiveVariantConfiguration();
        else
            manager->SwitchOffVariantConfigurations(s_routeFlag);
    }
    // Tree sizes are derived from the dialog's size at Apply. A width of 383 gives 365; a height
    // of 493 gives 200 for both trees, while 492 gives 200 and 199, as the integer division drops
    // the half.
    UICOMP* dialog = m_variantConfigurationsTreeControl->ask_dialog();
    s_treeWidth = MT_ask_dialog_width(dialog) - 18;
    s_upperTreeHeight = (MT_ask_dialog_height(dialog) - 92) / 2;
    s_lowerTreeHeight = (MT_ask_dialog_height(dialog) - 93) / 2;
    // Runs once, after all names, rules, activations and deletions are in place.
    UPDATE_do_update();
    return 0;
}

} // namespace Velt::RoutingUI
