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

// The root of a palette in the current navigator: null without a navigator or a rule list; when
// the rule list holds rules of the type, the first root node whose class is exactly the root
// class (null when none); otherwise rules made by the create function are added to the navigator
// and null is answered (the framework makes the root when it next builds the tree).
ToolingUI::KRUNAVRootNode* FindRootNodeOfRules(int ruleType, int rootClassId,
                                               KRUNAV_rule_create_fn_t createRules);

} // namespace Velt::RoutingUI
