/*
 * Runs the undo marks and the log of undo steps behind them. Changes are recorded only while a
 * live mark exists and no undo is being replayed. Each mark holds the log size at its creation;
 * undoing pops records back to that size, and deleting a mark trims records that no live mark can
 * reach. The update entry point is here too and closes the failure list of each update.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/PartState.hpp"
#include "part/Undo.hpp"
#include "part/UpdateFailures.hpp"

#include <algorithm>

namespace Velt::host {
PartState& part() {
    static PartState state;
    return state;
}

namespace {
UndoMark* liveMark(int id) {
    for (auto& m : part().marks) {
        if (m.id == id && !m.deleted)
            return &m;
    }
    return nullptr;
}

bool anyLiveMark() {
    const auto& marks = part().marks;
    return std::any_of(marks.begin(), marks.end(), [](const UndoMark& m) { return !m.deleted; });
}

// Drops the records before the earliest live mark: no undo can reach them.
void dropUnreachable() {
    auto& s = part();
    std::size_t reachable = s.log.size();
    for (const auto& m : s.marks) {
        if (!m.deleted) {
            reachable = m.logPosition;
            break;
        }
    }
    if (reachable == 0)
        return;
    s.log.erase(s.log.begin(), s.log.begin() + static_cast<long>(reachable));
    for (auto& m : s.marks) {
        if (!m.deleted)
            m.logPosition -= reachable;
    }
}
} // namespace

bool Recording() { return !part().replaying && anyLiveMark(); }

void Record(std::function<void()> undo, std::function<void()> drop) {
    if (Recording())
        part().log.emplace_back(std::move(undo), std::move(drop));
}

void RecordCreated(OM::Object* object) {
    // The tag is captured rather than the pointer, so the object is looked up afresh when the undo
    // runs.
    if (object)
        Record([tag = object->Tag()] { OM::DeleteObject(OM::ObjectOfTag(tag)); });
}

void RemoveObject(OM::Object* object) {
    if (!object)
        return;
    if (!Recording() || !OM::ObjectAccess::HostOwned(object)) {
        OM::DeleteObject(object);
        return;
    }
    // The object is only detached, because the undo step must bring the same object back. The
    // second function destroys it for the case that the record is dropped instead.
    OM::DetachObject(object);
    Record([object] { OM::ReattachObject(object); }, [object] { OM::DestroyDetached(object); });
}

} // namespace Velt::host

using Velt::host::part;

extern "C" {
int UNDO_set_mark(int visibility, const char* name) {
    auto& s = part();
    const int id = s.nextMark++;
    s.marks.push_back({id, visibility, name ? name : "", false, false, s.log.size()});
    return id;
}

int UNDO_undo_to_mark(int mark) {
    auto& s = part();
    Velt::host::UndoMark* target = Velt::host::liveMark(mark);
    if (!target)
        return 1;
    const std::size_t position = target->logPosition;
    // While the flag is set, Record ignores changes made by the undo steps themselves, which would
    // otherwise extend the log being emptied. The destructor clears it even if a step throws.
    struct Replay {
        bool& flag;
        explicit Replay(bool& f) : flag(f) { flag = true; }
        ~Replay() { flag = false; }
    } replay(s.replaying);
    while (s.log.size() > position) {
        // The record leaves the log before it runs, newest first, so each step meets the state its
        // change left behind.
        Velt::host::UndoRecord record = std::move(s.log.back());
        s.log.pop_back();
        record.Undo();
    }
    // Marks set after the target die, as their positions lie in the undone stretch. The target
    // stays live and can be undone to again.
    bool after = false;
    for (auto& m : s.marks) {
        if (after)
            m.deleted = true;
        after = after || m.id == mark;
    }
    target->undone = true;
    return 0;
}

void UNDO_delete_mark(int mark) {
    Velt::host::UndoMark* target = Velt::host::liveMark(mark);
    if (!target)
        return;
    target->deleted = true;
    Velt::host::dropUnreachable();
}

int UNDO_QV_set_mark(int visibility, const char* name) {
    if (Velt::host::ScriptedEmpty("UNDO_QV_set_mark"))
        return 0;
    return UNDO_set_mark(visibility, name);
}

int UNDO_QV_undo_to_mark(int mark) { return UNDO_undo_to_mark(mark); }

int UNDO_QV_delete_mark(int mark) {
    // Checked here because UNDO_delete_mark returns nothing and would pass over an unknown mark
    // silently.
    if (!Velt::host::liveMark(mark))
        return 1;
    UNDO_delete_mark(mark);
    return 0;
}

int UPDATE_do_update(void) {
    ++part().updates;
    const int deleted = Velt::host::DeleteLogged();
    // Comes last because it closes the list: a failure added to pending after it belongs to the
    // next update.
    Velt::host::EndUpdate();
    return deleted;
}
}
