/*
 * Edits the variant rules of the work part's electrical data in an upper tree and lists the
 * available option values in a lower one. dialog_post_constructor loads the rules, then merges
 * option values by name and makes one lower row per name and value. The upper rows hold the edits,
 * with a reference to their host rule if they have one, and the tags of deleted rules wait in a
 * set. on_apply writes the rows back, logs the deletions, reapplies the active configuration and
 * runs one update.
 */
#include "RoutingUI_VariantRules.hpp"

#include "RoutingUI_VariantRuleNode.hpp"
#include "RoutingUI_VariantRulesApplication.hpp"
#include "RoutingUI_VariantRulesAvailableOptionNode.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "om/OM.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_VariantRules";
// The trees' sizes, kept from one opening to the next while the library is loaded.
int s_treeWidth = 365;
// The trees share one width but divide the dialog's height, so their heights are kept separately.
int s_rulesTreeHeight = 200;
int s_availableTreeHeight = 200;

// The options of the data root's array, the values of each added to the entry of its name.
void AddOptionValues(Routing::Electrical::VariantOption* const* options, int count,
                     VariantOptionValues& values, bool partOptionsOnly) {
    for (int i = 0; i < count; ++i) {
        if (partOptionsOnly) {
            const OM::Object* target = OM::ObjectOfTag(options[i]->GetTarget());
            // With partOptionsOnly set, an option whose target cannot be found or is not a part is
            // left out.
            if (!target || !OM::IsSubClass(target->ClassId(), RM_partClassId()))
                continue;
        }
        // Options of the same name on different objects share one entry: Color with Red and
        // another Color with Red and Blue give Color with Red and Blue.
        options[i]->AddValuesToSet(values[options[i]->GetName()]);
    }
}

// Whether the option belongs to a connector device placed as a component whose part is loaded:
// the options of the parts then count as available too.
bool IsOnPlacedConnector(const Routing::Electrical::VariantOption& option) {
    const auto* device =
        dynamic_cast<const Routing::Electrical::ConnectorDevice*>(OM::ObjectOfTag(option.GetTarget()));
    // Null covers both a target that cannot be found and one that is not a connector device.
    if (!device)
        return false;
    const tag_t equivalent = device->GetZkEquivalent();
    // The order matters: the tag is known to be set before it is tested as an occurrence, and to
    // be an occurrence before its part is asked about.
    return equivalent != NULL_TAG && OCC_is_part_occurrence(equivalent) &&
           OCC_is_part_of_part_occ_loaded(equivalent);
}
} // namespace

void VariantRules::implement_init(void*) {
    // Rules are made in the work part's electrical data at apply: without it there is nothing to
    // edit.
    RequireVariantDataRoot(kStem, __LINE__, "Variant Rules");
    SetBuilder(nullptr);
    create_tree(ask_framework_object() != NULL_TAG);
    // Owned by the dialog and deleted in implement_destroy.
    SetDeletedRulesSet(new VariantObjectSet);
}

void VariantRules::implement_destroy() {
    delete m_deletedRulesSet;
    // Nulled so that no pointer to the deleted set remains.
    SetDeletedRulesSet(nullptr);
}

void VariantRules::set_default_configuration() {
    ask_ui_options()->SetDockPolicy(false);
    set_title(UString("Variant Rules"));
    m_group0->AddMember(m_variantRulesTreeControl);
    m_group1->AddMember(m_availableOptionsTreeControl);
    UI::FW::SetStringProperty(m_group0, "Title", UString(nat110("Variant Rules")));
    UI::FW::SetStringProperty(m_group1, "Title", UString(nat110("Available Options")));
    // Both trees get the same width, at first 365 and later the one stored by the last Apply.
    m_variantRulesTreeControl->SetWidth(s_treeWidth);
    m_availableOptionsTreeControl->SetWidth(s_treeWidth);
    m_variantRulesTreeControl->SetHeight(s_rulesTreeHeight);
    m_availableOptionsTreeControl->SetHeight(s_availableTreeHeight);
}

void VariantRules::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    TL_tree_list* rules = RulesTreeList();
    rules->SetApplication(VariantRulesApplicationFactory::Create());
    // The ids 0, 1 and 2 are the columns VariantRuleNode reads and writes, so a change here has to
    // be made there as well.
    rules->AddColumn(UString(nat110("Variant Rule")), 0, 120, -1);
    rules->AddColumn(UString(nat110("Option Name")), 1, 120, 0);
    rules->AddColumn(UString(nat110("Option Value")), 2, 120, 1);
    rules->SetTreeAttributes(VariantEditableTreeAttributes());
    TL_tree_list* available = m_availableOptionsTreeControl->ask_tree_list();
    available->AddColumn(UString(nat110("Option Name")), 0, 180, -1);
    available->AddColumn(UString(nat110("Option Value")), 1, 180, 0);
    available->SetTreeAttributes(VariantAvailableTreeAttributes());
    MT_update_dialog_data(m_variantRulesTreeControl->ask_dialog());

    Routing::Electrical::ElectricalDataRoot& root = RequireVariantDataRoot(kStem, __LINE__, "Variant Rules");
    int count = 0;
    Routing::Electrical::VariantRule** allRules = nullptr;
    root.AskAllVariantRules(&count, &allRules);
    // The holder has a name so that it lasts to the end of the function; a temporary would be gone
    // before the loop reads the array.
    const HostObjects<Routing::Electrical::VariantRule> ownedRules(allRules);
    for (int i = 0; i < count; ++i)
        CreateRuleNode(allRules[i]);

    VariantOptionValues values;
    Routing::Electrical::VariantOption** options = nullptr;
    // count is reused for the options, which works because the loop over the rules has finished
    // with it.
    root.AskAllVariantOptions(&count, &options);
    const HostObjects<Routing::Electrical::VariantOption> ownedOptions(options);
    AddOptionValues(options, count, values, false);
    // The part options are the same for every placed connector: they are added once.
    for (int i = 0; i < count; ++i) {
        // One placed connector is enough to bring in the part options, so the search passes over
        // other options until it meets the first.
        if (!IsOnPlacedConnector(*options[i]))
            continue;
        // Without a data root for the parts, the list simply keeps the options gathered so far.
        if (Routing::Electrical::ElectricalDataRoot* parts = ELEC_ask_data_root_p(NULL_TAG)) {
            int partCount = 0;
            Routing::Electrical::VariantOption** partOptions = nullptr;
            parts->AskAllVariantOptions(&partCount, &partOptions);
            const HostObjects<Routing::Electrical::VariantOption> ownedPartOptions(partOptions);
            // Merged into the same map, so a value that is already there under that name does not
            // get a second row.
            AddOptionValues(partOptions, partCount, values, true);
        }
        // Stands outside the test for the root, so the loop ends after the first placed connector
        // even when no part options were found.
        break;
    }
    // The rows are made after both sources are merged; making them earlier would miss the part
    // options.
    CreateAvailableOptionNodes(values);
}

VariantRuleNode* VariantRules::CreateRuleNode(Routing::Electrical::VariantRule* rule) {
    VariantRuleNode* node = VariantRuleNodeFactory::Create(rule);
    // Inserted first, since the three texts set below are cells kept by the tree list.
    RulesTreeList()->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
    node->SetName(rule->GetName());
    node->SetOptionName(rule->GetVariantOptionName());
    node->SetOptionValue(rule->GetVariantOptionValue());
    return node;
}

VariantRuleNode* VariantRules::CreateRuleNodeFromOptionNode(const UString& name, VariantOptionNode* option) {
    // Made without a host rule, so the next Apply creates one from the texts copied here.
    VariantRuleNode* node = VariantRuleNodeFactory::Create();
    RulesTreeList()->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
    node->SetName(name);
    node->SetOptionName(option->GetName());
    // A row from CreateAvailableOptionNodes holds a single value in its values cell, which is what
    // a rule needs.
    node->SetOptionValue(option->GetValues());
    return node;
}

void VariantRules::CreateAvailableOptionNodes(const VariantOptionValues& options) {
    TL_tree_list* available = m_availableOptionsTreeControl->ask_tree_list();
    // An option Size with the values 10 and 20 gives two rows, both named Size; a name with no
    // values gives none.
    for (const auto& [name, values] : options)
        for (const UString& value : values) {
            VariantRulesAvailableOptionNode* node = VariantRulesAvailableOptionNodeFactory::Create();
            available->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
            node->SetName(name);
            node->SetValues(value);
        }
}

void VariantRules::AddDeletedRule(VariantRuleNode* node) {
    // A row that was never applied has no rule in the model to delete, so it is passed over. The
    // tag is kept because the node goes with its row.
    if (node && node->GetVariantRule())
        m_deletedRulesSet->insert(OM_ask_object_tag(node->GetVariantRule()));
}

int VariantRules::on_apply() {
    TL_tree_list* rules = RulesTreeList();
    for (TL_item item = rules->AskFirstItem(); item != TL_NULL_ITEM; item = rules->AskNextSiblingItem(item)) {
        auto* node = dynamic_cast<VariantRuleNode*>(rules->AskNode(item));
        if (!node)
            continue;
        Routing::Electrical::VariantRule* rule = node->GetVariantRule();
        // No host rule means that the row was made in the dialog and not yet applied.
        if (!rule) {
            rule = Routing::Electrical::VariantRuleFactory::Create(node->GetName(), node->GetOptionName(),
                                                                   node->GetOptionValue());
            if (!rule)
                ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_NOT_CREATED, "Create variant rule %s failed",
                            node->GetName().c_str());
            // The row keeps its rule, so that a second Apply writes into it.
            node->SetVariantRule(rule);
            // Create already took the row's three texts, so the comparisons below are not needed.
            continue;
        }
        // Each text is compared on its own: if just the option value was edited,
        // SetVariantOptionValue is the one setter called.
        if (rule->GetName() != node->GetName())
            rule->SetName(node->GetName());
        if (rule->GetVariantOptionName() != node->GetOptionName())
            rule->SetVariantOptionName(node->GetOptionName());
        if (rule->GetVariantOptionValue() != node->GetOptionValue())
            rule->SetVariantOptionValue(node->GetOptionValue());
    }
    for (tag_t deleted : *m_deletedRulesSet)
        UPDATE_log_object_to_delete(deleted);
    // Emptied so that the next Apply does not log these tags a second time.
    m_deletedRulesSet->clear();
    UICOMP* dialog = m_variantRulesTreeControl->ask_dialog();
    s_treeWidth = MT_ask_dialog_width(dialog) - 18;
    // Integer division drops a remainder: a dialog 473 high gives 200 here and 199 for the lower
    // tree.
    s_rulesTreeHeight = (MT_ask_dialog_height(dialog) - 73) / 2;
    s_availableTreeHeight = (MT_ask_dialog_height(dialog) - 74) / 2;
    // Runs after the rules are written, so that it works from their new texts, and before the
    // update that closes the Apply.
    ReapplyActiveVariantConfiguration();
    UPDATE_do_update();
    return 0;
}

} // namespace Velt::RoutingUI
