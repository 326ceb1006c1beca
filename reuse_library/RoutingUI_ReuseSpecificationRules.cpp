#include "RoutingUI_ReuseSpecificationRules.hpp"

#include <memory>

namespace Velt::RoutingUI {

ToolingUI::KRUNAVRootNode* FindRootNodeOfRules(int ruleType, int rootClassId,
                                               KRUNAV_rule_create_fn_t createRules) {
    ToolingUI::KRUNAVNavBase* navigator = KRUNAV__get_current_navigator();
    ToolingUI::KRUNAVRuleList* ruleList = navigator ? navigator->AskRuleList() : nullptr;
    if (!ruleList)
        return nullptr;
    if (!ruleList->HasRuleOfType(ruleType)) {
        // The framework makes the root when it next builds the tree.
        if (ToolingUI::KRUNAVRules* rules = createRules ? createRules(navigator, nullptr) : nullptr) {
            ruleList->AddRule(rules);
            ruleList->SetNavigator(navigator);
        }
        return nullptr;
    }
    int count = 0;
    ToolingUI::KRUNAVRootNode** roots = nullptr;
    navigator->AskRootNodes(&count, &roots);
    const std::unique_ptr<ToolingUI::KRUNAVRootNode*, decltype(&SM_free)> release(roots, &SM_free);
    for (int i = 0; i < count; ++i) {
        if (roots[i] && roots[i]->ClassId() == rootClassId)
            return roots[i];
    }
    return nullptr;
}

ToolingUI::KRUNAVRootNode* ReuseSpecificationRules::GetRoutingRootNode() {
    // Until the palette's own rules and root exist, its root is the one the host shows itself.
    return FindRootNodeOfRules(RuleType, ToolingUI::KRUNAVRootNodeClassId, nullptr);
}

void ReuseSpecificationRules::UpdateNavigator() {
    if (!APP_is_current_application(82) && !APP_is_current_application(83) && !APP_is_current_application(84))
        return;
    if (ToolingUI::KRUNAVRootNode* root = GetRoutingRootNode())
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
}

} // namespace Velt::RoutingUI
