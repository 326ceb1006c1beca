// The host's electrical variant data: the data roots of the work part and of the session, their
// options, rules and configurations, the configuration manager, and connector devices.
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "control/variants_control.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/VariantConditions.hpp"
#include "routing/Variants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::Routing::Electrical;

namespace {

class VariantsHostTest : public ::testing::Test {
protected:
    // The names a data-root query answers, in order; the array is freed.
    template <class T, class Ask> std::vector<std::string> Names(Ask ask) {
        // The names are copied out before the array is freed. Only the array belongs to the
        // caller; the objects it points to are still used by the tests afterwards. A count left at
        // -1 gives an empty list, as the loop does not run.
        int count = -1;
        T** all = nullptr;
        ask(&count, &all);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(all[i]->GetName().str());
        SM_free(all);
        return names;
    }
    // The three wrappers differ only in the element type and the query. T has to be named by the
    // caller, because it cannot be deduced from the lambda.
    std::vector<std::string> Options(ElectricalDataRoot* root) {
        return Names<VariantOption>([&](int* n, VariantOption*** a) { root->AskAllVariantOptions(n, a); });
    }
    std::vector<std::string> Rules(ElectricalDataRoot* root) {
        return Names<VariantRule>([&](int* n, VariantRule*** a) { root->AskAllVariantRules(n, a); });
    }
    std::vector<std::string> Configurations(ElectricalDataRoot* root) {
        return Names<VariantConfiguration>(
            [&](int* n, VariantConfiguration*** a) { root->AskAllVariantConfigurations(n, a); });
    }

    // The host is declared first, so it exists before the variants are made and outlives them.
    hostsim::Host host;
    hostsim::Variants variants;
};

// The fixture's variants member alone gives the work part no data root; that takes a call of
// dataRoot(), which this test leaves out. The factories then answer null instead of making an
// object without an owner.
TEST_F(VariantsHostTest, WithoutElectricalDataThereIsNoCurrentDataRootAndNothingIsMade) {
    EXPECT_EQ(ELEC_get_data_root_p(), nullptr);
    EXPECT_EQ(VariantRuleFactory::Create(UString("r"), UString("a"), UString("1")), nullptr);
    EXPECT_EQ(VariantConfigurationFactory::Create(UString("c")), nullptr);
    // The session's data root is always there.
    ASSERT_NE(ELEC_ask_data_root_p(NULL_TAG), nullptr);
    // The refused rule above has not ended up in the session's data root either.
    EXPECT_TRUE(Rules(ELEC_ask_data_root_p(NULL_TAG)).empty());
}

TEST_F(VariantsHostTest, FactoriesMakeRulesAndConfigurationsOfTheCurrentDataRoot) {
    variants.dataRoot();
    ElectricalDataRoot* root = ELEC_get_data_root_p();
    ASSERT_NE(root, nullptr);
    // Asking by the tag of the work part and asking for the current root must lead to the same
    // object, not to two equal ones.
    EXPECT_EQ(ELEC_ask_data_root_p(CONTEXT_ask_work_part()), root);
    VariantRule* a = VariantRuleFactory::Create(UString("Ra"), UString("Colour"), UString("red"));
    VariantRule* b = VariantRuleFactory::Create(UString("Rb"), UString("Size"), UString("M"));
    VariantConfiguration* c = VariantConfigurationFactory::Create(UString("Config"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Rules(root), (std::vector<std::string>{"Ra", "Rb"}));
    EXPECT_EQ(Configurations(root), (std::vector<std::string>{"Config"}));
    // The rules are added in the reverse of the order they were made in, so the expected {b, a}
    // shows that a configuration keeps the order of adding, while the data root lists by creation.
    c->AddVariantRule(b);
    c->AddVariantRule(a);
    EXPECT_EQ(c->GetVariantRules(), (std::vector<VariantRule*>{b, a}));
    // A deleted rule leaves the data root and every configuration that held it.
    UPDATE_log_object_to_delete(OM_ask_object_tag(b));
    // Logging only marks the rule for deletion, and the update carries it out. The pointer b must
    // not be used after this.
    UPDATE_do_update();
    EXPECT_EQ(Rules(root), (std::vector<std::string>{"Ra"}));
    EXPECT_EQ(c->GetVariantRules(), (std::vector<VariantRule*>{a}));
    c->RemoveAllVariantRules();
    EXPECT_TRUE(c->GetVariantRules().empty());
    // The two adds and the removal of all rules make three writes. The rule that dropped out
    // through its deletion is not counted.
    EXPECT_EQ(c->RuleWrites(), 3);
}

TEST_F(VariantsHostTest, TheManagerReadsBackWhatItWasTold) {
    variants.dataRoot();
    VariantConfigurationManager* manager = ELEC_get_data_root_p()->GetVariantConfigurationManager();
    ASSERT_NE(manager, nullptr);
    // The host answers a tag, while the manager works with pointers, so the tag is resolved once
    // here.
    auto* first = static_cast<VariantConfiguration*>(OM::ObjectOfTag(variants.configuration("First")));
    EXPECT_EQ(manager->GetConfigurationsOffState(), 0);
    EXPECT_EQ(manager->GetActiveVariantConfiguration(), nullptr);
    manager->ActivateVariantConfiguration(first, false);
    EXPECT_EQ(manager->GetActiveVariantConfiguration(), first);
    manager->SetNoActiveVariantConfiguration();
    EXPECT_EQ(manager->GetActiveVariantConfiguration(), nullptr);
    // Having no active configuration is not the same as having configurations switched off: only
    // the second sets the off state to 1, as seen below.
    EXPECT_EQ(manager->GetConfigurationsOffState(), 0);
    manager->ActivateVariantConfiguration(first, true);
    manager->SwitchOffVariantConfigurations(true);
    // Switching off also clears the active configuration, although the one activated just before
    // was never deactivated by itself.
    EXPECT_EQ(manager->GetConfigurationsOffState(), 1);
    EXPECT_EQ(manager->GetActiveVariantConfiguration(), nullptr);
    using Kind = VariantActivation::Kind;
    const auto told = variants.activations();
    // Only the calls that change something are recorded: activate, none active, activate, switch
    // off. The reads in between add nothing.
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0].kind, Kind::Activate);
    EXPECT_FALSE(told[0].route);
    EXPECT_EQ(told[1].kind, Kind::NoneActive);
    EXPECT_EQ(told[2].configuration, OM_ask_object_tag(first));
    EXPECT_EQ(told[3].kind, Kind::SwitchOff);
    EXPECT_TRUE(told[3].route);
    // An active configuration that is deleted is active no more.
    variants.activate(OM_ask_object_tag(first));
    EXPECT_EQ(manager->GetActiveVariantConfiguration(), first);
    UPDATE_log_object_to_delete(OM_ask_object_tag(first));
    UPDATE_do_update();
    EXPECT_EQ(manager->GetActiveVariantConfiguration(), nullptr);
}

// The third argument of option() decides which roots list it. The control point and the device lie
// in the work part, so its root answers Colour and Pins; Plating sits on the connector part itself
// and is seen only through the session's root.
TEST_F(VariantsHostTest, TheSessionDataRootAnswersTheOptionsOfEveryPartAndAPartsOwnRootOnlyItsOwn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    variants.dataRoot();
    const tag_t part = host.model().part("connector");
    const tag_t component = host.model().component(part);
    const tag_t device = variants.connectorDevice(component);
    variants.option("Colour", "red, blue", path.controlPoint(0));
    variants.option("Pins", "2,4", device);
    variants.option("Plating", "gold", part);
    EXPECT_EQ(Options(ELEC_get_data_root_p()), (std::vector<std::string>{"Colour", "Pins"}));
    EXPECT_EQ(Options(ELEC_ask_data_root_p(NULL_TAG)),
              (std::vector<std::string>{"Colour", "Pins", "Plating"}));
    // An option on a part does not give that part a data root of its own.
    EXPECT_EQ(ELEC_ask_data_root_p(part), nullptr);

    // The device stands for a loaded component; its part is of the part class.
    auto* connector = dynamic_cast<ConnectorDevice*>(OM::ObjectOfTag(device));
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->GetZkEquivalent(), component);
    EXPECT_TRUE(OCC_is_part_occurrence(component));
    EXPECT_FALSE(OCC_is_part_occurrence(path.controlPoint(0)));
    EXPECT_TRUE(OCC_is_part_of_part_occ_loaded(component));
    // The component stays where it is and only its part is unloaded, so the same query changes its
    // answer from true to false.
    host.model().setLoaded(part, false);
    EXPECT_FALSE(OCC_is_part_of_part_occ_loaded(component));
    EXPECT_TRUE(OM::IsSubClass(OM::ObjectOfTag(part)->ClassId(), RM_partClassId()));
    EXPECT_FALSE(OM::IsSubClass(OM::ObjectOfTag(device)->ClassId(), RM_partClassId()));
    EXPECT_FALSE(OM::IsSubClass(OM::ObjectOfTag(path.controlPoint(0))->ClassId(), RM_partClassId()));

    std::set<UString> values;
    // The text splits at the commas into " M ", "L", an empty piece and "M". Blanks around a value
    // are trimmed, the empty piece is dropped and the set merges the two M, which leaves L and M.
    static_cast<VariantOption*>(OM::ObjectOfTag(variants.option("Size", " M ,L,,M", device)))
        ->AddValuesToSet(values);
    EXPECT_EQ(values, (std::set<UString>{UString("L"), UString("M")}));
}

TEST_F(VariantsHostTest, AConditionalGroupOwnsWhatItHoldsAndAnotherGroupsAddTakesNothingFromIt) {
    VariantConditionalGroup* first = VariantConditionalGroupFactory::Create();
    VariantConditionalGroup* second = VariantConditionalGroupFactory::Create();
    VariantOptionConditional* comparison =
        VariantOptionConditionalFactory::Create(UString("a"), 0, UString("1"));
    first->AddConditional(comparison, 1);
    second->AddConditional(comparison, 0);
    EXPECT_EQ(first->GetConditionals(), std::vector<VariantConditional*>{comparison});
    // Each conditional has its connective at the same index, so the two lists must stay equally
    // long.
    EXPECT_EQ(first->GetConnectives(), std::vector<int>{1});
    EXPECT_EQ(second->GetConditionals(), std::vector<VariantConditional*>{comparison});
    EXPECT_EQ(comparison->GetGroup(), second) << "the group that took it last";
    // The tag is taken while the object still exists. Once it is deleted its pointer may not be
    // touched, but the tag can still be looked up and then answers null.
    const tag_t held = OM_ask_object_tag(comparison);
    OM_delete_object(OM_ask_object_tag(first));
    EXPECT_EQ(TAG_ask_pointer_of_tag(held), nullptr) << "deleted with the first group";
    // The second group keeps the slot and finds null in it, so code that walks the conditionals
    // has to expect null entries.
    EXPECT_EQ(second->GetConditionals(), std::vector<VariantConditional*>{nullptr});
    // Removing a group's conditionals deletes them; a group never holds itself or a holder.
    VariantOptionConditional* other = VariantOptionConditionalFactory::Create(UString("b"), 0, UString("2"));
    VariantConditionalGroup* nested = VariantConditionalGroupFactory::Create();
    nested->AddConditional(other, 0);
    second->AddConditional(nested, 1);
    // The second group already holds the nested one, so this add would close a ring in which each
    // group owns the other.
    EXPECT_THROW(nested->AddConditional(second, 0), Error::Exception);
    EXPECT_THROW(nested->AddConditional(nested, 0), Error::Exception);
    const tag_t otherTag = OM_ask_object_tag(other);
    // The list now has the null slot and the nested group. The null must be passed over, and
    // deleting the nested group takes the comparison inside it along, two levels down.
    second->RemoveAllConditionals();
    EXPECT_TRUE(second->GetConditionals().empty());
    EXPECT_EQ(TAG_ask_pointer_of_tag(otherTag), nullptr);
    // The second group is the only one left to delete: the first was deleted above and the nested
    // one went with the removal.
    OM_delete_object(OM_ask_object_tag(second));
}

} // namespace
