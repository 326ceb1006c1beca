/*
 * Scripts refusals into the shared collector-builder state and reads back the listings and
 * messages recorded there. A reporter object at namespace scope compares the refused objects and
 * types with those marked as applied, so a refusal that took no effect is reported as an unused
 * script.
 */
#include "control/collector_control.hpp"

#include "base/ScriptedFailures.hpp"
#include "routing/CollectorBuildersState.hpp"

namespace hostsim {

using Velt::host::collectorBuilders;

namespace {

// A refusal no builder applied was set for an object or a type no builder was asked about.
std::vector<std::string> unappliedRefusals() {
    std::vector<std::string> out;
    const auto& state = collectorBuilders();
    // Refusing #12 and #15 when only #12 was marked as applied gives one line, for #15.
    for (tag_t object : state.refused) {
        if (!state.refusedApplied.count(object))
            out.push_back("collector refusal of #" + std::to_string(object) +
                          ": no collector builder was asked for it");
    }
    for (int type : state.refusedTypes) {
        if (!state.refusedTypesApplied.count(type))
            out.push_back("collector refusal of entity type " + std::to_string(type) +
                          ": no collector builder was asked for an object of it");
    }
    return out;
}

// Built during static initialisation; no code calls it by name, so removing it would silently end
// these reports.
const Velt::host::UnusedScriptReporter refusalReporter(unappliedRefusals);

} // namespace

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
