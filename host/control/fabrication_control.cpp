/*
 * Reads, arms and resets the host's shared fabrication state for a scripted test. The builder and
 * component lists start from host::fabrication(), while single lookups by component or stock go to
 * Routing. A callback given to failPartWay waits in the same state, and if it is still there when
 * the reporter asks, it becomes a complaint.
 */
#include "control/fabrication_control.hpp"

#include "base/ScriptedFailures.hpp"
#include "routing/FabricationState.hpp"

#include <string>
#include <utility>

namespace hostsim {

using namespace Velt;

namespace {

std::vector<std::string> unusedPartWayFailure() {
    if (!host::fabrication().partWay)
        return {};
    return {"fabrication failure part-way: no fabrication was made"};
}

const host::UnusedScriptReporter partWayReporter(unusedPartWayFailure);

} // namespace

std::vector<Routing::CreateFabricationBuilder*> Fabrications::builders() const {
    std::vector<Routing::CreateFabricationBuilder*> made;
    for (tag_t tag : host::fabrication().builders)
        made.push_back(dynamic_cast<Routing::CreateFabricationBuilder*>(OM::ObjectOfTag(tag)));
    return made;
}

std::vector<tag_t> Fabrications::components() const {
    std::vector<tag_t> components;
    for (const auto& [component, made] : host::fabrication().fabrications) {
        // A recorded component that Routing can no longer find is skipped, so the result may be
        // shorter than the record.
        if (Routing::FindFabrication(component))
            components.push_back(component);
    }
    return components;
}

const Routing::Fabrication* Fabrications::of(tag_t component) const {
    return Routing::FindFabrication(component);
}

tag_t Fabrications::holding(tag_t stock) const { return Routing::FabricationHolding(stock); }

void Fabrications::failPartWay(std::function<int()> partWay) {
    host::fabrication().partWay = std::move(partWay);
}

// Assigning a fresh state drops the recorded builders and fabrications and a waiting partWay
// callback in one step.
void ResetFabricationFamilies() { host::fabrication() = host::FabricationState{}; }

} // namespace hostsim
