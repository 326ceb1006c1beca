/*
 * Holds the non-template helpers behind the class macros: Register builds the registrant that
 * RegisterClass passes to a class's holder, and RaiseAbstract reports a call to an operation that
 * the object's class lacks.
 */
#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI::Glue {

OM::ClassRegistrant* Register(const char* className, int* classId, std::uint32_t classTag, std::uint32_t kind,
                              int attributeCount, const ClassAttributeStruct* attributes,
                              const char* parentName, const char* schemaName, OM::CreateCallback create,
                              OM::SizeCallback size) {
    void* storage = Memory::CppMemory::allocate(sizeof(OM::ClassRegistrant));
    try {
        return new (storage)
            OM::ClassRegistrant(className, 0, nullptr, classId, classTag, kind, attributeCount,
                                attributeCount > 0 ? attributes : nullptr, parentName, schemaName, 0, nullptr,
                                0, create, size, nullptr, nullptr);
    } catch (...) {
        // Placement new does not release this storage when the constructor throws, so it is given
        // back here before the error travels on.
        OM::ClassRegistrant::operator delete(storage);
        throw;
    }
}

void RaiseAbstract(const OM::Object* self, const char* method, const char* stem, int line) {
    const char* className = OM_ask_class_name(self->ClassId());
    // A null name must not reach %s, so an empty text replaces it.
    ERROR_raise(stem, line, AbstractMethodCode, "Attempt to invoke abstract method %s on &%p of class %s",
                method, static_cast<const void*>(self), className ? className : "");
}

} // namespace Velt::RoutingUI::Glue
