// The host's "work in progress" dialog: shown while a long operation runs, with one button the
// user may press to stop it; the operation polls it.
#pragma once

extern "C" {
// Opens the dialog with a title, lines and a button text; answers its handle (never 0).
int MT_create_working_dialog(const char* title, const char* const* lines, int lineCount, const char* button);
// 1 once the user pressed the button, else 0; each call is one poll. 0 for an unknown or closed
// dialog.
int MT_ask_working_dialog_response(int dialog);
// Closes the dialog; an unknown or closed handle is recorded as a bad close.
void MT_destroy_working_dialog(int dialog);
}
