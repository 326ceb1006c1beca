/*
 * Tells whether a control point touches at least one fold segment, by walking the segments listed
 * at that point and stopping at the first one flagged as a fold.
 */
#include "base/ScriptedFailures.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

bool ROUTE_IsFoldConnectedControlPoint(tag_t controlPoint) {
    if (Velt::host::ScriptedEmpty("ROUTE_IsFoldConnectedControlPoint"))
        return false;
    const auto& state = Velt::host::routing();
    auto at = state.segmentsAt.find(controlPoint);
    if (at == state.segmentsAt.end())
        return false;
    for (tag_t segment : at->second) {
        // A listed segment that has no record is passed over.
        auto found = state.segments.find(segment);
        if (found != state.segments.end() && found->second.fold)
            return true;
    }
    return false;
}
