// The reduced library's Lock Part host: the host's direct C routing functions. The library links
// the journalled one instead.
#ifdef VOXA_REDUCED_BUILD

#include "RoutingUI_LockPartHostOver.hpp"

#include "routing/PortConnections.hpp"

namespace Velt::RoutingUI {

namespace {

struct DirectCalls {
    static constexpr auto Connect = &JA_ROUTE_PORT_connect;
    static constexpr auto Disconnect = &JA_ROUTE_PORT_disconnect;
    static constexpr auto LockEngagement = &JA_ROUTE_PORT_lock_engagement;
    static constexpr auto LockRotation = &JA_ROUTE_PORT_lock_rotation;
    static constexpr auto UnlockEngagement = &JA_ROUTE_PORT_unlock_engagement;
    static constexpr auto UnlockRotation = &JA_ROUTE_PORT_unlock_rotation;
    static constexpr auto NewestVisibleUndoMark = &JA_SESSION_get_newest_visible_undo_mark;
    static constexpr auto DoUpdate = &JA_UPDATE_do_update;
};

} // namespace

std::unique_ptr<LockPartHost> LockPartHost::Create() {
    return std::make_unique<LockPartHostOver<DirectCalls>>();
}

} // namespace Velt::RoutingUI

#endif
