// The easy tree list's popup menus made by a menu builder (the callback record's field 3) as
// loaded arrays of entries in the host's persistent area: read with their flags, chosen (the
// handler of field 5 hears the identifier and the entry's text once the menu closed), closed
// without a choice, and freed by the list with their submenus, so that a builder that keeps or
// frees the menu itself shows as a leak or a doubled free; the edit handler of field 10; the
// message line.
#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// A persistent copy of the entries up to and with their end record.
TL_menu_entry_s* Persistent(const std::vector<TL_menu_entry_s>& entries) {
    // The array carries no length, so the caller has to add the empty end record itself. The
    // memory must come from the persistent area because the list frees the menu when it closes,
    // long after the builder has returned.
    auto* copy = static_cast<TL_menu_entry_s*>(SM_alloc_persistent(entries.size() * sizeof(TL_menu_entry_s)));
    std::copy(entries.begin(), entries.end(), copy);
    return copy;
}

// The fixture passes its address as the list's data pointer, and the static handlers cast it back.
// The two flags are read each time a menu is built, so a test changes them between openings.
struct Heard {
    std::vector<std::pair<int, std::string>> chosen; // identifier, text ("(null)" for none)
    bool greyValues = false;
    bool noMenu = false;
    // "Values" (a cascade of two values, identifier 0), a separator, "Clear" (identifier 4).
    static TL_menu_entry_s* Build(ROUTE_EASYTL_app*, tag_t, void* data) {
        const auto* heard = static_cast<Heard*>(data);
        // A builder may answer null, and then no menu opens.
        if (heard->noMenu)
            return nullptr;
        TL_menu_entry_s values{};
        values.kind = TL_MENU_CASCADE;
        values.label = "Values";
        TL_menu_entry_s separator{};
        separator.kind = TL_MENU_SEPARATOR;
        separator.action = 6;
        TL_menu_entry_s clear{};
        clear.kind = TL_MENU_COMMAND;
        clear.action = 4;
        clear.label = "Clear";
        // The empty braces are the end record of the top level. Nothing follows this menu, hence
        // the null second argument.
        TL_menu_entry_s* menu = TL_menu_load(Persistent({values, separator, clear, {}}), nullptr);
        std::vector<TL_menu_entry_s> items;
        for (const char* value : {"2.5", "4"}) {
            TL_menu_entry_s item{};
            item.kind = TL_MENU_COMMAND;
            // The values carry a text as well as a label. "Clear" has a label only, and the
            // handler still hears "Clear" for it.
            item.text = item.label = value;
            item.flags = heard->greyValues ? TL_MENU_FLAG_INSENSITIVE : 0;
            items.push_back(item);
        }
        items.push_back({});
        // The submenu is loaded after its parent because it needs the address of the parent's next
        // entry, &menu[1]. That must be the persistent copy, since the local entries vanish on
        // return.
        menu[0].submenu = TL_menu_load(Persistent(items), &menu[1]);
        return menu;
    }
    static void Handle(ROUTE_EASYTL_app*, int id, tag_t, const char* text, void* data) {
        // The text is null when the menu closes without a choice, and a std::string cannot be
        // built from null.
        static_cast<Heard*>(data)->chosen.emplace_back(id, text ? text : "(null)");
    }
    static bool AllowColumn1(ROUTE_EASYTL_app*, tag_t, int column, void*) { return column == 1; }
    // Trims trailing blanks; refuses an empty result.
    static bool Trim(ROUTE_EASYTL_app*, tag_t, int, char* text, void*) {
        // Cuts from the end: "12  " becomes "12", and "   " becomes empty and is refused below.
        // The test of n comes first, so an empty text is not read before its start.
        for (std::size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n)
            text[n - 1] = '\0';
        return text[0] != '\0';
    }
};

// The order of the members matters: the host must exist before the control is created by name, and
// as the first member it is destroyed last.
struct EasyTreeListMenus : ::testing::Test {
    hostsim::Host host;
    Heard heard;
    UICOMP_tree_control* control =
        dynamic_cast<UICOMP_tree_control*>(OM::CreateObjectByName("Velt::UICOMP_tree_control"));
    ROUTE_EASYTL_app* app = nullptr;

    // Sets up one list with a name column and a "Value" column, holding node 1 with the texts
    // "NPS" and "". The control is initialised before its tree list is asked for.
    EasyTreeListMenus() {
        control->init(nullptr);
        ROUTE_EASYTL_fns_s fns;
        fns.nodePopup = &Heard::Build;
        fns.nodeAction = &Heard::Handle;
        fns.labelEditAllowed = &Heard::AllowColumn1;
        fns.labelEditAccepted = &Heard::Trim;
        fns.firstColumnWidth = 150;
        app = UI_ROUTE_init_easytl(control->ask_tree_list(), "Characteristics", &fns, &heard);
        UI_ROUTE_add_column_to_easytl(app, "Value", 100);
        const char* texts[] = {"NPS", ""};
        UI_ROUTE_add_node_to_easytl(app, texts, 2, 1, 0);
    }
    // Ends the control while the host member is still alive.
    ~EasyTreeListMenus() override { host.framework().end(control); }
};

TEST_F(EasyTreeListMenus, AMenuBuildersMenuIsReadWithItsFlagsAndItsChoiceHeardOnceItClosed) {
    heard.greyValues = true;
    const TL_menu_entry_s* menu = host.treeLists().nodeMenu(app, 1);
    // Each row gives the depth, kind, flags, identifier, text and label. Submenu entries follow
    // their cascade directly at depth 1, which is why the separator comes fourth.
    const std::vector<hostsim::MenuEntry> expected{
        {0, TL_MENU_CASCADE, 0, 0, "", "Values"},
        {1, TL_MENU_COMMAND, TL_MENU_FLAG_INSENSITIVE, 0, "2.5", "2.5"},
        {1, TL_MENU_COMMAND, TL_MENU_FLAG_INSENSITIVE, 0, "4", "4"},
        {0, TL_MENU_SEPARATOR, 0, 6, "", ""},
        {0, TL_MENU_COMMAND, 0, 4, "", "Clear"},
    };
    EXPECT_EQ(hostsim::MenuEntries(menu), expected);
    const TL_menu_entry_s* next = nullptr;
    ASSERT_TRUE(host::MenuIsLoaded(menu[0].submenu, &next));
    EXPECT_EQ(next, &menu[1]) << "the submenu's walk goes on after its cascade";

    EXPECT_THROW(host.treeLists().chooseNodeMenu(app, 1, 0), host::ScriptError) << "greyed out";
    EXPECT_EQ(host.takeScriptErrors().size(), 1u);
    // "Clear" can be chosen although the values are greyed out, since the flag is set on the
    // values alone.
    host.treeLists().chooseNodeMenu(app, 1, 4);
    heard.greyValues = false;
    // Both values share identifier 0 with their cascade, so the text "4" is needed to say which is
    // meant. The flag was cleared beforehand because the menu is built anew here.
    host.treeLists().chooseNodeMenu(app, 1, 0, "4");
    host.treeLists().nodeMenu(app, 1);
    // Closing without a choice reaches the handler as identifier -1 with a null text, the last
    // pair expected below.
    host.treeLists().dismissNodeMenu(app);
    EXPECT_EQ(heard.chosen,
              (std::vector<std::pair<int, std::string>>{{4, "Clear"}, {0, "4"}, {-1, "(null)"}}))
        << "a value under the cascade; a close without a choice";
    heard.noMenu = true;
    EXPECT_EQ(host.treeLists().nodeMenu(app, 1), nullptr);
}

TEST_F(EasyTreeListMenus, TheListFreesTheMenuItTookOverSoThatACopyKeptOrFreedAgainShows) {
    const std::size_t before = host.memory().outstanding();
    // The menu belongs to the list and is handed out as const; the cast serves only the deliberate
    // SM_free below.
    TL_menu_entry_s* menu = const_cast<TL_menu_entry_s*>(host.treeLists().nodeMenu(app, 1));
    // Build makes two persistent allocations, the top level and the cascade's entries, hence 2
    // more than before.
    EXPECT_EQ(host.memory().outstanding(), before + 2) << "the menu and its submenu, the list's";
    host.treeLists().chooseNodeMenu(app, 1, 4);
    EXPECT_EQ(host.memory().outstanding(), before) << "freed with its submenu when it closed";
    EXPECT_FALSE(host::MenuIsLoaded(menu));
    SM_free(menu);
    EXPECT_EQ(host.memory().badFrees(), 1u) << "a builder freeing the menu it handed over frees it twice";
    // Takes the deliberate doubled free off the host's record once it has been counted.
    host::base().badFrees.clear();
}

TEST_F(EasyTreeListMenus, AnEditHandlerInFieldTenRewritesTheTextItTakes) {
    // The cases share one cell and depend on their order: the refused blanks leave the "12" that
    // the first case put there.
    const struct {
        const char* typed;
        bool taken;
        std::string shown;
    } cases[] = {{"12  ", true, "12"}, {"   ", false, "12"}, {"abc", true, "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(host.treeLists().editLabel(app, 1, 1, c.typed), c.taken);
        EXPECT_EQ(host.treeLists().texts(app, 1), (std::vector<std::string>{"NPS", c.shown}));
    }
    EXPECT_FALSE(host.treeLists().editLabel(app, 1, 0, "NPT")) << "the name column is not editable";
}

TEST_F(EasyTreeListMenus, TheTreeListWalksTheSelectedRowsInDisplayOrderAndKeepsColumnSettings) {
    for (tag_t node : {2u, 3u, 4u}) {
        const char* texts[] = {"row"};
        ASSERT_EQ(UI_ROUTE_add_node_to_easytl(app, texts, 1, node, 0), 0);
    }
    const TL_tree_list* list = control->ask_tree_list();
    // Walks from the first selected item to TL_NULL_ITEM and turns each item into its node, the
    // form in which the tests name rows.
    const auto selected = [&] {
        std::vector<tag_t> rows;
        for (TL_item item = list->AskFirstSelectedItem(); item != TL_NULL_ITEM;
             item = list->AskNextSelectedItem(item))
            rows.push_back(app->ObjectOfItem(item));
        return rows;
    };
    EXPECT_TRUE(selected().empty());
    // A plain click starts a selection, and a click with true adds a row or takes it out again.
    // Clicking 4, 1 and 3 must still read as 1, 3, 4.
    host.treeLists().click(app, 4);
    host.treeLists().click(app, 1, true);
    host.treeLists().click(app, 3, true);
    EXPECT_EQ(selected(), (std::vector<tag_t>{1, 3, 4})) << "in display order, not selection order";
    ASSERT_EQ(UI_ROUTE_remove_node_from_easytl(app, 3), 0);
    // Node 1 is already selected, so this click deselects it; with 3 removed only 4 remains.
    host.treeLists().click(app, 1, true);
    EXPECT_EQ(selected(), (std::vector<tag_t>{4})) << "a removed or deselected row is no longer selected";

    TL_column_settings_s settings;
    settings.first = 512;
    // The index works out as 37, the byte read back below.
    settings.bytes[41 - 4] = 2;
    EXPECT_EQ(control->ask_tree_list()->SetColumnSettings(1, &settings), 0);
    EXPECT_NE(control->ask_tree_list()->SetColumnSettings(-1, &settings), 0);
    const TL_column_settings_s kept = list->AskColumnSettings(1);
    EXPECT_EQ(kept.first, 512);
    EXPECT_EQ(kept.bytes[37], 2);
    // Settings are kept for each column: column 0 still reads 0 after column 1 was written.
    EXPECT_EQ(list->AskColumnSettings(0).first, 0);
}

TEST(MessageLine, ShowsEachTextInItsAreaAsGiven) {
    hostsim::Host host;
    qvUIupdateMessage(1, "Incorrect entry ('4x')");
    // A null text is accepted and shown as an empty one.
    qvUIupdateMessage(2, nullptr);
    EXPECT_EQ(host.messages().messageLine(),
              (std::vector<std::pair<int, std::string>>{{1, "Incorrect entry ('4x')"}, {2, ""}}));
}

} // namespace
