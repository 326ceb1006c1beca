// Cableways Properties as the host runs it, by its registered name: its layout and diagnostics
// panel, the segments its pick takes, the labels and starting maximum of a picked segment, the
// single-harness rule, the lower bound of the maximum (as typed and again at apply), and what
// OK commits and has checked.
#include "RoutingUI_Electrical_Cableways.hpp"
#include "RoutingUI_SelectionIntent.hpp"

#include "control/cableways_control.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "fixtures/Diagnostics.hpp"
#include "routing/Cableways.hpp"
#include "routing/Route.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::Electrical::Cableways;

namespace {

constexpr const char* kCableways = "Velt::RoutingUI::Electrical::Cableways";
constexpr const char* kSingleHarness =
    "Current Fill Percentage only supports a segment that is part of a single harness.";
constexpr const char* kNegative = "The maximum fill percentage cannot be negative";

Routing::CharxMap Fill(double value) {
    return {{UString("FILL_PERCENTAGE"), Routing::RouteCharacteristicValue(value)}};
}

// A path of three harness segments: segment 0 with a cable tray over it, segment 1 with nothing
// over it, segment 2 run through by two harnesses.
struct CablewaysTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Cableways cableways;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 0}});

    void SetUp() override {
        cableways.harness(path.segment(0), 1, 60.0, 25.5, true);
        cableways.cableTray(path.segment(0));
        cableways.harness(path.segment(1), 1, 70.0, 10.0, false);
        cableways.harness(path.segment(2), 2, 80.0, 30.0, true);
    }

    // A fresh host with the fixture's model again.
    void Fresh() {
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 0}});
        SetUp();
    }

    int Run(const std::function<Press(Dialog&, Cableways&)>& script) {
        host.user().next(kCableways, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<Cableways&>(dialog.component()));
        });
        return host.framework().createCommand(kCableways);
    }
    static Dialog Picks(Dialog& dialog) {
        return dialog.child("m_routeObjectCollector").child("m_routingObjects");
    }
    static std::string Title(UICOMP* block) {
        UString text;
        UI::FW::AskStringProperty(block, "Title", &text);
        return text.str();
    }
    static double Maximum(Cableways& ui) { return ui.GetFillPercentage()->ask_value(); }
    std::vector<std::string> Diagnostics() {
        std::vector<std::string> out;
        for (const auto& d : host.globalUi().diagnostics())
            out.push_back(d.message);
        return out;
    }
    static double BuilderMaximum(Cableways& ui) {
        double value = 0.0;
        EXPECT_EQ(EXP_ask_value_of_exp(ui.GetCablewaysBuilder()->GetFillPercentage(), &value), 0);
        return value;
    }
};

} // namespace

// The layout, the diagnostics panel (owner 18, deployed after the dialog was built) and the
// maximum from the customer default; both labels stay hidden until the first pick.
TEST_F(CablewaysTest, OpensWithItsGroupsHiddenLabelsAndTheCustomerDefault) {
    host.customerDefaults().set("RTE_ElectricalFillPercentage", " 45.5 ");
    Run([&](Dialog&, Cableways& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Cableways Properties");
        EXPECT_EQ(ui.GetRouteObjectCollectorGroup()->ask_members(),
                  std::vector<UICOMP*>{ui.GetRouteObjectCollector()});
        EXPECT_EQ(ui.GetAllowNewCablesGroup()->ask_members(), std::vector<UICOMP*>{ui.GetAllowNewCables()});
        EXPECT_EQ(ui.GetFillPercentageGroup()->ask_members(),
                  (std::vector<UICOMP*>{ui.GetFillPercentage(), ui.GetSpecifiedFillPercentageLabel(),
                                        ui.GetCurrentFillPercentageLabel()}));
        EXPECT_EQ(Title(ui.GetRouteObjectCollectorGroup()), "Segment");
        EXPECT_EQ(Title(ui.GetAllowNewCablesGroup()), "Segment Lock");
        EXPECT_EQ(Title(ui.GetAllowNewCables()), "Allow New Cables");
        EXPECT_EQ(Title(ui.GetFillPercentageGroup()), "Fill Percentage");
        EXPECT_EQ(Title(ui.GetFillPercentage()), "Maximum Fill Percentage");
        UString label;
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetRouteObjectCollector(), "Selection Label", &label));
        EXPECT_EQ(label.str(), "Select Segments");
        EXPECT_EQ(ui.GetRouteObjectCollector()->GetRoutingBuilder()->GetScope(), 1);
        EXPECT_FALSE(ui.GetSpecifiedFillPercentageLabel()->ask_visibility());
        EXPECT_FALSE(ui.GetCurrentFillPercentageLabel()->ask_visibility());
        EXPECT_DOUBLE_EQ(Maximum(ui), 45.5);
        EXPECT_DOUBLE_EQ(BuilderMaximum(ui), 45.5) << "the block is bound to the builder";
        EXPECT_EQ(ui.GetFillPercentage()->ask_sensitivity(), ui.GetAllowNewCables()->ask_value());
        return Press::Cancel;
    });
    const auto created = host.journal().calls("Routing.RouteManager", "CreateCablewaysBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<long long>(created[0].args[1]), 0);
    fixtures::ExpectRegisteredWithTheDiagnostics(host);
}

// Without the customer default (or with one that is no number) the builder's value stands.
TEST_F(CablewaysTest, AnUndefinedCustomerDefaultLeavesTheBuildersMaximum) {
    for (const char* text : {"", "many"}) {
        SCOPED_TRACE(text);
        hostsim::Host::reset();
        if (*text)
            host.customerDefaults().set("RTE_ElectricalFillPercentage", text);
        Run([&](Dialog&, Cableways& ui) {
            EXPECT_DOUBLE_EQ(Maximum(ui), 100.0);
            return Press::Cancel;
        });
    }
}

// The dialog's own decision on a pick offered to its segment selection: an object of the work part
// is taken exactly when it is a segment, whatever the flag held; a pick that maps to no work-part
// object keeps the flag as it was; picks offered to other blocks are not judged.
TEST_F(CablewaysTest, ThePickTakesSegmentsOfTheWorkPart) {
    const tag_t otherPart = host.model().part("OTHER");
    const hostsim::Path elsewhere = host.model().linearPath({{0, 0, 0}, {10, 0, 0}}, otherPart);
    struct Case {
        const char* name;
        tag_t candidate;
        bool flagOnEntry;
        bool accepted;
        bool toCollector = true;
    };
    const Case cases[] = {
        {"a segment refused before", path.segment(1), false, true},
        {"a segment", path.segment(1), true, true},
        {"a control point", path.controlPoint(1), true, false},
        {"a segment of another part, taken before", elsewhere.segment(0), true, true},
        {"a segment of another part, refused before", elsewhere.segment(0), false, false},
        {"a control point offered to another block", path.controlPoint(1), true, true, false},
    };
    Run([&](Dialog&, Cableways& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            bool accept = c.flagOnEntry;
            UIFW_git_client* requester =
                c.toCollector ? static_cast<UICOMP*>(ui.GetRouteObjectCollector()->GetRoutingObjects())
                              : static_cast<UICOMP*>(ui.GetAllowNewCables());
            ui.filter(requester, c.candidate, &accept);
            EXPECT_EQ(accept, c.accepted);
        }
        return Press::Cancel;
    });
}

// A pick shows the picked segment's values: the labels with six decimals, the maximum, the toggle
// and the builder's flag and expression.
TEST_F(CablewaysTest, APickShowsTheSegmentsValues) {
    Run([&](Dialog& dialog, Cableways& ui) {
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_TRUE(ui.GetSpecifiedFillPercentageLabel()->ask_visibility());
        EXPECT_TRUE(ui.GetCurrentFillPercentageLabel()->ask_visibility());
        EXPECT_EQ(Title(ui.GetSpecifiedFillPercentageLabel()), "Specified Fill Percentage is 70.000000");
        EXPECT_EQ(Title(ui.GetCurrentFillPercentageLabel()), "Current Fill Percentage is 10.000000");
        EXPECT_DOUBLE_EQ(Maximum(ui), 70.0);
        EXPECT_DOUBLE_EQ(BuilderMaximum(ui), 70.0);
        EXPECT_FALSE(ui.GetAllowNewCables()->ask_value());
        EXPECT_FALSE(ui.GetFillPercentage()->ask_sensitivity());
        EXPECT_FALSE(ui.GetCablewaysBuilder()->GetAllowNewCables());
        // Turning the toggle on makes the maximum sensitive again, its value unchanged.
        dialog.child("m_allowNewCables").toggle(true);
        EXPECT_TRUE(ui.GetFillPercentage()->ask_sensitivity());
        EXPECT_DOUBLE_EQ(Maximum(ui), 70.0);
        dialog.child("m_allowNewCables").toggle(false);
        EXPECT_FALSE(ui.GetFillPercentage()->ask_sensitivity());
        EXPECT_DOUBLE_EQ(Maximum(ui), 70.0);
        return Press::Cancel;
    });
    EXPECT_TRUE(host.journal().calls("Builder", "Commit").empty());
}

// Where the starting maximum comes from: the first stock (in the segment's order) that carries
// "FILL_PERCENTAGE" itself or through its stock data, its own first; stock data of type 1 are
// passed over; else the segment's specified fill percentage.
TEST_F(CablewaysTest, TheStartingMaximumComesFromTheFirstStockThatCarriesIt) {
    struct StockSpec {
        double own;  // < 0: none
        double data; // < 0: none
        int dataType = 0;
    };
    struct Case {
        const char* name;
        std::vector<StockSpec> stocks;
        double expected;
    };
    const Case cases[] = {
        {"no stock", {}, 60.0},
        {"stocks without the characteristic", {{-1, -1}, {-1, -1}}, 60.0},
        {"only type-1 stock data", {{40, 41, 1}, {-1, 42, 1}}, 60.0},
        {"the stock data's value", {{-1, 35}}, 35.0},
        {"the stock's own before its data's", {{20, 35}}, 20.0},
        {"the first stock wins", {{-1, -1}, {-1, 33}, {22, -1}}, 33.0},
        {"a type-1 stock passed over for a later one", {{11, 12, 1}, {-1, 44}}, 44.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const hostsim::Path one = host.model().linearPath({{0, 0, 0}, {50, 0, 0}});
        cableways.harness(one.segment(0), 1, 60.0, 5.0);
        for (const StockSpec& s : c.stocks) {
            const tag_t stock = host.model().stock({one.segment(0)});
            const tag_t data = host.stock().data(s.data >= 0 ? Fill(s.data) : Routing::CharxMap{},
                                                 ROUTE_cross_section::Circle(10.0), "harness_stock");
            host.stock().layFrom(stock, data);
            cableways.stockDataType(data, s.dataType);
            if (s.own >= 0)
                host.stock().setCharacteristics(stock, Fill(s.own));
        }
        Run([&](Dialog& dialog, Cableways& ui) {
            EXPECT_TRUE(Picks(dialog).pick(one.segment(0)));
            EXPECT_DOUBLE_EQ(Maximum(ui), c.expected);
            EXPECT_DOUBLE_EQ(BuilderMaximum(ui), c.expected);
            return Press::Cancel;
        });
        EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"),
                  host.journal().count("Routing.ICharacteristic", "GetCharacteristicList"))
            << "every list looked up is released";
    }
}

// A segment run through by two harnesses shows both labels and the diagnostic, leaves the maximum,
// the toggle and the builder as they were, and is dropped from the pick, so that OK does not
// commit it with the values of the segment before it.
TEST_F(CablewaysTest, ASegmentOfTwoHarnessesIsReportedAndDropped) {
    Run([&](Dialog& dialog, Cableways& ui) {
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_TRUE(Picks(dialog).pick(path.segment(2)));
        EXPECT_EQ(Title(ui.GetSpecifiedFillPercentageLabel()), "Specified Fill Percentage is 80.000000");
        EXPECT_EQ(Title(ui.GetCurrentFillPercentageLabel()), "Current Fill Percentage is 30.000000");
        EXPECT_EQ(Diagnostics(), std::vector<std::string>{kSingleHarness});
        EXPECT_EQ(host.globalUi().diagnostics()[0].ownerToken, 18);
        EXPECT_EQ(host.globalUi().diagnostics()[0].type, 1);
        EXPECT_DOUBLE_EQ(Maximum(ui), 70.0);
        EXPECT_DOUBLE_EQ(BuilderMaximum(ui), 70.0);
        EXPECT_FALSE(ui.GetAllowNewCables()->ask_value());
        EXPECT_FALSE(ui.GetCablewaysBuilder()->GetAllowNewCables());
        EXPECT_EQ(ui.GetRouteObjectCollector()->GetRoutingBuilder()->GetObjects(),
                  std::vector<tag_t>{path.segment(1)});
        return Press::Ok;
    });
    EXPECT_DOUBLE_EQ(cableways.segment(path.segment(1)).specifiedFill, 70.0);
    EXPECT_DOUBLE_EQ(cableways.segment(path.segment(2)).specifiedFill, 80.0) << "not committed";
    EXPECT_TRUE(cableways.segment(path.segment(2)).allowNewCables);
}

// The lower bound of the maximum: minus the length tolerance is accepted, anything below it
// refused, zero accepted; typed (reported in the update) and at OK, where a refused value commits
// nothing, also when the maximum was the block changed last.
TEST_F(CablewaysTest, TheMaximumMayNotFallBelowMinusTheTolerance) {
    const double tolerance = ROUTE_ask_length_tolerance();
    struct Case {
        const char* name;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", 0.0, true},
        {"minus the tolerance", -tolerance, true},
        {"below minus the tolerance", -tolerance * 1.5, false},
        {"a negative percentage", -5.0, false},
        {"a percentage", 55.0, true},
    };
    for (const Case& c : cases) {
        for (const bool pickAfter : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pickAfter ? ", a pick after" : ", typed last"));
            Fresh();
            const int answer = Run([&](Dialog& dialog, Cableways& ui) {
                if (pickAfter) {
                    EXPECT_TRUE(Picks(dialog).pick(path.segment(0)));
                }
                EXPECT_TRUE(dialog.child("m_fillPercentage").type(c.value));
                EXPECT_EQ(Diagnostics().size(), c.accepted ? 0u : 1u) << "reported as typed";
                EXPECT_DOUBLE_EQ(Maximum(ui), c.value) << "kept as typed";
                EXPECT_EQ(dialog.apply(), c.accepted ? 0 : 1);
                return Press::Cancel;
            });
            (void)answer;
            const std::vector<std::string> expected =
                c.accepted ? std::vector<std::string>{} : std::vector<std::string>{kNegative, kNegative};
            EXPECT_EQ(Diagnostics(), expected);
            EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), c.accepted ? 1u : 0u);
        }
    }
}

// OK commits the builder: the picked segments take the maximum and the flag; those with a cable
// tray or rectangular space reservation over them are checked, then the concurrent check 16 once.
TEST_F(CablewaysTest, OkCommitsAndChecksTheSegmentsWithTraysOverThem) {
    const hostsim::Path more = host.model().linearPath({{0, 50, 0}, {60, 50, 0}});
    cableways.harness(more.segment(0), 1, 50.0, 0.0);
    cableways.rectangularSpaceReservation(more.segment(0));
    Run([&](Dialog& dialog, Cableways&) {
        EXPECT_TRUE(Picks(dialog).pick(path.segment(0)));
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_TRUE(Picks(dialog).pick(more.segment(0)));
        dialog.child("m_allowNewCables").toggle(true);
        EXPECT_TRUE(dialog.child("m_fillPercentage").type(65.0));
        return Press::Ok;
    });
    for (tag_t segment : {path.segment(0), path.segment(1), more.segment(0)}) {
        EXPECT_DOUBLE_EQ(cableways.segment(segment).specifiedFill, 65.0);
        EXPECT_TRUE(cableways.segment(segment).allowNewCables);
    }
    EXPECT_EQ(cableways.designRuleChecks(), (std::vector<tag_t>{path.segment(0), more.segment(0)}));
    EXPECT_EQ(cableways.concurrentChecks(), std::vector<int>{16});
}

// A segment picked through a component stands for its prototype: its values are shown, its
// stock gives the maximum, the builder takes them, and the prototype's design rules are checked.
TEST_F(CablewaysTest, AnOccurrenceStandsForItsPrototypeSegment) {
    const tag_t harnessPart = host.model().part("HARNESS");
    const hostsim::Path inPart = host.model().linearPath({{0, 0, 0}, {40, 0, 0}}, harnessPart);
    cableways.harness(inPart.segment(0), 1, 55.0, 12.5, true);
    cableways.cableTray(inPart.segment(0));
    const tag_t stock = host.model().stock({inPart.segment(0)});
    host.stock().layFrom(stock, host.stock().data({}, ROUTE_cross_section::Circle(10.0), "harness_stock"));
    host.stock().setCharacteristics(stock, Fill(42.0));
    const tag_t occurrence = host.model().occurrence(inPart.segment(0), host.model().component(harnessPart));
    Run([&](Dialog& dialog, Cableways& ui) {
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_TRUE(Picks(dialog).pick(occurrence));
        EXPECT_EQ(Title(ui.GetSpecifiedFillPercentageLabel()), "Specified Fill Percentage is 55.000000");
        EXPECT_EQ(Title(ui.GetCurrentFillPercentageLabel()), "Current Fill Percentage is 12.500000");
        EXPECT_DOUBLE_EQ(Maximum(ui), 42.0) << "from the prototype's stock";
        EXPECT_DOUBLE_EQ(BuilderMaximum(ui), 42.0);
        EXPECT_TRUE(ui.GetAllowNewCables()->ask_value());
        EXPECT_TRUE(ui.GetCablewaysBuilder()->GetAllowNewCables());
        return Press::Ok;
    });
    EXPECT_EQ(cableways.designRuleChecks(), std::vector<tag_t>{inPart.segment(0)});
    EXPECT_EQ(cableways.concurrentChecks(), std::vector<int>{16});
}

// With nothing picked, OK commits the builder and checks nothing.
TEST_F(CablewaysTest, OkWithoutAPickCommitsWithoutChecks) {
    Run([&](Dialog&, Cableways&) { return Press::Ok; });
    EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), 1u);
    EXPECT_TRUE(cableways.designRuleChecks().empty());
    EXPECT_TRUE(cableways.concurrentChecks().empty());
    EXPECT_DOUBLE_EQ(cableways.segment(path.segment(0)).specifiedFill, 60.0);
}

// A refused creation or commit raises the host's status with the dialog's stem; after a refused
// commit no segment is checked.
TEST_F(CablewaysTest, ARefusedCreationOrCommitRaises) {
    struct Case {
        const char* name;
        const char* failing;
        const char* message;
    };
    const Case cases[] = {
        {"creation", "Routing.RouteManager.CreateCablewaysBuilder", "Create CablewaysBuilder failed"},
        {"commit", "Builder.Commit", "Commit failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        host.failures().failNext(c.failing, 7);
        if (std::string(c.name) == "commit")
            host.user().next(kCableways, [&](Dialog& dialog) {
                EXPECT_TRUE(Picks(dialog).pick(path.segment(0)));
                return Press::Ok;
            });
        try {
            host.framework().createCommand(kCableways);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_Electrical_Cableways");
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(cableways.designRuleChecks().empty());
        EXPECT_DOUBLE_EQ(cableways.segment(path.segment(0)).specifiedFill, 60.0);
    }
}
