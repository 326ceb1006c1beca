// The electrical variant data of the work part: its rules, configurations and the active one, the
// connector devices commands open on, and what the configuration manager was told.
#include "Shell.hpp"

#include "control/variants_control.hpp"
#include "om/OM.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "routing/Variants.hpp"

#include <iostream>
#include <sstream>
#include <type_traits>

namespace voxa_shell {

namespace {

// The rule or configuration of the work part's data root with the name; null when none.
template <class T> T* VariantNamed(const std::string& name) {
    // The Variants object is a temporary that is gone after this statement, so the root has to
    // live outside it for the calls below.
    auto& root = hostsim::Variants().dataRoot();
    int count = 0;
    T** all = nullptr;
    // Decided at compile time, since each call accepts only an array of its own type. A T other
    // than VariantRule is taken to be a configuration.
    if constexpr (std::is_same_v<T, Routing::Electrical::VariantRule>)
        root.AskAllVariantRules(&count, &all);
    else
        root.AskAllVariantConfigurations(&count, &all);
    T* found = nullptr;
    // Stops at the first match, so a duplicate name finds the earlier object in the list.
    for (int i = 0; i < count && !found; ++i)
        if (all[i]->GetName().str() == name)
            found = all[i];
    // Frees only the array of pointers. The object found is not part of it and stays usable by the
    // caller.
    SM_free(all);
    return found;
}

void DataRoot(Session&, const std::string&) {
    // Called for its effect on the work part; the root it returns is not needed here.
    hostsim::Variants().dataRoot();
    std::cout << "model data-root of #" << CONTEXT_ask_work_part() << "\n";
}

void Rule(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    std::string name, option, value;
    // Each part is one word split at white space, so neither the option name nor the value can
    // contain a space. Fewer than three words stops here, before a rule is made.
    if (!(parts >> name >> option >> value))
        throw SessionError{s.line, "model rule needs a name, an option name and a value"};
    std::cout << "model rule " << name << ": #" << hostsim::Variants().rule(name, option, value) << "\n";
}

void Configuration(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    std::string name, ruleName;
    if (!(parts >> name))
        throw SessionError{s.line, "model configuration needs a name and maybe rule names"};
    // Every rule name is resolved to a tag before the configuration is made, so an unknown name
    // ends the instruction with no configuration created. The order given is kept, a repeated name
    // is added twice, and with no names the list is empty.
    std::vector<tag_t> rules;
    while (parts >> ruleName) {
        auto* rule = VariantNamed<Routing::Electrical::VariantRule>(ruleName);
        if (!rule)
            throw SessionError{s.line, "no rule " + ruleName};
        rules.push_back(OM_ask_object_tag(rule));
    }
    std::cout << "model configuration " << name << ": #" << hostsim::Variants().configuration(name, rules)
              << "\n";
}

void Active(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    std::string name;
    parts >> name;
    // An empty instruction leaves the name empty, and the lookup then normally finds nothing, so
    // both a missing and an unknown name end in the same error.
    auto* configuration = VariantNamed<Routing::Electrical::VariantConfiguration>(name);
    if (!configuration)
        throw SessionError{s.line, "model active needs the name of a configuration"};
    hostsim::Variants().activate(OM_ask_object_tag(configuration));
    std::cout << "model active " << name << "\n";
}

void ConfigurationsOff(Session&, const std::string&) {
    hostsim::Variants().switchOff();
    std::cout << "model configurations-off\n";
}

// Each step needs the tag from the one before: the part, then a component of it, then the device
// for that occurrence. The session keeps only the latest device and part, so a second "model
// device" redirects the later option instructions to the new pair.
void Device(Session& s, const std::string&) {
    Velt::Assy::Part* part = Velt::host::CreatePart("connector");
    const tag_t occurrence = Velt::host::CreateComponent(part->Tag(), NULL_TAG, {})->Tag();
    s.device = hostsim::Variants().connectorDevice(occurrence);
    s.devicePart = part->Tag();
    std::cout << "model device: #" << s.device << " for occurrence #" << occurrence << " of part #"
              << s.devicePart << "\n";
}

// Shared by the two option instructions: the word itself chooses the target and also appears in
// the messages.
void OptionOn(Session& s, const std::string& what, const std::string& rest) {
    std::istringstream parts(rest);
    std::string name, values;
    parts >> name;
    // The first word is the name and the whole rest of the line the values, so "size 10 20" gives
    // "size" and, once trimmed, "10 20". Values may be empty; the name may not.
    std::getline(parts, values);
    const tag_t target = what == "device-option" ? s.device : s.devicePart;
    // Both tags start as NULL_TAG, so this also stops an option given before any "model device".
    if (name.empty() || target == NULL_TAG)
        throw SessionError{s.line, "model " + what + " needs a device made before and a name"};
    std::cout << "model " << what << " " << name << ": #"
              << hostsim::Variants().option(name, Trim(values), target) << " on #" << target << "\n";
}

// The instruction table holds plain function pointers taking a session and the rest of the line,
// so each word needs its own function to supply the extra argument.
void DeviceOption(Session& s, const std::string& rest) { OptionOn(s, "device-option", rest); }
void PartOption(Session& s, const std::string& rest) { OptionOn(s, "part-option", rest); }

// The work part's rules and configurations and what its configuration manager holds.
void PrintVariants(Session&, const std::string&) {
    // One object serves the whole listing, from the data root to the activations.
    hostsim::Variants variants;
    auto& root = variants.dataRoot();
    int count = 0;
    Routing::Electrical::VariantRule** rules = nullptr;
    root.AskAllVariantRules(&count, &rules);
    std::cout << "variants\n";
    for (int i = 0; i < count; ++i)
        std::cout << "  rule #" << OM_ask_object_tag(rules[i]) << " " << rules[i]->GetName().str() << ": "
                  << rules[i]->GetVariantOptionName().str() << " = "
                  << rules[i]->GetVariantOptionValue().str() << "\n";
    // The array is released before the next query, which reuses count for the configurations.
    SM_free(rules);
    Routing::Electrical::VariantConfiguration** configurations = nullptr;
    root.AskAllVariantConfigurations(&count, &configurations);
    for (int i = 0; i < count; ++i) {
        std::cout << "  configuration #" << OM_ask_object_tag(configurations[i]) << " "
                  << configurations[i]->GetName().str() << ":";
        // A configuration's rules are printed by name on its own line; one without rules ends at
        // the colon.
        for (auto* rule : configurations[i]->GetVariantRules())
            std::cout << " " << rule->GetName().str();
        std::cout << "\n";
    }
    SM_free(configurations);
    std::cout << "  configurations " << (variants.offState() ? "off" : "on") << ", active #"
              << variants.active() << "\n";
    // Lists what the manager was told, in the order held. An activation prints as "told: activate
    // #12, routing", a switch-off has no tag, and "none active" stands alone because the routing
    // flag is printed only for the other two kinds.
    for (const auto& told : variants.activations()) {
        using Kind = Routing::Electrical::VariantActivation::Kind;
        std::cout << "  told: "
                  << (told.kind == Kind::Activate    ? "activate #" + std::to_string(told.configuration)
                      : told.kind == Kind::SwitchOff ? std::string("switch off")
                                                     : std::string("none active"));
        if (told.kind != Kind::NoneActive)
            std::cout << (told.route ? ", routing" : ", not routing");
        std::cout << "\n";
    }
}

} // namespace

const std::vector<Instruction>& VariantInstructions() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid. A new "model" word needs a row here to be dispatched and to appear in the usage text.
    static const std::vector<Instruction> instructions = {
        {Topic::Model, "model", "data-root", "model data-root",
         "gives the work part its electrical data (rules, configurations and their manager)", DataRoot},
        {Topic::Model, "model", "rule", "model rule NAME OPTION VALUE",
         "makes a variant rule of the work part's data and prints its tag", Rule},
        {Topic::Model, "model", "configuration", "model configuration NAME [RULE...]",
         "makes a variant configuration of the named rules", Configuration},
        {Topic::Model, "model", "active", "model active NAME", "makes the named configuration the active one",
         Active},
        {Topic::Model, "model", "configurations-off", "model configurations-off",
         "switches the work part's variant configurations off", ConfigurationsOff},
        {Topic::Model, "model", "device", "model device",
         "makes a connector device standing for a new component of a new loaded part (\"command CLASS on "
         "device\" opens on it)",
         Device},
        {Topic::Model, "model", "device-option", "model device-option NAME VALUES",
         "gives the last device the variant option", DeviceOption},
        {Topic::Model, "model", "part-option", "model part-option NAME VALUES",
         "gives the part of the last device's component the variant option", PartOption},
        {Topic::Output, "variants", nullptr, "variants",
         "prints the work part's rules, configurations, the active one and what its configuration manager "
         "was "
         "told",
         PrintVariants},
    };
    return instructions;
}

} // namespace voxa_shell
