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
// Whether the host may open a part now: false while a host operation that must not be
// interrupted by a part load holds the session. The data is not looked at.
bool UI_PAL_check_safe_to_open_part(void* data);
// Whether a global dialog is running (or waiting to run).
bool QVUI_is_da2_open(void);
// The extra-special state: a modal command run from inside a dialog that is itself special.
void QVUI_begin_extra_special(void);
void QVUI_end_extra_special(void);
// The host's working indicator (the busy cursor).
void MT_set_working_indicator(bool on);
// Clears the dynamic multi-selection of the graphics window.
void SEL_clear_mdyn_selection(void);
}

class TL_tree_list;
// Stops the tree list redrawing until the host's event loop next turns.
void QVTL_prevent_redraw(TL_tree_list* treeList);
