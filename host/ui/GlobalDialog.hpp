// Global dialogs and the special UI state.
#pragma once

extern "C" {
typedef void (*UI_event_loop_fn_t)(void);
typedef int (*QVUI_start_fn_t)(void);
typedef int (*QVUI_end_fn_t)(int startAnswer);

// Asks the host to run a global dialog from its event loop: the host calls start when the
// loop next turns and end, with start's answer, when the dialog has ended. One global dialog
// runs at a time; later ones wait for it. Answers 0; raises for a null loop or start. A
// non-zero answer means the dialog was not queued: neither start nor end will be called.
int QVUI_enter_global_da2(UI_event_loop_fn_t eventLoop, QVUI_start_fn_t start, void* clientData,
                          QVUI_end_fn_t end);
// One turn of the application's event loop: runs the waiting global dialogs in order.
void UI_APP_event_loop(void);

// The special UI state, in which a dialog runs as part of another host operation.
bool qvUIifSpecial(void);
void qvUIbeginSpecial(void);
void qvUIendSpecial(void);
}
