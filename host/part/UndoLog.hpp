// The undo log of model edits, shared with the families whose edits it takes back. Not for
// library code.
//
// While an undo mark is live, every model edit pushes records of what it changes; undoing to a
// mark takes the records after it back, newest first. Records hold what they restore by value
// and the model objects they touch by tag: an object can also leave the tag table for good by a
// way the log never hears of (OM_delete_object), and tags are never handed out twice, so a
// record whose object is gone has nothing to restore and does nothing. An object an edit deletes
// is only detached from the tag table (see RemoveObject), and comes back before any older record
// looks for it. Without a live mark nothing is recorded and deletions are final.
#pragma once

#include "base/Types.hpp"
#include "om/OM.hpp"

#include <cstddef>
#include <functional>
#include <utility>

namespace Velt::host {

// One change, as it knows how to take itself back. Undo restores the state before the change; a
// record that no mark can reach any more is dropped, and then releases what only it held (the
// object its edit deleted).
class UndoRecord {
public:
    UndoRecord(std::function<void()> undo, std::function<void()> drop)
        : m_undo(std::move(undo)), m_drop(std::move(drop)) {}
    UndoRecord(UndoRecord&& other) noexcept
        : m_undo(std::move(other.m_undo)), m_drop(std::exchange(other.m_drop, nullptr)) {}
    UndoRecord& operator=(UndoRecord&& other) noexcept {
        if (this != &other) {
            release();
            m_undo = std::move(other.m_undo);
            m_drop = std::exchange(other.m_drop, nullptr);
        }
        return *this;
    }
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;
    ~UndoRecord() { release(); }

    void Undo() {
        m_drop = nullptr;
        m_undo();
    }

private:
    void release() {
        if (auto drop = std::exchange(m_drop, nullptr))
            drop();
    }
    std::function<void()> m_undo;
    std::function<void()> m_drop;
};

// Whether edits are recorded now: a mark is live and no undo is replaying.
bool Recording();
// Appends a record (ignored while not recording).
void Record(std::function<void()> undo, std::function<void()> drop = {});
// The object an edit has just put into the tag table: undo destroys the object of its tag, if
// one still lives.
void RecordCreated(OM::Object* object);
// Deletes an object of the tag table as an edit does. While recording, a host object is only
// detached, and comes back with its tag when the edit is undone; it is destroyed when no mark
// can reach the record any more or the host resets. Objects of registered classes are deleted
// for good. Null is ignored.
void RemoveObject(OM::Object* object);

// Records the present value of a variable of a family's state, which outlives the log.
template <class T> void RememberValue(T& value) {
    if (Recording())
        Record([at = &value, old = value] { *at = old; });
}

// Records the present value of a member of a live model object; undo restores it on the object
// of the same tag, and does nothing once that object is gone.
template <class Owner, class T> void RememberMember(Owner& owner, T& member) {
    if (!Recording())
        return;
    const std::ptrdiff_t offset = reinterpret_cast<char*>(&member) - reinterpret_cast<char*>(&owner);
    Record([tag = owner.Tag(), offset, old = member] {
        if (auto* live = dynamic_cast<Owner*>(OM::ObjectOfTag(tag)))
            *reinterpret_cast<T*>(reinterpret_cast<char*>(live) + offset) = old;
    });
}

// Records a change of a live model object that RememberMember cannot take (a curve's shape):
// undo calls restore with the object of the same tag, and nothing once that object is gone.
template <class Owner> void RememberObject(const Owner& owner, std::function<void(Owner&)> restore) {
    if (!Recording())
        return;
    Record([tag = owner.Tag(), restore = std::move(restore)] {
        if (auto* live = dynamic_cast<Owner*>(OM::ObjectOfTag(tag)))
            restore(*live);
    });
}

// Records the present entry of key in a map or set of a family's state, or that it has none.
template <class Container, class Key> void RememberEntry(Container& container, const Key& key) {
    if (!Recording())
        return;
    auto found = container.find(key);
    if (found == container.end()) {
        Record([at = &container, key] { at->erase(key); });
    } else if constexpr (requires { typename Container::mapped_type; }) {
        Record([at = &container, key, old = found->second] { at->insert_or_assign(key, old); });
    } else {
        Record([at = &container, key] { at->insert(key); });
    }
}

} // namespace Velt::host
