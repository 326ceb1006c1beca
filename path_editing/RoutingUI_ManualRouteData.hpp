// The record a caller hands Manual Route: the routing mode, the reference object and the path
// locations, which the dialog writes back at OK. The caller owns it.
#pragma once

#include "base/Types.hpp"

#include <cstdint>
#include <vector>

namespace Velt::RoutingUI {

struct ManualRouteData {
    // 3, 4, 5 and 7 choose the builder's kinds 0 to 3; any other value kind 0. Mode 7 also lets
    // the dialog's filter take any segment that no candidate path holds.
    std::int32_t mode = 0;
    // Handed to the route manager with the kind when the builder is made.
    tag_t reference = NULL_TAG;
    // In: the first locations. Out, at OK: the positions of the listed locations, in list order.
    std::vector<Math::Point3> points;
};

} // namespace Velt::RoutingUI
