// Makes the blank rows of Assign Discontinuity's segment-pair list.
#pragma once

#include "RoutingUI_SegmentPair.hpp"

namespace Velt::RoutingUI {

class SegmentPairFactory {
public:
    // A new row through the host's object factory with a pair selection of its own and no
    // builder (see SegmentPair::InitCreate); an error on the way deletes it again.
    static SegmentPair* Create();
};

} // namespace Velt::RoutingUI
