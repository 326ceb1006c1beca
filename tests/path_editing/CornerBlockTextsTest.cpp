// The corner-type block's "Corner" group as its owner opens it: the members in the order the
// layout names them, the titles and icons of each, the texts of the type and method options,
// and the setting of the "Number of Miters" field.
#include "CornerBlockOwner.hpp"
#include "RoutingUI_CornerTypeUI.hpp"
#include "control/hostsim.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::CornerTypeUI;
using RoutingUI::Testing::RunCornerBlock;

namespace {

// The text comes back through the out parameter and the call's own result is not looked at. If the
// ask leaves value untouched, the answer is an empty string, which matches no expected text in
// this file.
std::string Text(UICOMP* block, const char* property) {
    UString value;
    UI::FW::AskStringProperty(block, property, &value);
    return value.str();
}

// A block that is not an enumeration makes the cast yield null. The loop condition tests list
// before asking for the count, so such a block gives an empty vector and the comparison in the
// test fails instead of dereferencing null.
std::vector<std::string> Options(UICOMP* block) {
    std::vector<std::string> texts;
    auto* list = dynamic_cast<UICOMP_enum*>(block);
    for (int i = 0; list && i < list->ask_num_options(); ++i)
        texts.push_back(list->ask_option(i).str());
    return texts;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own host.
struct CornerBlockTexts : ::testing::Test {
    hostsim::Host host;
};

TEST_F(CornerBlockTexts, TheCornerGroupHoldsItsMembersInLayoutOrder) {
    RunCornerBlock(host, {}, [&](hostsim::Dialog&, CornerTypeUI& c) {
        // The vector holds block pointers, so the comparison checks identity, order and count at
        // once: a swapped, missing or additional member fails it. The radius range and the bend
        // radius table appear here but have no row in the title test below.
        const std::vector<UICOMP*> expected = {c.GetRouteCornerTypeOptions(),
                                               c.GetRouteCornerBendOptions(),
                                               c.GetRouteCornerRadius(),
                                               c.GetValidRadiusRange(),
                                               c.GetRouteCornerRatioToDiameter(),
                                               c.GetRouteCornerElbowLabel(),
                                               c.GetRouteCornerSpecifyElbow(),
                                               c.GetRouteCornerRequireLinearSolution(),
                                               c.GetRouteCornerAlternativeSolution(),
                                               c.GetRouteCornerBendRadiusTable(),
                                               c.GetRouteCornerImportBendRadiusTable(),
                                               c.GetRouteCornerBendRadiusTableInfo(),
                                               c.GetRouteCornerNumberOfMiters()};
        EXPECT_EQ(c.GetRouteCorner()->ask_members(), expected);
    });
}

TEST_F(CornerBlockTexts, EachMemberCarriesItsTitleAndIcon) {
    // The empty braces give a default run: retain flags off, no corner preference applied and a
    // null builder.
    RunCornerBlock(host, {}, [&](hostsim::Dialog&, CornerTypeUI& c) {
        struct Case {
            UICOMP* block;
            const char* property;
            const char* text;
        };
        // One row checks one property, so a block with both a title and an icon takes two rows, as
        // Specify Elbow does.
        const Case cases[] = {
            {c.GetRouteCorner(), "Title", "Corner"},
            {c.GetRouteCornerTypeOptions(), "Title", "Corner Type"},
            {c.GetRouteCornerBendOptions(), "Title", "Method"},
            {c.GetRouteCornerRadius(), "Title", "Radius"},
            {c.GetRouteCornerRatioToDiameter(), "Title", "Ratio"},
            {c.GetRouteCornerElbowLabel(), "Title", "Elbow:"},
            {c.GetRouteCornerSpecifyElbow(), "Title", "Specify Elbow"},
            {c.GetRouteCornerSpecifyElbow(), "Icon", "rt_cut_elbow"},
            {c.GetRouteCornerRequireLinearSolution(), "Title", "Create Linear Segments between Arcs"},
            {c.GetRouteCornerAlternativeSolution(), "Title", "Alternate Solution"},
            {c.GetRouteCornerAlternativeSolution(), "Icon", "cycle_solutions_lc"},
            {c.GetRouteCornerImportBendRadiusTable(), "Title", "Import Bend Radius Table"},
            {c.GetRouteCornerImportBendRadiusTable(), "Icon", "import_spreadsheet"},
            {c.GetRouteCornerBendRadiusTableInfo(), "Title", "Bend Radius Info"},
            {c.GetRouteCornerBendRadiusTableInfo(), "Icon", "information_lc"},
            {c.GetRouteCornerNumberOfMiters(), "Title", "Number of Miters"},
        };
        // EXPECT_EQ lets the loop go on after a mismatch. All rows share this one source line, so
        // the streamed property and expected text tell which row failed.
        for (const Case& k : cases)
            EXPECT_EQ(Text(k.block, k.property), k.text) << k.property << " " << k.text;
        // Position counts as well as wording, because Options collects the texts by index from 0:
        // "Bend" must be option 2 and "Mitered Bend" option 8. An option inserted in the middle
        // shifts those after it and fails here.
        EXPECT_EQ(Options(c.GetRouteCornerTypeOptions()),
                  (std::vector<std::string>{"None", "Miter", "Bend", "S-Bend", "S-Elbow", "U-Bend", "U-Elbow",
                                            "Cope", "Mitered Bend"}));
        EXPECT_EQ(Options(c.GetRouteCornerBendOptions()),
                  (std::vector<std::string>{"Radius", "Ratio to Diameter", "Bend Radius Table"}));
        EXPECT_EQ(c.GetRouteCornerNumberOfMiters()->ask_setting(), 0);
    });
}

} // namespace
