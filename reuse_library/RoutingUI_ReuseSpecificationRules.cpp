#include "RoutingUI_ReuseSpecificationRules.hpp"

#include <memory>

namespace Velt::RoutingUI {

ToolingUI::KRUNAVRootNode* FindRootNodeOfRules(int ruleType) {
    ToolingUI::KRUNAVNavBase* navigator = KRUNAV__get_current_navigator();
    if (!navigator || !navigator->HasRulesOfType(ruleType))
        return nullptr;
    int count = 0;
    ToolingUI::KRUNAVRootNode** roots = nullptr;
    navigator->AskRootNodes(&count, &roots);
    const std::unique_ptr<ToolingUI::KRUNAVRootNode*, decltype(&SM_free)> release(roots, &SM_free);
    for (int i = 0; i < count; ++i) {
        if (roots[i] && roots[i]->AskRuleType() == ruleType)
            return roots[i];
    }
    return nullptr;
}

ToolingUI::KRUNAVRootNode* ReuseSpecificationRules::GetRoutingRootNode() {
    return FindRootNodeOfRules(RuleType);
}

void ReuseSpecificationRules::UpdateNavigator() {
    if (!APP_is_current_application(82) && !APP_is_current_application(83) && !APP_is_current_application(84))
        return;
    if (ToolingUI::KRUNAVRootNode* root = GetRoutingRootNode())
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
}

} // namespace Velt::RoutingUI
