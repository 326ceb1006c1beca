// The host's clock. It stands still at a time the session sets (hostsim's designRules()
// setClock), so that what a command records with a time can be compared.
//
// Timers measure how long a step takes, in CPU and real seconds. The stand-in's steps take the
// time the session gives them (hostsim's transformPath() setTimedStep): every reading of a timer
// answers that, so that what a command reports of its timing can be compared.
#pragma once

extern "C" {
// The time now, in seconds since 1970-01-01 00:00 UTC. Raise can be scripted.
long long CLOCK_gmt(void);
// Starts a timer and answers its identifier (never 0) in timer. Answers 0, or 1 for a null
// output.
int CLOCK_create_timer(int* timer);
// The CPU and real seconds since the timer started (either output may be null). Answers 0, or 1
// for a timer that was never started (outputs 0).
int CLOCK_read_timer(int timer, double* cpuSeconds, double* realSeconds);
}

namespace Velt::host {
struct ClockState {
    // 2026-01-01 00:00:00 UTC.
    static constexpr long long InitialTime = 1767225600LL;
    long long now = InitialTime;
    // What one timed step takes.
    double stepCpuSeconds = 0.0;
    double stepRealSeconds = 0.0;
    int timersStarted = 0;
};
ClockState& clock();
} // namespace Velt::host
