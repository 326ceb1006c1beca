/*
 * Keeps two separate mechanisms in one shared state: subscriptions, which FireEvent calls by
 * reason, and a queue of caller-owned records, which RunQueuedEventCallbacks works through. Both
 * runners walk a copy of their list, so callbacks may add to it while it is being run. The C entry
 * points consult the scripted failures before they touch the state.
 */
#include "events/EventState.hpp"

#include "base/ScriptedFailures.hpp"

#include <algorithm>

extern "C" {
int ROUTE_app_view_changed_reason = Velt::host::kAppViewChangedReason;
int ROUTE_disc_changed_reason = Velt::host::kDiscChangedReason;
int ROUTE_spec_changed_reason = Velt::host::kSpecChangedReason;
int ROUTE_connection_created_reason = Velt::host::kConnectionCreatedReason;

int CALLBACK_add_function(int reason, CALLBACK_function_t function, void* clientData) {
    Velt::host::ScriptedRaise("CALLBACK_add_function");
    auto& state = Velt::host::events();
    // Handles count up from 1, so 0 is never given out; ResetEvents starts the count again.
    const int handle = state.nextHandle++;
    state.subscriptions.push_back({handle, reason, function, clientData});
    return handle;
}

void EVT_init_attributes(EVT_event_cb_s* record, EVT_callback_t callback, void* clientData, int type) {
    Velt::host::ScriptedRaise("EVT_init_attributes");
    if (!record)
        return;
    record->callback = callback;
    record->clientData = clientData;
    record->type = type;
}

int EVT_add_event_cb(EVT_event_cb_s* record) {
    if (auto s = Velt::host::ScriptedStatus("EVT_add_event_cb"))
        return *s;
    auto& queued = Velt::host::events().queued;
    // Records are compared by address, so one record can be queued once only, while two records
    // with the same callback can both be queued.
    if (!record || !record->callback || std::find(queued.begin(), queued.end(), record) != queued.end())
        return 1;
    queued.push_back(record);
    return 0;
}

int EVT_remove_event_cb(EVT_event_cb_s* record) {
    if (auto s = Velt::host::ScriptedStatus("EVT_remove_event_cb"))
        return *s;
    auto& queued = Velt::host::events().queued;
    auto found = std::find(queued.begin(), queued.end(), record);
    if (found == queued.end())
        return 1;
    queued.erase(found);
    return 0;
}

int EVT_remove_if_event_cb(EVT_event_cb_s* record) {
    if (auto s = Velt::host::ScriptedStatus("EVT_remove_if_event_cb"))
        return *s;
    // Erasing a record that is not queued does nothing, which is why the answer is 0 either way.
    std::erase(Velt::host::events().queued, record);
    return 0;
}
}

namespace Velt::host {

EventState& events() {
    static EventState state;
    return state;
}

void ResetEvents() {
    events() = EventState{};
    // The reasons are plain globals outside the event state, so each needs restoring by hand.
    ROUTE_app_view_changed_reason = kAppViewChangedReason;
    ROUTE_disc_changed_reason = kDiscChangedReason;
    ROUTE_spec_changed_reason = kSpecChangedReason;
    ROUTE_connection_created_reason = kConnectionCreatedReason;
}

int FireEvent(int reason, const void* callData) {
    // Copied first: a callback may subscribe further functions.
    const std::vector<Subscription> current = events().subscriptions;
    int ran = 0;
    for (const Subscription& s : current) {
        if (s.reason == reason) {
            s.function(reason, callData, s.clientData);
            ++ran;
        }
    }
    return ran;
}

// Running does not take a record off the queue: it runs again next time unless something removes
// it. With A, B and C queued, if A removes B and adds D, then A and C run, the answer is 2 and D
// waits.
int RunQueuedEventCallbacks() {
    const std::vector<EVT_event_cb_s*> current = events().queued;
    int ran = 0;
    for (EVT_event_cb_s* record : current) {
        // One taken off by a callback run before it does not run.
        auto& queued = events().queued;
        // The live queue is searched by address before the record is read, because a record
        // already taken off may no longer exist.
        if (std::find(queued.begin(), queued.end(), record) == queued.end())
            continue;
        record->callback(record);
        ++ran;
    }
    return ran;
}

} // namespace Velt::host
