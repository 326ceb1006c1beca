// Internal state of overstock, its builders and the cover rule, shared with the test-control API.
// Not for library code.
#pragma once

#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"

#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct OverstockState {
    std::vector<tag_t> builders; // overstock builders made, oldest first
    int temporariesMade = 0;
};

OverstockState& overstocks();

// Whether the characteristics describe an overstock part ("STOCK_TYPE" "OVERSTOCK", any case).
bool IsOverstockPart(const Routing::CharxMap& charx);
// A characteristic as text (a number as the host prints it), empty when missing.
UString CharxText(const Routing::CharxMap& charx, const char* name);
// A characteristic as a number, whether the library keeps it as a number or a text; fallback
// when it is missing or no number.
double CharxNumber(const Routing::CharxMap& charx, const char* name, double fallback);

// What an overstock is laid with: the segment set's values and the overstock's own.
struct OverstockValues {
    int method = 0;
    tag_t start = NULL_TAG;                // null: the first segment's start
    double startOffset = 0, endOffset = 0; // negative: the segment set keeps none
    bool offsetsArePercent = false;
    double pieceLength = 0, gap = 0, numberOfPieces = 1;
    int definingDirection = 1;
    tag_t definingPoints[2] = {NULL_TAG, NULL_TAG};
    int applicationType = 1;
    // Negative: not kept.
    double numberOfWraps = -1, overlap = -1, gapDistance = -1;
    bool flip = false;
    int profileFlag = 0;
    double rotation = 0;
    tag_t anchor = NULL_TAG;
    std::vector<tag_t> covered;
    bool noCoverFlag = false;
    // A temporary overstock's: the overstock its builder edits, whose place it takes.
    tag_t standsFor = NULL_TAG;
};

// Lays an overstock of the section along the segments as a model edit (recorded for undo): a
// stock of kind Overstock with its bodies and ports on piggy-back segments riding on the
// segments, one each, and a segment set of its own holding the values and the segments it was
// laid over. Deleting the overstock deletes its piggy-back segments. A temporary one is tracked
// until deleted. Raises, making nothing, for a tag that is no segment (or is a piggy-back one).
ROUTE_overstock* CreateOverstock(tag_t part, const std::vector<tag_t>& segments,
                                 const ROUTE_cross_section& section, const OverstockValues& values,
                                 bool temporary);
// Gives a live overstock (and its segment set) new values, recorded for undo.
void ReviseOverstock(ROUTE_overstock& overstock, const OverstockValues& values);
// What the routing model's deletion of an overstock also removes: its segment set and scalars.
void DeleteOverstockParts(ROUTE_overstock& overstock);
// The overstock's values, as ReviseOverstock takes them.
OverstockValues ReadOverstockValues(const ROUTE_overstock& overstock);

} // namespace Velt::host
