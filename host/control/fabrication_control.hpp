// Test control of fabrications: the create-fabrication builders made and the fabrications in
// the model.
#pragma once

#include "routing/CreateFabricationBuilder.hpp"

#include <functional>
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
    // The next fabrication the route manager makes runs partWay once it has made the new part
    // and its component, as a host whose own code fails there would: partWay may throw
    // whatever that code might throw, or answer a status, which the operation answers in place
    // of finishing when it is not 0. What was made stays for the caller's undo mark either way.
    void failPartWay(std::function<int()> partWay);
};

// Back to the just-loaded state of these families.
void ResetFabricationFamilies();

} // namespace hostsim
