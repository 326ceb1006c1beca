// Internal state of the application view's selection settings, shared with the test-control API.
// Not for library code.
#pragma once

#include "prefs/AppViewSettings.hpp"

#include <vector>

namespace Velt::host {

struct AppViewSettingsState {
    bool highlightStock = true;
    bool highlightWirePath = true;
    bool confirmBranchSelection = false;
    int baseApplication = 0;
    // The transform-path attribute lists: destination, source, omitted.
    std::vector<UString> transformPathDestination, transformPathSource, transformPathOmitted;
    // Every write of the two highlighting settings, in order ("stock" or "wire path", value).
    std::vector<std::pair<const char*, bool>> highlightWrites;
};

AppViewSettingsState& appViewSettings();

} // namespace Velt::host
