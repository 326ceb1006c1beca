// The variant editors' trees as the host drives them: the applications by registered name on a
// host tree list, their New commands, the rows' in-place editing with its checks and the one-shot
// re-open of a refused or chained cell, default names and the applications' end.
#include "control/hostsim.hpp"
#include "nav/TreeListNodes.hpp"
#include "om/OM.hpp"
#include "ui/TreeList.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// Drives one tree list at a time with an application attached by Open(). New() adds a row and
// opens its first editable cell, TypeLabel() ends the edit, and running the host's queue opens the
// follow-up cell, if one was queued. Tests may delete and replace the list, which takes its
// application and nodes with it.
struct VariantTreeLists : ::testing::Test {
    hostsim::Host host;
    // An owning raw pointer. A test that deletes the list must assign a new one or null, as the
    // destructor deletes whatever is left here. That happens before the members are destroyed, so
    // the host is still alive when the list closes.
    TL_tree_list* list = new TL_tree_list;

    ~VariantTreeLists() override { delete list; }

    // A tree list with the application of the registered class.
    QVTL_tree_list_application* Open(const char* application) {
        // The cast gives null when the name makes no tree list application. EXPECT_NE records this
        // but does not stop the test, so callers that use the result rely on the name being
        // registered.
        auto* made = dynamic_cast<QVTL_tree_list_application*>(OM::CreateObjectByName(application));
        EXPECT_NE(made, nullptr) << application;
        list->SetApplication(made);
        return made;
    }
    // The empty area's New entry, as the user chooses it.
    void New() {
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on
        // after a failure here.
        ASSERT_NE(list->RightClick({}), nullptr);
        ASSERT_TRUE(list->ChooseMenuEntry(0));
    }
    // Gives TL_NULL_ITEM for an empty list. Used to find a row just made, which works where New
    // appends; configurations are inserted sorted, so there the last row is the new one only by
    // name or when it stands alone.
    TL_item Last() const {
        TL_item last = TL_NULL_ITEM;
        for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item))
            last = item;
        return last;
    }
    std::string Text(TL_item item, int column) const { return list->AskItemText(item, column).str(); }
    // The cell the open edit box is on, after the host has run its queued callbacks.
    TL_cell_t OpenAfterPump(int expectedRuns = 1) {
        // The count proves how many callbacks were waiting, and the cell shows where the edit
        // opened. With no edit open the check fails and the cell comes back as initialised.
        EXPECT_EQ(host.runQueuedCallbacks(), expectedRuns);
        TL_cell_t cell{};
        EXPECT_TRUE(list->AskEditCell(&cell));
        return cell;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Steps over siblings, so child rows are not collected.
        for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextSiblingItem(item))
            names.push_back(Text(item, 0));
        return names;
    }
};

TEST_F(VariantTreeLists, EmptyAreaMenusAndIdentifiers) {
    struct Case {
        const char* application;
        const char* identifier;
        const char* title;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"Velt::RoutingUI::VariantOptionsApplication", "VAROPT", "Variant Options", {"New"}},
        {"Velt::RoutingUI::VariantRulesApplication", "VARRULE", "Variant Rules", {"New"}},
        {"Velt::RoutingUI::VariantConfigurationsApplication",
         "VARCONFIG",
         "Variant Configurations",
         {"New", "Expand All", "Collapse All"}},
        {"Velt::RoutingUI::VariantConditionsApplication", "VARCOND", "Variant Conditions", {"New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        QVTL_tree_list_application* application = Open(c.application);
        EXPECT_STREQ(application->AskIdentifier(), c.identifier);
        EXPECT_STREQ(application->AskName(), c.identifier);
        EXPECT_STREQ(application->AskTitle(), c.title);
        const TL_menu* menu = list->RightClick({});
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> shown;
        for (const TL_menu::Entry& entry : menu->Entries())
            shown.push_back(entry.label.str());
        EXPECT_EQ(shown, c.entries) << "the \"##6nNew\" keys are shown as their text";
        // -1 chooses no entry and closes the menu without running a command, so no row is made.
        list->ChooseMenuEntry(-1);
        // Detach first, then delete: the list is used again for the next case and must not keep a
        // pointer to a deleted application. Detaching does not delete it, which is why its tag can
        // still be asked.
        list->SetApplication(nullptr);
        OM_delete_object(OM_ask_object_tag(application));
    }
}

// The object is looked up by tag after each notification because the pointer would dangle once the
// application has deleted itself. Notify returns false in both situations, so its result does not
// tell them apart.
TEST_F(VariantTreeLists, TheApplicationDeletesItselfOnTheListsEndOnly) {
    QVTL_tree_list_application* application = Open("Velt::RoutingUI::VariantRulesApplication");
    const tag_t tag = OM_ask_object_tag(application);
    for (int code : {0, 200, 202, -201}) {
        EXPECT_FALSE(list->Notify(code));
        EXPECT_NE(OM::ObjectOfTag(tag), nullptr) << code;
    }
    EXPECT_FALSE(list->Notify(TL_NOTIFY_LIST_DESTROYED));
    EXPECT_EQ(OM::ObjectOfTag(tag), nullptr);
    EXPECT_EQ(list->AskApplication(), nullptr);
}

TEST_F(VariantTreeLists, ClosingTheListEndsItsApplicationAndNodes) {
    QVTL_tree_list_application* application = Open("Velt::RoutingUI::VariantOptionsApplication");
    const tag_t tag = OM_ask_object_tag(application);
    New();
    // The tag is taken while the row exists; after the list is gone there is no item left to ask
    // for its node.
    const tag_t node = OM_ask_object_tag(dynamic_cast<OM::Object*>(list->AskNode(Last())));
    delete list;
    // Keeps the fixture's destructor from deleting the list a second time.
    list = nullptr;
    EXPECT_EQ(OM::ObjectOfTag(tag), nullptr);
    EXPECT_EQ(OM::ObjectOfTag(node), nullptr);
    // The list was closed with a name edit still open. Running the queue afterwards checks that no
    // callback left behind touches the destroyed list; how many run is not checked.
    host.runQueuedCallbacks();
}

TEST_F(VariantTreeLists, TwoNewCommandsGiveTwoDefaultNames) {
    struct Case {
        const char* application;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Velt::RoutingUI::VariantOptionsApplication", {"Option0000", "Option0001"}},
        {"Velt::RoutingUI::VariantRulesApplication", {"Rule0000", "Rule0001"}},
        {"Velt::RoutingUI::VariantConfigurationsApplication", {"Config0000", "Config0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        // Each case starts on an empty list, so numbering begins at 0000 for its application.
        delete list;
        list = new TL_tree_list;
        Open(c.application);
        New();
        // Cancelling the edit keeps the row and its default name. The name is therefore taken when
        // the second New looks for a free one, which gives 0001.
        list->CancelLabelEdit();
        New();
        EXPECT_EQ(Names(), c.names);
        TL_cell_t cell{};
        ASSERT_TRUE(list->AskEditCell(&cell)) << "the new row's name opens for editing";
        EXPECT_EQ(cell.item, list->AskCurrentCell().item);
        EXPECT_EQ(Text(cell.item, 0), c.names[1]);
        EXPECT_EQ(cell.column, 0);
        list->CancelLabelEdit();
    }
}

TEST_F(VariantTreeLists, ANewConfigurationIsSortedAndUnchecked) {
    Open("Velt::RoutingUI::VariantConfigurationsApplication");
    New();
    // Renaming frees Config0000, so the second New uses it again. It is placed ahead of Zeta
    // although it was made later.
    ASSERT_EQ(list->TypeLabel("Zeta"), 3);
    New();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Config0000", "Zeta"})) << "sorted insertion";
    for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextSiblingItem(item))
        EXPECT_EQ(list->AskStateImage(item, TL_STATE_IMAGE_MASK), 1);
    list->CancelLabelEdit();
}

TEST_F(VariantTreeLists, NoFreeDefaultNameRefusesTheNew) {
    Open("Velt::RoutingUI::VariantRulesApplication");
    // Every name of the rule template taken by rows the tree already has.
    for (int n = 0; n <= 9999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Rule%04d", n);
        list->AddItem({UString(name)});
    }
    // The last item stands for the whole list here: New appends a rule row, so an unchanged last
    // item means that none was added.
    const TL_item last = Last();
    New();
    EXPECT_EQ(Last(), last) << "no row is made";
    EXPECT_FALSE(list->AskEditCell(nullptr));
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(host.messages().shown().size(), 1u);
    EXPECT_EQ(host.messages().shown()[0],
              "Every default name from Rule0000 to Rule9999 is taken: rename a row first.");
}

TEST_F(VariantTreeLists, NameChecksRefuseAndReopenTheSameCell) {
    Open("Velt::RoutingUI::VariantRulesApplication");
    New();
    // The rename frees Rule0000, which the second New then takes. That is the text each refused
    // case must leave in place.
    ASSERT_EQ(list->TypeLabel("Wheels"), 3);
    OpenAfterPump(); // the option name of the new rule
    list->CancelLabelEdit();
    New();
    const TL_item edited = Last();
    struct Case {
        const char* typed;
        int code;
        bool reopened;
    };
    // The accepted text must come last: it renames the row, and the earlier cases expect to find
    // Rule0000 there. Code 2 is a refusal and queues the re-open, code 3 an acceptance.
    const Case cases[] = {
        {"", 2, true}, {"   ", 2, true}, {"Wheels", 2, true}, {"wheels", 3, false}, // letter case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        list->SetCurrentCell({edited, 0}, TL_CURRENT_FOR_EDIT);
        ASSERT_TRUE(list->BeginLabelEdit({edited, 0}));
        EXPECT_EQ(list->TypeLabel(c.typed), c.code);
        if (c.reopened) {
            const TL_cell_t open = OpenAfterPump();
            EXPECT_EQ(open.item, edited);
            EXPECT_EQ(open.column, 0);
            EXPECT_EQ(Text(edited, 0), "Rule0000") << "the refused text is not kept";
            list->CancelLabelEdit();
        } else {
            EXPECT_EQ(Text(edited, 0), c.typed);
            host.runQueuedCallbacks(); // the chain goes on to the option name
            list->CancelLabelEdit();
        }
    }
    // Re-typing the row's own name is accepted.
    ASSERT_TRUE(list->BeginLabelEdit({edited, 0}));
    EXPECT_EQ(list->TypeLabel("wheels"), 3);
    host.runQueuedCallbacks();
    list->CancelLabelEdit();
}

// The first pump runs the re-open and uses it up. After the cancel nothing is queued and no edit
// is open, so typing has no target and TypeLabel gives 0.
TEST_F(VariantTreeLists, AReopenFiresOnceAndNotAfterItsCancel) {
    Open("Velt::RoutingUI::VariantOptionsApplication");
    New();
    EXPECT_EQ(list->TypeLabel(" "), 2);
    OpenAfterPump(1);
    list->CancelLabelEdit();
    EXPECT_EQ(host.runQueuedCallbacks(), 0) << "one-shot";
    EXPECT_EQ(list->TypeLabel("x"), 0) << "nothing open";
}

TEST_F(VariantTreeLists, EachRowClassChainsItsCells) {
    // Options: name, then values; the flag is cleared by the value list.
    Open("Velt::RoutingUI::VariantOptionsApplication");
    New();
    const TL_item option = Last();
    EXPECT_EQ(list->TypeLabel("Colour"), 3);
    EXPECT_EQ(OpenAfterPump().column, 1);
    // Code 4 marks a text that was accepted but stored in another form: it is split at the commas,
    // trimmed, sorted and freed of repeats, so "red,blue, red" becomes "blue, red".
    EXPECT_EQ(list->TypeLabel("red,blue, red"), 4);
    EXPECT_EQ(Text(option, 1), "blue, red") << "sorted, without repeats, joined by a comma and a blank";
    EXPECT_EQ(host.runQueuedCallbacks(), 0);
    ASSERT_TRUE(list->BeginLabelEdit({option, 0}));
    EXPECT_EQ(list->TypeLabel("Color"), 3);
    EXPECT_EQ(host.runQueuedCallbacks(), 0) << "a later name edit does not go on to the values";

    // Rules: name, option name, value; the flag stays, so a later name edit runs through again.
    delete list;
    // A fresh list per row class. Replacing it also removes the previous application and its rows,
    // so names and pending edits do not carry over.
    list = new TL_tree_list;
    Open("Velt::RoutingUI::VariantRulesApplication");
    New();
    const TL_item rule = Last();
    EXPECT_EQ(list->TypeLabel("R"), 3);
    EXPECT_EQ(OpenAfterPump().column, 1);
    EXPECT_EQ(list->TypeLabel(" "), 3) << "the option name has no check";
    EXPECT_EQ(OpenAfterPump().column, 2);
    EXPECT_EQ(list->TypeLabel(""), 3);
    EXPECT_EQ(host.runQueuedCallbacks(), 0);
    // Unlike an option row, a rule row goes on to its next cell after each accepted name, even
    // when its value has already been entered once.
    ASSERT_TRUE(list->BeginLabelEdit({rule, 0}));
    EXPECT_EQ(list->TypeLabel("R2"), 3);
    EXPECT_EQ(OpenAfterPump().column, 1);
    list->CancelLabelEdit();

    // Configurations: the name only.
    delete list;
    list = new TL_tree_list;
    Open("Velt::RoutingUI::VariantConfigurationsApplication");
    New();
    EXPECT_EQ(list->TypeLabel("Base"), 3);
    EXPECT_EQ(host.runQueuedCallbacks(), 0);
    // Column 0 is the one that can be edited in place, so an accepted name has no next cell.
    EXPECT_FALSE(list->BeginLabelEdit({Last(), 1}));

    // Conditions: option name, then value; the first row reads IF.
    delete list;
    list = new TL_tree_list;
    Open("Velt::RoutingUI::VariantConditionsApplication");
    New();
    const TL_item condition = Last();
    EXPECT_EQ(Text(condition, 0), "IF");
    EXPECT_EQ(Text(condition, 1), "Option Name");
    EXPECT_EQ(Text(condition, 2), "=");
    TL_cell_t open{};
    // New opens column 1 here, not 0: column 0 holds IF or AND, which the application fills in.
    // From column 1 the chain goes to column 3, passing over the comparison in column 2.
    ASSERT_TRUE(list->AskEditCell(&open));
    EXPECT_EQ(open.column, 1);
    EXPECT_EQ(list->TypeLabel("  "), 2) << "a blank option name";
    EXPECT_EQ(OpenAfterPump().column, 1);
    EXPECT_EQ(list->TypeLabel("Colour"), 3);
    EXPECT_EQ(OpenAfterPump().column, 3);
    EXPECT_EQ(list->TypeLabel(""), 3) << "the value has no check";
    // The name is accepted without a pump in between, so the 0 that follows also covers the empty
    // value typed before: neither queued an edit.
    ASSERT_TRUE(list->BeginLabelEdit({condition, 1}));
    EXPECT_EQ(list->TypeLabel("Size"), 3);
    EXPECT_EQ(host.runQueuedCallbacks(), 0) << "the flag was cleared by the value";
    EXPECT_FALSE(list->BeginLabelEdit({condition, 2})) << "the comparison is not edited in place";
    New();
    EXPECT_EQ(Text(Last(), 0), "AND");
    list->CancelLabelEdit();
    // Turns an ordinary row into a parenthesis row by its text alone. The refusals that follow
    // show that the text in column 1 decides, and that it blocks the value cell as well.
    list->SetItemText(Last(), 1, UString("("));
    EXPECT_FALSE(list->BeginLabelEdit({Last(), 1})) << "parenthesis rows are not edited";
    EXPECT_FALSE(list->BeginLabelEdit({Last(), 3}));
}

TEST_F(VariantTreeLists, RemovingARowDeletesItsNode) {
    Open("Velt::RoutingUI::VariantConfigurationsApplication");
    New();
    list->CancelLabelEdit();
    const TL_item row = Last();
    // Read before the delete, as the row's node cannot be asked for afterwards. The tag then shows
    // whether the node went with its row.
    const tag_t node = OM_ask_object_tag(dynamic_cast<OM::Object*>(list->AskNode(row)));
    list->DeleteItem(row);
    EXPECT_EQ(OM::ObjectOfTag(node), nullptr);
    EXPECT_EQ(list->AskFirstItem(), TL_NULL_ITEM);
}

TEST_F(VariantTreeLists, ExpandAndCollapseAllConfigurations) {
    Open("Velt::RoutingUI::VariantConfigurationsApplication");
    New();
    list->CancelLabelEdit();
    New();
    list->CancelLabelEdit();
    // Command 1 is Expand All and 2 is Collapse All. Expanding first matters: it gives the
    // collapse a state to change, so its check cannot pass merely because the rows started out
    // collapsed.
    for (int command : {1, 2}) {
        ASSERT_NE(list->RightClick({}), nullptr);
        ASSERT_TRUE(list->ChooseMenuEntry(command));
        for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextSiblingItem(item))
            EXPECT_EQ(list->IsExpanded(item), command == 1);
    }
}

} // namespace
