// Internal state of the object model, shared with the test-control API. Not for library code.
#pragma once

#include "om/OM.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velt::OM {

struct ObjectAccess {
    static void Bind(Object* o, int classId, tag_t tag, bool hostOwned) {
        o->m_classId = classId;
        o->m_tag = tag;
        o->m_hostOwned = hostOwned;
    }
    static void SetFlags(Object* o, unsigned flags) { o->m_omFlags = flags; }
    static void SetOwner(Object* o, Object* owner) { o->m_owner = owner; }
    static bool& Deleting(Object* o) { return o->m_deleting; }
    static bool HostOwned(const Object* o) { return o->m_hostOwned; }
};

struct UndoEntry {
    tag_t tag;
    std::string className;
    std::string attribute; // empty for a whole-object log
    // Puts the value written back, for the writes that can be taken back (object references);
    // empty for the others.
    std::function<void()> restore{};
};

// Takes back the logged writes from the entry on, newest first (those that can be, see
// UndoEntry), and forgets them.
void UndoWritesSince(std::size_t entry);

// One call of the public OM_delete_object and what it answered: a second release of the same
// object shows as a later call of its tag answering 1.
struct DeleteCall {
    tag_t tag;
    int answer;
};

// The first tag the host hands out.
inline constexpr tag_t FirstTag = 0x10000;

struct OMState {
    std::map<std::string, ClassInfo> classes;
    std::map<int, std::string> namesById;
    std::map<int, int> parentCache; // class id -> parent id, resolved on first use
    int nextClassId = 100;
    std::map<tag_t, Object*> tags;
    // The same, indexed by tag (tags are handed out in sequence), for lookups that do not
    // depend on how many objects live.
    std::vector<Object*> byTag;
    // The objects made from registered classes (not host-owned), the only ones whose attributes
    // can refer to another object: a deletion tells these alone, however many host objects live.
    std::map<tag_t, Object*> classObjects;
    // Who refers to whom, kept by every write of a slot a deletion clears: for each object held
    // by a reference attribute (or an element of an array of them), and for each tag held by a
    // tag attribute whose object tells its holder, the holders by tag with how many of their
    // slots hold it. Held objects are keyed by address, as the slots hold them.
    std::unordered_map<const Object*, std::map<tag_t, int>> holdersOfObject;
    std::unordered_map<tag_t, std::map<tag_t, int>> holdersOfTag;
    // The objects of registered classes that hear of every deletion (Object::hears_every_deletion).
    std::set<tag_t> deletionListeners;
    // The tag arrays of each holder written as two-way tag references, by their records.
    std::unordered_map<tag_t, std::set<const ClassAttributeStruct*>> twoWayArrays;
    // The host's tags are never small numbers: callers key rows that stand for no object (the
    // root rows of a tree of objects, counted row identifiers) with small numbers of their own
    // beside the tags of the objects, and must not meet a tag there.
    tag_t nextTag = FirstTag;
    std::vector<UndoEntry> undoLog;
    std::vector<DeleteCall> deleteCalls;
    // The memory type each object was created in (ObjectFactory::CreateObject), by tag.
    std::map<tag_t, int> memoryTypes;
};

OMState& om();
// Objects alive now, in tag order.
std::vector<Object*> LiveObjects();

// Takes a live host object out of the tag table without destroying it, telling the objects that
// refer to it as a deletion would; raises for anything else. Its tag stays reserved, so that
// ReattachObject can put it back where it was; DestroyDetached ends it.
void DetachObject(Object* object);
// Raises when the object's tag names a live object.
void ReattachObject(Object* object);
void DestroyDetached(Object* object);

} // namespace Velt::OM
