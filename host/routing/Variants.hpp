// The variant data of the electrical application: options (a name and a value list, attached to
// a target object), rules (an option set to one value) and configurations (named sets of rules).
// Each is a host object with a tag, made by the host's factories of the electrical data. A part's
// electrical data root answers its options, rules and configurations and holds the configuration
// manager, which knows the active configuration and whether configurations are switched off.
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
    // Adds the values of the value list (comma-separated, blanks around each value dropped, empty
    // values left out) to the set.
    virtual void AddValuesToSet(std::set<UString>& values) const;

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
    virtual UString GetVariantOptionName() const { return m_optionName; }
    virtual void SetVariantOptionName(const UString& optionName);
    virtual UString GetVariantOptionValue() const { return m_value; }
    virtual void SetVariantOptionValue(const UString& value);
    // How often the name, option name or value was set since the rule was made.
    int Writes() const { return m_writes; }

private:
    UString m_name;
    UString m_optionName;
    UString m_value;
    int m_writes = 0;
};

class VariantConfiguration : public OM::TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantConfiguration";
    explicit VariantConfiguration(const UString& name);
    virtual UString GetName() const { return m_name; }
    virtual void SetName(const UString& name);
    // The rules of the configuration in the order they were added; rules deleted since are left
    // out.
    virtual std::vector<VariantRule*> GetVariantRules() const;
    virtual void RemoveAllVariantRules();
    // Appends the rule (a null rule is ignored).
    virtual void AddVariantRule(VariantRule* rule);
    // How often the rule list was cleared or added to since the configuration was made.
    int RuleWrites() const { return m_ruleWrites; }

private:
    friend struct VariantsAccess;
    UString m_name;
    std::vector<tag_t> m_rules;
    int m_ruleWrites = 0;
};

// What a data root's configuration manager was last told, for the host's own record.
struct VariantActivation {
    enum class Kind { Activate, SwitchOff, NoneActive };
    Kind kind;
    tag_t configuration; // Activate only
    bool route;          // Activate and SwitchOff
};

// The configuration manager of a data root: configurations are on (state 0) or switched off
// (state 1); while on, at most one configuration is active.
class VariantConfigurationManager {
public:
    // 1 when variant configurations are switched off, 0 when they are on.
    virtual int GetConfigurationsOffState() const;
    // The active configuration; null when none is (or it was deleted) or configurations are off.
    virtual VariantConfiguration* GetActiveVariantConfiguration() const;
    // Switches configurations on and makes the configuration active (a null one leaves none
    // active), routing the configured connections when route is true.
    virtual void ActivateVariantConfiguration(VariantConfiguration* configuration, bool route);
    // Switches configurations off; none is active.
    virtual void SwitchOffVariantConfigurations(bool route);
    // Switches configurations on (they may have been off) with none active.
    virtual void SetNoActiveVariantConfiguration();
    virtual ~VariantConfigurationManager() = default;

    // Everything the manager was told, oldest first.
    const std::vector<VariantActivation>& Activations() const { return m_activations; }

private:
    friend struct VariantsAccess;
    int m_off = 0;
    tag_t m_active = NULL_TAG;
    std::vector<VariantActivation> m_activations;
};

// The electrical data of a part (or, for the null part tag, of every part of the session). Each
// query writes the count and, when it is not 0, a new array (SM_alloc) that the caller frees with
// SM_free; with nothing to answer the array is null.
class ElectricalDataRoot {
public:
    explicit ElectricalDataRoot(tag_t part) : m_part(part) {}
    virtual ~ElectricalDataRoot() = default;
    // The part whose data this is; the null tag for the data root of the session.
    tag_t Part() const { return m_part; }
    // The options of the part's objects (of every object for the session's data root), oldest
    // first.
    virtual void AskAllVariantOptions(int* count, VariantOption*** options) const;
    // The rules and configurations made in this data root, oldest first.
    virtual void AskAllVariantRules(int* count, VariantRule*** rules) const;
    virtual void AskAllVariantConfigurations(int* count, VariantConfiguration*** configurations) const;
    virtual VariantConfigurationManager* GetVariantConfigurationManager();

private:
    friend struct VariantsAccess;
    tag_t m_part;
    std::vector<tag_t> m_rules;
    std::vector<tag_t> m_configurations;
    VariantConfigurationManager m_manager;
};

struct VariantOptionFactory {
    // A new option of the target with the name and the value list, in the model; null for a null
    // target.
    static VariantOption* Create(const UString& name, const UString& values, tag_t target);
};

struct VariantRuleFactory {
    // A new rule of the current data root; null when there is no current data root.
    static VariantRule* Create(const UString& name, const UString& optionName, const UString& value);
};

struct VariantConfigurationFactory {
    // A new configuration (no rules) of the current data root; null without a current data root.
    static VariantConfiguration* Create(const UString& name);
};

// Whether the text is empty or only blanks (a null text is blank).
bool isBlank(const char* text);

} // namespace Velt::Routing::Electrical

namespace Velt::Routing {
// A device of the harness data that may stand for an object of the host model.
class SingleDevice : public OM::VersionedObject {
public:
    explicit SingleDevice(tag_t zkEquivalent) : m_zkEquivalent(zkEquivalent) {}
    // The host-model object the device stands for (a part occurrence for a placed connector); the
    // null tag when none.
    virtual tag_t GetZkEquivalent() const;

private:
    tag_t m_zkEquivalent;
};
} // namespace Velt::Routing

namespace Velt::Routing::Electrical {
class ConnectorDevice : public Routing::SingleDevice {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::ConnectorDevice";
    using SingleDevice::SingleDevice;
};
} // namespace Velt::Routing::Electrical

// The electrical data root of the work part; null when the work part has no electrical data.
Velt::Routing::Electrical::ElectricalDataRoot* ELEC_get_data_root_p(void);
// The electrical data root of the part; for the null part tag the data root of the session, which
// answers the options of every part. Null for a part without electrical data.
Velt::Routing::Electrical::ElectricalDataRoot* ELEC_ask_data_root_p(tag_t part);

namespace Velt::Routing {
// Fills the set with the values of a comma-separated text, each without the blanks around it;
// empty values are left out.
void ParseCsvToSet(const UString& text, std::set<UString>& values);
// The host's own unscripted twin of ParseCsvToSet.
void SplitCsvIntoSet(const UString& text, std::set<UString>& values);
} // namespace Velt::Routing
