// The reduced library's Lock Part host; the library links the journalled one instead.
#include "RoutingUI_DirectLockPartHost.hpp"

#ifdef VOXA_REDUCED_BUILD

#include "base/Base.hpp"
#include "routing/PortConnections.hpp"

namespace Velt::RoutingUI {

std::unique_ptr<LockPartHost> LockPartHost::Create() { return std::make_unique<DirectLockPartHost>(); }

int DirectLockPartHost::Connect(tag_t port, tag_t* connection) {
    return JA_ROUTE_PORT_connect(port, connection);
}

int DirectLockPartHost::Disconnect(tag_t port) { return JA_ROUTE_PORT_disconnect(port); }

int DirectLockPartHost::LockEngagement(tag_t selected, tag_t connected) {
    return LockFreeingMade([&](int* count, tag_t** made) {
        return JA_ROUTE_PORT_lock_engagement(selected, connected, count, made);
    });
}

int DirectLockPartHost::LockRotation(tag_t selected, tag_t connected) {
    return LockFreeingMade([&](int* count, tag_t** made) {
        return JA_ROUTE_PORT_lock_rotation(selected, connected, count, made);
    });
}

int DirectLockPartHost::UnlockEngagement(tag_t selected, tag_t connected) {
    return JA_ROUTE_PORT_unlock_engagement(selected, connected);
}

int DirectLockPartHost::UnlockRotation(tag_t selected, tag_t connected) {
    return JA_ROUTE_PORT_unlock_rotation(selected, connected);
}

int DirectLockPartHost::NewestVisibleUndoMark(int* mark) {
    return JA_SESSION_get_newest_visible_undo_mark(mark);
}

int DirectLockPartHost::DoUpdate(int mark) {
    int status = 0;
    const int answer = JA_UPDATE_do_update(mark, &status);
    return answer != 0 ? answer : status;
}

} // namespace Velt::RoutingUI

#endif
