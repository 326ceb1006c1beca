// The loops the curves of a cross section make, read from where the curves end: curves meeting
// end to end at points where every meeting point joins an even number of curve ends close a loop;
// a point where an odd number of curve ends meet leaves the loop open there. A closed curve (a
// circle) is a loop of its own.
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {

// Whether some curve end of the cross section meets no other curve end (or an odd number of
// them); false for a tag of no cross section.
bool IsOpenLoopCrossSection(tag_t crossSection);
// The number of closed loops of the cross section's curves: of each group of curves joined end to
// end that leaves no end open, its independent cycles (loops touching at a point are two); 0 for
// a tag of no cross section.
int numberOfClosedLoops(tag_t crossSection);

} // namespace Velt::Routing
