// What Lock Part asks of the host to change the model: connecting a port, the engagement and
// rotation locks between a port and the port it is connected to (the selected port first, the
// connected port second), and the update under the newest visible undo mark. Each answers the
// host's status, 0 when it was done. The library's dialog works through the host's journalled
// interfaces (JournalledLockPartHost); another build of the dialog brings its own.
#pragma once

#include "base/Types.hpp"

namespace Velt::RoutingUI {

class LockPartHost {
public:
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
