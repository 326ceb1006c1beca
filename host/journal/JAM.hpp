// Journalled interfaces: every call is recorded with its interface, operation and arguments,
// may be answered by a scripted status or error, and is otherwise applied to the host's state.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Velt::JAM {

struct TagValue {
    tag_t value;
    friend bool operator==(const TagValue&, const TagValue&) = default;
};

// One recorded argument or result.
using Value = std::variant<std::monostate, bool, long long, double, std::string, TagValue, Math::Point3,
                           Math::Vector3, std::vector<tag_t>>;

struct Call {
    std::string interfaceName;
    std::string operation;
    std::vector<Value> args;
    std::vector<Value> results;
    int status = 0;
};

// Base of every journalled interface. A typed facade derives from it and implements each
// operation as one Invoke.
class JournalledInterface {
public:
    explicit JournalledInterface(std::string name) : m_name(std::move(name)) {}
    virtual ~JournalledInterface() = default;
    const std::string& Name() const { return m_name; }
    // False for the host's own unjournalled instance of the interface: its calls go to the
    // unjournalled log, not the journal.
    bool Journalled() const { return m_journalled; }

protected:
    // Records the call; answers what is scripted for "Interface.Operation" if anything is (see
    // base/ScriptedFailures.hpp), else runs apply and records its status. apply may add results
    // with Result().
    int Invoke(const char* operation, std::vector<Value> args, const std::function<int()>& apply);
    static void Result(Value value);

private:
    friend class ClassInitializer;
    std::string m_name;
    bool m_journalled = true;
};

class ClassInitializer {
public:
    // The interface object of that name; raises when the stand-in does not model it.
    static JournalledInterface* GetJournalledInterface(const char* name);
    // The same interface without journalling: its calls are applied (and scripted) alike but
    // recorded only in the host's unjournalled log. Raises when the stand-in does not model it.
    static JournalledInterface* GetUnjournalledInterface(const char* name);
};

// Checked access to a typed facade.
template <class Facade> Facade* GetInterface(const char* name) {
    auto* facade = dynamic_cast<Facade*>(ClassInitializer::GetJournalledInterface(name));
    if (!facade)
        ERROR_raise("jam", __LINE__, 1, "Journalled interface %s has another type", name);
    return facade;
}

// Checked access to a typed facade's unjournalled instance.
template <class Facade> Facade* GetUnjournalledInterface(const char* name) {
    auto* facade = dynamic_cast<Facade*>(ClassInitializer::GetUnjournalledInterface(name));
    if (!facade)
        ERROR_raise("jam", __LINE__, 1, "Journalled interface %s has another type", name);
    return facade;
}

// Makes a facade known by name; a family defines one static registration per interface.
class InterfaceRegistration {
public:
    InterfaceRegistration(const char* name, std::function<JournalledInterface*()> make);
};

inline constexpr int UnknownInterfaceCode = 1;

} // namespace Velt::JAM
