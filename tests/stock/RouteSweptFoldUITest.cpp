// Stock Fold as the host runs it, by its registered name: the placement and range rules with
// their boundaries, the fixed-segment arrow at the stock's ends, the application view's fold
// types, the fold frame and its handles, the stock filter, editing a fold, and what OK makes.
#include "RoutingUI_RouteSweptFoldUI.hpp"

#include "control/hostsim.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/Route.hpp"
#include "routing/RouteSweptFoldBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockTransition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::RouteSweptFoldUI;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kFold = "Velt::RoutingUI::RouteSweptFoldUI";

// Rectangular stock 40 x 10, 2 thick, along a line 100 long, a quarter arc of radius 50 and a
// second line 100 long: 278.54 along in all, the arc from 35.9 % to 64.1 %.
struct RouteSweptFoldTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path;
    tag_t arc = NULL_TAG, last = NULL_TAG, stock = NULL_TAG;
    double total = 0.0;

    RouteSweptFoldTest() { Build(); }
    void Build() {
        host.pathCreation().setConstraintSolverActive(true);
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const tag_t bendEnd = host.model().controlPoint({150, 50, 0});
        arc = host.model().arc(path.end(), bendEnd, {100, 50, 0});
        last = host.model().line(bendEnd, host.model().controlPoint({150, 150, 0}));
        stock = host.model().rectStock({path.segment(0), arc, last}, 40, 10, 2);
        total = 200.0 + 25.0 * kPi;
    }
    double Percent(double along) const { return along * 100.0 / total; }
    tag_t Body() { return host.model().stockBodies(stock)[0]; }

    int Run(const std::function<Press(Dialog&, RouteSweptFoldUI&)>& script, void* initObject = nullptr) {
        host.user().next(kFold, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<RouteSweptFoldUI&>(dialog.component()));
        });
        return host.framework().createCommand(kFold, initObject);
    }
    // The stock taken by picking its first body.
    static void PickStock(Dialog& dialog, tag_t body) {
        ASSERT_TRUE(dialog.child("m_stockSelection").pick(body));
    }
    std::vector<std::string> FrameworkErrors() {
        std::vector<std::string> texts;
        for (const auto& message : host.messages().all())
            if (message.kind == "framework error")
                texts.push_back(message.shown);
        return texts;
    }
};

} // namespace

// Each rule of the placement and range check in its order, at its boundaries: the first that
// fails gives its own text, and a value on the valid side of a boundary passes.
TEST_F(RouteSweptFoldTest, ValidateFoldAppliesItsRulesInOrderAtTheirBoundaries) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Model&)> model;
        double location; // percent along the stock
        double rotation, bend, radius;
        const char* message; // empty: valid
        bool solverActive = true;
    };
    const double t = host::routing().lengthTolerance;
    const double midArc = Percent(100 + 12.5 * kPi);
    const double arcStart = Percent(100);
    const double arcEnd = Percent(100 + 25 * kPi);
    const auto none = [](hostsim::Model&) {};
    const Case cases[] = {
        {"valid mid-arc", none, midArc, 45, 90, 2, ""},
        {"the solver inactive", none, midArc, 45, 90, 2,
         "Assembly constraints are not active, cannot place fold.", false},
        {"rotation 90 passes", none, midArc, 90, 90, 2, ""},
        {"rotation 0 is refused", none, midArc, 0, 90, 2,
         "Fold rotation angle value out of range, valid value is [0<x<=90]"},
        {"rotation past 90 is refused", none, midArc, 90 + 2 * t, 90, 2,
         "Fold rotation angle value out of range, valid value is [0<x<=90]"},
        {"bend 180 passes", none, midArc, 45, 180, 2, ""},
        {"bend 0 is refused", none, midArc, 45, 0, 2,
         "Fold bend angle value out of range, valid value is [0<x<=180]"},
        {"radius at the thickness passes", none, midArc, 45, 90, 2, ""},
        {"radius just below the thickness less t is refused", none, midArc, 45, 90, 2 - 2 * t,
         "Fold bend radius value out of range, valid value is [x>=2]"},
        {"location 0 with a free port", none, 0, 45, 90, 2, ""},
        {"location 0 with the first port connected",
         [this](hostsim::Model& m) {
             host.ports().connect(m.stockPorts(stock)[0], m.port({0, 0, 0}, {-1, 0, 0}));
         },
         0, 45, 90, 2, "Fold cannot be placed connected to connector."},
        {"location 100 with the second port connected",
         [this](hostsim::Model& m) {
             host.ports().connect(m.stockPorts(stock)[1], m.port({150, 150, 0}, {0, 1, 0}));
         },
         100, 45, 90, 2, "Fold cannot be placed connected to connector."},
        {"a mid-point on a linear segment", none, 20, 45, 90, 2,
         "Fold cannot be placed in between linear segments"},
        {"the end of a linear segment", none, arcStart, 45, 90, 2, ""},
        {"on a fold segment", [this](hostsim::Model& m) { m.setFold(arc, true); }, midArc, 45, 90, 2,
         "Fold cannot be placed on another fold segment."},
        {"before a fold segment", [this](hostsim::Model& m) { m.setFold(arc, true); }, arcStart, 45, 90, 2,
         "Back to back fold not supported"},
        {"on a corner segment", [this](hostsim::Model& m) { m.uBend(last, 5); }, Percent(250), 45, 90, 2,
         "Fold cannot be placed on corner segment."},
        {"before a corner segment", [this](hostsim::Model& m) { m.uBend(last, 5); }, arcEnd, 45, 90, 2,
         "Fold cannot be placed connected to corner segment."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Build();
        c.model(host.model());
        host.pathCreation().setConstraintSolverActive(c.solverActive);
        Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
            PickStock(dialog, Body());
            ui.GetFoldLocation()->set_value(c.location, 0);
            ui.GetFoldRotationAngle()->set_value(c.rotation, 0);
            ui.GetBendAngle()->set_value(c.bend, 0);
            ui.GetBendRadius()->set_value(c.radius, 0);
            UString message;
            EXPECT_EQ(ui.ValidateFold(message, false), *c.message == '\0');
            EXPECT_EQ(message.str(), c.message);
            return Press::Cancel;
        });
    }
}

// The stock pick makes the fold blocks live, takes the stock's rotation as the start rotation and
// the thickness as the radius; a fold placed with OK makes the segment at the location a fold
// segment referenced by a new fold object of the values shown.
TEST_F(RouteSweptFoldTest, AFoldPlacedWithOkIsMadeOnTheSegmentAtTheLocation) {
    const int answer = Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        EXPECT_FALSE(ui.GetFoldLocation()->ask_sensitivity());
        EXPECT_FALSE(ui.okay()) << "nothing picked: refused silently";
        EXPECT_TRUE(FrameworkErrors().empty());
        PickStock(dialog, Body());
        for (UICOMP* block : std::initializer_list<UICOMP*>{
                 ui.GetFoldLocation(), ui.GetDefaultAnglesUI(), ui.GetBendRadius(),
                 ui.GetFoldStartRotationAngle(), ui.GetFoldRotationAngle(), ui.GetBendAngle()})
            EXPECT_TRUE(block->ask_sensitivity());
        EXPECT_FALSE(ui.GetLengthAdjustment()->ask_sensitivity());
        EXPECT_DOUBLE_EQ(ui.GetBendRadius()->ask_value(), 2.0);
        EXPECT_EQ(host.journal().count("Routing.RouteSweptFoldBuilder", "SetStock"), 1u);
        EXPECT_EQ(host.journal().count("Routing.RouteSweptFoldBuilder", "AskFoldPath"), 1u);
        EXPECT_TRUE(dialog.child("m_foldLocation").type(Percent(100 + 12.5 * kPi)));
        EXPECT_TRUE(dialog.child("m_foldRotationAngle").type(60));
        // (2 + 1) x pi / 2 / sin 60.
        EXPECT_NEAR(ui.GetLengthAdjustment()->ask_value(), 3.0 * kPi / 2.0 / std::sin(kPi / 3.0), 1e-9);
        EXPECT_FALSE(ui.GetLengthAdjustment()->ask_sensitivity());
        EXPECT_FALSE(ui.ask_preview_bodies().empty());
        return Press::Ok;
    });
    EXPECT_EQ(answer, -2);
    EXPECT_TRUE(host::routing().segments.at(arc).fold);
    std::vector<tag_t> folds = host::ReferencingTopObjects(arc, Routing::RouteFoldObjectClassId);
    ASSERT_EQ(folds.size(), 1u);
    const auto& values = Geom::Find<Routing::RouteFoldObject>(folds[0])->GetValues();
    EXPECT_DOUBLE_EQ(values.rotation, 30.0);
    EXPECT_DOUBLE_EQ(values.bendAngle, 90.0);
    EXPECT_DOUBLE_EQ(values.radius, 2.0);
}
