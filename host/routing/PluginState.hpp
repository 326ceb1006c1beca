// Internal state of the plug-in registry and of the stand-in's test plug-in, shared with the
// test-control API. Not for library code.
#pragma once

#include "routing/Plugins.hpp"

#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct OfferedPlugin {
    ROUTE_plugin_fn function = nullptr;
    bool inEnvironment = false;
};

// What the test plug-in does when called: answers a value, or throws a standard exception, the
// host's error (Error::Exception) or something that is neither.
enum class TestPluginBehaviour { Answer, ThrowStandard, ThrowHostError, ThrowOther };

// What the test plug-in was called with, and the run-time environment it ran in.
struct TestPluginCall {
    int count = 0;
    std::vector<tag_t> objects;
    bool objectsNull = true;
    int reserved = 0;
    int environment = 0;
};

// What the test plug-in throws for TestPluginBehaviour::ThrowOther: no std::exception.
struct TestPluginAbort {
    int code;
};

struct PluginState {
    std::map<std::string, OfferedPlugin> offered;
    std::vector<std::string> lookups; // the names asked for, in order
    TestPluginBehaviour behaviour = TestPluginBehaviour::Answer;
    int answer = 0;   // answered, or the code thrown
    std::string text; // the message thrown
    std::vector<TestPluginCall> calls;
};

PluginState& plugins();
// The stand-in's test plug-in: records its call, then behaves as the state says.
int TestPlugin(void* data);

} // namespace Velt::host
