/*
 * Queues global dialogs and runs them later: entering one just appends it to a waiting list, and
 * the event loop takes the dialogs out in order, calls start and then end, and records the
 * answers. The queue, the record of runs, the nesting depths and the diagnostic records sit in one
 * static state object that the functions here share. Many functions ask the scripted failures
 * first, so a scripted answer or raise leaves that state as it was.
 */
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "journal/JournalState.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/GlobalDialogState.hpp"
#include "ui/UIState.hpp"

namespace Velt::host {
GlobalDialogState& globalDialogs() {
    static GlobalDialogState state;
    return state;
}
} // namespace Velt::host

using Velt::host::globalDialogs;

extern "C" {

int QVUI_enter_global_da2(UI_event_loop_fn_t eventLoop, QVUI_start_fn_t start, void* clientData,
                          QVUI_end_fn_t end) {
    if (auto s = Velt::host::ScriptedStatus("QVUI_enter_global_da2"))
        return *s;
    if (!eventLoop || !start)
        ERROR_raise("qvui", __LINE__, 1, "QVUI_enter_global_da2 without an event loop or a start function");
    // The number of journal calls so far goes into the entry, which places the dialog in the
    // journal's sequence.
    globalDialogs().waiting.push_back(
        {eventLoop, start, clientData, end, Velt::host::journal().calls.size()});
    return 0;
}

void UI_APP_event_loop(void) {
    Velt::host::ScriptedRaise("UI_APP_event_loop");
    auto& state = globalDialogs();
    if (state.running)
        return; // the loop turning inside a global dialog leaves the waiting ones waiting
    state.running = true;
    // The destructor clears the flag on a normal exit and on a throw alike. If it stayed set after
    // a throw, each later call of the loop would return at once.
    struct Stop {
        ~Stop() { globalDialogs().running = false; }
    } stop;
    // The queue is tested again on each turn, so a dialog entered by a start or end function still
    // runs in this same loop.
    while (!state.waiting.empty()) {
        // Copied because the next line destroys the queue's entry. Taking it out before start also
        // means that a dialog that throws is not run a second time.
        const Velt::host::GlobalDialog dialog = state.waiting.front();
        state.waiting.pop_front();
        Velt::host::GlobalDialogRun run;
        try {
            run.startAnswer = dialog.start();
        } catch (...) {
            // The dialog has ended all the same: the host ends it before passing the error on.
            run.failed = true;
            // There is no start answer to pass on, so end gets 0. The run is recorded before the
            // rethrow, and the dialogs behind this one stay queued for the next call of the loop.
            if (dialog.end)
                run.endAnswer = dialog.end(0);
            state.runs.push_back(run);
            throw;
        }
        if (dialog.end)
            run.endAnswer = dialog.end(run.startAnswer);
        state.runs.push_back(run);
    }
}

bool UI_PAL_check_safe_to_open_part(void*) {
    if (Velt::host::ScriptedEmpty("UI_PAL_check_safe_to_open_part"))
        return false;
    return !globalDialogs().partOpenUnsafe;
}

bool QVUI_is_da2_open(void) {
    if (Velt::host::ScriptedEmpty("QVUI_is_da2_open"))
        return false;
    const auto& state = globalDialogs();
    // A dialog that has been entered but not yet started counts as open too.
    return state.da2Open || state.running || !state.waiting.empty();
}
void QVUI_begin_extra_special(void) {
    Velt::host::ScriptedRaise("QVUI_begin_extra_special");
    // The depth falls again with each end, while the second counter keeps the total: two begins
    // and one end leave a depth of 1 and a total of 2.
    ++globalDialogs().extraSpecialDepth;
    ++globalDialogs().extraSpecialBegun;
}
void QVUI_end_extra_special(void) {
    // Checked before the decrement so that the depth cannot drop below zero here.
    if (globalDialogs().extraSpecialDepth <= 0)
        ERROR_raise("qvui", __LINE__, 1, "QVUI_end_extra_special without QVUI_begin_extra_special");
    --globalDialogs().extraSpecialDepth;
}
void MT_set_working_indicator(bool on) {
    Velt::host::ScriptedRaise("MT_set_working_indicator");
    globalDialogs().workingIndicator = on;
    ++globalDialogs().workingIndicatorSwitches;
}
void SEL_clear_mdyn_selection(void) {
    Velt::host::ScriptedRaise("SEL_clear_mdyn_selection");
    ++globalDialogs().multiSelectionClears;
}
bool qvUIifSpecial(void) { return globalDialogs().specialDepth > 0; }
void qvUIbeginSpecial(void) {
    ++globalDialogs().specialDepth;
    ++globalDialogs().specialBegun;
}
void qvUIendSpecial(void) {
    if (globalDialogs().specialDepth <= 0)
        ERROR_raise("qvui", __LINE__, 1, "qvUIendSpecial without qvUIbeginSpecial");
    --globalDialogs().specialDepth;
}
}

bool UIFW_uifw::ask_body_excluded(tag_t body) const { return globalDialogs().excludedBodies.count(body) > 0; }

namespace Velt::Diagnostic {
int LogDiagnostic(int context, const UString& message, const std::vector<DisplayData>& displayData,
                  int ownerToken, int type) {
    // One call is recorded twice: here with the amount of display data, and in the UI messages
    // with the translated text.
    globalDialogs().diagnostics.push_back({context, message.str(), displayData.size(), ownerToken, type});
    host::ui().messages.push_back(
        {"diagnostic", "", message.str(), Velt::host::Translated(message.utf8_str())});
    return 0;
}

int PopulateDiagnosticFramework(JAX_BUILDER* builder, int ownerToken) {
    if (auto s = host::ScriptedStatus("Diagnostic::PopulateDiagnosticFramework"))
        return *s;
    if (!builder)
        return 1;
    globalDialogs().diagnosticBuilders.push_back({builder->Tag(), ownerToken});
    return 0;
}
} // namespace Velt::Diagnostic

namespace Velt::DiagnosticUI {
void UIFWDiagnosticService::SetDiagnosticsDeployed(bool deployed) {
    host::ScriptedRaise("DiagnosticUI::UIFWDiagnosticService::SetDiagnosticsDeployed");
    m_deployed = deployed;
    // The flag is stored as 1 or 0 so that it fits the same list as the owner token, which keeps
    // the order of the two setters' calls.
    globalDialogs().diagnosticServiceSettings.push_back({"SetDiagnosticsDeployed", deployed ? 1 : 0});
}

void UIFWDiagnosticService::SetOwnerToken(int ownerToken) {
    host::ScriptedRaise("DiagnosticUI::UIFWDiagnosticService::SetOwnerToken");
    m_ownerToken = ownerToken;
    globalDialogs().diagnosticServiceSettings.push_back({"SetOwnerToken", ownerToken});
}
} // namespace Velt::DiagnosticUI

void QVTL_prevent_redraw(TL_tree_list*) {
    Velt::host::ScriptedRaise("QVTL_prevent_redraw");
    ++globalDialogs().redrawsPrevented;
}
