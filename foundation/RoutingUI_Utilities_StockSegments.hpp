// Stocks and the segments they lie on.
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt::RoutingUI {

class RouteObjectCollector;

// The stocks on the segment; none when the host gives none. The host's status goes into *status
// when asked for, so that a caller that must not guess can raise it.
std::vector<tag_t> StocksOnSegment(tag_t segment, int* status = nullptr);

// The segments that carry the stock: an overstock's are those of its segment set, any other
// stock's its own. None when the host gives none.
std::vector<tag_t> SegmentsCarrying(tag_t stock);

// Whether the object is an overstock, or a body, face, edge or stock port of one.
bool IsOverstockOrPartOfOne(tag_t object);

// The texts of a stock dialog's segment pick.
struct SegmentPickTexts {
    const char* title;
    const char* cue;
    const char* selectionLabel;
    const char* selectionTooltip;
    const char* selectionCue;
};

// Sets up a stock dialog's segment pick: its texts, routing segments of the work part picked one
// by one, and the pick's secondary visibility.
void SetUpSegmentPick(RouteObjectCollector* collector, const SegmentPickTexts& texts);

} // namespace Velt::RoutingUI
