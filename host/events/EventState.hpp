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
// The reason numbers the host's globals hold at load (a test may change them).
inline constexpr int kAppViewChangedReason = 7101;
inline constexpr int kDiscChangedReason = 7102;
inline constexpr int kSpecChangedReason = 7103;
inline constexpr int kConnectionCreatedReason = 7104;
// Back to the just-loaded state: no subscriptions (as when a library that subscribed unloads, for
// the host never calls a function of a library it unloaded), nothing queued, the reasons as at load.
void ResetEvents();
// Calls every function subscribed to the reason, in subscription order; returns how many ran.
int FireEvent(int reason, const void* callData);
// Runs each callback queued before the call once, in queue order (what the host does when the
// current event has ended); one queued meanwhile waits for the next run. Answers how many ran.
int RunQueuedEventCallbacks();

} // namespace Velt::host
