// Test control of the routing-object collector builders and the selection helpers around them.
#pragma once

#include "base/Types.hpp"

#include <string>
#include <vector>

namespace hostsim {

class Collectors {
public:
    // The refusal rule every collector builder applies: the object, or every object of the
    // entity type, may not be collected. A refusal no builder applied by the end is reported
    // with the unused scripts.
    void refuse(tag_t object);
    void refuseType(int entityType);
    // Each listing the host was asked for, and the overstock messages' identifiers.
    const std::vector<std::vector<tag_t>>& listedInfo() const;
    const std::vector<std::string>& overstockMessages() const;
};

// Back to the just-loaded state (part of Host::reset).
void ResetCollectorFamilies();

} // namespace hostsim
