// Variant Configurations as the host runs it on the work part's electrical data: configurations
// with their rules as child rows and a check box for the active one, the data's rules listed
// below and added to the selected configuration, variant configurations switched on and off, and
// OK and Apply writing names and rule lists back and telling the configuration manager.
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/variants_control.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/TreeRows.hpp"
#include "om/OM.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::Electrical::VariantActivation;
using Routing::Electrical::VariantConfiguration;

namespace {

using fixtures::MenuShown;
using fixtures::RowAt;

// Names the dialog both for Run and for the opening check at the end. The error expected there
// spells it RoutingUI_VariantConfigurations, so the two strings are not interchangeable.
constexpr const char* kConfigurations = "Velt::RoutingUI::VariantConfigurations";
using Rows = std::vector<std::vector<std::string>>;

// Shared ground for the dialog tests: a test prepares the model through variants, Run opens the
// dialog and hands both trees to a callback, and the Press that callback returns closes it. Checks
// inside the callback read the rows with Texts; checks after Run read what was written with Model
// and what was told with activations. GoogleTest builds a new fixture for each test, so the model
// starts afresh, but the tree size and the route flag the dialog remembers outlive it.
struct VariantConfigurationsTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Variants variants;
    tag_t red = NULL_TAG, blue = NULL_TAG, small = NULL_TAG;
    tag_t first = NULL_TAG, second = NULL_TAG;

    // Second gets its rules as Small, Blue on purpose out of alphabetical order. The tree shows
    // them as Blue, Small while the model keeps Small, Blue, so a test can tell a sorted display
    // from a rewritten list.
    VariantConfigurationsTest() {
        red = variants.rule("Red", "Colour", "red");
        blue = variants.rule("Blue", "Colour", "blue");
        small = variants.rule("Small", "Size", "S");
        first = variants.configuration("First", {red});
        second = variants.configuration("Second", {small, blue});
    }

    // Gives null when the tag's object is not a configuration, and the callers dereference the
    // result at once, so pass only tags of live configurations.
    static VariantConfiguration* Configuration(tag_t tag) {
        return dynamic_cast<VariantConfiguration*>(OM::ObjectOfTag(tag));
    }
    // The work part's configurations as the model holds them: name, then its rules' names.
    Rows Model() const {
        // Reads the data root afresh on each call, so a call inside a running dialog shows what
        // has reached the model so far, not what the rows say.
        int count = 0;
        VariantConfiguration** all = nullptr;
        ELEC_get_data_root_p()->AskAllVariantConfigurations(&count, &all);
        Rows rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({all[i]->GetName().str()});
            for (auto* rule : all[i]->GetVariantRules())
                rows.back().push_back(rule->GetName().str());
        }
        // Frees the array alone; the configurations it points to belong to the model. The names
        // were copied into strings before this.
        SM_free(all);
        return rows;
    }
    // Each row: its state image (configurations) or "-" (rule rows, indented), then its texts.
    static Rows Texts(const TL_tree_list* tree) {
        // Walks parents and children in one flat sequence, so indexes into the result match RowAt.
        // With the fixture's data, 0 is First, 1 its Red, 2 Second, 3 Blue and 4 Small.
        Rows rows;
        for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item)) {
            const bool child = tree->AskParentItem(item) != TL_NULL_ITEM;
            // A checked configuration named Second becomes "2 Second" and an unchecked one "1
            // Second"; image 0 means no check box, as in the lower tree. Configuration rows give
            // one text, rule rows give three, so a wrong nesting also shows up as a wrong row
            // length.
            rows.push_back({child ? "  " + tree->AskItemText(item, 0).str()
                                  : std::to_string(tree->AskStateImage(item, TL_STATE_IMAGE_MASK)) + " " +
                                        tree->AskItemText(item, 0).str()});
            if (child) {
                rows.back().push_back(tree->AskItemText(item, 1).str());
                rows.back().push_back(tree->AskItemText(item, 2).str());
            }
        }
        return rows;
    }
    // Returns after the dialog has closed, so a test can compare the model straight after it.
    // Callbacks may capture locals of the test by reference for the same reason.
    void Run(const fixtures::TwoTreesActions& actions) {
        fixtures::RunWithTwoTrees(host, kConfigurations, "m_variantConfigurationsTreeControl",
                                  "m_availableVariantRulesTreeControl", actions);
    }
};

TEST_F(VariantConfigurationsTest, LoadsConfigurationsWithTheirRulesTheActiveOneCheckedAndEveryRule) {
    // Activated in the model before the dialog opens, so the check mark on Second comes from
    // loading and not from a click.
    variants.activate(second);
    Run([](hostsim::Dialog& dialog, TL_tree_list* upper, TL_tree_list* lower) -> hostsim::Press {
        EXPECT_EQ(Texts(upper), (Rows{{"1 First"},
                                      {"  Red", "Colour", "red"},
                                      {"2 Second"},
                                      {"  Blue", "Colour", "blue"},
                                      {"  Small", "Size", "S"}}));
        EXPECT_EQ(Texts(lower), (Rows{{"0 Blue"}, {"0 Red"}, {"0 Small"}})) << "every rule, no check boxes";
        // The lower tree is read by column here because Texts gives a single text for a row
        // without a parent. Blue is first in sorted order, hence Colour and blue.
        EXPECT_EQ(lower->AskItemText(lower->AskFirstItem(), 1).str(), "Colour");
        EXPECT_EQ(lower->AskItemText(lower->AskFirstItem(), 2).str(), "blue");
        EXPECT_FALSE(lower->BeginLabelEdit({lower->AskFirstItem(), 0}));
        EXPECT_FALSE(upper->BeginLabelEdit({RowAt(upper, 1), 0})) << "rule rows are not edited";
        EXPECT_STREQ(upper->AskApplication()->AskIdentifier(), "VARCONFIG");
        EXPECT_EQ(upper->AskColumns().size(), 3u);
        EXPECT_EQ(upper->AskColumns().at(0).width, 160);
        EXPECT_EQ(upper->AskColumns().at(1).title.str(), "Option");
        EXPECT_EQ(lower->AskColumns().at(2).width, 120);
        EXPECT_EQ(lower->AskTreeAttributes().mask, 0x23u);
        EXPECT_TRUE(
            dynamic_cast<UICOMP_toggle&>(dialog.child("m_enableConfigurations").component()).ask_value());
        // Expects the route flag on, which holds because the test that applies it switched off
        // puts it back before it ends.
        EXPECT_TRUE(dynamic_cast<UICOMP_toggle&>(dialog.child("m_enableAutoRoute").component()).ask_value());
        EXPECT_TRUE(dialog.child("m_enableAutoRoute").component().ask_visibility());
        EXPECT_FALSE(dialog.child("m_previewVariantConfiguration").component().ask_visibility());
        EXPECT_FALSE(dialog.child("m_previewVariantConfiguration").component().ask_sensitivity());
        EXPECT_EQ(dialog.component().ask_title().str(), "Variant Configurations");
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantConfigurationsTest, OpenedWhileConfigurationsAreOffTheTreesAreGreyed) {
    // Sets the off state in the model before opening, which covers the loading path. The test that
    // switches configurations off by the toggle covers the same greying while the dialog is open.
    variants.switchOff();
    Run([](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
        EXPECT_FALSE(
            dynamic_cast<UICOMP_toggle&>(dialog.child("m_enableConfigurations").component()).ask_value());
        EXPECT_FALSE(dialog.child("m_variantConfigurationsTreeControl").component().ask_sensitivity());
        EXPECT_FALSE(dialog.child("m_availableVariantRulesTreeControl").component().ask_sensitivity());
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantConfigurationsTest, CheckBoxesKeepAtMostOneConfigurationChecked) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* upper, TL_tree_list*) -> hostsim::Press {
        // The row handles are taken once and used again after the clicks and after the apply, so
        // this also relies on an apply leaving the rows in place.
        const TL_item firstRow = RowAt(upper, 0);
        const TL_item secondRow = RowAt(upper, 2);
        struct Step {
            TL_item clicked;
            int first, second;
        };
        // The steps build on one another. Checking First gives 2 and 1, checking Second moves the
        // mark to give 1 and 2, and clicking Second again clears it to give 1 and 1, so unlike a
        // radio group the boxes may end with none checked.
        for (const Step& step : {Step{firstRow, 2, 1}, Step{secondRow, 1, 2}, Step{secondRow, 1, 1}}) {
            upper->ClickStateImage(step.clicked);
            EXPECT_EQ(upper->AskStateImage(firstRow, TL_STATE_IMAGE_MASK), step.first);
            EXPECT_EQ(upper->AskStateImage(secondRow, TL_STATE_IMAGE_MASK), step.second);
        }
        // None checked, configurations on: none is left active.
        dialog.apply();
        EXPECT_EQ(variants.activations().back().kind, VariantActivation::Kind::NoneActive);
        // Checks Second again after the apply that left none active, so the OK has a real change
        // to tell the manager about.
        upper->ClickStateImage(secondRow);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(variants.active(), second);
    EXPECT_EQ(variants.activations().back().kind, VariantActivation::Kind::Activate);
    // The route toggle was not touched in this test, so the activation carries the flag the dialog
    // opened with.
    EXPECT_TRUE(variants.activations().back().route);
}

TEST_F(VariantConfigurationsTest, SwitchingConfigurationsOffUnchecksGreysAndSwitchesThemOffAtApply) {
    variants.activate(first);
    Run([&](hostsim::Dialog& dialog, TL_tree_list* upper, TL_tree_list*) -> hostsim::Press {
        // Switched off before the apply so that the activation record differs from the default and
        // proves the flag is passed along with the switch-off.
        dialog.child("m_enableAutoRoute").toggle(false);
        dialog.child("m_enableConfigurations").toggle(false);
        // First opened checked because it was activated above, so image 1 shows that the toggle
        // cleared it.
        EXPECT_EQ(upper->AskStateImage(RowAt(upper, 0), TL_STATE_IMAGE_MASK), 1);
        EXPECT_EQ(upper->AskStateImage(RowAt(upper, 1), TL_STATE_IMAGE_MASK), 0)
            << "rule rows get no check box";
        EXPECT_FALSE(dialog.child("m_variantConfigurationsTreeControl").component().ask_sensitivity());
        EXPECT_FALSE(dialog.child("m_availableVariantRulesTreeControl").component().ask_sensitivity());
        dialog.apply();
        EXPECT_EQ(variants.offState(), 1);
        EXPECT_EQ(variants.activations().back().kind, VariantActivation::Kind::SwitchOff);
        EXPECT_FALSE(variants.activations().back().route) << "the route flag as chosen";
        // On again: the trees are sensitive, nothing is checked.
        dialog.child("m_enableConfigurations").toggle(true);
        EXPECT_TRUE(dialog.child("m_variantConfigurationsTreeControl").component().ask_sensitivity());
        EXPECT_EQ(upper->AskStateImage(RowAt(upper, 0), TL_STATE_IMAGE_MASK), 1);
        return hostsim::Press::Cancel;
    });
    // The route flag chosen at the apply is the one shown at the next opening.
    Run([&](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
        EXPECT_FALSE(dynamic_cast<UICOMP_toggle&>(dialog.child("m_enableAutoRoute").component()).ask_value());
        // Puts the remembered flag back on and leaves with OK so that it is applied. Without this,
        // later tests in the same process would open with the flag off and fail where they expect
        // a route.
        dialog.child("m_enableAutoRoute").toggle(true);
        return hostsim::Press::Ok;
    });
}

// A configuration takes a rule if it holds neither a rule of that name nor one for the same
// option. Red fails on both counts against First, Blue on the option Colour, and Small on neither.
TEST_F(VariantConfigurationsTest, TheAddEntryIsGreyedWhenARuleWouldRepeatANameOrAnOption) {
    Run([&](hostsim::Dialog&, TL_tree_list* upper, TL_tree_list* lower) -> hostsim::Press {
        // Lower rows: Blue, Red, Small. First holds Red (Colour).
        const TL_item blueRow = RowAt(lower, 0), redRow = RowAt(lower, 1), smallRow = RowAt(lower, 2);
        struct Case {
            const char* name;
            TL_item upperSelected; // TL_NULL_ITEM: two rows selected above
            TL_item available;
            bool allowed;
        };
        // The handles are looked up while the table is built and stay good through the loop,
        // because showing the menu adds no row.
        const Case cases[] = {
            {"the same rule", RowAt(upper, 0), redRow, false},
            {"another rule of the same option", RowAt(upper, 0), blueRow, false},
            {"a rule of another option", RowAt(upper, 0), smallRow, true},
            {"a rule row selected above stands for its configuration", RowAt(upper, 1), smallRow, true},
            {"two rows selected above", TL_NULL_ITEM, smallRow, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.upperSelected == TL_NULL_ITEM) {
                // The second argument decides whether the earlier selection is dropped: true
                // selects the row alone, false adds it to the selection. Rows 0 and 2 are First
                // and Second, which leaves no single configuration to add to.
                upper->SelectItem(RowAt(upper, 0), true);
                upper->SelectItem(RowAt(upper, 2), false);
            } else {
                upper->SelectItem(c.upperSelected, true);
            }
            lower->SelectItem(c.available, true);
            // A refused rule keeps its menu entry, greyed, so the comparison expects the entry in
            // both outcomes and varies its suffix.
            EXPECT_EQ(MenuShown(lower, {c.available, 0}),
                      std::vector<std::string>{std::string("0 Add to variant configuration") +
                                               (c.allowed ? "" : " (greyed)")});
        }
        // Added by a double-click: under First, which is marked changed.
        upper->SelectItem(RowAt(upper, 0), true);
        lower->DoubleClick({smallRow, 0});
        // Repeats the double-click when First already holds Small. The tree had five rows, the
        // first double-click makes six, and the second must leave it at six.
        lower->DoubleClick({smallRow, 0});
        EXPECT_EQ(Texts(upper)[2], (std::vector<std::string>{"  Small", "Size", "S"}));
        EXPECT_EQ(Texts(upper).size(), 6u) << "the same rule is added once";
        return hostsim::Press::Ok;
    });
    // Second keeps Small before Blue, so an OK that changed First did not write the tree's sorted
    // order into its neighbour.
    EXPECT_EQ(Model(), (Rows{{"First", "Red", "Small"}, {"Second", "Small", "Blue"}}));
}

TEST_F(VariantConfigurationsTest, TheTreesKeepTheSizeOfTheLastApply) {
    struct Size {
        int width, upper, lower;
        bool operator==(const Size&) const = default;
    };
    // Reports one width for both trees after checking that they agree, so a Size can describe the
    // pair with three numbers.
    const auto shown = [](hostsim::Dialog& dialog) {
        const auto& upper = dynamic_cast<UICOMP_tree_control&>(
            dialog.child("m_variantConfigurationsTreeControl").component());
        const auto& lower = dynamic_cast<UICOMP_tree_control&>(
            dialog.child("m_availableVariantRulesTreeControl").component());
        EXPECT_EQ(lower.GetWidth(), upper.GetWidth());
        return Size{upper.GetWidth(), upper.GetHeight(), lower.GetHeight()};
    };
    struct Case {
        int width, height; // of the dialog at the apply
        Size next;         // of the trees at the next opening
    };
    // The width loses 18: 383 gives 365 and 500 gives 482. The same height formula turns 493 into
    // 200 for both trees, as 401 / 2 drops its half and 400 / 2 is exact. The last case restores
    // the first size, because the remembered size outlives this test and would otherwise carry
    // over.
    const Case cases[] = {
        {383, 493, {365, 200, 200}}, // the sizes of a first opening, whatever earlier tests applied
        {500, 600, {482, 254, 253}}, // (600 - 92) / 2 and (600 - 93) / 2, the fraction dropped
        {383, 493, {365, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Applies and then cancels, which shows that the apply stores the size and that a later
        // Cancel does not take it back.
        Run([&](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
            host.framework().resizeDialog(&dialog.component(), c.width, c.height);
            dialog.apply();
            return hostsim::Press::Cancel;
        });
        Run([&](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
            EXPECT_EQ(shown(dialog), c.next);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(VariantConfigurationsTest, ADoubleClickAddsTheSelectedRowsAsTheMenuDoes) {
    // Adds a rule to the fixture's three, which shifts the lower rows: Red moves from index 1 to 2
    // and Small from 2 to 3.
    variants.rule("Long", "Length", "L");
    struct Case {
        const char* name;
        // Indexes of the lower rows selected before the double-click; the clicked index may lie
        // outside them, which is what the second case tries.
        std::vector<int> selected;
        int clicked;
        Rows first;
    };
    // Lower rows: 0 Blue, 1 Long, 2 Red, 3 Small; First holds Red, so Long and Small can be added.
    const Case cases[] = {
        {"one of the selected rows",
         {1, 3},
         3,
         {{"1 First"}, {"  Long", "Length", "L"}, {"  Red", "Colour", "red"}, {"  Small", "Size", "S"}}},
        {"a row that is not selected",
         {3},
         1,
         {{"1 First"}, {"  Long", "Length", "L"}, {"  Red", "Colour", "red"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves with Cancel, so the rules added in one case do not reach the model and the next
        // case again starts with First holding Red alone.
        Run([&](hostsim::Dialog&, TL_tree_list* upper, TL_tree_list* lower) -> hostsim::Press {
            upper->SelectItem(RowAt(upper, 0), true);
            fixtures::SelectRows(lower, c.selected);
            lower->DoubleClick({RowAt(lower, c.clicked), 0});
            const Rows shown = Texts(upper);
            // Compares the leading rows, four in the first case and three in the second, so the
            // rows of Second need not be listed. The range fits because the tree opens with five
            // rows and nothing is deleted.
            EXPECT_EQ(Rows(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(c.first.size())),
                      c.first);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(VariantConfigurationsTest, ANewConfigurationWithTwoRulesCheckedIsMadeOnceWithItsRulesAndActivated) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* upper, TL_tree_list* lower) -> hostsim::Press {
        // An empty cell stands for a click off the rows, whose menu offers a new configuration as
        // entry 0.
        EXPECT_NE(upper->RightClick({}), nullptr);
        EXPECT_TRUE(upper->ChooseMenuEntry(0));
        EXPECT_EQ(upper->TypeLabel("Third"), 3);
        // Looks the new row up by its text, so the test does not depend on where among the others
        // it is placed.
        TL_item third = TL_NULL_ITEM;
        for (TL_item item = upper->AskFirstItem(); item != TL_NULL_ITEM; item = upper->AskNextItem(item))
            if (upper->AskItemText(item, 0).str() == "Third")
                third = item;
        EXPECT_NE(third, TL_NULL_ITEM);
        upper->SelectItem(third, true);
        lower->SelectItem(RowAt(lower, 0), true);  // Blue
        lower->SelectItem(RowAt(lower, 2), false); // Small
        // The right-click lands on one of two selected rows and must keep both selected: the model
        // below ends with Blue and Small under Third.
        EXPECT_NE(lower->RightClick({RowAt(lower, 2), 0}), nullptr);
        EXPECT_TRUE(lower->ChooseMenuEntry(0));
        upper->ClickStateImage(third);
        // Two applies and the OK all meet the same checked row. The first makes the configuration
        // and activates it; if the row did not remember its new object, the second would make
        // another Third.
        dialog.apply();
        dialog.apply();
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Model(), (Rows{{"First", "Red"}, {"Second", "Small", "Blue"}, {"Third", "Blue", "Small"}}));
    const auto told = variants.activations();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().kind, VariantActivation::Kind::Activate);
    // Compared by name because the test never receives a tag for the configuration the dialog
    // made.
    EXPECT_EQ(Configuration(variants.active())->GetName().str(), "Third");
    EXPECT_EQ(told.size(), 1u) << "the later applies find it active and unchanged";
}

// The active configuration is activated again at apply when its rules changed, and not when
// they did not.
TEST_F(VariantConfigurationsTest, TheActiveConfigurationIsActivatedAgainOnlyWhenItsRulesChanged) {
    variants.activate(first);
    for (const bool addRule : {false, true}) {
        SCOPED_TRACE(addRule ? "a rule added" : "unchanged");
        // Counted inside the loop, after the activation above, so whatever is already recorded
        // does not affect the expected difference of 0 or 1.
        const std::size_t before = variants.activations().size();
        Run([&](hostsim::Dialog&, TL_tree_list* upper, TL_tree_list* lower) -> hostsim::Press {
            EXPECT_EQ(upper->AskStateImage(RowAt(upper, 0), TL_STATE_IMAGE_MASK), 2);
            if (addRule) {
                upper->SelectItem(RowAt(upper, 0), true);
                lower->DoubleClick({RowAt(lower, 2), 0}); // Small
            }
            return hostsim::Press::Ok;
        });
        const auto told = variants.activations();
        // An assertion that stops the test, since back() below must not run on a list that did not
        // grow.
        ASSERT_EQ(told.size(), before + (addRule ? 1u : 0u));
        if (addRule) {
            EXPECT_EQ(told.back().kind, VariantActivation::Kind::Activate);
            EXPECT_EQ(told.back().configuration, first);
        }
    }
    EXPECT_EQ(Model(), (Rows{{"First", "Red", "Small"}, {"Second", "Small", "Blue"}}));
}

// A rule is not added to a configuration that holds a rule of the same name, whatever its
// option; and no menu is shown over a selection that mixes configuration and rule rows.
TEST_F(VariantConfigurationsTest, ARuleNamedAsOneOfTheConfigurationsIsNotAddedAndMixedSelectionsHaveNoMenu) {
    // This Red has the option Finish, which First does not use, so the option rule would let it
    // through and the name alone refuses it.
    variants.rule("Red", "Finish", "matt");
    Run([&](hostsim::Dialog&, TL_tree_list* upper, TL_tree_list* lower) -> hostsim::Press {
        // Lower rows: 0 Blue, then the two Reds in the order the tree sorts them, 3 Small.
        TL_item finish = TL_NULL_ITEM;
        // Both rows read Red in column 0, so the wanted one is found by its option in column 1.
        for (TL_item item = lower->AskFirstItem(); item != TL_NULL_ITEM; item = lower->AskNextItem(item))
            if (lower->AskItemText(item, 1).str() == "Finish")
                finish = item;
        EXPECT_NE(finish, TL_NULL_ITEM);
        upper->SelectItem(RowAt(upper, 0), true); // First, which holds Red (Colour)
        lower->SelectItem(finish, true);
        EXPECT_EQ(MenuShown(lower, {finish, 0}),
                  std::vector<std::string>{"0 Add to variant configuration (greyed)"});
        // The greyed menu entry must not be bypassed by a double-click. Two configurations and
        // three rule rows make the five that have to remain.
        lower->DoubleClick({finish, 0});
        EXPECT_EQ(Texts(upper).size(), 5u) << "nothing added";
        upper->SelectItem(RowAt(upper, 0), true);
        upper->SelectItem(RowAt(upper, 1), false); // First's rule row Red
        EXPECT_TRUE(MenuShown(upper, {RowAt(upper, 0), 0}).empty());
        EXPECT_TRUE(MenuShown(upper, {RowAt(upper, 1), 0}).empty());
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantConfigurationsTest, RenamingWritesTheNameOnlyAndDeletingARuleRowRewritesTheList) {
    Run([&](hostsim::Dialog&, TL_tree_list* upper, TL_tree_list*) -> hostsim::Press {
        EXPECT_EQ(MenuShown(upper, {RowAt(upper, 0), 0}),
                  (std::vector<std::string>{"0 Edit", "1 Delete", "2 Insert"}));
        // Row 3 is Blue under Second. Rule rows have a menu of their own, in which Delete is entry
        // 0 and not 1 as on a configuration.
        EXPECT_EQ(MenuShown(upper, {RowAt(upper, 3), 0}), std::vector<std::string>{"0 Delete"});
        upper->DoubleClick({RowAt(upper, 0), 0});
        EXPECT_EQ(upper->TypeLabel("Second"), 2) << "another configuration's name";
        // The refused name queues a re-open of the edit. Running it gives the next TypeLabel a
        // cell to type into.
        EXPECT_EQ(host.runQueuedCallbacks(), 1);
        EXPECT_EQ(upper->TypeLabel("Renamed"), 3);
        // Second's rows: Blue, Small; Blue deleted.
        EXPECT_NE(upper->RightClick({RowAt(upper, 3), 0}), nullptr);
        EXPECT_TRUE(upper->ChooseMenuEntry(0));
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Model(), (Rows{{"Renamed", "Red"}, {"Second", "Small"}}));
    // The name of First changed but its rules did not, so its rule list must not have been written
    // at all.
    EXPECT_EQ(Configuration(first)->RuleWrites(), 0);
}

TEST_F(VariantConfigurationsTest, DeletedConfigurationsGoAtApplyAndInsertOpensADefaultName) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* upper, TL_tree_list*) -> hostsim::Press {
        EXPECT_NE(upper->RightClick({RowAt(upper, 2), 0}), nullptr);
        EXPECT_TRUE(upper->ChooseMenuEntry(2));
        EXPECT_EQ(Texts(upper)[2], std::vector<std::string>{"1 Config0000"}) << "inserted before Second";
        // Cancelling the edit keeps the inserted row under its default name, so row 2 below is
        // Config0000 and Second has moved to row 3.
        upper->CancelLabelEdit();
        upper->SelectItem(RowAt(upper, 0), true);
        upper->SelectItem(RowAt(upper, 2), false);
        // With several configurations selected Edit and Insert drop out, while Delete keeps its
        // number 1.
        EXPECT_EQ(MenuShown(upper, {RowAt(upper, 0), 0}), std::vector<std::string>{"1 Delete"});
        EXPECT_NE(upper->RightClick({RowAt(upper, 0), 0}), nullptr);
        EXPECT_TRUE(upper->ChooseMenuEntry(1));
        EXPECT_EQ(Model().size(), 2u) << "nothing reaches the model before apply";
        dialog.apply();
        return hostsim::Press::Cancel;
    });
    // Config0000 was inserted and deleted before the apply and so never became a configuration,
    // while First was in the model and is gone.
    EXPECT_EQ(Model(), (Rows{{"Second", "Small", "Blue"}}));
}

TEST_F(VariantConfigurationsTest, ADeleteCancelsAPendingReopenOfTheConfigurationRow) {
    Run([&](hostsim::Dialog&, TL_tree_list* upper, TL_tree_list*) -> hostsim::Press {
        const TL_item secondRow = RowAt(upper, 2);
        EXPECT_TRUE(upper->BeginLabelEdit({secondRow, 0}));
        EXPECT_EQ(upper->TypeLabel(" "), 2) << "a blank name";
        EXPECT_NE(upper->RightClick({secondRow, 0}), nullptr);
        EXPECT_TRUE(upper->ChooseMenuEntry(1));
        // Zero shows that the delete took the queued re-open away; left in the queue it would open
        // an edit on a row that no longer exists.
        EXPECT_EQ(host.runQueuedCallbacks(), 0) << "no edit opens on the deleted row";
        EXPECT_FALSE(upper->AskEditCell(nullptr));
        EXPECT_EQ(Texts(upper).size(), 2u) << "First with its rule row";
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(Model().size(), 2u) << "cancelled: nothing deleted";
}

TEST_F(VariantConfigurationsTest, WithoutAConfigurationManagerTheApplyRaisesBeforeWritingAnything) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* upper, TL_tree_list*) -> hostsim::Press {
        // Gives the apply something to write. If names were written before the manager is asked
        // for, Renamed would show up in the model below.
        upper->SetItemText(RowAt(upper, 0), 0, UString("Renamed"));
        // Armed while the dialog is already open, so it is the apply that meets the empty result.
        host.failures().emptyNext("Routing::Electrical::ElectricalDataRoot::GetVariantConfigurationManager");
        try {
            dialog.apply();
            ADD_FAILURE() << "applied";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT);
        }
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(Model(), (Rows{{"First", "Red"}, {"Second", "Small", "Blue"}}));
    EXPECT_TRUE(variants.activations().empty());
}

TEST_F(VariantConfigurationsTest, WithoutElectricalDataTheDialogRefusesToOpen) {
    // Armed before the opening. The error code is the same one an apply raises without a
    // configuration manager, so the code alone does not tell the two situations apart.
    host.failures().emptyNext("ELEC_get_data_root_p");
    fixtures::ExpectOpeningRaises(host, kConfigurations, nullptr,
                                  {"RoutingUI_VariantConfigurations", 41,
                                   ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT,
                                   "Variant Configurations needs the electrical data of the work part."});
}

} // namespace
