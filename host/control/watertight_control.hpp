// Test control of watertight fittings: the watertight-fittings builders made and the fittings in
// the model.
#pragma once

#include "routing/WatertightFittingsBuilder.hpp"

#include <vector>

namespace hostsim {

class WatertightFittings {
public:
    // The watertight-fittings builders made since the host started, oldest first (null once
    // deleted).
    std::vector<Velt::Routing::WatertightFittingsBuilder*> builders() const;
    // The components of the watertight fittings the model holds, in tag order.
    std::vector<tag_t> components() const;
    // What the fitting the component shows was made of; null for another tag.
    const Velt::Routing::WatertightFitting* of(tag_t component) const;
};

// Back to the just-loaded state of this family.
void ResetWatertightFittingsFamily();

} // namespace hostsim
