// Internal state of the corner geometry: the answers a test has set per object in place of the
// geometry's own (hostsim::Corners). Not for library code.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <set>

namespace Velt::host {

struct CornerGeometryState {
    struct Verdict {
        bool holds = false;
        int code = 0;
    };
    // Control point -> ROUTE__is_corner_valid_at_rcp's answer, for every corner record.
    std::map<tag_t, Verdict> cornerValidity;
    // Segment -> ROUTE_is_segment_qualifes_for_u_bend_corner's answer.
    std::map<tag_t, Verdict> uBendQualification;
    // Control point -> ROUTE_validate_cut_elbow_crn's angle.
    std::map<tag_t, double> cutElbowAngles;
    // S-bend types for which "Routing.SBendCornerCollection" finds no curve.
    std::set<int> failingSBendTypes;
};

CornerGeometryState& cornerGeometry();

} // namespace Velt::host
