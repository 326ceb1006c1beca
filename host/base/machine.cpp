#include "base/Machine.hpp"

#include "base/ScriptedFailures.hpp"

namespace Velt::host {
MachineState& machine() {
    static MachineState state;
    return state;
}
} // namespace Velt::host

extern "C" {

long RAND_lrand48(void) {
    // A scripted status stands for the number drawn, so a test can fix what a command receives.
    if (auto s = Velt::host::ScriptedStatus("RAND_lrand48"))
        return *s;
    constexpr unsigned long long multiplier = 0x5DEECE66DULL;
    constexpr unsigned long long increment = 0xB;
    constexpr unsigned long long mask = (1ULL << 48) - 1;
    auto& state = Velt::host::machine().randomState;
    state = (state * multiplier + increment) & mask;
    return static_cast<long>(state >> 17);
}

int MACH_ask_local_machine(void) {
    if (auto s = Velt::host::ScriptedStatus("MACH_ask_local_machine"))
        return *s;
    return Velt::host::machine().localMachine;
}

const char* MACH_ask_username(void) {
    if (Velt::host::ScriptedEmpty("MACH_ask_username"))
        return nullptr;
    return Velt::host::machine().user.c_str();
}

} // extern "C"
