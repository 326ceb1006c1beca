/*
 * Keeps one clash state for the whole process and tests positions against its obstacle boxes.
 * ClashHoldsBack adds to the processed count, which CLASH_unprocess_violations sets back to zero.
 * The ignore switch suspends the test without touching active or the obstacles.
 */
#include "part/Clash.hpp"

#include "base/ScriptedFailures.hpp"

namespace Velt::host {

ClashState& clash() {
    static ClashState state;
    return state;
}

namespace {
// The bounds are inclusive: with x running from 0 to 10, a point at exactly 10 is inside.
bool Inside(const ClashBox& box, const Math::Point3& p) {
    return p.x >= box.low.x && p.x <= box.high.x && p.y >= box.low.y && p.y <= box.high.y &&
           p.z >= box.low.z && p.z <= box.high.z;
}
} // namespace

bool ClashHoldsBack(const std::vector<Math::Point3>& positions) {
    ClashState& s = clash();
    if (!s.active || s.ignore)
        return false;
    for (const ClashBox& box : s.obstacles) {
        for (const Math::Point3& p : positions) {
            if (Inside(box, p)) {
                // The first hit ends the search, so a call adds at most 1, however many points lie
                // in boxes.
                ++s.processed;
                return true;
            }
        }
    }
    return false;
}

} // namespace Velt::host

extern "C" {
bool CLASH_is_active(void) {
    if (Velt::host::ScriptedEmpty("CLASH_is_active"))
        return false;
    return Velt::host::clash().active;
}

int CLASH_unprocess_violations(void) {
    if (auto s = Velt::host::ScriptedStatus("CLASH_unprocess_violations"))
        return *s;
    Velt::host::clash().processed = 0;
    ++Velt::host::clash().unprocessCalls;
    return 0;
}

bool CLASH_ask_ignore_clashes(void) {
    if (Velt::host::ScriptedEmpty("CLASH_ask_ignore_clashes"))
        return false;
    return Velt::host::clash().ignore;
}

void CLASH_set_ignore_clashes(bool ignore) {
    Velt::host::ScriptedRaise("CLASH_set_ignore_clashes");
    Velt::host::clash().ignore = ignore;
    Velt::host::clash().ignoreSettings.push_back(ignore);
}
}
