// Internal state of the watertight fittings, shared with the test-control API. Not for library
// code.
#pragma once

#include "routing/WatertightFittingsBuilder.hpp"

#include <map>
#include <vector>

namespace Velt::host {

struct WatertightFittingsState {
    std::map<tag_t, Routing::WatertightFitting> fittings; // component -> what it was made of
    std::vector<tag_t> builders;                          // watertight-fittings builders made, in order
};

WatertightFittingsState& watertightFittings();

} // namespace Velt::host
