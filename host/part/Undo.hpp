// Undo marks and model updates.
//
// A mark remembers the model as it is when set. Undoing to it restores the model exactly as it
// was then: objects made since are destroyed, objects deleted since come back with their tags,
// and every index and the route search's adjacency answer as before. The mark stays live, so a
// command can undo to it again; the live marks set after it are dropped. Deleting a mark keeps
// the changes: those made after it belong to the mark before it from then on. Attribute writes
// of the object model (its undo log of writes) are not taken back by marks.
#pragma once

extern "C" {
enum UNDO_visibility_t { UNDO_invisible = 0, UNDO_visible = 1 };
// Sets a mark and answers its identifier (never 0).
int UNDO_set_mark(int visibility, const char* name);
// Undoes the model back to the mark; answers 0, or 1 (nothing undone) for a mark that is not
// live.
int UNDO_undo_to_mark(int mark);
// Deleting a mark that is not live does nothing.
void UNDO_delete_mark(int mark);
// The same marks under the names the routing application's commands call them by: a mark set
// here is one of the marks above (null name: unnamed), undone to and deleted alike. Undoing or
// deleting a mark that is not live answers 1 and does nothing; otherwise 0. A mark the host
// cannot set answers 0.
int UNDO_QV_set_mark(int visibility, const char* name);
int UNDO_QV_undo_to_mark(int mark);
int UNDO_QV_delete_mark(int mark);
// Brings the model up to date after changes made outside builders.
int UPDATE_do_update(void);
}
