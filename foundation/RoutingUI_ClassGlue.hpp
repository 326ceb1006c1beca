// The one pattern by which every class of the library registers with the host object model.
//
// A class is declared once. Its header lists its attributes in an X-macro and names itself:
//
//     #define VOXA_ATTRIBUTES_SelectObjects(A, V)
//         A(ChildBlock<RouteObjectCollector>, m_objectCollector, ObjectCollector, 0x80000000)
//
// (the attribute lines continue the define with backslashes)
//
//     VOXA_CLASS_ID(SelectObjects)
//     class SelectObjects : public UICOMP {
//         VOXA_UI_CLASS(SelectObjects, UICOMP, "Velt::RoutingUI::SelectObjects", 0x80000001,
//                       KindUi, VOXA_ATTRIBUTES_SelectObjects)
//     ...
//
// A(kind, member, Accessor, tag) declares a single-valued attribute with GetAccessor and
// SetAccessor; V(kind, member, Plural, Singular, tag) a variable array with SetNumPlural,
// SetSingular(index, value), GetNumPlural and GetSingular(index) (both raising the index error
// past the array); V(kind, member, Plural, Singular, tag, WithoutSetters) the same array with its
// getters only, for a class whose own code sizes and writes it through the object model's array
// operations. The schema's unit (RoutingUI_<Schema>_SchemaRegistrant.cpp) then
// registers the classes in order with VOXA_REGISTER_CLASS(Class, attributes). From these two
// lines come the exported class identifier, the attribute identifiers and table, the OM
// constructor, the create and size callbacks, the accessors and the forwarders of the
// framework operations to the class's implement_ operations.
#pragma once

#include "journal/Builder.hpp"
#include "nav/TreeListNodes.hpp"
#include "om/OM.hpp"
#include "om/TagSet.hpp"
#include "ui/UICOMP.hpp"
#include "ui/blocks/Blocks.hpp"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Velt::ToolingUI {
class KRUNAVRootNode;
class KRUNAVNode;
class KRUNAVRules;
class MemberViewItem;
} // namespace Velt::ToolingUI

namespace Velt::RoutingUI {

// What a generated forwarder runs where the class has no own part.
void EmptyMethodBody();

namespace Glue {

// Kind words of the registration.
inline constexpr std::uint32_t KindUi = 0x1200;
inline constexpr std::uint32_t KindAbstractUi = 0x1201;
inline constexpr std::uint32_t KindPlain = 0x1000;

inline constexpr int AbstractMethodCode = 580203;

// Full class name of a parent: the host's own bases, or a library class's kFullName.
template <class T> struct FullNameOf { static constexpr const char* value = T::kFullName; };
template <> struct FullNameOf<UICOMP> { static constexpr const char* value = "Velt::UICOMP"; };
template <> struct FullNameOf<OM::MethodicObject> {
    static constexpr const char* value = "Velt::OM::MethodicObject";
};
template <> struct FullNameOf<OM::TaggedObject> {
    static constexpr const char* value = "Velt::OM::TaggedObject";
};
template <> struct FullNameOf<OM::VersionedObject> {
    static constexpr const char* value = "Velt::OM::VersionedObject";
};
template <> struct FullNameOf<OM::SubObject> { static constexpr const char* value = "Velt::OM::SubObject"; };
template <> struct FullNameOf<OM::Set> { static constexpr const char* value = "Velt::OM::Set"; };
template <> struct FullNameOf<NAV_node> { static constexpr const char* value = "Velt::NAV_node"; };
template <> struct FullNameOf<QVTL_tree_list_application> {
    static constexpr const char* value = "Velt::QVTL_tree_list_application";
};

// The host's UI component blocks, which library classes derive from and hold as child blocks.
#define VOXA_HOST_BLOCK_NAME(BLOCK)                                                                          \
    template <> struct FullNameOf<BLOCK> { static constexpr const char* value = "Velt::" #BLOCK; };
VOXA_HOST_BLOCK_NAME(UICOMP_widget)
VOXA_HOST_BLOCK_NAME(UICOMP_enum)
VOXA_HOST_BLOCK_NAME(UICOMP_toggle)
VOXA_HOST_BLOCK_NAME(UICOMP_double)
VOXA_HOST_BLOCK_NAME(UICOMP_integer)
VOXA_HOST_BLOCK_NAME(UICOMP_string)
VOXA_HOST_BLOCK_NAME(UICOMP_multiline_string)
VOXA_HOST_BLOCK_NAME(UICOMP_button)
VOXA_HOST_BLOCK_NAME(UICOMP_group)
VOXA_HOST_BLOCK_NAME(UICOMP_list)
VOXA_HOST_BLOCK_NAME(UICOMP_list_box)
VOXA_HOST_BLOCK_NAME(UICOMP_point)
VOXA_HOST_BLOCK_NAME(UICOMP_selection)
VOXA_HOST_BLOCK_NAME(UICOMP_plane)
VOXA_HOST_BLOCK_NAME(UICOMP_vector)
VOXA_HOST_BLOCK_NAME(UICOMP_direction)
VOXA_HOST_BLOCK_NAME(UICOMP_dim)
VOXA_HOST_BLOCK_NAME(UICOMP_linear_dim)
VOXA_HOST_BLOCK_NAME(UICOMP_two_sided_linear)
VOXA_HOST_BLOCK_NAME(UICOMP_angular_dim)
VOXA_HOST_BLOCK_NAME(UICOMP_radius_dim)
VOXA_HOST_BLOCK_NAME(UICOMP_manip)
VOXA_HOST_BLOCK_NAME(UICOMP_smartcs)
VOXA_HOST_BLOCK_NAME(UIFW_point_handle)
VOXA_HOST_BLOCK_NAME(UICOMP_modl_tolerance)
VOXA_HOST_BLOCK_NAME(UICOMP_label)
VOXA_HOST_BLOCK_NAME(UICOMP_on_path_dim)
VOXA_HOST_BLOCK_NAME(UICOMP_expression)
VOXA_HOST_BLOCK_NAME(UICOMP_tree_control)
VOXA_HOST_BLOCK_NAME(UIFW_n_values_observer)
VOXA_HOST_BLOCK_NAME(UICOMP_face_select)
VOXA_HOST_BLOCK_NAME(UICOMP_selection_label)
VOXA_HOST_BLOCK_NAME(UICOMP_super_section)
VOXA_HOST_BLOCK_NAME(UIModl::UICompModlMotion)
VOXA_HOST_BLOCK_NAME(UI_COMPOS_clash)
#undef VOXA_HOST_BLOCK_NAME
// The navigator framework's bases.
template <> struct FullNameOf<ToolingUI::KRUNAVRootNode> {
    static constexpr const char* value = "Velt::ToolingUI::KRUNAVRootNode";
};
template <> struct FullNameOf<ToolingUI::KRUNAVNode> {
    static constexpr const char* value = "Velt::ToolingUI::KRUNAVNode";
};
template <> struct FullNameOf<ToolingUI::KRUNAVRules> {
    static constexpr const char* value = "Velt::ToolingUI::KRUNAVRules";
};
template <> struct FullNameOf<ToolingUI::MemberViewItem> {
    static constexpr const char* value = "Velt::ToolingUI::MemberViewItem";
};
template <> struct FullNameOf<UI::Comp::ColorPicker> {
    static constexpr const char* value = "Velt::UI::Comp::ColorPicker";
};

// --- Attribute kinds: storage, record fields and how a setter writes --------------------

namespace detail {
inline bool Logged(const OM::Object* object) { return !(object->GetOmFlags() & OM::OmFlagNotLogged); }
} // namespace detail

// A plain value or point: logged for undo, then stored.
template <class T, std::uint16_t Type, std::uint16_t Count = 0, std::uint32_t Flags = 0x1> struct PlainKind {
    using Storage = T;
    using Value = T;
    static constexpr std::uint16_t type = Type, count = Count;
    static constexpr std::uint32_t flags = Flags;
    static constexpr const char* defaultValue = nullptr;
    static constexpr const char* allowedClass = nullptr;
    static T Get(const Storage& s) { return s; }
    static void Set(OM::Object* self, const OM::AttributeId&, Storage& s, const T& v) {
        if (detail::Logged(self))
            OM::OM__log(self);
        s = v;
    }
};

using Logical = PlainKind<bool, OM::TypeLogical>;
using Integer = PlainKind<int, OM::TypeInteger>;
using Real = PlainKind<double, OM::TypeReal>;
using Point = PlainKind<Math::Point3, OM::TypeReal, 3>;
using Vector = PlainKind<Math::Vector3, OM::TypeReal, 3>;
template <class T = void> using Opaque = PlainKind<T*, OM::TypeOpaque>;

// A logical attribute with the empty text as its default (list sensitivities).
struct LogicalWithDefault : Logical {
    static constexpr const char* defaultValue = "";
};

// Tags: written through the object model's reference setter.
template <std::uint32_t Flags> struct TagKind {
    using Storage = tag_t;
    using Value = tag_t;
    static constexpr std::uint16_t type = OM::TypeTag, count = 0;
    static constexpr std::uint32_t flags = Flags;
    static constexpr const char* defaultValue = nullptr;
    static constexpr const char* allowedClass = nullptr;
    static tag_t Get(const Storage& s) { return s; }
    static void Set(OM::Object* self, const OM::AttributeId& id, Storage&, tag_t v) {
        OM::SetReferencedObject(self, id, v);
    }
};
using Tag = TagKind<0x1>;
using ModelTag = TagKind<0x604001>;
using SeedTag = TagKind<0x1604001>;
using MultiPortTag = TagKind<0x1000001>;
using ParentComponentTag = TagKind<0x3004001>;
// A tag whose object tells the holder when it is deleted (on_reference_deleted); then cleared.
using NoticeTag = TagKind<0x1 | OM::FlagNoticeOnDelete>;

// Texts: owned by the object model.
template <std::uint16_t Type, std::uint32_t Flags> struct TextKind {
    using Storage = OM::Text;
    using Value = UString;
    static constexpr std::uint16_t type = Type, count = 0;
    static constexpr std::uint32_t flags = Flags;
    static constexpr const char* defaultValue = nullptr;
    static constexpr const char* allowedClass = nullptr;
    static UString Get(const Storage& s) { return UString(s.c_str()); }
    static void Set(OM::Object* self, const OM::AttributeId& id, Storage&, const UString& v) {
        OM::SetText(self, id, v);
    }
};
using Text = TextKind<OM::TypeText, 0x201>;
using FileText = TextKind<OM::TypeText2, 0x10000201>;

// References to objects of an allowed class.
template <class T, std::uint32_t Flags, std::uint16_t Type = OM::TypeReference> struct ReferenceKind {
    using Storage = T*;
    using Value = T*;
    static constexpr std::uint16_t type = Type, count = 0;
    static constexpr std::uint32_t flags = Flags;
    static constexpr const char* defaultValue = nullptr;
    static constexpr const char* allowedClass = FullNameOf<T>::value;
    static T* Get(const Storage& s) { return s; }
    static void Set(OM::Object* self, const OM::AttributeId& id, Storage&, T* v) {
        if constexpr ((Flags & OM::FlagSubObject) != 0)
            OM::SetReferencedSubObject(self, id, v);
        else
            OM::SetReferencedObject(self, id, v);
    }
};
template <class T> using ChildBlock = ReferenceKind<T, 0x10001>;
template <class T> using Reference = ReferenceKind<T, 0x1>;
template <class T> using OwnedOption = ReferenceKind<T, 0x4001>;
template <class T> using PathBuilderReference = ReferenceKind<T, 0x800001>;
template <class T> using VariantReference = ReferenceKind<T, 0x1604001>;
struct AnyReference : ReferenceKind<OM::Object, 0x1, OM::TypeAnyReference> {
    static constexpr const char* allowedClass = "Velt::OM::Object";
};

// Variable arrays.
template <class T, std::uint16_t Type, std::uint32_t Flags> struct ArrayKind {
    using Storage = OM::VarArray<T>;
    using Element = T;
    static constexpr std::uint16_t type = Type, count = OM::VariableCount;
    static constexpr std::uint32_t flags = Flags;
    static constexpr const char* defaultValue = nullptr;
    static constexpr const char* allowedClass = nullptr;
    static void Store(OM::Object* self, const OM::AttributeId&, Storage& s, std::uint32_t i, const T& v) {
        if (detail::Logged(self))
            OM::OM__log(self);
        s[i] = v;
    }
};
using IntegerArray = ArrayKind<int, OM::TypeInteger, 0x201>;
using RealArray = ArrayKind<double, OM::TypeReal, 0x201>;
using ModelTagArray = ArrayKind<tag_t, OM::TypeTag, 0x604201>;
// A tag array whose elements are two-way tag references: a deleted object leaves a null tag.
struct TwoWayTagArray : ArrayKind<tag_t, OM::TypeTag, 0x604201> {
    static void Store(OM::Object* self, const OM::AttributeId& id, OM::VarArray<tag_t>&, std::uint32_t i,
                      const tag_t& v) {
        OM::TagVla::SetTwoWayTagValue(self, id, i, v);
    }
};
template <class T> struct ChildBlockArray : ArrayKind<T*, OM::TypeReference, 0x10201> {
    static constexpr const char* allowedClass = FullNameOf<T>::value;
    static void Store(OM::Object* self, const OM::AttributeId& id, OM::VarArray<T*>&, std::uint32_t i, T* v) {
        OM::SetReferencedSubObjectAt(self, id, i, v);
    }
};

// A link list of any objects, written only through OM_add_link and its kin (WithoutSetters).
struct LinkList : ArrayKind<OM::Object*, OM::TypeAnyReference, 0x201> {
    static constexpr const char* allowedClass = "Velt::OM::Object";
};

// The element setter's index rules: an index equal to the length appends, a greater one
// (and any negative one, which counts as unsigned) is refused and changes nothing.
template <class Kind>
void SetElement(OM::Object* self, const OM::AttributeId& id, typename Kind::Storage& s, int index,
                const typename Kind::Element& value) {
    const auto i = static_cast<std::uint32_t>(index);
    const std::uint32_t length = s.length;
    if (i > length)
        OM::ThrowIndexOutOfRange(i, 0, -1);
    if (i == length)
        OM_set_array_length(self, &id, static_cast<int>(length + 1));
    Kind::Store(self, id, s, i, value);
}

// The element getter: an index at or beyond the length (and any negative one) raises.
template <class Kind> typename Kind::Element GetElement(const typename Kind::Storage& s, int index) {
    const auto i = static_cast<std::uint32_t>(index);
    if (i >= s.length)
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(s.length) - 1);
    return s[i];
}

// One record of a class's attribute table.
template <class Kind>
constexpr ClassAttributeStruct Record(int* classId, OM::AttributeId* id, const char* name, std::uint32_t tag,
                                      std::size_t offset, const char* const* allowed) {
    return ClassAttributeStruct{
        classId,
        id,
        name,
        nullptr,
        Kind::defaultValue,
        Kind::allowedClass ? allowed : nullptr,
        {nullptr, nullptr, nullptr},
        OM::AttributeId{},
        tag,
        0,
        static_cast<std::uint32_t>(offset),
        Kind::flags,
        0,
        Kind::type,
        Kind::count,
        static_cast<std::uint16_t>(Kind::defaultValue ? 1 : 0),
        static_cast<std::uint16_t>(Kind::allowedClass ? 1 : 0),
    };
}

// The holder of a class's registrant: null before registration and after unload.
class RegistrantHolder {
public:
    explicit RegistrantHolder(OM::ClassRegistrant* registrant) : m_registrant(registrant) {}
    RegistrantHolder(const RegistrantHolder&) = delete;
    RegistrantHolder& operator=(const RegistrantHolder&) = delete;
    ~RegistrantHolder() { Release(); }
    OM::ClassRegistrant* Get() const { return m_registrant; }
    void Release() {
        OM::ClassRegistrant::Destroy(m_registrant);
        m_registrant = nullptr;
    }

private:
    OM::ClassRegistrant* m_registrant;
};

// Registers one class; the registrant's storage is released again if its construction throws.
OM::ClassRegistrant* Register(const char* className, int* classId, std::uint32_t classTag, std::uint32_t kind,
                              int attributeCount, const ClassAttributeStruct* attributes,
                              const char* parentName, const char* schemaName, OM::CreateCallback create,
                              OM::SizeCallback size);

// Raises the abstract-method error for an operation the object's class does not provide.
[[noreturn]] void RaiseAbstract(const OM::Object* self, const char* method, const char* stem, int line);

// Creates an object of a registered class by its identifier and runs its InitCreate.
template <class C, class... Args> C* CreateWithFactory(int classId, Args&&... args) {
    auto* object = dynamic_cast<C*>(OM::ObjectFactory::CreateObject(classId, 1, nullptr));
    if (!object)
        return nullptr;
    try {
        object->InitCreate(std::forward<Args>(args)...);
    } catch (...) {
        // Nobody holds a half-made object: it goes with the error.
        OM::DeleteObject(object);
        throw;
    }
    return object;
}

// Creates an object of a registered navigator class by its identifier and runs its InitObject;
// null when the object model makes none.
template <class C, class... Args> C* CreateWithInitObject(int classId, Args... args) {
    auto* object = dynamic_cast<C*>(OM::ObjectFactory::CreateObject(classId, 1, nullptr));
    if (object)
        object->InitObject(args...);
    return object;
}

// --- Detection of a class's own implement_ part ------------------------------------------

template <class T> struct MemberOwner;
template <class C, class F> struct MemberOwner<F C::*> { using type = C; };

// Access<C> is a friend of every generated class, so private implement_ parts are found.
// An implement_ operation must not be overloaded: an overloaded name is not detected.
template <class C> struct Access {
#define VOXA_GLUE_OWN_PART(OP)                                                                               \
    static constexpr bool HasOwn_##OP() {                                                                    \
        if constexpr (requires { &C::implement_##OP; })                                                      \
            return std::is_same_v<typename MemberOwner<decltype(&C::implement_##OP)>::type, C>;              \
        else                                                                                                 \
            return false;                                                                                    \
    }                                                                                                        \
    template <class... A> static void Own_##OP(C* self, A&&... a) {                                          \
        if constexpr (HasOwn_##OP())                                                                         \
            self->C::implement_##OP(std::forward<A>(a)...);                                                  \
        else                                                                                                 \
            EmptyMethodBody();                                                                               \
    }
    VOXA_GLUE_OWN_PART(init)
    VOXA_GLUE_OWN_PART(focus)
    VOXA_GLUE_OWN_PART(keyboard_focus_notify)
    VOXA_GLUE_OWN_PART(ask_properties)
    VOXA_GLUE_OWN_PART(set_property)
    VOXA_GLUE_OWN_PART(on_reference_deleted)
    VOXA_GLUE_OWN_PART(filter)
    VOXA_GLUE_OWN_PART(snap_filter)
    VOXA_GLUE_OWN_PART(focus_notify)
    VOXA_GLUE_OWN_PART(destroy)
#undef VOXA_GLUE_OWN_PART
    // The create callback: constructs in the host's memory; nothing is freed if that throws.
    static OM::Object* CreateInPlace(void* memory, int i, void* data) {
        if (!memory)
            return nullptr;
        return new (memory) C(i, data);
    }
};

} // namespace Glue
} // namespace Velt::RoutingUI

// --- Declaration macros -----------------------------------------------------------------------

#define VOXA_CLASS_ID(CLASS) extern int CLASS##ClassId;

// The reduced library (VOXA_REDUCED_BUILD) is built from the same declarations: an attribute or
// code present in one build only is marked where it is declared, and a schema's tags, which
// are numbered anew in the reduced schema, are written once for each build.
#ifdef VOXA_REDUCED_BUILD
#define VOXA_FULL_ONLY(...)
#define VOXA_REDUCED_ONLY(...) __VA_ARGS__
#define VOXA_TAG(FULL, REDUCED) REDUCED
#else
#define VOXA_FULL_ONLY(...) __VA_ARGS__
#define VOXA_REDUCED_ONLY(...)
#define VOXA_TAG(FULL, REDUCED) FULL
#endif

// A global of a hand-written source that needs construction: built while the library loads
// before any class registers, and destroyed at unload after every registration is withdrawn,
// whatever order the sources are linked in. (Registrations run at the default priority.)
#define VOXA_MODULE_GLOBAL [[gnu::init_priority(1000)]]

#define VOXA_GLUE_MEMBER(KIND, MEMBER, ACCESSOR, TAG)                                                        \
public:                                                                                                      \
    static inline ::Velt::OM::AttributeId MEMBER##AttId{};                                                   \
    using MEMBER##Kind = ::Velt::RoutingUI::Glue::KIND;                                                      \
    static constexpr const char* const MEMBER##Allowed[1] = {MEMBER##Kind::allowedClass};                    \
    MEMBER##Kind::Value Get##ACCESSOR() const { return MEMBER##Kind::Get(MEMBER); }                          \
    void Set##ACCESSOR(const MEMBER##Kind::Value& value) {                                                   \
        MEMBER##Kind::Set(this, MEMBER##AttId, MEMBER, value);                                               \
    }                                                                                                        \
    MEMBER##Kind::Storage MEMBER;

// The setters of an array: its length and an element by index.
#define VOXA_GLUE_ARRAY_SETTERS_(MEMBER, PLURAL, SINGULAR)                                                   \
    void SetNum##PLURAL(int length) { OM_vset_array_length(this, &MEMBER##AttId, length, 0); }               \
    void Set##SINGULAR(int index, const MEMBER##Kind::Element& value) {                                      \
        ::Velt::RoutingUI::Glue::SetElement<MEMBER##Kind>(this, MEMBER##AttId, MEMBER, index, value);        \
    }
#define VOXA_GLUE_ARRAY_SETTERS_WithoutSetters(MEMBER, PLURAL, SINGULAR)

#define VOXA_GLUE_ARRAY_MEMBER(KIND, MEMBER, PLURAL, SINGULAR, TAG, ...)                                     \
public:                                                                                                      \
    static inline ::Velt::OM::AttributeId MEMBER##AttId{};                                                   \
    using MEMBER##Kind = ::Velt::RoutingUI::Glue::KIND;                                                      \
    static constexpr const char* const MEMBER##Allowed[1] = {MEMBER##Kind::allowedClass};                    \
    const MEMBER##Kind::Storage& Get##PLURAL() const { return MEMBER; }                                      \
    int GetNum##PLURAL() const { return static_cast<int>(MEMBER.length); }                                   \
    MEMBER##Kind::Element Get##SINGULAR(int index) const {                                                   \
        return ::Velt::RoutingUI::Glue::GetElement<MEMBER##Kind>(MEMBER, index);                             \
    }                                                                                                        \
    MEMBER##Kind::Storage MEMBER;                                                                            \
    VOXA_GLUE_ARRAY_SETTERS_##__VA_ARGS__(MEMBER, PLURAL, SINGULAR)

#define VOXA_GLUE_COMMON(CLASS, BASE, NAME, TAG, KIND, ATTRIBUTES)                                           \
public:                                                                                                      \
    static constexpr const char* kFullName = NAME;                                                           \
    static constexpr std::uint32_t kClassTag = TAG;                                                          \
    static constexpr std::uint32_t kKind = KIND;                                                             \
    using OMBase = BASE;                                                                                     \
    static ::Velt::RoutingUI::Glue::RegistrantHolder s_registrant;                                           \
    static std::size_t SizeOf##CLASS##Callback(void*) { return sizeof(CLASS); }                              \
    ~CLASS() override = default;                                                                             \
    ATTRIBUTES(VOXA_GLUE_MEMBER, VOXA_GLUE_ARRAY_MEMBER)                                                     \
                                                                                                             \
protected:                                                                                                   \
    CLASS(int i, void* data) : BASE(i, data) {}                                                              \
                                                                                                             \
private:                                                                                                     \
    template <class> friend struct ::Velt::RoutingUI::Glue::Access;                                          \
    static ::Velt::OM::Object* Create##CLASS##Callback(void* memory, int i, void* data) {                    \
        return ::Velt::RoutingUI::Glue::Access<CLASS>::CreateInPlace(memory, i, data);                       \
    }                                                                                                        \
                                                                                                             \
public:                                                                                                      \
    static ::Velt::OM::ClassRegistrant* RegisterClass(const ClassAttributeStruct* table, int count,          \
                                                      const char* schema) {                                  \
        return ::Velt::RoutingUI::Glue::Register(NAME, &CLASS##ClassId, TAG, KIND, count, table,             \
                                                 ::Velt::RoutingUI::Glue::FullNameOf<BASE>::value, schema,   \
                                                 &Create##CLASS##Callback, &SizeOf##CLASS##Callback);        \
    }

// A plain object-model class (option objects, navigator classes).
#define VOXA_OM_CLASS(CLASS, BASE, NAME, TAG, ATTRIBUTES)                                                    \
    VOXA_GLUE_COMMON(CLASS, BASE, NAME, TAG, ::Velt::RoutingUI::Glue::KindPlain, ATTRIBUTES)                 \
private:

// A class of the UI framework: the forwarders of the framework operations come with it.
// Base first, then the class's own part: init, focus, keyboard_focus_notify, ask_properties,
// set_property, on_reference_deleted. Own part first, then the base: filter, snap_filter,
// focus_notify, cascade_destroy (whose own part is implement_destroy).
#define VOXA_UI_CLASS(CLASS, BASE, NAME, TAG, KIND, ATTRIBUTES)                                              \
    VOXA_GLUE_COMMON(CLASS, BASE, NAME, TAG, ::Velt::RoutingUI::Glue::KIND, ATTRIBUTES)                      \
                                                                                                             \
public:                                                                                                      \
    using Glue_ = ::Velt::RoutingUI::Glue::Access<CLASS>;                                                    \
    void init(void* initObject) override {                                                                   \
        BASE::init(initObject);                                                                              \
        Glue_::Own_init(this, initObject);                                                                   \
    }                                                                                                        \
    void focus(bool gained) override {                                                                       \
        BASE::focus(gained);                                                                                 \
        Glue_::Own_focus(this, gained);                                                                      \
    }                                                                                                        \
    void keyboard_focus_notify(::Velt::OM::Object* object, bool gained) override {                           \
        BASE::keyboard_focus_notify(object, gained);                                                         \
        Glue_::Own_keyboard_focus_notify(this, object, gained);                                              \
    }                                                                                                        \
    void ask_properties(::Velt::UI::FW::PropertyList& properties) override {                                 \
        BASE::ask_properties(properties);                                                                    \
        Glue_::Own_ask_properties(this, properties);                                                         \
    }                                                                                                        \
    void set_property(const ::Velt::UI::FW::Property& property) override {                                   \
        BASE::set_property(property);                                                                        \
        Glue_::Own_set_property(this, property);                                                             \
    }                                                                                                        \
    void on_reference_deleted(::Velt::OM::Object* deleted) override {                                        \
        BASE::on_reference_deleted(deleted);                                                                 \
        Glue_::Own_on_reference_deleted(this, deleted);                                                      \
    }                                                                                                        \
    void filter(UIFW_git_client* requester, tag_t candidate, bool* accept) override {                        \
        Glue_::Own_filter(this, requester, candidate, accept);                                               \
        BASE::filter(requester, candidate, accept);                                                          \
    }                                                                                                        \
    void snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) override {                   \
        Glue_::Own_snap_filter(this, requester, candidate, accept);                                          \
        BASE::snap_filter(requester, candidate, accept);                                                     \
    }                                                                                                        \
    void focus_notify(::Velt::OM::Object* object, bool gained) override {                                    \
        Glue_::Own_focus_notify(this, object, gained);                                                       \
        BASE::focus_notify(object, gained);                                                                  \
    }                                                                                                        \
    void cascade_destroy() override {                                                                        \
        Glue_::Own_destroy(this);                                                                            \
        BASE::cascade_destroy();                                                                             \
    }                                                                                                        \
                                                                                                             \
private:

// In the schema's unit: names the schema of the classes the unit registers.
#define VOXA_SCHEMA(NAME)                                                                                    \
    namespace {                                                                                              \
    constexpr const char* kVoxaSchemaName = NAME;                                                            \
    }

#define VOXA_GLUE_RECORD(KIND, MEMBER, ACCESSOR, TAG)                                                        \
    ::Velt::RoutingUI::Glue::Record<Self::MEMBER##Kind>(                                                     \
        id, &Self::MEMBER##AttId, #MEMBER, TAG, __builtin_offsetof(Self, MEMBER), Self::MEMBER##Allowed),
#define VOXA_GLUE_ARRAY_RECORD(KIND, MEMBER, PLURAL, SINGULAR, TAG, ...)                                     \
    VOXA_GLUE_RECORD(KIND, MEMBER, PLURAL, TAG)
#define VOXA_GLUE_COUNT(...) +1

// In the schema's unit, one line per class in the schema's order: the exported class
// identifier, the attribute table (constant data) and the registration, which runs while the
// library loads and is withdrawn when it unloads.
#define VOXA_REGISTER_CLASS(CLASS, ATTRIBUTES)                                                               \
    int CLASS##ClassId = 0;                                                                                  \
    namespace {                                                                                              \
    struct CLASS##Glue {                                                                                     \
        using Self = CLASS;                                                                                  \
        static constexpr int* id = &CLASS##ClassId;                                                          \
        static constexpr int count = 0 ATTRIBUTES(VOXA_GLUE_COUNT, VOXA_GLUE_COUNT);                         \
        _Pragma("GCC diagnostic push")                                                                       \
            _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") static constexpr ClassAttributeStruct   \
            table[count + 1] = {ATTRIBUTES(VOXA_GLUE_RECORD, VOXA_GLUE_ARRAY_RECORD)                         \
                                    ClassAttributeStruct{}};                                                 \
        _Pragma("GCC diagnostic pop")                                                                        \
    };                                                                                                       \
    }                                                                                                        \
    ::Velt::RoutingUI::Glue::RegistrantHolder CLASS::s_registrant{CLASS::RegisterClass(                      \
        CLASS##Glue::count ? CLASS##Glue::table : nullptr, CLASS##Glue::count, kVoxaSchemaName)};

#define VOXA_NO_ATTRIBUTES(A, V)

// For a class that also exports ThisClassId: declare VOXA_THIS_CLASS_ID_MEMBER in its body and
// define VOXA_THIS_CLASS_ID(Class) after its VOXA_REGISTER_CLASS line.
#define VOXA_THIS_CLASS_ID_MEMBER static int& ThisClassId;
#define VOXA_THIS_CLASS_ID(CLASS) int& CLASS::ThisClassId = CLASS##ClassId;
