// Internal state of the routing family's path-creation queries, shared with the host's linear
// path builder and the test-control API. Not for library code.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <set>

namespace Velt::host {

struct PathCreationState {
    // Eccentric line segment -> its parent segment.
    std::map<tag_t, tag_t> eccentricSegments;
    // Placed eccentric control point of a builder (by its tag) -> the parent segment it was
    // placed against, until the builder commits.
    std::map<tag_t, tag_t> eccentricStarts;
    bool constraintSolverActive = false;
    // The preview-solid manager's flag.
    bool previewSolids = false;
    // Parts in which the constraint solver runs besides those of constraintSolverActive.
    std::set<tag_t> constraintSolverParts;
    // What the route manager's new linear path builders come attached to (null: nothing), as a
    // part's builder set up by an earlier command.
    tag_t newBuilderStock = NULL_TAG;
    tag_t newBuilderSettings = NULL_TAG;
};

PathCreationState& pathCreation();

} // namespace Velt::host
