/*
 * Runs journalled operations: Invoke logs the call, lets a script answer in its place, and
 * otherwise applies it and stores the status. Calls may nest, so a stack of open calls decides
 * where Result puts its values. Interfaces are built on first request from factories registered by
 * name, with separate journalled and unjournalled instances. Builder commit and destroy pass
 * through the same route.
 */
#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "journal/JournalState.hpp"

#include <optional>

namespace Velt::host {
JournalState& journal() {
    // Built on first use, so static registrations in other source files can reach it whatever
    // order they are initialised in.
    static JournalState state;
    return state;
}
} // namespace Velt::host

namespace Velt::JAM {

using host::journal;

namespace {
// A call being applied: the log it is in and its index there (nested calls may grow the log).
struct OpenCall {
    bool journalled;
    std::size_t index;
    Call& call() const {
        auto& state = journal();
        // Looked up afresh each time, because a nested call can make the vector reallocate. If
        // call 4 triggers call 5, a reference to entry 4 may dangle but the index still holds,
        // provided that entries are not removed while a call is open.
        return (journalled ? state.calls : state.unjournalledCalls)[index];
    }
};
// Calls being applied, innermost last: results go to the innermost.
std::vector<OpenCall>& openCalls() {
    static std::vector<OpenCall> open;
    return open;
}
} // namespace

int JournalledInterface::Invoke(const char* operation, std::vector<Value> args,
                                const std::function<int()>& apply) {
    auto& state = journal();
    auto& log = m_journalled ? state.calls : state.unjournalledCalls;
    // Logged before the script is consulted, so a call that is made to raise still appears in the
    // log.
    log.push_back({m_name, operation, std::move(args), {}, 0});
    const OpenCall open{m_journalled, log.size() - 1};
    std::optional<host::ScriptedAnswer> scripted;
    try {
        scripted = host::ConsultScript(m_name + "." + operation);
    } catch (const Error::Exception& raised) {
        open.call().status = raised.Code();
        throw;
    }
    if (scripted) {
        // An empty answer is a success that did nothing: the caller's outputs stay as it set them.
        open.call().status = scripted->status;
        return scripted->status;
    }
    openCalls().push_back(open);
    // Pops the entry pushed just above even when apply throws; otherwise later results would land
    // on a call that has ended.
    struct Close {
        ~Close() { openCalls().pop_back(); }
    } close;
    const int status = apply();
    open.call().status = status;
    return status;
}

void JournalledInterface::Result(Value value) {
    // A result given while no call is open is dropped.
    if (!openCalls().empty())
        openCalls().back().call().results.push_back(std::move(value));
}

JournalledInterface* ClassInitializer::GetJournalledInterface(const char* name) {
    auto& state = journal();
    auto existing = state.interfaces.find(name);
    if (existing != state.interfaces.end())
        return existing->second.get();
    auto factory = state.factories.find(name);
    if (factory == state.factories.end())
        ERROR_raise("jam", __LINE__, UnknownInterfaceCode, "Journalled interface %s is not modelled", name);
    auto* made = factory->second();
    // The map owns the object, and later requests for the name get the same pointer, so callers
    // must not delete it.
    state.interfaces.emplace(name, std::unique_ptr<JournalledInterface>(made));
    return made;
}

JournalledInterface* ClassInitializer::GetUnjournalledInterface(const char* name) {
    auto& state = journal();
    auto existing = state.unjournalledInterfaces.find(name);
    if (existing != state.unjournalledInterfaces.end())
        return existing->second.get();
    auto factory = state.factories.find(name);
    if (factory == state.factories.end())
        ERROR_raise("jam", __LINE__, UnknownInterfaceCode, "Journalled interface %s is not modelled", name);
    auto* made = factory->second();
    // The flag belongs to the object, which is why this is a second instance from the same factory
    // and not the journalled one.
    made->m_journalled = false;
    state.unjournalledInterfaces.emplace(name, std::unique_ptr<JournalledInterface>(made));
    return made;
}

InterfaceRegistration::InterfaceRegistration(const char* name, std::function<JournalledInterface*()> make) {
    // A second registration under one name replaces the factory, but instances already made stay
    // in use.
    journal().factories[name] = std::move(make);
}

int BuilderInterface::Commit(JAX_BUILDER* builder, tag_t* result) {
    return Invoke("Commit", {TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        tag_t made = NULL_TAG;
        // A null builder is still logged, with the null tag, and fails with status 1.
        const int status = builder ? builder->DoCommit(&made) : 1;
        if (status == 0) {
            builder->m_committed = true;
            // Nested calls made by DoCommit have closed by now, so the tag is recorded on the
            // commit itself.
            Result(TagValue{made});
        }
        // Written after a failure too, normally as the null tag; a scripted answer skips this and
        // leaves the caller's value.
        if (result)
            *result = made;
        return status;
    });
}

int BuilderInterface::Destroy(JAX_BUILDER* builder) {
    // The tag is read into the arguments before the deletion, so the log still tells which builder
    // was destroyed.
    return Invoke("Destroy", {TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        if (!builder)
            return 1;
        OM::DeleteObject(builder);
        return 0;
    });
}

namespace {
InterfaceRegistration builderInterface("Builder", [] { return new BuilderInterface(); });
}

} // namespace Velt::JAM

namespace Velt {
// By default there is nothing to apply: the commit succeeds and its recorded result is the null
// tag.
int JAX_BUILDER::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    return 0;
}
} // namespace Velt
