/*
 * Changes and reads the duct-size state, which holds the set of missing plug-ins and a table of
 * flow attributes by object.
 */
#include "control/duct_size_control.hpp"

namespace hostsim {

using namespace Velt;

void DuctSize::setPluginMissing(Routing::DuctSizePlugin plugin, bool missing) {
    if (missing)
        host::ductSizes().missing.insert(plugin);
    else
        host::ductSizes().missing.erase(plugin);
}

void DuctSize::setFlowAttributes(tag_t object, int shape, const Routing::DuctSizeRecord& values) {
    host::ductSizes().flows[object] = Routing::DuctFlowAttributes{shape, values};
}

std::optional<Routing::DuctFlowAttributes> DuctSize::flowAttributes(tag_t object) const {
    const auto& flows = host::ductSizes().flows;
    auto found = flows.find(object);
    if (found == flows.end())
        return std::nullopt;
    // The caller gets a copy, so a later commit or reset does not change the values it already
    // holds.
    return found->second;
}

void ResetDuctSizeFamilies() { host::ductSizes() = host::DuctSizeState{}; }

} // namespace hostsim
