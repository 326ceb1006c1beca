// Variant Options as the host runs it on a target: the target's options loaded as rows, rows
// added, inserted, renamed, re-valued and deleted through the tree, and OK and Apply writing
// the rows back as the target's options.
#include "RoutingUI_VariantOptionNode.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "events/EventCallbacks.hpp"
#include "fixtures/TreeRows.hpp"
#include "om/OM.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Velt;
using Routing::Electrical::VariantOption;

namespace {

// Used both to script the user and to create the command; the two have to match for the scripted
// actions to reach the dialog.
constexpr const char* kOptions = "Velt::RoutingUI::VariantOptions";

// Drives the dialog on a single target point: Add puts options straight into the model, Run opens
// the dialog with the scripted actions, Rows reads the tree and Model the target's stored options.
// Member order matters, because target is created through host and so must be declared after it.
struct VariantOptionsTest : ::testing::Test {
    hostsim::Host host;
    tag_t target = host.geometry().point({0, 0, 0});

    // Leaving out the last argument attaches the option to the fixture's target. Options added
    // before Run are the ones the dialog loads.
    VariantOption* Add(const char* name, const char* values, tag_t of = NULL_TAG) {
        return Routing::Electrical::VariantOptionFactory::Create(UString(name), UString(values),
                                                                 of == NULL_TAG ? target : of);
    }
    // How many options the target has.
    std::size_t Count() const {
        // Needed beside Model, whose map is keyed by name: two options both called Colour would be
        // one entry there but count as 2 here.
        int count = 0;
        tag_t* tags = nullptr;
        EXPECT_EQ(OM_ask_referencing_top_objects(target, VariantOption::ClassId(), &count, &tags), 0);
        SM_free(tags);
        return static_cast<std::size_t>(count);
    }
    // The target's options as the model holds them: name -> value list.
    std::map<std::string, std::string> Model(tag_t of = NULL_TAG) const {
        int count = 0;
        tag_t* tags = nullptr;
        EXPECT_EQ(OM_ask_referencing_top_objects(of == NULL_TAG ? target : of, VariantOption::ClassId(),
                                                 &count, &tags),
                  0);
        std::map<std::string, std::string> options;
        for (int i = 0; i < count; ++i) {
            auto* option = dynamic_cast<VariantOption*>(TAG_ask_pointer_of_tag(tags[i]));
            options[option->GetName().str()] = option->GetValues().str();
        }
        // Frees the tag array once the names and values are copied; the options themselves stay in
        // the model.
        SM_free(tags);
        return options;
    }
    static TL_tree_list* Tree(hostsim::Dialog& dialog) {
        // The cast to a reference throws if the block is not a tree control, so a changed dialog
        // layout fails here and not through a null pointer later.
        return dynamic_cast<UICOMP_tree_control&>(dialog.child("m_variantOptionsTreeControl").component())
            .ask_tree_list();
    }
    static std::vector<std::vector<std::string>> Rows(const TL_tree_list* tree) {
        std::vector<std::vector<std::string>> rows;
        for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item))
            rows.push_back({tree->AskItemText(item, 0).str(), tree->AskItemText(item, 1).str()});
        return rows;
    }
    static TL_item Row(const TL_tree_list* tree, int index) { return fixtures::RowAt(tree, index); }
    // Runs the dialog on the target with the user's actions; OK unless they say otherwise.
    void Run(const std::function<hostsim::Press(hostsim::Dialog&, TL_tree_list*)>& actions) {
        // The actions are queued first because creating the command runs the dialog. The lambda
        // holds them by reference, which is sound while Run is still on the stack.
        host.user().next(kOptions, [&](hostsim::Dialog& dialog) { return actions(dialog, Tree(dialog)); });
        host.framework().createCommand(kOptions, TAG_ask_pointer_of_tag(target));
    }
    // Right-clicks off the rows and takes entry 0, which leaves a new row with its name open for
    // typing. A failed assertion here returns from New alone and the calling test goes on.
    static void New(TL_tree_list* tree) {
        ASSERT_NE(tree->RightClick({}), nullptr);
        ASSERT_TRUE(tree->ChooseMenuEntry(0));
    }
    static std::vector<std::string> Menu(TL_tree_list* tree, TL_cell_t cell) {
        return fixtures::MenuShown(tree, cell);
    }
};

TEST_F(VariantOptionsTest, LoadsTheTargetsOptionsSorted) {
    Add("Wheels", "2, 4");
    Add("Colour", "blue, red");
    // Belongs to another point, so a dialog that loaded options regardless of their target would
    // show a third row.
    Add("Other", "x", host.geometry().point({1, 0, 0}));
    Run([](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
        EXPECT_EQ(Rows(tree),
                  (std::vector<std::vector<std::string>>{{"Colour", "blue, red"}, {"Wheels", "2, 4"}}))
            << "only the target's options";
        EXPECT_STREQ(tree->AskApplication()->AskIdentifier(), "VAROPT");
        EXPECT_EQ(tree->AskColumns().size(), 2u);
        EXPECT_EQ(tree->AskColumns()[1].title.str(), "Values");
        EXPECT_EQ(tree->AskColumns()[1].width, 300);
        EXPECT_EQ(tree->AskColumns()[1].after, 0);
        EXPECT_EQ(tree->AskTreeAttributes().mask, 0x33u);
        EXPECT_EQ(dialog.component().ask_title().str(), "Variant Options");
        EXPECT_FALSE(dialog.child("m_button0").component().ask_visibility());
        const auto& control =
            dynamic_cast<UICOMP_tree_control&>(dialog.child("m_variantOptionsTreeControl").component());
        // The size of a first opening. It holds in any test order because the test that applies
        // another size sets this one again.
        EXPECT_EQ(control.GetWidth(), 405);
        EXPECT_EQ(control.GetHeight(), 200);
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantOptionsTest, ANewRowBecomesAnOptionOnceEvenAfterASecondApply) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
        New(tree);
        EXPECT_EQ(tree->TypeLabel("Colour"), 3);
        // Accepting the name queues the edit of the values, so the callback has to run before the
        // value list can be typed.
        EXPECT_EQ(host.runQueuedCallbacks(), 1) << "the value list opens next";
        // The typed list is split at the commas, the repeated c dropped, the rest sorted and
        // joined with a comma and a space, giving "a, c".
        EXPECT_EQ(tree->TypeLabel("c,a,c"), 4);
        EXPECT_EQ(Rows(tree)[0][1], "a, c");
        dialog.apply();
        EXPECT_EQ(Model(), (std::map<std::string, std::string>{{"Colour", "a, c"}}));
        // The row must remember the option made by the first apply; otherwise this apply and the
        // OK would each create another Colour.
        dialog.apply();
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Model(), (std::map<std::string, std::string>{{"Colour", "a, c"}}));
    EXPECT_EQ(Count(), 1u) << "no second option";
}

TEST_F(VariantOptionsTest, OnlyChangedFieldsAreWritten) {
    VariantOption* same = Add("Colour", "blue, red");
    VariantOption* renamed = Add("Size", "L, M");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        // Colour sorts before Size, so row 1 is Size. The handle is kept because the row's name
        // changes before its values are edited.
        const TL_item size = Row(tree, 1);
        EXPECT_TRUE(tree->BeginLabelEdit({size, 0}));
        EXPECT_EQ(tree->TypeLabel("Length"), 3);
        EXPECT_TRUE(tree->BeginLabelEdit({size, 1}));
        EXPECT_EQ(tree->TypeLabel("S,M"), 4);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(same->Writes(), 0);
    // One write for the name and one for the values. The list typed as S,M is stored as "M, S",
    // which differs from the loaded "L, M".
    EXPECT_EQ(renamed->Writes(), 2);
    EXPECT_EQ(Model(), (std::map<std::string, std::string>{{"Colour", "blue, red"}, {"Length", "M, S"}}));
}

TEST_F(VariantOptionsTest, DeletedRowsDeleteTheirOptionsAtApplyOnly) {
    Add("Colour", "blue");
    Add("Size", "L");
    Run([&](hostsim::Dialog& dialog, TL_tree_list* tree) -> hostsim::Press {
        New(tree);
        // Cancelling the first edit does not remove the row; it stays under its default name and
        // brings the count to three.
        tree->CancelLabelEdit();
        EXPECT_EQ(Rows(tree).size(), 3u);
        // A loaded row and the new one, both selected, deleted together.
        tree->SelectItem(Row(tree, 0), true);
        // Adds the new row, last at index 2, to the selection. It has no option behind it, so at
        // apply only Colour has something to delete.
        tree->SelectItem(Row(tree, 2), false);
        EXPECT_EQ(Menu(tree, {Row(tree, 0), 0}), std::vector<std::string>{"2 Delete"});
        EXPECT_NE(tree->RightClick({Row(tree, 0), 0}), nullptr);
        EXPECT_TRUE(tree->ChooseMenuEntry(2));
        EXPECT_EQ(Rows(tree), (std::vector<std::vector<std::string>>{{"Size", "L"}}));
        EXPECT_EQ(Model().size(), 2u) << "nothing reaches the model before apply";
        dialog.apply();
        EXPECT_EQ(Model(), (std::map<std::string, std::string>{{"Size", "L"}}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantOptionsTest, RowMenusByColumnAndInsertBeforeTheClickedRow) {
    Add("B", "1");
    Add("D", "2");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        EXPECT_EQ(Menu(tree, {Row(tree, 1), 0}),
                  (std::vector<std::string>{"0 Edit", "2 Delete", "3 Insert"}));
        EXPECT_TRUE(tree->IsItemSelected(Row(tree, 1))) << "the clicked row is selected alone";
        EXPECT_FALSE(tree->IsItemSelected(Row(tree, 0)));
        // The number before a text is the entry's own and not its position: Edit is 0 on the name
        // and 1 on the values, and Insert stays 3.
        EXPECT_EQ(Menu(tree, {Row(tree, 1), 1}),
                  (std::vector<std::string>{"1 Edit", "2 Delete", "3 Insert"}));
        EXPECT_NE(tree->RightClick({Row(tree, 1), 1}), nullptr);
        EXPECT_TRUE(tree->ChooseMenuEntry(3));
        EXPECT_EQ(Rows(tree),
                  (std::vector<std::vector<std::string>>{{"B", "1"}, {"Option0000", ""}, {"D", "2"}}));
        TL_cell_t open{};
        EXPECT_TRUE(tree->AskEditCell(&open));
        EXPECT_EQ(open.item, Row(tree, 1));
        EXPECT_EQ(open.column, 0);
        EXPECT_TRUE(tree->IsItemSelected(Row(tree, 1)));
        EXPECT_EQ(tree->TypeLabel("C"), 3);
        EXPECT_EQ(host.runQueuedCallbacks(), 1) << "an inserted row goes on to its values";
        tree->CancelLabelEdit();
        EXPECT_NE(tree->RightClick({Row(tree, 0), 0}), nullptr);
        EXPECT_TRUE(tree->ChooseMenuEntry(3));
        // The default name is Option0000 again because the row that first had it was renamed C.
        EXPECT_EQ(Rows(tree)[0][0], "Option0000") << "before the first row: first";
        tree->CancelLabelEdit();
        return hostsim::Press::Cancel;
    });
}

// "Edit" on a row's name or on its values opens the edit of the clicked cell.
TEST_F(VariantOptionsTest, EditFromTheRowMenuOpensTheClickedCell) {
    Add("B", "1");
    Add("D", "2");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        for (int column : {0, 1}) {
            SCOPED_TRACE(column);
            EXPECT_NE(tree->RightClick({Row(tree, 1), column}), nullptr);
            // The column serves as the entry number too, since Edit is entry 0 on the name column
            // and 1 on the values column.
            EXPECT_TRUE(tree->ChooseMenuEntry(column));
            TL_cell_t open{};
            EXPECT_TRUE(tree->AskEditCell(&open));
            EXPECT_EQ(open.item, Row(tree, 1));
            EXPECT_EQ(open.column, column);
            tree->CancelLabelEdit();
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantOptionsTest, ADeleteCancelsAPendingReopenOfItsRow) {
    Add("Colour", "blue");
    Run([&](hostsim::Dialog&, TL_tree_list* tree) -> hostsim::Press {
        const TL_item row = Row(tree, 0);
        EXPECT_TRUE(tree->BeginLabelEdit({row, 0}));
        EXPECT_EQ(tree->TypeLabel(""), 2) << "refused, its re-open queued";
        EXPECT_NE(tree->RightClick({row, 0}), nullptr);
        EXPECT_TRUE(tree->ChooseMenuEntry(2));
        // The refused empty name had queued one re-open, and zero callbacks run means the delete
        // withdrew it.
        EXPECT_EQ(host.runQueuedCallbacks(), 0) << "no edit opens on the deleted row";
        EXPECT_FALSE(tree->AskEditCell(nullptr));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(Model().size(), 1u) << "cancelled: the option stays";
}

TEST_F(VariantOptionsTest, ApplyRemembersTheTreeSizeForTheNextOpening) {
    Run([&](hostsim::Dialog& dialog, TL_tree_list*) -> hostsim::Press {
        // The tree is 18 narrower and 64 lower than the dialog, so 520 by 330 gives the 502 by 266
        // expected at the next opening.
        host.framework().resizeDialog(&dialog.component(), 520, 330);
        dialog.apply();
        return hostsim::Press::Cancel;
    });
    Run([&](hostsim::Dialog& dialog, TL_tree_list*) -> hostsim::Press {
        const auto& control =
            dynamic_cast<UICOMP_tree_control&>(dialog.child("m_variantOptionsTreeControl").component());
        EXPECT_EQ(control.GetWidth(), 502);
        EXPECT_EQ(control.GetHeight(), 266);
        // 423 - 18 is 405 and 264 - 64 is 200. The size outlives the fixture, so leaving it
        // changed would break the test that checks a first opening.
        host.framework().resizeDialog(&dialog.component(), 423, 264);
        dialog.apply(); // back to the size of a first opening
        return hostsim::Press::Cancel;
    });
}

TEST_F(VariantOptionsTest, WithoutATargetTheDialogRefusesToOpen) {
    try {
        // Called directly and not through Run, since the error has to come before a dialog exists
        // and a scripted user would have nothing to act on.
        host.framework().createCommand(kOptions, nullptr);
        ADD_FAILURE() << "opened";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ROUTE_ERR_VARIANT_EDITOR_NO_TARGET);
        EXPECT_EQ(e.Message(), "Variant Options needs the object whose options it edits.");
    }
    // A refused opening must not leave a half-made dialog behind in the framework.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

} // namespace
