// Internal state of the journal family, shared with the test-control API. Not for library code.
#pragma once

#include "journal/JAM.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velt::host {

struct ScriptedAnswer {
    std::string interfaceName;
    std::string operation;
    int status = 0;     // returned instead of applying the call
    bool raise = false; // raise ERROR_raise(code, message) instead
    int code = 0;
    std::string message;
    bool always = false; // else consumed by the first matching call
    int uses = 0;        // calls an "always" entry has answered
};

struct JournalState {
    std::vector<JAM::Call> calls;
    std::vector<ScriptedAnswer> scripted;
    std::map<std::string, std::function<JAM::JournalledInterface*()>> factories;
    std::map<std::string, std::unique_ptr<JAM::JournalledInterface>> interfaces;
};

JournalState& journal();

} // namespace Velt::host
