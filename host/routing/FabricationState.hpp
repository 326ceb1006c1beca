// Internal state of the fabrications, shared with the test-control API. Not for library code.
#pragma once

#include "routing/CreateFabricationBuilder.hpp"

#include <functional>
#include <map>
#include <vector>

namespace Velt::host {

struct FabricationState {
    std::map<tag_t, Routing::Fabrication> fabrications; // component -> what it was made of
    std::map<tag_t, tag_t> holder;                      // stock -> component of its fabrication
    std::vector<tag_t> builders;                        // create-fabrication builders made, in order
    std::function<int()> partWay; // run by the next fabrication once its part and component exist
};

FabricationState& fabrication();

} // namespace Velt::host
