// Test control of what commands that make routing objects one by one use: the constraint solver
// per part and its locks, default elbows placed, logical parts, the concurrent log, the
// segment-stock updates, redisplays and line fonts, and the preferences they read.
#pragma once

#include "routing/ControlPointState.hpp"

#include <vector>

namespace hostsim {

class HealPath {
public:
    // The constraint solver runs in the part (or stops there).
    void setConstraintSolverActive(tag_t part, bool active);
    const std::vector<Velt::host::SolverLock>& solverLocks() const;
    // The elbow placed at the control point, or null.
    tag_t elbowAt(tag_t controlPoint) const;
    void setLogicalPart(tag_t part, bool logical);
    const std::vector<tag_t>& concurrentLog() const;
    const std::vector<tag_t>& stockUpdated() const;
    int redisplays(tag_t object) const;
    // The line font set for the object (0 when none was).
    int lineFont(tag_t object) const;
    // How often the graphics window was refreshed.
    int refreshes() const;
    // The application view's merging of duplicate control points.
    void setMergeDuplicates(bool merge);
};

// Back to the just-loaded state (part of Host::reset).
void ResetHealPathFamilies();

} // namespace hostsim
