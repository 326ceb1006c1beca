/*
 * Keeps electrical variant options, rules and configurations, and tracks which configuration is
 * active. Options sit in one session-wide list and are sorted to parts when asked for, whereas
 * rules and configurations are listed in the data root of the part that was the work part at
 * creation. Lists hold tags, and Live turns them into objects while dropping those that are gone.
 * MakeDataRoot must have run for the work part before rules or configurations can be created. The
 * CSV helpers split an option's value text into separate values.
 */
#include "routing/Variants.hpp"
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "part/AssemblyState.hpp"
#include "routing/VariantsState.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::host {
VariantsState& variants() {
    // A function-local static is built on first use, so it is ready even for callers that run
    // during static initialisation.
    static VariantsState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing::Electrical {

namespace {
const OM::HostClassRegistrar registrar{
    {VariantOption::kFullName, "Velt::OM::TaggedObject", nullptr},
    {VariantRule::kFullName, "Velt::OM::TaggedObject", nullptr},
    {VariantConfiguration::kFullName, "Velt::OM::TaggedObject", nullptr},
    {ConnectorDevice::kFullName, "Velt::OM::VersionedObject", nullptr},
};

// The live objects of the tags as Ts, in order.
template <class T> std::vector<T*> Live(const std::vector<tag_t>& tags) {
    std::vector<T*> live;
    // Tags of deleted objects and of other types are passed over, so the result can be shorter
    // than the list of tags.
    for (tag_t tag : tags)
        if (auto* object = dynamic_cast<T*>(OM::ObjectOfTag(tag)))
            live.push_back(object);
    return live;
}

// Writes the objects as the data root's queries answer them.
template <class T> void Answer(const std::vector<T*>& objects, int* count, T*** array) {
    *count = static_cast<int>(objects.size());
    *array = nullptr;
    // No objects means a count of 0 and a null array, with nothing allocated. Otherwise the
    // SM_alloc array holds only pointers, and the objects stay with the object model.
    if (objects.empty())
        return;
    *array = static_cast<T**>(SM_alloc(objects.size() * sizeof(T*)));
    std::copy(objects.begin(), objects.end(), *array);
}

// The part whose electrical data an option's target belongs to.
tag_t PartOfTarget(tag_t target) {
    // Tries the most specific answer first: a part recorded for the device, then the target being
    // a part itself, then the part that owns it, and last the work part.
    auto& devices = host::variants().devicePart;
    if (auto it = devices.find(target); it != devices.end())
        return it->second;
    if (dynamic_cast<Assy::Part*>(OM::ObjectOfTag(target)))
        return target;
    const tag_t part = host::OwningPart(target);
    return part == NULL_TAG ? host::WorkPart() : part;
}

// Uses find rather than operator[], so asking about a work part without a data root gives null and
// creates no entry.
ElectricalDataRoot* CurrentDataRoot() {
    auto& roots = host::variants().roots;
    auto it = roots.find(host::WorkPart());
    return it == roots.end() ? nullptr : it->second.get();
}
} // namespace

ElectricalDataRoot& MakeDataRoot(tag_t part) {
    // operator[] leaves an empty pointer for a new part, which is filled once. Later calls return
    // the same root, and because it is held through a pointer, its address does not change as the
    // map grows.
    auto& root = host::variants().roots[part];
    if (!root)
        root = std::make_unique<ElectricalDataRoot>(part);
    return *root;
}

VariantOption::VariantOption(const UString& name, const UString& values, tag_t target)
    : Routing::ReferencingObject(ClassId(), {target}), m_name(name), m_values(values), m_target(target) {}

int VariantOption::ClassId() {
    // FindClass runs once and its result is dereferenced, so the class has to be registered before
    // the first option is constructed.
    static const int id = OM::FindClass(kFullName)->id;
    return id;
}

// Needs a target but no data root, since the option goes into the session-wide list and is matched
// to a part only by AskAllVariantOptions.
VariantOption* VariantOptionFactory::Create(const UString& name, const UString& values, tag_t target) {
    if (host::ScriptedEmpty("Routing::Electrical::VariantOptionFactory::Create") || target == NULL_TAG)
        return nullptr;
    auto* option = new VariantOption(name, values, target);
    OM::AdoptHostObject(option);
    host::variants().options.push_back(option->Tag());
    return option;
}

void VariantOption::AddValuesToSet(std::set<UString>& values) const {
    host::ScriptedRaise("Routing::Electrical::VariantOption::AddValuesToSet");
    // Values are added to what the set already holds, so one set can collect the values of several
    // options.
    Routing::SplitCsvIntoSet(m_values, values);
}

void VariantOption::SetName(const UString& name) {
    host::ScriptedRaise("Routing::Electrical::VariantOption::SetName");
    m_name = name;
    // Counts calls, not differences: setting the same name again still raises it.
    ++m_writes;
}

void VariantOption::SetValues(const UString& values) {
    host::ScriptedRaise("Routing::Electrical::VariantOption::SetValues");
    m_values = values;
    ++m_writes;
}

VariantRule::VariantRule(const UString& name, const UString& optionName, const UString& value)
    : m_name(name), m_optionName(optionName), m_value(value) {}

void VariantRule::SetName(const UString& name) {
    host::ScriptedRaise("Routing::Electrical::VariantRule::SetName");
    m_name = name;
    ++m_writes;
}

void VariantRule::SetVariantOptionName(const UString& optionName) {
    host::ScriptedRaise("Routing::Electrical::VariantRule::SetVariantOptionName");
    m_optionName = optionName;
    ++m_writes;
}

void VariantRule::SetVariantOptionValue(const UString& value) {
    host::ScriptedRaise("Routing::Electrical::VariantRule::SetVariantOptionValue");
    m_value = value;
    ++m_writes;
}

// The rule refers to its option by name and value only, and no check is made that such an option
// exists. Without a data root for the work part the result is null.
VariantRule* VariantRuleFactory::Create(const UString& name, const UString& optionName,
                                        const UString& value) {
    ElectricalDataRoot* root = CurrentDataRoot();
    if (host::ScriptedEmpty("Routing::Electrical::VariantRuleFactory::Create") || !root)
        return nullptr;
    auto* rule = new VariantRule(name, optionName, value);
    OM::AdoptHostObject(rule);
    VariantsAccess::Rules(*root).push_back(rule->Tag());
    return rule;
}

VariantConfiguration* VariantConfigurationFactory::Create(const UString& name) {
    ElectricalDataRoot* root = CurrentDataRoot();
    if (host::ScriptedEmpty("Routing::Electrical::VariantConfigurationFactory::Create") || !root)
        return nullptr;
    auto* configuration = new VariantConfiguration(name);
    OM::AdoptHostObject(configuration);
    // The configuration is listed in the work part's root as it stands now. A later change of work
    // part does not move it.
    VariantsAccess::Configurations(*root).push_back(configuration->Tag());
    return configuration;
}

VariantConfiguration::VariantConfiguration(const UString& name) : m_name(name) {}

void VariantConfiguration::SetName(const UString& name) {
    host::ScriptedRaise("Routing::Electrical::VariantConfiguration::SetName");
    m_name = name;
}

std::vector<VariantRule*> VariantConfiguration::GetVariantRules() const {
    host::ScriptedRaise("Routing::Electrical::VariantConfiguration::GetVariantRules");
    // Rules deleted since they were added are left out, although their tags remain in m_rules.
    return Live<VariantRule>(m_rules);
}

void VariantConfiguration::RemoveAllVariantRules() {
    host::ScriptedRaise("Routing::Electrical::VariantConfiguration::RemoveAllVariantRules");
    // Only the links are dropped. The rules live on and stay listed in their data root.
    m_rules.clear();
    ++m_ruleWrites;
}

void VariantConfiguration::AddVariantRule(VariantRule* rule) {
    host::ScriptedRaise("Routing::Electrical::VariantConfiguration::AddVariantRule");
    // A null rule is ignored and not counted as a write. The same rule added twice is listed
    // twice.
    if (!rule)
        return;
    m_rules.push_back(rule->Tag());
    ++m_ruleWrites;
}

int VariantConfigurationManager::GetConfigurationsOffState() const {
    host::ScriptedRaise("Routing::Electrical::VariantConfigurationManager::GetConfigurationsOffState");
    return m_off;
}

VariantConfiguration* VariantConfigurationManager::GetActiveVariantConfiguration() const {
    // While configurations are switched off the answer is null, as it is when none is active.
    // GetConfigurationsOffState tells the two apart.
    if (host::ScriptedEmpty(
            "Routing::Electrical::VariantConfigurationManager::GetActiveVariantConfiguration") ||
        m_off)
        return nullptr;
    return dynamic_cast<VariantConfiguration*>(OM::ObjectOfTag(m_active));
}

void VariantConfigurationManager::ActivateVariantConfiguration(VariantConfiguration* configuration,
                                                               bool route) {
    host::ScriptedRaise("Routing::Electrical::VariantConfigurationManager::ActivateVariantConfiguration");
    // Activating also ends the switched-off state. A null configuration leaves none active but is
    // still logged as an Activate entry.
    m_off = 0;
    m_active = configuration ? configuration->Tag() : NULL_TAG;
    m_activations.push_back({VariantActivation::Kind::Activate, m_active, route});
}

void VariantConfigurationManager::SwitchOffVariantConfigurations(bool route) {
    host::ScriptedRaise("Routing::Electrical::VariantConfigurationManager::SwitchOffVariantConfigurations");
    m_off = 1;
    m_active = NULL_TAG;
    // route is only noted in the log here, and no routing is started from this call.
    m_activations.push_back({VariantActivation::Kind::SwitchOff, NULL_TAG, route});
}

void VariantConfigurationManager::SetNoActiveVariantConfiguration() {
    host::ScriptedRaise("Routing::Electrical::VariantConfigurationManager::SetNoActiveVariantConfiguration");
    // Unlike SwitchOffVariantConfigurations this leaves the off state at 0, so configurations are
    // in use but none is chosen.
    m_off = 0;
    m_active = NULL_TAG;
    m_activations.push_back({VariantActivation::Kind::NoneActive, NULL_TAG, false});
}

void ElectricalDataRoot::AskAllVariantOptions(int* count, VariantOption*** options) const {
    host::ScriptedRaise("Routing::Electrical::ElectricalDataRoot::AskAllVariantOptions");
    std::vector<VariantOption*> mine;
    // A root with a null part takes every live option. Other roots take those whose target
    // resolves to their part, worked out anew on each call, so an option that falls back to the
    // work part can change roots.
    for (VariantOption* option : Live<VariantOption>(host::variants().options))
        if (m_part == NULL_TAG || PartOfTarget(option->GetTarget()) == m_part)
            mine.push_back(option);
    Answer(mine, count, options);
}

void ElectricalDataRoot::AskAllVariantRules(int* count, VariantRule*** rules) const {
    host::ScriptedRaise("Routing::Electrical::ElectricalDataRoot::AskAllVariantRules");
    Answer(Live<VariantRule>(m_rules), count, rules);
}

void ElectricalDataRoot::AskAllVariantConfigurations(int* count,
                                                     VariantConfiguration*** configurations) const {
    host::ScriptedRaise("Routing::Electrical::ElectricalDataRoot::AskAllVariantConfigurations");
    Answer(Live<VariantConfiguration>(m_configurations), count, configurations);
}

VariantConfigurationManager* ElectricalDataRoot::GetVariantConfigurationManager() {
    if (host::ScriptedEmpty("Routing::Electrical::ElectricalDataRoot::GetVariantConfigurationManager"))
        return nullptr;
    // Points at a member of the root, so it is valid only as long as the root is.
    return &m_manager;
}

// Null and empty text count as blank. Only spaces and tabs are skipped, so a line break makes the
// text not blank.
bool isBlank(const char* text) {
    host::ScriptedRaise("Routing::Electrical::isBlank");
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

} // namespace Velt::Routing::Electrical

namespace Velt::Routing {

tag_t SingleDevice::GetZkEquivalent() const {
    if (host::ScriptedEmpty("Routing::SingleDevice::GetZkEquivalent"))
        return NULL_TAG;
    return m_zkEquivalent;
}

// Entry point with the scripted check. Code in these classes calls SplitCsvIntoSet directly and so
// does not trigger it.
void ParseCsvToSet(const UString& text, std::set<UString>& values) {
    host::ScriptedRaise("Routing::ParseCsvToSet");
    SplitCsvIntoSet(text, values);
}

// Splits at commas, trims spaces and tabs, and drops empty fields. The text " a, ,b" adds "a" and
// "b". Quotes have no special meaning, so a comma inside them still splits.
void SplitCsvIntoSet(const UString& text, std::set<UString>& values) {
    const std::string& all = text.str();
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(',', start);
        // The last field has no comma after it and runs to the end of the text. start then becomes
        // size + 1, which ends the loop.
        if (end == std::string::npos)
            end = all.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && (all[first] == ' ' || all[first] == '\t'))
            ++first;
        while (last > first && (all[last - 1] == ' ' || all[last - 1] == '\t'))
            --last;
        // A field of only blanks has been trimmed down to first == last and is not inserted.
        if (last > first)
            values.insert(UString(all.substr(first, last - first)));
        start = end + 1;
    }
}

} // namespace Velt::Routing

Velt::Routing::Electrical::ElectricalDataRoot* ELEC_get_data_root_p(void) {
    if (Velt::host::ScriptedEmpty("ELEC_get_data_root_p"))
        return nullptr;
    return Velt::Routing::Electrical::CurrentDataRoot();
}

// A null part gives the session's root rather than nothing. For other parts the root must already
// exist, as none is created here.
Velt::Routing::Electrical::ElectricalDataRoot* ELEC_ask_data_root_p(tag_t part) {
    if (Velt::host::ScriptedEmpty("ELEC_ask_data_root_p"))
        return nullptr;
    auto& state = Velt::host::variants();
    if (part == NULL_TAG)
        return &state.session;
    auto it = state.roots.find(part);
    return it == state.roots.end() ? nullptr : it->second.get();
}
