/*
 * Collects the failures of an update and presents them when it ends. EndUpdate turns the pending
 * list into the last one, then calls the declared handler or counts a run of the host's own.
 * UPDATE_ask_failure_list reads the last list only.
 */
#include "part/UpdateFailures.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"

namespace Velt::host {

UpdateFailureState& updateFailures() {
    static UpdateFailureState state;
    return state;
}

void EndUpdate() {
    UpdateFailureState& s = updateFailures();
    // Moved before the handler runs, so the handler can already ask for this update's failures. An
    // update without failures empties the previous list too.
    s.last = std::move(s.pending);
    s.pending.clear();
    if (s.last.empty())
        return;
    if (s.handler)
        s.handler();
    else
        ++s.hostHandlerRuns;
}

} // namespace Velt::host

extern "C" {
UPDATE_end_fail_handler_t UPDATE_declare_end_fail_handler(UPDATE_end_fail_handler_t handler) {
    Velt::host::ScriptedRaise("UPDATE_declare_end_fail_handler");
    auto& s = Velt::host::updateFailures();
    // The replaced handler is returned so that the caller can put it back later.
    const UPDATE_end_fail_handler_t replaced = s.handler;
    s.handler = handler;
    return replaced;
}

int UPDATE_ask_failure_list(int* count, UPDATE_failure_s** failures) {
    if (auto s = Velt::host::ScriptedStatus("UPDATE_ask_failure_list"))
        return *s;
    if (!count || !failures)
        return 1;
    const auto& last = Velt::host::updateFailures().last;
    *count = static_cast<int>(last.size());
    *failures = nullptr;
    if (last.empty())
        return 0;
    *failures = static_cast<UPDATE_failure_s*>(SM_alloc(sizeof(UPDATE_failure_s) * last.size()));
    // Only the array is newly allocated. The name and reason pointers refer to strings inside the
    // last list, so they hold only until the next EndUpdate replaces it.
    for (std::size_t i = 0; i < last.size(); ++i)
        (*failures)[i] = UPDATE_failure_s{last[i].object, last[i].name.c_str(), last[i].reason.c_str()};
    return 0;
}
}
