// Cope Corner driven as the host drives it: a cope loaded with its bodies and labels, the list
// reordered through the move buttons into the builder and the model, segment picks standing for
// their first stock, the same-segment refusal on both roads, a removed pick, a deleted label of a
// stock of two bodies, the question before a cope is deleted, the filter, and the host's refusals.
#include "RoutingUI_CopeCorner.hpp"

#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/CopeCornerBuilder.hpp"
#include "routing/Corners.hpp"
#include "ui/blocks/ListBox.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;

namespace {

constexpr const char* kCopeCorner = "Velt::RoutingUI::CopeCorner";
constexpr const char* kBuilder = "Routing.CopeCornerBuilder";
constexpr const char* kDeleteCope =
    "At least two stocks are needed to perform a cope operation.\nDo you want to delete existing cope?";

// A control point C where three segments meet: a line from the west over P (a stock of two
// bodies, "X"), an arc to the north-east ("Y", and "W" laid over it too), a line to the east
// ("Z"); a fourth line runs on from the east end. The stock picks take arc segments (detail 92). The stocks
// at C ascend X, Y, W, Z; each is 10 across but W (20) and Z (30), so that the labels tell them apart.
struct Junction {
    explicit Junction(hostsim::Host& h) : host(h) {}
    hostsim::Host& host;
    hostsim::Model& model = host.model();
    hostsim::Path west = model.linearPath({{-200, 0, 0}, {-100, 0, 0}, {0, 0, 0}});
    tag_t c = west.end();
    tag_t northEnd = model.controlPoint({50, 50, 0});
    tag_t eastEnd = model.controlPoint({100, 0, 0});
    tag_t north = model.arc(c, northEnd, {0, 50, 0});
    tag_t east = model.line(c, eastEnd);
    tag_t beyond = model.line(eastEnd, model.controlPoint({200, 0, 0}));
    tag_t x = model.stock({west.segment(0), west.segment(1)});
    tag_t y = model.stock({north});
    tag_t w = model.stock({north}, ROUTE_cross_section::Circle(20.0));
    tag_t z = model.stock({east}, ROUTE_cross_section::Circle(30.0));

    std::vector<tag_t> Bodies(tag_t stock) const { return model.stockBodies(stock); }
    // Runs the dialog with the script, started on the object (null: no init object).
    int Run(std::function<Press(hostsim::Dialog&, CopeCorner&)> script, tag_t initObject = NULL_TAG) {
        host.user().next(kCopeCorner, [script](hostsim::Dialog& dialog) {
            return script(dialog, dynamic_cast<CopeCorner&>(dialog.component()));
        });
        return host.framework().createCommand(kCopeCorner,
                                              initObject ? TAG_ask_pointer_of_tag(initObject) : nullptr);
    }
    std::vector<tag_t> CopeAt(tag_t controlPoint) const {
        tag_t corner = NULL_TAG;
        ES_ROUTE_ask_rcp_corner(controlPoint, &corner, nullptr);
        const auto* cope = Geom::Find<Routing::CopeCorner>(corner);
        return cope ? cope->Stocks() : std::vector<tag_t>{};
    }
};

const char* kX = "Stock 10 ( 1 )";
const char* kY = "Stock 10 ( 2 )";
const char* kW = "Stock 20 ( 3 )";
const char* kZ = "Stock 30 ( 4 )";

std::vector<std::string> Lines(hostsim::Dialog& dialog) {
    std::vector<std::string> lines;
    for (const UString& item :
         dynamic_cast<UICOMP_list_box&>(dialog.child("m_copeStockList").component()).GetListItems())
        lines.push_back(item.str());
    return lines;
}

std::vector<tag_t> Picks(hostsim::Dialog& dialog) {
    return dynamic_cast<UICOMP_selection&>(dialog.child("m_selectCopeStock").component()).ask_selected();
}

std::vector<tag_t> BuilderList(CopeCorner& dialog) {
    return dialog.GetCopeCornerBuilder()->StockList().Entries();
}

struct CopeCornerTest : ::testing::Test {
    hostsim::Host host;
    Junction j{host};
};

TEST_F(CopeCornerTest, ALoadedCopeOpensWithItsBodiesPickedItsLabelsListedAndEveryStockLabelled) {
    host.model().cope(j.c, {j.z, j.x});
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kZ, kX}));
            std::vector<tag_t> bodies = j.Bodies(j.x);
            bodies.insert(bodies.begin(), j.Bodies(j.z).front());
            EXPECT_EQ(Picks(dialog), bodies) << "every body of the cope's stocks";
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.z, j.x}));
            EXPECT_TRUE(dialog.okay());
            std::vector<std::string> labels;
            for (const auto& shown : host.display().previews())
                if (shown.kind == "text")
                    labels.push_back(shown.text);
            EXPECT_EQ(labels, (std::vector<std::string>{kX, kY, kW, kZ}));
            return Press::Cancel;
        },
        j.c);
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
            EXPECT_TRUE(list.moveLines(true));
            EXPECT_FALSE(list.moveLines(true)) << "the top line stays";
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.y, j.z, j.x}));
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
    const tag_t bare = host.model().arc(j.c, host.model().controlPoint({-50, -50, 0}), {-50, 0, 0});
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_FALSE(stocks.offer(bare)) << "a segment without stock";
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
            EXPECT_TRUE(stocks.pick(j.Bodies(j.z).front()));
            EXPECT_TRUE(stocks.pick(j.north));
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{kW, kZ})) << "nothing added";
            EXPECT_EQ(Picks(dialog), (std::vector<tag_t>{j.Bodies(j.w).front(), j.Bodies(j.z).front()}))
                << "the segment left the picks";
            EXPECT_EQ(BuilderList(cope), (std::vector<tag_t>{j.w, j.z}));
            return Press::Ok;
        },
        j.c);
    ASSERT_FALSE(host.messages().all().empty());
    EXPECT_EQ(host.messages().all().back().shown,
              "The selected stock Stock 10 ( 2 ) and Stock 20 ( 3 ) are on same segment and cannot be coped. "
              "Remove Stock 20 ( 3 ) to add Stock 10 ( 2 ).");
    EXPECT_EQ(j.CopeAt(j.c), (std::vector<tag_t>{j.w, j.z}));
}

TEST_F(CopeCornerTest, ABodyOnTheSameSegmentLeavesThePicksWithTheMessage) {
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
            EXPECT_TRUE(stocks.pick(j.Bodies(j.y).front()));
            EXPECT_TRUE(stocks.pick(j.Bodies(j.w).front()));
            EXPECT_EQ(Lines(dialog), std::vector<std::string>{kY});
            EXPECT_EQ(Picks(dialog), j.Bodies(j.y));
            EXPECT_EQ(BuilderList(cope), std::vector<tag_t>{j.y});
            EXPECT_FALSE(dialog.okay()) << "one stock and no corner";
            return Press::Cancel;
        },
        j.c);
    ASSERT_FALSE(host.messages().all().empty());
    EXPECT_EQ(host.messages().all().back().shown,
              "The selected stock Stock 20 ( 3 ) and Stock 10 ( 2 ) are on same segment and cannot be coped. "
              "Remove Stock 10 ( 2 ) to add Stock 20 ( 3 ).");
}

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
        int apply;
        bool copeLeft;
    };
    const Case cases[] = {{"&Yes commits: the cope goes", 0, 0, false},
                          {"&No refuses: nothing committed", 1, -3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Junction k(host);
        host.model().cope(k.c, {k.x, k.z});
        host.user().answer(c.button);
        int applied = 99;
        k.Run(
            [&](hostsim::Dialog& dialog, CopeCorner&) {
                hostsim::Dialog list = dialog.child("m_copeStockList");
                list.selectLine(1);
                list.deleteLines();
                EXPECT_TRUE(dialog.okay()) << "the control point has a corner";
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
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.apply == 0 ? 1u : 0u);
    }
}

TEST_F(CopeCornerTest, TheFilterTakesControlPointsOfSeveralSegmentsAndTheirStocksOnly) {
    const hostsim::Path away = host.model().linearPath({{0, 500, 0}, {50, 500, 0}});
    const tag_t elsewhere = host.model().stock({away.segment(0)});
    j.Run([&](hostsim::Dialog& dialog, CopeCorner&) {
        hostsim::Dialog point = dialog.child("m_selectControlPoint");
        hostsim::Dialog stocks = dialog.child("m_selectCopeStock");
        EXPECT_FALSE(stocks.offer(j.Bodies(j.z).front())) << "no control point yet";
        EXPECT_FALSE(point.offer(j.west.start())) << "one segment";
        EXPECT_TRUE(point.offer(j.west.controlPoint(1)));
        EXPECT_TRUE(point.pick(j.c));
        EXPECT_TRUE(stocks.offer(j.Bodies(j.z).front()));
        EXPECT_TRUE(stocks.offer(j.Bodies(j.x).front()))
            << "the body away from the control point stands for X";
        EXPECT_FALSE(stocks.offer(host.model().stockBodies(elsewhere).front()));
        return Press::Cancel;
    });
}

TEST_F(CopeCornerTest, ChangingTheControlPointEmptiesTheListAndTheBuilderList) {
    j.Run(
        [&](hostsim::Dialog& dialog, CopeCorner& cope) {
            EXPECT_TRUE(dialog.child("m_selectCopeStock").pick(j.Bodies(j.y).front()));
            EXPECT_TRUE(dialog.child("m_selectCopeStock").pick(j.Bodies(j.z).front()));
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
        host.failures().failNext(c.failing, 7);
        if (c.line == 596)
            host.user().next(kCopeCorner, [](hostsim::Dialog&) { return Press::Ok; });
        try {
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
