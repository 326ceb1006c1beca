// The host object model: objects, tags, class registration, attribute storage and the undo log.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace Velt::OM {

// Names one attribute of one class. Default-constructed it is the null identifier
// (words 0, 0xFFFFFFFF, 0xFFFFFFFF); the host fills it in while the class registers.
struct AttributeId {
    std::uint32_t reserved = 0;
    std::int32_t classId = -1;
    std::int32_t index = -1;

    constexpr bool IsNull() const { return classId < 0; }
    friend constexpr bool operator==(const AttributeId&, const AttributeId&) = default;
};
static_assert(sizeof(AttributeId) == 12);

// What every update returns: 0 no change, 1 changed.
struct UpdateResult {
    int value = 0;
    constexpr UpdateResult() = default;
    constexpr UpdateResult(int v) : value(v) {}
    friend constexpr bool operator==(const UpdateResult&, const UpdateResult&) = default;
};

// Object-model flag: the object is not undo-logged (set by the host on objects it does not track).
inline constexpr unsigned OmFlagNotLogged = 4;

class Object {
public:
    // The object model's constructor: the integer and data come from the create callback.
    Object(int, void*) {}
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    tag_t Tag() const { return m_tag; }
    int ClassId() const { return m_classId; }
    unsigned GetOmFlags() const { return m_omFlags; }
    // The object that owns this one as a sub-object, or null.
    Object* Owner() const { return m_owner; }

    // The host tells an object that an object it refers to through a reference attribute is
    // being deleted; the attribute is cleared right after.
    virtual void on_reference_deleted(Object* deleted);
    // The host tells the objects of registered classes that hear of every deletion of each other
    // object being deleted, for those that list objects by tag outside their attributes (a
    // selection block's list).
    virtual void on_object_deleted(tag_t deleted);
    // Whether on_object_deleted is to hear of every deletion; asked once, when the object is made.
    // A deletion otherwise visits only the objects that refer to the deleted one.
    virtual bool hears_every_deletion() const { return false; }

private:
    friend struct ObjectAccess;
    int m_classId = 0;
    tag_t m_tag = NULL_TAG;
    unsigned m_omFlags = 0;
    bool m_hostOwned = false;
    bool m_deleting = false;
    Object* m_owner = nullptr;
};

class MethodicObject : public Object {
public:
    using Object::Object;
};

class SubObject : public Object {
public:
    using Object::Object;
};

class TaggedObject : public Object {
public:
    using Object::Object;
};

// An object of a part file that the host keeps versions of: the model's entities.
class VersionedObject : public TaggedObject {
public:
    using TaggedObject::TaggedObject;
};

// Text attribute storage (type codes 13 and 16): owned by the object model.
struct Text {
    char* data;
    const char* c_str() const { return data ? data : ""; }
};

// Variable-length attribute storage (element count 0xFFFF): owned by the object model,
// resized only through OM_vset_array_length and OM_set_array_length.
template <class T> struct VarArray {
    T* data;
    std::uint32_t length;
    std::uint32_t capacity;

    std::uint32_t size() const { return length; }
    T& operator[](std::uint32_t i) { return data[i]; }
    const T& operator[](std::uint32_t i) const { return data[i]; }
    T* begin() { return data; }
    T* end() { return data + length; }
    const T* begin() const { return data; }
    const T* end() const { return data + length; }
};

// Attribute type codes of ClassAttributeStruct.
enum TypeCode : std::uint16_t {
    TypeLogical = 0,
    TypeInteger = 3,
    TypeReference = 4,
    TypeReal = 6,
    TypeTag = 9,
    TypeText = 13,
    TypeOpaque = 15,
    TypeText2 = 16,
    TypeAnyReference = 18,
};
inline constexpr std::uint16_t VariableCount = 0xFFFF;

// Attribute flag bits the stand-in interprets.
inline constexpr std::uint32_t FlagSubObject = 0x10000; // owned child, built by create_tree
inline constexpr std::uint32_t FlagArray = 0x200;
// A tag attribute whose object tells its referrer when it is deleted (on_reference_deleted),
// after which the tag is cleared, as an object reference is.
inline constexpr std::uint32_t FlagNoticeOnDelete = 0x2;

} // namespace Velt::OM

// The record that describes one attribute to the host (112 bytes, layout fixed by the host).
struct ClassAttributeStruct {
    int* classId;                           // 0: the owning class's identifier
    Velt::OM::AttributeId* attributeId;     // 8
    const char* name;                       // 16
    const void* reserved0;                  // 24
    const char* defaultValue;               // 32
    const char* const* allowedClasses;      // 40: one full class name, references only
    const void* reserved1[3];               // 48
    Velt::OM::AttributeId relatedAttribute; // 72
    std::uint32_t tag;                      // 84
    std::uint32_t reserved2;                // 88
    std::uint32_t offset;                   // 92: byte offset of the member in the object
    std::uint32_t flags;                    // 96
    std::uint32_t reserved3;                // 100
    std::uint16_t type;                     // 104
    std::uint16_t count;                    // 106: 0 single, 3 point, 0xFFFF variable
    std::uint16_t hasDefault;               // 108
    std::uint16_t hasAllowed;               // 110
};
static_assert(sizeof(ClassAttributeStruct) == 112);
static_assert(offsetof(ClassAttributeStruct, attributeId) == 8);
static_assert(offsetof(ClassAttributeStruct, name) == 16);
static_assert(offsetof(ClassAttributeStruct, defaultValue) == 32);
static_assert(offsetof(ClassAttributeStruct, allowedClasses) == 40);
static_assert(offsetof(ClassAttributeStruct, relatedAttribute) == 72);
static_assert(offsetof(ClassAttributeStruct, tag) == 84);
static_assert(offsetof(ClassAttributeStruct, offset) == 92);
static_assert(offsetof(ClassAttributeStruct, flags) == 96);
static_assert(offsetof(ClassAttributeStruct, type) == 104);
static_assert(offsetof(ClassAttributeStruct, count) == 106);
static_assert(offsetof(ClassAttributeStruct, hasDefault) == 108);
static_assert(offsetof(ClassAttributeStruct, hasAllowed) == 110);

namespace Velt::OM {

using CreateCallback = Object* (*)(void* memory, int, void* data);
using SizeCallback = std::size_t (*)(void*);

// One class's registration with the object model; the class is known by name while it lives.
class ClassRegistrant {
public:
    ClassRegistrant(const char* className, int, const char* const* furtherNames, int* classIdOut,
                    std::uint32_t classTag, std::uint32_t kind, int attributeCount,
                    const ClassAttributeStruct* attributes, const char* parentName, const char* schemaName,
                    int, void*, int, CreateCallback create, SizeCallback size, void* allocateCallback,
                    void* destroyCallback);
    ClassRegistrant(const ClassRegistrant&) = delete;
    ClassRegistrant& operator=(const ClassRegistrant&) = delete;

    // Withdraws the class and releases the registrant's storage.
    static void Destroy(ClassRegistrant* registrant);
    // Releases storage from Memory::CppMemory (used when construction throws).
    static void operator delete(void* storage);

    int ClassIdentifier() const { return m_classId; }

private:
    ~ClassRegistrant();
    int m_classId;
};

// How the object model makes and lays out an object of one of the host's own creatable classes
// (the UI blocks): the callbacks, its own attributes and where its identifier goes.
struct HostClassParts {
    CreateCallback create;
    SizeCallback size;
    const ClassAttributeStruct* attributes;
    int attributeCount;
    int* idOut;
};

// One of a host family's own classes; null parts for a class the host never creates by name.
struct HostClass {
    const char* name;
    const char* parent;
    const HostClassParts* parts;
};

// Registers a family's own classes from that family's source while the host loads: a static
// registrar in the family's unit, after the parts it names. The registry is made on first use
// and a parent is looked up by name only when asked for, so the families' units may initialise
// in any order. A name registered twice raises.
struct HostClassRegistrar {
    HostClassRegistrar(std::initializer_list<HostClass> classes);
};

// Registered class, as the host sees it.
struct ClassInfo {
    std::string name;
    std::string parentName;
    std::string schema;
    int id = 0;
    std::uint32_t tag = 0;
    std::uint32_t kind = 0;
    int attributeCount = 0;
    const ClassAttributeStruct* attributes = nullptr;
    CreateCallback create = nullptr;
    SizeCallback size = nullptr;
    int* idOut = nullptr;
    // The registration's arguments whose use is the object model's own, as the class gave them:
    // the second and the eleventh and thirteenth numbers, and whether the list of further names
    // or one of the other plain pointers was given.
    int reservedNumbers[3] = {};
    bool furtherNames = false;
    bool reservedPointers = false;
};

const ClassInfo* FindClass(const char* fullName);
const ClassInfo* FindClass(int classId);
// The parent class, resolved by name on first use; null for the root or an unknown parent.
const ClassInfo* ParentOf(const ClassInfo& cls);
bool IsSubclassOf(int classId, int ancestorId);
// Whether the class is the ancestor class or derives from it (false for an unknown class).
bool IsSubClass(int classId, int ancestorId);
bool IsKindOf(const Object* object, int classId);
std::vector<const ClassInfo*> RegisteredClasses();

// The attribute record of an identifier filled in by registration; raises for the null identifier.
const ClassAttributeStruct& AttributeRecord(const AttributeId& id);
// Finds an attribute by name in the object's class or its ancestors; null if there is none.
const ClassAttributeStruct* FindAttribute(int classId, const char* name);
// Every attribute of the class and its ancestors, the root's first.
std::vector<const ClassAttributeStruct*> AllAttributes(int classId);
void* AttributeAddress(Object* object, const AttributeId& id);

// Generic attribute value for the framework and the test-control API.
using AttributeValue =
    std::variant<std::monostate, bool, int, double, tag_t, Math::Point3, Object*, void*, UString>;
AttributeValue AskAttribute(Object* object, const char* name);
// Writes a single-valued attribute through the object model (undo-logged). Raises when the
// value's kind does not match the attribute's type.
void SetAttribute(Object* object, const char* name, const AttributeValue& value);

// Undo logging of attribute writes.
void OM__log(Object* object);
// Writes a reference or tag attribute, undo-logged.
void SetReferencedObject(Object* object, const AttributeId& id, Object* value);
void SetReferencedObject(Object* object, const AttributeId& id, tag_t value);
// Writes a child-block attribute: the object becomes the owner of the child; the child it
// replaces is deleted.
void SetReferencedSubObject(Object* object, const AttributeId& id, Object* child);
void SetReferencedSubObjectAt(Object* object, const AttributeId& id, std::uint32_t index, Object* child);
// Writes a text attribute, undo-logged.
void SetText(Object* object, const AttributeId& id, const UString& value);
// Tag arrays of two-way tag references: an element written here names an object that knows its
// holder, and the object's deletion tells the holder (on_reference_deleted) and clears the element
// to the null tag. The element must exist (index below the length, else the index-out-of-range
// error); the write is undo-logged.
struct TagVla {
    static void SetTwoWayTagValue(Object* object, const AttributeId& id, std::uint32_t index, tag_t value);
};
[[noreturn]] void ThrowIndexOutOfRange(long long index, long long low, long long high);
inline constexpr int IndexOutOfRangeCode = 580010;
inline constexpr int UnknownClassCode = 580100;

// Creates an object of a registered class through its size and create callbacks.
class ObjectFactory {
public:
    static Object* CreateObject(int classId, int memoryType, void* data);
};
Object* CreateObjectByName(const char* fullName);
// Deletes an object: its sub-objects first, then notices to the objects that refer to it.
void DeleteObject(Object* object);
// Gives a host-made object a tag; the host deletes it with DeleteObject.
tag_t AdoptHostObject(Object* object);
// The same for an object of a registered host class (its class identifier is that class's).
tag_t AdoptHostObject(Object* object, const char* className);
// What TAG_ask_pointer_of_tag answers, for the host's own use: a failure scripted for the
// library's call of it is not used up by the host's.
Object* ObjectOfTag(tag_t tag);

} // namespace Velt::OM

Velt::OM::Object* TAG_ask_pointer_of_tag(tag_t tag);

extern "C" {
const char* OM_ask_class_name(int classId);
void OM_vset_array_length(Velt::OM::Object* object, const Velt::OM::AttributeId* id, int length, int);
void OM_set_array_length(Velt::OM::Object* object, const Velt::OM::AttributeId* id, int length);
int OM_ask_array_length(Velt::OM::Object* object, const Velt::OM::AttributeId* id);
// Link lists (variable arrays of object references): a link is added at the end (answers 0);
// the live links are answered as an SM_alloc array the caller frees (null when none), their
// count the result (a deleted object leaves no link); every link is removed.
int OM_add_link(Velt::OM::Object* object, const Velt::OM::AttributeId* id, Velt::OM::Object* target);
int OM_ask_links(Velt::OM::Object* object, const Velt::OM::AttributeId* id, Velt::OM::Object*** links);
void OM_remove_all_links(Velt::OM::Object* object, const Velt::OM::AttributeId* id);
// Write a single integer or opaque-pointer attribute of the object, undo-logged. Raise for an
// attribute of another type or of another class.
void OM_set_int(Velt::OM::Object* object, const Velt::OM::AttributeId* id, int value);
void OM_set_pointer(Velt::OM::Object* object, const Velt::OM::AttributeId* id, void* value);
// The object's tag; null for no object.
tag_t OM_ask_object_tag(const Velt::OM::Object* object);
// Deletes the object of the tag as Velt::OM::DeleteObject does; answers 0, or 1 for a tag
// that names no live object.
int OM_delete_object(tag_t object);
}
