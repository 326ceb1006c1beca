// What the end of an update reports: the objects the update could not bring up to date, each
// with its reason, and the handler the host runs at the end of an update that had failures. The
// stand-in's failures are the session's (hostsim's transformPath() failNextUpdate): the next
// update that runs takes them. An update is a "Update" DoUpdate, UPDATE_do_update or the commit of
// a builder that runs one.
#pragma once

#include "base/Types.hpp"

#include <string>
#include <vector>

// One failure of the last update. The texts are the host's, kept until the next update: the
// object's name (the name its user gave it, else "Object " and its tag) and the reason, which may
// be a translation key.
struct UPDATE_failure_s {
    tag_t object = NULL_TAG;
    const char* name = nullptr;
    const char* reason = nullptr;
};

// Run at the end of an update that had failures.
using UPDATE_end_fail_handler_t = void (*)(void);

extern "C" {
// Installs the handler and answers the one it replaces (null: the host's own, which reports
// the failures in its own way). Null installs the host's own again.
UPDATE_end_fail_handler_t UPDATE_declare_end_fail_handler(UPDATE_end_fail_handler_t handler);
// The failures of the last update as an SM_alloc array the caller frees with SM_free (null and
// a count of 0 when it had none). Answers 0, or 1 for a null output.
int UPDATE_ask_failure_list(int* count, UPDATE_failure_s** failures);
}

namespace Velt::host {

struct UpdateFailure {
    tag_t object;
    std::string name;
    std::string reason;
};

struct UpdateFailureState {
    // Taken by the next update.
    std::vector<UpdateFailure> pending;
    // The last update's.
    std::vector<UpdateFailure> last;
    UPDATE_end_fail_handler_t handler = nullptr;
    // How often the host's own handler ran.
    int hostHandlerRuns = 0;
};
UpdateFailureState& updateFailures();

// The end of an update: the pending failures become the last update's, and when there are any
// the installed handler runs. Called by every update of the stand-in.
void EndUpdate();

} // namespace Velt::host
