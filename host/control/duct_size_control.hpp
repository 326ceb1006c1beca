// Test control of the duct-size calculator's host side: which of its plug-ins the host has, and
// the flow attributes that objects keep.
#pragma once

#include "routing/DuctSizeCalculatorBuilder.hpp"

#include <optional>

namespace hostsim {

class DuctSize {
public:
    // The host lacks the plug-in (or has it again): the builder's operations behind it then
    // report it missing.
    void setPluginMissing(Velt::Routing::DuctSizePlugin plugin, bool missing = true);
    // Gives the object flow attributes, as a commit of a duct-size builder would.
    void setFlowAttributes(tag_t object, int shape, const Velt::Routing::DuctSizeRecord& values);
    // The object's flow attributes; none before a commit or setFlowAttributes.
    std::optional<Velt::Routing::DuctFlowAttributes> flowAttributes(tag_t object) const;
};

void ResetDuctSizeFamilies();

} // namespace hostsim
