// Test control of the electrical variant data: the work part's data root, its options, rules and
// configurations, the configuration manager's state and what it was told, and connector devices.
#pragma once

#include "routing/Variants.hpp"

#include <string>
#include <vector>

namespace hostsim {

class Variants {
public:
    // The electrical data root of the part (the work part by default), made when it has none.
    Velt::Routing::Electrical::ElectricalDataRoot& dataRoot(tag_t part = NULL_TAG);
    // An option of the target (made whether or not its part has a data root).
    tag_t option(const std::string& name, const std::string& values, tag_t target);
    // A rule, and a configuration holding the rules in order, in the work part's data root (made
    // when it has none).
    tag_t rule(const std::string& name, const std::string& optionName, const std::string& value);
    tag_t configuration(const std::string& name, const std::vector<tag_t>& rules = {});
    // The work part's configuration manager made so: configurations on with the configuration
    // active (none for the null tag), or switched off.
    void activate(tag_t configuration);
    void switchOff();
    // 1 when the work part's configurations are switched off, else 0; and the active one (the null
    // tag when none).
    int offState();
    tag_t active();
    // What the work part's manager was told, oldest first.
    std::vector<Velt::Routing::Electrical::VariantActivation> activations();
    // A connector device of the work part's electrical data standing for the host-model object
    // (a part occurrence for a placed connector, the null tag for none).
    tag_t connectorDevice(tag_t zkEquivalent);
};

} // namespace hostsim
