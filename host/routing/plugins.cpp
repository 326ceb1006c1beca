/*
 * Supplies a test plugin and a resolver that looks plugins up by name, both working on one shared
 * PluginState. The resolver logs the name and answers from the offered table; the test plugin logs
 * what it received, then answers or throws as the state tells it.
 */
#include "routing/PluginState.hpp"

#include "base/Base.hpp"
#include "base/Env.hpp"
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"

#include <stdexcept>

namespace Velt::host {

PluginState& plugins() {
    static PluginState state;
    return state;
}

int TestPlugin(void* data) {
    auto* record = static_cast<ROUTE_unify_path_plugin_data_s*>(data);
    TestPluginCall call;
    if (record) {
        call.count = record->count;
        call.objectsNull = record->objects == nullptr;
        // A null array leaves the list empty, while count keeps the number the caller sent.
        if (record->objects)
            call.objects.assign(record->objects, record->objects + record->count);
        call.reserved = record->reserved;
    }
    call.environment = base().runtimeEnvironment;
    PluginState& state = plugins();
    // Logged before the behaviour is chosen, so calls that end in an exception are recorded too.
    state.calls.push_back(std::move(call));
    switch (state.behaviour) {
    case TestPluginBehaviour::ThrowStandard:
        throw std::runtime_error(state.text);
    case TestPluginBehaviour::ThrowHostError:
        throw Error::Exception("test_plugin", __LINE__, state.answer, state.text);
    case TestPluginBehaviour::ThrowOther:
        throw TestPluginAbort{state.answer};
    case TestPluginBehaviour::Answer:
        break;
    }
    return state.answer;
}

} // namespace Velt::host

extern "C" ROUTE_plugin_fn ROUTE_resolve_plugin(const char* name, bool* inEnvironment) {
    if (Velt::host::ScriptedEmpty("ROUTE_resolve_plugin"))
        return nullptr;
    auto& state = Velt::host::plugins();
    state.lookups.push_back(name ? name : "");
    // A null name is logged as an empty string but matches nothing.
    auto found = name ? state.offered.find(name) : state.offered.end();
    if (inEnvironment)
        *inEnvironment = found != state.offered.end() && found->second.inEnvironment;
    return found == state.offered.end() ? nullptr : found->second.function;
}
