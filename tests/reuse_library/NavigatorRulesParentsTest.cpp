// What the rules of the part-library navigator and of the specifications palette answer when the
// navigator framework asks for the parents of an object of theirs: none, written into the
// caller's count and array whatever they held before.
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"

#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace Velt;

namespace {

struct RulesCase {
    std::string name;
    std::function<void()> registerRules;
    std::function<bool(ToolingUI::KRUNAVRules*)> isTheirs;
};
void PrintTo(const RulesCase& rulesCase, std::ostream* out) { *out << rulesCase.name; }

struct NavigatorRulesParents : ::testing::TestWithParam<RulesCase> {
    hostsim::Host host;

    ToolingUI::KRUNAVRules* Rules() {
        for (ToolingUI::KRUNAVRules* rules : host.navigator().current()->AskRuleList()->Rules()) {
            if (GetParam().isTheirs(rules))
                return rules;
        }
        ADD_FAILURE() << "no " << GetParam().name << " rules";
        return nullptr;
    }
};

} // namespace

TEST_P(NavigatorRulesParents, AnObjectHasNoParentsWhateverTheCallerHeldBefore) {
    GetParam().registerRules();
    host.navigator().open({});
    ToolingUI::KRUNAVRules* rules = Rules();
    ASSERT_NE(rules, nullptr);
    OM::Object* root = host.navigator().node(host.navigator().roots().front())->AskObject();
    // The caller's count and array hold something stale: both must come back as no parents.
    OM::Object* stale[1] = {root};
    int count = 5;
    OM::Object** objects = stale;
    rules->AskParentObjects(host.navigator().current(), root, &count, &objects);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(objects, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    BothPalettes, NavigatorRulesParents,
    ::testing::Values(RulesCase{"PartLibrary", [] { RoutingUI::ReuseRules::RegisterRulesWithKRUNAV(); },
                                [](ToolingUI::KRUNAVRules* r) {
                                    return dynamic_cast<RoutingUI::ReuseRules*>(r) != nullptr;
                                }},
                      RulesCase{"Specifications",
                                [] { RoutingUI::ReuseSpecificationRules::RegisterRulesWithKRUNAV(); },
                                [](ToolingUI::KRUNAVRules* r) {
                                    return dynamic_cast<RoutingUI::ReuseSpecificationRules*>(r) != nullptr;
                                }}),
    [](const ::testing::TestParamInfo<RulesCase>& param) { return param.param.name; });
