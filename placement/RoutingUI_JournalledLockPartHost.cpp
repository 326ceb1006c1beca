// The library's Lock Part host: the host's journalled "Routing.Port", "Session" and "Update"
// interfaces. The reduced library links the direct one instead.
#include "RoutingUI_LockPartHostOver.hpp"

#include "routing/PortConnections.hpp"

namespace Velt::RoutingUI {

namespace {

// Looks the interface up afresh on each call; no pointer is kept between calls.
Routing::PortInterface* Ports() { return JAM::GetInterface<Routing::PortInterface>("Routing.Port"); }

// The Calls argument of LockPartHostOver, so names and parameter lists have to match what that
// template calls. The two lock functions share one signature because LockFreeingMade takes either
// of them as its lock argument.
struct JournalledCalls {
    static int Connect(tag_t port, tag_t* connection) { return Ports()->Connect(port, connection); }
    static int Disconnect(tag_t port) { return Ports()->Disconnect(port); }
    // The array that comes back in made is passed on untouched: LockFreeingMade frees it, so
    // freeing it here as well would be a double free.
    static int LockEngagement(tag_t selected, tag_t connected, int* count, tag_t** made) {
        return Ports()->LockEngagement(selected, connected, count, made);
    }
    static int LockRotation(tag_t selected, tag_t connected, int* count, tag_t** made) {
        return Ports()->LockRotation(selected, connected, count, made);
    }
    static int UnlockEngagement(tag_t selected, tag_t connected) {
        return Ports()->UnlockEngagement(selected, connected);
    }
    static int UnlockRotation(tag_t selected, tag_t connected) {
        return Ports()->UnlockRotation(selected, connected);
    }
    static int NewestVisibleUndoMark(int* mark) {
        return JAM::GetInterface<Routing::SessionInterface>("Session")->NewestVisibleUndoMark(mark);
    }
    // Reports twice: the return value and, through status, the update's own result.
    // LockPartHostOver joins them, so a return of 0 with a status of 7 reaches the dialog as 7.
    static int DoUpdate(int mark, int* status) {
        return JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(mark, status);
    }
};

} // namespace

std::unique_ptr<LockPartHost> LockPartHost::Create() {
    return std::make_unique<LockPartHostOver<JournalledCalls>>();
}

} // namespace Velt::RoutingUI
