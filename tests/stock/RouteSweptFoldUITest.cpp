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

#include <algorithm>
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
    std::vector<std::string> ErrorsShown() {
        std::vector<std::string> texts;
        for (const auto& message : host.messages().all())
            if (message.kind == "block error")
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
        // Run once the stock is picked, before the check.
        std::function<void(RouteSweptFoldUI&)> after = {};
        bool pick = true;
        // A fold segment without stock opened for editing.
        bool editBare = false;
    };
    const double t = host::routing().lengthTolerance;
    const double midArc = Percent(100 + 12.5 * kPi);
    const double arcStart = Percent(100);
    const double arcEnd = Percent(100 + 25 * kPi);
    const auto none = [](hostsim::Model&) {};
    const char* noStock = "No Stock Selected for fold placement.";
    const char* noSegment = "No segment selected for fold placement.";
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
        {"no stock picked", none, midArc, 45, 90, 2, noStock, true, {}, false},
        {"the host refuses the stock", none, midArc, 45, 90, 2, "Stock is not valid for fold placement.",
         true,
         [this](RouteSweptFoldUI&) { host.failures().emptyNext("Routing::IsStockValidForFoldPlacement"); }},
        {"editing a fold segment without stock", none, midArc, 45, 90, 2, noStock, true, {}, false, true},
        {"the location's path let go", none, midArc, 45, 90, 2, noSegment, true,
         [](RouteSweptFoldUI& ui) { ui.GetFoldLocation()->SetPath(NULL_TAG); }},
        {"the location past the stock's end", none, 110, 45, 90, 2,
         "Fold percentage location value out of range, valid value is [0<=x<=100]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Build();
        c.model(host.model());
        host.pathCreation().setConstraintSolverActive(c.solverActive);
        std::set<tag_t> edited;
        if (c.editBare) {
            const auto bare = host.model().linearPath({{0, 300, 0}, {100, 300, 0}});
            host.model().fold(bare.segment(0), 0, 90, 0, 2);
            edited.insert(bare.segment(0));
        }
        Run(
            [&](Dialog& dialog, RouteSweptFoldUI& ui) {
                if (c.pick)
                    PickStock(dialog, Body());
                ui.GetFoldLocation()->set_value(c.location, 0);
                ui.GetFoldRotationAngle()->set_value(c.rotation, 0);
                ui.GetBendAngle()->set_value(c.bend, 0);
                ui.GetBendRadius()->set_value(c.radius, 0);
                if (c.after)
                    c.after(ui);
                UString message;
                EXPECT_EQ(ui.ValidateFold(message, false), *c.message == '\0');
                EXPECT_EQ(message.str(), c.message);
                return Press::Cancel;
            },
            c.editBare ? &edited : nullptr);
    }
}

// The stock pick makes the fold blocks live, takes the stock's rotation as the start rotation and
// the thickness as the radius; a fold placed with OK makes the segment at the location a fold
// segment referenced by a new fold object of the values shown.
TEST_F(RouteSweptFoldTest, AFoldPlacedWithOkIsMadeOnTheSegmentAtTheLocation) {
    const int answer = Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        EXPECT_FALSE(ui.GetFoldLocation()->ask_sensitivity());
        EXPECT_FALSE(ui.okay()) << "nothing picked: refused silently";
        EXPECT_TRUE(ErrorsShown().empty());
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

// The fixed-segment arrow follows the location: reversed and locked at 0 %, not reversed and
// locked at 100 %, free in between.
TEST_F(RouteSweptFoldTest, TheFixedSegmentArrowIsLockedAtTheStockEnds) {
    struct Case {
        double location;
        bool flipped, sensitive;
    };
    const Case cases[] = {{0, true, false}, {50, false, true}, {100, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
            PickStock(dialog, Body());
            EXPECT_TRUE(dialog.child("m_foldLocation").type(c.location));
            EXPECT_EQ(ui.GetReverseFixedSegment()->ask_flipped(), c.flipped);
            EXPECT_EQ(ui.GetReverseFixedSegment()->ask_sensitivity(), c.sensitive);
            EXPECT_TRUE(ErrorsShown().empty());
            return Press::Cancel;
        });
    }
}

// The application view's fold types follow "Custom": one of them sets and locks both angles, a
// rotation of 90 also locks the reverse rotation arrow and hides its handle; "Custom" chosen again
// unlocks the angles and keeps their values.
TEST_F(RouteSweptFoldTest, FoldTypesSetTheAnglesAndCustomUnlocksThem) {
    host.appView().setFoldTypes({{90, 45}, {30, 120}});
    Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        const std::vector<UString> options = ui.GetDefaultAnglesUI()->ask_options();
        EXPECT_EQ(options.size(), 3u);
        if (options.size() == 3u) {
            EXPECT_EQ(options[0].str(), "Custom") << "the translation key shown";
            EXPECT_EQ(options[1].str(), "Rotation = 90.000000, Bend = 45.000000");
        }
        EXPECT_EQ(ui.GetNumFoldTypeRA(), 2);
        EXPECT_DOUBLE_EQ(ui.GetFoldTypeBAValue(1), 120);
        PickStock(dialog, Body());
        EXPECT_TRUE(dialog.child("m_foldLocation").type(50));
        dialog.child("m_defaultAnglesUI").choose(1);
        EXPECT_DOUBLE_EQ(ui.GetFoldRotationAngle()->ask_value(), 90);
        EXPECT_DOUBLE_EQ(ui.GetBendAngle()->ask_value(), 45);
        EXPECT_FALSE(ui.GetFoldRotationAngle()->ask_sensitivity());
        EXPECT_FALSE(ui.GetBendAngle()->ask_sensitivity());
        EXPECT_FALSE(ui.GetReverseFoldRotationAngle()->ask_sensitivity());
        EXPECT_FALSE(ui.GetReverseFoldRotationAngle()->GetWithHandle());
        EXPECT_FALSE(ui.GetReverseFoldRotationAngle()->ask_handle_visibility(0));
        dialog.child("m_defaultAnglesUI").choose(0);
        EXPECT_TRUE(ui.GetFoldRotationAngle()->ask_sensitivity());
        EXPECT_TRUE(ui.GetBendAngle()->ask_sensitivity());
        EXPECT_DOUBLE_EQ(ui.GetFoldRotationAngle()->ask_value(), 90);
        EXPECT_DOUBLE_EQ(ui.GetBendAngle()->ask_value(), 45);
        return Press::Cancel;
    });
    EXPECT_TRUE(ErrorsShown().empty());
}

// The handles on the frame at the stock's start (the line along X, up Z): the fixed-segment arrow
// against the path, the bend and rotation arrows and the two angle references turned by the two
// reverse flags, and the whole turned about the path by the start rotation.
TEST_F(RouteSweptFoldTest, TheHandlesStandOnTheFoldFrameAsTheFlagsTurnIt) {
    struct Case {
        bool bendReversed, rotationReversed;
        double startRotation;
        Math::Vector3 bendArrow, rotationArrow, rotationReference, bendReference;
    };
    const Case cases[] = {
        {false, false, 0, {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}},
        {true, false, 0, {0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        {false, true, 0, {0, 0, -1}, {0, -1, 0}, {0, 0, 1}, {0, -1, 0}},
        {true, true, 0, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}, {0, 1, 0}},
        // Turned a quarter about -X: Y to -Z, -Z to -Y.
        {false, false, 90, {0, -1, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, 1}},
    };
    const auto near = [](const Math::Vector3& a, const Math::Vector3& b) { return Math::Norm(a - b) < 1e-9; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bendReversed) + std::to_string(c.rotationReversed) +
                     std::to_string(c.startRotation));
        Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
            PickStock(dialog, Body());
            EXPECT_TRUE(dialog.child("m_foldLocation").type(0));
            ui.GetReverseBendAngle()->set_flipped(c.bendReversed);
            ui.GetReverseFoldRotationAngle()->set_flipped(c.rotationReversed);
            ui.GetFoldStartRotationAngle()->set_value(c.startRotation, 0);
            ui.PlaceFoldHandles();
            EXPECT_TRUE(near(ui.GetReverseFixedSegment()->ask_direction(), {-1, 0, 0}));
            EXPECT_TRUE(near(ui.GetReverseBendAngle()->ask_direction(), c.bendArrow));
            EXPECT_TRUE(near(ui.GetReverseFoldRotationAngle()->ask_direction(), c.rotationArrow));
            EXPECT_TRUE(ui.GetReverseFoldRotationAngle()->ask_sensitivity());
            EXPECT_TRUE(near(ui.GetFoldRotationAngle()->ask_axis(), {-1, 0, 0}));
            EXPECT_TRUE(near(ui.GetFoldRotationAngle()->ask_reference(), c.rotationReference));
            EXPECT_TRUE(near(ui.GetBendAngle()->ask_reference(), c.bendReference));
            EXPECT_DOUBLE_EQ(ui.GetFoldRotationAngle()->ask_handle_value(), 40) << "the stock's width";
            EXPECT_LT(Math::Distance(ui.GetRouteSweptFoldBuilder()->GetFoldOrigin(), {0, 0, 0}), 1e-9);
            return Press::Cancel;
        });
    }
}

// The stock filter: a stock transition, the object already held and a stock whose segments the
// host cannot give are refused; another body of the same stock is taken.
TEST_F(RouteSweptFoldTest, TheStockFilterRefusesTransitionsTheHeldObjectAndStockWithoutSegments) {
    const auto other = host.model().linearPath({{0, 300, 0}, {100, 300, 0}});
    auto* transition = host::LayStock(
        new Routing::StockTransition(host.model().workPart(), ROUTE_cross_section::Rectangle(40, 10)),
        {other.segment(0)});
    const tag_t transitionBody = transition->GetBodies()[0];
    Run([&](Dialog& dialog, RouteSweptFoldUI&) {
        Dialog pick = dialog.child("m_stockSelection");
        EXPECT_FALSE(pick.offer(transitionBody));
        host.failures().failNext("ROUTE_stock_ask_segments", 5);
        EXPECT_FALSE(pick.offer(Body())) << "no segments";
        PickStock(dialog, Body());
        EXPECT_FALSE(pick.offer(Body())) << "held already";
        EXPECT_TRUE(pick.offer(host.model().stockBodies(stock)[1]));
        return Press::Cancel;
    });
}

// A stock that is not rectangular is shown the host's reason and taken out of the pick, the
// builder keeping no stock; a stock the builder finds no fold path on is told so.
TEST_F(RouteSweptFoldTest, AStockTheFoldCannotGoOnIsRefusedWithItsReason) {
    const auto other = host.model().linearPath({{0, 300, 0}, {100, 300, 0}});
    const tag_t round = host.model().stock({other.segment(0)});
    Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        EXPECT_TRUE(dialog.child("m_stockSelection").pick(host.model().stockBodies(round)[0]));
        EXPECT_EQ(ErrorsShown(), std::vector<std::string>{"Fold can only be placed on rectangular stock."});
        EXPECT_EQ(ui.GetStockSelection()->ask_count(), 0);
        EXPECT_EQ(ui.GetRouteSweptFoldBuilder()->GetStock(), NULL_TAG);
        EXPECT_EQ(host.journal().count("Routing.RouteSweptFoldBuilder", "SetStock"), 0u);
        host.failures().failNext("Routing.RouteSweptFoldBuilder.AskFoldPath", 3);
        PickStock(dialog, Body());
        EXPECT_EQ(ErrorsShown().back(),
                  "No segment selected for placement of fold. Fold will not be created.");
        EXPECT_FALSE(ui.GetFoldLocation()->ask_sensitivity());
        return Press::Cancel;
    });
}

// Editing a fold: its values come from the fold object (a negative stored rotation reverses the
// rotation arrow), the stock and location stay locked, and OK writes the values back.
TEST_F(RouteSweptFoldTest, EditingAFoldLoadsItsValuesAndOkWritesThemBack) {
    const tag_t fold = host.model().fold(arc, -30, 120, 15, 3);
    std::set<tag_t> preselected{arc};
    const int answer = Run(
        [&](Dialog& dialog, RouteSweptFoldUI& ui) {
            EXPECT_TRUE(preselected.empty()) << "the set is emptied";
            EXPECT_EQ(ui.GetRouteSweptFoldBuilder()->GetEditFoldSeg(), arc);
            EXPECT_DOUBLE_EQ(ui.GetFoldRotationAngle()->ask_value(), 60);
            EXPECT_TRUE(ui.GetReverseFoldRotationAngle()->ask_flipped());
            EXPECT_DOUBLE_EQ(ui.GetBendAngle()->ask_value(), 120);
            EXPECT_DOUBLE_EQ(ui.GetFoldStartRotationAngle()->ask_value(), 15);
            EXPECT_DOUBLE_EQ(ui.GetBendRadius()->ask_value(), 3);
            EXPECT_EQ(ui.GetDefaultAnglesUI()->ask_value(), 0);
            EXPECT_FALSE(ui.GetStockSelection()->ask_sensitivity());
            EXPECT_FALSE(ui.GetFoldLocation()->ask_sensitivity());
            EXPECT_FALSE(ui.GetReverseFixedSegment()->ask_sensitivity());
            EXPECT_TRUE(ui.GetBendAngle()->ask_sensitivity());
            EXPECT_TRUE(dialog.child("m_bendAngle").type(100));
            return Press::Ok;
        },
        &preselected);
    EXPECT_EQ(answer, -2);
    const auto& values = Geom::Find<Routing::RouteFoldObject>(fold)->GetValues();
    EXPECT_DOUBLE_EQ(values.rotation, -30);
    EXPECT_DOUBLE_EQ(values.bendAngle, 100);
    EXPECT_EQ(host::ReferencingTopObjects(arc, Routing::RouteFoldObjectClassId).size(), 1u) << "no new fold";
}

// A fold segment that carries no stock cannot be edited: the dialog says so and leaves every
// block locked, and OK refuses.
TEST_F(RouteSweptFoldTest, AFoldSegmentWithoutStockCannotBeEdited) {
    const auto bare = host.model().linearPath({{0, 300, 0}, {100, 300, 0}});
    host.model().fold(bare.segment(0), 0, 90, 0, 2);
    std::set<tag_t> preselected{bare.segment(0)};
    Run(
        [&](Dialog&, RouteSweptFoldUI& ui) {
            EXPECT_EQ(ErrorsShown(),
                      std::vector<std::string>{"Fold segment without stock can not be edited."});
            EXPECT_FALSE(ui.GetStockSelection()->ask_sensitivity());
            EXPECT_FALSE(ui.GetBendAngle()->ask_sensitivity());
            EXPECT_FALSE(ui.okay());
            return Press::Cancel;
        },
        &preselected);
    // The referencing list of a failed look-up is not needed: the fold loads nothing and leaks
    // nothing.
    host.failures().failNext("OM_ask_referencing_top_objects", 4);
    std::set<tag_t> edited{arc};
    host.model().fold(arc, 10, 90, 0, 2);
    Run(
        [&](Dialog&, RouteSweptFoldUI& ui) {
            EXPECT_DOUBLE_EQ(ui.GetBendAngle()->ask_value(), 90);
            return Press::Cancel;
        },
        &edited);
}

// A refused creation raises with the host's status, inserting or editing.
TEST_F(RouteSweptFoldTest, ARefusedCreationRaisesCreateFailed) {
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "inserting");
        host.failures().failNext("Routing.RouteManager.CreateRouteSweptFoldBuilder", 12);
        std::set<tag_t> preselected{arc};
        try {
            host.framework().createCommand(kFold, editing ? &preselected : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_RouteSweptFoldUI");
            EXPECT_EQ(e.Line(), editing ? 131 : 120);
            EXPECT_EQ(e.Code(), 12);
            EXPECT_EQ(e.Message(), "Create RouteSweptFoldBuilder failed");
        }
    }
}

// The arc length of a curve between its limits; a failing measure reaches the caller with the
// evaluator freed (the end of the test finds no host memory left).
TEST_F(RouteSweptFoldTest, CurveLengthIsMeasuredBetweenTheLimitsAndFreesItsEvaluator) {
    Run([&](Dialog&, RouteSweptFoldUI& ui) {
        EXPECT_NEAR(ui.GetCurveLength(arc), 25 * kPi, 1e-9);
        host.failures().raiseNext("ev_crv_length", 9, "no length");
        EXPECT_THROW(ui.GetCurveLength(arc), Error::Exception);
        return Press::Cancel;
    });
}

// The dialog's own texts go through translation, the rules' texts are shown as they stand.
TEST_F(RouteSweptFoldTest, TheDialogsOwnTextsAreTranslatedAndTheRulesTextsAreNot) {
    host.appView().setFoldTypes({{45, 90}});
    host.pathCreation().setConstraintSolverActive(false);
    Run([&](Dialog& dialog, RouteSweptFoldUI&) {
        PickStock(dialog, Body());
        return Press::Cancel;
    });
    const auto& translated = host.messages().translated();
    for (const char* text : {"##09Custom", "Rotation = %f, Bend = %f"})
        EXPECT_NE(std::find(translated.begin(), translated.end(), text), translated.end()) << text;
    EXPECT_EQ(std::find(translated.begin(), translated.end(),
                        "Assembly constraints are not active, cannot place fold."),
              translated.end());
    EXPECT_EQ(ErrorsShown(),
              std::vector<std::string>{"Assembly constraints are not active, cannot place fold."});
}

// The stock itself, which the pick's filter offers beside its bodies, is taken as a body is.
TEST_F(RouteSweptFoldTest, TheStockItselfIsTakenAsItsBodiesAre) {
    Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        EXPECT_TRUE(dialog.child("m_stockSelection").pick(stock));
        EXPECT_EQ(ui.GetRouteSweptFoldBuilder()->GetStock(), stock);
        EXPECT_TRUE(ui.GetFoldLocation()->ask_sensitivity());
        return Press::Cancel;
    });
}

// A preselected object that is no fold segment opens the dialog to insert a fold: the object is
// let go, nothing is said, and the stock pick is open and empty.
TEST_F(RouteSweptFoldTest, APreselectedObjectThatIsNoFoldSegmentOpensTheInsertMode) {
    std::set<tag_t> preselected{path.segment(0)};
    Run(
        [&](Dialog& dialog, RouteSweptFoldUI& ui) {
            EXPECT_TRUE(preselected.empty());
            EXPECT_EQ(ui.GetRouteSweptFoldBuilder()->GetEditFoldSeg(), NULL_TAG);
            EXPECT_EQ(ui.GetRouteSweptFoldBuilder()->GetStock(), NULL_TAG);
            EXPECT_TRUE(ErrorsShown().empty());
            EXPECT_TRUE(ui.GetStockSelection()->ask_sensitivity());
            EXPECT_EQ(ui.GetStockSelection()->ask_count(), 0);
            EXPECT_FALSE(ui.GetFoldLocation()->ask_sensitivity());
            PickStock(dialog, Body());
            EXPECT_TRUE(ui.GetFoldLocation()->ask_sensitivity());
            return Press::Cancel;
        },
        &preselected);
    EXPECT_FALSE(host::routing().segments.at(path.segment(0)).fold);
}

// Apply places the fold and lets the location's path go, the dialog noting that it did.
TEST_F(RouteSweptFoldTest, ApplyPlacesTheFoldAndLetsTheLocationsPathGo) {
    Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        PickStock(dialog, Body());
        EXPECT_TRUE(dialog.child("m_foldLocation").type(Percent(100 + 12.5 * kPi)));
        EXPECT_NE(ui.GetFoldLocation()->GetPath(), NULL_TAG);
        EXPECT_FALSE(ui.GetIsPathSetToNull());
        dialog.apply();
        EXPECT_EQ(ui.GetFoldLocation()->GetPath(), NULL_TAG);
        EXPECT_TRUE(ui.GetIsPathSetToNull());
        EXPECT_TRUE(host::routing().segments.at(arc).fold);
        return Press::Cancel;
    });
}

// A rotation, bend angle or radius typed out of its range rebuilds nothing: the fold frame, the
// handles and the length adjustment stay as they were and no new preview comes; a radius below
// the thickness takes the old preview away.
TEST_F(RouteSweptFoldTest, AValueTypedOutOfItsRangeRebuildsNothing) {
    struct Case {
        const char* block;
        double value;
        bool previewKept;
    };
    const Case cases[] = {
        {"m_foldRotationAngle", 95, true}, {"m_foldRotationAngle", 0, true}, {"m_bendAngle", 190, true},
        {"m_bendAngle", 0, true},          {"m_bendRadius", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + std::to_string(c.value));
        Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
            PickStock(dialog, Body());
            EXPECT_TRUE(dialog.child("m_foldLocation").type(Percent(100 + 12.5 * kPi)));
            const std::vector<tag_t> preview = ui.ask_preview_bodies();
            EXPECT_FALSE(preview.empty());
            const double adjustment = ui.GetLengthAdjustment()->ask_value();
            const Math::Point3 origin = ui.GetRouteSweptFoldBuilder()->GetFoldOrigin();
            const Math::Vector3 bendArrow = ui.GetReverseBendAngle()->ask_direction();
            const std::size_t shown = ErrorsShown().size();
            EXPECT_TRUE(dialog.child(c.block).type(c.value));
            const auto* typed = dynamic_cast<UICOMP_dim*>(&dialog.child(c.block).component());
            EXPECT_DOUBLE_EQ(typed ? typed->ask_value() : -1.0, c.value);
            EXPECT_EQ(ui.ask_preview_bodies(), c.previewKept ? preview : std::vector<tag_t>{});
            EXPECT_DOUBLE_EQ(ui.GetLengthAdjustment()->ask_value(), adjustment);
            EXPECT_LT(Math::Distance(ui.GetRouteSweptFoldBuilder()->GetFoldOrigin(), origin), 1e-12);
            EXPECT_LT(Math::Norm(ui.GetReverseBendAngle()->ask_direction() - bendArrow), 1e-12);
            EXPECT_EQ(ErrorsShown().size(), shown);
            return Press::Cancel;
        });
    }
}

// A fold frame the host cannot find at the location leaves the frame and the handles where they
// were (the segments asked for are freed: the end of the test finds no host memory left).
TEST_F(RouteSweptFoldTest, AFrameNotFoundLeavesTheHandlesWhereTheyWere) {
    Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
        PickStock(dialog, Body());
        EXPECT_TRUE(dialog.child("m_foldLocation").type(0));
        const Math::Vector3 fixedArrow = ui.GetReverseFixedSegment()->ask_direction();
        ui.GetFoldLocation()->set_value(Percent(100 + 12.5 * kPi), 0);
        host.failures().failNext("ROUTE_FindXformOrientationOnSegment", 7);
        ui.PlaceFoldHandles();
        EXPECT_LT(Math::Distance(ui.GetRouteSweptFoldBuilder()->GetFoldOrigin(), {0, 0, 0}), 1e-12);
        EXPECT_LT(Math::Norm(ui.GetReverseFixedSegment()->ask_direction() - fixedArrow), 1e-12);
        ui.PlaceFoldHandles();
        EXPECT_GT(Math::Distance(ui.GetRouteSweptFoldBuilder()->GetFoldOrigin(), {0, 0, 0}), 1.0)
            << "found once the host answers";
        return Press::Cancel;
    });
}

// Blocks changed in one update are each heard, in the dialog's order: the later block of each
// pair reacts as it does alone.
TEST_F(RouteSweptFoldTest, BlocksChangedInOneUpdateAreEachHeard) {
    host.appView().setFoldTypes({{30, 120}});
    struct Case {
        const char* name;
        std::function<void(Dialog&)> first, second;
        std::function<void(RouteSweptFoldUI&)> expect;
    };
    const auto chooseFoldType = [](Dialog& dialog) { dialog.child("m_defaultAnglesUI").choose(1); };
    const auto foldTypeTaken = [](RouteSweptFoldUI& ui) {
        EXPECT_DOUBLE_EQ(ui.GetFoldRotationAngle()->ask_value(), 30);
        EXPECT_DOUBLE_EQ(ui.GetBendAngle()->ask_value(), 120);
        EXPECT_FALSE(ui.GetFoldRotationAngle()->ask_sensitivity());
        EXPECT_FALSE(ui.GetBendAngle()->ask_sensitivity());
    };
    const Case cases[] = {
        {"the location at 0 % and a fold type",
         [](Dialog& dialog) { EXPECT_TRUE(dialog.child("m_foldLocation").type(0)); }, chooseFoldType,
         [&](RouteSweptFoldUI& ui) {
             EXPECT_TRUE(ui.GetReverseFixedSegment()->ask_flipped());
             EXPECT_FALSE(ui.GetReverseFixedSegment()->ask_sensitivity());
             foldTypeTaken(ui);
         }},
        {"the fixed-segment arrow and a fold type",
         [](Dialog& dialog) { dialog.child("m_reverseFixedSegment").flip(); }, chooseFoldType, foldTypeTaken},
        // A rotation at the top of its range is valid but not handled; the bend angle is, and
        // the length adjustment follows it.
        {"a rotation at the top of its range and a bend angle",
         [](Dialog& dialog) {
             EXPECT_TRUE(dialog.child("m_foldRotationAngle").type(90 + host::routing().lengthTolerance));
         },
         [](Dialog& dialog) { EXPECT_TRUE(dialog.child("m_bendAngle").type(100)); },
         [&](RouteSweptFoldUI& ui) {
             // (2 + 1) x the bend in radians / sin of the rotation.
             EXPECT_NEAR(ui.GetLengthAdjustment()->ask_value(), 3.0 * kPi * 100.0 / 180.0, 1e-6);
         }},
        // A bend at the top of its range is valid but not handled; the reverse bend arrow is, and
        // the length adjustment follows the bend.
        {"a bend at the top of its range and the reverse bend arrow",
         [](Dialog& dialog) {
             EXPECT_TRUE(dialog.child("m_bendAngle").type(180 + host::routing().lengthTolerance));
         },
         [](Dialog& dialog) { dialog.child("m_reverseBendAngle").flip(); },
         [&](RouteSweptFoldUI& ui) {
             const double bend = (180 + host::routing().lengthTolerance) * kPi / 180.0;
             const double rotation = ui.GetFoldRotationAngle()->ask_value() * kPi / 180.0;
             EXPECT_NEAR(ui.GetLengthAdjustment()->ask_value(), 3.0 * bend / std::sin(rotation), 1e-6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](Dialog& dialog, RouteSweptFoldUI& ui) {
            PickStock(dialog, Body());
            EXPECT_TRUE(dialog.child("m_foldLocation").type(Percent(100 + 12.5 * kPi)));
            const std::size_t updates = host.framework().updateResults(&ui).size();
            host.framework().together([&] {
                c.first(dialog);
                c.second(dialog);
            });
            EXPECT_EQ(host.framework().updateResults(&ui).size(), updates + 1) << "one update";
            c.expect(ui);
            return Press::Cancel;
        });
    }
}
