// Internal state of the event family, shared with the test-control API. Not for library code.
#pragma once

#include "events/Callback.hpp"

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
};

EventState& events();
// Calls every function subscribed to the reason, in subscription order; returns how many ran.
int FireEvent(int reason, const void* callData);

} // namespace Velt::host
