// "Stock Style": its set-up, the builder it starts, the style loaded at opening, segments expanded
// to their stocks, the cross-section test of the chosen style, what Apply commits and what a
// refused commit leaves; and the builder creation of both stock style and colour.
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_StockColor.hpp"
#include "RoutingUI_StockStyleUI.hpp"
#include "StockDialogTexts.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "part/Undo.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockStyleBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::StockColor;
using RoutingUI::StockStyleUI;
using stock_texts::Property;
using stock_texts::Shown;

namespace {

// Code, blank and text as Shown joins them for a "block error"; the comparison is exact, so the
// line break inside the text counts too.
constexpr const char* kNoCrossSection =
    "1525061 A cross section of the required style has not been defined "
    "for the selected stock.\nCreate the cross section using Qualify Part.";

// Four segments along X. Pipe stock data draw both solid styles, hose stock data only Simple Solid.
class StockStyleDialog : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and path, pipeData
    // and hoseData are all made through the host.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    tag_t pipeData = Data("PIPE_10", {1, 2});
    tag_t hoseData = Data("HOSE_10", {1});

    // Makes stock data named by PART_NAME and draws one circle of radius 5 for each style listed.
    // A style left out has no cross section, which is what the dialog's style check looks for: {1}
    // makes data that is reported when Detailed Solid (2) is chosen.
    tag_t Data(const char* name, const std::vector<int>& styles) {
        Routing::CharxMap charx;
        charx[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString(name));
        const tag_t data = host.stock().data(charx, ROUTE_cross_section::Circle(10), name);
        for (int style : styles)
            host.stock().styledCross(data, style, {host.geometry().circle({0, 0, 0}, 5, {1, 0, 0})});
        return data;
    }
    // A stock from the data on the segments, shown in the style.
    tag_t Laid(const std::vector<tag_t>& segments, tag_t data, int style) {
        // The style is set straight on the host without the dialog's cross-section test, so a
        // stock can start in a style its data does not draw, as the BARE stock in Simple Solid
        // does.
        const tag_t stock = host.model().stock(segments);
        host.stock().layFrom(stock, data);
        host.stock().setStyle(stock, style);
        return stock;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, StockStyleUI&)>;
    // Queues the script, then opens the dialog, which runs it. The set goes in by pointer as the
    // init object: the dialog empties it, so a caller needs a named set that outlives the call,
    // and null opens the dialog without stocks.
    int Run(const Script& script, std::set<tag_t>* stocks = nullptr) {
        host.user().next(StockStyleUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<StockStyleUI&>(dialog.component()));
        });
        return host.framework().createCommand(StockStyleUI::kFullName, stocks);
    }
    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_routeSelectionStock").child("m_routingObjects");
    }
    // Reads the selection from the builder, so the tests see what the dialog has handed on and not
    // just what its block shows.
    static std::vector<tag_t> Selected(StockStyleUI& ui) {
        return ui.GetRoutingBuilder()->GetStockSelection()->GetObjects();
    }
    static int Style(tag_t stock) { return ROUTE_stock_ask_stock_style(stock); }
};

} // namespace

// The middle stock is in Centerline and covers two segments, so its highlight must appear on
// segments 1 and 2 and not on 0 and 3, whose stocks are solid. With three stocks there is no
// single style to show, and the preference 2 stays in the enum.
TEST_F(StockStyleDialog, FromTheBrowserThreeStocksHighlightTheCenterlineOneAndKeepThePreference) {
    host.pathPreferences().setStockStyle(2);
    const tag_t a = Laid({path.segment(0)}, pipeData, 1);
    const tag_t centerline = Laid({path.segment(1), path.segment(2)}, pipeData, 0);
    const tag_t c = Laid({path.segment(3)}, pipeData, 2);
    // A set hands its tags over in ascending order. The lists expected below name the stocks in
    // the order they were made, which relies on later objects getting higher tags.
    std::set<tag_t> chosen{a, centerline, c};
    Run(
        [&](hostsim::Dialog&, StockStyleUI& ui) {
            EXPECT_EQ(ui.ask_title().str(), "Stock Style");
            EXPECT_EQ(Property(ui.GetGroupStock(), "Title").str(), "##34Stock");
            EXPECT_EQ(Property(ui.GetGroupStyle(), "Title").str(), "Style");
            EXPECT_EQ(ui.GetGroupStock()->ask_members(), std::vector<UICOMP*>{ui.GetRouteSelectionStock()});
            EXPECT_EQ(ui.GetGroupStyle()->ask_members(), std::vector<UICOMP*>{ui.GetEnumStockStyle()});
            EXPECT_EQ(Property(ui.GetRouteSelectionStock(), "Selection Label").str(), "Select Stock");
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSelection()->GetScope(), 1);
            RoutingUI::SelectionIntent* picks = ui.GetRouteSelectionStock()->GetRoutingObjects();
            EXPECT_EQ(picks->GetMethod(), RoutingUI::RouteMethodStandard);
            const RoutingUI::RouteSSHandler* handler = picks->GetHandler();
            EXPECT_NE(handler, nullptr);
            // EXPECT_NE does not stop the script, so a null handler must not be dereferenced here;
            // the 0 then fails the comparison instead.
            EXPECT_EQ(handler ? handler->GetRouteTypes() : 0, 6) << "stock route types";
            UICOMP_enum* style = ui.GetEnumStockStyle();
            EXPECT_EQ(Property(style, "Title").str(), "Style");
            bool titleShown = false;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(style, "TitleVisibility", &titleShown) && titleShown);
            EXPECT_EQ(style->ask_options(),
                      (std::vector<UString>{UString("Centerline"), UString("Simple Solid"),
                                            UString("Detailed Solid")}));
            EXPECT_TRUE(ui.ask_editing()) << "opened with an init object";
            EXPECT_EQ(Selected(ui), (std::vector<tag_t>{a, centerline, c}));
            EXPECT_EQ(style->ask_value(), 2) << "three stocks: the preference stands";
            EXPECT_TRUE(host.display().highlighted(path.segment(1)));
            EXPECT_TRUE(host.display().highlighted(path.segment(2)));
            EXPECT_FALSE(host.display().highlighted(path.segment(0)));
            EXPECT_FALSE(host.display().highlighted(path.segment(3)));
            return hostsim::Press::Cancel;
        },
        &chosen);
    EXPECT_TRUE(chosen.empty()) << "the browser's set is emptied once copied";
    const auto created = host.journal().calls("Routing.RouteManager", "CreateStockStyleBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<std::vector<tag_t>>(created[0].args[2]), (std::vector<tag_t>{a, centerline, c}));
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_FALSE(host.display().highlighted(path.segment(1))) << "Cancel takes the highlight away";
    EXPECT_EQ(Style(a), 1);
    EXPECT_EQ(Style(centerline), 0);
    EXPECT_EQ(Style(c), 2);
}

// The preference differs from the stock's style in each row, so the expected value can come only
// from the stock: preference 2 with a stock in style 1 must show 1.
TEST_F(StockStyleDialog, OneStockShowsItsOwnStyleWhateverThePreference) {
    struct Case {
        const char* name;
        int preference;
        int stockStyle;
        int shown;
    };
    const Case cases[] = {
        {"Simple Solid, preference Detailed Solid", 2, 1, 1},
        {"Simple Solid, preference Centerline", 0, 1, 1},
        {"Detailed Solid, preference Simple Solid", 1, 2, 2},
        {"Centerline, preference Detailed Solid", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reset drops the model the fixture's tags belong to, so path and pipeData are made anew
        // before use. hoseData is not, and must not be used in this loop. The reset also restarts
        // the journal, which lets the query count below be 1 for each row.
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
        pipeData = Data("PIPE_10", {1, 2});
        host.pathPreferences().setStockStyle(c.preference);
        std::set<tag_t> chosen{Laid({path.segment(0)}, pipeData, c.stockStyle)};
        Run(
            [&](hostsim::Dialog&, StockStyleUI& ui) {
                EXPECT_EQ(ui.GetEnumStockStyle()->ask_value(), c.shown);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetStyle(), c.shown)
                    << "the enum shows the builder's style";
                return hostsim::Press::Cancel;
            },
            &chosen);
        EXPECT_EQ(host.journal().count("Preferences.RoutingStock", "GetStockStyle"), 1u);
    }
}

// No set is passed, so the preference alone decides. In the last row the preference is 2 but the
// query is refused, and 1 must appear: a value that can come only from the fallback.
TEST_F(StockStyleDialog, WithoutASingleStockThePreferenceStandsAndAFailedQueryMeansSimpleSolid) {
    struct Case {
        const char* name;
        int preference;
        bool queryFails;
        int shown;
    };
    const Case cases[] = {
        {"Centerline preferred", 0, false, 0},
        {"Detailed Solid preferred", 2, false, 2},
        {"the preferences answer nothing", 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.pathPreferences().setStockStyle(c.preference);
        // Armed before the dialog opens, as the style is queried during opening and the script
        // finds the result already in the enum.
        if (c.queryFails)
            host.failures().failNext("Preferences.RoutingStock.GetStockStyle", 5);
        Run([&](hostsim::Dialog&, StockStyleUI& ui) {
            EXPECT_EQ(ui.GetEnumStockStyle()->ask_value(), c.shown);
            return hostsim::Press::Cancel;
        });
    }
}

// Segment 1 carries both the pipe stock, which also covers segment 0, and the hose stock in
// Centerline. One pick of the segment must therefore give two selected objects, and the count in
// the status line is that of the stocks, not of the picks.
TEST_F(StockStyleDialog, APickedSegmentWithTwoStocksBecomesBothStocksAndTheStatusCountsThem) {
    const tag_t pipe = Laid({path.segment(0), path.segment(1)}, pipeData, 1);
    const tag_t centerline = Laid({path.segment(1)}, hoseData, 0);
    Run([&](hostsim::Dialog& dialog, StockStyleUI& ui) {
        EXPECT_FALSE(ui.ask_editing());
        EXPECT_TRUE(Selected(ui).empty());
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_EQ(Selected(ui), (std::vector<tag_t>{pipe, centerline}));
        EXPECT_EQ(host.messages().status().back(), " 2 objects selected");
        // The centerline stock's segment shows it; the pick's own stocks are not marked twice.
        EXPECT_TRUE(host.display().highlighted(path.segment(1)));
        return hostsim::Press::Cancel;
    });
    EXPECT_FALSE(host.display().highlighted(path.segment(1)));
}

// The refused candidates cover a stock of the wrong part, an occurrence, a segment without stock,
// a stock tied to a component, and an object that is neither stock nor segment. The accepted ones
// show that a segment or a body is taken as well as the stock itself.
TEST_F(StockStyleDialog, PicksAreWorkPartObjectsCarryingStockThatStandsForNoComponent) {
    const tag_t pipe = Laid({path.segment(0)}, pipeData, 1);
    const tag_t component = host.model().component(host.model().part("STOCK_PART"));
    const tag_t asComponent = Laid({path.segment(2)}, pipeData, 1);
    host.stock().setComponentStock(component, asComponent);
    const tag_t otherPart = host.model().part("OTHER_PART");
    const tag_t elsewhere = host.model().stockWithoutBodies(otherPart);
    const tag_t occurrence = host.model().occurrence(elsewhere, host.model().component(otherPart));
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"a stock of another part", elsewhere, false},
        {"an occurrence of a stock", occurrence, false},
        {"a stock", pipe, true},
        {"a segment with stock", path.segment(0), true},
        {"a body of a stock", host.model().stockBodies(pipe).front(), true},
        {"a segment without stock", path.segment(1), false},
        {"a stock standing for a component", asComponent, false},
        {"a control point", path.controlPoint(0), false},
    };
    Run([&](hostsim::Dialog& dialog, StockStyleUI&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Picks(dialog).offer(c.candidate), c.accepted);
        }
        return hostsim::Press::Cancel;
    });
}

// Hose data draws style 1 only, so choosing 2 gives one message for each of the two hose stocks.
// Choosing merely reports; the two leave the selection at Apply, which restyles the pipe alone.
TEST_F(StockStyleDialog, DetailedSolidReportsEachStockWithoutItAndApplyLeavesThemOut) {
    const tag_t pipe = Laid({path.segment(0)}, pipeData, 1);
    const tag_t hose = Laid({path.segment(1)}, hoseData, 1);
    const tag_t otherHose = Laid({path.segment(2)}, hoseData, 0);
    std::set<tag_t> chosen{pipe, hose, otherHose};
    // Set before the dialog opens so that the undo at the end covers the commit made by Apply; the
    // pipe must then go from 2 back to 1.
    const int mark = UNDO_set_mark(UNDO_visible, "Stock Style");
    Run(
        [&](hostsim::Dialog& dialog, StockStyleUI& ui) {
            // The message log keeps growing, so its length is noted first and Shown reads from
            // there; messages from opening the dialog stay out of the comparison.
            const std::size_t before = host.messages().all().size();
            dialog.child("m_enumStockStyle").choose(2);
            EXPECT_EQ(Shown(host, "block error", before),
                      (std::vector<std::string>{kNoCrossSection, kNoCrossSection}));
            EXPECT_EQ(Selected(ui), (std::vector<tag_t>{pipe, hose, otherHose}))
                << "choosing removes nothing";
            EXPECT_EQ(dialog.apply(), 0);
            EXPECT_EQ(Selected(ui), std::vector<tag_t>{pipe});
            return hostsim::Press::Cancel;
        },
        &chosen);
    // The Cancel that ends the script follows a successful Apply and must not take it back: one
    // commit, and the pipe keeps style 2.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_EQ(Style(pipe), 2);
    EXPECT_EQ(Style(hose), 1);
    EXPECT_EQ(Style(otherHose), 0);
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(Style(pipe), 1) << "the restyle is undone with its mark";
    UNDO_delete_mark(mark);
}

// Each row must pass without a message although no cross section was drawn for the chosen style.
// Centerline needs none, and a rectangular overstock is left out of the test, so Apply keeps the
// stock selected and sets the style.
TEST_F(StockStyleDialog, CenterlineAndNonCircularOverstockAreNeverTested) {
    struct Case {
        const char* name;
        int style;
        bool tapeOnly; // else a hose stock without any cross section drawn for a solid style
    };
    const Case cases[] = {
        {"Centerline tests nothing", 0, false},
        {"a tape overstock in Detailed Solid", 2, true},
        {"a tape overstock in Simple Solid", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
        // Data without characteristics and without a styled cross section: if Centerline were
        // tested at all, this stock would be reported.
        const tag_t bare = host.stock().data({}, ROUTE_cross_section::Circle(10), "BARE");
        const tag_t stock = c.tapeOnly
                                ? host.model().stock({path.segment(0)}, ROUTE_cross_section::Rectangle(6, 1),
                                                     Routing::StockKind::Overstock)
                                : Laid({path.segment(0)}, bare, 1);
        std::set<tag_t> chosen{stock};
        Run(
            [&](hostsim::Dialog& dialog, StockStyleUI& ui) {
                const std::size_t before = host.messages().all().size();
                dialog.child("m_enumStockStyle").choose(c.style);
                EXPECT_TRUE(Shown(host, "block error", before).empty());
                EXPECT_EQ(dialog.apply(), 0);
                EXPECT_EQ(Selected(ui), std::vector<tag_t>{stock});
                return hostsim::Press::Cancel;
            },
            &chosen);
        EXPECT_EQ(Style(stock), c.style);
    }
}

// A commit the host refuses raises "Commit failed" with the host's status for the framework to
// tell; a failed query of the style's cross section raises the host's error before anything is
// trimmed. Either way no stock changes, the dialog stays and its centerline stocks show again.
TEST_F(StockStyleDialog, ARefusedApplyRaisesAndLeavesTheStocksAsTheyWere) {
    enum class Refusal { Commit, NothingLeft, Query };
    struct Case {
        const char* name;
        Refusal refusal;
        int style;
        int code;
        const char* message;
        bool trimmed; // the stocks lacking the style have left the selection
    };
    // Hose data draws style 1 only. Row one chooses 1, so both stocks stay and the commit itself
    // fails with 7. Row two chooses 2, both stocks are dropped, and the host refuses the empty
    // commit. Row three also chooses 2, but the query breaks off with 8 before the dropping, so
    // both stocks remain and no commit is tried.
    const Case cases[] = {
        {"the host's commit fails", Refusal::Commit, 1, 7, "Commit failed", false},
        {"nothing is left to restyle", Refusal::NothingLeft, 2, ROUTE_ERR_NO_STOCK_TO_STYLE, "Commit failed",
         true},
        {"the cross-section query fails", Refusal::Query, 2, 8, "ROUTE_ask_stkdata_styled_cross failed",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        hoseData = Data("HOSE_10", {1});
        const tag_t first = Laid({path.segment(0)}, hoseData, 0);
        const tag_t second = Laid({path.segment(1)}, hoseData, 1);
        std::set<tag_t> chosen{first, second};
        // Taken after the set-up and compared after the dialog has closed, so a change anywhere
        // the snapshot covers is noticed, not just in the two styles.
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        Run(
            [&](hostsim::Dialog& dialog, StockStyleUI& ui) {
                dialog.child("m_enumStockStyle").choose(c.style);
                // Both failures are armed after the style is chosen, because choosing runs the
                // cross-section query too and would use up the one failure meant for Apply.
                if (c.refusal == Refusal::Commit)
                    host.failures().failNext("Builder.Commit", c.code);
                if (c.refusal == Refusal::Query)
                    host.failures().failNext("ROUTE_ask_stkdata_styled_cross", c.code);
                // Caught inside the script, so the dialog is still open for the checks that
                // follow; an exception leaving the script would skip them.
                try {
                    dialog.apply();
                    ADD_FAILURE() << "Apply reported success";
                } catch (const Error::Exception& e) {
                    EXPECT_EQ(e.Stem(), "RoutingUI_StockStyleUI");
                    EXPECT_EQ(e.Code(), c.code);
                    EXPECT_EQ(e.Message(), c.message);
                }
                EXPECT_EQ(Selected(ui),
                          c.trimmed ? std::vector<tag_t>{} : (std::vector<tag_t>{first, second}));
                // A centerline stock still selected is shown again as before Apply.
                EXPECT_EQ(host.display().highlighted(path.segment(0)), !c.trimmed);
                return hostsim::Press::Cancel;
            },
            &chosen);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.refusal == Refusal::Query ? 0u : 1u);
        EXPECT_EQ(Style(first), 0);
        EXPECT_EQ(Style(second), 1);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

// A picked body, face or port of a stock stands for the stock: the selection holds the stock, its
// cross sections are the ones tested, and Apply restyles it.
TEST_F(StockStyleDialog, APickedPieceOfAStockIsTakenAsTheStockAndRestyled) {
    const tag_t pipe = Laid({path.segment(0)}, pipeData, 1);
    struct Case {
        const char* name;
        // A function and not a tag, so the piece is looked up in its own pass, once the style has
        // been set back.
        std::function<tag_t()> piece;
    };
    const Case cases[] = {
        {"its body", [&] { return host.model().stockBodies(pipe).front(); }},
        {"a face of it", [&] { return host.model().stockFace(pipe); }},
        {"its port", [&] { return host.model().stockPorts(pipe).front(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass left the stock in style 2; without going back to 1 a later row would
        // pass even if its Apply changed nothing.
        host.stock().setStyle(pipe, 1);
        const tag_t piece = c.piece();
        Run([&](hostsim::Dialog& dialog, StockStyleUI& ui) {
            const std::size_t before = host.messages().all().size();
            EXPECT_TRUE(Picks(dialog).pick(piece));
            EXPECT_EQ(Selected(ui), std::vector<tag_t>{pipe});
            dialog.child("m_enumStockStyle").choose(2);
            EXPECT_TRUE(Shown(host, "block error", before).empty()) << "the stock has the style";
            EXPECT_EQ(dialog.apply(), 0);
            EXPECT_EQ(Selected(ui), std::vector<tag_t>{pipe});
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(Style(pipe), 2);
    }
}

// A stock that lacks the style is told once, however many selected objects stand for it; closing
// takes off the highlight of the selected objects.
TEST_F(StockStyleDialog, AStockLackingTheStyleIsToldOnceAndClosingUnhighlightsTheSelection) {
    const tag_t hose = Laid({path.segment(0)}, hoseData, 1);
    // The segment and the stock laid on it are two selected objects with one stock behind them, so
    // a report per object would give two messages where one is expected.
    std::set<tag_t> chosen{path.segment(0), hose};
    Run(
        [&](hostsim::Dialog& dialog, StockStyleUI&) {
            const std::size_t before = host.messages().all().size();
            dialog.child("m_enumStockStyle").choose(2);
            EXPECT_EQ(Shown(host, "block error", before), std::vector<std::string>{kNoCrossSection});
            EXPECT_TRUE(host.display().highlighted(hose));
            EXPECT_TRUE(host.display().highlighted(path.segment(0)));
            return hostsim::Press::Cancel;
        },
        &chosen);
    EXPECT_FALSE(host.display().highlighted(hose));
    EXPECT_FALSE(host.display().highlighted(path.segment(0)));
}

// The status armed on the host must come through as the error's code, while stem, line and message
// name the place that raised it. The dialogs are created without a queued script, since creation
// throws before one could run.
TEST_F(StockStyleDialog, AFailedBuilderCreationRaisesCreateFailedWithTheStatus) {
    struct Case {
        const char* dialog;
        const char* call;
        const char* stem;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {StockStyleUI::kFullName, "Routing.RouteManager.CreateStockStyleBuilder", "RoutingUI_StockStyleUI",
         89, "Create StockStyleBuilder failed"},
        {StockColor::kFullName, "Routing.RouteManager.CreateStockColorBuilder", "RoutingUI_StockColor", 48,
         "Create StockColorBuilder failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        host.failures().failNext(c.call, 9);
        try {
            host.framework().createCommand(c.dialog);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), c.stem);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Code(), 9);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}
