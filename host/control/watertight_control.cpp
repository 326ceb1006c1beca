/*
 * Answers from the shared watertight-fittings state, resolving recorded tags on each call so that
 * deleted objects show as such.
 */
#include "control/watertight_control.hpp"

#include "om/OM.hpp"
#include "routing/WatertightFittingsState.hpp"

namespace hostsim {

using namespace Velt;

std::vector<Routing::WatertightFittingsBuilder*> WatertightFittings::builders() const {
    std::vector<Routing::WatertightFittingsBuilder*> made;
    // A tag that no longer resolves to a builder still adds a null, so positions keep matching the
    // order of creation.
    for (tag_t tag : host::watertightFittings().builders)
        made.push_back(dynamic_cast<Routing::WatertightFittingsBuilder*>(OM::ObjectOfTag(tag)));
    return made;
}

std::vector<tag_t> WatertightFittings::components() const {
    std::vector<tag_t> components;
    for (const auto& [component, made] : host::watertightFittings().fittings) {
        // An entry alone is not enough: only components the routing lookup still finds are listed,
        // which keeps this list in step with of().
        if (Routing::FindWatertightFitting(component))
            components.push_back(component);
    }
    return components;
}

const Routing::WatertightFitting* WatertightFittings::of(tag_t component) const {
    return Routing::FindWatertightFitting(component);
}

void ResetWatertightFittingsFamily() { host::watertightFittings() = host::WatertightFittingsState{}; }

} // namespace hostsim
