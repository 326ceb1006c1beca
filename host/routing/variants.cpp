#include "routing/Variants.hpp"
#include "base/ScriptedFailures.hpp"

namespace Velt::Routing::Electrical {

namespace {
const OM::HostClassRegistrar registrar{
    {VariantOption::kFullName, "Velt::OM::TaggedObject", nullptr},
    {VariantRule::kFullName, "Velt::OM::TaggedObject", nullptr},
    {VariantConfiguration::kFullName, "Velt::OM::TaggedObject", nullptr},
};
} // namespace

VariantOption::VariantOption(const UString& name, const UString& values, tag_t target)
    : Routing::ReferencingObject(ClassId(), {target}), m_name(name), m_values(values), m_target(target) {}

int VariantOption::ClassId() {
    static const int id = OM::FindClass(kFullName)->id;
    return id;
}

VariantOption* VariantOptionFactory::Create(const UString& name, const UString& values, tag_t target) {
    if (host::ScriptedEmpty("Routing::Electrical::VariantOptionFactory::Create") || target == NULL_TAG)
        return nullptr;
    auto* option = new VariantOption(name, values, target);
    OM::AdoptHostObject(option);
    return option;
}

void VariantOption::SetName(const UString& name) {
    host::ScriptedRaise("Routing::Electrical::VariantOption::SetName");
    m_name = name;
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
}

void VariantRule::SetOptionName(const UString& optionName) {
    host::ScriptedRaise("Routing::Electrical::VariantRule::SetOptionName");
    m_optionName = optionName;
}

void VariantRule::SetOptionValue(const UString& value) {
    host::ScriptedRaise("Routing::Electrical::VariantRule::SetOptionValue");
    m_value = value;
}

VariantConfiguration::VariantConfiguration(const UString& name) : m_name(name) {}

void VariantConfiguration::SetName(const UString& name) {
    host::ScriptedRaise("Routing::Electrical::VariantConfiguration::SetName");
    m_name = name;
}

void VariantConfiguration::SetRules(const std::vector<tag_t>& rules) {
    host::ScriptedRaise("Routing::Electrical::VariantConfiguration::SetRules");
    m_rules = rules;
}

bool isBlank(const char* text) {
    host::ScriptedRaise("Routing::Electrical::isBlank");
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

} // namespace Velt::Routing::Electrical

namespace Velt::Routing {

void ParseCsvToSet(const UString& text, std::set<UString>& values) {
    host::ScriptedRaise("Routing::ParseCsvToSet");
    const std::string& all = text.str();
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && (all[first] == ' ' || all[first] == '\t'))
            ++first;
        while (last > first && (all[last - 1] == ' ' || all[last - 1] == '\t'))
            --last;
        if (last > first)
            values.insert(UString(all.substr(first, last - first)));
        start = end + 1;
    }
}

} // namespace Velt::Routing
