// Test control of the design-rule store: rules, violations with their objects and locations,
// overrides, the violation colours, the viewers made, and the host's clock.
#pragma once

#include "routing/DesignRules.hpp"

#include <string>
#include <vector>

namespace hostsim {

struct ViolationSpec {
    tag_t rule = NULL_TAG;
    std::string shortDescription;
    std::string longDescription;
    long long date = 0;
    std::vector<tag_t> objects;
    // Each the objects one location refers to, first to last.
    std::vector<std::vector<tag_t>> locations;
};

class DesignRules {
public:
    tag_t rule(const std::string& name, const std::string& description);
    // A violation the rule check found, with a location object for each entry of locations.
    tag_t violation(const ViolationSpec& spec);
    // The violation as it stands now; raises ScriptError for a tag that names none.
    const Velt::Routing::DesignRuleViolation& of(tag_t violation) const;
    // Its override, null when it has none.
    const Velt::Routing::DesignRuleOverride* overrideOf(tag_t violation) const;
    // An override found on the violation when the session starts (recorded by the host's
    // current user, as "Routing.DesignRuleViolation" would), outside the journal.
    tag_t overridden(tag_t violation, const std::string& user, const std::string& reason, long long date);
    // The violation colour the object is shown in (-1: its own).
    int colorOf(tag_t object) const;
    // The viewer builders made since the host started, oldest first (null once deleted).
    std::vector<Velt::Routing::DesignRuleViolationViewer*> viewers() const;
    // The host's clock (CLOCK_gmt) stands at the time from now on.
    void setClock(long long seconds);
};

// Back to the just-loaded state of these families.
void ResetDesignRuleFamilies();

} // namespace hostsim
