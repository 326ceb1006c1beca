// Internal state of the event family, shared with the test-control API. Not for library code.
#pragma once

#include "events/Callback.hpp"
#include "events/EventCallbacks.hpp"

#include <vector>

namespace Velt::host {

struct Subscription {
    int handle;
    int reason;
    CALLBACK_function_t function;
    void* clientData;
};

struct EventState {
    std::vector<Subscription> subscriptions;
    int nextHandle = 1;
    std::vector<EVT_event_cb_s*> queued; // in the order they were added
};

EventState& events();
// Calls every function subscribed to the reason, in subscription order; returns how many ran.
int FireEvent(int reason, const void* callData);
// Runs each callback queued before the call once, in queue order (what the host does when the
// current event has ended); one queued meanwhile waits for the next run. Answers how many ran.
int RunQueuedEventCallbacks();

} // namespace Velt::host
