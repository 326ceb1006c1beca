// The host's clock. It stands still at a time the session sets (hostsim's designRules()
// setClock), so that what a command records with a time can be compared.
#pragma once

extern "C" {
// The time now, in seconds since 1970-01-01 00:00 UTC. Raise can be scripted.
long long CLOCK_gmt(void);
}

namespace Velt::host {
struct ClockState {
    // 2026-01-01 00:00:00 UTC.
    static constexpr long long InitialTime = 1767225600LL;
    long long now = InitialTime;
};
ClockState& clock();
} // namespace Velt::host
