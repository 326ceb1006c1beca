#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "journal/JournalState.hpp"

#include <optional>

namespace Velt::host {
JournalState& journal() {
    static JournalState state;
    return state;
}
} // namespace Velt::host

namespace Velt::JAM {

using host::journal;

namespace {
// Calls being applied, innermost last: results go to the innermost.
std::vector<std::size_t>& openCalls() {
    static std::vector<std::size_t> open;
    return open;
}
} // namespace

int JournalledInterface::Invoke(const char* operation, std::vector<Value> args,
                                const std::function<int()>& apply) {
    auto& state = journal();
    state.calls.push_back({m_name, operation, std::move(args), {}, 0});
    // Kept as an index: nested journalled calls may grow the vector while apply runs.
    const std::size_t index = state.calls.size() - 1;
    std::optional<host::ScriptedAnswer> scripted;
    try {
        scripted = host::ConsultScript(m_name + "." + operation);
    } catch (const Error::Exception& raised) {
        journal().calls[index].status = raised.Code();
        throw;
    }
    if (scripted) {
        // An empty answer is a success that did nothing: the caller's outputs stay as it set them.
        journal().calls[index].status = scripted->status;
        return scripted->status;
    }
    openCalls().push_back(index);
    struct Close {
        ~Close() { openCalls().pop_back(); }
    } close;
    const int status = apply();
    journal().calls[index].status = status;
    return status;
}

void JournalledInterface::Result(Value value) {
    if (!openCalls().empty())
        journal().calls[openCalls().back()].results.push_back(std::move(value));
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
    state.interfaces.emplace(name, std::unique_ptr<JournalledInterface>(made));
    return made;
}

InterfaceRegistration::InterfaceRegistration(const char* name, std::function<JournalledInterface*()> make) {
    journal().factories[name] = std::move(make);
}

int BuilderInterface::Commit(JAX_BUILDER* builder, tag_t* result) {
    return Invoke("Commit", {TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        tag_t made = NULL_TAG;
        const int status = builder ? builder->DoCommit(&made) : 1;
        if (status == 0) {
            builder->m_committed = true;
            Result(TagValue{made});
        }
        if (result)
            *result = made;
        return status;
    });
}

int BuilderInterface::Destroy(JAX_BUILDER* builder) {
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
int JAX_BUILDER::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    return 0;
}
} // namespace Velt
