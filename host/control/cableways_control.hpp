// Test control of the electrical cableways: harness data of segments, layout views, stock-data
// types, and what the design-rule manager and the concurrent check were asked.
#pragma once

#include "routing/Cableways.hpp"
#include "routing/CablewaysState.hpp"

#include <vector>

namespace hostsim {

class Cableways {
public:
    // The segment becomes a harness segment that many bundles run through, with its fill
    // percentages and flag (what lies over it and its layout views stay).
    void harness(tag_t segment, int bundles, double specifiedFill = 100.0, double currentFill = 0.0,
                 bool allowNewCables = true);
    // What lies over a harness segment (ScriptError for a segment without harness data).
    void cableTray(tag_t segment, bool on = true);
    void rectangularSpaceReservation(tag_t segment, bool on = true);
    void cableDevice(tag_t segment, bool on = true);
    // A layout view of the segment made as the host makes one (at the origin, the model's axes),
    // placed as given; the segment becomes a harness segment when it was none.
    tag_t layoutView(tag_t segment, const Velt::Math::Matrix3& matrix = Velt::Math::Matrix3::Identity(),
                     const Velt::Math::Point3& origin = {});
    // The host finds the view invalid from then on.
    void invalidate(tag_t view);
    Velt::Routing::Electrical::CablewaysLayoutView* view(tag_t view) const;
    // The stock data's type ("Routing.StockData").
    void stockDataType(tag_t stockData, int type);
    // The harness data of the segment; ScriptError for none.
    const Velt::host::HarnessSegment& segment(tag_t segment) const;
    // The objects "Routing.DesignRuleManager" checked and the kinds UI_ROUTE_check_concurrent was
    // called with, in order.
    const std::vector<tag_t>& designRuleChecks() const;
    const std::vector<int>& concurrentChecks() const;
};

void ResetCablewaysFamily();

} // namespace hostsim
