// Test control of the plug-ins the host offers by name (ROUTE_resolve_plugin) with the
// stand-in's test plug-in, and of the host's run-time environment (RTENV_ask_env).
#pragma once

#include "base/Types.hpp"
#include "routing/PluginState.hpp"

#include <string>
#include <vector>

namespace hostsim {

class Plugins {
public:
    using Call = Velt::host::TestPluginCall;
    // Offers the test plug-in under the name; inEnvironment is what the lookup tells its caller
    // (the plug-in runs in the host's own environment). It answers 0 until told otherwise.
    void offerTestPlugin(const std::string& name = "UNIFY_PATH", bool inEnvironment = false);
    // Lookups of the name find nothing from now on.
    void withdraw(const std::string& name = "UNIFY_PATH");
    // What the test plug-in does on its next calls: answer the value; throw a std::runtime_error
    // with the message; throw the host's Error::Exception with the code and message; throw
    // Velt::host::TestPluginAbort carrying the code, which is no std::exception.
    void answer(int value);
    void throwStandard(const std::string& message);
    void throwHostError(int code, const std::string& message);
    void throwOther(int code = 0);
    // The test plug-in's calls, in order, and the names looked up.
    const std::vector<Call>& calls() const;
    const std::vector<std::string>& lookups() const;

    // The host's run-time environment now, setting it as an earlier call would have, and every
    // environment RTENV_set_env set since the host started (the test's own settings not among them).
    int environment() const;
    void setEnvironment(int environment);
    const std::vector<int>& environmentsSet() const;
};

} // namespace hostsim
