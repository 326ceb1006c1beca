/*
 * Holds the path creation state in one static object, built on first use, and answers questions
 * from it about eccentric segments and the constraint solver. Beside these it finds the segment a
 * point on a curve depends on and tests a cross section for being circular.
 */
#include "base/ScriptedFailures.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathCreationState.hpp"

namespace Velt::host {
PathCreationState& pathCreation() {
    static PathCreationState state;
    return state;
}
} // namespace Velt::host

using Velt::host::pathCreation;

namespace Velt::Routing {
tag_t GetParentSegmentFromPointOnCurve(tag_t point) {
    const auto* p = Geom::Find<Geom::Point>(point);
    if (!p || p->GetKind() != Geom::Point::Kind::OnCurve)
        return NULL_TAG;
    return ROUTE_is_segment(p->DefiningObject()) ? p->DefiningObject() : NULL_TAG;
}
} // namespace Velt::Routing

extern "C" {
bool ROUTE_IsEccentricLineSegment(tag_t segment) {
    if (Velt::host::ScriptedEmpty("ROUTE_IsEccentricLineSegment"))
        return false;
    return Velt::Geom::Find<Velt::Geom::Line>(segment) && pathCreation().eccentricSegments.count(segment) > 0;
}

// The table is keyed by the eccentric segment and holds its parent; other segments give null.
tag_t ROUTE_ask_eccentric_parent_segment(tag_t segment) {
    auto found = pathCreation().eccentricSegments.find(segment);
    return found == pathCreation().eccentricSegments.end() ? NULL_TAG : found->second;
}

bool ES_ROUTE_is_cross_circular(const ROUTE_cross_section* section) {
    if (Velt::host::ScriptedEmpty("ES_ROUTE_is_cross_circular"))
        return false;
    return section && section->IsCircular();
}

bool ROUTE_is_qtr3_active(tag_t part) {
    if (Velt::host::ScriptedEmpty("ROUTE_is_qtr3_active"))
        return false;
    // The general flag covers any part, and the set is consulted just when that flag is off.
    return pathCreation().constraintSolverActive || pathCreation().constraintSolverParts.count(part) > 0;
}
}
