// The part-library navigator's rules: what the rest of the library asks of the part-library palette.
#pragma once

#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

class ReuseRules {
public:
    // The rule type of the part-library palette.
    static constexpr int RuleType = 6;

    // The part-library root node of the current navigator; null without a navigator, without
    // the part-library rules in it, or without such a root.
    static ToolingUI::KRUNAVRootNode* GetRoutingRootNode();
};

} // namespace Velt::RoutingUI
