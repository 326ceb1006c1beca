// The host's random numbers and the code of the machine it runs on.
#pragma once

#include <string>

extern "C" {
// The next number of the host's 48-bit linear congruential generator, in [0, 2^31). The sequence
// starts from the same state in every session, so a run can be repeated.
long RAND_lrand48(void);
// The code of the kind of machine the host runs on (15 unless the session says otherwise).
int MACH_ask_local_machine(void);
// The name of the user signed in to the host, as the host keeps it (the caller does not free it);
// null when the host cannot tell.
const char* MACH_ask_username(void);
}

namespace Velt::host {
struct MachineState {
    static constexpr int DefaultMachine = 15;
    static constexpr unsigned long long InitialRandomState = 0x1234ABCD330EULL;
    static constexpr const char* DefaultUser = "designer";
    int localMachine = DefaultMachine;
    // Who is signed in (MACH_ask_username).
    std::string user = DefaultUser;
    unsigned long long randomState = InitialRandomState;
};
MachineState& machine();
} // namespace Velt::host
