/*
 * Keeps named debug flags in a map that the setter fills and the host's query reads; a name not in
 * the map reads as 0.
 */
#include "base/Debug.hpp"

#include "base/ScriptedFailures.hpp"

#include <map>
#include <string>

namespace Velt::host {

struct DebugState {
    std::map<std::string, int> flags;
};

namespace {
DebugState& debug() {
    static DebugState state;
    return state;
}
} // namespace

void SetDebugFlag(const char* name, int value) {
    if (!name)
        return;
    // Zero removes the entry, as an absent flag already reads as 0, so the map holds only non-zero
    // flags.
    if (value == 0)
        debug().flags.erase(name);
    else
        debug().flags[name] = value;
}

void ResetDebugFlags() { debug() = DebugState{}; }

} // namespace Velt::host

extern "C" {
int RDEBUG_ask_flag(const char* name, int) {
    if (Velt::host::ScriptedEmpty("RDEBUG_ask_flag"))
        return 0;
    if (!name)
        return 0;
    const auto& flags = Velt::host::debug().flags;
    const auto found = flags.find(name);
    return found == flags.end() ? 0 : found->second;
}
}
