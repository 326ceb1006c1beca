// Internal state of the control point services (routing/ControlPointServices.hpp), shared with
// the test-control API. Not for library code.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <set>
#include <vector>

namespace Velt::host {

struct SolverLock {
    tag_t controlPoint;
    tag_t object;
    bool fixed;
};

struct ControlPointState {
    // Control point -> the elbow placed there.
    std::map<tag_t, tag_t> elbowAt;
    std::set<tag_t> logicalParts;
    // What ROUTE_log_concurrent was told, in order.
    std::vector<tag_t> concurrentLog;
    // The constraint solver's locks, in the order made; a lock goes with its control point.
    std::vector<SolverLock> solverLocks;
    // Segments the route manager brought the stock of up to date, in order.
    std::vector<tag_t> stockUpdated;
};

ControlPointState& controlPoints();

// The routing model deletes a control point: the solver's locks on it go, recorded for undo.
void DropSolverLocks(tag_t controlPoint);

} // namespace Velt::host
