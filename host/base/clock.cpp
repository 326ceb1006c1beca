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
