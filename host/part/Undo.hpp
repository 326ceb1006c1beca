// Undo marks and model updates.
#pragma once

extern "C" {
enum UNDO_visibility_t { UNDO_invisible = 0, UNDO_visible = 1 };
// Sets a mark and answers its identifier (never 0).
int UNDO_set_mark(int visibility, const char* name);
// Undoes the model back to the mark; answers 0 when the mark exists.
int UNDO_undo_to_mark(int mark);
void UNDO_delete_mark(int mark);
// Brings the model up to date after changes made outside builders.
int UPDATE_do_update(void);
}
