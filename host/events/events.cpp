#include "events/EventState.hpp"

extern "C" {
int ROUTE_app_view_changed_reason = 7101;
int ROUTE_disc_changed_reason = 7102;
int ROUTE_spec_changed_reason = 7103;
int ROUTE_connection_created_reason = 7104;

int CALLBACK_add_function(int reason, CALLBACK_function_t function, void* clientData) {
    auto& state = Velt::host::events();
    const int handle = state.nextHandle++;
    state.subscriptions.push_back({handle, reason, function, clientData});
    return handle;
}
}

namespace Velt::host {

EventState& events() {
    static EventState state;
    return state;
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

} // namespace Velt::host
