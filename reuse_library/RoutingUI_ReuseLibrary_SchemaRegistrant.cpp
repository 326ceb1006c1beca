// The schema "Velt::RoutingUI::ReuseLibrary": the part-library navigator's classes (their
// attributes take the tags 0x80000000 to 0x80000007, the classes 0x80000008 to 0x8000000B).
#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ReuseLibrary")
VOXA_REGISTER_CLASS(ReuseRootNode, VOXA_ATTRIBUTES_ReuseRootNode)
VOXA_REGISTER_CLASS(ReuseNode, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(ReuseRules, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(ReuseMemberViewItem, VOXA_ATTRIBUTES_ReuseMemberViewItem)

} // namespace Velt::RoutingUI
