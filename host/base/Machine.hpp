// The host's random numbers and the code of the machine it runs on.
#pragma once

extern "C" {
// The next number of the host's 48-bit linear congruential generator, in [0, 2^31). The sequence
// starts from the same state in every session, so a run can be repeated.
long RAND_lrand48(void);
// The code of the kind of machine the host runs on (15 unless the session says otherwise).
int MACH_ask_local_machine(void);
}

namespace Velt::host {
struct MachineState {
    static constexpr int DefaultMachine = 15;
    static constexpr unsigned long long InitialRandomState = 0x1234ABCD330EULL;
    int localMachine = DefaultMachine;
    unsigned long long randomState = InitialRandomState;
};
MachineState& machine();
} // namespace Velt::host
