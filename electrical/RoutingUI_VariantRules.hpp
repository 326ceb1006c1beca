// "Variant Rules": the variant rules of the work part's electrical data, one row each (a name, an
// option's name and one of its values) in the upper tree, and every value of every available
// option, one row each, in the lower tree, whose rows become rules. OK and Apply write the rows
// back as rules, create those the dialog made, delete those whose rows went, and apply the active
// configuration again while configurations are on.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

#include <map>
#include <set>

namespace Velt::RoutingUI {

class VariantOptionNode;
class VariantRuleNode;

#define VOXA_ATTRIBUTES_VariantRules(A, V)                                                                   \
    A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_variantRulesTreeControl, VariantRulesTreeControl, 0x80000001)       \
    A(ChildBlock<UICOMP_group>, m_group1, Group1, 0x80000002)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_availableOptionsTreeControl, AvailableOptionsTreeControl,           \
      0x80000003)                                                                                            \
    A(Opaque<VariantObjectSet>, m_deletedRulesSet, DeletedRulesSet, 0x80000004)

// The values of the available options by option name, both in text order.
using VariantOptionValues = std::map<UString, std::set<UString>>;

VOXA_CLASS_ID(VariantRules)
class VariantRules : public UICOMP {
    VOXA_UI_CLASS(VariantRules, UICOMP, "Velt::RoutingUI::VariantRules", 0x80000007, KindUi,
                  VOXA_ATTRIBUTES_VariantRules)
public:
    int on_apply() override;
    void dialog_post_constructor() override;
    bool okay() override { return true; }
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}

    // A row of the rules tree for the host rule, in sorted place.
    virtual VariantRuleNode* CreateRuleNode(Routing::Electrical::VariantRule* rule);
    // A new row (no host rule) named so, for the option name and the one value of an available
    // row, in sorted place.
    virtual VariantRuleNode* CreateRuleNodeFromOptionNode(const UString& name, VariantOptionNode* option);
    // One available row per option name and value, names and values in text order.
    virtual void CreateAvailableOptionNodes(const VariantOptionValues& options);
    // Records the host rule of a row the user deleted (a row without one records nothing).
    virtual void AddDeletedRule(VariantRuleNode* node);

    TL_tree_list* RulesTreeList() const { return m_variantRulesTreeControl->ask_tree_list(); }

private:
    void implement_init(void* initObject);
    void implement_destroy();
};

} // namespace Velt::RoutingUI
