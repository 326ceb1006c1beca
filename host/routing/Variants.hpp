// The variant data of the electrical application: options (a name and a value list, attached to
// a target object), rules (an option set to one value) and configurations (named sets of rules).
// Each is a host object with a tag, made by the host's factories of the electrical data.
#pragma once

#include "base/UString.hpp"
#include "om/OM.hpp"
#include "routing/Route.hpp"

#include <set>
#include <vector>

namespace Velt::Routing::Electrical {

// An option refers to its target: OM_ask_referencing_top_objects(target, VariantOption::ClassId())
// answers the target's options.
class VariantOption : public Routing::ReferencingObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantOption";
    VariantOption(const UString& name, const UString& values, tag_t target);
    static int ClassId();
    virtual UString GetName() const { return m_name; }
    virtual void SetName(const UString& name);
    // The value list as one text, as it was set.
    UString GetValues() const { return m_values; }
    virtual void SetValues(const UString& values);
    tag_t GetTarget() const { return m_target; }
    // How often the name or the value list was set since the option was made.
    int Writes() const { return m_writes; }

private:
    UString m_name;
    UString m_values;
    tag_t m_target;
    int m_writes = 0;
};

class VariantRule : public OM::TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantRule";
    VariantRule(const UString& name, const UString& optionName, const UString& value);
    virtual UString GetName() const { return m_name; }
    virtual void SetName(const UString& name);
    virtual UString GetOptionName() const { return m_optionName; }
    virtual void SetOptionName(const UString& optionName);
    virtual UString GetOptionValue() const { return m_value; }
    virtual void SetOptionValue(const UString& value);

private:
    UString m_name;
    UString m_optionName;
    UString m_value;
};

class VariantConfiguration : public OM::TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantConfiguration";
    explicit VariantConfiguration(const UString& name);
    virtual UString GetName() const { return m_name; }
    virtual void SetName(const UString& name);
    // The rules of the configuration, in the order they were set.
    const std::vector<tag_t>& GetRules() const { return m_rules; }
    virtual void SetRules(const std::vector<tag_t>& rules);

private:
    UString m_name;
    std::vector<tag_t> m_rules;
};

struct VariantOptionFactory {
    // A new option of the target with the name and the value list, in the model; null for a null
    // target.
    static VariantOption* Create(const UString& name, const UString& values, tag_t target);
};

// Whether the text is empty or only blanks (a null text is blank).
bool isBlank(const char* text);

} // namespace Velt::Routing::Electrical

namespace Velt::Routing {
// Fills the set with the values of a comma-separated text, each without the blanks around it;
// empty values are left out.
void ParseCsvToSet(const UString& text, std::set<UString>& values);
} // namespace Velt::Routing
