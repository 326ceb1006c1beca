// Cope Corner driven as the host drives it: its set-up, a cope loaded with its bodies and labels,
// the labels drawn at the port each stock's profile names, an init object that is no control
// point, the list reordered through the move buttons into the builder and the model, segment and
// component picks standing for their stock, a stock listed once whatever body is picked, the
// same-segment refusal on both roads, a removed pick, a deleted label of a stock of two bodies,
// the highlight of the listed stocks chosen, what closing leaves, the question before a cope is
// deleted, the filter, a control point changed or cleared, and the host's refusals.
#include "RoutingUI_CopeCorner.hpp"

#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/CopeCornerBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/PathFinder.hpp"
#include "routing/RouteContext.hpp"
#include "routing/StockDisplay.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/ListBox.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;

namespace {

// Drives the dialog through a simulated host. A script is queued under this name, and creating the
// command under the same name opens the dialog and hands it to that script, so the two uses must
// agree. While the dialog is open, the scripts compare three views that have to stay in step: the
// label list, the picks and the builder's stock list. Once it has closed, the tests turn to what
// outlives it, namely the model, the journal of host calls, the messages and the display.
constexpr const char* kCopeCorner = "Velt::RoutingUI::CopeCorner";
// The journal files calls under the object that received them: SetCopeStocks is looked up under
// this name, the builder's creation under "Routing.RouteManager" and the commit under "Builder".
constexpr const char* kBuilder = "Routing.CopeCornerBuilder";
// Compared as a whole with the message shown, line break included, so any change of wording in the
// dialog has to be made here too.
constexpr const char* kDeleteCope =
    "At least two stocks are needed to perform a cope operation.\nDo you want to delete existing cope?";

// A control point C where three segments meet: a line from the west over P (a stock of two
// bodies, "X"), an arc to the north-east ("Y", and "W" laid over it too), a line to the east
// ("Z"); a fourth line runs on from the east end. The stock picks take arc segments (detail 92). The stocks
// at C ascend X, Y, W, Z; each is 10 across but W (20) and Z (30), so that the labels tell them apart.
struct Junction {
    // The members below build the model in their declaration order, so the host reference has to
    // come first. Moving a stock changes the order of the tags, and with it the numbers in the
    // expected labels.
    explicit Junction(hostsim::Host& h) : host(h) {}
    hostsim::Host& host;
    hostsim::Model& model = host.model();
    // Three points make two segments: segment 0 from -200 to -100 and segment 1 from -100 to 0.
    // The path's end is therefore C at the origin, and its point 1 is P.
    hostsim::Path west = model.linearPath({{-200, 0, 0}, {-100, 0, 0}, {0, 0, 0}});
    tag_t c = west.end();
    tag_t northEnd = model.controlPoint({50, 50, 0});
    tag_t eastEnd = model.controlPoint({100, 0, 0});
    // Starts from the tag of C instead of a new point at the same place, which is what makes the
    // segments meet there. The third argument lies 50 from both ends of the arc.
    tag_t north = model.arc(c, northEnd, {0, 50, 0});
    tag_t east = model.line(c, eastEnd);
    // Gives the east end a second segment. The control point filter refuses a point with one
    // segment, so without this line the test that changes the control point could not pick the
    // east end.
    tag_t beyond = model.line(eastEnd, model.controlPoint({200, 0, 0}));
    // Laid over both west segments, hence two bodies. The first lies between -200 and -100 and
    // does not touch C, which the filter test relies on.
    tag_t x = model.stock({west.segment(0), west.segment(1)});
    tag_t y = model.stock({north});
    // Shares the arc with Y, which sets up the same-segment refusal. It is created after Y, so Y
    // remains the first stock of that segment.
    tag_t w = model.stock({north}, ROUTE_cross_section::Circle(20.0));
    tag_t z = model.stock({east}, ROUTE_cross_section::Circle(30.0));

    std::vector<tag_t> Bodies(tag_t stock) const { return model.stockBodies(stock); }
    // Runs the dialog with the script, started on the object (null: no init object).
    int Run(std::function<Press(hostsim::Dialog&, CopeCorner&)> script, tag_t initObject = NULL_TAG) {
        // Queued before the command is created, because the dialog runs inside that call. The cast
        // is to a reference, so a component of another class throws instead of handing the script
        // a null.
        host.user().next(kCopeCorner, [script](hostsim::Dialog& dialog) {
            return script(dialog, dynamic_cast<CopeCorner&>(dialog.component()));
        });
        // The command takes a pointer to the init object, not its tag, so a null tag is turned
        // into a null pointer here. By the time this returns the script has run, which is why
        // scripts may capture a test's locals by reference.
        return host.framework().createCommand(kCopeCorner,
                                              initObject ? TAG_ask_pointer_of_tag(initObject) : nullptr);
    }
    // Reads the cope from the model, not from the dialog or its builder, so it shows what was
    // really committed. A control point without a cope gives an empty list, which the deletion
    // test uses as its sign that the cope is gone.
    std::vector<tag_t> CopeAt(tag_t controlPoint) const {
        tag_t corner = NULL_TAG;
        ES_ROUTE_ask_rcp_corner(controlPoint, &corner, nullptr);
        const auto* cope = Geom::Find<Routing::CopeCorner>(corner);
        return cope ? cope->Stocks() : std::vector<tag_t>{};
    }
};

// The first number is the size across and the one in brackets follows the order X, Y, W, Z. X and
// Y are both 10 across, so the bracket alone tells them apart.
const char* kX = "Stock 10 ( 1 )";
const char* kY = "Stock 10 ( 2 )";
const char* kW = "Stock 20 ( 3 )";
const char* kZ = "Stock 30 ( 4 )";

// Finds the block by its child name in the dialog, so renaming that member in the dialog breaks
// this helper at run time, not at compile time. The same goes for the helper that reads the picks.
std::vector<std::string> Lines(hostsim::Dialog& dialog) {
    std::vector<std::string> lines;
    for (const UString& item :
         dynamic_cast<UICOMP_list_box&>(dialog.child("m_copeStockList").component()).GetListItems())
        lines.push_back(item.str());
    return lines;
}

// Returns the picks in the order the block holds them. These are bodies or components, while the
// builder's list holds stocks, so a stock of two bodies may appear twice here and once there.
std::vector<tag_t> Picks(hostsim::Dialog& dialog) {
    return dynamic_cast<UICOMP_selection&>(dialog.child("m_selectCopeStock").component()).ask_selected();
}

// The list that a commit writes to the model. It is checked beside the labels because a label
// could move or vanish on the screen while the builder kept the old order.
std::vector<tag_t> BuilderList(CopeCorner& dialog) {
    return dialog.GetCopeCornerBuilder()->StockList().Entries();
}

// The texts drawn in the graphics window now.
std::vector<std::string> Labels(hostsim::Host& host) {
    // Keeps the drawing order and passes over previews of other kinds, so tests can compare the
    // whole sequence of texts.
    std::vector<std::string> labels;
    for (const auto& shown : host.display().previews())
        if (shown.kind == "text")
            labels.push_back(shown.text);
    return labels;
}

// A failed query gives "(unset)", so a property that could not be read is not mistaken for one
// with a value.
std::string Text(UICOMP* block, const char* property) {
    UString value;
    return UI::FW::AskStringProperty(block, property, &value) ? value.str() : "(unset)";
}

// Without the "(unset)" answer, a property that could not be read would pass as "false", which is
// just what the set-up test expects of the single-select and add-button properties.
std::string Logical(UICOMP* block, const char* property) {
    bool value = false;
    return UI::FW::AskLogicalProperty(block, property, &value) ? (value ? "true" : "false") : "(unset)";
}

// Writes a filter as one line to compare. Every entry brings its own leading space, so a filter of
// the single type 220 reads " 220", and plain types come before triples whatever order they were
// set in. A filter that takes everything starts with "all" and so cannot match a narrower
// expectation.
std::string Types(const SEL_filter_s& filter) {
    std::string text = filter.all ? "all" : "";
    for (int type : filter.types)
        text += " " + std::to_string(type);
    for (const SEL_filter_triple_s& t : filter.triples)
        text += " (" + std::to_string(t.type) + " " + std::to_string(t.subtype) + " " +
                std::to_string(t.detail) + ")";
    return text;
}

// The host is declared before the junction because the junction is built from it. Tests that reset
// the host between cases build a junction of their own and leave this one alone, since its tags
// date from before the reset.
struct CopeCornerTest : ::testing::Test {
    hostsim::Host host;
    Junction j{host};
};

TEST_F(CopeCornerTest, SetsItselfUp) {
    // The actual value is a function, not a string, so it is read in the loop while the dialog is
    // open and is reported under the name of its case.
    struct Case {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    // The preview block starts the other way round, so that each switch the set-up makes shows.
    host.framework().previewBlocksStartAs(false, false, true, false);
    j.Run([&](hostsim::Dialog&, CopeCorner& cope) {
        UICOMP_group& location = *cope.GetControlPointGroup();
        UICOMP_group& stocks = *cope.GetCopeStockGroup();
        UICOMP_selection& point = *cope.GetSelectControlPoint();
        UICOMP_selection& pick = *cope.GetSelectCopeStock();
        UICOMP_list_box& list = *cope.GetCopeStockList();
        // Cast as a pointer, so a missing preview block gives null. The two preview cases then
        // fail with "off" and "(none)" instead of ending the run.
        auto* preview = dynamic_cast<UICOMP_preview*>(cope.ask_preview_block());
        auto flag = [](bool on) { return std::string(on ? "on" : "off"); };
        const Case cases[] = {
            {"title", [&] { return cope.ask_title().str(); }, "Cope Corner"},
            {"editing", [&] { return flag(cope.ask_editing()); }, "on"},
            {"location members", [&] { return flag(location.ask_members() == std::vector<UICOMP*>{&point}); },
             "on"},
            {"stock members",
             [&] {
                 return flag(stocks.ask_members() == std::vector<UICOMP*>{&pick, &list});
             },
             "on"},
            {"location title", [&] { return Text(&location, "Title"); }, "Cope Location"},
            {"stocks title", [&] { return Text(&stocks, "Title"); }, "Stocks"},
            {"point filter", [&] { return Types(*point.ask_filter()); }, " 220"},
            {"point scope", [&] { return std::to_string(point.ask_scope()); }, "8"},
            {"point icon", [&] { return Text(&point, "Icon"); }, "rt_select_route_control_point"},
            {"point label", [&] { return Text(&point, "Label"); }, "Select Routing Control Point"},
            {"point cue", [&] { return point.ask_cue().str(); }, "Select control point to assign cope"},
            {"stock filter", [&] { return Types(*pick.ask_filter()); }, " 63 (0 0 92) (70 0 0)"},
            {"stock scope", [&] { return std::to_string(pick.ask_scope()); }, "8"},
            {"stock many", [&] { return flag(pick.ask_many()); }, "on"},
            {"stock icon", [&] { return Text(&pick, "Icon"); }, "rt_stock"},
            {"stock label", [&] { return Text(&pick, "Label"); }, "Select Stock"},
            {"stock rectangle", [&] { return flag(pick.ask_rectangle_select()); }, "off"},
            {"stock cue", [&] { return pick.ask_cue().str(); }, "Select stock or segment with stock"},
            {"list title", [&] { return Text(&list, "Title"); }, ""},
            {"list single select", [&] { return Logical(&list, "SingleSelect"); }, "false"},
            {"list mode", [&] { return flag(list.AskSelectionMode() == UICOMP_LIST_BOX_MULTIPLE_SELECTION); },
             "on"},
            {"list add button", [&] { return Logical(&list, "ShowAddButton"); }, "false"},
            {"list delete button", [&] { return flag(list.HasDeleteButton()); }, "on"},
            {"list move buttons", [&] { return flag(list.HasMoveUpDownButtons()); }, "on"},
            {"list height", [&] { return std::to_string(list.AskVisibleLines()); }, "6"},
            {"preview shown", [&] { return flag(preview && preview->ask_visibility()); }, "on"},
            {"preview switches",
             [&] {
                 // Joins the three switches into one word: "onoffon" means options 1 and 3 are on
                 // and option 2 is off.
                 return preview ? flag(preview->ask_option(1)) + flag(preview->ask_option(2)) +
                                      flag(preview->ask_option(3))
                                : "(none)";
             },
             "onoffon"},
        };
        // Expectations, not assertions, so one wrong property does not hide the others.
        for (const Case& c : cases)
            EXPECT_EQ(c.actual(), c.expected) << c.what;
        return Press::Cancel;
    });
}

TEST_F(CopeCornerTest, ALoadedCopeOpensWithItsBodiesPickedItsLabelsListedAndEveryStockLabelled) {
    // Stored as Z before X, against the tag order. The list has to follow the cope's own order,
    // while the drawn labels follow X, Y, W, Z; equal orders would not show the difference.
    host.model().cope(j.c, {j.z, j.x});
    // Taken after the cope is made, so the later comparison covers the dialog's doings alone.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kZ, kX}));
            std::vector<tag_t> bodies = j.Bodies(j.x);
            // Expected picks follow the cope's order, stock by stock: the one body of Z, then the
            // two of X, three in all.
            bodies.insert(bodies.begin(), j.Bodies(j.z).front());
            EXPECT_EQ(Picks(dialog), bodies) << "every body of the cope's stocks";
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.z, j.x}));
            EXPECT_TRUE(dialog.okay());
            std::vector<std::string> labels;
            for (const auto& shown : host.display().previews())
                if (shown.kind == "text")
                    labels.push_back(shown.text);
            // Y and W are drawn although the cope does not hold them: the labels cover the stocks
            // at the control point, not the listed ones.
            EXPECT_EQ(labels, (std::vector<std::string>{kX, kY, kW, kZ}));
            return Press::Cancel;
        },
        j.c);
    // One recorded call means the loaded stocks reached the builder together, in the cope's order,
    // and not one by one.
    const auto recorded = host.journal().calls(kBuilder, "SetCopeStocks");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(std::get<std::vector<tag_t>>(recorded[0].args[2]), (std::vector<tag_t>{j.z, j.x}));
    EXPECT_EQ(fixtures::SnapshotModel(), before) << "Cancel changes nothing";
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

TEST_F(CopeCornerTest, TheMoveButtonsReorderTheBuilderListAndTheCommittedCope) {
    host.model().cope(j.c, {j.z, j.x, j.y});
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog list = dialog.child("m_copeStockList");
            list.selectLine(2);
            EXPECT_TRUE(list.moveLines(true));
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kZ, kY, kX}));
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.z, j.y, j.x}));
            // No line is selected again before this second move, so it also shows that the
            // selection travels with the moved line.
            EXPECT_TRUE(list.moveLines(true));
            EXPECT_FALSE(list.moveLines(true)) << "the top line stays";
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.y, j.z, j.x}));
            // Y is still selected at the top. It is released first so that the move down takes Z
            // alone.
            list.selectLine(0, false);
            list.selectLine(1);
            EXPECT_TRUE(list.moveLines(false));
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.y, j.x, j.z}));
            return Press::Ok;
        },
        j.c);
    EXPECT_EQ(j.CopeAt(j.c), (std::vector<tag_t>{j.y, j.x, j.z}));
    ASSERT_EQ(host.journal().count("Builder", "Commit"), 1u);
}

TEST_F(CopeCornerTest, APickedSegmentStandsForItsFirstStockAndIsRefusedOnTheSameSegment) {
    // Ends at C like the others but carries no stock, so the refusal below can come from the
    // missing stock and not from the place.
    const tag_t bare = host.model().arc(j.c, host.model().controlPoint({-50, -50, 0}), {-50, 0, 0});
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_FALSE(stocks.offer(bare)) << "a segment without stock";
            // The arc carries both Y and W. Y was laid first, so it is the one listed, and its
            // body replaces the segment among the picks.
            EXPECT_TRUE(stocks.pick(j.north));
            EXPECT_EQ(Lines(dialog), std::vector<std::string>{kY}) << "the first stock of the segment";
            EXPECT_EQ(Picks(dialog), j.Bodies(j.y)) << "its first body in the segment's place";
            EXPECT_EQ(BuilderList(cope), std::vector<tag_t>{j.y});
            return Press::Cancel;
        },
        j.c);
    // The segment road runs the same-segment test too: W listed, the segment's first stock Y
    // shares it.
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_TRUE(stocks.pick(j.Bodies(j.w).front()));
            // Z gives the cope its second stock, so OK at the end has two to commit even though
            // the segment is turned away.
            EXPECT_TRUE(stocks.pick(j.Bodies(j.z).front()));
            // The pick itself succeeds because the filter accepts the segment. The refusal comes
            // afterwards, in the update, and shows in the unchanged list and in the message.
            EXPECT_TRUE(stocks.pick(j.north));
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kW, kZ})) << "nothing added";
            EXPECT_EQ(Picks(dialog), (std::vector<tag_t>{j.Bodies(j.w).front(), j.Bodies(j.z).front()}))
                << "the segment left the picks";
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.w, j.z}));
            return Press::Ok;
        },
        j.c);
    ASSERT_FALSE(host.messages().all().empty());
    // The message names the newcomer first and the listed stock second, and advises removing the
    // listed one. Here Y is the newcomer; in the test that picks bodies it is W, so the names
    // change places.
    EXPECT_EQ(host.messages().all().back().shown,
              "The selected stock Stock 10 ( 2 ) and Stock 20 ( 3 ) are on same segment and cannot be coped. "
              "Remove Stock 20 ( 3 ) to add Stock 10 ( 2 ).");
    EXPECT_EQ(j.CopeAt(j.c), (std::vector<tag_t>{j.w, j.z}));
}

// The same refusal reached by picking bodies directly. Y is listed first and W turned away, so the
// lists must look as they did before the second pick.
TEST_F(CopeCornerTest, ABodyOnTheSameSegmentLeavesThePicksWithTheMessage) {
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_TRUE(stocks.pick(j.Bodies(j.y).front()));
            EXPECT_TRUE(stocks.pick(j.Bodies(j.w).front()));
            EXPECT_EQ(Lines(dialog), std::vector<std::string>{kY});
            EXPECT_EQ(Picks(dialog), j.Bodies(j.y));
            EXPECT_EQ(BuilderList(cope), std::vector<tag_t>{j.y});
            // One stock is too few for a new cope. With a corner already at the control point the
            // same count does enable OK, because it then leads to the question about deleting.
            EXPECT_FALSE(dialog.okay()) << "one stock and no corner";
            return Press::Cancel;
        },
        j.c);
    ASSERT_FALSE(host.messages().all().empty());
    EXPECT_EQ(host.messages().all().back().shown,
              "The selected stock Stock 20 ( 3 ) and Stock 10 ( 2 ) are on same segment and cannot be coped. "
              "Remove Stock 10 ( 2 ) to add Stock 20 ( 3 ).");
}

// Taking one pick away clears everything, not just its own stock: Z goes too, although it was
// never deselected. Deleting a line of the list, by contrast, leaves the other stocks in place.
TEST_F(CopeCornerTest, ARemovedPickEmptiesTheListTheBuilderListAndThePicks) {
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_TRUE(stocks.pick(j.Bodies(j.y).front()));
            EXPECT_TRUE(stocks.pick(j.Bodies(j.z).front()));
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.y, j.z}));
            stocks.deselect(j.Bodies(j.y).front());
            EXPECT_TRUE(Lines(dialog).empty());
            EXPECT_TRUE(Picks(dialog).empty());
            EXPECT_TRUE(BuilderList(cope).empty());
            return Press::Cancel;
        },
        j.c);
}

TEST_F(CopeCornerTest, DeletingTheLabelOfAStockOfTwoBodiesTakesBothOutOfThePicks) {
    host.model().cope(j.c, {j.x, j.z});
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog list = dialog.child("m_copeStockList");
            list.selectLine(0);
            EXPECT_TRUE(list.deleteLines());
            EXPECT_EQ(Lines(dialog), std::vector<std::string>{kZ});
            EXPECT_EQ(Picks(dialog), j.Bodies(j.z)) << "both bodies of X went";
            EXPECT_EQ(BuilderList(cope), std::vector<tag_t>{j.z});
            list.selectLine(0);
            EXPECT_TRUE(list.deleteLines());
            EXPECT_TRUE(BuilderList(cope).empty()) << "the last line gone: length 0";
            return Press::Cancel;
        },
        j.c);
}

TEST_F(CopeCornerTest, TooFewStocksAtACornerAskBeforeTheCopeIsDeleted) {
    struct Case {
        const char* name;
        int button; // 0 "&Yes", 1 "&No"
        // What apply returns: 0 when the commit went through, -3 when the user's answer refused
        // it.
        int apply;
        bool copeLeft;
    };
    const Case cases[] = {{"&Yes commits: the cope goes", 0, 0, false},
                          {"&No refuses: nothing committed", 1, -3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case deletes its cope and leaves a commit in the journal, so each case starts
        // from a fresh host and junction. From here on the tags of k are used, not those of the
        // fixture.
        hostsim::Host::reset();
        Junction k(host);
        host.model().cope(k.c, {k.x, k.z});
        // Given in advance, because the question comes up inside the apply call and the script has
        // no chance to answer it there.
        host.user().answer(c.button);
        // Neither 0 nor -3, so a script that never reached apply fails both cases.
        int applied = 99;
        k.Run(
            [&](hostsim::Dialog& dialog, CopeCorner&) {
                hostsim::Dialog list = dialog.child("m_copeStockList");
                list.selectLine(1);
                list.deleteLines();
                EXPECT_TRUE(dialog.okay()) << "the control point has a corner";
                // Applied from the script instead of pressing OK, so that the return code can be
                // read. The Cancel that follows must not undo or add a commit.
                applied = dialog.apply();
                return Press::Cancel;
            },
            k.c);
        EXPECT_EQ(applied, c.apply);
        ASSERT_FALSE(host.messages().all().empty());
        const auto& asked = host.messages().all().back();
        EXPECT_EQ(asked.title, "Cope Corner");
        EXPECT_EQ(asked.shown, kDeleteCope);
        EXPECT_EQ(asked.buttons, (std::vector<std::string>{"&Yes", "&No"}));
        EXPECT_EQ(k.CopeAt(k.c).empty(), !c.copeLeft);
        // Counts the commits as well as looking at the model, so a refused deletion that still
        // committed an unchanged cope would be caught.
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.apply == 0 ? 1u : 0u);
    }
}

TEST_F(CopeCornerTest, TheFilterTakesControlPointsOfSeveralSegmentsAndTheirStocksOnly) {
    // A path of its own far from C, so its stock is a proper stock that does not belong to the
    // chosen control point.
    const hostsim::Path away = host.model().linearPath({{0, 500, 0}, {50, 500, 0}});
    const tag_t elsewhere = host.model().stock({away.segment(0)});
    // Started without an init object, since the first check needs the state before a control point
    // is chosen.
    j.Run([&](hostsim::Dialog& dialog, CopeCorner&) {
        hostsim::Dialog point = dialog.child("m_selectControlPoint");
        hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
        EXPECT_FALSE(stocks.offer(j.Bodies(j.z).front())) << "no control point yet";
        EXPECT_FALSE(point.offer(j.west.start())) << "one segment";
        // An offer asks the filter without picking, so P is accepted here and the control point is
        // still open for C.
        EXPECT_TRUE(point.offer(j.west.controlPoint(1)));
        EXPECT_TRUE(point.pick(j.c));
        EXPECT_TRUE(stocks.offer(j.Bodies(j.z).front()));
        EXPECT_TRUE(stocks.offer(j.Bodies(j.x).front()))
            << "the body away from the control point stands for X";
        // Refused though it is a stock like the others, because none of its segments reaches C. X
        // passes with a body that does not touch C, so what counts is the stock, not the body's
        // own place.
        EXPECT_FALSE(stocks.offer(host.model().stockBodies(elsewhere).front()));
        return Press::Cancel;
    });
}

TEST_F(CopeCornerTest, ChangingTheControlPointEmptiesTheListAndTheBuilderList) {
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            EXPECT_TRUE(dialog.child("m_selectCopeStock").pick(j.Bodies(j.y).front()));
            EXPECT_TRUE(dialog.child("m_selectCopeStock").pick(j.Bodies(j.z).front()));
            // Z lies on the segment from C to the east end, so it is also a stock of the new
            // control point. It is dropped all the same: the list is emptied, not sorted through.
            EXPECT_TRUE(dialog.child("m_selectControlPoint").pick(j.eastEnd));
            EXPECT_TRUE(Lines(dialog).empty());
            EXPECT_TRUE(Picks(dialog).empty());
            EXPECT_TRUE(BuilderList(cope).empty());
            return Press::Cancel;
        },
        j.c);
}

TEST_F(CopeCornerTest, TheHostsRefusalsRaiseWithTheirLines) {
    struct Case {
        const char* name;
        const char* failing;
        // The line in the dialog's own source that the exception reports. Edits that shift that
        // source change these numbers, and 596 also serves below to tell the commit case from the
        // creation case.
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"creation", "Routing.RouteManager.CreateCopeCornerBuilder", 93, "Create CopeCornerBuilder failed"},
        {"commit", "Builder.Commit", 596, "Commit failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Junction k(host);
        host.model().cope(k.c, {k.x, k.z});
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // The code 7 is arbitrary to the test but has to come back unchanged in the exception,
        // which shows that the host's error is passed on.
        host.failures().failNext(c.failing, 7);
        // Only the commit case gets as far as an open dialog, and it needs OK pressed. Creation
        // fails earlier, so a script queued for it would be left over.
        if (c.line == 596)
            host.user().next(kCopeCorner, [](hostsim::Dialog&) { return Press::Ok; });
        try {
            // Called directly and not through the junction's Run, which would queue a script in
            // both cases.
            host.framework().createCommand(kCopeCorner, TAG_ask_pointer_of_tag(k.c));
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_CopeCorner");
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(fixtures::SnapshotModel(), before);
    }
}

} // namespace

namespace {

// Sets the profile flag of Y to 0 and then to 1 and expects its label at port 0 and then at port
// 1. The expected place is worked out from the stock's ports before the dialog opens, so it does
// not depend on the dialog's own reckoning.
TEST_F(CopeCornerTest, EachLabelIsDrawnAtThePortItsStocksProfileNames) {
    struct Case {
        const char* name;
        int profile;
    };
    for (const Case& c : {Case{"profile 0: the first port", 0}, Case{"profile 1: the second port", 1}}) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Junction k(host);
        ASSERT_EQ(Routing::SetStockOrientation(k.y, false, c.profile, 0.0), 0);
        tag_t ports[2] = {NULL_TAG, NULL_TAG};
        ASSERT_EQ(ROUTE_stock_ask_stock_ports(k.y, ports), 0);
        Math::Point3 expected;
        ASSERT_EQ(Routing::GetPositionInContext(ports[c.profile], &expected), 0);
        Math::Point3 other;
        ASSERT_EQ(Routing::GetPositionInContext(ports[1 - c.profile], &other), 0);
        // If both ports were at one place, a label drawn at the wrong port would pass unnoticed.
        ASSERT_NE(expected, other) << "the two ports tell the flags apart";
        k.Run(
            [&](hostsim::Dialog&, CopeCorner&) {
                // The checks in the loop run only for a label that is found. The count turns a
                // missing label, or one drawn twice, into a failure.
                int found = 0;
                for (const auto& shown : host.display().previews()) {
                    if (shown.kind != "text" || shown.text != kY)
                        continue;
                    ++found;
                    EXPECT_EQ(shown.points, std::vector<Math::Point3>{expected});
                    EXPECT_EQ(shown.view, (DSS_TEMP_view_spec_s{0, -6}));
                    EXPECT_EQ(shown.context, 3);
                    EXPECT_EQ(shown.height, 0.125);
                    EXPECT_EQ(shown.style, 0) << "the last argument";
                }
                EXPECT_EQ(found, 1);
                return Press::Cancel;
            },
            k.c);
    }
}

TEST_F(CopeCornerTest, AnInitObjectThatIsNoControlPointOpensWithoutOne) {
    // A cope waits at C, and the arc used as the init object ends at C. The empty lists therefore
    // show that the dialog does not go from a segment to its control point.
    host.model().cope(j.c, {j.x, j.z});
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            EXPECT_EQ(cope.GetCopeCornerBuilder()->GetSelectControlPoint()->GetValue(), NULL_TAG);
            EXPECT_TRUE(Lines(dialog).empty()) << "no cope loaded";
            EXPECT_TRUE(Picks(dialog).empty());
            EXPECT_TRUE(Labels(host).empty());
            EXPECT_FALSE(dialog.child("m_selectCopeStock").offer(j.Bodies(j.z).front()));
            EXPECT_FALSE(dialog.okay());
            return Press::Cancel;
        },
        j.north);
    // The builder is still created, once, but with a null control point: the unsuitable object is
    // dropped before the builder sees it.
    const auto created = host.journal().calls("Routing.RouteManager", "CreateCopeCornerBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[1]).value, NULL_TAG);
}

// A stock laid as a component is picked through the component: the component's stock is listed
// and the component stays among the picks. A pick whose stock the host cannot name lists nothing
// and leaves the picks.
TEST_F(CopeCornerTest, AComponentPickStandsForItsStockAndAPickWithoutStockLeaves) {
    struct Case {
        const char* name;
        bool component;
        const char* unnamed; // the stock query that finds no stock at the update, if any
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a component", true, nullptr, {kZ}},
        {"a component whose stock is not found", true, "ROUTE_stock_component_ask_stock", {}},
        {"a body whose stock is not found", false, "ROUTE_stock_body_ask_stock", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Junction k(host);
        // The component is tied to Z by the host's stock table alone, so the dialog has to ask for
        // its stock; it is not one of Z's bodies.
        const tag_t component = host.model().component(host.model().part("Z"));
        host.stock().setComponentStock(component, k.z);
        const tag_t picked = c.component ? component : k.Bodies(k.z).front();
        k.Run(
            [&](hostsim::Dialog& dialog, CopeCorner& cope) {
                hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
                // Asked before any failure is scripted, so this query does not count towards the
                // second call that the script waits for.
                EXPECT_TRUE(stocks.offer(picked)) << "the filter takes it";
                if (c.unnamed) {
                    // The filter asks once; the update's is the second call.
                    hostsim::Failures::Script script(c.unnamed, hostsim::Failures::Answer::Empty);
                    script.nth = 2;
                    host.failures().script(script);
                }
                // Succeeds in all three cases, since the filter's query is still answered. When
                // the update's query finds no stock, the pick is taken out again afterwards.
                EXPECT_TRUE(stocks.pick(picked));
                EXPECT_EQ(Lines(dialog), c.lines);
                // A component that is listed stays as picked. This differs from a segment, whose
                // place is taken by a body of its stock.
                EXPECT_EQ(Picks(dialog), c.lines.empty() ? std::vector<tag_t>{} : std::vector<tag_t>{picked});
                EXPECT_EQ(BuilderList(cope),
                          c.lines.empty() ? std::vector<tag_t>{} : std::vector<tag_t>{k.z});
                return Press::Cancel;
            },
            k.c);
        // Shows that the scripted empty answer was really used. If the dialog asked fewer times,
        // the case would otherwise not be testing what its name says.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}

// The second body of X is kept among the picks but adds no line and no builder entry, so three
// picks stand for two stocks. The builder's list must not be expected to match the picks one for
// one.
TEST_F(CopeCornerTest, AStockIsListedOnceWhicheverOfItsBodiesIsPicked) {
    const std::vector<tag_t> bodies = j.Bodies(j.x);
    ASSERT_EQ(bodies.size(), 2u);
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            hostsim::Dialog list = dialog.child("m_copeStockList");
            EXPECT_TRUE(stocks.pick(bodies[0]));
            EXPECT_TRUE(stocks.pick(j.Bodies(j.z).front()));
            // Selected before the later picks, so that the last check can tell whether refilling
            // the list loses the user's selection.
            list.selectLine(0);
            EXPECT_TRUE(stocks.pick(bodies[1]));
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kX, kZ})) << "no second label of X";
            EXPECT_EQ(Picks(dialog), (std::vector<tag_t>{bodies[0], j.Bodies(j.z).front(), bodies[1]}));
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.x, j.z}));
            EXPECT_TRUE(stocks.pick(j.Bodies(j.y).front()));
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kX, kZ, kY})) << "after the last line";
            EXPECT_EQ(dynamic_cast<UICOMP_list_box&>(list.component()).GetSelectedIndices(),
                      std::vector<int>{0})
                << "the line selected stays selected";
            return Press::Cancel;
        },
        j.c);
}

TEST_F(CopeCornerTest, ClearingTheControlPointEmptiesThePicksTheListAndTheLabels) {
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            EXPECT_TRUE(dialog.child("m_selectCopeStock").pick(j.Bodies(j.y).front()));
            EXPECT_TRUE(dialog.child("m_selectCopeStock").pick(j.Bodies(j.z).front()));
            // Makes sure there are labels to begin with; otherwise their absence after the
            // deselection would prove nothing.
            EXPECT_FALSE(Labels(host).empty());
            dialog.child("m_selectControlPoint").deselect(j.c);
            EXPECT_EQ(cope.GetCopeCornerBuilder()->GetSelectControlPoint()->GetValue(), NULL_TAG);
            EXPECT_TRUE(Lines(dialog).empty());
            EXPECT_TRUE(Picks(dialog).empty());
            EXPECT_TRUE(BuilderList(cope).empty());
            EXPECT_TRUE(Labels(host).empty()) << "no control point, no labels";
            // The stock filter goes back to refusing, as it does before a control point is chosen,
            // though Y was accepted a moment earlier.
            EXPECT_FALSE(dialog.child("m_selectCopeStock").offer(j.Bodies(j.y).front()));
            return Press::Cancel;
        },
        j.c);
}

// Choosing lines of the list highlights every body of their stocks, the ones not picked too, and
// takes away what an earlier choice lit (a body never picked, the bodies of a deleted line);
// closing takes the highlights and the labels away.
TEST_F(CopeCornerTest, TheChosenLinesHighlightEveryBodyOfTheirStocks) {
    // X's second body is the one to watch. The first is picked, so it could be lit for that
    // reason, whereas the second can be lit only through the choice of its line.
    const tag_t zBody = j.Bodies(j.z).front();
    const std::vector<tag_t> xBodies = j.Bodies(j.x);
    ASSERT_EQ(xBodies.size(), 2u);
    struct Step {
        const char* name;
        int line;
        bool selected;
        bool unpickedBodyShown; // X's second body, never picked
    };
    // The steps add to or take from one running selection: X; X and Z; Z; X and Z; X. The expected
    // flag is true exactly while X is among them. The last step leaves X alone selected, which the
    // deletion after the loop depends on.
    const Step steps[] = {
        {"X chosen", 0, true, true}, {"X and Z chosen", 1, true, true}, {"Z alone", 0, false, false},
        {"X again", 0, true, true},  {"X alone", 1, false, true},
    };
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner&) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_TRUE(stocks.pick(xBodies[0]));
            EXPECT_TRUE(stocks.pick(zBody));
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kX, kZ}));
            // Listing a stock is not enough to light its other bodies; a line has to be chosen.
            EXPECT_FALSE(host.display().highlighted(xBodies[1]));
            hostsim::Dialog list = dialog.child("m_copeStockList");
            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                list.selectLine(step.line, step.selected);
                EXPECT_EQ(host.display().highlighted(xBodies[1]), step.unpickedBodyShown);
                EXPECT_FALSE(host.display().highlighted(j.Bodies(j.y).front())) << "a stock not listed";
            }
            // The chosen line deleted: none of its stock's bodies stays lit.
            EXPECT_TRUE(list.deleteLines());
            EXPECT_EQ(Lines(dialog), std::vector<std::string>{kZ});
            // Covers both bodies: the first was also a pick and the second was lit through the
            // list alone, and each has to go dark with the line.
            for (tag_t body : xBodies)
                EXPECT_FALSE(host.display().highlighted(body)) << body;
            // Lights Z again so that something is highlighted when the dialog closes. With the
            // labels checked next, the two checks after closing have something to take away.
            list.selectLine(0);
            EXPECT_TRUE(host.display().highlighted(zBody));
            EXPECT_FALSE(Labels(host).empty());
            return Press::Cancel;
        },
        j.c);
    // Checked after the run has returned, since the clean-up belongs to closing, and it has to
    // happen on Cancel too.
    EXPECT_TRUE(host.display().highlightedObjects().empty()) << "closing takes every highlight away";
    EXPECT_TRUE(Labels(host).empty()) << "and every label";
}

} // namespace
