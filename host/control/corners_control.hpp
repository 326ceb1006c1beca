// Test control of the corner geometry: the answers of the corner checks and of the S-bend
// solution curves set per object (or per S-bend type) in place of what the model's lines give.
#pragma once

#include "base/Types.hpp"

namespace hostsim {

class Corners {
public:
    // ROUTE__is_corner_valid_at_rcp answers for every corner at the control point: true (code 0)
    // when valid, else false with the code.
    void setCornerValidity(tag_t controlPoint, bool valid, int code = 0);
    // ROUTE_is_segment_qualifes_for_u_bend_corner answers for the segment.
    void setUBendQualification(tag_t segment, bool qualifies, int reason = 0);
    // ROUTE_validate_cut_elbow_crn answers the angle at the control point.
    void setCutElbowAngle(tag_t controlPoint, double degrees);
    // "Routing.SBendCornerCollection" finds no curve of the S-bend type.
    void failSBendType(int type);
};

void ResetCornerFamilies();

} // namespace hostsim
