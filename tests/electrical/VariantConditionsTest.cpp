// Variant Conditions as the host runs it on a target: the target's condition loaded as a flat
// sequence of rows, rows added from the available options, grouped, deleted, moved by dragging
// and edited, and OK and Apply writing the rows back as the condition's group of conditionals.
#include "routing/VariantConditions.hpp"
#include "RoutingUI_VariantConditions.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/variant_conditions_control.hpp"
#include "control/variants_control.hpp"
#include "fixtures/TreeRows.hpp"
#include "om/OM.hpp"
#include "part/AssemblyState.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using Rows = std::vector<std::string>;

namespace {

// The queue of user actions and the command are both given this name, so the actions reach the
// dialog that the command opens.
constexpr const char* kConditions = "Velt::RoutingUI::VariantConditions";

// The shared setting for every test: a simulated host and one point as the object whose condition
// is edited. Most tests set up options or a condition, drive the dialog through Run or Edit, and
// then compare the cells with Shown and the stored condition with Saved.
struct VariantConditionsTest : ::testing::Test {
    hostsim::Host host;
    // Made from host, so host has to stay declared above it: members are initialised in the order
    // of their declaration.
    tag_t target = host.geometry().point({0, 0, 0});

    // Without a third argument the option goes to the fixture's target. The values are handed over
    // as one string, and the dialog does the splitting.
    void Option(const char* name, const char* values, tag_t of = NULL_TAG) {
        Routing::Electrical::VariantOptionFactory::Create(UString(name), UString(values),
                                                          of == NULL_TAG ? target : of);
    }
    void Condition(const char* text) { hostsim::MakeVariantCondition(target, text); }
    // One string for each condition of the target. An empty list therefore means that there is no
    // condition, while a list holding one empty string means a condition that exists but has no
    // rows; the tests rely on this difference.
    std::vector<std::string> Saved() const { return hostsim::DescribeVariantConditions(target); }

    // The cast is to a reference, so a child that is not a tree control throws std::bad_cast here
    // instead of handing a null pointer to the callers.
    static UICOMP_tree_control& Control(hostsim::Dialog& dialog, const char* name) {
        return dynamic_cast<UICOMP_tree_control&>(dialog.child(name).component());
    }
    static TL_tree_list* Tree(hostsim::Dialog& dialog) {
        return Control(dialog, "m_variantConditionsTreeControl").ask_tree_list();
    }
    static TL_tree_list* Available(hostsim::Dialog& dialog) {
        return Control(dialog, "m_availableOptionsTreeControl").ask_tree_list();
    }
    // Each row as its four cells joined by "|".
    static Rows Shown(const TL_tree_list* tree, int columns = 4) {
        Rows rows;
        for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item)) {
            std::string row;
            // The bar goes before each cell but the first, even when the cell is empty, so a row
            // keeps its shape: an opening row with the connective AND reads "AND|(||". The
            // available options are compared with columns set to 2.
            for (int column = 0; column < columns; ++column)
                row += (column ? "|" : "") + tree->AskItemText(item, column).str();
            rows.push_back(row);
        }
        return rows;
    }
    // Counts from 0, as the list from Shown does. Tests look the row up again for each action,
    // because inserting, deleting and grouping shift the numbers.
    static TL_item Row(const TL_tree_list* tree, int index) { return fixtures::RowAt(tree, index); }
    // A new host with a new target, for each case of a table.
    void Fresh() {
        // The reset has to come first: a point made before it would belong to the state that is
        // being thrown away.
        host.reset();
        target = host.geometry().point({0, 0, 0});
    }
    static void Select(TL_tree_list* tree, const std::vector<int>& rows) { fixtures::SelectRows(tree, rows); }
    // Right-clicks the cell and chooses the entry; false when the menu has none.
    static bool Choose(TL_tree_list* tree, TL_cell_t cell, int command) {
        // The order matters, as the right-click opens the menu from which the entry is then
        // chosen. The command is the number printed before the entry in the lists from Menu, such
        // as 10 for "10 Group".
        return tree->RightClick(cell) != nullptr && tree->ChooseMenuEntry(command);
    }
    static std::vector<std::string> Menu(TL_tree_list* tree, TL_cell_t cell) {
        return fixtures::MenuShown(tree, cell);
    }
    // Runs the dialog on the target with the user's actions.
    void Run(const std::function<hostsim::Press(hostsim::Dialog&, TL_tree_list*)>& actions) {
        // The actions are queued before the command runs, since the dialog takes them when it
        // opens. Their return value is the button that closes the dialog.
        host.user().next(kConditions, [&](hostsim::Dialog& dialog) { return actions(dialog, Tree(dialog)); });
        // The dialog has run to its end when this returns. The lambda above holds actions by
        // reference and tests read Saved() directly afterwards, so both depend on that.
        host.framework().createCommand(kConditions, TAG_ask_pointer_of_tag(target));
    }
    // Loads the condition, lets the actions change the rows, checks them and saves with OK.
    void Edit(const char* condition, const std::function<void(TL_tree_list*)>& actions, const Rows& rows) {
        // Null skips the making of a condition altogether, whereas an empty text is still passed
        // on to Condition.
        if (condition)
            Condition(condition);
        Run([&](hostsim::Dialog&, TL_tree_list* tree) {
            actions(tree);
            // Compared while the dialog is still open, so this checks the rows on screen; what OK
            // writes is left to the caller to check with Saved().
            EXPECT_EQ(Shown(tree), rows);
            return hostsim::Press::Ok;
        });
    }
};

// Takes each condition through a full round trip without any edit: text to rows on opening, rows
// to text on OK.
TEST_F(VariantConditionsTest, LoadingShowsTheRowsAndSavingWritesTheSameCondition) {
    struct Case {
        const char* condition;
        Rows rows;
        const char* saved;
    };
    // In "a = 1 AND ( b = 2 OR c = 3 )" each bracket gets a row of its own, giving five rows. The
    // AND stands on the opening row, so b, first inside the bracket, has an empty connective cell,
    // and the closing row holds nothing but its bracket. The first row of all reads IF, which is
    // not part of the saved text.
    const Case cases[] = {
        {"a = 1 AND b = 2 OR c = 3", {"IF|a|=|1", "AND|b|=|2", "OR|c|=|3"}, "a = 1 AND b = 2 OR c = 3"},
        {"a = 1 AND ( b = 2 OR c = 3 )",
         {"IF|a|=|1", "AND|(||", "|b|=|2", "OR|c|=|3", "|)||"},
         "a = 1 AND ( b = 2 OR c = 3 )"},
        {"( a <> 1 OR ( b < 2 AND c > 3 ) ) OR d <= 4 AND e >= 5",
         {"IF|(||", "|a|<>|1", "OR|(||", "|b|<|2", "AND|c|>|3", "|)||", "|)||", "OR|d|<=|4", "AND|e|>=|5"},
         "( a <> 1 OR ( b < 2 AND c > 3 ) ) OR d <= 4 AND e >= 5"},
        // A comparison code the table lacks shows "=" and is written back as 0.
        {"a #9 1", {"IF|a|=|1"}, "a = 1"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        Fresh();
        Edit(
            c.condition, [](TL_tree_list*) {}, c.rows);
        // The list must hold exactly one string, so a second condition made beside the loaded one
        // would fail here as well as a changed text.
        EXPECT_EQ(Saved(), std::vector<std::string>{c.saved}) << "the one condition, rewritten";
    }
}

// Checks the fixed layout in the first run and the remembered sizes in the two that follow. The
// three runs depend on each other: each one applies a size that the next opening, or a later test,
// starts from.
TEST_F(VariantConditionsTest, DialogFrameColumnsAndSizes) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
        EXPECT_EQ(dialog.component().ask_title().str(), "Variant Conditions");
        EXPECT_STREQ(tree->AskApplication()->AskIdentifier(), "VARCOND");
        EXPECT_EQ(Available(dialog)->AskApplication(), nullptr);
        std::vector<std::string> columns;
        // Each column becomes title/width/after, where after is the index of the column it follows
        // and -1 marks the first. "Value/140/2" is thus the fourth column, 140 wide, behind column
        // 2.
        for (const TL_column_s& column : tree->AskColumns())
            columns.push_back(column.title.str() + "/" + std::to_string(column.width) + "/" +
                              std::to_string(column.after));
        EXPECT_EQ(columns, (std::vector<std::string>{" /40/-1", "Option/140/0", " /40/1", "Value/140/2"}));
        EXPECT_EQ(tree->AskColumnSettings(3).first, 32);
        // 0x33 has bits 0, 1, 4 and 5 set and 0x23 has bits 0, 1 and 5, the same numbers that
        // flagsOn collects below. The two trees differ in bit 4 alone.
        EXPECT_EQ(tree->AskTreeAttributes().mask, 0x33u);
        EXPECT_EQ(Available(dialog)->AskTreeAttributes().mask, 0x23u);
        // The flags the masks name are on, and no other.
        const auto flagsOn = [](const TL_tree_attributes_s& attributes) {
            std::vector<int> on;
            for (int bit = 0; bit < 8; ++bit)
                if (attributes.flags[bit])
                    on.push_back(bit);
            return on;
        };
        EXPECT_EQ(flagsOn(tree->AskTreeAttributes()), (std::vector<int>{0, 1, 4, 5}));
        EXPECT_EQ(flagsOn(Available(dialog)->AskTreeAttributes()), (std::vector<int>{0, 1, 5}));
        EXPECT_EQ(Available(dialog)->AskColumns().at(1).title.str(), "Option Value");
        // The sizes of a first opening, whatever earlier tests applied.
        host.framework().resizeDialog(&dialog.component(), 383, 474);
        // Apply stores the size, and the Cancel that follows does not take it back; the next
        // opening shows it.
        dialog.apply();
        return hostsim::Press::Cancel;
    });
    Run([&](hostsim::Dialog& dialog, TL_tree_list*) -> hostsim::Press {
        // The width is the dialog's less 18, 383 - 18 = 365, and the height left after 74 is
        // shared by the two trees: (474 - 74) / 2 = 200 each.
        EXPECT_EQ(Control(dialog, "m_variantConditionsTreeControl").GetWidth(), 365);
        EXPECT_EQ(Control(dialog, "m_variantConditionsTreeControl").GetHeight(), 200);
        EXPECT_EQ(Control(dialog, "m_availableOptionsTreeControl").GetWidth(), 365);
        EXPECT_EQ(Control(dialog, "m_availableOptionsTreeControl").GetHeight(), 200);
        host.framework().resizeDialog(&dialog.component(), 500, 481);
        dialog.apply();
        return hostsim::Press::Cancel;
    });
    Run([&](hostsim::Dialog& dialog, TL_tree_list*) -> hostsim::Press {
        EXPECT_EQ(Control(dialog, "m_variantConditionsTreeControl").GetWidth(), 482);
        // With an odd remainder the conditions tree gets the extra unit: 481 - 74 = 407, of which
        // the available options take 203 and this tree the other 204. The width follows as 500 -
        // 18 = 482.
        EXPECT_EQ(Control(dialog, "m_variantConditionsTreeControl").GetHeight(), 204);
        EXPECT_EQ(Control(dialog, "m_availableOptionsTreeControl").GetHeight(), 203)
            << "(481 - 74) / 2, the fraction dropped";
        host.framework().resizeDialog(&dialog.component(), 383, 474);
        dialog.apply(); // back to the sizes of a first opening
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantConditionsTest, WithoutAVersionedTargetTheDialogRefusesToOpen) {
    Option("Colour", "red");
    int count = 0;
    tag_t* options = nullptr;
    // The Option helper does not return what it creates, so the option is found again through its
    // reference to the target. The array comes back allocated and is released with SM_free once
    // the first tag has been turned into an object.
    ASSERT_EQ(OM_ask_referencing_top_objects(target, Routing::Electrical::VariantOption::ClassId(), &count,
                                             &options),
              0);
    OM::Object* notVersioned = TAG_ask_pointer_of_tag(options[0]);
    SM_free(options);
    // Folds the outcome into one string, code and message together, so a single comparison checks
    // both. "opened" can match no refusal, so a dialog that opens by mistake fails the test.
    const auto opening = [&](OM::Object* initObject) -> std::string {
        try {
            host.framework().createCommand(kConditions, initObject);
            return "opened";
        } catch (const Error::Exception& e) {
            return std::to_string(e.Code()) + " " + e.Message();
        }
    };
    const std::string refusal = std::to_string(ROUTE_ERR_VARIANT_EDITOR_NO_TARGET) +
                                " Variant Conditions needs the object whose condition it edits.";
    EXPECT_EQ(opening(nullptr), refusal);
    EXPECT_EQ(opening(notVersioned), refusal) << "an option is no versioned object";
    // A refused opening must leave nothing behind, neither a dialog in the framework nor a
    // condition on the target.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_TRUE(Saved().empty());
}

// "M,L  S" mixes a comma with a double blank and must still give three values and no empty one.
// The rows are sorted by option and then by value, not kept in the order of creation, and the
// option of the other point is not offered.
TEST_F(VariantConditionsTest, AvailableValuesAreSplitAtBlanksAndCommasAndAddedAsComparisons) {
    Option("Size", "M,L  S");
    Option("Colour", "red, blue");
    Option("Other", "x", host.geometry().point({1, 0, 0}));
    Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
        TL_tree_list* available = Available(dialog);
        EXPECT_EQ(Shown(available, 2), (Rows{"Colour|blue", "Colour|red", "Size|L", "Size|M", "Size|S"}));
        // The available options are a list to pick from, so a label edit on them must not start.
        EXPECT_FALSE(available->BeginLabelEdit({Row(available, 0), 0}));
        Select(available, {1, 3});
        EXPECT_EQ(Menu(available, {Row(available, 1), 0}),
                  std::vector<std::string>{"0 Add to variant conditions"});
        // The entry acts on the whole selection, not just on the clicked row: rows 1 and 3, Colour
        // red and Size M, both arrive, in the order of the list. Each becomes an "=" comparison;
        // the first row of the empty tree reads IF and the next AND.
        EXPECT_TRUE(Choose(available, {Row(available, 3), 0}, 0));
        EXPECT_EQ(Shown(tree), (Rows{"IF|Colour|=|red", "AND|Size|=|M"}));
        available->DoubleClick({Row(available, 4), 1});
        EXPECT_EQ(Shown(tree), (Rows{"IF|Colour|=|red", "AND|Size|=|M", "AND|Size|=|S"}))
            << "a double-click on a row that is not selected adds it alone";
        // Rows 0 and 2 are Colour blue and Size L. Added to the three rows already there they make
        // five, and the saved text shows them at the end.
        Select(available, {0, 2});
        available->DoubleClick({Row(available, 2), 0});
        EXPECT_EQ(Shown(tree).size(), 5u) << "a double-click on a selected row adds the selected rows";
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Saved(), std::vector<std::string>{
                           "Colour = red AND Size = M AND Size = S AND Colour = blue AND Size = L"});
}

TEST_F(VariantConditionsTest, RowMenusBySituation) {
    Condition("a = 1 OR ( b = 2 )");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        struct Case {
            int row;
            int column;
            std::vector<std::string> entries;
        };
        // The condition loads as 0 IF a = 1, 1 OR (, 2 b = 2, 3 ). The column decides the menu:
        // connective, option, comparison, value. Edit has its own number for each text column, 8
        // for the option and 9 for the value, and bracket rows offer neither it nor a comparison.
        const Case cases[] = {
            {0, 0, {}}, // "IF"
            {1, 0, {"0 AND", "1 OR"}},
            {2, 0, {}}, // empty after "("
            {1, 1, {"10 Group", "11 Delete", "12 Insert"}},
            {3, 1, {"10 Group", "11 Delete", "12 Insert"}},
            {0, 1, {"8 Edit", "10 Group", "11 Delete", "12 Insert"}},
            {0, 2, {"2 =", "3 <>", "4 <", "5 >", "6 <=", "7 >="}},
            {1, 2, {}},
            {0, 3, {"9 Edit", "10 Group", "11 Delete", "12 Insert"}},
            {3, 3, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
            EXPECT_EQ(Menu(tree, {Row(tree, c.row), c.column}), c.entries);
        }
        // With two rows selected, Edit and Insert disappear, while Group and Delete remain, as
        // both can work on several rows.
        Select(tree, {0, 2});
        EXPECT_EQ(Menu(tree, {Row(tree, 2), 1}), (std::vector<std::string>{"10 Group", "11 Delete"}));
        // Connective, comparison and the edit entries.
        EXPECT_TRUE(Choose(tree, {Row(tree, 1), 0}, 0));
        // Entry 6 is "<=", and it changes the comparison at once; entries 8 and 9 below open a
        // label edit, which waits for the typed text.
        EXPECT_TRUE(Choose(tree, {Row(tree, 2), 2}, 6));
        EXPECT_TRUE(Choose(tree, {Row(tree, 2), 3}, 9));
        EXPECT_EQ(tree->TypeLabel("7"), 3);
        EXPECT_TRUE(Choose(tree, {Row(tree, 2), 1}, 8));
        EXPECT_EQ(tree->TypeLabel("B"), 3);
        EXPECT_EQ(Shown(tree), (Rows{"IF|a|=|1", "AND|(||", "|B|<=|7", "|)||"}));
        EXPECT_FALSE(tree->BeginLabelEdit({Row(tree, 1), 1})) << "bracket rows are not edited";
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Saved(), std::vector<std::string>{"a = 1 AND ( B <= 7 )"});
}

// Selects rows by number, chooses Group and checks both the new rows and the saved text. The span
// runs from the first to the last selected row and grows until no bracket is cut in half.
TEST_F(VariantConditionsTest, GroupBracketsTheSelectedSpanWidenedToWholeBrackets) {
    struct Case {
        const char* name;
        // For {3, 5} the span holds the closing row 4, whose opening row is 1, so it grows to 1..5
        // and the new opening row takes over the AND of row 1. For {0, 2} it holds the opening row
        // 1, whose closing row is 4, so it grows to 0..4.
        std::vector<int> selected;
        Rows rows;
        // A pair of brackets directly inside another is written out as it stands, "( ( b = 2 OR c
        // = 3 ) )", and not reduced to one.
        const char* saved;
    };
    // Rows: 0 IF a = 1, 1 AND (, 2 b = 2, 3 OR c = 3, 4 ), 5 AND d = 4. The connectives are
    // rewritten after a Group: an opening row put right after another shows no connective (it
    // would otherwise take the "AND" of an empty cell and offer AND and OR for a connective the
    // condition cannot hold).
    const Case cases[] = {
        {"inside a bracket",
         {2, 3},
         {"IF|a|=|1", "AND|(||", "|(||", "|b|=|2", "OR|c|=|3", "|)||", "|)||", "AND|d|=|4"},
         "a = 1 AND ( ( b = 2 OR c = 3 ) ) AND d = 4"},
        {"a span ending past a closing row starts at its opening row",
         {3, 5},
         {"IF|a|=|1", "AND|(||", "|(||", "|b|=|2", "OR|c|=|3", "|)||", "AND|d|=|4", "|)||"},
         "a = 1 AND ( ( b = 2 OR c = 3 ) AND d = 4 )"},
        {"a span starting before an opening row ends at its closing row",
         {0, 2},
         {"IF|(||", "|a|=|1", "AND|(||", "|b|=|2", "OR|c|=|3", "|)||", "|)||", "AND|d|=|4"},
         "( a = 1 AND ( b = 2 OR c = 3 ) ) AND d = 4"},
        {"one row with an OR: the opening row takes it",
         {3},
         {"IF|a|=|1", "AND|(||", "|b|=|2", "OR|(||", "|c|=|3", "|)||", "|)||", "AND|d|=|4"},
         "a = 1 AND ( b = 2 OR ( c = 3 ) ) AND d = 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Edit(
            "a = 1 AND ( b = 2 OR c = 3 ) AND d = 4",
            [&](TL_tree_list* tree) {
                Select(tree, c.selected);
                EXPECT_TRUE(Choose(tree, {Row(tree, c.selected.back()), 1}, 10));
            },
            c.rows);
        EXPECT_EQ(Saved(), std::vector<std::string>{c.saved});
    }
}

TEST_F(VariantConditionsTest, DeletingAnOpeningRowTakesItsClosingRowAndALoneClosingRowStays) {
    Condition("a = 1 AND ( b = 2 OR ( c = 3 ) ) OR d = 4");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        // The rows are 0 IF a = 1, 1 AND (, 2 b = 2, 3 OR (, 4 c = 3, 5 ), 6 ), 7 OR d = 4. Kept
        // as a whole, so the check after the first Delete shows that no row changed at all.
        const Rows loaded = Shown(tree);
        Select(tree, {5});
        EXPECT_EQ(Shown(tree)[5], "|)||");
        EXPECT_TRUE(Choose(tree, {Row(tree, 5), 1}, 11));
        EXPECT_EQ(Shown(tree), loaded) << "a closing row is not deleted by itself";
        // Deleting the opening row 1 also removes row 6, its own closing row and not the nearer
        // row 5. The rows between them stay, and b, which had no connective as the first in the
        // bracket, now reads AND.
        EXPECT_TRUE(Choose(tree, {Row(tree, 1), 1}, 11));
        EXPECT_EQ(Shown(tree), (Rows{"IF|a|=|1", "AND|b|=|2", "OR|(||", "|c|=|3", "|)||", "OR|d|=|4"}));
        // When the top row goes, the next one takes its place and its AND turns into IF.
        EXPECT_TRUE(Choose(tree, {Row(tree, 0), 1}, 11));
        EXPECT_EQ(Shown(tree), (Rows{"IF|b|=|2", "OR|(||", "|c|=|3", "|)||", "OR|d|=|4"}));
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Saved(), std::vector<std::string>{"b = 2 OR ( c = 3 ) OR d = 4"});
}

// Each case loads the same six rows, drags once and compares the result. A connective moves with
// its row, except that the row ending up first reads IF, the one right after an opening row reads
// nothing, and a row that leaves such a place reads AND.
TEST_F(VariantConditionsTest, DraggingMovesComparisonRowsButNoBracket) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int target;
        int position;
        // What the drag itself must answer. On a refusal the expected rows are the loaded ones, so
        // nothing may have moved.
        bool dropped;
        Rows rows;
        int dragged = -1; // the first selected row
    };
    // Rows: 0 IF a = 1, 1 AND b = 2, 2 OR c = 3, 3 AND (, 4 d = 4, 5 ).
    const Case cases[] = {
        {"after the target",
         {0, 1},
         2,
         TL_DROP_AFTER,
         true,
         {"IF|c|=|3", "AND|a|=|1", "AND|b|=|2", "AND|(||", "|d|=|4", "|)||"}},
        {"before the target",
         {1, 2},
         0,
         TL_DROP_BEFORE,
         true,
         {"IF|b|=|2", "OR|c|=|3", "AND|a|=|1", "AND|(||", "|d|=|4", "|)||"}},
        // The connectives are rewritten once the rows stand where they end: rewritten after each
        // copy, a copy that stood first or right after an opening row on its way would lose its
        // "OR" (here and in "before the target").
        {"right after an opening row",
         {1, 2},
         3,
         TL_DROP_AFTER,
         true,
         {"IF|a|=|1", "AND|(||", "|b|=|2", "OR|c|=|3", "AND|d|=|4", "|)||"}},
        {"into a bracket",
         {0},
         4,
         TL_DROP_AFTER,
         true,
         {"IF|b|=|2", "OR|c|=|3", "AND|(||", "|d|=|4", "AND|a|=|1", "|)||"}},
        {"a selection with a bracket",
         {2, 3},
         0,
         TL_DROP_BEFORE,
         false,
         {"IF|a|=|1", "AND|b|=|2", "OR|c|=|3", "AND|(||", "|d|=|4", "|)||"}},
        {"a row dragged from outside the selection moves alone",
         {0},
         2,
         TL_DROP_AFTER,
         true,
         {"IF|a|=|1", "OR|c|=|3", "AND|b|=|2", "AND|(||", "|d|=|4", "|)||"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Edit(
            "a = 1 AND b = 2 OR c = 3 AND ( d = 4 )",
            [&](TL_tree_list* tree) {
                Select(tree, c.selected);
                // By default the drag starts on a selected row and takes the whole selection
                // along. The last case selects row 0 but drags row 1, so b alone moves and a stays
                // first.
                const int dragged = c.dragged < 0 ? c.selected.front() : c.dragged;
                EXPECT_EQ(tree->DragRow(Row(tree, dragged), Row(tree, c.target), c.position), c.dropped);
            },
            c.rows);
    }
}

TEST_F(VariantConditionsTest, InsertOpensTheOptionThenTheValueAndKeepsTheConnectives) {
    Condition("a = 1 AND ( b = 2 )");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        // Insert puts the new row before the clicked one, with "Option Name" as a placeholder, "="
        // and an empty value. Its option cell is already open for typing, which is why TypeLabel
        // follows without a BeginLabelEdit.
        EXPECT_TRUE(Choose(tree, {Row(tree, 0), 1}, 12));
        EXPECT_EQ(Shown(tree)[0], "IF|Option Name|=|");
        EXPECT_EQ(Shown(tree)[1], "AND|a|=|1") << "the row displaced from the top reads AND";
        EXPECT_TRUE(tree->IsItemSelected(Row(tree, 0)));
        EXPECT_EQ(tree->TypeLabel("z"), 3);
        // The edit of the value is not opened while the option is being accepted but queued as a
        // callback. It has to run before the value can be typed.
        EXPECT_EQ(host.runQueuedCallbacks(), 1);
        EXPECT_EQ(tree->TypeLabel("9"), 3);
        // Inserted first inside the bracket: no connective there, the displaced row's AND (the
        // connectives are rewritten after an Insert: the displaced row would otherwise show
        // nothing and offer no menu to make it "OR").
        EXPECT_TRUE(Choose(tree, {Row(tree, 3), 1}, 12));
        EXPECT_EQ(tree->TypeLabel("y"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 1);
        // Leaving the value edit keeps the inserted row with an empty value. This is why the saved
        // text has two blanks after "y =".
        tree->CancelLabelEdit();
        EXPECT_EQ(Shown(tree), (Rows{"IF|z|=|9", "AND|a|=|1", "AND|(||", "|y|=|", "AND|b|=|2", "|)||"}));
        EXPECT_EQ(Menu(tree, {Row(tree, 4), 0}), (std::vector<std::string>{"0 AND", "1 OR"}));
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Saved(), std::vector<std::string>{"z = 9 AND a = 1 AND ( y =  AND b = 2 )"});
}

TEST_F(VariantConditionsTest, ABracketOrBlankTypedAsOptionIsRefusedAndReopened) {
    Condition("a = 1");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        // Blanks in front are skipped before the check, so " )" counts as a bracket and "  " as
        // nothing at all. Bracket rows show their bracket in this same option column, so a typed
        // one would look like a bracket row without a partner.
        for (const char* typed : {"(", " )", "  "}) {
            SCOPED_TRACE(typed);
            EXPECT_TRUE(tree->BeginLabelEdit({Row(tree, 0), 1}));
            // A refused text is answered with 2, where the accepted ones in these tests give 3.
            // The cell opens again through a queued callback, so the callback has to run before
            // AskEditCell can find it.
            EXPECT_EQ(tree->TypeLabel(typed), 2);
            EXPECT_EQ(host.runQueuedCallbacks(), 1);
            TL_cell_t open{};
            EXPECT_TRUE(tree->AskEditCell(&open));
            EXPECT_EQ(open.column, 1);
            // Closes the reopened edit, so that the next text starts from a fresh BeginLabelEdit.
            tree->CancelLabelEdit();
        }
        EXPECT_EQ(Shown(tree), Rows{"IF|a|=|1"});
        // Blanks before an option name are not part of it.
        EXPECT_TRUE(tree->BeginLabelEdit({Row(tree, 0), 1}));
        EXPECT_EQ(tree->TypeLabel("  b"), 3);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Saved(), std::vector<std::string>{"b = 1"});
}

TEST_F(VariantConditionsTest, ASecondApplyWritesIntoTheConditionTheFirstMade) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
        // An empty cell stands for a click beside the rows. Entry 0 of that menu adds a row with
        // its option open for typing, which is how a tree without rows gets its first one.
        EXPECT_NE(tree->RightClick({}), nullptr);
        EXPECT_TRUE(tree->ChooseMenuEntry(0));
        EXPECT_EQ(tree->TypeLabel("a"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 1);
        EXPECT_EQ(tree->TypeLabel("1"), 3);
        dialog.apply();
        EXPECT_EQ(Saved(), std::vector<std::string>{"a = 1"});
        // Entry 3 is "<>". The second Apply and the OK after it must both write into the condition
        // that the first Apply made; a new one for each write would show up as further strings in
        // Saved().
        EXPECT_TRUE(Choose(tree, {Row(tree, 0), 2}, 3));
        dialog.apply();
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Saved(), std::vector<std::string>{"a <> 1"}) << "one condition";
}

TEST_F(VariantConditionsTest, AnEmptyTreeGivesATargetWithoutConditionAnEmptyOne) {
    Run([&](hostsim::Dialog&, TL_tree_list*) { return hostsim::Press::Ok; });
    // OK without any row still makes a condition, seen here as one empty string and not as an
    // empty list.
    EXPECT_EQ(Saved(), std::vector<std::string>{""});
}

TEST_F(VariantConditionsTest, AFailedCreationAtApplyLeavesTheConditionAsItWas) {
    Condition("a = 1 AND ( b = 2 OR c = 3 )");
    struct Case {
        const char* call;
        int nth;
    };
    // The last comparison, the nested group, the condition of a target that had none.
    const Case cases[] = {{"Routing::Electrical::VariantOptionConditionalFactory::Create", 3},
                          {"Routing::Electrical::VariantConditionalGroupFactory::Create", 1}};
    // There is no Fresh between the cases: the second one starts from the condition that the
    // failed Apply of the first has to have left intact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
            // Turns a = 1 into a >= 1, so that even a partly written condition would differ from
            // the text expected below.
            EXPECT_TRUE(Choose(tree, {Row(tree, 0), 2}, 7));
            // Makes the nth call of the named factory come back empty; the calls before it
            // succeed, so Apply fails when part of its work is already done.
            hostsim::Failures::Script script(c.call, hostsim::Failures::Answer::Empty);
            script.nth = c.nth;
            host.failures().script(script);
            try {
                dialog.apply();
                // Reached when Apply does not throw. Without it the test would pass silently, as
                // the check of the code sits in the catch block.
                ADD_FAILURE() << "applied";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), ROUTE_ERR_VARIANT_NOT_CREATED);
            }
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(Saved(), std::vector<std::string>{"a = 1 AND ( b = 2 OR c = 3 )"});
    }
    // The factory of the condition itself is called for a target that has none yet, so this case
    // needs another point. Run is tied to the fixture's target, hence the direct use of the queue
    // and the command.
    const tag_t bare = host.geometry().point({5, 0, 0});
    host.user().next(kConditions, [&](hostsim::Dialog& dialog) {
        host.failures().emptyNext("Routing::Electrical::VariantConditionFactory::Create");
        EXPECT_THROW(dialog.apply(), Error::Exception);
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kConditions, TAG_ask_pointer_of_tag(bare));
    EXPECT_TRUE(hostsim::DescribeVariantConditions(bare).empty());
}

// What the conditions of the model hold: every conditional alive is held by a condition's group
// (directly or nested), and every conditional a group holds is alive.
struct Holding {
    std::size_t stray = 0; // alive, held by no condition
    std::size_t gone = 0;  // held by a group, no longer alive
    // Lets a test compare with Holding{}, in which both counts are zero, and print one failure for
    // either kind.
    bool operator==(const Holding&) const = default;
};
// Works in two passes: first it walks down from each condition and notes what it reaches, then it
// goes over the live objects and counts the conditionals that were not reached. The first pass has
// to be complete before the second starts, or conditionals held by a later condition would count
// as stray.
Holding ConditionalsHeld() {
    using Routing::Electrical::VariantConditionalGroup;
    Holding holding;
    std::set<const OM::Object*> reached;
    // A std::function and not auto, because the lambda calls itself by name for nested groups.
    std::function<void(const VariantConditionalGroup&)> walk = [&](const VariantConditionalGroup& group) {
        // A group is itself a conditional, so it has to be noted too; otherwise the second pass
        // would count the top group of each condition as stray. A nested group is entered twice,
        // which the set ignores.
        reached.insert(&group);
        for (const Routing::Electrical::VariantConditional* conditional : group.GetConditionals()) {
            // A null entry is how a group shows a conditional that is no longer alive.
            if (!conditional) {
                ++holding.gone;
                continue;
            }
            reached.insert(conditional);
            if (const auto* nested = dynamic_cast<const VariantConditionalGroup*>(conditional))
                walk(*nested);
        }
    };
    for (const OM::Object* object : OM::LiveObjects())
        if (const auto* condition = dynamic_cast<const Routing::Electrical::VariantCondition*>(object))
            if (condition->GetConditional())
                walk(*condition->GetConditional());
    for (const OM::Object* object : OM::LiveObjects())
        if (dynamic_cast<const Routing::Electrical::VariantConditional*>(object) && !reached.count(object))
            ++holding.stray;
    return holding;
}

// Looks past the saved text at the objects themselves: after a successful Apply, and after one
// that breaks off at various points, no conditional may be left without a holder and no group may
// hold a dead one.
TEST_F(VariantConditionsTest, ApplyLeavesEveryConditionalItMadeHeldByTheConditionAndNothingElse) {
    using Answer = hostsim::Failures::Answer;
    struct Case {
        const char* name;
        const char* call; // scripted to fail, or null
        Answer answer;
        // Counts the calls of the named function from 1. For AddConditional the calls are b, c, a
        // and then the nested group, so 2 refuses c and 4 refuses the nested group after a has
        // already been added.
        int nth;
        const char* saved; // null: not looked at
    };
    // Rows: IF a >= 1, AND (, b = 2, OR c = 3, ). Adding: b and c to the nested group while the
    // rows are read, then a and the nested group to the condition's.
    const Case cases[] = {
        {"applied", nullptr, Answer::Empty, 1, "a >= 1 AND ( b = 2 OR c = 3 )"},
        {"the last comparison not made", "Routing::Electrical::VariantOptionConditionalFactory::Create",
         Answer::Empty, 3, "a = 1 AND ( b = 2 OR c = 3 )"},
        {"the nested group not made", "Routing::Electrical::VariantConditionalGroupFactory::Create",
         Answer::Empty, 1, "a = 1 AND ( b = 2 OR c = 3 )"},
        {"a comparison refused by the nested group",
         "Routing::Electrical::VariantConditionalGroup::AddConditional", Answer::Raise, 2,
         "a = 1 AND ( b = 2 OR c = 3 )"},
        {"the nested group refused by the condition's",
         "Routing::Electrical::VariantConditionalGroup::AddConditional", Answer::Raise, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case, since the count covers all live objects and the last case may
        // leave its condition changed.
        Fresh();
        Condition("a = 1 AND ( b = 2 OR c = 3 )");
        Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
            EXPECT_TRUE(Choose(tree, {Row(tree, 0), 2}, 7));
            if (!c.call) {
                dialog.apply();
                // Checked between Apply and OK, so the replaced conditionals must be gone after
                // the first write and not just when the dialog closes.
                EXPECT_EQ(ConditionalsHeld(), Holding{}) << "after the apply";
                return hostsim::Press::Ok;
            }
            hostsim::Failures::Script script(c.call, c.answer, ROUTE_ERR_GENERAL, "refused");
            script.nth = c.nth;
            host.failures().script(script);
            EXPECT_THROW(dialog.apply(), Error::Exception);
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(ConditionalsHeld(), Holding{});
        if (c.saved) {
            EXPECT_EQ(Saved(), std::vector<std::string>{c.saved});
        }
    }
}

TEST_F(VariantConditionsTest, ApplyTakesEffectInTheActiveConfigurationUnlessConfigurationsAreOff) {
    using Kind = Routing::Electrical::VariantActivation::Kind;
    hostsim::Variants variants;
    const tag_t configuration = variants.configuration("Base");
    variants.activate(configuration);
    Condition("a = 1");
    Run([&](hostsim::Dialog& dialog, TL_tree_list*) {
        dialog.apply();
        return hostsim::Press::Ok;
    });
    // One record for each write, in order: Apply's first, then OK's, both naming the active
    // configuration.
    std::vector<Routing::Electrical::VariantActivation> told = variants.activations();
    ASSERT_EQ(told.size(), 2u) << "Apply's and OK's";
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].kind, Kind::Activate);
        EXPECT_EQ(told[i].configuration, configuration);
        EXPECT_TRUE(told[i].route);
    }
    variants.switchOff();
    Run([&](hostsim::Dialog&, TL_tree_list*) { return hostsim::Press::Ok; });
    // The records add up over the test, so a size that is still 2 means that the OK of this second
    // dialog activated nothing.
    EXPECT_EQ(variants.activations().size(), 2u) << "switched off: nothing activated";
    EXPECT_EQ(variants.offState(), 1);
}

TEST_F(VariantConditionsTest, AConnectorDeviceOfALoadedPartAlsoOffersThePartsOptions) {
    hostsim::Variants variants;
    Assy::Part* part = host::CreatePart("connector");
    // The part is placed as a component, and the connector device is made on that occurrence. This
    // chain is what leads from the edited device to the options of the part.
    const tag_t occurrence = host::CreateComponent(part->Tag(), NULL_TAG, {})->Tag();
    const tag_t device = variants.connectorDevice(occurrence);
    variants.option("Pins", "2, 4", device);
    variants.option("Plating", "gold", part->Tag());
    variants.option("Colour", "red", target) /* a point's: no part option */;
    // Opens the dialog on the device, not on the fixture's target, copies the offered rows and
    // cancels. It can be called again after the part's state has changed, as each call opens a new
    // dialog.
    const auto available = [&]() {
        Rows shown;
        host.user().next(kConditions, [&](hostsim::Dialog& dialog) {
            shown = Shown(Available(dialog), 2);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kConditions, TAG_ask_pointer_of_tag(device));
        return shown;
    };
    EXPECT_EQ(available(), (Rows{"Pins|2", "Pins|4", "Plating|gold"}));
    // The part's Plating drops out while the device's own Pins stay, so the two sources are read
    // independently.
    host::AssemblyAccess::SetLoaded(*part, false);
    EXPECT_EQ(available(), (Rows{"Pins|2", "Pins|4"})) << "the part is not loaded";
}

// The rows of the available options add to the conditions dialog they belong to. Here one is put
// into a free-standing list, and both ways of adding, double-click and menu, are tried without
// that dialog.
TEST_F(VariantConditionsTest, AnAvailableRowOutsideTheConditionsDialogAddsNothing) {
    TL_tree_list list;
    auto* row = dynamic_cast<TL_row_node*>(
        OM::CreateObjectByName("Velt::RoutingUI::VariantConditionsAvailableOptionNode"));
    // An assertion and not an expectation, because the row is inserted and used right below.
    ASSERT_NE(row, nullptr);
    const TL_item item = list.InsertNode(row, TL_NULL_ITEM, TL_POSITION_LAST);
    list.SetItemText(item, 0, UString("Colour"));
    list.DoubleClick({item, 0}); // no dialog is up
    // Another editor is the framework's current dialog.
    host.user().next("Velt::RoutingUI::VariantOptions", [&](hostsim::Dialog& dialog) {
        // The menu still offers its entry here; it is the choice that must do nothing. The rows of
        // the other editor and the target's condition are both checked for that.
        EXPECT_EQ(fixtures::MenuShown(&list, {item, 0}),
                  std::vector<std::string>{"0 Add to variant conditions"});
        EXPECT_NE(list.RightClick({item, 0}), nullptr);
        EXPECT_TRUE(list.ChooseMenuEntry(0));
        EXPECT_EQ(Shown(Control(dialog, "m_variantOptionsTreeControl").ask_tree_list()), Rows{});
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand("Velt::RoutingUI::VariantOptions", TAG_ask_pointer_of_tag(target));
    EXPECT_TRUE(Saved().empty());
}

TEST_F(VariantConditionsTest, ADeleteCancelsTheReopenOfTheRowsValue) {
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        EXPECT_NE(tree->RightClick({}), nullptr);
        EXPECT_TRUE(tree->ChooseMenuEntry(0));
        // Accepting the option queues the edit of the value, as in the other tests, but here the
        // callback is deliberately not run before the row is deleted.
        EXPECT_EQ(tree->TypeLabel("a"), 3) << "the value is to open next";
        EXPECT_TRUE(Choose(tree, {Row(tree, 0), 1}, 11));
        // The answer is the number of callbacks run, so 0 shows that Delete withdrew the queued
        // one. Left in the queue, it would open an edit on a row that no longer exists.
        EXPECT_EQ(host.runQueuedCallbacks(), 0) << "no edit opens on the deleted row";
        EXPECT_FALSE(tree->AskEditCell(nullptr));
        EXPECT_EQ(Shown(tree), Rows{});
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(Saved().empty()) << "cancelled: no condition made";
}

} // namespace
