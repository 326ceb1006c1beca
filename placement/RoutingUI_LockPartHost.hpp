// What Lock Part asks of the host to change the model: connecting a port, the engagement and
// rotation locks between a port and the port it is connected to (the selected port first, the
// connected port second), and the update under the newest visible undo mark. Each answers the
// host's status, 0 when it was done.
//
// The variant is chosen when the build links, not by the dialog: the dialog asks Create() for its
// host, and Create() is defined in the variant's own source. The library defines it in
// RoutingUI_JournalledLockPartHost.cpp (the host's journalled interfaces), the reduced library in
// RoutingUI_DirectLockPartHost.cpp (the host's direct C routing functions); both hand their calls
// to LockPartHostOver.
#pragma once

#include "base/Types.hpp"

#include <memory>

namespace Velt::RoutingUI {

class LockPartHost {
public:
    // The variant this build links; never null.
    static std::unique_ptr<LockPartHost> Create();

    virtual ~LockPartHost() = default;
    // Connects a port that is not connected; connection is null when the host found no port to
    // connect it to.
    virtual int Connect(tag_t port, tag_t* connection) = 0;
    // Undoes a Connect: the port's connection goes.
    virtual int Disconnect(tag_t port) = 0;
    virtual int LockEngagement(tag_t selected, tag_t connected) = 0;
    virtual int LockRotation(tag_t selected, tag_t connected) = 0;
    virtual int UnlockEngagement(tag_t selected, tag_t connected) = 0;
    virtual int UnlockRotation(tag_t selected, tag_t connected) = 0;
    virtual int NewestVisibleUndoMark(int* mark) = 0;
    // The status of the update itself counts: a failed update is a failure.
    virtual int DoUpdate(int mark) = 0;
};

} // namespace Velt::RoutingUI
