// Internal state of the swept-twist family, shared with the test-control API. Not for library
// code.
#pragma once

#include "routing/RouteSweptTwistBuilder.hpp"

#include <map>
#include <vector>

namespace Velt::host {

struct SweptTwistState {
    // stock -> its twists, in spine order; a stock without twists has no entry or an empty one.
    std::map<tag_t, std::vector<Routing::RouteSweptTwistBuilder::Twist>> twists;
};

SweptTwistState& sweptTwists();

} // namespace Velt::host
