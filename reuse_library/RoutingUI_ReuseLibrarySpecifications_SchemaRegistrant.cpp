// The schema "Velt::RoutingUI::ReuseLibrarySpecifications": the specifications palette's classes
// (their attributes take the tags 0x80000000 and 0x80000001, the classes 0x80000002 to 0x80000005).
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"
#include "RoutingUI_ReuseSpecNode.hpp"
#include "RoutingUI_ReuseSpecRootNode.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"

namespace Velt::RoutingUI {

VOXA_SCHEMA("Velt::RoutingUI::ReuseLibrarySpecifications")
VOXA_REGISTER_CLASS(ReuseSpecificationRules, VOXA_NO_ATTRIBUTES)
VOXA_THIS_CLASS_ID(ReuseSpecificationRules)
VOXA_REGISTER_CLASS(ReuseSpecRootNode, VOXA_ATTRIBUTES_ReuseSpecRootNode)
VOXA_THIS_CLASS_ID(ReuseSpecRootNode)
VOXA_REGISTER_CLASS(ReuseSpecNode, VOXA_NO_ATTRIBUTES)
VOXA_THIS_CLASS_ID(ReuseSpecNode)
VOXA_REGISTER_CLASS(ReuseSpecMemberViewItem, VOXA_ATTRIBUTES_ReuseSpecMemberViewItem)
VOXA_THIS_CLASS_ID(ReuseSpecMemberViewItem)

} // namespace Velt::RoutingUI
