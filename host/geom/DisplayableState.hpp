// Internal state of "DisplayableObject" and the display refresh, shared with the test-control
// API. Not for library code.
#pragma once

#include "base/Types.hpp"

#include <map>

namespace Velt::host {

struct DisplayableState {
    // Object -> how often it was drawn again.
    std::map<tag_t, int> redisplays;
    // Object -> the line font set for it (objects never set are drawn with font 0).
    std::map<tag_t, int> lineFonts;
    int refreshes = 0;
};

DisplayableState& displayable();

} // namespace Velt::host
