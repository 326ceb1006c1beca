// The specifications navigator's rules: what the rest of the library asks of the specification palette.
#pragma once

#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

class ReuseSpecificationRules {
public:
    // The rule type of the specification palette.
    static constexpr int RuleType = 7;

    // The specification root node of the current navigator, or null.
    static ToolingUI::KRUNAVRootNode* GetRoutingRootNode();
    // In the routing applications (82, 83, 84): rebuilds the specification root in its tree.
    static void UpdateNavigator();
};

// The root of the navigator made by the rules of the type; null when the navigator lacks them.
ToolingUI::KRUNAVRootNode* FindRootNodeOfRules(int ruleType);

} // namespace Velt::RoutingUI
