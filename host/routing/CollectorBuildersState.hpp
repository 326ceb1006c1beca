// Internal state of the collector builders, shared with the test-control API. Not for library code.
#pragma once

#include "base/Types.hpp"

#include <set>
#include <string>
#include <vector>

namespace Velt::host {

struct CollectorBuildersState {
    // The scripted refusal rule of every collector builder: these objects, and objects of these
    // entity types, may not be collected.
    std::set<tag_t> refused;
    std::set<int> refusedTypes;
    // The refusals a builder has applied; one never applied is reported as an unused script.
    std::set<tag_t> refusedApplied;
    std::set<int> refusedTypesApplied;
    // What the listing window was asked to list, and the overstock messages shown.
    std::vector<std::vector<tag_t>> listedInfo;
    std::vector<std::string> overstockMessages;
};

CollectorBuildersState& collectorBuilders();

} // namespace Velt::host
