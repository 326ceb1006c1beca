// Variant Rules as the host runs it on the work part's electrical data: rules loaded as rows,
// every value of the available options (a placed connector's part options among them) listed
// below, rules made from them, inserted, edited and deleted through the tree, and OK and Apply
// writing the rows back and applying the active configuration again.
#include "RoutingUI_VariantRuleNode.hpp"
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

#include <cstdio>
#include <string>
#include <vector>

using namespace Velt;
using Routing::Electrical::VariantActivation;
using Routing::Electrical::VariantRule;

namespace {

using fixtures::MenuShown;
using fixtures::RowAt;

// Registered name by which the fixtures open the dialog, both for normal runs and for the refused
// opening.
constexpr const char* kRules = "Velt::RoutingUI::VariantRules";
using Rows = std::vector<std::vector<std::string>>;

// Each test gets its own host and model. The members initialise in the order declared, so the host
// must stay first: target is a point made through host.geometry(). Sizes remembered by the dialog
// are outside this fixture and carry over between tests.
struct VariantRulesTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Variants variants;
    tag_t target = host.geometry().point({0, 0, 0});

    // Asks for the data root before a test body starts, because Model() dereferences the pointer
    // from ELEC_get_data_root_p() without a null check.
    VariantRulesTest() { variants.dataRoot(); }

    // Gives null when the tag's object is not a VariantRule. A returned pointer is the model's own
    // object, so a test that keeps one across a dialog run must not have that rule deleted there.
    VariantRule* Rule(tag_t tag) const { return dynamic_cast<VariantRule*>(OM::ObjectOfTag(tag)); }
    // The work part's rules as the model holds them: name, option name, value, in order made.
    Rows Model() const {
        int count = 0;
        VariantRule** rules = nullptr;
        ELEC_get_data_root_p()->AskAllVariantRules(&count, &rules);
        Rows all;
        for (int i = 0; i < count; ++i)
            all.push_back({rules[i]->GetName().str(), rules[i]->GetVariantOptionName().str(),
                           rules[i]->GetVariantOptionValue().str()});
        // The array is released after the loop has copied the names and values into strings, so
        // the returned rows do not depend on it.
        SM_free(rules);
        return all;
    }
    // Walks from the first item to TL_NULL_ITEM and takes columns 0 up to columns - 1. Asking for
    // one column and taking size() of the result is how the tests below count rows.
    static Rows Texts(const TL_tree_list* tree, int columns) {
        Rows rows;
        for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item)) {
            rows.emplace_back();
            for (int column = 0; column < columns; ++column)
                rows.back().push_back(tree->AskItemText(item, column).str());
        }
        return rows;
    }
    // Runs the dialog with the user's actions on its rules and available trees.
    void Run(const fixtures::TwoTreesActions& actions) {
        // The dialog and both trees exist for the length of this call, so tree checks belong
        // inside the actions and model checks after it. The Press that the actions return decides
        // how the dialog closes.
        fixtures::RunWithTwoTrees(host, kRules, "m_variantRulesTreeControl", "m_availableOptionsTreeControl",
                                  actions);
    }
};

// Rows come out sorted, not in the order made: Small is made before Blue but listed after it. The
// available tree has one row per distinct value: "red, blue" and "green,red" merge to blue, green
// and red, and Size adds S, four rows in total.
TEST_F(VariantRulesTest, LoadsTheRulesAndEveryValueOfTheAvailableOptions) {
    variants.rule("Small", "Size", "S");
    variants.rule("Blue", "Colour", "blue");
    variants.option("Colour", "red, blue", target);
    // Two options of different targets with one name: one entry, the union of their values.
    variants.option("Colour", "green,red", host.geometry().point({1, 0, 0}));
    variants.option("Size", "S", target);
    // The trees' sizes are remembered from the last apply, whichever test made it: one at this
    // size leaves those of a first opening.
    Run([&](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
        // These numbers are chosen to produce the control sizes checked in the second run: 383 -
        // 18 = 365 wide and (474 - 73) / 2 = 200.5, cut to 200, high. Apply has to follow the
        // resize, since the size is remembered at apply.
        host.framework().resizeDialog(&dialog.component(), 383, 474);
        dialog.apply();
        return hostsim::Press::Cancel;
    });
    Run([](hostsim::Dialog& dialog, TL_tree_list* rules, TL_tree_list* available) -> hostsim::Press {
        EXPECT_EQ(Texts(rules, 3), (Rows{{"Blue", "Colour", "blue"}, {"Small", "Size", "S"}}));
        EXPECT_EQ(Texts(available, 2),
                  (Rows{{"Colour", "blue"}, {"Colour", "green"}, {"Colour", "red"}, {"Size", "S"}}));
        // The rules tree is driven by an application, which supplies its menus and editing. The
        // available tree has none, so its menu and double-click must be handled elsewhere than in
        // a tree application.
        EXPECT_STREQ(rules->AskApplication()->AskIdentifier(), "VARRULE");
        EXPECT_EQ(available->AskApplication(), nullptr);
        EXPECT_EQ(rules->AskColumns().size(), 3u);
        EXPECT_EQ(rules->AskColumns().at(2).title.str(), "Option Value");
        EXPECT_EQ(rules->AskColumns().at(2).width, 120);
        EXPECT_EQ(rules->AskColumns().at(2).after, 1);
        EXPECT_EQ(available->AskColumns().size(), 2u);
        EXPECT_EQ(available->AskColumns().at(1).width, 180);
        EXPECT_EQ(rules->AskTreeAttributes().mask, 0x33u);
        EXPECT_EQ(available->AskTreeAttributes().mask, 0x23u);
        EXPECT_EQ(dialog.component().ask_title().str(), "Variant Rules");
        // The cast is to a reference, so a child of another type throws std::bad_cast and fails
        // the test here instead of giving a null pointer to the width and height checks.
        const auto& control =
            dynamic_cast<UICOMP_tree_control&>(dialog.child("m_variantRulesTreeControl").component());
        EXPECT_EQ(control.GetWidth(), 365);
        EXPECT_EQ(control.GetHeight(), 200);
        EXPECT_EQ(available->BeginLabelEdit({available->AskFirstItem(), 0}), false)
            << "available rows are not edited";
        return hostsim::Press::Cancel;
    });
}

// Options of the connector's part are reached through the device's equivalent component and need
// the part to be loaded. The first case meets both conditions and each later case takes one away,
// which leaves Pins, the option on the device itself.
TEST_F(VariantRulesTest, APlacedConnectorBringsThePartOptions) {
    const tag_t part = host.model().part("connector");
    const tag_t component = host.model().component(part);
    struct Case {
        const char* name;
        bool loaded;
        tag_t equivalent;
        Rows available;
    };
    const Case cases[] = {
        {"loaded", true, component, {{"Pins", "2"}, {"Plating", "gold"}}},
        {"part not loaded", false, component, {{"Pins", "2"}}},
        {"not placed", true, NULL_TAG, {{"Pins", "2"}}},
    };
    // Made once and kept through the three cases, so when Plating is missing from the tree the
    // cause is the load state or the placement, not a missing option.
    variants.option("Plating", "gold", part);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each case because the state persists: the third case needs the part loaded again
        // after the second has unloaded it.
        host.model().setLoaded(part, c.loaded);
        const tag_t device = variants.connectorDevice(c.equivalent);
        const tag_t pins = variants.option("Pins", "2", device);
        Run([&](hostsim::Dialog&, TL_tree_list*, TL_tree_list* available) -> hostsim::Press {
            EXPECT_EQ(Texts(available, 2), c.available);
            return hostsim::Press::Cancel;
        });
        // Clears the case's device before the next one. If the placed device of the first case
        // stayed, it would still bring Plating in the third case, where the part is loaded again,
        // and "not placed" would fail.
        OM_delete_object(pins);
        OM_delete_object(device);
    }
}

// Whether the clicked row belongs to the selection decides what is added. With rows 0 and 2
// selected, a double-click on 2 adds blue and red; with row 0 selected, one on row 1 adds green
// alone and leaves blue out.
TEST_F(VariantRulesTest, ADoubleClickAddsTheSelectedRowsAsTheMenuDoes) {
    variants.option("Colour", "blue, red, green", target);
    struct Case {
        const char* name;
        std::vector<int> selected;
        int clicked;
        Rows rules;
        bool editing;
    };
    // Available rows: 0 blue, 1 green, 2 red.
    const Case cases[] = {
        {"one of the selected rows",
         {0, 2},
         2,
         {{"Rule0000", "Colour", "blue"}, {"Rule0001", "Colour", "red"}},
         false},
        {"a row that is not selected", {0}, 1, {{"Rule0000", "Colour", "green"}}, true},
    };
    // Each run ends in Cancel, so the first case's rules do not reach the model and the second
    // case starts again at Rule0000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog&, TL_tree_list* rules, TL_tree_list* available) -> hostsim::Press {
            fixtures::SelectRows(available, c.selected);
            available->DoubleClick({RowAt(available, c.clicked), 0});
            EXPECT_EQ(Texts(rules, 3), c.rules);
            EXPECT_EQ(rules->AskEditCell(nullptr), c.editing) << "a name opens for one rule made";
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(VariantRulesTest, AvailableRowsBecomeRulesWithTheirOwnDefaultNames) {
    // Takes the first default name, so the rules made below must skip it and start at Rule0001.
    variants.rule("Rule0000", "Size", "S");
    variants.option("Colour", "blue, red, green", target);
    Run([&](hostsim::Dialog&, TL_tree_list* rules, TL_tree_list* available) -> hostsim::Press {
        EXPECT_EQ(MenuShown(available, {RowAt(available, 0), 0}),
                  std::vector<std::string>{"0 Add to variant rules"});
        // Three available rows: three rules, three names, the first one's name current, no edit.
        available->SelectItem(RowAt(available, 0), true);
        // The second argument of SelectItem tells whether the selection is replaced. Passing true
        // for the first row and false for the next two leaves the three selected together.
        available->SelectItem(RowAt(available, 1), false);
        available->SelectItem(RowAt(available, 2), false);
        // The right-click opens the menu that ChooseMenuEntry then acts on, so it must come first.
        // It falls on a row inside the selection, which therefore stays whole.
        EXPECT_NE(available->RightClick({RowAt(available, 1), 0}), nullptr);
        EXPECT_TRUE(available->ChooseMenuEntry(0));
        EXPECT_EQ(Texts(rules, 3), (Rows{{"Rule0000", "Size", "S"},
                                         {"Rule0001", "Colour", "blue"},
                                         {"Rule0002", "Colour", "green"},
                                         {"Rule0003", "Colour", "red"}}));
        EXPECT_EQ(rules->AskCurrentCell().item, RowAt(rules, 1));
        EXPECT_FALSE(rules->AskEditCell(nullptr)) << "several rules made: no edit opens";
        // A double-click on a row that is not selected adds it alone, as the menu does, and opens
        // its name; its editing does not go on to the option name.
        available->SelectItem(RowAt(available, 0), true);
        available->DoubleClick({RowAt(available, 2), 1});
        // One loaded rule, three from the menu and one from the double-click make five.
        EXPECT_EQ(Texts(rules, 1).size(), 5u);
        TL_cell_t open{};
        EXPECT_TRUE(rules->AskEditCell(&open));
        // Checks the option name and value of the row under edit, which shows that the new rule
        // was opened whatever place the tree gave it.
        EXPECT_EQ(rules->AskItemText(open.item, 1).str(), "Colour");
        EXPECT_EQ(rules->AskItemText(open.item, 2).str(), "red");
        EXPECT_EQ(rules->TypeLabel("Red"), 3);
        // A rule made from an available row already has its option name and value, so accepting
        // its name queues no further edit. Compare the inserted rule below, where each of the
        // first two cells leads to the next.
        EXPECT_EQ(host.runQueuedCallbacks(), 0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(Model().size(), 1u) << "Cancel writes nothing";
}

// Default names run from Rule0000 to Rule9999, 10000 in all. The rows are added straight to the
// tree, so the search for a free name must look at the tree's rows and not just at the model's
// rules.
TEST_F(VariantRulesTest, WithNoDefaultNameLeftTheAddMakesNoRule) {
    variants.option("Colour", "blue", target);
    Run([&](hostsim::Dialog&, TL_tree_list* rules, TL_tree_list* available) -> hostsim::Press {
        // Every name of the rule template taken by rows the tree already has.
        for (int n = 0; n <= 9999; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "Rule%04d", n);
            rules->AddItem({UString(name)});
        }
        available->DoubleClick({RowAt(available, 0), 0});
        EXPECT_EQ(Texts(rules, 1).size(), 10000u) << "no rule row is made";
        EXPECT_FALSE(rules->AskEditCell(nullptr));
        EXPECT_EQ(host.messages().shown(),
                  std::vector<std::string>{
                      "Every default name from Rule0000 to Rule9999 is taken: rename a row first."});
        return hostsim::Press::Ok;
    });
    // OK was pressed with 10000 rows in the tree, yet no rule exists: rows put in with AddItem and
    // not made by a command are not written.
    EXPECT_TRUE(Model().empty());
}

TEST_F(VariantRulesTest, RowMenusByColumnAndInsertRunsThroughTheThreeCells) {
    variants.rule("B", "Size", "S");
    Run([&](hostsim::Dialog&, TL_tree_list* rules, TL_tree_list*) -> hostsim::Press {
        // Each entry reads as command number and label. The number of Edit is the column clicked,
        // while Delete is 3 and Insert is 4 in each column. ChooseMenuEntry takes this number, not
        // the entry's position, so Insert, third in the list, is chosen with 4.
        const std::vector<std::vector<std::string>> menus = {{"0 Edit", "3 Delete", "4 Insert"},
                                                             {"1 Edit", "3 Delete", "4 Insert"},
                                                             {"2 Edit", "3 Delete", "4 Insert"}};
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(MenuShown(rules, {RowAt(rules, 0), column}), menus[column]) << column;
        EXPECT_NE(rules->RightClick({RowAt(rules, 0), 2}), nullptr);
        EXPECT_TRUE(rules->ChooseMenuEntry(4));
        EXPECT_EQ(Texts(rules, 1), (Rows{{"Rule0000"}, {"B"}})) << "inserted before the clicked row";
        EXPECT_TRUE(rules->IsItemSelected(RowAt(rules, 0)));
        // TypeLabel gives 3 for an accepted text. The next cell opens from a queued callback, so
        // the queue must run before each further text or there would be no open edit to type into.
        // The value is the last cell and queues nothing.
        EXPECT_EQ(rules->TypeLabel("A"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 1);
        EXPECT_EQ(rules->TypeLabel("Colour"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 1);
        EXPECT_EQ(rules->TypeLabel("red"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 0);
        EXPECT_EQ(Texts(rules, 3), (Rows{{"A", "Colour", "red"}, {"B", "Size", "S"}}));
        // Several rows selected: Delete alone.
        rules->SelectItem(RowAt(rules, 0), true);
        rules->SelectItem(RowAt(rules, 1), false);
        EXPECT_EQ(MenuShown(rules, {RowAt(rules, 0), 1}), std::vector<std::string>{"3 Delete"});
        return hostsim::Press::Ok;
    });
    // The tree shows A before B, but the model lists rules in the order made, and A came into
    // being at OK.
    EXPECT_EQ(Model(), (Rows{{"B", "Size", "S"}, {"A", "Colour", "red"}}));
}

TEST_F(VariantRulesTest, ApplyWritesOnlyWhatChangedMakesNewRulesOnceAndDeletesAtApplyOnly) {
    // These pointers are read after the dialog closes, so they also rely on apply changing a
    // loaded rule in place. Neither rule is deleted below.
    VariantRule* same = Rule(variants.rule("Same", "Size", "S"));
    VariantRule* edited = Rule(variants.rule("Edited", "Size", "M"));
    variants.rule("Gone", "Size", "L");
    Run([&](hostsim::Dialog& dialog, TL_tree_list* rules, TL_tree_list*) -> hostsim::Press {
        // Rows: Edited, Gone, Same.
        EXPECT_TRUE(rules->BeginLabelEdit({RowAt(rules, 0), 2}));
        EXPECT_EQ(rules->TypeLabel("XL"), 3);
        EXPECT_TRUE(rules->BeginLabelEdit({RowAt(rules, 0), 1}));
        EXPECT_EQ(rules->TypeLabel("Length"), 3);
        // The name is edited last. Altered sorts before Gone just as Edited did, so Gone is at
        // index 1 for the delete below either way.
        EXPECT_TRUE(rules->BeginLabelEdit({RowAt(rules, 0), 0}));
        EXPECT_EQ(rules->TypeLabel("Altered"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 0) << "a loaded rule's edits do not chain";
        EXPECT_NE(rules->RightClick({RowAt(rules, 1), 0}), nullptr);
        EXPECT_TRUE(rules->ChooseMenuEntry(3));
        // A row made and deleted again before apply leaves nothing.
        EXPECT_NE(rules->RightClick({}), nullptr);
        EXPECT_TRUE(rules->ChooseMenuEntry(0));
        rules->CancelLabelEdit();
        // After Gone is deleted the rows are Altered 0 and Same 1, and New appends, so index 2 is
        // the row just made. Sorted insertion would put Rule0000 ahead of Same, and this delete
        // would then hit a loaded rule.
        EXPECT_NE(rules->RightClick({RowAt(rules, 2), 0}), nullptr);
        EXPECT_TRUE(rules->ChooseMenuEntry(3));
        EXPECT_NE(rules->RightClick({}), nullptr);
        EXPECT_TRUE(rules->ChooseMenuEntry(0));
        EXPECT_EQ(rules->TypeLabel("New"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 1) << "a new rule goes on to its option name";
        // Leaves the new rule with a name but empty option name and value. The row is still
        // written, as {"New", "", ""}.
        rules->CancelLabelEdit();
        EXPECT_EQ(Model().size(), 3u) << "nothing reaches the model before apply";
        // The rows are written three times, twice here and once by OK. Later passes must find
        // nothing changed, or New would appear twice and the write count of the edited rule would
        // exceed 3.
        dialog.apply();
        dialog.apply();
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Model(), (Rows{{"Same", "Size", "S"}, {"Altered", "Length", "XL"}, {"New", "", ""}}))
        << "one new rule after two applies, the deleted one gone";
    EXPECT_EQ(same->Writes(), 0);
    EXPECT_EQ(edited->Writes(), 3) << "its name, option name and value, once each";
}

TEST_F(VariantRulesTest, ApplyAppliesTheActiveConfigurationAgainOnlyWhileConfigurationsAreOn) {
    // The configuration is made once and shared by the cases. The last case switches
    // configurations off, so no later case has to undo that.
    const tag_t configuration = variants.configuration("Config", {variants.rule("R", "Size", "S")});
    struct Case {
        const char* name;
        bool off;
        tag_t active;
        std::size_t told;
    };
    const Case cases[] = {{"on, one active", false, configuration, 1},
                          {"on, none active", false, NULL_TAG, 1},
                          {"off", true, NULL_TAG, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the setup, so the expected difference also counts whatever the setup itself
        // records. The log grows from case to case, hence a difference and not a total.
        const std::size_t before = variants.activations().size();
        if (c.off)
            variants.switchOff();
        else
            variants.activate(c.active);
        // No row is touched: OK applies the configuration again even when no rule changed. With
        // none active it still does so, passing NULL_TAG.
        Run([](hostsim::Dialog&, TL_tree_list*, TL_tree_list*) { return hostsim::Press::Ok; });
        const auto told = variants.activations();
        // A fatal check, because back() on an empty list would be undefined behaviour.
        ASSERT_EQ(told.size() - before, c.told);
        if (c.told) {
            EXPECT_EQ(told.back().kind, VariantActivation::Kind::Activate);
            EXPECT_EQ(told.back().configuration, c.active);
            EXPECT_TRUE(told.back().route);
        }
        EXPECT_EQ(variants.offState(), c.off ? 1 : 0);
    }
}

// Refusing the name A for rule B queues a re-open of that cell. The delete comes before the queue
// is run, so the callback would find its row gone; the count of 0 shows that the delete withdrew
// it.
TEST_F(VariantRulesTest, ADeleteCancelsAPendingReopenOfItsRowAndRefusesNamesOfOtherRules) {
    variants.rule("A", "Size", "S");
    variants.rule("B", "Size", "M");
    Run([&](hostsim::Dialog&, TL_tree_list* rules, TL_tree_list*) -> hostsim::Press {
        EXPECT_TRUE(rules->BeginLabelEdit({RowAt(rules, 1), 0}));
        EXPECT_EQ(rules->TypeLabel("A"), 2) << "another rule's name";
        EXPECT_NE(rules->RightClick({RowAt(rules, 1), 0}), nullptr);
        EXPECT_TRUE(rules->ChooseMenuEntry(3));
        EXPECT_EQ(host.runQueuedCallbacks(), 0) << "no edit opens on the deleted row";
        EXPECT_FALSE(rules->AskEditCell(nullptr));
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantRulesTest, WithoutElectricalDataTheDialogRefusesToOpen) {
    // The fixture's constructor has already asked for a data root, so the missing one has to be
    // simulated: the next call of this function comes back empty.
    host.failures().emptyNext("ELEC_get_data_root_p");
    fixtures::ExpectOpeningRaises(host, kRules, nullptr,
                                  {"RoutingUI_VariantRules", 50, ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT,
                                   "Variant Rules needs the electrical data of the work part."});
}

// The first run stores a size and closes; the second opens a new dialog and reads it back. Cancel
// after Apply does not take the size back. Width is 400 - 18 = 382. The two heights differ by one
// because 428 / 2 is exactly 214 while 427 / 2 = 213.5 is cut to 213.
TEST_F(VariantRulesTest, TheTreesKeepTheSizeOfTheLastApply) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
        host.framework().resizeDialog(&dialog.component(), 400, 501);
        dialog.apply();
        return hostsim::Press::Cancel;
    });
    Run([&](hostsim::Dialog& dialog, TL_tree_list*, TL_tree_list*) -> hostsim::Press {
        const auto& rules =
            dynamic_cast<UICOMP_tree_control&>(dialog.child("m_variantRulesTreeControl").component());
        const auto& available =
            dynamic_cast<UICOMP_tree_control&>(dialog.child("m_availableOptionsTreeControl").component());
        EXPECT_EQ(rules.GetWidth(), 382);
        EXPECT_EQ(rules.GetHeight(), 214) << "(501 - 73) / 2, the fraction dropped";
        EXPECT_EQ(available.GetHeight(), 213) << "(501 - 74) / 2";
        // Comes after the checks, since resizing changes the controls they read. Those EXPECTs are
        // not fatal, so the old size is put back even when one of them fails.
        host.framework().resizeDialog(&dialog.component(), 383, 474);
        dialog.apply(); // back to the size of a first opening
        return hostsim::Press::Cancel;
    });
}

} // namespace
