#include "RoutingUI_ReuseRules.hpp"

#include "RoutingUI_ReuseSpecificationRules.hpp"

namespace Velt::RoutingUI {

ToolingUI::KRUNAVRootNode* ReuseRules::GetRoutingRootNode() { return FindRootNodeOfRules(RuleType); }

} // namespace Velt::RoutingUI
