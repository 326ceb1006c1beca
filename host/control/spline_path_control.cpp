/*
 * Writes bundle membership and flex values straight into the shared stock state, and looks up the
 * record held for a spline's path.
 */
#include "control/model.hpp"
#include "routing/StockState.hpp"

namespace hostsim {

void Model::setBundle(tag_t stockData, bool bundle) {
    if (bundle)
        Velt::host::stock().bundles.insert(stockData);
    else
        Velt::host::stock().bundles.erase(stockData);
}

// A later call for the same object replaces its earlier value.
void Model::setFlexed(tag_t object, int kinds) { Velt::host::stock().flexed[object] = kinds; }

const Velt::host::SplinePathRecord* Model::splinePath(tag_t spline) const {
    return Velt::host::FindSplinePath(spline);
}

} // namespace hostsim
