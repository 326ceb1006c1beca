/*
 * Scripts the plug-ins that the host offers by name and reads back how they were used. All offered
 * names lead to the same test plug-in, and one shared behaviour decides what it does, so the
 * latest of the answer and throw methods applies to every name. The run-time environment is kept
 * apart, in the host's base state.
 */
#include "control/plugins_control.hpp"

#include "base/HostState.hpp"

namespace hostsim {

using namespace Velt;

void Plugins::offerTestPlugin(const std::string& name, bool inEnvironment) {
    // Offering a name again replaces its entry, including the environment flag.
    host::plugins().offered[name] = {&host::TestPlugin, inEnvironment};
}

void Plugins::withdraw(const std::string& name) { host::plugins().offered.erase(name); }

void Plugins::answer(int value) {
    host::plugins().behaviour = host::TestPluginBehaviour::Answer;
    host::plugins().answer = value;
}

void Plugins::throwStandard(const std::string& message) {
    host::plugins().behaviour = host::TestPluginBehaviour::ThrowStandard;
    host::plugins().text = message;
}

// The code goes into the same field as the normal answer, so a value given to answer() earlier is
// lost and must be set again.
void Plugins::throwHostError(int code, const std::string& message) {
    host::plugins().behaviour = host::TestPluginBehaviour::ThrowHostError;
    host::plugins().answer = code;
    host::plugins().text = message;
}

void Plugins::throwOther(int code) {
    host::plugins().behaviour = host::TestPluginBehaviour::ThrowOther;
    host::plugins().answer = code;
}

const std::vector<Plugins::Call>& Plugins::calls() const { return host::plugins().calls; }
const std::vector<std::string>& Plugins::lookups() const { return host::plugins().lookups; }

int Plugins::environment() const { return host::base().runtimeEnvironment; }
void Plugins::setEnvironment(int environment) { host::base().runtimeEnvironment = environment; }
const std::vector<int>& Plugins::environmentsSet() const { return host::base().environmentsSet; }

} // namespace hostsim
