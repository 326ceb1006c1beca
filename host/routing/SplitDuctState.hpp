// Internal state of the split-duct family, shared with the test-control API. Not for library code.
#pragma once

#include "routing/SplitDuct.hpp"

#include <map>
#include <set>

namespace Velt::host {

struct SplitDuctState {
    // Port -> the division that lies on it.
    std::map<tag_t, tag_t> divisionOnPort;
    // The ports made for child divisions (they are no stock's end ports).
    std::set<tag_t> divisionPorts;
    // The number the next root division is named by.
    int nextRoot = 1;
};

SplitDuctState& splitDucts();

// The root division of the end port of plain stock, made now (with its editor), as a split starts
// from it; null for any other port.
Routing::Division* MakeRootDivision(tag_t port, Routing::SplitDuctBuilder* editor);
// Splits the division evenly in the direction (its children get ports of their own); false, and
// nothing changes, for a division already split.
bool SplitDivisionEvenly(Routing::Division& division, int direction);
// The split's shares of the first and second child (relative flows, adding up to 100).
void SetDivisionShares(Routing::Division& division, double first, double second);
// The division that lies on the port; null when none. (The edits above, made on a tree no live
// split-duct builder edits, are final at once.)
Routing::Division* DivisionOnPort(tag_t port);

} // namespace Velt::host
