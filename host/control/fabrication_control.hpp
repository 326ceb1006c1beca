// Test control of fabrications: the create-fabrication builders made and the fabrications in
// the model.
#pragma once

#include "routing/CreateFabricationBuilder.hpp"

#include <vector>

namespace hostsim {

class Fabrications {
public:
    // The create-fabrication builders made since the host started, oldest first (null once
    // deleted).
    std::vector<Velt::Routing::CreateFabricationBuilder*> builders() const;
    // The components of the fabrications the model holds, in tag order.
    std::vector<tag_t> components() const;
    // What the fabrication the component shows was made of; null for another tag.
    const Velt::Routing::Fabrication* of(tag_t component) const;
    // The component of the fabrication holding the stock; null when none does.
    tag_t holding(tag_t stock) const;
};

// Back to the just-loaded state of these families.
void ResetFabricationFamilies();

} // namespace hostsim
