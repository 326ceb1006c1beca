// The easy tree list as a tree of numbered rows: rows below parents, their texts read and written,
// single selection the program's selections are heard in, cell menus and in-place cell edits; and
// the list box's delete button.
#include "control/hostsim.hpp"
#include "nav/Navigator.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ListBox.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;

namespace {

// The list gets this object as its data pointer and hands it to the static handlers, which record
// what they hear in order. Menu and the two edit handlers ignore it and decide from their
// arguments alone.
struct Heard {
    std::vector<std::pair<tag_t, int>> events;
    std::vector<std::pair<int, std::pair<tag_t, int>>> actions; // action, (node, column)
    static void Event(ROUTE_EASYTL_app*, tag_t node, int event, void* data) {
        static_cast<Heard*>(data)->events.emplace_back(node, event);
    }
    static TL_menu* Menu(ROUTE_EASYTL_app*, tag_t node, int column, void*) {
        if (column == 0)
            return nullptr;
        // The first label comes back as "Toggle" once translated, without its leading characters.
        // The empty record ends the array and is not counted as an entry.
        const TL_menu_entry_s top[] = {{TL_MENU_COMMAND, 1, "##12Toggle"},
                                       {TL_MENU_SEPARATOR, 0, ""},
                                       {TL_MENU_CASCADE, 2, "Place", node != 3},
                                       {}};
        const TL_menu_entry_s sub[] = {
            {TL_MENU_COMMAND, 10, "Gasket", true, true}, {TL_MENU_COMMAND, 11, "Bolt"}, {}};
        TL_menu* menu = NAV_create_translated_menu(top);
        // The 2 points at the "Place" cascade, whose index and identifier are both 2. The submenu
        // hangs on the returned menu, and the handler keeps no pointer to either.
        TL_menu_load(menu, 2, NAV_create_translated_menu(sub));
        return menu;
    }
    static void Action(ROUTE_EASYTL_app*, int action, tag_t node, int column, void* data) {
        static_cast<Heard*>(data)->actions.push_back({action, {node, column}});
    }
    static bool AllowColumn1(ROUTE_EASYTL_app*, tag_t, int column, void*) { return column == 1; }
    // Keeps what was typed up to its first blank.
    static bool CutAtBlank(ROUTE_EASYTL_app*, tag_t, int, char* text, void*) {
        // Writes into the caller's buffer, and what is left there is the text the cell takes: "12
        // mm" becomes "12". A leading blank, as in " 5", leaves nothing, so the edit is refused.
        if (char* blank = std::strchr(text, ' '))
            *blank = '\0';
        return text[0] != '\0';
    }
};

// The control stays null until a test calls Make. TearDown ends whatever control is still set, so
// a test that ends one itself must set the pointer back to null.
struct EasyTreeListTrees : ::testing::Test {
    hostsim::Host host;
    Heard heard;
    UICOMP_tree_control* control = nullptr;

    // Runs before the members are destroyed, so the host can still end the control.
    void TearDown() override {
        if (control)
            host.framework().end(control);
    }
    // Creates a control and its list with two columns, name and "Value"; second is the middle
    // option and decides how rows are selected. Each call overwrites the control pointer, so an
    // earlier control has to be ended first.
    ROUTE_EASYTL_app* Make(int second) {
        control = dynamic_cast<UICOMP_tree_control*>(OM::CreateObjectByName("Velt::UICOMP_tree_control"));
        control->init(nullptr);
        // Static storage keeps the address put into fns.options valid after Make returns. Every
        // call refills the same object, so the values belong to the latest list.
        static ROUTE_EASYTL_options_s options;
        options = {63, second, 1};
        ROUTE_EASYTL_fns_s fns;
        fns.nodeEvent = &Heard::Event;
        fns.cellMenu = &Heard::Menu;
        fns.cellAction = &Heard::Action;
        fns.labelEditAllowed = &Heard::AllowColumn1;
        fns.cellEdited = &Heard::CutAtBlank;
        fns.options = &options;
        fns.firstColumnWidth = 310;
        ROUTE_EASYTL_app* app = UI_ROUTE_init_easytl(control->ask_tree_list(), " ", &fns, &heard);
        UI_ROUTE_add_column_to_easytl(app, "Value", 60);
        return app;
    }
    // Copies a row's texts into strings and frees the host's memory. A node without a row gives
    // the single text "(none)", which tells it apart from a row whose texts are empty.
    std::vector<std::string> Texts(ROUTE_EASYTL_app* app, tag_t node) {
        int count = -1;
        char** texts = nullptr;
        if (UI_ROUTE_get_node_column_values_easytl(app, node, &count, &texts) != 0)
            return {"(none)"};
        std::vector<std::string> out(texts, texts + count);
        // The texts go before the array, because the array holds the only pointers to them.
        for (int i = 0; i < count; ++i)
            SM_free(texts[i]); // each text, then the array
        SM_free(texts);
        return out;
    }
};

} // namespace

TEST_F(EasyTreeListTrees, RowsGoBelowTheirParentsAndShowTheirTexts) {
    ROUTE_EASYTL_app* app = Make(UI_ROUTE_EASYTL_SINGLE_SELECTION);
    ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 0, 1, "Library", UI_ROUTE_EASYTL_ROW_COLLAPSED), 0);
    ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 1, 2, "Piping", 2), 0);
    ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 0, 4, "Other", 2), 0);
    // Added last but below node 1, so it must show after "Piping" and before "Other": rows appear
    // in tree order, not in the order they were added.
    ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 1, 3, "HVAC", 2), 0);
    EXPECT_NE(UI_ROUTE_add_row_to_easytl(app, 9, 5, "Orphan", 2), 0) << "a parent without a row";
    EXPECT_NE(UI_ROUTE_add_row_to_easytl(app, 0, 3, "Again", 2), 0) << "one row per node";
    EXPECT_NE(UI_ROUTE_add_row_to_easytl(app, 0, 0, "Zero", 2), 0) << "0 stands for no parent";

    std::vector<std::string> shown;
    const TL_tree_list* list = control->ask_tree_list();
    // The walk includes the rows below "Library" even though that row was added collapsed.
    for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item))
        shown.push_back(list->AskItemText(item, 0).str());
    EXPECT_EQ(shown, (std::vector<std::string>{"Library", "Piping", "HVAC", "Other"}));
    // The row was added with one text; its second column reads as empty, so the count still equals
    // the number of columns.
    EXPECT_EQ(Texts(app, 2), (std::vector<std::string>{"Piping", ""}));
    EXPECT_EQ(Texts(app, 7), (std::vector<std::string>{"(none)"}));

    const char* values[] = {"Pipes", "12"};
    ASSERT_EQ(UI_ROUTE_set_node_column_values_easytl(app, 2, 2, values), 0);
    EXPECT_EQ(Texts(app, 2), (std::vector<std::string>{"Pipes", "12"}));
    // Three values for two columns are refused as a whole. The first two are not written either,
    // as the next check shows.
    const char* tooMany[] = {"a", "b", "c"};
    EXPECT_NE(UI_ROUTE_set_node_column_values_easytl(app, 2, 3, tooMany), 0);
    EXPECT_EQ(Texts(app, 2), (std::vector<std::string>{"Pipes", "12"})) << "a refused write changes nothing";
    EXPECT_EQ(host.treeLists().nodeShowing(app, "HVAC"), 3u);

    ASSERT_EQ(UI_ROUTE_remove_node_from_easytl(app, 1), 0);
    // Removing node 1 takes nodes 2 and 3 below it along, which leaves node 4 alone.
    EXPECT_EQ(app->Nodes().size(), 1u) << "the rows below go with their parent";
    EXPECT_EQ(app->ItemOfNode(2), TL_NULL_ITEM);
}

// The row last scrolled into view is forgotten with its row, whatever removes it.
TEST_F(EasyTreeListTrees, ARemovedRowIsNoLongerTheRowMadeVisible) {
    ROUTE_EASYTL_app* app = Make(UI_ROUTE_EASYTL_SINGLE_SELECTION);
    struct Case {
        const char* name;
        std::function<void()> remove;
        tag_t visibleAfter;
    };
    // The first three removals take node 2 away, directly, with its parent or with all rows, and
    // must leave NULL_TAG. Removing node 3 does not touch it, so 2 stays the row last made
    // visible.
    const Case cases[] = {
        {"the row", [&] { EXPECT_EQ(UI_ROUTE_remove_node_from_easytl(app, 2), 0); }, NULL_TAG},
        {"its parent", [&] { EXPECT_EQ(UI_ROUTE_remove_node_from_easytl(app, 1), 0); }, NULL_TAG},
        {"every row", [&] { app->RemoveAllNodes(); }, NULL_TAG},
        {"another row", [&] { EXPECT_EQ(UI_ROUTE_remove_node_from_easytl(app, 3), 0); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list; the rows left by the case before would make adding
        // the same nodes fail, as a node can have one row only.
        app->RemoveAllNodes();
        ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 0, 1, "Library", UI_ROUTE_EASYTL_ROW_COLLAPSED), 0);
        ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 1, 2, "Piping", UI_ROUTE_EASYTL_ROW_COLLAPSED), 0);
        ASSERT_EQ(UI_ROUTE_add_row_to_easytl(app, 0, 3, "Other", UI_ROUTE_EASYTL_ROW_COLLAPSED), 0);
        // Node 2 lies below a collapsed parent, and asking for it to be visible still succeeds.
        ASSERT_EQ(UI_ROUTE_ensure_node_is_visible(app, 2), 0);
        c.remove();
        EXPECT_EQ(app->LastMadeVisible(), c.visibleAfter);
    }
}

// In a list of single selection the program's selections are heard as the user's would be; in
// another list they are not heard at all.
TEST_F(EasyTreeListTrees, ProgramSelectionsAreHeardInASingleSelectionList) {
    struct Case {
        const char* name;
        int second;
        std::vector<std::pair<tag_t, int>> heard;
        std::vector<tag_t> selected;
    };
    // With single selection, selecting 2 first deselects 1, and that is heard before 2 is.
    // Deselecting 2 then leaves nothing selected. Without it both rows are selected together,
    // deselecting 2 leaves 1, and no event is heard.
    const Case cases[] = {
        {"single selection",
         UI_ROUTE_EASYTL_SINGLE_SELECTION | 257,
         {{1, UI_ROUTE_EASYTL_SELECTED},
          {1, UI_ROUTE_EASYTL_DESELECTED},
          {2, UI_ROUTE_EASYTL_SELECTED},
          {2, UI_ROUTE_EASYTL_DESELECTED}},
         {}},
        {"several at once", 257, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases record into the same object, so the events of the first are dropped before
        // the second list is made.
        heard.events.clear();
        ROUTE_EASYTL_app* app = Make(c.second);
        UI_ROUTE_add_row_to_easytl(app, 0, 1, "A", 2);
        UI_ROUTE_add_row_to_easytl(app, 0, 2, "B", 2);
        ASSERT_EQ(UI_ROUTE_set_node_selected_easytl(app, 1, true), 0);
        ASSERT_EQ(UI_ROUTE_set_node_selected_easytl(app, 2, true), 0);
        ASSERT_EQ(UI_ROUTE_set_node_selected_easytl(app, 2, false), 0);
        ASSERT_EQ(UI_ROUTE_set_node_selected_easytl(app, 2, false), 0) << "deselecting twice is heard once";
        EXPECT_EQ(heard.events, c.heard);
        EXPECT_EQ(app->Selected(), c.selected);
        host.framework().end(control);
        // Without this TearDown would end the same control a second time.
        control = nullptr;
    }
}

TEST_F(EasyTreeListTrees, RowSettingsDecideWhatAUserCanDoToARow) {
    ROUTE_EASYTL_app* app = Make(UI_ROUTE_EASYTL_SINGLE_SELECTION);
    UI_ROUTE_add_row_to_easytl(app, 0, 1, "A", 2);
    UI_ROUTE_add_row_to_easytl(app, 0, 2, "B", 2);
    // Both settings are switched off for node 2 only, so node 1 serves as the comparison in the
    // checks below.
    ASSERT_EQ(UI_ROUTE_set_row_settings_easytl(app, 2, false, false), 0);
    // Node 5 has no row, so its settings cannot be changed.
    EXPECT_NE(UI_ROUTE_set_row_settings_easytl(app, 5, true, true), 0);
    host.treeLists().click(app, 1, true);
    // A plain click on a selectable row would replace the selection. Node 2 refuses it, and the
    // selection of node 1 is left as it was.
    host.treeLists().click(app, 2);
    EXPECT_EQ(app->Selected(), (std::vector<tag_t>{1})) << "a row that is not selectable stays out";
    EXPECT_FALSE(host.treeLists().editLabel(app, 2, 1, "7")) << "nor can its texts be edited";

    EXPECT_FALSE(host.treeLists().editLabel(app, 1, 0, "X")) << "the permission allows column 1 only";
    EXPECT_TRUE(host.treeLists().editLabel(app, 1, 1, "12 mm"));
    EXPECT_EQ(host.treeLists().texts(app, 1), (std::vector<std::string>{"A", "12"}))
        << "the handler's rewrite of the buffer is what the cell takes";
    // The text starts with a blank, so the handler cuts it to nothing and refuses it; the cell
    // keeps its "12".
    EXPECT_FALSE(host.treeLists().editLabel(app, 1, 1, " 5"));
    EXPECT_EQ(host.treeLists().texts(app, 1), (std::vector<std::string>{"A", "12"}));
}

TEST_F(EasyTreeListTrees, CellMenusAreTranslatedCheckedAndChosenFrom) {
    ROUTE_EASYTL_app* app = Make(257);
    UI_ROUTE_add_row_to_easytl(app, 0, 1, "FLANGE", 2);
    UI_ROUTE_add_row_to_easytl(app, 0, 3, "BW", 2);
    EXPECT_EQ(host.treeLists().cellMenu(app, 1, 0), nullptr);

    const TL_menu* menu = host.treeLists().cellMenu(app, 1, 1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Entries().size(), 3u);
    EXPECT_EQ(menu->Entries()[0].label.str(), "Toggle");
    ASSERT_NE(menu->Entries()[2].submenu, nullptr);
    // Find is asked on the top menu and reaches entry 10 inside the submenu. Entry 11 leaves out
    // the last value and so is not checked.
    EXPECT_TRUE(menu->Find(10)->checked);
    EXPECT_FALSE(menu->Find(11)->checked);

    // Identifier 11 is found in the submenu and 1 at the top level. Each choice names its row and
    // column, and the handler hears both back.
    host.treeLists().chooseCellMenu(app, 1, 1, 11);
    host.treeLists().chooseCellMenu(app, 3, 1, 1);
    EXPECT_THROW(host.treeLists().chooseCellMenu(app, 3, 1, 2), hostsim::ScriptError)
        << "a cascade is no command";
    EXPECT_THROW(host.treeLists().chooseCellMenu(app, 3, 0, 1), hostsim::ScriptError)
        << "column 0 has no menu";
    // Only the two valid choices reach the handler; the two that threw left no action.
    EXPECT_EQ(heard.actions, (std::vector<std::pair<int, std::pair<tag_t, int>>>{{11, {1, 1}}, {1, {3, 1}}}));
    EXPECT_EQ(app->OpenMenu(), nullptr) << "a choice closes the menu";
    // This menu is left open on purpose, so the control ends in TearDown with a menu still to
    // free.
    EXPECT_NE(host.treeLists().cellMenu(app, 3, 1), nullptr) << "left open, the list frees it at its end";
    // Collects the two errors thrown above, one for the cascade and one for column 0.
    EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 2u);
}

TEST_F(EasyTreeListTrees, AListBoxDeletesTheSelectedLinesWhenItsCallbackAgrees) {
    // Notes the selection at the moment it is asked, which is before any line is removed, and
    // answers with agree. False keeps all lines.
    struct Callback : IUICOMP_list_box_Base::IDeleteCallback {
        bool agree = true;
        std::vector<int> seen;
        bool OnDeleteItems(UICOMP_list_box* list) override {
            seen = list->GetSelectedIndices();
            return agree;
        }
    };
    auto* listBox = dynamic_cast<UICOMP_list_box*>(OM::CreateObjectByName("Velt::UICOMP_list_box"));
    ASSERT_NE(listBox, nullptr);
    listBox->init(nullptr);
    hostsim::Dialog user(*listBox);
    listBox->SetListItems({UString("a"), UString("b"), UString("c"), UString("d")});
    EXPECT_THROW(user.deleteLines(), hostsim::ScriptError) << "no delete button shown";
    // The list box is given this local object's address, so the button is taken away again with
    // null before the test ends.
    Callback callback;
    listBox->ShowDeleteButton(&callback);
    EXPECT_FALSE(user.deleteLines()) << "nothing selected: the callback is not asked";
    EXPECT_TRUE(callback.seen.empty());
    // Indices count from 0, so 1 and 3 are "b" and "d".
    listBox->SetSelectedItems({1, 3});
    EXPECT_EQ(listBox->GetSelectedItemTexts(), (std::vector<UString>{UString("b"), UString("d")}));
    callback.agree = false;
    // The callback is asked this time and refuses, so all four lines stay and the selection is
    // still there for the next try.
    EXPECT_FALSE(user.deleteLines());
    EXPECT_EQ(listBox->GetListItems().size(), 4u);
    callback.agree = true;
    EXPECT_TRUE(user.deleteLines());
    EXPECT_EQ(callback.seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(listBox->GetListItems(), (std::vector<UString>{UString("a"), UString("c")}));
    // The selection must be emptied with the deletion: two lines are left, and the old index 3
    // would lie beyond them.
    EXPECT_TRUE(listBox->GetSelectedIndices().empty());
    listBox->ShowDeleteButton(nullptr);
    // The single error is the attempt made before the button was shown; the two deletions answered
    // with false are not errors.
    EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u);
    host.framework().end(listBox);
}
