// Internal state of snapping, shared with the test-control API. Not for library code.
#pragma once

#include "selection/Snap.hpp"

namespace Velt::host {

struct SnapState {
    bool gridSnap = false;
    double gridSpacing = 10.0;
    // The WCS: origin and orientation (rows: its axes in model coordinates).
    Math::Point3 wcsOrigin;
    Math::Matrix3 wcsOrientation;
};

SnapState& snap();

} // namespace Velt::host
