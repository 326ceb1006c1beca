// "Variant Conditions": the variant condition of one object of the harness model (the init
// object, its target), shown as a flat sequence of rows: comparisons of an option with a value
// and opening and closing brackets, each with its connective. The lower tree lists the values of
// the options the target (and, for a connector device, the parts) define; its rows become
// comparisons. OK and Apply parse the rows into the condition's group of conditionals.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "routing/VariantConditions.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

#include <map>
#include <set>

namespace Velt::RoutingUI {

class VariantConditionNode;
class VariantOptionNode;

// Option name -> its values, both in byte order.
using VariantOptionValueMap = std::map<UString, std::set<UString>>;

#define VOXA_ATTRIBUTES_VariantConditions(A, V)                                                              \
    A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_variantConditionsTreeControl, VariantConditionsTreeControl,         \
      0x80000001)                                                                                            \
    A(ChildBlock<UICOMP_group>, m_group1, Group1, 0x80000002)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_availableOptionsTreeControl, AvailableOptionsTreeControl,           \
      0x80000003)                                                                                            \
    A(Reference<Routing::Electrical::VariantCondition>, m_variantCondition, VariantCondition, 0x80000004)    \
    A(Reference<OM::VersionedObject>, m_target, Target, 0x80000005)

VOXA_CLASS_ID(VariantConditions)
class VariantConditions : public UICOMP {
    VOXA_UI_CLASS(VariantConditions, UICOMP, "Velt::RoutingUI::VariantConditions", 0x80000007, KindUi,
                  VOXA_ATTRIBUTES_VariantConditions)
    VOXA_THIS_CLASS_ID_MEMBER
public:
    int on_apply() override;
    void dialog_post_constructor() override;
    bool okay() override { return true; }
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}

    // Fills the conditions tree from the condition's group; its first row reads "IF".
    virtual void CreateCondtionNodes(Routing::Electrical::VariantCondition* condition);
    // Appends the rows of the group (a nested group between "(" and ")" rows); answers the first
    // row made, null for an empty group.
    virtual VariantConditionNode*
    CreateCondtionNodesFromGroup(Routing::Electrical::VariantConditionalGroup* group);
    // Appends the comparison "AND name = value" of an available row; answers the new row.
    virtual VariantConditionNode* CreateCondtionNodeFromOptionNode(VariantOptionNode* available);
    // One available row per option and value of the map, in sorted place.
    virtual void CreateAvailableOptionNodes(const VariantOptionValueMap& options);

    // Rewrites the connectives after rows moved or went: "IF" first, nothing after an opening
    // row, "AND" or "OR" elsewhere; closing rows keep theirs.
    static void NormalizeConditionConnectives(TL_tree_list* treeList);
    // Reads rows from the cursor into the group until a closing row (where the cursor stays) or
    // the last row (the cursor then null); a bracketed sequence becomes a nested group.
    static void BuildConditionalGroupFromNodes(VariantConditionNode*& cursor,
                                               Routing::Electrical::VariantConditionalGroup* group);
    // Adds the option's values, split at blanks and commas, to the map entry of its name.
    static void AddOptionValuesToMap(const Routing::Electrical::VariantOption* option,
                                     VariantOptionValueMap& map);

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
