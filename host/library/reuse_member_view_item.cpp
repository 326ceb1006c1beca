/*
 * Registers the class Velt::Routing::ReuseMemberViewItem with the host's object model as a kind of
 * Velt::ToolingUI::MemberViewItem, through a registrar object constructed during static
 * initialisation.
 */
#include "library/ReuseMemberViewItem.hpp"
#include "ui/blocks/BlocksState.hpp"

namespace Velt::Routing {
int ReuseMemberViewItemClassId = 0;
} // namespace Velt::Routing

namespace Velt::host {
namespace {
const OM::HostClassParts kReuseMemberViewItemParts =
    PlainBlockParts<Routing::ReuseMemberViewItem>(&Routing::ReuseMemberViewItemClassId);
const OM::HostClassRegistrar reuseMemberViewRegistrar{
    {"Velt::Routing::ReuseMemberViewItem", "Velt::ToolingUI::MemberViewItem", &kReuseMemberViewItemParts},
};
} // namespace
} // namespace Velt::host
