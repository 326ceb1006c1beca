// Internal state of global dialogs, the special UI state and the diagnostics panel, shared
// with the test-control API. Not for library code.
#pragma once

#include "ui/GlobalDialog.hpp"

#include <deque>
#include <string>
#include <vector>

namespace Velt::host {

struct GlobalDialog {
    UI_event_loop_fn_t eventLoop = nullptr;
    QVUI_start_fn_t start = nullptr;
    void* clientData = nullptr;
    QVUI_end_fn_t end = nullptr;
};

// A global dialog that has run: what its start and end functions answered.
struct GlobalDialogRun {
    int startAnswer = 0;
    int endAnswer = 0;
    bool failed = false; // the start function raised
};

struct DiagnosticRecord {
    int context = 0;
    std::string message;
    std::size_t displayData = 0;
    int ownerToken = 0;
    int type = 0;
};

struct GlobalDialogState {
    std::deque<GlobalDialog> waiting;
    std::vector<GlobalDialogRun> runs;
    bool running = false;
    int specialDepth = 0;
    int specialBegun = 0;
    std::vector<DiagnosticRecord> diagnostics;
};

GlobalDialogState& globalDialogs();

} // namespace Velt::host
