// Test control of the swept-twist family: the twists a stock has in the model.
#pragma once

#include "base/Types.hpp"
#include "routing/RouteSweptTwistBuilder.hpp"

#include <vector>

namespace hostsim {

class SweptTwists {
public:
    using Twist = Velt::Routing::RouteSweptTwistBuilder::Twist;
    // The stock's twists become these (locations in percent of its spine, angles in degrees),
    // kept in spine order; not recorded for undo.
    void set(tag_t stock, std::vector<Twist> twists);
    // The stock's twists in spine order; empty when it has none.
    std::vector<Twist> of(tag_t stock) const;
};

// Restores the family's just-loaded state (hostsim::Host::reset).
void ResetSweptTwistFamilies();

} // namespace hostsim
