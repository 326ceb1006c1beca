/*
 * Creates electrical variant objects for tests and sets the configuration manager's state directly
 * through VariantsAccess. Each new object is adopted by the object manager first, and its tag is
 * then recorded where it belongs. Rules, configurations and manager calls go to the work part's
 * data root, so changing the work part changes what they act on.
 */
#include "control/variants_control.hpp"
#include "part/AssemblyState.hpp"
#include "routing/VariantsState.hpp"

namespace hostsim {

using namespace Velt::Routing::Electrical;
using Velt::UString;

namespace {
tag_t PartOrWork(tag_t part) { return part == NULL_TAG ? Velt::host::WorkPart() : part; }
// Goes through MakeDataRoot, so even a mere query such as offState gives a work part without a
// data root one.
VariantConfigurationManager& Manager() { return VariantsAccess::Manager(MakeDataRoot(PartOrWork(NULL_TAG))); }
} // namespace

ElectricalDataRoot& Variants::dataRoot(tag_t part) { return MakeDataRoot(PartOrWork(part)); }

tag_t Variants::option(const std::string& name, const std::string& values, tag_t target) {
    auto* option = new VariantOption(UString(name), UString(values), target);
    Velt::OM::AdoptHostObject(option);
    // Options are listed in the shared variants state and not in a data root, which is why no root
    // is made here.
    Velt::host::variants().options.push_back(option->Tag());
    return option->Tag();
}

tag_t Variants::rule(const std::string& name, const std::string& optionName, const std::string& value) {
    auto* rule = new VariantRule(UString(name), UString(optionName), UString(value));
    Velt::OM::AdoptHostObject(rule);
    VariantsAccess::Rules(dataRoot()).push_back(rule->Tag());
    return rule->Tag();
}

tag_t Variants::configuration(const std::string& name, const std::vector<tag_t>& rules) {
    auto* configuration = new VariantConfiguration(UString(name));
    Velt::OM::AdoptHostObject(configuration);
    VariantsAccess::Configurations(dataRoot()).push_back(configuration->Tag());
    VariantsAccess::SetRules(*configuration, rules);
    return configuration->Tag();
}

// The state number is 0 for on and 1 for off, the same number offState reads back.
void Variants::activate(tag_t configuration) { VariantsAccess::SetState(Manager(), 0, configuration); }

void Variants::switchOff() { VariantsAccess::SetState(Manager(), 1, NULL_TAG); }

int Variants::offState() { return VariantsAccess::Off(Manager()); }

tag_t Variants::active() {
    const tag_t active = VariantsAccess::Active(Manager());
    // The manager may still hold the tag of a configuration that no longer exists; that counts as
    // none active.
    return Velt::OM::ObjectOfTag(active) ? active : NULL_TAG;
}

std::vector<VariantActivation> Variants::activations() { return Manager().Activations(); }

tag_t Variants::connectorDevice(tag_t zkEquivalent) {
    auto* device = new ConnectorDevice(zkEquivalent);
    Velt::OM::AdoptHostObject(device, ConnectorDevice::kFullName);
    // Called only for its effect: the work part has a data root before the device is recorded as
    // belonging to it.
    dataRoot();
    Velt::host::variants().devicePart[device->Tag()] = Velt::host::WorkPart();
    return device->Tag();
}

} // namespace hostsim
