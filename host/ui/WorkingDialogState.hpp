// Internal state of the working dialogs, shared with the test-control API. Not for library code.
#pragma once

#include "ui/WorkingDialog.hpp"

#include <string>
#include <vector>

namespace Velt::host {

struct WorkingDialogRecord {
    int handle = 0;
    std::string title;
    std::vector<std::string> lines;
    std::string button;
    int polls = 0;
    // The poll from which the user has pressed the button; 0: never.
    int stopAtPoll = 0;
    bool stopped = false;
    bool closed = false;
};

struct WorkingDialogState {
    std::vector<WorkingDialogRecord> dialogs;
    // Given to the next dialog opened (see WorkingDialogRecord::stopAtPoll).
    int nextStopAtPoll = 0;
    int badCloses = 0;
};

WorkingDialogState& workingDialogs();

} // namespace Velt::host
