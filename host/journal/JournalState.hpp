// Internal state of the journal family, shared with the test-control API. Not for library code.
#pragma once

#include "journal/JAM.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velt::host {

struct JournalState {
    std::vector<JAM::Call> calls;
    // Calls through the unjournalled instances, which the journal does not show.
    std::vector<JAM::Call> unjournalledCalls;
    std::map<std::string, std::function<JAM::JournalledInterface*()>> factories;
    std::map<std::string, std::unique_ptr<JAM::JournalledInterface>> interfaces;
    std::map<std::string, std::unique_ptr<JAM::JournalledInterface>> unjournalledInterfaces;
};

JournalState& journal();

} // namespace Velt::host
