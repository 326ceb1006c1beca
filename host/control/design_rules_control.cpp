/*
 * Builds design-rule objects directly in the host's object model and reads back their state. Each
 * new object is handed to OM::AdoptHostObject and is known to the test by its tag; violationOf
 * turns a tag back into the object for the accessors and for overriding. Colours, viewers and the
 * clock are kept in shared state.
 */
#include "control/hostsim.hpp"

#include "base/Clock.hpp"
#include "base/ScriptedFailures.hpp"
#include "routing/DesignRuleState.hpp"
#include "routing/Route.hpp"
#include "ui/UIState.hpp"

namespace hostsim {

using namespace Velt;

namespace {
Routing::DesignRuleViolation& violationOf(tag_t violation) {
    // The cast gives null both for a tag that no longer resolves and for an object of another
    // class, so both raise the same ScriptError.
    auto* drv = dynamic_cast<Routing::DesignRuleViolation*>(OM::ObjectOfTag(violation));
    if (!drv)
        throw ScriptError("tag " + std::to_string(violation) + " names no design-rule violation");
    return *drv;
}
} // namespace

tag_t DesignRules::rule(const std::string& name, const std::string& description) {
    return OM::AdoptHostObject(new Routing::DesignRule(name, description));
}

tag_t DesignRules::violation(const ViolationSpec& spec) {
    // The locations are made first because the violation's constructor takes their tags, in the
    // order of spec.locations.
    std::vector<tag_t> locations;
    for (const auto& referred : spec.locations)
        locations.push_back(OM::AdoptHostObject(
            new Routing::ReferencingObject(Routing::DesignRuleViolationLocation::ClassId(), referred)));
    return OM::AdoptHostObject(new Routing::DesignRuleViolation(
        spec.rule, spec.shortDescription, spec.longDescription, spec.date, spec.objects, locations));
}

const Routing::DesignRuleViolation& DesignRules::of(tag_t violation) const { return violationOf(violation); }

const Routing::DesignRuleOverride* DesignRules::overrideOf(tag_t violation) const {
    return of(violation).GetOverride();
}

tag_t DesignRules::overridden(tag_t violation, const std::string& user, const std::string& reason,
                              long long date) {
    return host::DesignRuleAccess::Override(violationOf(violation), user, reason, date);
}

int DesignRules::colorOf(tag_t object) const {
    const auto& colors = host::designRules().colors;
    const auto found = colors.find(object);
    return found == colors.end() ? -1 : found->second;
}

std::vector<Routing::DesignRuleViolationViewer*> DesignRules::viewers() const {
    std::vector<Routing::DesignRuleViolationViewer*> made;
    // A tag that no longer resolves stays in the list as null, so the later viewers keep their
    // index.
    for (tag_t tag : host::designRules().viewers)
        made.push_back(dynamic_cast<Routing::DesignRuleViolationViewer*>(OM::ObjectOfTag(tag)));
    return made;
}

void DesignRules::setClock(long long seconds) { host::clock().now = seconds; }

void ResetDesignRuleFamilies() {
    host::designRules() = host::DesignRuleState{};
    host::clock() = host::ClockState{};
}

} // namespace hostsim

namespace hostsim {
const std::vector<std::vector<tag_t>>& Framework::viewCentres() const { return Velt::host::ui().viewCentres; }
} // namespace hostsim
