// "Stock Browser": what it lists (command types, preselection, the type and name filters), the
// selection kept in step between the tree and the graphics window, the tree's events, popups and
// label edits, the Edit action of each command type, Stock Style, removal under an undo mark,
// information, showing and hiding, and what Cancel and the end leave.
#include "RoutingUI_StockBrowserUI.hpp"
#include "RoutingUI_StockTransition.hpp"
#include "control/hostsim.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "part/Undo.hpp"
#include "part/UserObjectName.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/StockBrowserBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockTransition.hpp"
#include "routing/StockTransitionBuilder.hpp"
#include "ui/DialogLayout.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::CommandInitRecord;
using RoutingUI::StockBrowserUI;

namespace {

// One path of four segments: a pipe on the first two, a tube on the third, a filler and a space
// reservation on the fourth, an overstock tape over the first two; a fitting overstock over a
// component of a loaded part.
class StockBrowser : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, so host comes first, then path, then
    // the stocks laid on the path's segments. Moving host or path further down would let the
    // initializers below use objects that are not built yet. GoogleTest makes a new fixture for
    // each test, so stocks one test deletes or renames are back for the next.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    // Named returns the tag it was given, which lets the initializer lay the stock and name it in
    // one expression. Only pipe and tube go through it, so the name filter tests are built around
    // these two names.
    tag_t pipe = Named(host.model().stock({path.segment(0), path.segment(1)}), "PIPE_10");
    tag_t tube = Named(host.model().stock({path.segment(2)}, ROUTE_cross_section::Circle(6)), "Tube_6");
    // Filler and reservation share segment 3. A pick of that segment therefore stands for two
    // stocks, which the selection and label tests rely on.
    tag_t filler =
        host.model().stock({path.segment(3)}, ROUTE_cross_section::Circle(3), Routing::StockKind::Filler);
    tag_t reservation = host.model().stock({path.segment(3)}, ROUTE_cross_section::Circle(20),
                                           Routing::StockKind::SpaceReservation);
    // The tape lies on the same two segments as the pipe, so a pick of segment 0 can mean either
    // of them or both, depending on the command type.
    tag_t tape = host.overstock().lay({path.segment(0), path.segment(1)}, host.overstock().data({}));
    tag_t fittingPart = host.model().part("ELBOW");
    tag_t elbow = host.model().component(fittingPart);
    // With 1 as the second argument the fitting overstock has bodies; the information test passes
    // 0 to get one without.
    tag_t fitting = host.model().fittingOverstock(elbow, 1);

    // This is called from the member initializers above while the fixture is still under
    // construction. That works because it is not virtual and touches only host, which is complete
    // by then. The part name is given both as the PART_NAME characteristic and as the part name of
    // the stock data.
    tag_t Named(tag_t stock, const std::string& partName) {
        Routing::CharxMap charx;
        charx[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString(partName));
        host.stock().layFrom(stock, host.stock().data(charx, ROUTE_cross_section::Circle(10), partName));
        return stock;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, StockBrowserUI&)>;
    // The script is queued under the dialog's class name before the command is created, because it
    // has to be waiting when the dialog comes up. The static_cast is unchecked and holds only
    // because the queue is keyed by that same class name. A null record opens the browser without
    // an init object; a record that is passed must stay alive until the call returns.
    int Run(const Script& script, CommandInitRecord* record = nullptr) {
        host.user().next(StockBrowserUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<StockBrowserUI&>(dialog.component()));
        });
        return host.framework().createCommand(StockBrowserUI::kFullName, record);
    }
    // The nodes come back in the order the tree holds them and are not sorted here. A comparison
    // with a sorted vector thus checks the ascending tag order as well as the contents.
    static std::vector<tag_t> Listed(StockBrowserUI& ui) {
        std::vector<tag_t> out;
        for (const ROUTE_EASYTL_app::Node& node : ui.GetTreeApp()->Nodes())
            out.push_back(node.object);
        return out;
    }
    // The vector is taken by value, so sorting leaves the caller's copy in its own order.
    static std::vector<tag_t> Sorted(std::vector<tag_t> tags) {
        std::sort(tags.begin(), tags.end());
        return tags;
    }
    // Sorted, so that expectations do not depend on the order in which objects entered the
    // graphics selection.
    static std::vector<tag_t> Graphics(StockBrowserUI& ui) {
        return Sorted(ui.m_stockSelection->ask_selected());
    }
    // The expected content of an unfiltered list, built from the fixture's six tags. It does not
    // follow what a test does to the model: a stock added by a test is missing here, and a removed
    // one is still included.
    std::vector<tag_t> All() const { return Sorted({pipe, tube, filler, reservation, tape, fitting}); }
};

// Without an init object the command type is 0 and nothing counts as preselected. The test
// compares the tree with the builder's filtered stocks, because the browser keeps the two in step
// and other tests depend on it.
TEST_F(StockBrowser, OpenedWithoutInitObjectListsEveryEditableStockForEditStock) {
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Stock Browser");
        EXPECT_EQ(ui.GetCommandType(), 0);
        EXPECT_FALSE(ui.GetAreStocksPreselected());
        EXPECT_EQ(ui.m_editStock->ask_tooltip().str(), "Edit Stock");
        EXPECT_EQ(ui.m_editStock->ask_icon().str(), "rt_edit_stock");
        EXPECT_EQ(Listed(ui), All()) << "every kind, fitting overstocks too, in ascending tag order";
        const ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        // The script returns a Press, and GoogleTest's ASSERT macros return void, so they cannot
        // be used in here. A size is checked with EXPECT and followed by an early return, which
        // keeps the indexing below within bounds. The same pattern recurs in the later scripts.
        EXPECT_EQ(tree->Columns().size(), 2u);
        if (tree->Columns().size() != 2)
            return hostsim::Press::Cancel;
        EXPECT_EQ(tree->Columns()[0].title.str(), "Display");
        EXPECT_EQ(tree->Columns()[0].width, 60);
        EXPECT_EQ(tree->Columns()[1].title.str(), "Stocks");
        EXPECT_EQ(tree->Columns()[1].width, 250);
        EXPECT_EQ(tree->Options().first, 63);
        EXPECT_EQ(tree->Options().second, 257);
        EXPECT_EQ(tree->Options().third, 257);
        // Column 1 holds the stock name and column 0 the display tick, so labels are read and
        // edited in column 1.
        EXPECT_EQ(tree->FindNode(pipe)->columns[1].str(), "PIPE_10");
        EXPECT_EQ(tree->FindNode(pipe)->state, UI_ROUTE_EASYTL_STATE_CHECKED) << "shown";
        struct Icon {
            tag_t stock;
            const char* icon;
        };
        // The filler has the same icon as a plain stock, so the icon alone does not tell these two
        // apart.
        for (const Icon& icon : {Icon{pipe, "sweep"}, Icon{filler, "sweep"}, Icon{tape, "tape"},
                                 Icon{fitting, "rt_fitting_overstock"}})
            EXPECT_EQ(tree->FindNode(icon.stock)->icon.str(), icon.icon);
        EXPECT_EQ(ui.GetBrowserBuilder()->FilteredStocks(), All());
        EXPECT_EQ(host.framework().dialogDataUpdates(&ui), 1);
        EXPECT_TRUE(UIFW_ask_command(&ui)->GetModify());
        EXPECT_EQ(ui.m_stockInPart->GetHeight(), 215);
        EXPECT_EQ(ui.m_stockNameFilter->ask_value().str(), "*");
        EXPECT_EQ(ui.m_stockTypeFilter->ask_options().size(), 5u);
        return hostsim::Press::Cancel;
    });
    // Counted after the dialog has ended, so this covers opening and closing together: one builder
    // serves the whole life of the dialog.
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateStockBrowserBuilder"), 1u);
}

// Each row sets both filters, so no row depends on what the one before it left behind. For
// example, type 1 with "?UBE_6" first drops the filler, the overstocks and the reservation; then
// the question mark takes the T of "Tube_6" and the rest matches regardless of case, which leaves
// the tube alone.
TEST_F(StockBrowser, TheTypeAndNameFiltersNarrowTheList) {
    struct Case {
        const char* name;
        // The position of the option in the type list, from 0 for all to 4 for space reservations.
        int type;
        const char* pattern;
        std::vector<tag_t> expected;
    };
    // Kept in a named string because the last row stores only its c_str() pointer, which must stay
    // valid while the script runs. Two hundred asterisks match any name, so the row expects the
    // full list.
    const std::string longPattern(200, '*');
    const Case cases[] = {
        {"all", 0, "*", All()},
        {"stock: neither filler, overstock nor space reservation", 1, "*", {pipe, tube}},
        {"overstock", 2, "*", {tape}},
        {"filler", 3, "*", {filler}},
        {"space reservation", 4, "*", {reservation}},
        {"pattern in upper case", 0, "PIPE*", {pipe}},
        {"the same pattern in lower case", 0, "pipe*", {pipe}},
        {"one character wildcard, any case", 1, "?UBE_6", {tube}},
        {"a whole name, no wildcard", 0, "tube_6", {tube}},
        {"a part of a name without wildcard matches nothing", 0, "TUBE", {}},
        {"type and pattern together", 2, "PIPE*", {}},
        {"a pattern longer than any working copy", 0, longPattern.c_str(), All()},
    };
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dialog.child("m_stockTypeFilter").choose(c.type);
            dialog.child("m_stockNameFilter").typeText(c.pattern);
            EXPECT_EQ(Listed(ui), Sorted(c.expected));
            // The builder is compared after each row, since a filter change has to reach it too
            // and not only the tree.
            EXPECT_EQ(ui.GetBrowserBuilder()->FilteredStocks(), Sorted(c.expected));
        }
        // 5 is no option of the enumeration: fitting overstocks only.
        for (tag_t stock : All())
            EXPECT_EQ(ui.PassesFilters(stock, 5, "*"), stock == fitting) << stock;
        return hostsim::Press::Cancel;
    });
}

// Both names start with the same 150 letters and an underscore, so they first differ at character
// 152. A comparison cut off at 144 characters would take them for equal and list both stocks under
// either name.
TEST_F(StockBrowser, NamesLongerThanTheWorkingCopiesAreComparedWhole) {
    const std::string common(150, 'L');
    Routing::CommonStockUtils::SetStockName(pipe, UString(common + "_pipe"));
    Routing::CommonStockUtils::SetStockName(tube, UString(common + "_tube"));
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        // The ending is typed in upper case while the stock's name has it in lower case, so this
        // also shows that case is ignored in the far part of a long name.
        dialog.child("m_stockNameFilter").typeText(common + "_PIPE");
        EXPECT_EQ(Listed(ui), (std::vector<tag_t>{pipe})) << "the difference past 144 characters counts";
        dialog.child("m_stockNameFilter").typeText(common.substr(0, 144));
        EXPECT_TRUE(Listed(ui).empty()) << "a pattern is not a prefix of a longer name";
        // The asterisk after 144 letters takes the remaining six letters and either ending, so
        // both stocks match where the same text without it matched none.
        dialog.child("m_stockNameFilter").typeText(common.substr(0, 144) + "*");
        EXPECT_EQ(Listed(ui), Sorted({pipe, tube}));
        return hostsim::Press::Cancel;
    });
}

// The record carries the command type and the preselected objects. Both records are locals of the
// test body, so they outlive the Run calls that get their addresses.
TEST_F(StockBrowser, PreselectedStocksAreTheOnlyOnesListedEvenASingleOne) {
    CommandInitRecord three{0, {tape, pipe, filler}};
    Run(
        [&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
            EXPECT_TRUE(ui.GetAreStocksPreselected());
            EXPECT_EQ(Listed(ui), Sorted({pipe, filler, tape}));
            // Type 1 keeps plain stocks only. Of the three preselected ones that is the pipe; the
            // tube would pass the filter too but was not preselected, so it stays out.
            dialog.child("m_stockTypeFilter").choose(1);
            EXPECT_EQ(Listed(ui), (std::vector<tag_t>{pipe})) << "the filters work within them";
            return hostsim::Press::Cancel;
        },
        &three);
    // A list of one is checked separately because it is the smallest preselection that must still
    // narrow the tree to its own content.
    CommandInitRecord one{0, {tube}};
    Run(
        [&](hostsim::Dialog&, StockBrowserUI& ui) {
            EXPECT_EQ(ui.GetMultipleStockTagList().size(), 1u);
            EXPECT_EQ(Listed(ui), (std::vector<tag_t>{tube}))
                << "one preselected stock is listed, not nothing";
            return hostsim::Press::Cancel;
        },
        &one);
}

// The list has two entries, so position 3 lies outside it. The call must throw and leave the
// length at 2 rather than grow the list.
TEST_F(StockBrowser, ThePreselectedListHoldsTwoWayReferencesThatADeletionClears) {
    CommandInitRecord two{0, {pipe, tube}};
    Run(
        [&](hostsim::Dialog&, StockBrowserUI& ui) {
            EXPECT_THROW(ui.SetMultipleStockTagList(3, filler), Error::Exception) << "beyond the length";
            EXPECT_EQ(ui.GetMultipleStockTagList().size(), 2u);
            // The stock is deleted while the dialog is open. Its entry turns into NULL_TAG instead
            // of keeping a dead tag, and the reload below has to skip that null entry.
            host.model().remove(tube);
            EXPECT_EQ(ui.GetMultipleStockTagList()[1], NULL_TAG);
            ui.ReloadStockTree();
            EXPECT_EQ(Listed(ui), (std::vector<tag_t>{pipe}));
            return hostsim::Press::Cancel;
        },
        &two);
}

// This follows one selection through several steps, and each expectation builds on the clicks
// before it, so inserting or reordering a click changes what the later lines must expect. The
// third argument of click extends the selection; on a node that is already selected it takes the
// node out again.
TEST_F(StockBrowser, TreeSelectionGoesToTheGraphicsAndBack) {
    host.stock().setStyle(tube, 0); // centerline: shown by its segment
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        host.treeLists().click(tree, pipe);
        EXPECT_EQ(Graphics(ui), Sorted(host.model().stockBodies(pipe)));
        EXPECT_TRUE(host.display().highlighted(pipe));
        EXPECT_TRUE(ui.m_editStock->ask_sensitivity());
        EXPECT_TRUE(ui.m_stockStyle->ask_sensitivity());
        host.treeLists().click(tree, tube, true);
        // The pipe contributes its two bodies and the tube its segment, because a stock goes into
        // the graphics selection as the objects it is shown by.
        EXPECT_EQ(Graphics(ui), Sorted({host.model().stockBodies(pipe)[0], host.model().stockBodies(pipe)[1],
                                        path.segment(2)}));
        EXPECT_TRUE(host.display().highlighted(path.segment(2)));
        EXPECT_FALSE(ui.m_editStock->ask_sensitivity()) << "Edit Stock edits one stock";
        EXPECT_TRUE(ui.m_deleteStock->ask_sensitivity());
        // The fitting overstock is added only to see the style button go insensitive. The next
        // click on the same node takes it out again, and the one after that takes out the pipe, so
        // only the tube's segment is left in the graphics.
        host.treeLists().click(tree, fitting, true);
        EXPECT_FALSE(ui.m_stockStyle->ask_sensitivity()) << "no style for a fitting overstock";
        host.treeLists().click(tree, fitting, true);
        host.treeLists().click(tree, pipe, true);
        EXPECT_EQ(Graphics(ui), (std::vector<tag_t>{path.segment(2)}));
        EXPECT_FALSE(host.display().highlighted(pipe));

        // Back: a picked segment selects the nodes of all its listed stocks, beside those the
        // graphics selection held already (the tube's segment).
        EXPECT_TRUE(dialog.child("m_stockSelection").pick(path.segment(0)));
        EXPECT_EQ(Sorted(tree->Selected()), Sorted({pipe, tape, tube}));
        // Pipe and tape are both selected by the one pick, and the test does not fix which of them
        // is scrolled to last.
        EXPECT_TRUE(tree->LastMadeVisible() == pipe || tree->LastMadeVisible() == tape);
        EXPECT_TRUE(dialog.child("m_stockSelection").pick(host.model().stockBodies(tube)[0]));
        EXPECT_EQ(tree->Selected(), (std::vector<tag_t>{tube}));
        // This component comes from a new part and has neither a stock set on it nor an overstock
        // over it, so there is nothing in the list it could stand for.
        const tag_t bare = host.model().component(host.model().part("VALVE"));
        EXPECT_FALSE(dialog.child("m_stockSelection").offer(bare)) << "a component without stock";
        // Type 3 leaves only the filler listed. Segment 3 is still accepted because the filler
        // lies on it, even though the reservation there is filtered out; segment 0 carries the
        // pipe and the tape, neither of which is listed, and is refused.
        dialog.child("m_stockTypeFilter").choose(3);
        EXPECT_FALSE(dialog.child("m_stockSelection").offer(host.model().stockBodies(pipe)[0]))
            << "a stock filtered out of the list";
        EXPECT_TRUE(dialog.child("m_stockSelection").offer(path.segment(3)));
        EXPECT_FALSE(dialog.child("m_stockSelection").offer(path.segment(0)));
        return hostsim::Press::Cancel;
    });
    // The dialog was cancelled with stocks still in play, so its end has to take the highlighting
    // away.
    EXPECT_TRUE(host.display().highlightedObjects().empty());
}

// A picked component is judged by the stock it stands for: the slave component of a stock, or
// the component a fitting overstock lies over, is taken while that stock is listed and selects its
// node; and a stock's component the tree put into the graphics selection keeps its node selected
// when the user picks something else.
TEST_F(StockBrowser, APickedComponentStandsForItsStock) {
    const tag_t tubeComponent = host.model().component(host.model().part("TUBE_PART"));
    // Set before the dialog opens. From here on the component stands for the tube in the graphics,
    // in place of the objects the tube was shown by.
    host.stock().setComponentStock(tubeComponent, tube);
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        struct Case {
            const char* name;
            tag_t component;
            tag_t stock;
        };
        for (const Case& c : {Case{"a stock's slave component", tubeComponent, tube},
                              Case{"the component under a fitting overstock", elbow, fitting}}) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(dialog.child("m_stockSelection").pick(c.component));
            EXPECT_EQ(tree->Selected(), std::vector<tag_t>{c.stock});
        }

        host.treeLists().click(tree, tube);
        // Clicking the node puts only the component into the graphics selection. The pick that
        // follows has to trace that component back to the tube, or the tube's node would lose its
        // selection.
        EXPECT_EQ(Graphics(ui), std::vector<tag_t>{tubeComponent});
        EXPECT_TRUE(dialog.child("m_stockSelection").pick(path.segment(3)));
        // Segment 3 brings in both stocks lying on it, and the tube stays because its component is
        // still in the graphics selection.
        EXPECT_EQ(Sorted(tree->Selected()), Sorted({tube, filler, reservation}));

        dialog.child("m_stockTypeFilter").choose(3);
        EXPECT_FALSE(dialog.child("m_stockSelection").offer(tubeComponent)) << "its stock is not listed";
        EXPECT_FALSE(dialog.child("m_stockSelection").offer(elbow)) << "nor is the fitting overstock";
        return hostsim::Press::Cancel;
    });
}

// Command type 3 leaves out the space reservation, and the fitting overstock is not listed either.
// The tape is listed and lies on segment 0, yet picking that segment selects the pipe alone, so
// being listed is not enough for an overstock to be selected this way.
TEST_F(StockBrowser, ReplaceStockListsWithoutReservationsAndNeverSelectsOverstocksFromASegment) {
    CommandInitRecord replace{3, {}};
    Run(
        [&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
            EXPECT_EQ(ui.m_editStock->ask_tooltip().str(), "Replace Stock");
            EXPECT_EQ(ui.m_editStock->ask_icon().str(), "rt_replace_stock");
            EXPECT_EQ(Listed(ui), Sorted({pipe, tube, filler, tape}));
            EXPECT_TRUE(dialog.child("m_stockSelection").pick(path.segment(0)));
            EXPECT_EQ(ui.GetTreeApp()->Selected(), (std::vector<tag_t>{pipe}));
            host.treeLists().click(ui.GetTreeApp(), tube, true);
            dialog.child("m_editStock").press();
            return hostsim::Press::Cancel;
        },
        &replace);
    // ASSERT can be used here, since the test body returns void, and it guards the index below.
    // The single request holds both stocks: the one picked through the segment and the one added
    // in the tree.
    ASSERT_EQ(host.stockBrowser().replaceRequests().size(), 1u);
    EXPECT_EQ(host.stockBrowser().replaceRequests()[0], Sorted({pipe, tube}));
}

// Command type 2 lists only stocks that have a component. Of the fixture's stocks just the pipe is
// given one here, so the list shrinks to one node.
TEST_F(StockBrowser, RenameStockListsStocksWithComponentsAndNamesTheirComponents) {
    const tag_t pipeComponent = host.model().component(host.model().part("PIPE_PART"));
    host.stock().setComponentStock(pipeComponent, pipe);
    CommandInitRecord rename{2, {}};
    Run(
        [&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
            EXPECT_FALSE(ui.m_stockStyle->ask_visibility());
            EXPECT_EQ(ui.m_editStock->ask_tooltip().str(), "Rename Stock");
            EXPECT_EQ(Listed(ui), (std::vector<tag_t>{pipe}));
            host.treeLists().click(ui.GetTreeApp(), pipe);
            const auto items = host.treeLists().popupItems(ui.GetTreeApp(), pipe);
            EXPECT_EQ(items.size(), 7u);
            if (items.size() != 7)
                return hostsim::Press::Cancel;
            EXPECT_EQ(items[1].kind, 64) << "no Stock Style while renaming";
            dialog.child("m_editStock").press();
            return hostsim::Press::Cancel;
        },
        &rename);
    // The component takes the name of its stock, "PIPE_10", and not that of the part it was made
    // from, "PIPE_PART".
    EXPECT_EQ(OM::UserObjectName::Get(pipeComponent).str(), "PIPE_10");
}

TEST_F(StockBrowser, EditOpensTheEditorThatFitsTheStock) {
    struct Case {
        tag_t stock;
        const char* editor;
    };
    const Case cases[] = {{pipe, "Velt::RoutingUI::StockUI"},
                          {tube, "Velt::RoutingUI::StockUI"},
                          {filler, "Velt::RoutingUI::FillerStockUI"},
                          {tape, "Velt::RoutingUI::OverstockUI"},
                          {reservation, "Velt::RoutingUI::SpaceReservationUI"},
                          {fitting, "Velt::RoutingUI::FittingOverstock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        // Reset for each case. If the expected editor is not opened, this stays null and the
        // comparison after the run fails, because a live stock has a pointer.
        void* handed = nullptr;
        host.user().standInNext(c.editor, [&](void* initObject, void*) {
            handed = initObject;
            return -2;
        });
        Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
            host.treeLists().click(ui.GetTreeApp(), c.stock);
            EXPECT_TRUE(host.display().highlighted(c.stock));
            dialog.child("m_editStock").press();
            EXPECT_TRUE(ui.GetTreeApp()->Selected().empty()) << "the nodes are deselected";
            EXPECT_TRUE(host.display().highlightedObjects().empty()) << "and what they highlighted goes";
            EXPECT_EQ(Listed(ui), All()) << "the tree is loaded again";
            return hostsim::Press::Cancel;
        });
        // The editor gets the object pointer of the stock as its init object, neither the tag nor
        // a CommandInitRecord.
        EXPECT_EQ(handed, TAG_ask_pointer_of_tag(c.stock));
    }
}

TEST_F(StockBrowser, EditRunsTheStockTransitionDialogOnALaidTransition) {
    // A run of two segments between two stocks of square section, and the transition laid on it
    // through its own dialog.
    const hostsim::Path run =
        host.model().linearPath({{0, 50, 0}, {10, 50, 0}, {20, 50, 0}, {30, 50, 0}, {40, 50, 0}});
    // The two stocks take the end segments 0 and 3 and leave segments 1 and 2 free between them
    // for the transition.
    host.stock().setOwnCross(host.model().stock({run.segment(0)}), 1,
                             fixtures::SquareSection(host.geometry()));
    host.stock().setOwnCross(host.model().stock({run.segment(3)}), 1,
                             fixtures::SquareSection(host.geometry()));
    std::set<tag_t> picked{run.segment(1), run.segment(2)};
    // This script only confirms the dialog, so the transition is made from the preselected
    // segments alone. It must be queued before the command is created on the next line.
    host.user().next(RoutingUI::StockTransition::kFullName,
                     [](hostsim::Dialog&) { return hostsim::Press::Ok; });
    host.framework().createCommand(RoutingUI::StockTransition::kFullName, nullptr, &picked);
    // Looked up through segment 1, which had no stock until the transition was laid. The ASSERT
    // after it stops the test if something else lies there, since the rest would then prove
    // nothing.
    const tag_t transition = fixtures::OnlyStockOf(run.segment(1));
    ASSERT_TRUE(Routing::IsStockTransition(transition));

    tag_t edited = NULL_TAG;
    // A second script for the same class name, queued before the browser runs. It is used when
    // Edit opens the transition dialog from inside the browser's own script, and it stores the
    // edited tag so the check can follow once both dialogs have ended.
    host.user().next(RoutingUI::StockTransition::kFullName, [&](hostsim::Dialog& dialog) {
        auto& ui = static_cast<RoutingUI::StockTransition&>(dialog.component());
        EXPECT_TRUE(ui.ask_editing());
        edited = ui.GetRoutingBuilder()->GetEditedObject();
        return hostsim::Press::Cancel;
    });
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), transition);
        dialog.child("m_editStock").press();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(edited, transition) << "the real Stock Transition dialog edited it";
    for (const auto& command : host.framework().commands())
        EXPECT_NE(command.className, "Velt::RoutingUI::StockUI") << "a transition is no plain stock to it";
}

// With two nodes selected the edit button is insensitive, yet a double click still starts an edit.
// It takes the first selected stock, the filler, so the filler's editor must open and not the
// pipe's.
TEST_F(StockBrowser, EditRunsTheFillerEditorOnTheFillerAndActivatingTwoNodesEditsTheFirst) {
    bool ran = false;
    host.user().next("Velt::RoutingUI::FillerStockUI", [&](hostsim::Dialog& dialog) {
        // The cast is checked because the dialog returns its builder through a base type; a null
        // result means that another kind of builder is behind the dialog.
        auto* builder = dynamic_cast<Routing::FillerStockBuilder*>(dialog.component().GetBuilder());
        EXPECT_NE(builder, nullptr);
        if (builder) {
            EXPECT_EQ(builder->GetEditedFiller(), filler);
        }
        ran = true;
        return hostsim::Press::Cancel;
    });
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), filler);
        host.treeLists().click(ui.GetTreeApp(), pipe, true);
        EXPECT_FALSE(dialog.child("m_editStock").component().ask_sensitivity());
        host.treeLists().doubleClick(ui.GetTreeApp(), filler);
        return hostsim::Press::Cancel;
    });
    // Without this flag the test would pass even if the editor had not opened, because the checks
    // on the builder sit inside its script.
    EXPECT_TRUE(ran) << "the real Filler Stock dialog edited the first selected stock";
}

// The part is unloaded before the dialog opens. The overstock can still be selected in the tree,
// and pressing Edit deselects it as usual, but the user gets an error message and the editor is
// not started.
TEST_F(StockBrowser, AFittingOverstockOnAnUnloadedPartIsNotEdited) {
    host.model().setLoaded(fittingPart, false);
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), fitting);
        dialog.child("m_editStock").press();
        EXPECT_TRUE(ui.GetTreeApp()->Selected().empty());
        return hostsim::Press::Cancel;
    });
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(host.messages().all().empty());
    const Velt::host::Message& box = host.messages().all().back();
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.title, "Overstock on Fittings");
    EXPECT_EQ(box.shown,
              "The overstock applied part is not loaded.\nPlease load the part to edit the overstock.");
    for (const auto& command : host.framework().commands())
        EXPECT_NE(command.className, "Velt::RoutingUI::FittingOverstock");
}

TEST_F(StockBrowser, CharacteristicsAndStyleGetTheSelectedStocks) {
    CommandInitRecord handedRecord;
    host.user().standInNext("Velt::RoutingUI::EditCharacteristics", [&](void* initObject, void*) {
        // The record is copied while the editor call is running, so the checks after the run do
        // not depend on how long the browser keeps the original alive.
        handedRecord = *static_cast<CommandInitRecord*>(initObject);
        return -2;
    });
    CommandInitRecord characteristics{1, {}};
    Run(
        [&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
            EXPECT_EQ(ui.m_editStock->ask_icon().str(), "edit_variables");
            host.treeLists().click(ui.GetTreeApp(), tube);
            host.treeLists().click(ui.GetTreeApp(), pipe, true);
            // Characteristics can be edited for several stocks at once, so the button stays
            // sensitive with two nodes selected, unlike with Edit Stock.
            EXPECT_TRUE(dialog.child("m_editStock").component().ask_sensitivity());
            dialog.child("m_editStock").press();
            return hostsim::Press::Cancel;
        },
        &characteristics);
    EXPECT_EQ(handedRecord.commandType, 1);
    EXPECT_EQ(handedRecord.objects, (std::set<tag_t>{pipe, tube}));

    std::set<tag_t> styled;
    host.user().standInNext("Velt::RoutingUI::StockStyleUI", [&](void* initObject, void*) {
        // The style dialog gets a bare set of tags as its init object, while the characteristics
        // dialog gets a CommandInitRecord. A cast to the wrong one of these would compile and read
        // garbage.
        styled = *static_cast<std::set<tag_t>*>(initObject);
        return -2;
    });
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), pipe);
        // Position 1 in the popup of a node is Stock Style; the positions passed to popup are
        // those of the items that popupItems returns.
        host.treeLists().popup(ui.GetTreeApp(), pipe, 1);
        EXPECT_TRUE(ui.GetTreeApp()->Selected().empty());
        EXPECT_FALSE(host.display().highlighted(pipe));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(styled, (std::set<tag_t>{pipe}));
}

// Only column 1 accepts an edit. The three refused edits come first, and the name is read after
// them to show that none left a trace before the accepted one changes it.
TEST_F(StockBrowser, RenamingInTheTreeRefusesEmptyTextAndTheDisplayColumn) {
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        EXPECT_FALSE(host.treeLists().editLabel(tree, pipe, 0, "X")) << "the Display column";
        EXPECT_FALSE(host.treeLists().editLabel(tree, pipe, 1, ""));
        EXPECT_FALSE(host.treeLists().editLabel(tree, pipe, 1, nullptr));
        EXPECT_EQ(Routing::CommonStockUtils::AskStockName(pipe).str(), "PIPE_10");
        EXPECT_TRUE(host.treeLists().editLabel(tree, pipe, 1, "Main line"));
        EXPECT_EQ(Routing::CommonStockUtils::AskStockName(pipe).str(), "Main line");
        EXPECT_EQ(tree->FindNode(pipe)->columns[1].str(), "Main line");
        // Stocks may share a name, as those laid from one part do: the other keeps its own.
        EXPECT_TRUE(host.treeLists().editLabel(tree, tube, 1, "Main line"));
        EXPECT_EQ(Routing::CommonStockUtils::AskStockName(tube).str(), "Main line");
        EXPECT_EQ(Routing::CommonStockUtils::AskStockName(pipe).str(), "Main line");
        // A segment's label stands for every stock on it.
        EXPECT_TRUE(ui.AcceptLabel(tree, path.segment(3), "Bundle", &ui));
        EXPECT_EQ(Routing::CommonStockUtils::AskStockName(filler).str(), "Bundle");
        EXPECT_EQ(Routing::CommonStockUtils::AskStockName(reservation).str(), "Bundle");
        return hostsim::Press::Cancel;
    });
}

// First a removal with nothing selected, then one of two stocks, then the undo. After each step
// the tree and the model must agree, and so must the builder up to the undo, because the stocks
// are held in several places at once.
TEST_F(StockBrowser, RemovedStocksGoUnderAnUndoMarkAndComeBackWithTheUndo) {
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        // Taken before the empty removal. The builder is called even then, but no undo mark may be
        // added that the user would have to step over for nothing.
        const std::size_t marks = host.undoMarks().size();
        dialog.child("m_deleteStock").press();
        const auto none = host.journal().calls("Routing.StockBrowserBuilder", "RemoveStocks");
        EXPECT_EQ(none.size(), 1u) << "the builder is asked to remove no stocks";
        if (none.size() == 1) {
            EXPECT_TRUE(std::get<std::vector<tag_t>>(none[0].args[1]).empty());
            EXPECT_EQ(none[0].status, 0);
        }
        EXPECT_EQ(host.undoMarks().size(), marks) << "nothing selected, nothing removed";
        EXPECT_EQ(Listed(ui), All());
        EXPECT_EQ(ui.GetBrowserBuilder()->FilteredStocks(), All());
        host.treeLists().click(ui.GetTreeApp(), tube);
        host.treeLists().click(ui.GetTreeApp(), filler, true);
        // Clears the record of the empty removal, so that the count below is 1 for the real one
        // and not 2.
        host.journal().clear();
        dialog.child("m_deleteStock").press();
        const auto removal = host.journal().calls("Routing.StockBrowserBuilder", "RemoveStocks");
        EXPECT_EQ(removal.size(), 1u);
        if (removal.size() != 1)
            return hostsim::Press::Cancel;
        EXPECT_EQ(std::get<std::vector<tag_t>>(removal[0].args[1]), (std::vector<tag_t>{tube, filler}))
            << "in selection order";
        // A null pointer means the tag no longer refers to an object, so the stocks are gone from
        // the model and not merely from the list.
        EXPECT_EQ(TAG_ask_pointer_of_tag(tube), nullptr);
        EXPECT_EQ(TAG_ask_pointer_of_tag(filler), nullptr);
        const std::vector<tag_t> left = Sorted({pipe, reservation, tape, fitting});
        EXPECT_EQ(Listed(ui), left);
        // The tag set, the tree and the builder's filtered stocks must all hold the same remaining
        // stocks. A stale tag in one of them would refer to a deleted object.
        EXPECT_EQ(*ui.m_stockTagSet, std::set<tag_t>(left.begin(), left.end()));
        EXPECT_EQ(ui.GetBrowserBuilder()->FilteredStocks(), left);
        EXPECT_TRUE(host.display().highlightedObjects().empty());
        EXPECT_TRUE(ui.m_stockSelection->ask_selected().empty());

        EXPECT_FALSE(host.undoMarks().empty());
        if (host.undoMarks().empty())
            return hostsim::Press::Cancel;
        EXPECT_EQ(host.undoMarks().back().name, "Remove Stock");
        // The undo runs while the dialog is still open, using the id of the newest mark. The
        // deleted tags become valid again, and the tree has to pick them up without the user doing
        // anything.
        EXPECT_EQ(host.framework().undo(ui, host.undoMarks().back().id), 0);
        EXPECT_NE(TAG_ask_pointer_of_tag(tube), nullptr);
        EXPECT_EQ(Listed(ui), All()) << "on_undo loads the tree again";
        return hostsim::Press::Cancel;
    });
}

// The order of the steps is made visible by letting the last one fail. The filtered stocks, the
// tag set, the highlighting and the graphics selection are already updated when the exception
// arrives, although both stocks still exist. Moving the call to the builder ahead of those updates
// would break this test.
TEST_F(StockBrowser, RemovalWritesTheRemainingStocksBeforeTheBuilderIsAskedToRemove) {
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), tube);
        host.treeLists().click(ui.GetTreeApp(), filler, true);
        // The builder refuses: what it holds now was written before it was asked.
        host.failures().failNext("Routing.StockBrowserBuilder.RemoveStocks", 7);
        EXPECT_THROW(dialog.child("m_deleteStock").press(), Error::Exception);
        const std::vector<tag_t> left = Sorted({pipe, reservation, tape, fitting});
        EXPECT_EQ(ui.GetBrowserBuilder()->FilteredStocks(), left);
        EXPECT_EQ(*ui.m_stockTagSet, std::set<tag_t>(left.begin(), left.end()));
        EXPECT_TRUE(host.display().highlightedObjects().empty());
        EXPECT_TRUE(ui.m_stockSelection->ask_selected().empty());
        EXPECT_NE(TAG_ask_pointer_of_tag(tube), nullptr) << "nothing was deleted";
        return hostsim::Press::Cancel;
    });
}

// Most scripts here end with Cancel. This one ends with Ok while a node is still selected, because
// the highlighting must be cleaned up on both ways out.
TEST_F(StockBrowser, EndingTheDialogUnhighlightsTheSelectedStocksAlsoOnOk) {
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), pipe);
        EXPECT_TRUE(host.display().highlighted(pipe));
        return hostsim::Press::Ok;
    });
    EXPECT_TRUE(host.display().highlightedObjects().empty());
}

// The pipe has no component, so its bodies are blanked one by one. The tube is given one, and then
// only that component is blanked while its bodies are left as they were.
TEST_F(StockBrowser, HidingAndShowingAStockBlanksItsBodiesOrItsComponent) {
    const tag_t tubeComponent = host.model().component(host.model().part("TUBE_PART"));
    host.stock().setComponentStock(tubeComponent, tube);
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        const std::vector<tag_t> bodies = host.model().stockBodies(pipe);
        // A tick toggles the display: the first hides the pipe and the second shows it again. The
        // test ticks four times in all, twice for the pipe and twice for the tube, and the totals
        // after the run count on that.
        host.treeLists().tick(tree, pipe); // event 6
        for (tag_t body : bodies) {
            EXPECT_TRUE(host.display().blanked(body));
            // Starts as false, so a true value can only have come from the status that was
            // written.
            bool written = false;
            EXPECT_TRUE(host.stockBrowser().writtenBlankStatus(body, &written));
            EXPECT_TRUE(written);
            EXPECT_EQ(host.stockBrowser().regenerations(body), 1);
        }
        // The node's state is read after a reload, which shows that the tree derives it from the
        // model and does not just remember the last tick.
        ui.ReloadStockTree();
        EXPECT_EQ(tree->FindNode(pipe)->state, UI_ROUTE_EASYTL_STATE_UNCHECKED);
        host.treeLists().tick(tree, pipe); // event 5
        EXPECT_FALSE(host.display().blanked(bodies[0]));
        ui.ReloadStockTree();
        EXPECT_EQ(tree->FindNode(pipe)->state, UI_ROUTE_EASYTL_STATE_CHECKED);

        host.treeLists().tick(tree, tube);
        EXPECT_TRUE(host.display().blanked(tubeComponent));
        EXPECT_FALSE(host.display().blanked(host.model().stockBodies(tube)[0]))
            << "the component stands for it";
        ui.ReloadStockTree();
        EXPECT_EQ(tree->FindNode(tube)->state, UI_ROUTE_EASYTL_STATE_UNCHECKED);
        host.treeLists().tick(tree, tube);
        return hostsim::Press::Cancel;
    });
    // One removal of unused data for each of the four ticks. The number of updates is only bounded
    // from below, so other steps may update as well.
    EXPECT_EQ(host.stockBrowser().unusedDataRemovals().size(), 4u);
    EXPECT_GE(host.updates(), 4);
}

TEST_F(StockBrowser, InformationListsTheObjectsThatStandForEachStock) {
    const tag_t tubeComponent = host.model().component(host.model().part("TUBE_PART"));
    host.stock().setComponentStock(tubeComponent, tube);
    // Laid over a second component of the same part, so the fixture's elbow keeps its own
    // overstock and the two cases stay separate.
    const tag_t bareFitting = host.model().fittingOverstock(host.model().component(fittingPart), 0);
    const tag_t bare = host.model().stockWithoutBodies();
    std::vector<tag_t> fittingBodies;
    Routing::CommonStockUtils::AskStockBodies(fitting, fittingBodies);
    // If this overstock had no bodies, its case would expect an empty list and could not be told
    // from the case without bodies.
    ASSERT_FALSE(fittingBodies.empty());
    struct Case {
        const char* name;
        std::vector<tag_t> stocks;
        std::vector<tag_t> listed;
    };
    const Case cases[] = {
        {"a stock: its bodies", {pipe}, host.model().stockBodies(pipe)},
        {"a stock with a slave component: the component", {tube}, {tubeComponent}},
        {"a fitting overstock: its bodies", {fitting}, fittingBodies},
        {"a fitting overstock without bodies: nothing", {bareFitting}, {}},
        {"a stock without bodies or segments, checking off: nothing", {bare}, {}},
        {"several: one ordered set",
         {tube, pipe, bare},
         Sorted({host.model().stockBodies(pipe)[0], host.model().stockBodies(pipe)[1], tubeComponent})},
    };
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The user's clicks, so that what one case highlighted goes with the next.
            for (std::size_t i = 0; i < c.stocks.size(); ++i)
                host.treeLists().click(ui.GetTreeApp(), c.stocks[i], i > 0);
            EXPECT_EQ(Sorted(ui.GetTreeApp()->Selected()), Sorted(c.stocks));
            const std::size_t before = host.collectors().listedInfo().size();
            dialog.child("m_stockInfo").press();
            // One more call is expected even where the list is empty: a stock with nothing to show
            // still leads to a call, with no objects in it.
            EXPECT_EQ(host.collectors().listedInfo().size(), before + 1);
            if (host.collectors().listedInfo().size() == before + 1) {
                EXPECT_EQ(host.collectors().listedInfo().back(), Sorted(c.listed));
            }
            for (tag_t stock : c.stocks) {
                // The two bare stocks have no bodies that could be highlighted, so only the others
                // are checked for staying highlighted after the button was pressed.
                if (stock != bare && stock != bareFitting) {
                    EXPECT_TRUE(host.display().highlighted(stock));
                }
            }
        }
        return hostsim::Press::Cancel;
    });
}

// The same selection is used for both presses. With checking off the bare stock contributes
// nothing and the pipe is still listed; with checking on the same press throws.
TEST_F(StockBrowser, InformationListsWhatStandsForEachStock) {
    const tag_t bare = host.model().stockWithoutBodies();
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        host.treeLists().click(ui.GetTreeApp(), pipe);
        host.treeLists().click(ui.GetTreeApp(), bare, true);
        dialog.child("m_stockInfo").press();
        EXPECT_FALSE(host.messages().listing().empty());
        EXPECT_TRUE(host.display().highlighted(pipe));
        host.setCheckingLevel(1);
        EXPECT_THROW(dialog.child("m_stockInfo").press(), Error::Exception)
            << "a stock without bodies or segments breaks an invariant";
        // Turned off again before the dialog ends, so that closing it runs under the same level as
        // opening it did.
        host.setCheckingLevel(0);
        return hostsim::Press::Cancel;
    });
}

// A null tag asks for the popup of the tree's background, which has two entries; a node's popup
// has seven.
TEST_F(StockBrowser, PopupsSelectAllAndFitTheView) {
    Run([&](hostsim::Dialog& dialog, StockBrowserUI& ui) {
        ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        const auto background = host.treeLists().popupItems(tree, NULL_TAG);
        EXPECT_EQ(background.size(), 2u);
        if (background.size() != 2)
            return hostsim::Press::Cancel;
        EXPECT_STREQ(background[0].label, "Select All Stocks");
        EXPECT_EQ(background[1].kind, 5);
        EXPECT_EQ(background[1].position, 4);
        host.treeLists().popup(tree, NULL_TAG, 0);
        EXPECT_EQ(Sorted(tree->Selected()), All());
        // Select All has just selected everything, so this brings the selection down to the pipe
        // alone before the popup for a single node is examined.
        for (tag_t stock : All())
            UI_ROUTE_set_node_selected_easytl(tree, stock, stock == pipe);
        auto items = host.treeLists().popupItems(tree, pipe);
        EXPECT_EQ(items.size(), 7u);
        if (items.size() != 7)
            return hostsim::Press::Cancel;
        EXPECT_EQ(items[0].state, 4);
        EXPECT_STREQ(items[2].label, "Delete");
        EXPECT_EQ(items[4].kind, 2);
        UI_ROUTE_set_node_selected_easytl(tree, tube, true);
        items = host.treeLists().popupItems(tree, pipe);
        // The state of the first entry depends on how many nodes are selected: it is 4 with the
        // pipe alone and 16 once the tube has joined it.
        EXPECT_EQ(items[0].state, 16);
        EXPECT_EQ(items[1].kind, 1);
        // A click without extending drops the tube again, so the view is fitted to the pipe alone.
        host.treeLists().click(tree, pipe);
        dialog.child("m_fitStockView").press();
        EXPECT_EQ(host.framework().viewFits().size(), 1u);
        if (host.framework().viewFits().empty())
            return hostsim::Press::Cancel;
        const auto& fitted = host.framework().viewFits()[0];
        // Only asks that the pipe is among the fitted objects; further objects in the list would
        // not fail the test.
        EXPECT_NE(std::find(fitted.begin(), fitted.end(), pipe), fitted.end());
        return hostsim::Press::Cancel;
    });
}

// Checks the blocks as they stand right after opening, before any action, because the edit
// button's icon and tooltip depend on the command type, which is 0 here.
TEST_F(StockBrowser, TheBlocksAreSetUpForPickingFilteringAndTheButtons) {
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        const SEL_filter_s* filter = ui.m_stockSelection->ask_filter();
        EXPECT_FALSE(filter->all);
        EXPECT_EQ(filter->types, (std::set<int>{63}));
        EXPECT_TRUE(filter->subtypes.empty());
        EXPECT_EQ(filter->triples, (std::vector<SEL_filter_triple_s>{{0, 0, 91}, {0, 0, 92}, {70, 0, 0}}));
        EXPECT_TRUE(ui.m_stockSelection->ask_many());
        EXPECT_EQ(ui.m_stockSelection->ask_label().str(), "Select Routing Objects");
        EXPECT_EQ(ui.m_stockSelection->ask_tooltip().str(), "Select stock or segment");
        UString title;
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.m_groupAll, "Title", &title));
        EXPECT_EQ(title.str(), "##32Stock");

        EXPECT_EQ(ui.m_stockTypeFilter->ask_title().str(), "Stock Type");
        EXPECT_EQ(ui.m_stockTypeFilter->ask_presentation_style(), 0);
        std::vector<std::string> titles;
        for (const UString& option : ui.m_stockTypeFilter->ask_options())
            titles.push_back(option.str());
        EXPECT_EQ(titles, (std::vector<std::string>{"All", "##33Stock", "Overstock", "Filler Stock",
                                                    "Space Reservation"}));
        EXPECT_EQ(ui.m_stockNameFilter->ask_title().str(), "Name");
        // Starts at a value other than the expected 3, so a property that is found but not filled
        // in would show.
        int style = -1;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(ui.m_stockNameFilter, "PresentationStyle", &style));
        EXPECT_EQ(style, 3);
        bool localized = false;
        EXPECT_TRUE(UI::FW::AskLogicalProperty(ui.m_stockNameFilter, "Localize", &localized));
        EXPECT_TRUE(localized);
        const UICOMP_string_entries* entries = ui.m_stockNameFilter->ask_entries();
        EXPECT_TRUE(entries->ask_enabled());
        EXPECT_EQ(entries->ask_entries(), (std::vector<UString>{UString("*")}));

        // One row for each button, in order from top to bottom. Each names the block it hangs
        // under, so the rows form a chain from the name filter down to the fit button, and a new
        // button in between means changing the row after it too.
        struct Button {
            UICOMP_button* button;
            UICOMP* above;
            const char* icon;
            const char* tooltip;
        };
        const Button buttons[] = {
            {ui.m_editStock, ui.m_stockNameFilter, "rt_edit_stock", "Edit Stock"},
            {ui.m_stockStyle, ui.m_editStock, "rt_stock_style", "Stock Style"},
            {ui.m_deleteStock, ui.m_stockStyle, "delete", "Remove Stock"},
            {ui.m_stockInfo, ui.m_deleteStock, "information", "Information"},
            {ui.m_selectAllStock, ui.m_stockInfo, "select_all", "Select All"},
            {ui.m_fitStockView, ui.m_selectAllStock, "fit_selection_to_window", "Fit View to Selection"},
        };
        const UIFW_dialog_layout* layout = ui.ask_dialog_layout();
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.tooltip);
            // The buttons have no label, so the icon and the tooltip are all that tells the user
            // what they do.
            EXPECT_EQ(b.button->ask_label().str(), "");
            EXPECT_EQ(b.button->ask_icon().str(), b.icon);
            EXPECT_EQ(b.button->ask_tooltip().str(), b.tooltip);
            EXPECT_EQ(layout->ask_attachment(b.button, UIFW_dialog_layout::Top),
                      (UIFW_dialog_layout::Attachment{true, b.above}));
            EXPECT_EQ(layout->ask_attachment(b.button, UIFW_dialog_layout::Left),
                      (UIFW_dialog_layout::Attachment{true, ui.m_stockInPart}));
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(StockBrowser, EachKindOfStockHasItsKindAndIcon) {
    // Lays an overstock of the given type on the tube's segment, under a part name of its own. The
    // calls sit in the table below, so all of them are laid before the dialog opens and loads its
    // tree.
    const auto overstockOfType = [&](int type) {
        return host.overstock().lay(
            {path.segment(2)},
            host.overstock().data({.partName = "WRAP_" + std::to_string(type), .type = type, .anchors = {}}));
    };
    using Kind = StockBrowserUI::StockKind;
    // The expected kinds are not always what the enumerator names suggest: a filler stock counts
    // as PlainStock, and FillerKind is what an overstock of type 1 gives. Code that uses
    // AskStockKind has to go by this table rather than by the names.
    struct Case {
        const char* name;
        tag_t tag;
        int kind;
        const char* icon; // null: no node
    };
    const Case cases[] = {
        {"fitting overstock", fitting, Kind::FittingOverstockKind, "rt_fitting_overstock"},
        {"a segment is no stock", path.segment(0), Kind::NotStock, nullptr},
        {"stock", pipe, Kind::PlainStock, "sweep"},
        {"filler (no overstock here)", filler, Kind::PlainStock, "sweep"},
        {"overstock type 3", overstockOfType(3), Kind::OverstockKind, "flag"},
        {"overstock type 1", tape, Kind::FillerKind, "tape"},
        {"overstock type 0", overstockOfType(0), Kind::SpaceReservationKind, "sweep"},
        {"overstock type 2", overstockOfType(2), Kind::SpaceReservationKind, "sweep"},
        {"overstock of another type", overstockOfType(7), Kind::PlainStock, "sweep"},
    };
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(ui.AskStockKind(c.tag), c.kind);
            const ROUTE_EASYTL_app::Node* node = ui.GetTreeApp()->FindNode(c.tag);
            // A node must exist exactly where an icon is expected, so the segment, whose icon is
            // null, must be missing from the tree.
            EXPECT_EQ(node != nullptr, c.icon != nullptr);
            if (node && c.icon) {
                EXPECT_EQ(node->icon.str(), c.icon);
            }
        }
        return hostsim::Press::Cancel;
    });
}

// Two different signals are kept apart here. A click in the tree lays the dialog out once and
// reports nothing, while a popup action adds a report to the dialog's own list.
TEST_F(StockBrowser, PopupActionsReportTheDialogChangedAndTreeEventsLayItOutAgain) {
    Run([&](hostsim::Dialog&, StockBrowserUI& ui) {
        ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        // Opening the dialog may already have laid it out, so the counts below are measured from
        // here.
        const int refreshes = host.framework().refreshes(&ui);
        host.treeLists().click(tree, pipe);
        EXPECT_EQ(host.framework().refreshes(&ui), refreshes + 1) << "one event, one lay-out";
        // The second click takes the pipe out of the selection again, and deselecting must cost
        // one lay-out just as selecting does.
        host.treeLists().click(tree, pipe, true);
        EXPECT_EQ(host.framework().refreshes(&ui), refreshes + 2);
        EXPECT_TRUE(host.framework().selfReports(&ui).empty());
        host.treeLists().popup(tree, pipe, 5);
        EXPECT_EQ(host.framework().selfReports(&ui), (std::vector<int>{2}));
        host.treeLists().popup(tree, pipe, 3);
        EXPECT_EQ(host.framework().selfReports(&ui), (std::vector<int>{2, 2}));
        return hostsim::Press::Cancel;
    });
}

// The command is created directly and not through Run, because no dialog comes up that could use a
// script.
TEST_F(StockBrowser, AFailedBuilderCreationRaisesAndTheDialogDoesNotComeUp) {
    host.failures().failNext("Routing.RouteManager.CreateStockBrowserBuilder", 7);
    try {
        host.framework().createCommand(StockBrowserUI::kFullName);
        // Reached only if the command returns normally, which would mean the failure of the
        // builder was swallowed.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        // The code is the 7 injected above, so the status passes through unchanged, while the
        // message and the stem are supplied by the browser.
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create StockBrowserBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_StockBrowserUI");
    }
}

} // namespace
