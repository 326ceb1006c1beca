// Routing specifications as values, and unique names for new items.
#pragma once

#include "base/Base.hpp"
#include "library/Characteristics.hpp"

#include <cstddef>
#include <set>

namespace Velt::Routing {

// A routing specification: its name, discipline and rules. A value; objects of it made with
// new come from the host allocator, so their release is accounted.
class Specification {
public:
    Specification() = default;
    explicit Specification(UString name, int discipline = 0)
        : m_name(std::move(name)), m_discipline(discipline) {}

    const UString& GetName() const { return m_name; }
    void SetName(const UString& name) { m_name = name; }
    int GetDiscipline() const { return m_discipline; }
    void SetDiscipline(int discipline) { m_discipline = discipline; }
    const CharxMap& GetRules() const { return m_rules; }
    void SetRule(const UString& title, const RouteCharacteristicValue& value) { m_rules[title] = value; }

    friend bool operator==(const Specification&, const Specification&) = default;

    static void* operator new(std::size_t bytes) { return Memory::CppMemory::allocate(bytes); }
    static void operator delete(void* block) noexcept { Memory::CppMemory::deallocate(block); }

private:
    UString m_name;
    int m_discipline = 0;
    CharxMap m_rules;
};

// Forms a name not in names from the prefix and the pattern in buffer ("Config0000": the
// digits after the prefix give the width and the first number tried) and writes it into
// buffer. Answers 0; non-zero when no such name fits in bufferSize, buffer unchanged.
int CreateUniqueName(const std::set<UString>& names, const UString& prefix, int bufferSize, char* buffer);

} // namespace Velt::Routing
