// Lock Part's host over one set of the host's calls. Calls has, for each operation of
// LockPartHost, a static function of the host call's own shape: Connect(port, connection),
// Disconnect(port), LockEngagement and LockRotation (selected, connected, count, made),
// UnlockEngagement and UnlockRotation (selected, connected), NewestVisibleUndoMark(mark) and
// DoUpdate(mark, status). What Lock Part makes of their answers is the same for every set.
#pragma once

#include "RoutingUI_LockPartHost.hpp"

#include "base/Base.hpp"

namespace Velt::RoutingUI {

template <class Calls> class LockPartHostOver final : public LockPartHost {
public:
    int Connect(tag_t port, tag_t* connection) override { return Calls::Connect(port, connection); }
    int Disconnect(tag_t port) override { return Calls::Disconnect(port); }
    int LockEngagement(tag_t selected, tag_t connected) override {
        return LockFreeingMade(Calls::LockEngagement, selected, connected);
    }
    int LockRotation(tag_t selected, tag_t connected) override {
        return LockFreeingMade(Calls::LockRotation, selected, connected);
    }
    int UnlockEngagement(tag_t selected, tag_t connected) override {
        return Calls::UnlockEngagement(selected, connected);
    }
    int UnlockRotation(tag_t selected, tag_t connected) override {
        return Calls::UnlockRotation(selected, connected);
    }
    int NewestVisibleUndoMark(int* mark) override { return Calls::NewestVisibleUndoMark(mark); }
    int DoUpdate(int mark) override {
        int status = 0;
        const int answer = Calls::DoUpdate(mark, &status);
        return answer != 0 ? answer : status;
    }

private:
    // The constraints the lock made are the host's: their array is freed here.
    template <class Lock> static int LockFreeingMade(Lock lock, tag_t selected, tag_t connected) {
        int count = 0;
        tag_t* made = nullptr;
        const int status = lock(selected, connected, &count, &made);
        SM_free(made);
        return status;
    }
};

} // namespace Velt::RoutingUI
