// "Variant Configurations": the variant configurations of the work part's electrical data, each a
// row with its rules as child rows and a check box marking the active one, and every rule of the
// data, one row each, in the lower tree, from which rules are added to the selected
// configuration. Variant configurations are switched on or off as a whole. OK and Apply write
// names and rule lists back, create the configurations the dialog made, delete those whose rows
// went, and tell the configuration manager which configuration is active.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

class VariantConfigurationNode;
class VariantConfigurationRuleNode;
class VariantConfigurationsAvailableRuleNode;
class VariantRuleNode;

#define VOXA_ATTRIBUTES_VariantConfigurations(A, V)                                                          \
    A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_variantConfigurationsTreeControl, VariantConfigurationsTreeControl, \
      0x80000001)                                                                                            \
    A(ChildBlock<UICOMP_toggle>, m_enableConfigurations, EnableConfigurations, 0x80000002)                   \
    A(ChildBlock<UICOMP_toggle>, m_enableAutoRoute, EnableAutoRoute, 0x80000003)                             \
    A(ChildBlock<UICOMP_toggle>, m_previewVariantConfiguration, PreviewVariantConfiguration, 0x80000004)     \
    A(ChildBlock<UICOMP_group>, m_group1, Group1, 0x80000005)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_availableVariantRulesTreeControl, AvailableVariantRulesTreeControl, \
      0x80000006)                                                                                            \
    A(Opaque<VariantObjectSet>, m_deletedConfigurationsSet, DeletedConfigurationsSet, 0x80000007)

VOXA_CLASS_ID(VariantConfigurations)
class VariantConfigurations : public UICOMP {
    VOXA_UI_CLASS(VariantConfigurations, UICOMP, "Velt::RoutingUI::VariantConfigurations", 0x8000000a, KindUi,
                  VOXA_ATTRIBUTES_VariantConfigurations)
public:
    // Switching "Enable Configurations" off unchecks every configuration and greys both trees;
    // on makes them sensitive again.
    OM::UpdateResult update() override;
    int on_apply() override;
    void dialog_post_constructor() override;
    bool okay() override { return true; }
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}

    // A row of the upper tree for the host configuration, in sorted place, unchecked.
    virtual VariantConfigurationNode*
    CreateConfigurationNode(Routing::Electrical::VariantConfiguration* configuration);
    // A rule row for the host rule under the configuration row, in sorted place.
    virtual VariantConfigurationRuleNode* CreateConfigurationRuleNode(VariantConfigurationNode* configuration,
                                                                      Routing::Electrical::VariantRule* rule);
    // A row of the lower tree for the host rule, in sorted place.
    virtual VariantConfigurationsAvailableRuleNode*
    CreateAvailableRuleNode(Routing::Electrical::VariantRule* rule);
    // Records the host configuration of a row the user deleted (a row without one records nothing).
    virtual void AddDeletedConfiguration(VariantConfigurationNode* node);

    // Whether no rule row under the configuration row has the available row's rule name or its
    // option name (exact texts): a configuration holds one rule per name and per option.
    bool CanAddRuleToConfiguration(VariantRuleNode* available, VariantConfigurationNode* configuration) const;

    TL_tree_list* ConfigurationsTreeList() const {
        return m_variantConfigurationsTreeControl->ask_tree_list();
    }

private:
    void implement_init(void* initObject);
    void implement_destroy();
};

} // namespace Velt::RoutingUI
