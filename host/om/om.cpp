/*
 * Keeps the registry of classes, makes and deletes their objects, and reads and writes attributes
 * at the byte offsets their records give. The state is shared and reached through om(); a class
 * has to be registered before an object of it can be made. Setters check the identifier against
 * the object's class, log the write, and pass slots that refer to other objects through
 * storeObject or storeTag, which keep an index of holders. Deletion follows that index to tell the
 * holders and clear their slots before the object's memory goes.
 */
#include "om/OM.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/DeletedTags.hpp"
#include "om/OMState.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <set>
#include <type_traits>

namespace Velt::OM {

namespace {

// The object model's own classes, the roots every family's classes and the library's derive from.
const HostClass kObjectModelClasses[] = {
    {"Velt::OM::Object", "", nullptr},
    {"Velt::OM::MethodicObject", "Velt::OM::Object", nullptr},
    {"Velt::OM::SubObject", "Velt::OM::Object", nullptr},
    {"Velt::OM::TaggedObject", "Velt::OM::Object", nullptr},
    {"Velt::OM::VersionedObject", "Velt::OM::TaggedObject", nullptr},
};

// Identifiers count upwards and are not given out again after a class is withdrawn, so an old
// identifier finds no class instead of a newer one.
int registerInfo(OMState& s, ClassInfo info) {
    if (s.classes.count(info.name))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Class %s is already registered", info.name.c_str());
    info.id = s.nextClassId++;
    s.namesById[info.id] = info.name;
    // Copied out first, because the next statement moves info into the map.
    const int id = info.id;
    s.classes.emplace(info.name, std::move(info));
    return id;
}

OMState& makeState() {
    static OMState state;
    return state;
}

// Bytes one element takes in an array or a single slot. The default covers references and opaque
// pointers, which are both stored as plain pointers. A point is not sized here: initialiseStorage
// tests for its count of 3 before it asks.
std::size_t elementSize(std::uint16_t type) {
    switch (type) {
    case TypeLogical:
        return sizeof(bool);
    case TypeInteger:
        return sizeof(int);
    case TypeReal:
        return sizeof(double);
    case TypeTag:
        return sizeof(tag_t);
    case TypeText:
    case TypeText2:
        return sizeof(Text);
    default:
        return sizeof(void*);
    }
}

void indexTag(OMState& s, tag_t tag, Object* object) {
    // Doubling keeps the cost of tags handed out in sequence low. The first tag, 0x10000, makes a
    // table of 65537 entries; the next, 0x10001, no longer fits and doubles it to 131074. New
    // entries are null, which reads as no object.
    if (tag >= s.byTag.size())
        s.byTag.resize(std::max<std::size_t>(tag + 1, s.byTag.size() * 2), nullptr);
    s.byTag[tag] = object;
}

bool isArray(const ClassAttributeStruct& a) { return a.count == VariableCount; }
bool isText(const ClassAttributeStruct& a) { return a.type == TypeText || a.type == TypeText2; }
bool isObjectRef(const ClassAttributeStruct& a) {
    return a.type == TypeReference || a.type == TypeAnyReference;
}
bool isSubObject(const ClassAttributeStruct& a) { return isObjectRef(a) && (a.flags & FlagSubObject); }
// A tag attribute whose object tells its holder when it is deleted: a deletion clears it.
bool isNoticeTag(const ClassAttributeStruct& a) {
    return a.type == TypeTag && (a.flags & FlagNoticeOnDelete) && !isArray(a);
}
// A tag array of the holder written as two-way tag references (TagVla::SetTwoWayTagValue): a
// deletion clears each element that holds the deleted object.
bool isTwoWayArray(const Object* holder, const ClassAttributeStruct& a) {
    // Nothing in the record marks such an array. It becomes two-way for one holder at the first
    // SetTwoWayTagValue on it, so two objects of the same class can differ, and the record's
    // address is what identifies the array.
    if (a.type != TypeTag || !isArray(a))
        return false;
    const auto& arrays = om().twoWayArrays;
    auto found = arrays.find(holder->Tag());
    return found != arrays.end() && found->second.count(&a) != 0;
}

// Adds delta to the number of the holder's slots that hold the object or tag. With two slots on
// the same object the count is 2; clearing one leaves 1 and the holder stays listed, clearing the
// other gives 0 and removes it, along with the entry of an object nobody holds any more.
template <class Key>
void countHolder(std::unordered_map<Key, std::map<tag_t, int>>& index, Key held, tag_t holder, int delta) {
    // Callers pass the old and the new content of a slot without testing them, and an empty slot
    // has no holder to count.
    if (!held)
        return;
    auto& holders = index[held];
    if ((holders[holder] += delta) <= 0) {
        holders.erase(holder);
        if (holders.empty())
            index.erase(held);
    }
}

// Every write of a slot a deletion clears goes through these two, so that the holders' index
// stays what the slots hold.
void storeObject(Object* holder, Object** slot, Object* value) {
    OMState& s = om();
    // The old value leaves the index before the new one enters. Storing the value a slot already
    // has takes its count down and up again, which leaves the index as it was.
    countHolder<const Object*>(s.holdersOfObject, *slot, holder->Tag(), -1);
    countHolder<const Object*>(s.holdersOfObject, value, holder->Tag(), 1);
    *slot = value;
}

void storeTag(Object* holder, const ClassAttributeStruct& a, tag_t* slot, tag_t value) {
    // Other tag slots are stored without being indexed. Their objects do not tell the holder, so
    // the tag stays in the slot after the object is deleted.
    if (isNoticeTag(a) || isTwoWayArray(holder, a)) {
        OMState& s = om();
        countHolder(s.holdersOfTag, *slot, holder->Tag(), -1);
        countHolder(s.holdersOfTag, value, holder->Tag(), 1);
    }
    *slot = value;
}

// Null stays null rather than becoming an empty string. The copy comes from CppMemory because
// SetText and releaseStorage give it back there.
char* copyText(const char* text) {
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(Memory::CppMemory::allocate(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Gives each attribute its starting value, including the inherited ones. It runs after the create
// callback, so whatever the constructor put into an attribute's member is overwritten here.
// Defaults are taken for texts and logicals; a number starts at zero.
void initialiseStorage(Object* object) {
    for (const ClassAttributeStruct* a : AllAttributes(object->ClassId())) {
        char* at = reinterpret_cast<char*>(object) + a->offset;
        // Tested before the text case, since an array of texts has a text type code too, but its
        // slot is an array header and not a Text.
        if (isArray(*a)) {
            std::memset(at, 0, sizeof(VarArray<char>));
        } else if (isText(*a)) {
            reinterpret_cast<Text*>(at)->data = a->hasDefault ? copyText(a->defaultValue) : nullptr;
        } else if (a->count == 3) {
            std::memset(at, 0, sizeof(Math::Point3));
        } else if (a->type == TypeLogical && a->hasDefault) {
            *reinterpret_cast<bool*>(at) = a->defaultValue && std::strcmp(a->defaultValue, "true") == 0;
        } else {
            std::memset(at, 0, elementSize(a->type));
        }
    }
}

// Frees the buffers that texts and arrays own. Objects held by reference are not touched:
// DeleteObject has deleted the owned children by now, and the others belong elsewhere.
void releaseStorage(Object* object) {
    for (const ClassAttributeStruct* a : AllAttributes(object->ClassId())) {
        char* at = reinterpret_cast<char*>(object) + a->offset;
        if (isArray(*a)) {
            auto* array = reinterpret_cast<VarArray<char>*>(at);
            // Each text in the array has a buffer of its own, which has to go before the array
            // that points to it.
            if (isText(*a)) {
                auto* texts = reinterpret_cast<Text*>(array->data);
                for (std::uint32_t i = 0; i < array->length; ++i)
                    Memory::CppMemory::deallocate(texts[i].data);
            }
            Memory::CppMemory::deallocate(array->data);
            std::memset(at, 0, sizeof(VarArray<char>));
        } else if (isText(*a)) {
            auto* text = reinterpret_cast<Text*>(at);
            Memory::CppMemory::deallocate(text->data);
            text->data = nullptr;
        }
    }
}

// Records which object, class and attribute is written, but not the old value; a setter that can
// take its write back adds a restore function to the entry. An object flagged as not logged adds
// no entry, so a caller cannot assume that the last entry is its own.
void logWrite(Object* object, const char* attribute) {
    if (object->GetOmFlags() & OmFlagNotLogged)
        return;
    const char* cls = OM_ask_class_name(object->ClassId());
    om().undoLog.push_back({object->Tag(), cls ? cls : "", attribute ? attribute : ""});
}

// The gate in front of the offset arithmetic. An offset is meaningful just for objects of the
// class that declares the attribute or of one derived from it; on another object it would reach
// into unrelated memory. A null object raises as well.
const ClassAttributeStruct& checkedRecord(Object* object, const AttributeId& id) {
    const ClassAttributeStruct& a = AttributeRecord(id);
    if (!object || !IsSubclassOf(object->ClassId(), id.classId))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s does not belong to the object's class",
                    a.name);
    return a;
}

void registerHostClass(OMState& s, const HostClass& cls) {
    ClassInfo info;
    info.name = cls.name;
    info.parentName = cls.parent;
    info.schema = "Velt::Host";
    const HostClassParts* parts = cls.parts;
    // Without parts the class has no create or size callback, and ObjectFactory::CreateObject
    // raises for it. It can still serve as a parent or as the class of an adopted host object.
    if (parts) {
        info.create = parts->create;
        info.size = parts->size;
        info.attributeCount = parts->attributeCount;
        info.attributes = parts->attributeCount > 0 ? parts->attributes : nullptr;
        info.idOut = parts->idOut;
    }
    const int id = registerInfo(s, std::move(info));
    if (parts && parts->idOut)
        *parts->idOut = id;
    // The attribute identifiers carry the class identifier, so they can be filled in only after
    // registerInfo has chosen it. The third attribute of class 105 becomes {0, 105, 2}.
    for (int i = 0; parts && i < parts->attributeCount; ++i) {
        if (parts->attributes[i].attributeId)
            *parts->attributes[i].attributeId = AttributeId{0, id, i};
    }
}

} // namespace

OMState& om() {
    OMState& s = makeState();
    // Runs once, before om() first returns, so the root classes are in the registry ahead of any
    // other. The lambda works on s and must not call om(), which would re-enter the initialisation
    // of this same static.
    static const bool ownClassesRegistered = [&s] {
        for (const HostClass& cls : kObjectModelClasses)
            registerHostClass(s, cls);
        return true;
    }();
    (void)ownClassesRegistered;
    return s;
}

HostClassRegistrar::HostClassRegistrar(std::initializer_list<HostClass> classes) {
    OMState& s = om();
    for (const HostClass& cls : classes)
        registerHostClass(s, cls);
}

// The vector is a copy, so deleting an object during a walk over it does not disturb the walk. The
// pointers to objects deleted meanwhile do dangle.
std::vector<Object*> LiveObjects() {
    std::vector<Object*> out;
    for (auto& [tag, object] : om().tags)
        out.push_back(object);
    return out;
}

void Object::on_reference_deleted(Object*) {}
void Object::on_object_deleted(tag_t) {}

ClassRegistrant::ClassRegistrant(const char* className, int second, const char* const* furtherNames,
                                 int* classIdOut, std::uint32_t classTag, std::uint32_t kind,
                                 int attributeCount, const ClassAttributeStruct* attributes,
                                 const char* parentName, const char* schemaName, int eleventh, void* twelfth,
                                 int thirteenth, CreateCallback create, SizeCallback size,
                                 void* allocateCallback, void* destroyCallback) {
    if (!className || !parentName || !schemaName || (attributeCount > 0 && !attributes))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Malformed class registration");
    ClassInfo info;
    info.name = className;
    info.parentName = parentName;
    info.schema = schemaName;
    info.tag = classTag;
    info.kind = kind;
    info.attributeCount = attributeCount;
    // The records are kept by pointer and not copied. They have to outlive the registration, as
    // lookups read them and the destructor writes through them.
    info.attributes = attributeCount > 0 ? attributes : nullptr;
    info.create = create;
    info.size = size;
    info.idOut = classIdOut;
    info.reservedNumbers[0] = second;
    info.reservedNumbers[1] = eleventh;
    info.reservedNumbers[2] = thirteenth;
    info.furtherNames = furtherNames != nullptr;
    info.reservedPointers = twelfth || allocateCallback || destroyCallback;
    m_classId = registerInfo(om(), std::move(info));
    if (classIdOut)
        *classIdOut = m_classId;
    // From here on the class's identifiers are usable; until then they are null and
    // AttributeRecord raises for them.
    for (int i = 0; i < attributeCount; ++i) {
        if (attributes[i].attributeId)
            *attributes[i].attributeId = AttributeId{0, m_classId, i};
    }
}

// Undoes the registration and puts the class's identifiers back to null, so that a setter called
// with one of them raises instead of using a withdrawn record.
ClassRegistrant::~ClassRegistrant() {
    OMState& s = om();
    auto name = s.namesById.find(m_classId);
    if (name == s.namesById.end())
        return;
    auto found = s.classes.find(name->second);
    if (found != s.classes.end()) {
        for (int i = 0; i < found->second.attributeCount; ++i) {
            if (found->second.attributes[i].attributeId)
                *found->second.attributes[i].attributeId = AttributeId{};
        }
        if (found->second.idOut)
            *found->second.idOut = 0;
        s.classes.erase(found);
    }
    s.namesById.erase(name);
    // The whole cache goes, because entries of derived classes may name this class's identifier.
    // If class 104 had 103 cached as its parent and that parent registers again as 110, the old
    // entry would still lead to 103 and find nothing.
    s.parentCache.clear();
}

void ClassRegistrant::Destroy(ClassRegistrant* registrant) {
    if (!registrant)
        return;
    // The destructor is called by hand because the storage belongs to CppMemory and is returned
    // there in a separate step.
    registrant->~ClassRegistrant();
    Memory::CppMemory::deallocate(registrant);
}

void ClassRegistrant::operator delete(void* storage) { Memory::CppMemory::deallocate(storage); }

// A null name is looked up as the empty name. The pointer answered stays valid while other classes
// come and go, as map entries do not move, but ends when its own class is withdrawn.
const ClassInfo* FindClass(const char* fullName) {
    auto& classes = om().classes;
    auto found = classes.find(fullName ? fullName : "");
    return found == classes.end() ? nullptr : &found->second;
}

const ClassInfo* FindClass(int classId) {
    auto& names = om().namesById;
    auto found = names.find(classId);
    return found == names.end() ? nullptr : FindClass(found->second.c_str());
}

const ClassInfo* ParentOf(const ClassInfo& cls) {
    OMState& s = om();
    auto cached = s.parentCache.find(cls.id);
    if (cached != s.parentCache.end())
        return FindClass(cached->second);
    const ClassInfo* parent = cls.parentName.empty() ? nullptr : FindClass(cls.parentName.c_str());
    // Only a parent that was found is cached. One that is not registered yet is looked up again at
    // the next call, and so is found once its own unit has registered it.
    if (parent)
        s.parentCache[cls.id] = parent->id;
    return parent;
}

bool IsSubclassOf(int classId, int ancestorId) {
    // The walk starts at the class itself, so a class counts as its own subclass. It ends at the
    // root, whose parent name is empty, or at a parent that is not registered.
    for (const ClassInfo* c = FindClass(classId); c; c = ParentOf(*c)) {
        if (c->id == ancestorId)
            return true;
    }
    return false;
}

bool IsSubClass(int classId, int ancestorId) {
    // The failure can be scripted for this entry alone. The object model's own checks call
    // IsSubclassOf, so they neither fail by the script nor use it up.
    host::ScriptedRaise("OM::IsSubClass");
    return IsSubclassOf(classId, ancestorId);
}

bool IsKindOf(const Object* object, int classId) {
    return object && IsSubclassOf(object->ClassId(), classId);
}

std::vector<const ClassInfo*> RegisteredClasses() {
    std::vector<const ClassInfo*> out;
    for (auto& [id, name] : om().namesById)
        out.push_back(FindClass(name.c_str()));
    return out;
}

const ClassAttributeStruct& AttributeRecord(const AttributeId& id) {
    const ClassInfo* cls = id.IsNull() ? nullptr : FindClass(id.classId);
    // The index counts within the class that declares the attribute. An inherited attribute is
    // therefore named by its ancestor's class identifier, and not by a position in the list
    // AllAttributes makes.
    if (!cls || id.index < 0 || id.index >= cls->attributeCount)
        ERROR_raise("om", __LINE__, UnknownClassCode, "Unknown attribute identifier");
    return cls->attributes[id.index];
}

std::vector<const ClassAttributeStruct*> AllAttributes(int classId) {
    std::vector<const ClassInfo*> chain;
    // Inserting at the front turns the walk from the class up to its root into an order with the
    // root first.
    for (const ClassInfo* c = FindClass(classId); c; c = ParentOf(*c))
        chain.insert(chain.begin(), c);
    std::vector<const ClassAttributeStruct*> out;
    for (const ClassInfo* c : chain) {
        for (int i = 0; i < c->attributeCount; ++i)
            out.push_back(&c->attributes[i]);
    }
    return out;
}

const ClassAttributeStruct* FindAttribute(int classId, const char* name) {
    // The root's attributes come first, so when a class repeats a name of one of its ancestors,
    // the ancestor's attribute is the one found.
    for (const ClassAttributeStruct* a : AllAttributes(classId)) {
        if (std::strcmp(a->name, name) == 0)
            return a;
    }
    return nullptr;
}

void* AttributeAddress(Object* object, const AttributeId& id) {
    return reinterpret_cast<char*>(object) + checkedRecord(object, id).offset;
}

AttributeValue AskAttribute(Object* object, const char* name) {
    const ClassAttributeStruct* a = object ? FindAttribute(object->ClassId(), name) : nullptr;
    if (!a || isArray(*a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "No single-valued attribute %s", name);
    const char* at = reinterpret_cast<const char*>(object) + a->offset;
    // A count of 3 makes the slot a point whatever its type code says, so it has to be tested
    // before the switch; otherwise a single coordinate would be read.
    if (a->count == 3)
        return *reinterpret_cast<const Math::Point3*>(at);
    switch (a->type) {
    case TypeLogical:
        return *reinterpret_cast<const bool*>(at);
    case TypeInteger:
        return *reinterpret_cast<const int*>(at);
    case TypeReal:
        return *reinterpret_cast<const double*>(at);
    case TypeTag:
        return *reinterpret_cast<const tag_t*>(at);
    case TypeText:
    case TypeText2:
        return UString(reinterpret_cast<const Text*>(at)->c_str());
    case TypeOpaque:
        return *reinterpret_cast<void* const*>(at);
    default:
        return *reinterpret_cast<Object* const*>(at);
    }
}

void SetAttribute(Object* object, const char* name, const AttributeValue& value) {
    const ClassAttributeStruct* a = object ? FindAttribute(object->ClassId(), name) : nullptr;
    if (!a || isArray(*a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "No single-valued attribute %s", name);
    const AttributeId& id = *a->attributeId;
    char* at = reinterpret_cast<char*>(object) + a->offset;
    // Each case tests the value's kind before it logs or stores, so a refused value leaves neither
    // an entry in the undo log nor a change in the object.
    auto mismatch = [&] {
        ERROR_raise("om", __LINE__, UnknownClassCode, "Value does not fit attribute %s", name);
    };
    if (a->count == 3) {
        if (!std::holds_alternative<Math::Point3>(value))
            mismatch();
        logWrite(object, a->name);
        *reinterpret_cast<Math::Point3*>(at) = std::get<Math::Point3>(value);
        return;
    }
    switch (a->type) {
    case TypeLogical:
        if (!std::holds_alternative<bool>(value))
            mismatch();
        logWrite(object, a->name);
        *reinterpret_cast<bool*>(at) = std::get<bool>(value);
        return;
    case TypeInteger:
        if (!std::holds_alternative<int>(value))
            mismatch();
        logWrite(object, a->name);
        *reinterpret_cast<int*>(at) = std::get<int>(value);
        return;
    case TypeReal:
        // An integer is accepted for a real attribute and widened: 3 is stored as 3.0. The
        // opposite is refused, as a double would lose its fraction.
        if (std::holds_alternative<int>(value)) {
            logWrite(object, a->name);
            *reinterpret_cast<double*>(at) = std::get<int>(value);
            return;
        }
        if (!std::holds_alternative<double>(value))
            mismatch();
        logWrite(object, a->name);
        *reinterpret_cast<double*>(at) = std::get<double>(value);
        return;
    case TypeTag:
        if (!std::holds_alternative<tag_t>(value))
            mismatch();
        // Goes through the setter so that the holders' index follows the change. The setter writes
        // the log entry itself, which is why none is made here.
        SetReferencedObject(object, id, std::get<tag_t>(value));
        return;
    case TypeText:
    case TypeText2:
        if (!std::holds_alternative<UString>(value))
            mismatch();
        SetText(object, id, std::get<UString>(value));
        return;
    case TypeOpaque:
        if (!std::holds_alternative<void*>(value))
            mismatch();
        logWrite(object, a->name);
        *reinterpret_cast<void**>(at) = std::get<void*>(value);
        return;
    default:
        if (!std::holds_alternative<Object*>(value))
            mismatch();
        // An owned child needs its own setter, which records the owner and deletes the child that
        // is replaced. A plain reference does neither.
        if (isSubObject(*a))
            SetReferencedSubObject(object, id, std::get<Object*>(value));
        else
            SetReferencedObject(object, id, std::get<Object*>(value));
        return;
    }
}

void OM__log(Object* object) {
    if (object)
        logWrite(object, nullptr);
}

void SetReferencedObject(Object* object, const AttributeId& id, Object* value) {
    const ClassAttributeStruct& a = checkedRecord(object, id);
    if (!isObjectRef(a) || isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not an object reference", a.name);
    const std::size_t logged = om().undoLog.size();
    logWrite(object, a.name);
    auto** slot = reinterpret_cast<Object**>(reinterpret_cast<char*>(object) + a.offset);
    // The log grows only if the object is logged. Without this test the restore function would be
    // attached to an earlier entry of some other write, or to none at all in an empty log.
    if (om().undoLog.size() > logged) {
        // Tags and an offset are kept instead of pointers, because either object may be deleted
        // before the write is taken back. A deleted holder is then skipped, and a deleted previous
        // value is restored as null.
        const tag_t holder = object->Tag();
        const tag_t previous = *slot ? (*slot)->Tag() : NULL_TAG;
        const std::size_t offset = a.offset;
        om().undoLog.back().restore = [holder, previous, offset] {
            if (Object* live = ObjectOfTag(holder))
                storeObject(live, reinterpret_cast<Object**>(reinterpret_cast<char*>(live) + offset),
                            previous != NULL_TAG ? ObjectOfTag(previous) : nullptr);
        };
    }
    storeObject(object, slot, value);
}

void UndoWritesSince(std::size_t entry) {
    auto& log = om().undoLog;
    while (log.size() > entry) {
        // The function is moved out and its entry removed before it runs. Going newest first
        // matters: a slot that went from A to B to C is set to B and then to A. Restoring uses
        // storeObject, which logs nothing, so the loop does not feed itself.
        const std::function<void()> restore = std::move(log.back().restore);
        log.pop_back();
        if (restore)
            restore();
    }
}

void SetReferencedObject(Object* object, const AttributeId& id, tag_t value) {
    const ClassAttributeStruct& a = checkedRecord(object, id);
    // An array is refused because its slot holds an array header, which a tag written at the same
    // offset would overwrite.
    if (a.type != TypeTag || isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not a tag", a.name);
    logWrite(object, a.name);
    storeTag(object, a, reinterpret_cast<tag_t*>(reinterpret_cast<char*>(object) + a.offset), value);
}

namespace {
// Swaps an owned child. The new child is in the slot before the old one is deleted, so the
// deletion does not find the old child here: the owner gets no notice for this slot, and the new
// child is not cleared away.
void replaceChild(Object* owner, Object** slot, Object* child, const char* attribute) {
    logWrite(owner, attribute);
    Object* old = *slot;
    storeObject(owner, slot, child);
    if (child)
        ObjectAccess::SetOwner(child, owner);
    // Storing the child that is already there must not delete it, as the slot would then refer to
    // a destroyed object.
    if (old && old != child) {
        ObjectAccess::SetOwner(old, nullptr);
        DeleteObject(old);
    }
}
} // namespace

void SetReferencedSubObject(Object* object, const AttributeId& id, Object* child) {
    const ClassAttributeStruct& a = checkedRecord(object, id);
    if (!isSubObject(a) || isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not a child block", a.name);
    replaceChild(object, reinterpret_cast<Object**>(reinterpret_cast<char*>(object) + a.offset), child,
                 a.name);
}

void SetReferencedSubObjectAt(Object* object, const AttributeId& id, std::uint32_t index, Object* child) {
    const ClassAttributeStruct& a = checkedRecord(object, id);
    if (!isSubObject(a) || !isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not an array of child blocks", a.name);
    auto* array = reinterpret_cast<VarArray<Object*>*>(reinterpret_cast<char*>(object) + a.offset);
    // The length is widened before the subtraction. For an empty array the error then reports the
    // range [0, -1]; in unsigned arithmetic the upper end would come out as 4294967295.
    if (index >= array->length)
        ThrowIndexOutOfRange(index, 0, static_cast<long long>(array->length) - 1);
    replaceChild(object, &array->data[index], child, a.name);
}

void SetText(Object* object, const AttributeId& id, const UString& value) {
    const ClassAttributeStruct& a = checkedRecord(object, id);
    if (!isText(a) || isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not a text", a.name);
    logWrite(object, a.name);
    auto* text = reinterpret_cast<Text*>(reinterpret_cast<char*>(object) + a.offset);
    // The copy is made before the old text is freed, so an allocation that throws leaves the
    // attribute with its old text.
    char* copy = copyText(value.c_str());
    Memory::CppMemory::deallocate(text->data);
    text->data = copy;
}

void TagVla::SetTwoWayTagValue(Object* object, const AttributeId& id, std::uint32_t index, tag_t value) {
    const ClassAttributeStruct& a = checkedRecord(object, id);
    if (a.type != TypeTag || !isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not a tag array", a.name);
    auto* array = reinterpret_cast<VarArray<tag_t>*>(reinterpret_cast<char*>(object) + a.offset);
    if (index >= array->length)
        ThrowIndexOutOfRange(index, 0, static_cast<long long>(array->length) - 1);
    logWrite(object, a.name);
    // The array has to be marked before storeTag runs, since storeTag asks isTwoWayArray whether
    // to index the value. In the other order the first element written would be missing from the
    // index, and the deletion of its object would not clear it.
    om().twoWayArrays[object->Tag()].insert(&a);
    storeTag(object, a, &array->data[index], value);
}

void ThrowIndexOutOfRange(long long index, long long low, long long high) {
    ERROR_raise("om", __LINE__, IndexOutOfRangeCode, "Index %lld is out of range [%lld, %lld]", index, low,
                high);
}

Object* ObjectFactory::CreateObject(int classId, int memoryType, void* data) {
    // A scripted empty answer: the object model could not make the object.
    if (host::ScriptedEmpty("OM::ObjectFactory::CreateObject"))
        return nullptr;
    const ClassInfo* cls = FindClass(classId);
    if (!cls || !cls->create || !cls->size)
        ERROR_raise("om", __LINE__, UnknownClassCode, "Class %d cannot be created", classId);
    const std::size_t bytes = cls->size(nullptr);
    void* memory = Memory::CppMemory::allocate(bytes);
    std::memset(memory, 0, bytes);
    Object* object = nullptr;
    try {
        object = cls->create(memory, 0, data);
    } catch (...) {
        // No finished object came back, so the memory has no owner yet and is given back here
        // before the error travels on.
        Memory::CppMemory::deallocate(memory);
        throw;
    }
    if (!object) {
        Memory::CppMemory::deallocate(memory);
        ERROR_raise("om", __LINE__, UnknownClassCode, "Create callback of %s returned no object",
                    cls->name.c_str());
    }
    OMState& s = om();
    const tag_t tag = s.nextTag++;
    // Has to come before initialiseStorage, which finds the attributes through the object's class
    // identifier; until this call that identifier is 0.
    ObjectAccess::Bind(object, cls->id, tag, false);
    initialiseStorage(object);
    s.tags[tag] = object;
    indexTag(s, tag, object);
    // Makes the object one that deletions can tell. Adopted host objects are not entered here, so
    // they get no notices.
    s.classObjects[tag] = object;
    s.memoryTypes[tag] = memoryType;
    if (object->hears_every_deletion())
        s.deletionListeners.insert(tag);
    return object;
}

Object* CreateObjectByName(const char* fullName) {
    const ClassInfo* cls = FindClass(fullName);
    if (!cls)
        ERROR_raise("om", __LINE__, UnknownClassCode, "Unknown class %s", fullName ? fullName : "(null)");
    return ObjectFactory::CreateObject(cls->id, 1, nullptr);
}

tag_t AdoptHostObject(Object* object) { return AdoptHostObject(object, "Velt::OM::TaggedObject"); }

tag_t AdoptHostObject(Object* object, const char* className) {
    const ClassInfo* cls = FindClass(className);
    if (!cls)
        ERROR_raise("om", __LINE__, UnknownClassCode, "Unknown class %s", className ? className : "(null)");
    OMState& s = om();
    const tag_t tag = s.nextTag++;
    // The last argument marks the object as host-owned, and DeleteObject will end it with delete,
    // so it must have been made with new. Its attribute storage is not initialised here.
    ObjectAccess::Bind(object, cls->id, tag, true);
    s.tags[tag] = object;
    indexTag(s, tag, object);
    return tag;
}

namespace {
// The least holder of the object past the one told last, among those made before the deletion
// began; end when none is left.
tag_t nextHolder(const OMState& s, const Object* object, tag_t told, tag_t end) {
    // Takes the smallest tag above told from three ordered sources. With told at 0x10003, object
    // holders 0x10002 and 0x10007, a tag holder 0x10005 and a listener 0x10009, the answer is
    // 0x10005. A holder found in several sources comes up once, because the next search starts
    // past it.
    tag_t next = end;
    const auto after = [&](const std::map<tag_t, int>& holders) {
        if (auto it = holders.upper_bound(told); it != holders.end())
            next = std::min(next, it->first);
    };
    if (auto it = s.holdersOfObject.find(object); it != s.holdersOfObject.end())
        after(it->second);
    if (auto it = s.holdersOfTag.find(object->Tag()); it != s.holdersOfTag.end())
        after(it->second);
    if (auto it = s.deletionListeners.upper_bound(told); it != s.deletionListeners.end())
        next = std::min(next, *it);
    return next;
}

#ifndef NDEBUG
// The most objects a deletion walks to check the holders' index.
constexpr std::size_t kIndexCheckedObjects = 2000;

// Whether the holders' index names every object whose slots hold this one: a slot written
// around the object model's setters would leave its holder untold.
bool indexComplete(const OMState& s, const Object* object) {
    const auto indexed = [&](const auto& index, const auto& key, tag_t holder) {
        auto it = index.find(key);
        return it != index.end() && it->second.count(holder);
    };
    for (auto& [tag, other] : s.classObjects) {
        if (other == object)
            continue;
        for (const ClassAttributeStruct* a : AllAttributes(other->ClassId())) {
            const char* at = reinterpret_cast<const char*>(other) + a->offset;
            bool holds = false;
            if (isNoticeTag(*a)) {
                // An object without a tag would otherwise seem to be held by each empty tag slot,
                // so the null tag never counts as held.
                holds = object->Tag() != NULL_TAG && *reinterpret_cast<const tag_t*>(at) == object->Tag();
                if (holds && !indexed(s.holdersOfTag, object->Tag(), tag))
                    return false;
                continue;
            }
            if (isTwoWayArray(other, *a)) {
                const auto* array = reinterpret_cast<const VarArray<tag_t>*>(at);
                holds = object->Tag() != NULL_TAG &&
                        std::find(array->begin(), array->end(), object->Tag()) != array->end();
                if (holds && !indexed(s.holdersOfTag, object->Tag(), tag))
                    return false;
                continue;
            }
            if (!isObjectRef(*a))
                continue;
            if (isArray(*a)) {
                const auto* array = reinterpret_cast<const VarArray<Object*>*>(at);
                holds = std::find(array->begin(), array->end(), object) != array->end();
            } else {
                holds = *reinterpret_cast<Object* const*>(at) == object;
            }
            if (holds && !indexed(s.holdersOfObject, object, tag))
                return false;
        }
    }
    return true;
}
#endif

void tellReferrers(OMState& s, Object* object) {
    // The objects that refer to this one are told, then their references cleared, in tag order,
    // and so are the objects that hear of every deletion. One by one from the index as it stands:
    // a notice may delete objects or references further on. Objects made by a notice are not told.
    // The index is checked against a walk of every object only while the model is small, so that
    // a debug build deletes a large model's objects in linear time too.
    assert(s.classObjects.size() > kIndexCheckedObjects || indexComplete(s, object));
    const tag_t end = s.nextTag;
    for (tag_t told = nextHolder(s, object, NULL_TAG, end); told != end;
         told = nextHolder(s, object, told, end)) {
        // The index can name the object itself when one of its attributes refers to it. It is
        // passed over here, and forgetHeld clears that slot later.
        auto still = s.classObjects.find(told);
        if (still == s.classObjects.end() || still->second == object)
            continue;
        Object* other = still->second;
        // A listener hears of the deletion whether or not it holds the object. If it does, the
        // slots below bring their own notices in addition.
        if (s.deletionListeners.count(told))
            other->on_object_deleted(object->Tag());
        for (const ClassAttributeStruct* a : AllAttributes(other->ClassId())) {
            char* at = reinterpret_cast<char*>(other) + a->offset;
            if (isNoticeTag(*a)) {
                auto* held = reinterpret_cast<tag_t*>(at);
                if (*held != NULL_TAG && *held == object->Tag()) {
                    // The notice comes before the clearing, so the holder can still see which of
                    // its attributes is affected. Notices go out per slot: a holder with two slots
                    // on the object is told twice.
                    other->on_reference_deleted(object);
                    storeTag(other, *a, held, NULL_TAG);
                }
                continue;
            }
            if (isTwoWayArray(other, *a)) {
                auto* array = reinterpret_cast<VarArray<tag_t>*>(at);
                for (std::uint32_t i = 0; i < array->length; ++i) {
                    if (array->data[i] != NULL_TAG && array->data[i] == object->Tag()) {
                        other->on_reference_deleted(object);
                        storeTag(other, *a, &array->data[i], NULL_TAG);
                    }
                }
                continue;
            }
            if (!isObjectRef(*a))
                continue;
            if (isArray(*a)) {
                auto* array = reinterpret_cast<VarArray<Object*>*>(at);
                for (std::uint32_t i = 0; i < array->length; ++i) {
                    if (array->data[i] == object) {
                        other->on_reference_deleted(object);
                        storeObject(other, &array->data[i], nullptr);
                    }
                }
            } else if (*reinterpret_cast<Object**>(at) == object) {
                other->on_reference_deleted(object);
                storeObject(other, reinterpret_cast<Object**>(at), nullptr);
            }
        }
    }
}

// Takes the object's own references out of the holders' index, as its storage goes.
void forgetHeld(OMState& s, Object* object) {
    // Writing null through the two store functions counts each reference down in the index. This
    // has to happen while the arrays still exist, so before releaseStorage. Otherwise the index
    // would go on naming a destroyed object as a holder.
    for (const ClassAttributeStruct* a : AllAttributes(object->ClassId())) {
        char* at = reinterpret_cast<char*>(object) + a->offset;
        if (isNoticeTag(*a)) {
            storeTag(object, *a, reinterpret_cast<tag_t*>(at), NULL_TAG);
        } else if (isTwoWayArray(object, *a)) {
            for (tag_t& element : *reinterpret_cast<VarArray<tag_t>*>(at))
                storeTag(object, *a, &element, NULL_TAG);
        } else if (isObjectRef(*a) && isArray(*a)) {
            for (Object*& element : *reinterpret_cast<VarArray<Object*>*>(at))
                storeObject(object, &element, nullptr);
        } else if (isObjectRef(*a)) {
            storeObject(object, reinterpret_cast<Object**>(at), nullptr);
        }
    }
    // Held objects are keyed by address, and a later object may be given the same memory. An entry
    // left behind would make it seem to have this object's holders.
    s.holdersOfObject.erase(object);
    s.deletionListeners.erase(object->Tag());
    // Erased last, because isTwoWayArray needs the entry while the loop above clears the arrays.
    s.twoWayArrays.erase(object->Tag());
}

void unindex(OMState& s, Object* object) {
    s.tags.erase(object->Tag());
    // From here on ObjectOfTag answers null for the tag. Since nextTag only counts upwards, no new
    // object will be given it.
    indexTag(s, object->Tag(), nullptr);
    s.classObjects.erase(object->Tag());
}
} // namespace

void DeleteObject(Object* object) {
    // The flag stops a second deletion from inside the first, for instance when a holder that is
    // being told deletes the same object again. That inner call does nothing, and the outer one
    // finishes the work.
    if (!object || ObjectAccess::Deleting(object))
        return;
    ObjectAccess::Deleting(object) = true;
    OMState& s = om();
    const std::vector<const ClassAttributeStruct*> own = AllAttributes(object->ClassId());

    // Owned children go first, so that they never see a half-deleted owner.
    for (const ClassAttributeStruct* a : own) {
        if (!isSubObject(*a))
            continue;
        char* at = reinterpret_cast<char*>(object) + a->offset;
        if (isArray(*a)) {
            auto* array = reinterpret_cast<VarArray<Object*>*>(at);
            for (std::uint32_t i = 0; i < array->length; ++i) {
                Object* child = array->data[i];
                // The slot is emptied before the child is deleted, so the child's deletion finds
                // no reference in it and this object gets no notice for it.
                storeObject(object, &array->data[i], nullptr);
                DeleteObject(child);
            }
        } else {
            Object* child = *reinterpret_cast<Object**>(at);
            storeObject(object, reinterpret_cast<Object**>(at), nullptr);
            DeleteObject(child);
        }
    }

    // The object still resolves by its tag while its holders are told, so a notice can look it up.
    // It leaves the tables afterwards, and its storage goes last.
    tellReferrers(s, object);
    unindex(s, object);
    if (ObjectAccess::HostOwned(object)) {
        // A host object's storage did not come from CreateObject, so delete ends it, and the
        // release steps below do not apply.
        delete object;
        return;
    }
    forgetHeld(s, object);
    releaseStorage(object);
    // The counterpart of CreateObject, which placed the object in CppMemory: destructor first,
    // then the memory. It relies on the create callback returning the address it was given, as
    // attribute offsets count from there as well.
    object->~Object();
    Memory::CppMemory::deallocate(object);
}

void DetachObject(Object* object) {
    // The last test also refuses an object that is detached already, since unindex has emptied its
    // tag's entry.
    if (!object || !ObjectAccess::HostOwned(object) || ObjectOfTag(object->Tag()) != object)
        ERROR_raise("om", __LINE__, UnknownClassCode, "Only a live host object can be detached");
    OMState& s = om();
    tellReferrers(s, object);
    unindex(s, object);
}

void ReattachObject(Object* object) {
    OMState& s = om();
    if (!object || ObjectOfTag(object->Tag()))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Tag %u is in use", object ? object->Tag() : NULL_TAG);
    // Only the tag tables are filled again. The references that were cleared when the object was
    // detached stay cleared, and a holder has to be given the object anew.
    s.tags[object->Tag()] = object;
    indexTag(s, object->Tag(), object);
}

// Sends no notices, as DetachObject has told the holders. An object still in the tables must go
// through DeleteObject instead, or the tables would keep a pointer to freed memory.
void DestroyDetached(Object* object) { delete object; }

} // namespace Velt::OM

using namespace Velt::OM;
using Velt::Memory::CppMemory;

Velt::OM::Object* Velt::OM::ObjectOfTag(tag_t tag) {
    const auto& byTag = om().byTag;
    // A tag past the end of the table, one not handed out and one whose object is gone all answer
    // null.
    return tag < byTag.size() ? byTag[tag] : nullptr;
}

namespace {
std::set<tag_t>& raisingOnceDeleted() {
    // Entries are not removed. That does no harm to later objects, because tags are not handed out
    // twice.
    static std::set<tag_t> tags;
    return tags;
}
} // namespace

void Velt::OM::RaiseOnceDeleted(tag_t tag) { raisingOnceDeleted().insert(tag); }

Velt::OM::Object* TAG_ask_pointer_of_tag(tag_t tag) {
    if (Velt::host::ScriptedEmpty("TAG_ask_pointer_of_tag"))
        return nullptr;
    Velt::OM::Object* object = ObjectOfTag(tag);
    // The registered tag makes no difference while its object lives. The error starts once the
    // object has left the tag table, which a detached object has done too.
    if (!object && raisingOnceDeleted().count(tag) != 0)
        ERROR_raise("om", __LINE__, DeletedTagCode, "Tag %u names a deleted object", tag);
    return object;
}

extern "C" {

const char* OM_ask_class_name(int classId) {
    if (Velt::host::ScriptedEmpty("OM_ask_class_name"))
        return nullptr;
    auto& names = om().namesById;
    auto found = names.find(classId);
    // The text belongs to the registry and stays valid until the class is withdrawn; the caller
    // must not free it.
    return found == names.end() ? nullptr : found->second.c_str();
}

namespace {
VarArray<char>* arrayOf(Object* object, const AttributeId* id, const ClassAttributeStruct** record) {
    const ClassAttributeStruct& a = checkedRecord(object, *id);
    if (!isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is not a variable array", a.name);
    *record = &a;
    // The header is laid out alike for each element type, so one view with char elements serves
    // them all. Its length counts elements and not bytes, so callers have to scale by elementSize:
    // element 3 of an array of reals lies 24 bytes into the data.
    return reinterpret_cast<VarArray<char>*>(reinterpret_cast<char*>(object) + a.offset);
}
} // namespace

void OM_vset_array_length(Object* object, const AttributeId* id, int length, int) {
    OM_set_array_length(object, id, length);
}

void OM_set_array_length(Object* object, const AttributeId* id, int length) {
    const ClassAttributeStruct* a = nullptr;
    VarArray<char>* array = arrayOf(object, id, &a);
    if (length < 0)
        ThrowIndexOutOfRange(length, 0, static_cast<long long>(array->length));
    const std::size_t size = elementSize(a->type);
    const auto wanted = static_cast<std::uint32_t>(length);
    logWrite(object, a->name);
    // Cutting an array gives up what the removed elements hold. From length 5 to 2, elements 2, 3
    // and 4 are visited: texts are freed, owned children deleted, and references taken out of the
    // holders' index. The buffer and its capacity stay.
    if (wanted < array->length) {
        for (std::uint32_t i = wanted; i < array->length; ++i) {
            char* element = array->data + i * size;
            if (isText(*a))
                CppMemory::deallocate(reinterpret_cast<Text*>(element)->data);
            else if (isSubObject(*a))
                DeleteObject(*reinterpret_cast<Object**>(element));
            // The deleted child's notice has cleared its own slot; any other reference leaves.
            if (isObjectRef(*a))
                storeObject(object, reinterpret_cast<Object**>(element), nullptr);
            else if (isTwoWayArray(object, *a))
                storeTag(object, *a, reinterpret_cast<tag_t*>(element), NULL_TAG);
        }
    }
    // The new buffer has exactly the wanted size, so growing by one element at a time copies the
    // array each time. The elements' bytes are moved as they are; the index counts holders and not
    // slot addresses, so it needs no change.
    if (wanted > array->capacity) {
        char* grown = static_cast<char*>(CppMemory::allocate(wanted * size));
        std::memset(grown, 0, wanted * size);
        // An empty array may have no buffer, and memcpy must not be given a null source.
        if (array->length)
            std::memcpy(grown, array->data, array->length * size);
        CppMemory::deallocate(array->data);
        array->data = grown;
        array->capacity = wanted;
    } else if (wanted > array->length) {
        // These elements lie within the old capacity and can hold bytes from before the array was
        // cut. After going from 5 to 2, growing to 4 reuses elements 2 and 3, which have to read
        // as empty.
        std::memset(array->data + array->length * size, 0, (wanted - array->length) * size);
    }
    array->length = wanted;
    // An array of length 0 keeps no buffer. The capacity is reset along with it, so the next
    // growth allocates again instead of writing through null.
    if (wanted == 0) {
        CppMemory::deallocate(array->data);
        array->data = nullptr;
        array->capacity = 0;
    }
}

int OM_ask_array_length(Object* object, const AttributeId* id) {
    const ClassAttributeStruct* a = nullptr;
    // Counts the elements cleared by a deletion as well, so for a link list it can exceed what
    // OM_ask_links answers.
    return static_cast<int>(arrayOf(object, id, &a)->length);
}
}

namespace {
// T has to be the C++ type that the type code stands for. The comparison with the record's type
// keeps a value from being written over a slot of another size.
template <class T> void setSingle(Object* object, const AttributeId* id, std::uint16_t type, T value) {
    if (!id)
        ERROR_raise("om", __LINE__, UnknownClassCode, "No attribute");
    const ClassAttributeStruct& a = checkedRecord(object, *id);
    if (a.type != type || isArray(a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s has another type", a.name);
    logWrite(object, a.name);
    *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + a.offset) = value;
}
} // namespace

extern "C" {

void OM_set_int(Object* object, const AttributeId* id, int value) {
    Velt::host::ScriptedRaise("OM_set_int");
    setSingle(object, id, TypeInteger, value);
}

void OM_set_pointer(Object* object, const AttributeId* id, void* value) {
    Velt::host::ScriptedRaise("OM_set_pointer");
    setSingle(object, id, TypeOpaque, value);
}

tag_t OM_ask_object_tag(const Object* object) {
    if (Velt::host::ScriptedEmpty("OM_ask_object_tag"))
        return NULL_TAG;
    return object ? object->Tag() : NULL_TAG;
}
}

extern "C" {

int OM_add_link(Object* object, const AttributeId* id, Object* target) {
    if (auto s = Velt::host::ScriptedStatus("OM_add_link"))
        return *s;
    const ClassAttributeStruct* a = nullptr;
    VarArray<char>* array = arrayOf(object, id, &a);
    if (!isObjectRef(*a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is no link list", a->name);
    const std::uint32_t at = array->length;
    OM_set_array_length(object, id, static_cast<int>(at + 1));
    // The data pointer is read after the resize, which may have moved the buffer; the array header
    // itself stays in the object. The new element is null, so storeObject has no old value to
    // count down.
    storeObject(object, reinterpret_cast<Object**>(array->data) + at, target);
    return 0;
}

int OM_ask_links(Object* object, const AttributeId* id, Object*** links) {
    // Cleared before anything can return or raise, so the caller does not find an old pointer
    // there to free.
    if (links)
        *links = nullptr;
    if (Velt::host::ScriptedEmpty("OM_ask_links"))
        return 0;
    const ClassAttributeStruct* a = nullptr;
    VarArray<char>* array = arrayOf(object, id, &a);
    if (!isObjectRef(*a))
        ERROR_raise("om", __LINE__, UnknownClassCode, "Attribute %s is no link list", a->name);
    std::vector<Object*> live;
    // A deleted target leaves a null element behind, which is passed over. A list holding A, null
    // and C answers 2. With a null output the call just counts.
    for (std::uint32_t i = 0; i < array->length; ++i) {
        if (Object* link = reinterpret_cast<Object**>(array->data)[i])
            live.push_back(link);
    }
    if (links && !live.empty()) {
        *links = static_cast<Object**>(SM_alloc(sizeof(Object*) * live.size()));
        std::memcpy(*links, live.data(), sizeof(Object*) * live.size());
    }
    return static_cast<int>(live.size());
}

void OM_remove_all_links(Object* object, const AttributeId* id) {
    Velt::host::ScriptedRaise("OM_remove_all_links");
    // Cutting to length 0 takes each link out of the holders' index and frees the buffer. Targets
    // of plain references live on; owned children are deleted with their elements.
    OM_set_array_length(object, id, 0);
}
}
