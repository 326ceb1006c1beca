// The host's debug switches: named flags a developer turns on to make a command report more
// (timing lines, traces). Off unless the session turned them on (hostsim's transformPath()
// setDebugFlag).
#pragma once

extern "C" {
// The value of the named debug flag: 1 when it is on, else 0 (also for a null or unknown name).
// The option is the host's (1: ask the flag as set for this session); it does not change the
// answer here.
int RDEBUG_ask_flag(const char* name, int option);
}

namespace Velt::host {
// Turns the named flag on with the value (0 turns it off).
void SetDebugFlag(const char* name, int value);
void ResetDebugFlags();
} // namespace Velt::host
