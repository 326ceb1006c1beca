// Internal state of the work part, shared with the test-control API. Not for library code.
#pragma once

#include "part/WorkPart.hpp"

namespace Velt::host {

struct WorkPartState {
    int units = 0; // of the work part
};

WorkPartState& workPart();

} // namespace Velt::host
