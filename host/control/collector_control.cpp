#include "control/collector_control.hpp"

#include "routing/CollectorBuildersState.hpp"

namespace hostsim {

using Velt::host::collectorBuilders;

void Collectors::refuse(tag_t object) { collectorBuilders().refused.insert(object); }
void Collectors::refuseType(int entityType) { collectorBuilders().refusedTypes.insert(entityType); }
const std::vector<std::vector<tag_t>>& Collectors::listedInfo() const {
    return collectorBuilders().listedInfo;
}
const std::vector<std::string>& Collectors::overstockMessages() const {
    return collectorBuilders().overstockMessages;
}

void ResetCollectorFamilies() { collectorBuilders() = Velt::host::CollectorBuildersState{}; }

} // namespace hostsim
