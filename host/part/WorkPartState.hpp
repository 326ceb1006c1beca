// Internal state of the work part, shared with the test-control API. Not for library code.
#pragma once

#include "part/WorkPart.hpp"

namespace Velt::host {

struct WorkPartState {
    tag_t workPart = NULL_TAG; // made on first use
    int units = 0;
};

WorkPartState& workPart();

} // namespace Velt::host
