// Internal state of the electrical cableways, shared with the test-control API. Not for library
// code.
#pragma once

#include "base/Types.hpp"
#include "routing/Cableways.hpp"

#include <map>
#include <vector>

namespace Velt::host {

// What the host keeps for a harness segment.
struct HarnessSegment {
    int bundles = 0;              // the harnesses that run through it
    double specifiedFill = 100.0; // the greatest fill percentage
    double currentFill = 0.0;
    bool allowNewCables = true;
    bool cableTray = false;
    bool rectangularSpaceReservation = false;
    bool cableDevice = false;
    std::vector<tag_t> layoutViews; // in the order made
};

struct CablewaysState {
    std::map<tag_t, HarnessSegment> segments;
    std::map<tag_t, int> stockDataTypes;
    std::map<tag_t, Routing::Electrical::ConnectorProxy> proxies;
    std::vector<int> concurrentChecks; // UI_ROUTE_check_concurrent's kinds, in order
};

CablewaysState& cableways();

// The harness data of the segment (an occurrence: its prototype's); null for none.
const HarnessSegment* HarnessOf(tag_t segment);

} // namespace Velt::host
