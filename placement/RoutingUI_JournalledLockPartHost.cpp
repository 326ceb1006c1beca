#include "RoutingUI_JournalledLockPartHost.hpp"

#include "base/Base.hpp"
#include "routing/PortConnections.hpp"

namespace Velt::RoutingUI {

namespace {

Routing::PortInterface* Ports() { return JAM::GetInterface<Routing::PortInterface>("Routing.Port"); }

} // namespace

std::unique_ptr<LockPartHost> LockPartHost::Create() { return std::make_unique<JournalledLockPartHost>(); }

int JournalledLockPartHost::Connect(tag_t port, tag_t* connection) {
    return Ports()->Connect(port, connection);
}

int JournalledLockPartHost::Disconnect(tag_t port) { return Ports()->Disconnect(port); }

int JournalledLockPartHost::LockEngagement(tag_t selected, tag_t connected) {
    return LockFreeingMade(
        [&](int* count, tag_t** made) { return Ports()->LockEngagement(selected, connected, count, made); });
}

int JournalledLockPartHost::LockRotation(tag_t selected, tag_t connected) {
    return LockFreeingMade(
        [&](int* count, tag_t** made) { return Ports()->LockRotation(selected, connected, count, made); });
}

int JournalledLockPartHost::UnlockEngagement(tag_t selected, tag_t connected) {
    return Ports()->UnlockEngagement(selected, connected);
}

int JournalledLockPartHost::UnlockRotation(tag_t selected, tag_t connected) {
    return Ports()->UnlockRotation(selected, connected);
}

int JournalledLockPartHost::NewestVisibleUndoMark(int* mark) {
    return JAM::GetInterface<Routing::SessionInterface>("Session")->NewestVisibleUndoMark(mark);
}

int JournalledLockPartHost::DoUpdate(int mark) {
    int status = 0;
    const int answer = JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(mark, &status);
    return answer != 0 ? answer : status;
}

} // namespace Velt::RoutingUI
