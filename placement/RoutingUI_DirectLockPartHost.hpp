// Lock Part's host calls in the reduced library: the host's direct C routing functions.
#pragma once

#include "RoutingUI_LockPartHost.hpp"

namespace Velt::RoutingUI {

class DirectLockPartHost : public LockPartHost {
public:
    int Connect(tag_t port, tag_t* connection) override;
    int Disconnect(tag_t port) override;
    // The constraints the lock made are the host's; their array is freed here.
    int LockEngagement(tag_t selected, tag_t connected) override;
    int LockRotation(tag_t selected, tag_t connected) override;
    int UnlockEngagement(tag_t selected, tag_t connected) override;
    int UnlockRotation(tag_t selected, tag_t connected) override;
    int NewestVisibleUndoMark(int* mark) override;
    int DoUpdate(int mark) override;
};

} // namespace Velt::RoutingUI
