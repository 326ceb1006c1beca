// Internal state of the design-rule store, shared with the test-control API. Not for library code.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <vector>

namespace Velt::host {

struct DesignRuleState {
    std::map<tag_t, int> colors; // object -> violation colour it is shown in
    std::vector<tag_t> viewers;  // viewer builders made, in order
    std::vector<tag_t> checks;   // objects "Routing.DesignRuleManager" checked, in order
};

DesignRuleState& designRules();

} // namespace Velt::host
