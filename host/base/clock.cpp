/*
 * Simulates the host's clock and timers from one stored state, so the values read change only when
 * that state does. A timer is just a number handed out by a counter.
 */
#include "base/Clock.hpp"

#include "base/ScriptedFailures.hpp"

namespace Velt::host {
ClockState& clock() {
    static ClockState state;
    return state;
}
} // namespace Velt::host

extern "C" {
long long CLOCK_gmt(void) {
    Velt::host::ScriptedRaise("CLOCK_gmt");
    return Velt::host::clock().now;
}
}

extern "C" {
int CLOCK_create_timer(int* timer) {
    if (auto s = Velt::host::ScriptedStatus("CLOCK_create_timer"))
        return *s;
    if (!timer)
        return 1;
    *timer = ++Velt::host::clock().timersStarted;
    return 0;
}

// Reading measures nothing: each read of a started timer gives the same stored step. A timer
// counts as started from 1 up to the last number handed out; others set the outputs to 0 and
// answer 1. Either output may be null.
int CLOCK_read_timer(int timer, double* cpuSeconds, double* realSeconds) {
    if (auto s = Velt::host::ScriptedStatus("CLOCK_read_timer"))
        return *s;
    const auto& clock = Velt::host::clock();
    const bool started = timer > 0 && timer <= clock.timersStarted;
    if (cpuSeconds)
        *cpuSeconds = started ? clock.stepCpuSeconds : 0.0;
    if (realSeconds)
        *realSeconds = started ? clock.stepRealSeconds : 0.0;
    return started ? 0 : 1;
}
}
