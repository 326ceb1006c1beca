// The compatibility-table dialog as the Specification dialog opens it: a CompatTableOptions as
// init object, the edited specification as init data. The grid of either table as the library and
// the specification give it, cells toggled through their menus from either cell of a pair,
// post-placement kinds and search criteria of a connection, new connection types, and what OK and
// Cancel leave in the specification.
#include "RoutingUI_CompatTable.hpp"
#include "RoutingUI_CompatTableOptions.hpp"
#include "RoutingUI_ConnectionPPOptions.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "om/OM.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using Routing::BranchCompatibilityTable;
using Routing::ConnectionCompatibilityTable;
using Routing::PostPlacementCriteria;
using Routing::Specification;

namespace {

// The tests use this registered class name twice: once to queue a script for the dialog, and once
// to launch it through createCommand. Both uses have to name the same class for the script to meet
// its dialog.
constexpr const char* kCompatTable = "Velt::RoutingUI::CompatTable";
constexpr const char* kPostPlacement = "Velt::RoutingUI::ConnectionPostPlacement";
// A marked cell holds exactly this padded text, and an unmarked one holds an empty text. Marked
// and the expected rows compare whole strings, so a change in the number of spaces breaks them
// even though the cell would still look marked.
const std::string kMark = "     X     ";

using Script = std::function<hostsim::Press(hostsim::Dialog&)>;

// The grid as the user sees it and the gestures on its cells, found by their titles.
struct Grid {
    // Borrowed from the tree control and not released here. The tests build each Grid inside the
    // script that runs while the dialog is open.
    ROUTE_EASYTL_app* app;

    // The cast is to a reference, so a block of another type throws std::bad_cast at once instead
    // of leaving a null pointer for the later calls to trip over.
    explicit Grid(const hostsim::Dialog& dialog)
        : app(dynamic_cast<UICOMP_tree_control&>(dialog.child("m_table").component()).ask_easytl()) {}

    // Reads the columns afresh on each call. A test can therefore keep one Grid, type a new title,
    // and compare the titles from before and after.
    std::vector<std::string> ColumnTitles() const {
        std::vector<std::string> titles;
        for (const auto& column : app->Columns())
            titles.push_back(column.title.str());
        return titles;
    }
    std::vector<int> ColumnWidths() const {
        std::vector<int> widths;
        for (const auto& column : app->Columns())
            widths.push_back(column.width);
        return widths;
    }
    // Every row's texts, in list order.
    std::vector<std::vector<std::string>> Rows() const {
        // Walks the list from its first item to TL_NULL_ITEM and fetches each row's texts through
        // the object behind the item. Text 0 is the row title and the cell texts follow, so an
        // unmarked row of a two-type table reads as its title and two empty strings.
        std::vector<std::vector<std::string>> rows;
        const TL_tree_list* list = app->TreeList();
        for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item)) {
            std::vector<std::string> texts;
            for (const UString& text : app->ShownTexts(app->ObjectOfItem(item)))
                texts.push_back(text.str());
            rows.push_back(texts);
        }
        return rows;
    }
    // Compares the first column's text exactly, letter case included, although the dialog itself
    // merges titles that differ only in case. A test must therefore use the spelling shown, such
    // as "2IN" rather than "2in". A missing title records a failure and gives NULL_TAG, and the
    // test runs on.
    tag_t Row(const std::string& title) const {
        const TL_tree_list* list = app->TreeList();
        for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item))
            if (list->AskItemText(item, 0).str() == title)
                return app->ObjectOfItem(item);
        ADD_FAILURE() << "no row " << title;
        return NULL_TAG;
    }
    // The search starts at 1 because column 0 carries the heading over the row titles, such as
    // "NPS/NPS_BRANCH". The result counts that column too: with the headings
    // "CONNECTION_TYPE/CONNECTION_TYPE", "FLANGE", "Socket" and "WELD", the column of "WELD" is 3.
    // The same number serves as index into a row's texts and as the column of a cell menu.
    int Column(const std::string& title) const {
        const auto titles = ColumnTitles();
        for (std::size_t i = 1; i < titles.size(); ++i)
            if (titles[i] == title)
                return static_cast<int>(i);
        ADD_FAILURE() << "no column " << title;
        return -1;
    }
    // Both titles must be in the grid, because the column number goes straight in as the index
    // into the row's texts. A text that is neither empty nor the mark fails the test here, so a
    // caller expecting an unmarked cell can't pass on some third text.
    bool Marked(const std::string& row, const std::string& column) const {
        const std::string text = app->ShownTexts(Row(row))[static_cast<std::size_t>(Column(column))].str();
        EXPECT_TRUE(text.empty() || text == kMark) << text;
        return text == kMark;
    }
    // The answer can be null: the column of row titles has no menu, which
    // PlaceForConnectionActsOnThePairFromEitherCell checks.
    const TL_menu* Menu(const std::string& row, const std::string& column) const {
        return app->OpenCellMenu(Row(row), Column(column));
    }
    // Chooses the entry of that label (in the menu or its submenu) from the cell's menu.
    bool Choose(const std::string& row, const std::string& column, const std::string& label) const {
        // Opens the menu, looks up the label's action number, then sends that number back to the
        // same cell. With no menu or no such label the action is -1, which records a failure and
        // returns false without choosing anything. Otherwise the answer is that of ChooseCellMenu,
        // which is false for an insensitive entry.
        const TL_menu* menu = Menu(row, column);
        const int action = menu ? ActionOf(*menu, label) : -1;
        EXPECT_GE(action, 0) << "no entry " << label;
        return action >= 0 && app->ChooseCellMenu(Row(row), Column(column), action);
    }
    // Searches depth first: an entry's own label is tested before its submenu, and the first match
    // wins. Sensitivity is not looked at, so the number of a greyed entry is found as well. -1
    // means that no entry has the label.
    static int ActionOf(const TL_menu& menu, const std::string& label) {
        for (const TL_menu::Entry& entry : menu.Entries()) {
            if (entry.kind != TL_MENU_SEPARATOR && entry.label.str() == label)
                return entry.action;
            if (entry.submenu) {
                // Returns from the submenu only on a hit. A miss lets the loop go on to the
                // entries after the cascade.
                if (const int action = ActionOf(*entry.submenu, label); action >= 0)
                    return action;
            }
        }
        return -1;
    }
};

// Labels of a menu's entries (a separator as "-"), with a cascade's submenu after it in brackets,
// a check mark as "*" and an insensitive entry as "~".
std::string Describe(const TL_menu* menu) {
    // Also covers the recursive call below, so a cascade without a submenu reads as "[none]"
    // instead of dereferencing null.
    if (!menu)
        return "none";
    std::string text;
    for (const TL_menu::Entry& entry : menu->Entries()) {
        if (!text.empty())
            text += ", ";
        // A separator is finished here, before its label, sensitivity or check mark would be read.
        if (entry.kind == TL_MENU_SEPARATOR) {
            text += "-";
            continue;
        }
        // The "~" goes before the label and the "*" after it, so an entry that is both insensitive
        // and checked would read "~Gasket*". The expected strings in the tests depend on this
        // order and on the ", " between entries.
        text += (entry.sensitive ? "" : "~") + entry.label.str() + (entry.checked ? "*" : "");
        if (entry.kind == TL_MENU_CASCADE)
            text += " [" + Describe(entry.submenu.get()) + "]";
    }
    return text;
}

UString U(const char* text) { return UString(text); }

// Takes the value from the live block rather than from the specification, so it shows what the
// dialog loaded. A block that is not a toggle throws from the reference cast.
bool ToggleValue(const hostsim::Dialog& dialog, const char* block) {
    return dynamic_cast<UICOMP_toggle&>(dialog.child(block).component()).ask_value();
}
double DoubleValue(const hostsim::Dialog& dialog, const char* block) {
    return dynamic_cast<UICOMP_double&>(dialog.child(block).component()).ask_value();
}

// The Report-in-BOM toggle of each kind, kinds 0 to 7.
constexpr const char* kReportToggles[] = {"m_reportGasket",    "m_reportBolt",    "m_reportStud",
                                          "m_reportNuts",      "m_reportWashers", "m_reportWeldRings",
                                          "m_reportRingJoint", "m_reportWeldGap"};

// GoogleTest builds a new fixture for each test, so changes to the host or the specification don't
// carry over between tests. They do carry over between the cases of one loop, which is why some
// loops edit a copy of spec or count messages from a starting point.
struct CompatTableTest : ::testing::Test {
    // Declared before spec, so the host is constructed first and destroyed last.
    hostsim::Host host;
    Specification spec{U("CS150"), 1};

    // Opens the dialog for the connection table (or the branch table) of spec as the
    // Specification dialog does; answers the command's answer.
    int Open(bool connection, Script script, Specification* edited = nullptr) {
        // The caller owns this object, and the launch does not take it over. Both flags are set
        // before createCommand because the dialog runs inside that call.
        RoutingUI::CompatTableOptions* options = RoutingUI::CompatTableOptionsFactory::Create();
        options->SetIsConnTable(connection);
        options->SetAllowUserToAddTitles(connection);
        // The script has to be queued before the launch: by the time createCommand returns, the
        // user's gestures are over and the dialog has closed. That is also why scripts can capture
        // the locals of a test by reference.
        host.user().next(kCompatTable, std::move(script));
        int answer = 0;
        // The options object must be deleted on both ways out. A refused launch throws, so the
        // handler deletes it and rethrows for the test to see.
        try {
            // Without a specification of its own the call edits the fixture's spec. Passing one
            // lets a loop give each case a separate copy.
            answer = host.framework().createCommand(kCompatTable, options, edited ? edited : &spec);
        } catch (...) {
            OM_delete_object(options->Tag());
            throw;
        }
        OM_delete_object(options->Tag());
        return answer;
    }

    static RoutingUI::CompatTable& Typed(hostsim::Dialog& dialog) {
        return dynamic_cast<RoutingUI::CompatTable&>(dialog.component());
    }

    // Connection types: FLANGE with WELD and with itself, and Socket with Weld in other letter case.
    void StoreConnectionPairs() {
        // Fills a local table and hands it to spec in one step at the end. Three pairs are stored,
        // and the kinds Gasket and Nut belong to FLANGE with WELD alone, so the other pairs can
        // show a menu without check marks.
        ConnectionCompatibilityTable table;
        table.SetCompatibility(U("FLANGE"), U("WELD"));
        table.SetCompatibility(U("FLANGE"), U("FLANGE"));
        // The lower-case "weld" falls together with "WELD" of the first pair, so the grid shows
        // three titles, not four.
        table.SetCompatibility(U("Socket"), U("weld"));
        table.TogglePostPlacmentOption(U("FLANGE"), U("WELD"), ConnectionCompatibilityTable::Gasket);
        table.TogglePostPlacmentOption(U("FLANGE"), U("WELD"), ConnectionCompatibilityTable::Nut);
        // The three lengths differ, so a value loaded into the wrong field shows up. Each of them
        // is an exact binary fraction, which lets the tests compare doubles with EXPECT_EQ.
        table.SetAdditionalBoltLength(3.5);
        table.SetAdditionalStudLength(1.25);
        table.SetWeldGapValue(0.125);
        // The weld-gap counterpart is left as the table was constructed, so the two model toggles
        // differ and a mix-up between them fails.
        table.SetModelGaskets(true);
        table.SetReportInBOM(ConnectionCompatibilityTable::Bolt, true);
        table.SetReportInBOM(ConnectionCompatibilityTable::WeldGap, true);
        spec.SetConnectionCompatibilityTable(table);
    }
};

} // namespace

// Opens the dialog once per table and checks it while it is open. The branch table differs in
// three ways: the title field is hidden, its field size stays unset, and the post-placement group
// is not among the dialog items.
TEST_F(CompatTableTest, LayoutOfEachTable) {
    struct Case {
        bool connection;
        const char* groupTitle;
        bool fieldShown;
        int fieldSize;
        int items;
    };
    const Case cases[] = {
        {true, "Connection Compatibility Table", true, 25, 2},
        {false, "Branch Compatibility Table", false, UICOMP_string::kUnsetFieldSize, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupTitle);
        Open(c.connection, [&](hostsim::Dialog& dialog) {
            UICOMP& compat = dialog.component();
            EXPECT_EQ(compat.ask_title().str(), "Compatibility Table");
            EXPECT_TRUE(compat.ask_ui_options()->GetHideApply());
            EXPECT_FALSE(compat.ask_ui_options()->GetDockPolicy());
            EXPECT_FALSE(compat.ask_reset_visibility());
            EXPECT_EQ(compat.GetBuilder(), nullptr);
            EXPECT_EQ(host.framework().dialogWidth(&compat), 450);
            EXPECT_GE(host.framework().dialogDataUpdates(&compat), 1);

            auto& group = dynamic_cast<UICOMP_group&>(dialog.child("m_treeGroup").component());
            EXPECT_EQ(group.ask_title().str(), c.groupTitle);
            auto& field = dynamic_cast<UICOMP_string&>(dialog.child("m_tableString").component());
            auto& grid = dynamic_cast<UICOMP_tree_control&>(dialog.child("m_table").component());
            // The title field is a member of the group for both tables, after the grid. For the
            // branch table it is hidden, not left out.
            EXPECT_EQ(group.ask_members(), (std::vector<UICOMP*>{&grid, &field}));
            EXPECT_EQ(field.ask_visibility(), c.fieldShown);
            EXPECT_EQ(field.ask_field_size(), c.fieldSize) << "only the shown field's size is sent";
            EXPECT_EQ(group.ask_layout_style(), UICOMP_group::kUnsetLayoutStyle);
            EXPECT_EQ(grid.GetHeight(), 400);
            EXPECT_EQ(grid.GetWidth(), 400);

            auto& typed = Typed(dialog);
            EXPECT_EQ(typed.ask_num_dialog_items(), c.items);
            // The dialog fills an array the caller provides, so it has room for the larger case.
            // For the branch table one entry is filled and the second must not be read, hence the
            // check on c.items below.
            UIFW_dialog_item_s items[2];
            typed.ask_dialog_items(items);
            const int type = MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}");
            EXPECT_EQ(items[0].component, &group);
            EXPECT_EQ(items[0].componentType, type);
            if (c.items == 2) {
                EXPECT_EQ(items[1].component, &dialog.child("m_postPlacementGroup").component());
                EXPECT_EQ(items[1].componentType, type);
            }
            // The dialog hides Apply, so the simulated user can't press it and the host answers
            // with a script error. The next line collects that error, because it is expected here.
            EXPECT_THROW(dialog.apply(), hostsim::ScriptError);
            hostsim::Host::takeScriptErrors();
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(CompatTableTest, PostPlacementOptionsLayout) {
    Open(true, [&](hostsim::Dialog& dialog) {
        // Collects the titles of a group's members in their order, so the comparisons below check
        // both which blocks a group holds and how they are arranged.
        auto members = [&](const char* group) {
            std::vector<std::string> titles;
            for (UICOMP* member : dynamic_cast<UICOMP_group&>(dialog.child(group).component()).ask_members())
                titles.push_back(member->ask_title().str());
            return titles;
        };
        using Titles = std::vector<std::string>;
        EXPECT_EQ(dialog.child("m_postPlacementGroup").component().ask_title().str(),
                  "Post Placement Options");
        EXPECT_EQ(members("m_postPlacementGroup"),
                  (Titles{"Post Placement Search Criteria", "Report in BOM", "Additional Options"}));
        // The order is that of the kinds 0 to 7, the same as in kReportToggles.
        EXPECT_EQ(members("m_reportGroup"), (Titles{"Gaskets", "Bolts", "Studs", "Nuts", "Washers",
                                                    "Weld Rings", "Ring Joints", "Weld Gaps"}));
        EXPECT_EQ(members("m_tablesGroup"), (Titles{"Search Criteria", "Modify Search Criteria"}));
        EXPECT_EQ(members("m_additionalOptionsGroup"),
                  (Titles{"Model Gasket", "Model Weld Gap", "Additional Bolt Length",
                          "Additional Stud Length", "Weld Gap Value"}));
        // Only the report group's layout is sent; the host lays out the other groups its own way.
        const std::pair<const char*, int> layouts[] = {
            {"m_postPlacementGroup", UICOMP_group::kUnsetLayoutStyle},
            {"m_tablesGroup", UICOMP_group::kUnsetLayoutStyle},
            {"m_reportGroup", 4},
            {"m_additionalOptionsGroup", UICOMP_group::kUnsetLayoutStyle},
        };
        for (const auto& [group, layout] : layouts)
            EXPECT_EQ(dynamic_cast<UICOMP_group&>(dialog.child(group).component()).ask_layout_style(), layout)
                << group;
        // Entry 0 is the prompt "Choose Table", so a kind sits one place further down than its
        // number: kind 2, the studs, is entry 3. Weld gaps have no entry, as the list ends with
        // ring joints.
        auto& kinds = dynamic_cast<UICOMP_enum&>(dialog.child("m_tablesEnum").component());
        std::vector<std::string> options;
        for (const UString& option : kinds.ask_options())
            options.push_back(option.str());
        EXPECT_EQ(options, (Titles{"Choose Table", "Gasket", "Bolt", "Stud", "Nuts", "Washers", "Weld Rings",
                                   "Ring Joints"}));
        // The dialog opens on the prompt, so no kind is chosen until the user picks one.
        // ModifySearchCriteriaWithoutAKindLaunchesNothing relies on this.
        EXPECT_EQ(kinds.ask_value(), 0);
        EXPECT_EQ(kinds.ask_presentation_style(), 0)
            << "the kind list's presentation is sent, not left to the host";
        EXPECT_TRUE(dialog.child("m_postPlacementGroup").component().ask_visibility());
        return hostsim::Press::Cancel;
    });
}

TEST_F(CompatTableTest, ConnectionGridShowsEveryStoredPairInBothMirrorCells) {
    StoreConnectionPairs();
    Open(true, [&](hostsim::Dialog& dialog) {
        Grid grid(dialog);
        // Every title once, sorted without regard to letter case; row i and column i alike.
        EXPECT_EQ(grid.ColumnTitles(),
                  (std::vector<std::string>{"CONNECTION_TYPE/CONNECTION_TYPE", "FLANGE", "Socket", "WELD"}));
        // The first column is 110 wide and each column loaded with the table 60. Columns added by
        // typing a title get 50 instead, as NewAttributeGivesAColumnAndARowButNoPair shows.
        EXPECT_EQ(grid.ColumnWidths(), (std::vector<int>{110, 60, 60, 60}));
        const std::string x = kMark;
        // Three stored pairs give five marks. FLANGE with itself lies on the diagonal and marks
        // one cell, while FLANGE with WELD and Socket with WELD mark two each.
        EXPECT_EQ(grid.Rows(), (std::vector<std::vector<std::string>>{
                                   {"FLANGE", x, "", x},
                                   {"Socket", "", "", x},
                                   {"WELD", x, x, ""},
                               }));
        // The options as the table holds them.
        EXPECT_TRUE(ToggleValue(dialog, "m_modelGasket"));
        EXPECT_FALSE(ToggleValue(dialog, "m_modelWeldGap"));
        EXPECT_EQ(DoubleValue(dialog, "m_additionalBoltLength"), 3.5);
        EXPECT_EQ(DoubleValue(dialog, "m_additionalStudLength"), 1.25);
        EXPECT_EQ(DoubleValue(dialog, "m_weldGapValue"), 0.125);
        // Goes through all eight kinds, so a report toggle that is wrongly on fails just like one
        // that is wrongly off. StoreConnectionPairs turned on Bolt and WeldGap.
        for (int kind = 0; kind < 8; ++kind) {
            SCOPED_TRACE(kReportToggles[kind]);
            EXPECT_EQ(ToggleValue(dialog, kReportToggles[kind]),
                      kind == ConnectionCompatibilityTable::Bolt ||
                          kind == ConnectionCompatibilityTable::WeldGap);
        }
        return hostsim::Press::Cancel;
    });
}

// Covers the table that has no titles to collect. OK must cope with the empty grid and leave the
// definition empty.
TEST_F(CompatTableTest, EmptyConnectionTableOpensWithTheFirstColumnOnly) {
    Open(true, [&](hostsim::Dialog& dialog) {
        Grid grid(dialog);
        EXPECT_EQ(grid.ColumnTitles(), std::vector<std::string>{"CONNECTION_TYPE/CONNECTION_TYPE"});
        EXPECT_TRUE(grid.Rows().empty());
        return hostsim::Press::Ok;
    });
    EXPECT_TRUE(spec.GetConnectionCompatibilityTable().GetTableDefinition().empty());
}

TEST_F(CompatTableTest, CellsToggleFromEitherCellOfAPair) {
    // Each step chooses "Toggle Compatible" on the cell (row, column); afterwards the two mirror
    // cells show the same and the table holds the pair exactly while they are marked.
    struct Step {
        const char* row;
        const char* column;
        bool marked;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"marked in one cell, cleared in its mirror", {{"A", "B", true}, {"B", "A", false}}},
        {"marked in the mirror cell, cleared in the first", {{"B", "A", true}, {"A", "B", false}}},
        {"marked, cleared and marked again from the mirror",
         {{"A", "B", true}, {"A", "B", false}, {"B", "A", true}}},
        {"the cell of a type with itself is a single cell", {{"A", "A", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh specification for each case, so a pair marked by one case can't be the starting
        // state of the next.
        Specification edited(U("CS150"), 1);
        Open(
            true,
            [&](hostsim::Dialog& dialog) {
                // The new table has no titles, so the types A and B are typed in first. Without
                // them there would be no cells to choose.
                dialog.child("m_tableString").typeText("A");
                dialog.child("m_tableString").typeText("B");
                Grid grid(dialog);
                // After each step the chosen cell and its mirror are read. In the third case A/B
                // goes on, then off, and B/A then marks both cells again. For A with itself the
                // two reads hit the same cell.
                for (const Step& step : c.steps) {
                    EXPECT_TRUE(grid.Choose(step.row, step.column, "Toggle Compatible"));
                    EXPECT_EQ(grid.Marked(step.row, step.column), step.marked);
                    EXPECT_EQ(grid.Marked(step.column, step.row), step.marked);
                }
                // A single cell marks nothing beside it.
                if (std::string(c.steps.back().row) == c.steps.back().column) {
                    EXPECT_FALSE(grid.Marked("A", "B"));
                    EXPECT_FALSE(grid.Marked("B", "B"));
                }
                // Nothing reaches the specification before OK.
                EXPECT_TRUE(edited.GetConnectionCompatibilityTable().GetTableDefinition().empty());
                return hostsim::Press::Ok;
            },
            &edited);
        const Step& last = c.steps.back();
        // A marked pair counts once in the definition although the grid shows it in two cells, so
        // the size is 1 and not 2. A case whose last step clears the pair must leave no entry
        // behind.
        const auto definition = edited.GetConnectionCompatibilityTable().GetTableDefinition();
        EXPECT_EQ(definition.size(), last.marked ? 1u : 0u);
        EXPECT_EQ(edited.GetConnectionCompatibilityTable().IsCompatible(U(last.row), U(last.column)),
                  last.marked);
    }
}

TEST_F(CompatTableTest, PlaceForConnectionActsOnThePairFromEitherCell) {
    StoreConnectionPairs();
    Open(true, [&](hostsim::Dialog& dialog) {
        Grid grid(dialog);
        // FLANGE with WELD places gaskets and nuts, whichever of its cells the menu opens on.
        const std::string chosen =
            "Toggle Compatible, -, Place For Connection [Gasket*, Bolt, Stud, Nuts*, Washers, "
            "Weld Ring, Ring Joints, Weld Gap]";
        EXPECT_EQ(Describe(grid.Menu("FLANGE", "WELD")), chosen);
        EXPECT_EQ(Describe(grid.Menu("WELD", "FLANGE")), chosen);
        // A kind chosen in the mirror cell shows in both.
        EXPECT_TRUE(grid.Choose("WELD", "FLANGE", "Bolt"));
        EXPECT_TRUE(grid.Choose("FLANGE", "WELD", "Nuts"));
        const std::string now =
            "Toggle Compatible, -, Place For Connection [Gasket*, Bolt*, Stud, Nuts, Washers, "
            "Weld Ring, Ring Joints, Weld Gap]";
        EXPECT_EQ(Describe(grid.Menu("FLANGE", "WELD")), now);
        EXPECT_EQ(Describe(grid.Menu("WELD", "FLANGE")), now);
        // A pair with no kinds, and a cell that is not marked.
        EXPECT_EQ(
            Describe(grid.Menu("Socket", "WELD")),
            "Toggle Compatible, -, Place For Connection [Gasket, Bolt, Stud, Nuts, Washers, Weld Ring, Ring "
            "Joints, Weld Gap]");
        // In an unmarked cell the cascade stays in the menu but is greyed together with its
        // entries, as there is no pair to hold the kinds.
        EXPECT_EQ(Describe(grid.Menu("Socket", "FLANGE")),
                  "Toggle Compatible, -, ~Place For Connection [~Gasket, ~Bolt, ~Stud, ~Nuts, ~Washers, "
                  "~Weld Ring, "
                  "~Ring Joints, ~Weld Gap]");
        // ActionOf finds the number of the greyed entry all the same, so a valid action reaches
        // the host and the refusal is the false from ChooseCellMenu.
        EXPECT_FALSE(grid.app->ChooseCellMenu(grid.Row("Socket"), grid.Column("FLANGE"),
                                              Grid::ActionOf(*grid.Menu("Socket", "FLANGE"), "Gasket")));
        // The first column holds the row titles: no menu.
        EXPECT_EQ(grid.app->OpenCellMenu(grid.Row("FLANGE"), 0), nullptr);
        return hostsim::Press::Ok;
    });
    const ConnectionCompatibilityTable& table = spec.GetConnectionCompatibilityTable();
    // What is left of Gasket and Nut after Bolt was added and Nut removed. Asking for the pair in
    // either order must give the same set.
    const std::set<int> kinds{ConnectionCompatibilityTable::Gasket, ConnectionCompatibilityTable::Bolt};
    EXPECT_EQ(table.GetPostPlacementOptions(U("FLANGE"), U("WELD")), kinds);
    EXPECT_EQ(table.GetPostPlacementOptions(U("WELD"), U("FLANGE")), kinds);
    EXPECT_TRUE(table.GetPostPlacementOptions(U("Socket"), U("FLANGE")).empty());
}

TEST_F(CompatTableTest, NewAttributeGivesAColumnAndARowButNoPair) {
    Open(true, [&](hostsim::Dialog& dialog) {
        hostsim::Dialog field = dialog.child("m_tableString");
        field.typeText("FLANGE");
        // The blanks and the tab around the title are cut off before it is taken, so the heading
        // reads "Weld".
        field.typeText(" Weld\t");
        Grid grid(dialog);
        EXPECT_EQ(grid.ColumnTitles(),
                  (std::vector<std::string>{"CONNECTION_TYPE/CONNECTION_TYPE", "FLANGE", "Weld"}));
        EXPECT_EQ(grid.ColumnWidths(), (std::vector<int>{110, 50, 50}));
        EXPECT_EQ(grid.Rows(), (std::vector<std::vector<std::string>>{{"FLANGE", "", ""}, {"Weld", "", ""}}));
        // The field is emptied once a title is taken, ready for the next one.
        EXPECT_EQ(dynamic_cast<UICOMP_string&>(field.component()).ask_value().str(), "");
        EXPECT_TRUE(host.messages().shown().empty());
        return hostsim::Press::Ok;
    });
    // The table takes a title only when one of its cells is marked.
    EXPECT_TRUE(spec.GetConnectionCompatibilityTable().GetTableDefinition().empty());

    // The titles typed in the first opening were not stored, since no cell was marked, so both
    // have to be typed again.
    Open(true, [&](hostsim::Dialog& dialog) {
        dialog.child("m_tableString").typeText("FLANGE");
        dialog.child("m_tableString").typeText("Weld");
        EXPECT_TRUE(Grid(dialog).Choose("Weld", "FLANGE", "Toggle Compatible"));
        return hostsim::Press::Ok;
    });
    const auto definition = spec.GetConnectionCompatibilityTable().GetTableDefinition();
    // An ASSERT, because the lines below dereference begin(), which an empty definition does not
    // allow.
    ASSERT_EQ(definition.size(), 1u);
    // The pair is stored in the order of the chosen cell, row first and column second. Choosing
    // row "Weld" and column "FLANGE" therefore gives Weld as first and FLANGE as second, not an
    // alphabetical order.
    EXPECT_EQ(definition.begin()->first.str(), "Weld");
    EXPECT_EQ(definition.begin()->second.str(), "FLANGE");
}

TEST_F(CompatTableTest, NewAttributeRefusesBlankAndTakenTitles) {
    StoreConnectionPairs();
    struct Case {
        const char* title;
        const char* message;
    };
    // A title is trimmed before it is judged, so blanks and tabs alone count as no name and "
    // Weld " meets the stored WELD. The comparison ignores letter case, and the heading of the
    // first column counts as taken too.
    const Case cases[] = {
        {"", "Enter a name for the new attribute."},
        {"   ", "Enter a name for the new attribute."},
        {"\t ", "Enter a name for the new attribute."},
        {"flange", "An entry with this name already exists."},
        {"WELD", "An entry with this name already exists."},
        {"connection_type/connection_type", "An entry with this name already exists."},
        {"  Weld ", "An entry with this name already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.title + "\"");
        // The cases share one host and its messages pile up, so the count is taken before each
        // attempt. One more afterwards proves that the refusal was reported exactly once.
        const std::size_t before = host.messages().shown().size();
        Open(true, [&](hostsim::Dialog& dialog) {
            Grid grid(dialog);
            const auto columns = grid.ColumnTitles();
            const auto rows = grid.Rows();
            dialog.child("m_tableString").typeText(c.title);
            EXPECT_EQ(grid.ColumnTitles(), columns);
            EXPECT_EQ(grid.Rows(), rows);
            return hostsim::Press::Ok;
        });
        const auto shown = host.messages().shown();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back(), c.message);
    }
}

TEST_F(CompatTableTest, BranchGridComesFromTheLibrarysSizes) {
    Routing::ReuseNode* piping = host.library().root()->AddChild(U("Piping"), 0);
    Routing::ReuseNode* tees = piping->AddChild(U("Tees"), 0);
    // Makes the characteristics of one library row. A null branch leaves NPS_BRANCH out
    // altogether, which gives a row that adds a run size but no branch size.
    auto row = [](const char* run, const char* branch) {
        Routing::CharxMap charx;
        charx.emplace(U("NPS"), Routing::RouteCharacteristicValue(U(run)));
        if (branch)
            charx.emplace(U("NPS_BRANCH"), Routing::RouteCharacteristicValue(U(branch)));
        return charx;
    };
    tees->AddRow(row("4", "2"));
    tees->AddRow(row("4", "1"));
    tees->AddRow(row("2", "1"));
    // Two spellings of one run size. The grid merges them into a single row and shows the first
    // one, "2IN".
    piping->AddRow(row("2IN", nullptr));
    piping->AddRow(row("2in", nullptr));
    // The sizes are gathered from this node downwards: the rows on Piping itself and those on Tees
    // below it both reach the grid.
    host.library().setPartRoot(piping);

    BranchCompatibilityTable stored;
    stored.SetCompatibility(U("4"), U("2"));
    // The stored spelling differs from the "2IN" the grid shows, so the mark in that row proves
    // that letter case is ignored when pairs are matched to cells.
    stored.SetCompatibility(U("2in"), U("1"));
    // Sizes the library no longer has: shown nowhere, kept as they are.
    stored.SetCompatibility(U("6"), U("4"));
    // The run 4 is in the library but the branch 3 is not. One unknown size is enough to keep a
    // pair out of the grid.
    stored.SetCompatibility(U("4"), U("3"));
    spec.SetBranchCompatibilityTable(stored);

    Open(false, [&](hostsim::Dialog& dialog) {
        Grid grid(dialog);
        EXPECT_EQ(grid.ColumnTitles(), (std::vector<std::string>{"NPS/NPS_BRANCH", "1", "2"}));
        EXPECT_EQ(grid.ColumnWidths(), (std::vector<int>{110, 60, 60}));
        const std::string x = kMark;
        // The rows are the distinct NPS values 2, 2IN and 4, and the columns the distinct
        // NPS_BRANCH values 1 and 2. Of the four stored pairs, 2in/1 and 4/2 fall on cells.
        EXPECT_EQ(grid.Rows(), (std::vector<std::vector<std::string>>{
                                   {"2", "", ""},
                                   {"2IN", x, ""},
                                   {"4", "", x},
                               }));
        // A branch cell has no mirror: a branch of 1 off a run of 4 is another cell altogether.
        EXPECT_EQ(Describe(grid.Menu("4", "1")), "Toggle Compatible");
        // Marks 4/1 and clears 4/2 in the same row. Index 2 below is the row of run 4, the last of
        // the three.
        EXPECT_TRUE(grid.Choose("4", "1", "Toggle Compatible"));
        EXPECT_TRUE(grid.Choose("4", "2", "Toggle Compatible"));
        EXPECT_EQ(grid.Rows()[2], (std::vector<std::string>{"4", x, ""}));
        return hostsim::Press::Ok;
    });
    // The pairs the grid could not show must come through OK unchanged next to the edited ones.
    // The last entry, 1/4, is 4/1 turned round and must stay incompatible, because a branch pair
    // has a direction.
    const BranchCompatibilityTable& written = spec.GetBranchCompatibilityTable();
    for (const auto& [run, branch, compatible] :
         std::vector<std::tuple<const char*, const char*, bool>>{{"4", "1", true},
                                                                 {"4", "2", false},
                                                                 {"2IN", "1", true},
                                                                 {"6", "4", true},
                                                                 {"4", "3", true},
                                                                 {"1", "4", false}}) {
        SCOPED_TRACE(std::string(run) + "/" + branch);
        EXPECT_EQ(written.IsCompatible(U(run), U(branch)), compatible);
    }
    // Four pairs were stored, one was cleared and one added, so four remain: 4/1, 2in/1, 6/4 and
    // 4/3.
    EXPECT_EQ(written.GetTableDefinition().size(), 4u);
}

// The library row has a part name but no NPS or NPS_BRANCH, so there is nothing to build rows or
// columns from. OK on the empty grid must still keep the stored pair, which the comparison at the
// end checks.
TEST_F(CompatTableTest, BranchGridOfALibraryWithoutSizesIsEmpty) {
    host.library()
        .root()
        ->AddChild(U("Piping"), 0)
        ->AddRow({{U("PART_NAME"), Routing::RouteCharacteristicValue(U("x"))}});
    BranchCompatibilityTable stored;
    stored.SetCompatibility(U("4"), U("2"));
    spec.SetBranchCompatibilityTable(stored);
    Open(false, [&](hostsim::Dialog& dialog) {
        Grid grid(dialog);
        EXPECT_EQ(grid.ColumnTitles(), std::vector<std::string>{"NPS/NPS_BRANCH"});
        EXPECT_TRUE(grid.Rows().empty());
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(spec.GetBranchCompatibilityTable(), stored);
}

TEST_F(CompatTableTest, MenuActionOnACellTheGridDoesNotKnowIsRefused) {
    StoreConnectionPairs();
    const Specification before = spec;
    struct Case {
        const char* name;
        int column;
        bool knownRow;
        const char* message;
    };
    // Each case spoils one coordinate and keeps the other valid, so the message shows which check
    // refused it. The grid has the columns 0 to 3, so 9 lies past its end, while column 1 in the
    // last case exists.
    const Case cases[] = {
        {"a column past the grid", 9, true, "Invalid column for menu action."},
        {"a negative column", -1, true, "Invalid column for menu action."},
        {"a row the grid does not have", 1, false, "Invalid row for menu action."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(true, [&](hostsim::Dialog& dialog) {
            Grid grid(dialog);
            const auto rows = grid.Rows();
            // The action number is a real one taken from a valid cell, so the refusal can't come
            // from an unknown action.
            const int toggle = Grid::ActionOf(*grid.Menu("FLANGE", "WELD"), "Toggle Compatible");
            const tag_t row = c.knownRow ? grid.Row("FLANGE") : static_cast<tag_t>(999);
            // Calls the dialog's handler directly, because the Grid helpers look cells up by title
            // and can't name a cell that does not exist.
            Typed(dialog).OnCellMenuAction(toggle, row, c.column);
            EXPECT_EQ(grid.Rows(), rows);
            const auto shown = host.messages().shown();
            EXPECT_EQ(shown.empty() ? "" : shown.back(), c.message);
            return hostsim::Press::Ok;
        });
    }
    EXPECT_EQ(spec.GetConnectionCompatibilityTable().GetTableDefinition(),
              before.GetConnectionCompatibilityTable().GetTableDefinition());
}

TEST_F(CompatTableTest, ModifySearchCriteriaEditsTheChosenKindsCriteria) {
    StoreConnectionPairs();
    // Works on a copy of the table. The criteria reach spec through the Set call below, not
    // through this local.
    ConnectionCompatibilityTable table = spec.GetConnectionCompatibilityTable();
    PostPlacementCriteria studs;
    studs.SetLibraryNodeId(U("Piping/Studs"));
    studs.AddAttributeTitle(U("NPS"));
    table.SetPPSearchCriteria(ConnectionCompatibilityTable::Stud, studs);
    spec.SetConnectionCompatibilityTable(table);

    struct Case {
        const char* name;
        int answer; // of the Connection Post Placement dialog
        bool taken;
    };
    const Case cases[] = {
        {"OK takes the edited criteria", UIFW_ACCEPTED, true},
        {"Cancel keeps the kind's criteria", UIFW_CANCELLED, false},
        {"a refused OK keeps them too", ROUTE_ERR_POST_PLACEMENT_NODE_UNKNOWN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Specification edited = spec;
        PostPlacementCriteria offered;
        int kindOffered = -1;
        host.user().standInNext(kPostPlacement, [&](void* initObject, void* initData) {
            // The launch passes a bare void pointer. It is turned back into OM::Object first, and
            // only then can dynamic_cast check the actual class.
            auto* options =
                dynamic_cast<RoutingUI::ConnectionPPOptions*>(static_cast<OM::Object*>(initObject));
            EXPECT_NE(options, nullptr);
            kindOffered = options ? options->GetPostPlacementTableType() : -1;
            auto* criteria = static_cast<PostPlacementCriteria*>(initData);
            // Copied before the edits below, because they change the caller's criteria in place
            // and would overwrite what was offered.
            offered = *criteria;
            // The edits are made whatever the answer is. With Cancel or a refused OK the table
            // must therefore discard criteria that were already changed, not merely find them
            // untouched.
            criteria->SetLibraryNodeId(U("Piping/Bolting/Studs"));
            criteria->ClearAttributeTitles();
            criteria->AddAttributeTitle(U("LENGTH"));
            return c.answer;
        });
        Open(
            true,
            [&](hostsim::Dialog& dialog) {
                dialog.child("m_tablesEnum").choose(3); // "Stud"
                // Counted just before the button is pressed, so an options object left over from
                // the launch would raise the count in all three cases, including the one that ends
                // in an error code.
                const std::size_t live = host.om().liveObjects();
                dialog.child("m_tableButton").press();
                // The options object made for the launch went with it.
                EXPECT_EQ(host.om().liveObjects(), live);
                return hostsim::Press::Ok;
            },
            &edited);
        EXPECT_EQ(kindOffered, ConnectionCompatibilityTable::Stud);
        EXPECT_EQ(offered, studs);
        PostPlacementCriteria expected = studs;
        if (c.taken) {
            expected.SetLibraryNodeId(U("Piping/Bolting/Studs"));
            expected.ClearAttributeTitles();
            expected.AddAttributeTitle(U("LENGTH"));
        }
        EXPECT_EQ(
            edited.GetConnectionCompatibilityTable().GetPPSearchCriteria(ConnectionCompatibilityTable::Stud),
            expected);
        // The other kinds are untouched.
        EXPECT_EQ(
            edited.GetConnectionCompatibilityTable().GetPPSearchCriteria(ConnectionCompatibilityTable::Bolt),
            PostPlacementCriteria());
    }
}

// The kind list stays on its prompt, entry 0, so the button has no kind to edit. It must show a
// single message, and the list of launched commands must not contain the criteria dialog.
TEST_F(CompatTableTest, ModifySearchCriteriaWithoutAKindLaunchesNothing) {
    Open(true, [&](hostsim::Dialog& dialog) {
        dialog.child("m_tableButton").press();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.messages().shown(),
              std::vector<std::string>{"Select Post Placement Table from the dropdown."});
    for (const auto& command : host.framework().commands())
        EXPECT_NE(command.className, kPostPlacement);
}

TEST_F(CompatTableTest, OkWritesTheOptionsAsShownCancelWritesNothing) {
    StoreConnectionPairs();
    const Specification before = spec;
    // Changes the options against the values stored by StoreConnectionPairs and clears the Socket
    // pair. Used for both openings, so Cancel and OK are compared on the same edits.
    auto edit = [](hostsim::Dialog& dialog) {
        dialog.child("m_modelGasket").toggle(false);
        dialog.child("m_modelWeldGap").toggle(true);
        dialog.child("m_additionalBoltLength").type(6.0);
        dialog.child("m_additionalStudLength").type(2.0);
        dialog.child("m_weldGapValue").type(0.0625);
        dialog.child("m_reportBolt").toggle(false);
        dialog.child("m_reportWashers").toggle(true);
        dialog.child("m_reportRingJoint").toggle(true);
        EXPECT_TRUE(Grid(dialog).Choose("Socket", "WELD", "Toggle Compatible"));
    };
    Open(true, [&](hostsim::Dialog& dialog) {
        edit(dialog);
        return hostsim::Press::Cancel;
    });
    // Compares the whole specification. It also matters for the second opening, which must start
    // from the same state because choosing "Toggle Compatible" again on a cleared pair would mark
    // it.
    EXPECT_EQ(spec, before);

    Open(true, [&](hostsim::Dialog& dialog) {
        edit(dialog);
        return hostsim::Press::Ok;
    });
    const ConnectionCompatibilityTable& table = spec.GetConnectionCompatibilityTable();
    EXPECT_FALSE(table.GetModelGaskets());
    EXPECT_TRUE(table.GetModelWeldGap());
    EXPECT_EQ(table.GetAdditionalBoltLength(), 6.0);
    EXPECT_EQ(table.GetAdditionalStudLength(), 2.0);
    EXPECT_EQ(table.GetWeldGapValue(), 0.0625);
    // Bolt was switched off, Washer and RingJoint were switched on, and WeldGap keeps its stored
    // value, so the loop covers changed and untouched toggles together.
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kReportToggles[kind]);
        EXPECT_EQ(table.GetReportInBOM(kind), kind == ConnectionCompatibilityTable::Washer ||
                                                  kind == ConnectionCompatibilityTable::RingJoint ||
                                                  kind == ConnectionCompatibilityTable::WeldGap);
    }
    EXPECT_FALSE(table.IsCompatible(U("Socket"), U("WELD")));
    EXPECT_TRUE(table.IsCompatible(U("FLANGE"), U("WELD")));
    // What the dialog does not edit stays.
    EXPECT_EQ(spec.GetBranchCompatibilityTable(), before.GetBranchCompatibilityTable());
    EXPECT_EQ(spec.GetName(), before.GetName());
}

TEST_F(CompatTableTest, InTheApplicationWithoutPostPlacementOkKeepsTheLoadedOptions) {
    StoreConnectionPairs();
    const ConnectionCompatibilityTable before = spec.GetConnectionCompatibilityTable();
    // Has to be set before the dialog opens. In this application the post-placement group is
    // hidden, but the grid still shows its three rows.
    host.navigator().setApplication(83);
    Open(true, [&](hostsim::Dialog& dialog) {
        EXPECT_FALSE(dialog.child("m_postPlacementGroup").component().ask_visibility());
        EXPECT_EQ(Grid(dialog).Rows().size(), 3u);
        return hostsim::Press::Ok;
    });
    // OK must not replace the stored options with whatever the hidden blocks hold, so each option
    // is compared with the copy taken before opening.
    const ConnectionCompatibilityTable& table = spec.GetConnectionCompatibilityTable();
    EXPECT_EQ(table.GetTableDefinition(), before.GetTableDefinition());
    EXPECT_EQ(table.GetModelGaskets(), before.GetModelGaskets());
    EXPECT_EQ(table.GetAdditionalBoltLength(), before.GetAdditionalBoltLength());
    EXPECT_EQ(table.GetAdditionalStudLength(), before.GetAdditionalStudLength());
    EXPECT_EQ(table.GetWeldGapValue(), before.GetWeldGapValue());
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(table.GetReportInBOM(kind), before.GetReportInBOM(kind));
}

TEST_F(CompatTableTest, OpeningWithoutSpecificationOrOptionsIsRefused) {
    struct Case {
        const char* name;
        bool withOptions;
        bool withSpecification;
        int checkingLevel;
        int code;
        const char* text;
    };
    // The checking level decides how missing data is reported. At level 0 the dialog's own error
    // code and text arrive, while at level 1 an assertion fires first and puts the failed
    // condition on a line before the same text.
    const Case cases[] = {
        {"no specification", true, false, 0, ROUTE_ERR_COMPAT_TABLE_INIT,
         "CompatTable dialog launched without initialization data."},
        {"no specification, checked", true, false, 1, ERROR_ASSERTION_CODE,
         "data != NULL\nCompatTable dialog launched without initialization data."},
        {"no options", false, true, 0, ROUTE_ERR_COMPAT_TABLE_INIT,
         "CompatTable dialog launched without table options."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setCheckingLevel(c.checkingLevel);
        RoutingUI::CompatTableOptions* options = RoutingUI::CompatTableOptionsFactory::Create();
        options->SetIsConnTable(true);
        try {
            // Launches directly instead of through Open, which passes both arguments each time. No
            // script is queued, since the dialog must not get as far as running.
            host.framework().createCommand(kCompatTable, c.withOptions ? options : nullptr,
                                           c.withSpecification ? &spec : nullptr);
            // Reached when nothing was thrown. Without it, a launch that wrongly succeeds would
            // pass the case unnoticed.
            ADD_FAILURE() << "opened";
        } catch (const Error::Exception& error) {
            EXPECT_EQ(error.Code(), c.code);
            EXPECT_EQ(error.Message(), c.text);
        }
        // A refused launch leaves the options with the caller, so they are deleted here for each
        // case. The check after it makes sure that no half-opened dialog stays behind.
        OM_delete_object(options->Tag());
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
    // The last case already runs at level 0. The reset keeps the end state the same if cases are
    // added or reordered.
    host.setCheckingLevel(0);
}

TEST_F(CompatTableTest, CriteriaChosenInConnectionPostPlacementReachTheSpecificationAtOkOnly) {
    Routing::ReuseNode* piping = host.library().root()->AddChild(U("Piping"), 0);
    Routing::ReuseNode* studs = piping->AddChild(U("Studs"), 0);
    studs->AddRow({{U("DIAMETER"), Routing::RouteCharacteristicValue(U("M12"))},
                   {U("LENGTH"), Routing::RouteCharacteristicValue(U("80"))}});
    host.library().setDisciplineStartNodes({piping});

    struct Case {
        const char* name;
        hostsim::Press inCriteria; // how the user ends Connection Post Placement
        hostsim::Press inTable;    // and then the compatibility table
        bool written;
    };
    // The criteria are written only if both dialogs end with OK. The last case is the telling one:
    // criteria accepted in the inner dialog must still be dropped when the outer one is cancelled.
    const Case cases[] = {
        {"OK in both", hostsim::Press::Ok, hostsim::Press::Ok, true},
        {"criteria cancelled", hostsim::Press::Cancel, hostsim::Press::Ok, false},
        {"criteria taken, table cancelled", hostsim::Press::Ok, hostsim::Press::Cancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Specification edited = spec;
        // Queued before Open, because the inner dialog is launched from within the outer dialog's
        // script. The two scripts are told apart by class name.
        host.user().next(kPostPlacement, [&](hostsim::Dialog& dialog) {
            ROUTE_EASYTL_app* tree =
                dynamic_cast<UICOMP_tree_control&>(dialog.child("m_partLibrary").component()).ask_easytl();
            // Finds the node by the text of its first column and clicks its object, since the
            // attribute list is filled from the chosen node. Nodes without columns are skipped
            // before columns[0] is read.
            for (const auto& node : tree->Nodes())
                if (!node.columns.empty() && node.columns[0].str() == "Studs")
                    host.treeLists().click(tree, node.object);
            dialog.child("m_attribs").selectLine(1); // "LENGTH"
            return c.inCriteria;
        });
        Open(
            true,
            [&](hostsim::Dialog& dialog) {
                dialog.child("m_tablesEnum").choose(3); // "Stud"
                dialog.child("m_tableButton").press();
                return c.inTable;
            },
            &edited);
        // The fixture's specification has no stud criteria, so default criteria are what must be
        // left when nothing is written. When written, the node is stored by its identifier, not by
        // the title the user clicked.
        PostPlacementCriteria expected;
        if (c.written) {
            expected.SetLibraryNodeId(studs->GetIdentifier());
            expected.AddAttributeTitle(U("LENGTH"));
        }
        EXPECT_EQ(
            edited.GetConnectionCompatibilityTable().GetPPSearchCriteria(ConnectionCompatibilityTable::Stud),
            expected);
    }
}
