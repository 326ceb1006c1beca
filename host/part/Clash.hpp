// Clash checking while objects are dragged: whether the host checks clashes at all, whether a
// command asked it to ignore them for a while, and the violations it has processed (shown and
// acted on). The stand-in's clashes are obstacles, boxes in absolute coordinates that the session
// sets (hostsim's transformPath() addObstacle): while clash checking is active and clashes are not
// ignored, a dragged position that brings a moved object's position into an obstacle clashes.
#pragma once

#include "base/Types.hpp"

#include <vector>

extern "C" {
// Whether clash checking is active in the session (hostsim's transformPath() setClashActive).
bool CLASH_is_active(void);
// Forgets the violations processed so far, so that they are checked again. Answers 0.
int CLASH_unprocess_violations(void);
// Whether clashes are ignored, and ignoring them or not (the setting stays until changed).
bool CLASH_ask_ignore_clashes(void);
void CLASH_set_ignore_clashes(bool ignore);
}

namespace Velt::host {

struct ClashBox {
    Math::Point3 low;
    Math::Point3 high;
};

struct ClashState {
    bool active = false;
    bool ignore = false;
    // Every value CLASH_set_ignore_clashes was given, in order.
    std::vector<bool> ignoreSettings;
    std::vector<ClashBox> obstacles;
    // Violations processed since they were last unprocessed, and how often they were.
    int processed = 0;
    int unprocessCalls = 0;
};
ClashState& clash();

// For the host's own use (unscripted): whether clash checking holds a position back, that is
// whether any of the positions lies in an obstacle while checking is active and clashes are not
// ignored. A position held back is a processed violation.
bool ClashHoldsBack(const std::vector<Math::Point3>& positions);

} // namespace Velt::host
