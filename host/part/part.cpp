#include "part/AssemblyState.hpp"
#include "part/PartState.hpp"
#include "part/Undo.hpp"

namespace Velt::host {
PartState& part() {
    static PartState state;
    return state;
}
} // namespace Velt::host

using Velt::host::part;

extern "C" {
int UNDO_set_mark(int visibility, const char* name) {
    auto& s = part();
    const int id = s.nextMark++;
    s.marks.push_back({id, visibility, name ? name : ""});
    return id;
}

int UNDO_undo_to_mark(int mark) {
    for (auto& m : part().marks) {
        if (m.id == mark && !m.deleted) {
            m.undone = true;
            return 0;
        }
    }
    return 1;
}

void UNDO_delete_mark(int mark) {
    for (auto& m : part().marks) {
        if (m.id == mark)
            m.deleted = true;
    }
}

int UPDATE_do_update(void) {
    ++part().updates;
    return Velt::host::DeleteLogged();
}
}
