// Test control of the services Transform Path moves and copies with: the host's debug flags and
// the time its timed steps take, clash checking and its obstacles, the overrides components
// carry, and the failures of the next update.
#pragma once

#include "base/Types.hpp"

#include <string>
#include <vector>

namespace hostsim {

class TransformPath {
public:
    // RDEBUG_ask_flag answers the value for the name (0 turns the flag off again).
    void setDebugFlag(const std::string& name, int value = 1);
    // Every reading of a host timer (CLOCK_read_timer) answers these seconds.
    void setTimedStep(double cpuSeconds, double realSeconds);

    // Clash checking (CLASH_is_active), and a box (absolute coordinates) that a dragged object
    // clashes with while checking is active and clashes are not ignored.
    void setClashActive(bool active);
    void addObstacle(const Velt::Math::Point3& low, const Velt::Math::Point3& high);
    bool ignoresClashes() const;
    // Every value CLASH_set_ignore_clashes was given, in order.
    const std::vector<bool>& ignoreClashSettings() const;
    // How often the violations were unprocessed (CLASH_unprocess_violations), and how many were
    // processed since.
    int unprocessCalls() const;
    int processedViolations() const;

    // Gives the component an override of the kind (1: its position; OCC_ask_override), or takes
    // it away.
    void setOverride(tag_t component, bool has, int kind = 1);

    // The next update fails for the object with the reason (text or translation key).
    void failNextUpdate(tag_t object, const std::string& reason);
    // How often the host's own end-of-update failure handler ran (no other was installed).
    int hostFailureHandlerRuns() const;
};

void ResetTransformPathFamilies();

} // namespace hostsim
