// Connected Curves through the framework: which picks it takes, the filter following the toggles
// and the application view's chain data, a pick growing into its chain, and the apply making
// routing segments of it.
#include "RoutingUI_ConnectedCurvesUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Undo.hpp"
#include "routing/CurveSegments.hpp"
#include "routing/Duplicates.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;

namespace {

// The scripted user and the framework both look the dialog up by this exact string, so the two
// uses in run() must stay the same.
constexpr const char* kConnectedCurves = "Velt::RoutingUI::ConnectedCurvesUI";

// Each test scripts a user for the dialog, opens the command through run(), and then reads the
// outcome from three places: the dialog while it is up, the host's journal of calls, and the model
// afterwards. The host member is the state shared by all steps of a test, so loops over cases that
// count calls or script failures reset it between cases.
struct ConnectedCurvesHost : ::testing::Test {
    hostsim::Host host;

    // The script is handed over first, because createCommand runs it before returning; the return
    // value is the framework's answer. The user function is captured by reference, which holds
    // since it outlives the call. The cast is to a reference, so a component of another class
    // throws std::bad_cast instead of giving the script a null dialog.
    int run(const std::function<hostsim::Press(hostsim::Dialog&, ConnectedCurvesUI&)>& user) {
        host.user().next(kConnectedCurves, [&](hostsim::Dialog& dlg) {
            return user(dlg, dynamic_cast<ConnectedCurvesUI&>(dlg.component()));
        });
        return host.framework().createCommand(kConnectedCurves);
    }
    // Asks the pick's current filter directly, with no curve involved. It therefore shows the
    // effect of the toggles alone, without the checks on ends, part and segments that an offered
    // curve also meets.
    static bool takesType(ConnectedCurvesUI& dialog, int type) {
        return SEL_test_type(dialog.GetCurveSelection()->ask_filter(), type, 0, 0);
    }
    // A line, an arc and a spline joined end to end, and a line apart from them.
    struct Chain {
        tag_t line, arc, spline, apart;
    };
    // The ends meet by construction: the line ends at (10,0,0); the arc of radius 5 about (10,5,0)
    // starts at -90 degrees, which is (10,0,0), and ends at 0 degrees, which is (15,5,0), where
    // the spline begins. The last line lies at y = 50 and touches none of them. Changing one
    // coordinate breaks the chain for the tests that expect three curves.
    Chain chain() {
        hostsim::Geometry& g = host.geometry();
        const tag_t work = host.model().workPart();
        return {g.line({0, 0, 0}, {10, 0, 0}, work), g.arc({10, 5, 0}, 5, -Math::Pi / 2, 0, {0, 0, 1}, work),
                g.spline({{15, 5, 0}, {20, 10, 0}, {25, 5, 0}}, work), g.line({0, 50, 0}, {10, 50, 0}, work)};
    }
    // The query hands back an array that the caller frees; only its length is wanted here. EXPECT
    // is used because the ASSERT macros return without a value and cannot stand in a function
    // returning int.
    int segmentsAlong(tag_t curve) {
        int count = 0;
        tag_t* segments = nullptr;
        EXPECT_EQ(ES_ROUTE_ask_curve_segments(curve, &count, &segments), 0);
        SM_free(segments);
        return count;
    }
};

TEST_F(ConnectedCurvesHost, TheFilterTakesOpenWireframeCurvesOfTheWorkPartOnly) {
    hostsim::Geometry& g = host.geometry();
    hostsim::Model& m = host.model();
    const tag_t bracket = m.part("bracket");
    // Occurrences under this component stand for curves seen through an assembly, while curves
    // made straight in the bracket stand for another part's own geometry.
    const tag_t component = m.component(bracket);
    const tag_t work = m.workPart();
    const tag_t carrier = g.line({0, 100, 0}, {10, 100, 0}, work);
    // A curve that carries segments: the one an earlier apply made them along.
    run([&](hostsim::Dialog& dlg, ConnectedCurvesUI&) {
        // The session ends with Ok because the segments along the carrier come from the commit; a
        // cancelled pick would leave it an ordinary open line and its case below would be
        // accepted.
        EXPECT_TRUE(dlg.child("m_curveSelection").pick(carrier));
        return hostsim::Press::Ok;
    });
    struct Case {
        const char* name;
        tag_t candidate;
        // The state "Component Curves" is put in before the candidate is offered, not a property
        // of the candidate.
        bool componentCurves;
        bool accepted;
    };
    // Except for the case about the toggle itself, the refused candidates are offered with
    // component curves on, so the toggle cannot be what refuses them. The closed line is 0.01
    // long, from y = 3 to y = 3.01, which shows that ends this near count as one point. The closed
    // spline repeats its first point as its last. The three open curves at the end show that the
    // type alone is no reason to refuse.
    const Case cases[] = {
        {"a curve of another part", g.line({0, 0, 0}, {1, 0, 0}, bracket), true, false},
        {"a component's curve, component curves off",
         m.occurrence(g.line({0, 0, 0}, {5, 0, 0}, bracket), component), false, false},
        {"a component's open curve, component curves on",
         m.occurrence(g.line({0, 0, 0}, {5, 0, 0}, bracket), component), true, true},
        {"a component's closed curve, examined through its prototype",
         m.occurrence(g.circle({0, 0, 0}, 5, {0, 0, 1}, bracket), component), true, false},
        {"a routing segment", m.linearPath({{0, 0, 0}, {10, 0, 0}}).segment(0), true, false},
        {"a curve that carries segments", carrier, true, false},
        {"a closed line", g.line({3, 3, 0}, {3, 3.01, 0}, work), true, false},
        {"a closed arc", g.circle({0, 0, 0}, 4, {0, 0, 1}, work), true, false},
        {"a closed spline", g.spline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {0, 0, 0}}, work), true, false},
        {"an open line", g.line({0, 0, 0}, {10, 0, 0}, work), true, true},
        {"an open arc", g.arc({0, 0, 0}, 4, 0, Math::Pi, {0, 0, 1}, work), true, true},
        {"an open spline", g.spline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, work), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog is opened for each candidate and cancelled, so neither a toggle nor an
        // accepted curve carries over into the next case.
        run([&](hostsim::Dialog& dlg, ConnectedCurvesUI&) {
            dlg.child("m_allowOccs").toggle(c.componentCurves);
            EXPECT_EQ(dlg.child("m_curveSelection").offer(c.candidate), c.accepted);
            return hostsim::Press::Cancel;
        });
    }
    // A curve whose ends the host cannot tell is not taken as open.
    const tag_t open = g.line({0, 0, 0}, {10, 0, 0}, work);
    for (const char* query : {"em28", "ES_ROUTE_ask_curve_segments"}) {
        SCOPED_TRACE(query);
        // The failure is scripted anew for each query before the dialog opens, so each of the two
        // is shown to be enough for a refusal by itself. The offer answers false; the error does
        // not surface from the command.
        host.failures().failNext(query, 3);
        run([&](hostsim::Dialog& dlg, ConnectedCurvesUI&) {
            EXPECT_FALSE(dlg.child("m_curveSelection").offer(open));
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(ConnectedCurvesHost, ItOpensWithItsCurvePickAndSettings) {
    run([&](hostsim::Dialog&, ConnectedCurvesUI& dialog) {
        EXPECT_EQ(dialog.ask_title().str(), "Connected Curves");
        EXPECT_EQ(dialog.GetCurveSelectionGroup()->ask_title().str(), "Curves");
        EXPECT_EQ(dialog.GetSettingsGroup()->ask_title().str(), "Settings");
        // Whole member lists are compared, so an added, missing or reordered block fails the test
        // as well as a wrong one.
        EXPECT_EQ(dialog.GetCurveSelectionGroup()->ask_members(),
                  (std::vector<UICOMP*>{dialog.GetCurveSelection()}));
        EXPECT_EQ(dialog.GetSettingsGroup()->ask_members(),
                  (std::vector<UICOMP*>{dialog.GetAllowLines(), dialog.GetAllowArcs(),
                                        dialog.GetAllowSplines(), dialog.GetAllowOccs()}));
        // The titles are read through the group's members and not through the getters, which ties
        // each title to its place in the group.
        std::vector<std::string> toggles;
        for (const UICOMP* toggle : dialog.GetSettingsGroup()->ask_members())
            toggles.push_back(toggle->ask_title().str());
        EXPECT_EQ(toggles, (std::vector<std::string>{"Lines", "Arcs", "Splines", "Component Curves"}));
        UICOMP_selection* pick = dialog.GetCurveSelection();
        EXPECT_EQ(pick->ask_title().str(), "Select Curves");
        EXPECT_EQ(pick->ask_label_string().str(), "Select Curves");
        EXPECT_EQ(pick->ask_icon().str(), "sectionbuilder");
        EXPECT_TRUE(pick->ask_many());
        return hostsim::Press::Cancel;
    });
}

TEST_F(ConnectedCurvesHost, TheChainGrowsOverOpenCurvesOfAnyTypeAndStopsAtClosedOnes) {
    const Chain curves = chain();
    // A circle whose ends lie on the line's start: the commit could make nothing of it.
    const tag_t circle = host.geometry().circle({-5, 0, 0}, 5, {0, 0, 1}, host.model().workPart());
    run([&](hostsim::Dialog& dlg, ConnectedCurvesUI& dialog) {
        // The switches govern what the user may pick, not what the chain reaches.
        dlg.child("m_allowArcs").toggle(false);
        // Both switches go off before the pick. The arc and spline could not be picked by hand
        // now, yet the list below must still contain them.
        dlg.child("m_allowSplines").toggle(false);
        EXPECT_TRUE(dlg.child("m_curveSelection").pick(curves.line));
        // The order matters too: the picked curve comes first and the connected ones follow as
        // they lie along the chain.
        EXPECT_EQ(dialog.GetCurveSelection()->ask_selected(),
                  (std::vector<tag_t>{curves.line, curves.arc, curves.spline}));
        return hostsim::Press::Ok;
    });
    // The commit has to follow the grown list and not the switches: the arc and the spline get a
    // segment although their types are turned off.
    for (tag_t curve : {curves.line, curves.arc, curves.spline})
        EXPECT_EQ(segmentsAlong(curve), 1) << curve;
    EXPECT_EQ(segmentsAlong(circle), 0);
}

TEST_F(ConnectedCurvesHost, AFailedChainQueryRaisesInsteadOfAddingNothing) {
    const Chain curves = chain();
    // The builder's query is made to return code 4 when the pick asks for the chain; the expected
    // exception carries that same code.
    host.failures().failNext("Routing.ConnectedCurvesBuilder.AskConnectedCurves", 4);
    try {
        run([&](hostsim::Dialog& dlg, ConnectedCurvesUI&) {
            dlg.child("m_curveSelection").pick(curves.line);
            // Should the error be swallowed, the script would go on to press Ok and apply the
            // single picked line. The missing exception and the segment count after the catch
            // would both show it.
            return hostsim::Press::Ok;
        });
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 4);
        EXPECT_EQ(e.Message(), "AskConnectedCurves failed");
    }
    EXPECT_EQ(segmentsAlong(curves.line), 0) << "nothing was applied";
}

// The toggles are tried one by one, each in a new dialog where all three start on. Turning one off
// must drop its own type, leave the other two, and be reversible.
TEST_F(ConnectedCurvesHost, ThePickTakesACurveTypeOnlyWhileItsToggleIsOn) {
    struct Case {
        const char* toggle;
        int type;
    };
    for (const Case& c : {Case{"m_allowLines", EntityType::Line}, Case{"m_allowArcs", EntityType::Arc},
                          Case{"m_allowSplines", EntityType::Spline}}) {
        SCOPED_TRACE(c.toggle);
        run([&](hostsim::Dialog& dlg, ConnectedCurvesUI& dialog) {
            EXPECT_TRUE(takesType(dialog, c.type));
            dlg.child(c.toggle).toggle(false);
            EXPECT_FALSE(takesType(dialog, c.type));
            for (int other : {EntityType::Line, EntityType::Arc, EntityType::Spline}) {
                if (other != c.type) {
                    EXPECT_TRUE(takesType(dialog, other)) << other;
                }
            }
            dlg.child(c.toggle).toggle(true);
            EXPECT_TRUE(takesType(dialog, c.type));
            // Asked while all three toggles are on, so the refusal of points does not depend on a
            // toggle being off.
            EXPECT_FALSE(takesType(dialog, EntityType::Point));
            EXPECT_EQ(dialog.GetCurveSelection()->ask_scope(), 3);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(ConnectedCurvesHost, TheChainDataSetsTheTogglesAndTheFilterAtSetUp) {
    // The data is set before the dialog opens because the toggles take it at set-up. The values
    // alternate, so swapping two neighbouring settings would show in the checks.
    host.appView().setChainData(false, true, false, true);
    run([&](hostsim::Dialog&, ConnectedCurvesUI& dialog) {
        EXPECT_FALSE(dialog.GetAllowLines()->ask_value());
        EXPECT_TRUE(dialog.GetAllowArcs()->ask_value());
        EXPECT_FALSE(dialog.GetAllowSplines()->ask_value());
        EXPECT_TRUE(dialog.GetAllowOccs()->ask_value());
        // Toggles and filter are checked separately: a set-up that wrote the toggle values without
        // updating the filter would pass the four checks above and fail here.
        EXPECT_FALSE(takesType(dialog, EntityType::Line)) << "the filter agrees with the toggles shown";
        EXPECT_TRUE(takesType(dialog, EntityType::Arc));
        EXPECT_FALSE(takesType(dialog, EntityType::Spline));
        return hostsim::Press::Cancel;
    });
}

// Each case breaks one step of the set-up. The error must leave the framework with its code,
// message and source stem, and no dialog may stay open behind it.
TEST_F(ConnectedCurvesHost, SetUpFailuresRaise) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Failures&)> script;
        int code;
        const char* message;
        int line; // 0: any
    };
    // In the first case the host call yields nothing and the dialog raises its own code, 1525021.
    // In the other two the host's codes, 5 and 8, are passed on unchanged. The first case also
    // fixes the reported source line at 123, so that number has to move when the raising statement
    // does.
    const Case cases[] = {
        {"no application view", [](hostsim::Failures& f) { f.emptyNext("ROUTE_ask_current_app_view"); },
         1525021, "Application view is not loaded!", 123},
        {"builder creation",
         [](hostsim::Failures& f) { f.failNext("Routing.RouteManager.CreateConnectedCurvesBuilder", 5); }, 5,
         "Create ConnectedCurvesBuilder failed", 0},
        {"chain data", [](hostsim::Failures& f) { f.failNext("ROUTE_ask_app_view_chain_data", 8); }, 8,
         "ROUTE_ask_app_view_chain_data failed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(host.failures());
        // The command is opened directly and not through run(), since the script has nothing to
        // do: it would answer Ok if the dialog came up, and the failure after createCommand would
        // then report the missing error.
        host.user().on(kConnectedCurves, [](hostsim::Dialog&) { return hostsim::Press::Ok; });
        try {
            host.framework().createCommand(kConnectedCurves);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.Stem(), "RoutingUI_ConnectedCurvesUI");
            if (c.line != 0) {
                EXPECT_EQ(e.Line(), c.line);
            }
        }
        // Checked after the catch, so it also covers a dialog registered before the step that
        // failed.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        host.reset();
    }
}

// Besides the resulting list, the number of chain queries is checked, which tells a single query
// for the whole pick from one query per curve.
TEST_F(ConnectedCurvesHost, APickOfOneOrSeveralCurvesAddsTheCurvesConnectedToThem) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Dialog&, const Chain&)> act;
        // Pointers to members are used because the table is built before the curves exist; each
        // case makes a new chain and looks its tags up then.
        std::vector<tag_t Chain::*> listed;
        std::size_t asks;
    };
    // When spline and separate line are picked together, one query serves both: the picks come
    // first in the order given, then the arc and line reached from the spline. With two separate
    // picks there are two queries, and the first chain keeps its place ahead of the new curve.
    // Removing a curve asks nothing, so that case stays at one.
    const Case cases[] = {
        {"one picked",
         [](hostsim::Dialog& s, const Chain& c) { s.pick(c.line); },
         {&Chain::line, &Chain::arc, &Chain::spline},
         1},
        {"several picked",
         [](hostsim::Dialog& s, const Chain& c) {
             s.pickSeveral({c.spline, c.apart});
         },
         {&Chain::spline, &Chain::apart, &Chain::arc, &Chain::line},
         1},
        {"a second pick keeps the chain of the first",
         [](hostsim::Dialog& s, const Chain& c) {
             s.pick(c.line);
             s.pick(c.apart);
         },
         {&Chain::line, &Chain::arc, &Chain::spline, &Chain::apart},
         2},
        {"one removed again",
         [](hostsim::Dialog& s, const Chain& c) {
             s.pick(c.apart);
             s.deselect(c.apart);
         },
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chain curves = chain();
        run([&](hostsim::Dialog& dlg, ConnectedCurvesUI& dialog) {
            hostsim::Dialog selection = dlg.child("m_curveSelection");
            c.act(selection, curves);
            std::vector<tag_t> expected;
            for (auto member : c.listed)
                expected.push_back(curves.*member);
            EXPECT_EQ(dialog.GetCurveSelection()->ask_selected(), expected);
            return hostsim::Press::Cancel;
        });
        // Exact because the journal is cleared by the reset that ends each case; without it the
        // counts would add up from case to case.
        EXPECT_EQ(host.journal().count("Routing.ConnectedCurvesBuilder", "AskConnectedCurves"), c.asks);
        host.reset();
    }
}

TEST_F(ConnectedCurvesHost, ApplyMakesSegmentsAlongThePickedChainUndoably) {
    const Chain curves = chain();
    host.views().work(); // the view the picks are made in is no part of the model
    // Taken after the curves and the work view exist, and just before the undo mark, so the
    // comparison at the end covers what the command alone did.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "chain");
    run([&](hostsim::Dialog& dlg, ConnectedCurvesUI&) {
        // The arc is the middle of the chain, so the chain has to grow in both directions from the
        // pick to reach the line and the spline.
        dlg.child("m_curveSelection").pick(curves.arc);
        return hostsim::Press::Ok;
    });
    // All three segments come from a single commit, not one commit per curve.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    for (tag_t curve : {curves.line, curves.arc, curves.spline})
        EXPECT_EQ(segmentsAlong(curve), 1) << curve;
    EXPECT_EQ(segmentsAlong(curves.apart), 0);
    int count = 0;
    tag_t* made = nullptr;
    // An assertion is needed here, as the next line reads the first element of the returned array.
    // The tag is copied out before the array is freed.
    ASSERT_EQ(ES_ROUTE_ask_curve_segments(curves.arc, &count, &made), 0);
    const tag_t arcSegment = made[0];
    SM_free(made);
    tag_t ends[2] = {};
    ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(arcSegment, ends), 0);
    // The arc's segment meets the line's at one end and the spline's at the other, so each control
    // point carries two segments. Segments built with separate end points would give one.
    for (tag_t end : ends)
        EXPECT_EQ(Geom::Find<ROUTE_control_point>(end)->AskSegments().size(), 2u)
            << "chain ends share a point";
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

TEST_F(ConnectedCurvesHost, AComponentsCurveBecomesASegmentOfTheWorkPartWhereTheComponentPlacesIt) {
    const tag_t bracket = host.model().part("bracket");
    Math::Transform placement;
    // The component is shifted by 100 in z, so a segment made from the curve in the bracket's own
    // coordinates would lie at z = 0 and be told apart.
    placement.translation = {0, 0, 100};
    const tag_t component = host.model().component(bracket, NULL_TAG, placement);
    const tag_t first =
        host.model().occurrence(host.geometry().line({0, 0, 0}, {10, 0, 0}, bracket), component);
    // Starts where the first line ends, at (10,0,0) in the bracket. The chain query has to find
    // this neighbour as an occurrence too, not as the bracket's own curve.
    const tag_t second =
        host.model().occurrence(host.geometry().line({10, 0, 0}, {10, 10, 0}, bracket), component);
    run([&](hostsim::Dialog& dlg, ConnectedCurvesUI& dialog) {
        // Comes before the pick, because a component's curve is refused while this toggle is off.
        dlg.child("m_allowOccs").toggle(true);
        EXPECT_TRUE(dlg.child("m_curveSelection").pick(first));
        EXPECT_EQ(dialog.GetCurveSelection()->ask_selected(), (std::vector<tag_t>{first, second}));
        return hostsim::Press::Ok;
    });
    int count = 0;
    tag_t* segments = nullptr;
    ASSERT_EQ(ROUTE_ask_part_segs(NULL_TAG, &count, &segments), 0);
    // Stops the test unless there are two segments, since the second element is read next.
    ASSERT_EQ(count, 2);
    tag_t ends[2] = {};
    ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(segments[1], ends), 0);
    SM_free(segments);
    // The second segment starts at the corner. The bracket's (10,0,0) moved by (0,0,100) gives
    // (10,0,100), and the two segments share that control point, as the count of 2 at the end
    // confirms.
    const Point3 corner = Geom::Find<ROUTE_control_point>(ends[0])->GetPosition();
    EXPECT_NEAR(Math::Distance(corner, {10, 0, 100}), 0.0, 1e-9);
    EXPECT_EQ(Geom::Find<ROUTE_control_point>(ends[0])->AskSegments().size(), 2u);
}

} // namespace
