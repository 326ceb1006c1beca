/*
 * Keeps working dialogs as records in one process-wide state instead of showing them. Creating
 * appends a record and returns its handle, polling counts calls and may report a stop, and
 * destroying only marks the record closed.
 */
#include "base/ScriptedFailures.hpp"
#include "ui/WorkingDialogState.hpp"

namespace Velt::host {
WorkingDialogState& workingDialogs() {
    static WorkingDialogState state;
    return state;
}

namespace {
WorkingDialogRecord* open(int handle) {
    for (auto& d : workingDialogs().dialogs) {
        if (d.handle == handle && !d.closed)
            return &d;
    }
    return nullptr;
}
} // namespace
} // namespace Velt::host

using Velt::host::workingDialogs;

extern "C" {

int MT_create_working_dialog(const char* title, const char* const* lines, int lineCount, const char* button) {
    Velt::host::ScriptedRaise("MT_create_working_dialog");
    auto& s = workingDialogs();
    Velt::host::WorkingDialogRecord d;
    // Closed records stay in the list, so a handle is not reused: after dialog 1 closes, the next
    // is still 2.
    d.handle = static_cast<int>(s.dialogs.size()) + 1;
    d.title = title ? title : "";
    for (int i = 0; lines && i < lineCount; ++i)
        d.lines.emplace_back(lines[i] ? lines[i] : "");
    d.button = button ? button : "";
    d.stopAtPoll = s.nextStopAtPoll;
    // The setting serves one dialog only; at 0 the poll count stops nothing.
    s.nextStopAtPoll = 0;
    s.dialogs.push_back(std::move(d));
    return s.dialogs.back().handle;
}

int MT_ask_working_dialog_response(int dialog) {
    Velt::host::ScriptedRaise("MT_ask_working_dialog_response");
    Velt::host::WorkingDialogRecord* d = Velt::host::open(dialog);
    if (!d)
        return 0;
    ++d->polls;
    // With stopAtPoll 3, polls 1 and 2 return 0 and poll 3 returns 1; the flag then stays set.
    if (d->stopAtPoll > 0 && d->polls >= d->stopAtPoll)
        d->stopped = true;
    return d->stopped ? 1 : 0;
}

void MT_destroy_working_dialog(int dialog) {
    Velt::host::ScriptedRaise("MT_destroy_working_dialog");
    Velt::host::WorkingDialogRecord* d = Velt::host::open(dialog);
    if (!d) {
        // Reached for an unknown handle and for a second destroy of the same dialog.
        ++workingDialogs().badCloses;
        return;
    }
    d->closed = true;
}
}
