// Internal state of global dialogs, the special UI state, the diagnostics panel and the bodies
// the framework keeps out of picks, shared with the test-control API. Not for library code.
#pragma once

#include "ui/GlobalDialog.hpp"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Velt::host {

struct GlobalDialog {
    UI_event_loop_fn_t eventLoop = nullptr;
    QVUI_start_fn_t start = nullptr;
    void* clientData = nullptr;
    QVUI_end_fn_t end = nullptr;
    std::size_t journalledBefore = 0; // the journalled calls made before it was entered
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

// A builder registered with the diagnostics framework, and a setting of a command's
// diagnostics service ("SetDiagnosticsDeployed" 0 or 1, "SetOwnerToken" the token).
struct DiagnosticRegistration {
    tag_t builder = NULL_TAG;
    int ownerToken = 0;
};
struct DiagnosticServiceSetting {
    std::string operation;
    int value = 0;
};

struct GlobalDialogState {
    std::deque<GlobalDialog> waiting;
    std::vector<GlobalDialogRun> runs;
    bool running = false;
    int specialDepth = 0;
    int specialBegun = 0;
    bool partOpenUnsafe = false; // set by the test-control API: opening a part is not safe now
    bool da2Open = false;        // set by the test-control API: a global dialog of the host's own
    int extraSpecialDepth = 0;
    int extraSpecialBegun = 0;
    bool workingIndicator = false;
    int workingIndicatorSwitches = 0;
    int multiSelectionClears = 0;
    int redrawsPrevented = 0;
    std::vector<DiagnosticRecord> diagnostics;
    std::vector<DiagnosticRegistration> diagnosticBuilders;
    std::vector<DiagnosticServiceSetting> diagnosticServiceSettings;
    std::set<tag_t> excludedBodies;
};

GlobalDialogState& globalDialogs();

} // namespace Velt::host
