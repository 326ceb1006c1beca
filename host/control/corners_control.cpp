/*
 * Stores scripted corner answers in one shared state, keyed by control point or segment; setting a
 * key again replaces its answer.
 */
#include "control/corners_control.hpp"
#include "routing/CornerGeometryState.hpp"

namespace hostsim {

void Corners::setCornerValidity(tag_t controlPoint, bool valid, int code) {
    // The code counts only for an invalid corner: (true, 7) is stored as {true, 0}, (false, 7) as
    // {false, 7}.
    Velt::host::cornerGeometry().cornerValidity[controlPoint] = {valid, valid ? 0 : code};
}

void Corners::setUBendQualification(tag_t segment, bool qualifies, int reason) {
    Velt::host::cornerGeometry().uBendQualification[segment] = {qualifies, qualifies ? 0 : reason};
}

void Corners::setCutElbowAngle(tag_t controlPoint, double degrees) {
    Velt::host::cornerGeometry().cutElbowAngles[controlPoint] = degrees;
}

void Corners::failSBendType(int type) { Velt::host::cornerGeometry().failingSBendTypes.insert(type); }

void ResetCornerFamilies() { Velt::host::cornerGeometry() = Velt::host::CornerGeometryState{}; }

} // namespace hostsim
