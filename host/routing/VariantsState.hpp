// Internal state of the host's variant data: the electrical data roots of the parts and of the
// session, the options made, and the devices' parts. Not for library code.
#pragma once

#include "routing/Variants.hpp"

#include <map>
#include <memory>
#include <vector>

namespace Velt::host {

struct VariantsState {
    // Part -> its electrical data root, for the parts that have electrical data.
    std::map<tag_t, std::unique_ptr<Routing::Electrical::ElectricalDataRoot>> roots;
    // The data root of the null part tag: the options of every part.
    Routing::Electrical::ElectricalDataRoot session{NULL_TAG};
    // The options made, oldest first (deleted ones are skipped when asked).
    std::vector<tag_t> options;
    // Device -> the part whose electrical data it belongs to.
    std::map<tag_t, tag_t> devicePart;
};

VariantsState& variants();

} // namespace Velt::host

namespace Velt::Routing::Electrical {
struct VariantsAccess {
    static std::vector<tag_t>& Rules(ElectricalDataRoot& root) { return root.m_rules; }
    static std::vector<tag_t>& Configurations(ElectricalDataRoot& root) { return root.m_configurations; }
    static VariantConfigurationManager& Manager(ElectricalDataRoot& root) { return root.m_manager; }
    // Sets the manager's state as the host's own edits do (nothing is recorded as told).
    static void SetState(VariantConfigurationManager& manager, int off, tag_t active) {
        manager.m_off = off;
        manager.m_active = active;
    }
    static tag_t Active(const VariantConfigurationManager& manager) { return manager.m_active; }
    static int Off(const VariantConfigurationManager& manager) { return manager.m_off; }
    static void SetRules(VariantConfiguration& configuration, const std::vector<tag_t>& rules) {
        configuration.m_rules = rules;
    }
};

// The work part's electrical data root, made when it has none (unscripted).
ElectricalDataRoot& MakeDataRoot(tag_t part);
} // namespace Velt::Routing::Electrical
