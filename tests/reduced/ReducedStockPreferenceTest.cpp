// The reduced library's stock preference block in Create Linear Path: its lone "Assign Stock"
// choice, the path-stock builder it makes through the host's direct creation function and gives
// to the linear path builder, and the choice shown only while the builder finds the stock it
// names.
#include "RoutingUI_CreatePathUI.hpp"
#include "control/hostsim.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Routing::PathStockBuilder;

namespace {

constexpr const char* kCreatePath = "Velt::RoutingUI::CreatePathUI";
// The builder's method that each "Assign Stock" option stands for.
constexpr int kMethodOfChoice[] = {PathStockBuilder::NoStock, PathStockBuilder::DefaultStock,
                                   PathStockBuilder::StartObjectStock};

struct ReducedStockPreference : ::testing::Test {
    hostsim::Host host;

    int run(const std::function<hostsim::Press(hostsim::Dialog&, CreatePathUI&)>& user) {
        host.user().on(kCreatePath, [&](hostsim::Dialog& dlg) {
            return user(dlg, dynamic_cast<CreatePathUI&>(dlg.component()));
        });
        return host.framework().createCommand(kCreatePath);
    }
    static hostsim::Dialog stock(hostsim::Dialog& dlg) { return dlg.child("m_stockPreference"); }
    static hostsim::Dialog choice(hostsim::Dialog& dlg) { return stock(dlg).child("m_assignStock"); }
    static UICOMP_enum& choiceBlock(hostsim::Dialog& dlg) {
        return dynamic_cast<UICOMP_enum&>(choice(dlg).component());
    }
    static hostsim::Dialog pointTool(hostsim::Dialog& dlg) {
        return dlg.child("m_pointSelector").child("m_pointTool");
    }
    static Routing::CharxMap NamedStock(const char* partName) {
        Routing::CharxMap charx;
        charx.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString(partName)));
        return charx;
    }
};

} // namespace

// The block makes its builder through the host's direct function for the work part (not through
// the route manager's journal) and gives it to the dialog's linear path builder; it shows one
// choice of three under "Stock".
TEST_F(ReducedStockPreference, MakesItsBuilderDirectlyAndGivesItToThePath) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        PathStockPreference* block = dialog.GetStockPreference();
        PathStockBuilder* own = block->GetRoutingBuilder();
        EXPECT_NE(own, nullptr);
        EXPECT_EQ(dialog.GetPathBuilder()->GetStockBuilder(), own);
        EXPECT_EQ(own, host.stock().lastBuilder());
        EXPECT_EQ(block->ask_title(), UString("Stock"));
        const UICOMP_enum& assign = choiceBlock(dlg);
        EXPECT_EQ(assign.ask_title(), UString("Assign Stock"));
        EXPECT_EQ(assign.ask_options(),
                  (std::vector<UString>{UString("None"), UString("Default"), UString("Start Object")}));
        EXPECT_EQ(assign.ask_value(), PathStockPreference::kAssignNone);
        EXPECT_TRUE(assign.ask_visibility());
        // The builder holds the choice.
        host.stock().setDefaults(PathStockBuilder::StockItem, {NamedStock("PIPE_2IN")});
        choice(dlg).choose(PathStockPreference::kAssignDefault);
        EXPECT_EQ(own->GetAssignMethod(), PathStockBuilder::DefaultStock);
        choice(dlg).choose(PathStockPreference::kAssignStartObject);
        EXPECT_EQ(own->GetAssignMethod(), PathStockBuilder::StartObjectStock);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreatePathStockBuilder"), 0u);
    const auto made = host.journal().unjournalledCalls("Routing.RouteManager", "CreatePathStockBuilder");
    ASSERT_EQ(made.size(), 1u);
    // The block's builder goes with the dialog.
    EXPECT_EQ(host.stock().lastBuilder(), nullptr);
}

// A refused direct creation is the creation error from the block, and the dialog does not open.
TEST_F(ReducedStockPreference, ARefusedBuilderCreationRaisesTheCreationError) {
    host.failures().failNext("JA_ROUTE_PART_TYPE_create_path_stock_builder", 1525101);
    host.user().on(kCreatePath, [](hostsim::Dialog&) {
        ADD_FAILURE() << "the dialog came up without a stock builder";
        return hostsim::Press::Cancel;
    });
    try {
        host.framework().createCommand(kCreatePath);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525101);
        EXPECT_EQ(e.Message(), "Create PathStockBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_PathStockPreference");
    }
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_EQ(host.stock().lastBuilderTag(), NULL_TAG);
}

// After another command ran over the dialog, "Assign Stock" stays shown while the builder finds
// the stock the choice names (status 0); a choice that finds none is hidden and set back to
// "None", which finds what it names, so the next validation shows it again.
TEST_F(ReducedStockPreference, AssignStockIsShownOnlyWhileTheBuilderFindsItsStock) {
    const hostsim::Path stocked = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    host.model().stock({stocked.segment(0)});
    enum class Start { None, FreePoint, StockedPoint };
    struct Case {
        const char* name;
        int choice;
        bool defaults;
        Start start;
        bool shown;
    };
    const Case cases[] = {
        {"none", PathStockPreference::kAssignNone, false, Start::FreePoint, true},
        {"default with a default stock", PathStockPreference::kAssignDefault, true, Start::None, true},
        {"default without one", PathStockPreference::kAssignDefault, false, Start::None, false},
        {"start object before the start", PathStockPreference::kAssignStartObject, false, Start::None, true},
        {"start object on a stocked path", PathStockPreference::kAssignStartObject, false,
         Start::StockedPoint, true},
        {"start object on a free point", PathStockPreference::kAssignStartObject, false, Start::FreePoint,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.stock().setDefaults(PathStockBuilder::StockItem,
                                 c.defaults ? std::vector<Routing::CharxMap>{NamedStock("PIPE_2IN")}
                                            : std::vector<Routing::CharxMap>{});
        run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
            PathStockBuilder* own = dialog.GetStockPreference()->GetRoutingBuilder();
            choice(dlg).choose(c.choice);
            if (c.start == Start::FreePoint) {
                pointTool(dlg).typePoint({0, 50, 50});
            } else if (c.start == Start::StockedPoint) {
                EXPECT_TRUE(pointTool(dlg).pick(stocked.controlPoint(0), {0, 0, 0}));
            }
            EXPECT_EQ(own->GetStatus() == 0, c.shown);
            dlg.suspend();
            dlg.resume();
            const UICOMP_enum& assign = choiceBlock(dlg);
            EXPECT_EQ(assign.ask_visibility(), c.shown);
            EXPECT_EQ(assign.ask_value(), c.shown ? c.choice : PathStockPreference::kAssignNone);
            EXPECT_EQ(own->GetAssignMethod(),
                      c.shown ? kMethodOfChoice[c.choice] : PathStockBuilder::NoStock);
            dlg.suspend();
            dlg.resume();
            EXPECT_TRUE(assign.ask_visibility());
            return hostsim::Press::Cancel;
        });
    }
}

// "Start Object" on a stocked path lays the stock of the path's start along the new path, and
// "None" lays nothing.
TEST_F(ReducedStockPreference, TheChoiceDecidesTheStockTheCommitLays) {
    struct Case {
        const char* name;
        int choice;
        std::size_t stocksAtStart;
    };
    const Case cases[] = {
        {"start object", PathStockPreference::kAssignStartObject, 2u},
        {"none", PathStockPreference::kAssignNone, 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path stocked = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const tag_t laid = host.model().stock({stocked.segment(0)}, ROUTE_cross_section::Circle(25.0));
        run([&](hostsim::Dialog& dlg, CreatePathUI&) {
            choice(dlg).choose(c.choice);
            EXPECT_TRUE(pointTool(dlg).pick(stocked.controlPoint(1), {100, 0, 0}));
            pointTool(dlg).typePoint({100, 80, 0});
            return hostsim::Press::Ok;
        });
        ASSERT_EQ(host.model().segmentsAt(stocked.controlPoint(1)).size(), 2u);
        const std::vector<tag_t> stocks = host.model().stocksAt(stocked.controlPoint(1));
        ASSERT_EQ(stocks.size(), c.stocksAtStart);
        for (const tag_t stock : stocks) {
            if (stock == laid)
                continue;
            double diameter = 0.0;
            EXPECT_TRUE(ROUTE_ask_stock_dia(stock, &diameter));
            EXPECT_DOUBLE_EQ(diameter, 25.0);
        }
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}
