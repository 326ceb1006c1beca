// Host arrays of tags, unique node names over a tree list, the diagnostics panel and the
// individually-positioned warning.
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "ui/TreeList.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {
// GoogleTest builds this fixture anew for each test, and the allocation counts, messages and
// diagnostics that the tests assert are read back through its host. The totals are compared as
// they stand, with no starting value subtracted.
struct SharedUtilities : ::testing::Test {
    hostsim::Host host;
};
} // namespace

TEST_F(SharedUtilities, TagSetsAndVectorsBecomeHostArraysTheCallerFrees) {
    // The count starts at -1 and the pointer at address 1, values no correct result could have, so
    // the checks hold only if the call writes both outputs.
    int count = -1;
    tag_t* array = reinterpret_cast<tag_t*>(0x1);
    RoutingUI::CopyTagSetToArray({30, 10, 20}, &count, &array);
    ASSERT_EQ(count, 3);
    EXPECT_EQ((std::vector<tag_t>(array, array + 3)), (std::vector<tag_t>{10, 20, 30})) << "ascending";
    EXPECT_EQ(host.memory().outstanding(), 1u);
    SM_free(array);

    // The repeated 30 tells the two functions apart: a set would collapse and sort this input to
    // 10, 30, while the vector's three entries must come back as given.
    RoutingUI::CopyTagVectorToArray({30, 10, 30}, &count, &array);
    ASSERT_EQ(count, 3);
    EXPECT_EQ((std::vector<tag_t>(array, array + 3)), (std::vector<tag_t>{30, 10, 30})) << "in vector order";
    SM_free(array);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_EQ(host.memory().badFrees(), 0u) << "the arrays come from the allocator SM_free releases";
}

TEST_F(SharedUtilities, EmptyTagCollectionsAllocateNothing) {
    int count = -1;
    tag_t* array = reinterpret_cast<tag_t*>(0x1);
    RoutingUI::CopyTagSetToArray({}, &count, &array);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    // Both outputs are spoiled again, since the 0 and null left by the set call would let a vector
    // call that wrote nothing pass.
    count = -1;
    array = reinterpret_cast<tag_t*>(0x1);
    RoutingUI::CopyTagVectorToArray({}, &count, &array);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_EQ(host.memory().outstandingBytes(), 0u);
}

TEST_F(SharedUtilities, DiagnosticsGoToTheRoutingPanelWithTheirType) {
    // The leading ##27 is in the input but not in the message shown, which is checked below
    // without it.
    RoutingUI::LogRouteDiagnostic(UString("##27Segment has no stock"));
    RoutingUI::LogRouteDiagnosticType2(UString("Port is not aligned"));
    const auto& diagnostics = host.globalUi().diagnostics();
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[0].type, 1);
    EXPECT_EQ(diagnostics[1].type, 2);
    for (const auto& d : diagnostics) {
        EXPECT_EQ(d.context, 0);
        EXPECT_EQ(d.ownerToken, 18);
        EXPECT_EQ(d.displayData, 0u);
    }
    EXPECT_EQ(host.messages().shown(),
              (std::vector<std::string>{"Segment has no stock", "Port is not aligned"}));
}

TEST_F(SharedUtilities, UniqueNodeNamesAvoidEveryRowOfTheTree) {
    TL_tree_list tree;
    const TL_item configs = tree.AddItem({UString("Config0000"), UString("first")});
    tree.AddItem({UString("Config0002")}, configs);
    tree.AddItem({UString("Option0000")});
    tree.AddItem({UString("Other"), UString("Config0001")}); // only the first column counts
    // Config0003 is expected although no first column holds the exact text Config0001: this row
    // differs from it by case alone, and 0000 and 0002 are taken, the latter by a child row.
    tree.AddItem({UString("config0001")}, configs);
    struct Case {
        const char* prefix;
        const char* pattern;
        // The size counts the terminating zero: Config0000 has 10 characters, so 11, and Rule0000
        // has 8, so 9.
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {"Config", "Config0000", 11, "Config0003"},
        {"Option", "Option0000", 11, "Option0001"},
        {"Rule", "Rule0000", 9, "Rule0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        char buffer[16];
        // The buffer goes in with the pattern and comes out with the name. Rule0000 is free in
        // this tree, so it comes back unchanged with a true result.
        std::snprintf(buffer, sizeof buffer, "%s", c.pattern);
        EXPECT_TRUE(RoutingUI::MakeUniqueNodeName(&tree, c.prefix, c.size, buffer));
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(SharedUtilities, NoUniqueNodeNameWhenEveryFittingNameIsTaken) {
    // Names of four digits fill the buffer of 9; with all of them taken none fits.
    TL_tree_list tree;
    for (int n = 0; n <= 9999; ++n) {
        char name[16];
        // Rule9999 is the last name that fits: Rule10000 would need 10 bytes with its terminator,
        // one more than the 9 passed below.
        std::snprintf(name, sizeof name, "Rule%04d", n);
        tree.AddItem({UString(name)});
    }
    char buffer[9] = "Rule0000";
    EXPECT_FALSE(RoutingUI::MakeUniqueNodeName(&tree, "Rule", 9, buffer));
    EXPECT_STREQ(buffer, "Rule0000") << "the buffer is left as it was";
}

TEST_F(SharedUtilities, IndividuallyPositionedWarningText) {
    RoutingUI::WarnIndividuallyPositioned();
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].kind, "display");
    EXPECT_EQ(host.messages().all()[0].title, "") << "display flag 0";
    EXPECT_EQ(
        host.messages().all()[0].shown,
        "Selected object is in an Individually Positioned component.  This will cause inconsistent update "
        "behavior.  Change the component arrangement positioning to Same Position in All.");
}
