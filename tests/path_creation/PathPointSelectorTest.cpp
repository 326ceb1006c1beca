// The point selector "Specify Point" as a child block of a small dialog on a linear path builder:
// its configuration, the modes the path's state allows in the list and the popup, each
// point-entry mode end to end, its pick filter, the eccentric parent segment, focus changes and
// what cascade_destroy leaves behind.
#include "PathCreationTestDialogs.hpp"
#include "control/hostsim.hpp"
#include "fixtures/LinearPathFixtures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathCreation.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Math::Point3;

namespace {

// Shared state of the tests: a simulated host, the path builder that SetUp takes from it, and the
// selector, which run() fills in while its dialog is open. Scripts use selector inside run(); once
// run() has returned the pointer is null again. A test may place points before run() to give the
// path a starting state, or inside it through the selector's own blocks.
struct Selector : ::testing::Test {
    hostsim::Host host;
    // The dialog and the helpers below work on this pointer, so a test that resets the host or
    // changes the work part has to fetch a builder again before it calls run().
    Routing::LinearPathBuilder* builder = nullptr;
    JAM::LinearPathBuilderInterface* lpb =
        JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
    PathPointSelector* selector = nullptr;

    void SetUp() override { builder = host.pathCreation().builder(); }

    // The dialog on the builder; the script gets the selector's view, then the dialog is cancelled.
    void run(const std::function<void(hostsim::Dialog&)>& script) {
        // The handler is registered before createCommand because it is called while that call is
        // still running. When the call returns the dialog has been cancelled, so the selector
        // pointer is cleared.
        host.user().on(Testing::SelectorDialog::kFullName, [&](hostsim::Dialog& dlg) {
            hostsim::Dialog view = dlg.child("m_pointSelector");
            // The cast to a reference throws std::bad_cast if the child is of another class, so a
            // script cannot start with a null selector.
            selector = &dynamic_cast<PathPointSelector&>(view.component());
            // A failed ASSERT inside a script returns from the script's lambda alone. The dialog
            // is then still cancelled, and the lines of the test after run() are still executed.
            script(view);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(Testing::SelectorDialog::kFullName, builder);
        selector = nullptr;
    }

    // Adds a preview directly on the builder, past the selector and its pick filter. The tag stays
    // NULL_TAG if the call sets none.
    tag_t addPreview(const Point3& at) {
        tag_t cp = NULL_TAG;
        lpb->AddPreviewControlPoint(builder, at, &cp);
        return cp;
    }
    // A point of the model fixed as the path's next control point, as a pick would.
    void place(const Point3& at, tag_t definingObject = NULL_TAG) {
        // Fixing a point takes two steps: a preview at the position, then a defining point given
        // to that preview. A definingObject is handed to the model point, which is how a test ties
        // the path's start to an existing control point or to a face occurrence.
        const tag_t cp = addPreview(at);
        lpb->SetControlPointDefiningPoint(builder, cp, host.model().point(at, definingObject));
    }
    std::vector<Point3> placed() const { return fixtures::PlacedPositions(*builder); }
    // Which of the eight modes the list and the popup offer now.
    std::vector<bool> listAvailable() const {
        // The index in the result is the mode number, so entry 7 is the eccentric branch and the
        // whole vector can be compared with the constants below or with popupAvailable().
        std::vector<bool> out;
        for (int i = 0; i < kPathPointSelectorModeCount; ++i)
            out.push_back(selector->GetModeOption()->is_option_available(i));
        return out;
    }
    static std::vector<bool> popupAvailable(const hostsim::Dialog& view) {
        std::vector<bool> out;
        // An item counts as available when its DYN_POP_UNAVAILABLE bit is clear, whatever its
        // other flags say. The entries keep the order of the popup items.
        for (const DYN_POP_item_s& item : view.popupItems())
            out.push_back(!(item.flags & DYN_POP_UNAVAILABLE));
        return out;
    }
    // Goes through the option block as a user would, so choosing a mode that is not available
    // throws a ScriptError instead of setting it.
    void chooseMode(const hostsim::Dialog& view, int mode) { view.child("m_modeOption").choose(mode); }
    // Allows 1e-9 on each coordinate, for positions that come out of offset and direction
    // arithmetic. Tests that compare placed() as a whole vector rely on Point3's own equality
    // instead.
    static void expectNear(const Point3& actual, const Point3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-9);
        EXPECT_NEAR(actual.y, expected.y, 1e-9);
        EXPECT_NEAR(actual.z, expected.z, 1e-9);
    }
    // Counts what the journal has recorded since it was last cleared, including calls made while
    // the dialog was opening.
    std::size_t journalled(const char* operation) {
        return host.journal().count("Routing.LinearPathBuilder", operation);
    }
    std::vector<bool> lastJournalledBools(const char* operation) {
        std::vector<bool> out;
        // Collects the second argument of every recorded call, not just of the latest, so a
        // comparison with a one-element vector also proves that the operation ran once. A call
        // with fewer arguments or with another type in that place throws.
        for (const JAM::Call& call : host.journal().calls("Routing.LinearPathBuilder", operation))
            out.push_back(std::get<bool>(call.args.at(1)));
        return out;
    }
};

// The position in these vectors is the mode number: 0 is the plain point, 1 and 2 are the stock
// offset modes, 3 to 6 need a point already on the path, and 7 needs a suitable segment to branch
// from as well.
const std::vector<bool> kOnlyFirstThree = {true, true, true, false, false, false, false, false};
const std::vector<bool> kAll = {true, true, true, true, true, true, true, true};
const std::vector<bool> kAllButEccentric = {true, true, true, true, true, true, true, false};

} // namespace

#ifndef VOXA_REDUCED_BUILD
// The reduced selector has five modes, no stock-offset and no eccentric child, and makes its mode changes
// without the builder's journal.
TEST_F(Selector, IsConfiguredWithTheEightModesAndHandsEveryChildTheBuilder) {
    run([&](hostsim::Dialog& view) {
        EXPECT_EQ(selector->ask_title().str(), "Specify Point");
        EXPECT_TRUE(selector->ask_with_group());
        EXPECT_EQ(selector->GetHelper(), builder);
        UICOMP_enum& modes = *selector->GetModeOption();
        EXPECT_EQ(modes.ask_label().str(), "Mode");
        const std::vector<UString> texts = {"Specify Points", "Stock Offset Points",   "Stock Offset Surface",
                                            "Dynamic Axis",   "Axis Parallel",         "View X or Y",
                                            "View X and Y",   "Eccentric Branch Point"};
        EXPECT_EQ(modes.ask_options(), texts);
        // The mode list takes no focus itself; the tests below check that choosing a mode puts the
        // focus on the block of that mode.
        EXPECT_FALSE(modes.GetCanFocus());
        EXPECT_EQ(selector->GetPointTool()->ask_label().str(), "Specify Points");
        EXPECT_EQ(selector->GetHandle()->ask_label().str(), "Dynamic Axis");
        EXPECT_EQ(selector->GetXOrY()->ask_label().str(), "View X or Y");
        EXPECT_EQ(selector->GetXAndY()->ask_label().str(), "View X and Y");
        EXPECT_EQ(selector->GetPointTool()->GetHelper(), builder);
        EXPECT_EQ(selector->GetXOrY()->GetHelper(), builder);
        EXPECT_EQ(selector->GetXAndY()->GetHelper(), builder);
        EXPECT_EQ(selector->GetHandle()->GetHelper(), builder);
        // These three blocks give their builder through GetCreatePathHelper instead of GetHelper.
        // It has to be the same builder as the selector's, or a mode would add its points to a
        // different path.
        EXPECT_EQ(selector->GetAxisParallelComp()->GetCreatePathHelper(), builder);
        EXPECT_EQ(selector->GetEccentricBranchPointComp()->GetCreatePathHelper(), builder);
        EXPECT_EQ(selector->GetStockOffsetComp()->GetCreatePathHelper(), builder);
        // Only the current mode's child is shown.
        EXPECT_TRUE(selector->GetPointTool()->ask_visibility());
        for (UICOMP* hidden :
             std::vector<UICOMP*>{selector->GetHandle(), selector->GetXOrY(), selector->GetXAndY(),
                                  selector->GetAxisParallelComp(), selector->GetStockOffsetComp(),
                                  selector->GetEccentricBranchPointComp()})
            EXPECT_FALSE(hidden->ask_visibility());
        EXPECT_EQ(view.popupItems().size(), 8u);
    });
    // Opening it tidied the interpart links.
    ASSERT_NE(host.links().global(), nullptr);
    // The list holds the argument of each release call, so a single false means one call was made,
    // with false. The check above is an ASSERT because these lines dereference the pointer.
    EXPECT_EQ(host.links().global()->ReleaseCalls(), std::vector<bool>{false});
    EXPECT_TRUE(host.links().global()->GetPreventDuplicateLinks());
}

TEST_F(Selector, WithoutAPointOnlyTheFirstThreeModesAreOffered) {
    run([&](hostsim::Dialog& view) {
        EXPECT_EQ(listAvailable(), kOnlyFirstThree);
        EXPECT_EQ(popupAvailable(view), kOnlyFirstThree);
        // Mode 3 is refused through the list and mode 5 through the popup, so both ways of
        // changing the mode are shown to respect availability.
        EXPECT_THROW(chooseMode(view, 3), hostsim::ScriptError);
        EXPECT_THROW(view.popup(5), hostsim::ScriptError);
        // Each refusal is recorded in the host as well as thrown, in the order of the attempts,
        // and the records are taken out here.
        EXPECT_EQ(hostsim::Host::takeScriptErrors(),
                  (std::vector<std::string>{"option 3 of Velt::UICOMP_enum is not available",
                                            "popup item 5 is unavailable"}));
    });
}

TEST_F(Selector, ModesFollowThePathsStateAndFallBackWhenThePathEmpties) {
    run([&](hostsim::Dialog& view) {
        // A screen pick places a free point, which is enough to open modes 3 to 6 but gives mode 7
        // no segment.
        view.child("m_pointTool").pickScreen({0, 0, 0});
        // A new point off any segment: nothing to branch from.
        EXPECT_EQ(listAvailable(), kAllButEccentric);
        chooseMode(view, 5);
        EXPECT_EQ(selector->GetMode(), PathPointSelectorViewXorY);
        EXPECT_TRUE(selector->GetXOrY()->ask_visibility());
        EXPECT_FALSE(selector->GetPointTool()->ask_visibility());

        // The point is removed on the builder, not through the selector, so update() is called to
        // make the selector look at the path again. Mode 5 cannot stay current on an empty path,
        // and the mode falls back to 0.
        lpb->RemoveLastNonPreviewControlPoint(builder);
        selector->update();
        EXPECT_EQ(selector->GetMode(), PathPointSelectorSpecifyPoints) << "no mode that needs a point";
        EXPECT_EQ(listAvailable(), kOnlyFirstThree);
    });
}

TEST_F(Selector, EccentricBranchIsOfferedOnlyFromAStraightPlainSegment) {
    // Each case places the path's first point through the point tool and says whether mode 7 is
    // then available. The lambdas capture nothing, so the fixture is handed to them as an
    // argument.
    struct Case {
        const char* name;
        std::function<void(Selector&, hostsim::Dialog&)> setUp;
        bool offered;
    };
    const Case cases[] = {
        {"end of one straight segment",
         [](Selector& t, hostsim::Dialog& view) {
             const hostsim::Path parent = t.host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
             ASSERT_TRUE(view.child("m_pointTool").pick(parent.end(), {100, 0, 0}));
         },
         true},
        {"new point on a straight segment",
         [](Selector& t, hostsim::Dialog& view) {
             const hostsim::Path parent = t.host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
             // The position {40, 0, 0} lies between the segment's ends at 0 and 100, so the pick
             // makes a new point on the segment and does not take over an end point.
             ASSERT_TRUE(view.child("m_pointTool").pick(parent.segment(0), {40, 0, 0}));
         },
         true},
        {"new point on an eccentric segment",
         [](Selector& t, hostsim::Dialog& view) {
             const hostsim::Path parent = t.host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
             const hostsim::Path branch = t.host.model().linearPath({{50, 0, 5}, {50, 50, 5}});
             // The branch is straight like the parent, so its being marked eccentric is what must
             // make the difference to the case before.
             t.host.pathCreation().setEccentric(branch.segment(0), parent.segment(0));
             ASSERT_TRUE(view.child("m_pointTool").pick(branch.segment(0), {50, 20, 5}));
         },
         false},
        {"junction with an arc",
         [](Selector& t, hostsim::Dialog& view) {
             const hostsim::Path parent = t.host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
             const tag_t far = t.host.model().controlPoint({150, 50, 0});
             // The arc starts at the control point that is picked next, which makes it a junction
             // of a straight segment and a curved one. The point {100, 50, 0} is 50 away from both
             // arc ends, as the centre of a quarter circle would be.
             t.host.model().arc(parent.end(), far, {100, 50, 0});
             ASSERT_TRUE(view.child("m_pointTool").pick(parent.end(), {100, 0, 0}));
         },
         false},
        {"free new point",
         [](Selector&, hostsim::Dialog& view) {
             view.child("m_pointTool").pickScreen({5, 5, 5});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the host is emptied before each of them and the builder
        // fetched again; otherwise paths and points of one case would reach the next.
        hostsim::Host::reset();
        builder = host.pathCreation().builder();
        run([&](hostsim::Dialog& view) {
            c.setUp(*this, view);
            // A failed ASSERT in setUp ends only setUp, so the number of placed points is checked
            // here before the availability is judged.
            ASSERT_EQ(placed().size(), 1u);
            // The list and the popup give the same answer.
            EXPECT_EQ(listAvailable()[7], c.offered);
            EXPECT_EQ(popupAvailable(view)[7], c.offered);
        });
    }
}

TEST_F(Selector, StockOffsetModesAreNeverOfferedInApplication84) {
    // Set before the dialog opens. On an empty path modes 1 and 2 are otherwise offered, as
    // kOnlyFirstThree says, so the false at 1 and 2 comes from this application, while 3 to 7 are
    // off for lack of a point.
    host.navigator().setApplication(84);
    run([&](hostsim::Dialog& view) {
        EXPECT_EQ(listAvailable(),
                  (std::vector<bool>{true, false, false, false, false, false, false, false}));
        EXPECT_EQ(popupAvailable(view), listAvailable());
    });
}

TEST_F(Selector, ThePopupSetsTheModeAndMovesTheFocus) {
    // Without a point on the path item 6 would be unavailable and the popup call below would
    // throw.
    place({0, 0, 0});
    run([&](hostsim::Dialog& view) {
        const std::vector<DYN_POP_item_s> items = view.popupItems();
        ASSERT_EQ(items.size(), 8u);
        EXPECT_STREQ(items[6].label, "View X and Y");
        EXPECT_EQ(items[6].kind, 1);
        EXPECT_EQ(items[6].valueKind, 2);
        // For this item the value equals its index and its mode number, and the client data points
        // back to the selector that offered it.
        EXPECT_EQ(items[6].value, 6);
        EXPECT_EQ(items[6].clientData, selector);
        // Clearing right before the popup leaves out the calls made while the dialog opened, so
        // the two lists below hold what this one mode change did: one call to each operation.
        host.journal().clear();
        view.popup(6);
        EXPECT_EQ(selector->GetMode(), PathPointSelectorViewXandY);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), selector->GetXAndY());
        EXPECT_EQ(lastJournalledBools("SetEccentricBranchMode"), std::vector<bool>{false});
        EXPECT_EQ(lastJournalledBools("SetAddNewControlPoint"), std::vector<bool>{true});
    });
}
#endif

// --- The point-entry modes end to end ----------------------------------------------------------

TEST_F(Selector, SpecifyPointsTakesPicksTypedPointsAndSnaps) {
    const tag_t line = host.geometry().line({0, 50, 0}, {50, 50, 0});
    run([&](hostsim::Dialog& view) {
        const hostsim::Dialog tool = view.child("m_pointTool");
        // Moving the cursor makes a preview and no placed point, which is why {3, 3, 0} is absent
        // from the positions compared below.
        tool.moveCursor({3, 3, 0});
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        tool.pickScreen({10, 0, 0});
        tool.typePoint({10, 20, 0});
        // The cursor is at {49, 51, 0}, one unit off the line's end in both X and Y, and the
        // end-point snap brings the result to {50, 50, 0}.
        ASSERT_TRUE(tool.pickSnapped({49, 51, 0}, INFER_PT_END_POINT, line));
        EXPECT_EQ(placed(), (std::vector<Point3>{{10, 0, 0}, {10, 20, 0}, {50, 50, 0}}));
#ifndef VOXA_REDUCED_BUILD // the reduced library reaches the builder through the host's direct functions
        EXPECT_EQ(journalled("SetControlPointDefiningPoint"), 3u) << "each point reached the builder once";
#endif
        // The snapped point stays tied to the line it came from. The link is held by the defining
        // point, so it is asked for there and not on the control point.
        EXPECT_EQ(ROUTE_get_defining_object(builder->GetLastControlPoint()->GetDefiningPoint()), line);
    });
}

TEST_F(Selector, ViewXorYAndViewXandYPlaceTheirLegs) {
    place({0, 0, 0});
    run([&](hostsim::Dialog& view) {
        chooseMode(view, PathPointSelectorViewXorY);
        view.child("m_xOrY").moveCursor({8, 3, 0});
        // Seen from {0, 0, 0} the pick is 8 off in X and 3 in Y. One leg is placed, along X, the
        // longer of the two, and the 3 in Y is dropped, giving {8, 0, 0}.
        view.child("m_xOrY").pickScreen({8, 3, 0});
        chooseMode(view, PathPointSelectorViewXandY);
        view.child("m_xAndY").moveCursor({11, 9, 0});
        // From {8, 0, 0} the pick is 3 off in X and 9 in Y. This single pick places two points:
        // the corner {8, 9, 0} at the end of the Y leg, then {11, 9, 0}.
        view.child("m_xAndY").pickScreen({11, 9, 0});
        EXPECT_EQ(placed(), (std::vector<Point3>{{0, 0, 0}, {8, 0, 0}, {8, 9, 0}, {11, 9, 0}}));
        chooseMode(view, PathPointSelectorViewXorY);
        // A typed position is taken as it is and not reduced to one view axis: after {11, 9, 0}
        // the new point keeps both its Y of 30 and its Z of 1.
        view.child("m_xOrY").typePoint({11, 30, 1});
        expectNear(placed().back(), {11, 30, 1});
    });
}

TEST_F(Selector, DynamicAxisFixesThePointWhereTheManipulatorIsReleased) {
    place({0, 0, 0});
    run([&](hostsim::Dialog& view) {
        chooseMode(view, PathPointSelectorDynamicAxis);
        EXPECT_TRUE(selector->GetHandle()->ask_visibility());
        view.child("m_handle").drag(UICOMP_MANIP_MOVE_DRAG, 1, {5, 0, 0});
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        // The drag to 5 gives a preview and the release at 7 fixes the point. The result is 7 and
        // not 12, so the release position replaces the dragged one and is not added to it.
        view.child("m_handle").drag(UICOMP_MANIP_MOVE_RELEASE, 1, {7, 0, 0});
        EXPECT_EQ(placed(), (std::vector<Point3>{{0, 0, 0}, {7, 0, 0}}));
#ifndef VOXA_REDUCED_BUILD // the reduced manipulator makes its point directly
        // Two manipulator events but one created point: the drag must not create a point of its
        // own.
        EXPECT_EQ(host.journal().count("PointCollection", "CreatePoint"), 1u);
#endif
    });
}

TEST_F(Selector, AxisParallelPlacesAPointAtTheTypedDistance) {
    // Two points make the path run along X before the mode is chosen. The typed 25 then continues
    // from the last point in that direction: 10 + 25 = 35.
    place({0, 0, 0});
    place({10, 0, 0});
    run([&](hostsim::Dialog& view) {
        chooseMode(view, PathPointSelectorAxisParallel);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), selector->GetAxisParallelComp()->GetOffsetVal());
#ifdef VOXA_REDUCED_BUILD
        // The reduced block reads its axis when it gets the focus itself, not at the mode change.
        view.child("m_axisParallelComp").focus(true);
#endif
        ASSERT_TRUE(view.child("m_axisParallelComp").child("m_offsetVal").type(25.0));
        expectNear(placed().back(), {35, 0, 0});
    });
}

#ifndef VOXA_REDUCED_BUILD
TEST_F(Selector, StockOffsetPointsOffsetsTheBasePointAlongTheDirection) {
    run([&](hostsim::Dialog& view) {
        chooseMode(view, 1);
        const hostsim::Dialog offset = view.child("m_stockOffsetComp");
        EXPECT_TRUE(offset.component().ask_visibility());
        EXPECT_FALSE(selector->GetStockOffsetComp()->GetSurfaceMode());
        // The offset and the direction go in first, and the base point then completes the input.
        // The path receives the base point moved 5 along Z, so {1, 2, 3} becomes {1, 2, 8}.
        offset.child("m_offsetExpression").typeText("5");
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 0, 1});
        offset.child("m_basePoint").typePoint({1, 2, 3});
        ASSERT_EQ(placed().size(), 1u);
        expectNear(placed()[0], {1, 2, 8});
        // The point also carries a user attribute for the method, which reads 1 after mode 1.
        EXPECT_EQ(host.geometry().userAttribute(builder->GetLastControlPoint()->GetDefiningPoint(),
                                                "STOCK_OFFSET_POINT_METHOD"),
                  1);
        // Modes 1 and 2 share one stock offset block, and the surface flag is what tells them
        // apart.
        chooseMode(view, 2);
        EXPECT_TRUE(selector->GetStockOffsetComp()->GetSurfaceMode());
    });
}

TEST_F(Selector, EccentricBranchPointRegistersTheParentAndReplacesTheLastPoint) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    // The number given to Circle is the diameter, as the 40.0 read back from the selector below
    // confirms. Without stock on the segment no parent would be registered.
    host.model().stock({parent.segment(0)}, ROUTE_cross_section::Circle(40.0));
    run([&](hostsim::Dialog& view) {
        ASSERT_TRUE(view.child("m_pointTool").pick(parent.end(), {100, 0, 0}));
        // Choosing the mode is enough to switch the builder to eccentric branching and to register
        // the segment that ends at the picked point as the parent.
        chooseMode(view, 7);
        EXPECT_TRUE(builder->IsEccentricBranchMode());
        EXPECT_EQ(builder->GetEccentricParentSegment(), parent.segment(0));
        EXPECT_DOUBLE_EQ(selector->GetParentSegmentStockDiameter(), 40.0);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), selector->GetEccentricBranchPointComp()->GetOffsetVal());
        const hostsim::Dialog ecc = view.child("m_eccentricBranchPoint");
        // The direction is Z and the offset typed next is 10, so the preview stands at {100, 0,
        // 10}, straight above the picked point.
        ecc.child("m_vectorTool").typeVector({100, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(ecc.child("m_offsetVal").type(10.0));
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {100, 0, 10});

        chooseMode(view, 0);
        EXPECT_FALSE(builder->IsEccentricBranchMode()) << "every other mode turns the eccentric switch off";
        // The list still has one point, so the offset position has taken the place of the picked
        // {100, 0, 0} and does not follow it as a second point.
        EXPECT_EQ(placed(), (std::vector<Point3>{{100, 0, 10}}));
    });
}
#endif

// --- The pick filter ---------------------------------------------------------------------------------

TEST_F(Selector, ThePathUnderConstructionCannotBePicked) {
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {50, 50, 0}});
    run([&](hostsim::Dialog& view) {
        const hostsim::Dialog tool = view.child("m_pointTool");
        // Two picks and a cursor move give the path its three kinds of own points: an earlier one,
        // the last fixed one and a preview. The tags are read after the move because the preview
        // does not exist before it.
        tool.pickScreen({0, 0, 0});
        tool.pickScreen({10, 0, 0});
        tool.moveCursor({20, 0, 0});
        const tag_t preview = builder->GetPreviewControlPoint(0)->GetRCP();
        const tag_t first = builder->GetControlPointList()->At(0)->GetRCP();
        const tag_t last = builder->GetLastControlPoint()->GetRCP();
        EXPECT_FALSE(tool.offer(preview)) << "a preview control point";
        EXPECT_FALSE(tool.offer(first)) << "a control point the path made";
        EXPECT_FALSE(tool.offer(last)) << "the point the next segment starts at";
        // A segment and a control point of another path are accepted, so the three refusals above
        // depend on the path an object belongs to and not on its type.
        EXPECT_TRUE(tool.offer(other.segment(0)));
        EXPECT_TRUE(tool.offer(other.start()));
    });
}

// A port or curve of a part placed in the work part is where a path may start, in either library;
// the reduced selector judges the occurrence by its prototype.
TEST_F(Selector, APortAndACurveOfAPlacedComponentCanBePicked) {
    const tag_t flange = host.model().part("flange");
    // The component shifts the part by 200 in X, so the port at the part's origin appears at {200,
    // 0, 0} in the work part, and that is where the path has to start.
    const tag_t component =
        host.model().component(flange, NULL_TAG, {Math::Matrix3{}, Math::Vector3{200, 0, 0}});
    // The port and the line are created in the part itself; the tags offered to the tool are their
    // occurrences under the component.
    const tag_t port =
        host.model().occurrence(host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, flange), component);
    const tag_t edge =
        host.model().occurrence(host.geometry().line({0, 0, 0}, {0, 10, 0}, flange), component);
    run([&](hostsim::Dialog& view) {
        const hostsim::Dialog tool = view.child("m_pointTool");
        EXPECT_TRUE(tool.offer(edge)) << "a curve of the placed part";
        ASSERT_TRUE(tool.offer(port)) << "a port of the placed part";
        ASSERT_TRUE(tool.pick(port, {200, 0, 0}));
        ASSERT_EQ(placed().size(), 1u);
        expectNear(placed()[0], {200, 0, 0});
    });
}

// Where the work part is a component, a pick in the work part comes as its occurrence there: the
// path's own control point is refused seen so too, and another control point is not.
TEST_F(Selector, ThePathsOwnPointSeenThroughTheWorkComponentCannotBePicked) {
    const tag_t work = host.model().component(host.model().part("work"));
    host.model().setWork(work);
    // SetUp took its builder before the work part changed, so a new one is fetched for the path
    // built in this test.
    builder = host.pathCreation().builder();
    const tag_t other = host.model().controlPoint({50, 50, 0});
    run([&](hostsim::Dialog& view) {
        const hostsim::Dialog tool = view.child("m_pointTool");
        tool.pickScreen({0, 0, 0});
        const tag_t own = builder->GetControlPointList()->At(0)->GetRCP();
        // The tag differs from the control point's own tag, so comparing the picked object
        // directly with the path's points would not catch it; the occurrence has to be traced back
        // first.
        EXPECT_FALSE(tool.offer(host.model().occurrence(own, work)));
        EXPECT_TRUE(tool.offer(host.model().occurrence(other, work)));
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced selector judges picks itself, without the stock-offset, axis-parallel and last-point rules.
TEST_F(Selector, TheLastPointsSegmentsAreRefusedExceptThroughTheAxisVector) {
    const hostsim::Path existing = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    run([&](hostsim::Dialog& view) {
        // The pick is the middle control point, where both segments meet, so both of them touch
        // the path's last point. Control point 0 is at the far end of the first segment and stays
        // allowed.
        ASSERT_TRUE(view.child("m_pointTool").pick(existing.controlPoint(1), {100, 0, 0}));
        const hostsim::Dialog tool = view.child("m_pointTool");
        EXPECT_FALSE(tool.offer(existing.segment(0)));
        EXPECT_FALSE(tool.offer(existing.segment(1)));
        EXPECT_FALSE(tool.offer(existing.controlPoint(1)));
        EXPECT_TRUE(tool.offer(existing.controlPoint(0)));

        // The same segment that the point tool has just refused is offered to the axis vector, so
        // the answer depends on which child block asks.
        const hostsim::Dialog axis = view.child("m_axisParallelComp").child("m_vectorTool");
        EXPECT_TRUE(axis.offer(existing.segment(0))) << "a segment goes straight to the path-creation test";
        EXPECT_FALSE(axis.offer(existing.controlPoint(0))) << "no control point gives an axis";

        // The stock offset direction is a vector input too, but unlike the axis vector it keeps
        // the refusal of the last point's segments. A line that has nothing to do with the path
        // gives a direction.
        const hostsim::Dialog direction = view.child("m_stockOffsetComp").child("m_offsetDirection");
        EXPECT_FALSE(direction.offer(existing.segment(1)));
        EXPECT_FALSE(direction.offer(existing.controlPoint(0)));
        EXPECT_TRUE(direction.offer(host.geometry().line({0, 0, 5}, {1, 0, 5})));

        // Segment 1 touches the last point just as segment 0 does, and segment 0 was accepted
        // here. The mark set on it is what makes the axis vector refuse.
        host.model().setBuiltInPath(existing.segment(1), true);
        EXPECT_FALSE(axis.offer(existing.segment(1))) << "the path-creation test settles the rest";
    });
}

// The reduced selector maps an occurrence to the work part itself and refuses it outside.
TEST_F(Selector, APickOutsideTheWorkPartIsAcceptedOnlyAsANewLink) {
    const tag_t part = host.model().part("bracket");
    const tag_t work = host.model().component(host.model().part("work"));
    const tag_t other = host.model().component(part);
    const tag_t occurrence = host.model().occurrence(host.model().body(part), other);
    host.model().setWork(work);
    builder = host.pathCreation().builder();
    run([&](hostsim::Dialog& view) {
        const hostsim::Dialog tool = view.child("m_pointTool");
        // Makes sure that the body has no counterpart in the work part; otherwise the offers below
        // would not depend on a link at all.
        ASSERT_EQ(ROUTE_ask_object_in_work(occurrence), NULL_TAG);
        EXPECT_TRUE(tool.offer(occurrence));
        // The link goes into the selector's own links. After that the same occurrence is no longer
        // a new link, and the filter's answer turns from true to false.
        host.links().of(selector)->AddLink({occurrence, SEL__ask_associative_interpart_toggle(), false});
        EXPECT_FALSE(tool.offer(occurrence)) << "already linked";
    });
}
#endif

// --- Eccentric parent segment ------------------------------------------------------------------------

#ifndef VOXA_REDUCED_BUILD
// The reduced selector has no eccentric mode.
TEST_F(Selector, TheEccentricParentNeedsOneStockOnEveryMeetingSegment) {
    // In registered cases diameter is what the selector must report, with -1 for stock that is not
    // circular. In the others it is 0, the value the test itself sets before the update.
    struct Case {
        const char* name;
        std::function<tag_t(hostsim::Model&)> build; // answers the control point the path starts at
        bool registered;
        double diameter;
    };
    const Case cases[] = {
        {"one segment with circular stock",
         [](hostsim::Model& m) {
             const hostsim::Path p = m.linearPath({{0, 0, 0}, {100, 0, 0}});
             m.stock({p.segment(0)}, ROUTE_cross_section::Circle(30.0));
             return p.end();
         },
         true, 30.0},
        {"two segments of one stock",
         [](hostsim::Model& m) {
             const hostsim::Path p = m.linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
             m.stock({p.segment(0), p.segment(1)}, ROUTE_cross_section::Circle(20.0));
             return p.controlPoint(1);
         },
         true, 20.0},
        {"rectangular stock",
         [](hostsim::Model& m) {
             // Stock that is not round still makes the segment a valid parent; what it lacks is a
             // diameter, reported as -1.
             const hostsim::Path p = m.linearPath({{0, 0, 0}, {100, 0, 0}});
             m.stock({p.segment(0)}, ROUTE_cross_section::Rectangle(10.0, 20.0));
             return p.end();
         },
         true, -1.0},
        {"a segment with two stocks",
         [](hostsim::Model& m) {
             const hostsim::Path p = m.linearPath({{0, 0, 0}, {100, 0, 0}});
             m.stock({p.segment(0)});
             // The second stock is put on the same segment as another kind. Having two is enough
             // to refuse the segment, even though this one is circular.
             m.stock({p.segment(0)}, ROUTE_cross_section::Circle(12.0), Routing::StockKind::Overstock);
             return p.end();
         },
         false, 0.0},
        {"segments of different stocks",
         [](hostsim::Model& m) {
             const hostsim::Path p = m.linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
             // Two separate calls make two stocks, although they are given the same defaults. In
             // the accepted case with two segments a single call covers both.
             m.stock({p.segment(0)});
             m.stock({p.segment(1)});
             return p.controlPoint(1);
         },
         false, 0.0},
        {"a segment without stock",
         [](hostsim::Model& m) {
             return m.linearPath({{0, 0, 0}, {100, 0, 0}}).end();
         },
         false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        builder = host.pathCreation().builder();
        const tag_t start = c.build(host.model());
        // A parent registered for an earlier point must not survive a point without one.
        const hostsim::Path earlier = host.model().linearPath({{0, 500, 0}, {1, 500, 0}});
        lpb->SetEccentricParentSegment(builder, earlier.segment(0));
        // The built control point is passed as the defining object, so the path's start is tied to
        // it and to the segments that meet there, and does not merely lie at the same position.
        place(Geom::Find<ROUTE_control_point>(start)->GetPosition(), start);
        run([&](hostsim::Dialog&) {
            // Opening the dialog may already have stored a diameter. Setting 0 first makes a 0
            // after the update mean that this call stored nothing.
            selector->GetEccentricBranchPointComp()->SetParentSegmentStockDiameter(0.0);
            selector->UpdateEccentricParentSegment();
            if (c.registered) {
                EXPECT_NE(builder->GetEccentricParentSegment(), NULL_TAG);
                // A parent that is merely not null could still be the earlier one, so this check
                // proves that it was replaced.
                EXPECT_NE(builder->GetEccentricParentSegment(), earlier.segment(0));
                EXPECT_DOUBLE_EQ(selector->GetParentSegmentStockDiameter(), c.diameter);
            } else {
                EXPECT_EQ(builder->GetEccentricParentSegment(), NULL_TAG);
                EXPECT_DOUBLE_EQ(selector->GetParentSegmentStockDiameter(), 0.0) << "nothing is stored";
            }
        });
        // Counted after the dialog has closed and for the refused cases as well, so a path that
        // gives up early must free its arrays too.
        EXPECT_EQ(host.memory().outstanding(), 0u) << "the stock arrays are freed";
    }
}

TEST_F(Selector, ANullCurveIsABrokenInvariant) {
    run([&](hostsim::Dialog&) {
        // The value 7.0 is a marker: the call answers false and must leave the output as it was.
        double diameter = 7.0;
        EXPECT_FALSE(selector->GetCircularStockDiameter(NULL_TAG, &diameter));
        EXPECT_EQ(diameter, 7.0);
        // At level 1 the same call throws where it quietly answered false before. The level goes
        // back to 0 inside the script so that the dialog does not close under the stricter one.
        host.setCheckingLevel(1);
        EXPECT_THROW(selector->GetCircularStockDiameter(NULL_TAG, &diameter), Error::Exception);
        host.setCheckingLevel(0);
    });
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// Nor has the reduced selector the previous-point operation.
TEST_F(Selector, ThePreviousControlPointIsTheOneBeforeTheLast) {
    run([&](hostsim::Dialog&) {
        EXPECT_EQ(selector->GetPreviousControlPoint(), nullptr);
        place({0, 0, 0});
        // With a single fixed point there is none before it, and the answer is that point itself.
        // When a preview follows, the answer is still the fixed point, now as the one before the
        // preview.
        EXPECT_EQ(selector->GetPreviousControlPoint(), builder->GetLastControlPoint());
        addPreview({5, 0, 0});
        EXPECT_EQ(selector->GetPreviousControlPoint(), builder->GetControlPointList()->At(0));
    });
}
#endif

// --- Focus, warnings and clean-up ----------------------------------------------------------------------

TEST_F(Selector, LeavingViewXandYRemovesItsPreviewLegs) {
    place({0, 0, 0});
    run([&](hostsim::Dialog& view) {
        chooseMode(view, PathPointSelectorViewXandY);
        view.child("m_xAndY").moveCursor({10, 5, 0});
        // The mode previews a corner as well as an end point on the way to {10, 5, 0}, so a second
        // preview, index 1, has to exist before the mode is left.
        ASSERT_NE(builder->GetPreviewControlPoint(1), nullptr);
        chooseMode(view, PathPointSelectorSpecifyPoints);
        // No pick or update comes in between, so the mode change by itself must have removed the
        // previews.
        EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), selector->GetPointTool());
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced selector gives no individually-positioned warning.
TEST_F(Selector, APointInAnIndividuallyPositionedComponentWarnsOnEveryUpdate) {
    const tag_t part = host.model().part("bracket");
    const tag_t component = host.model().component(part);
    const tag_t face = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, part);
    // The face belongs to the part, and its occurrence leads to the component. Passing the
    // occurrence as the defining object is what connects the path's point with the component whose
    // position is marked as varied.
    const tag_t faceOccurrence = host.model().occurrence(face, component);
    host.model().setPositionVaried(component, true);
    run([&](hostsim::Dialog&) {
        place({0, 0, 0}, faceOccurrence);
        // Counted after the point is placed, so messages from opening and placing are left out.
        // Two updates must add exactly two messages: the warning is repeated and not shown just
        // once.
        const std::size_t before = host.messages().all().size();
        selector->update();
        selector->update();
        ASSERT_EQ(host.messages().all().size(), before + 2);
        EXPECT_EQ(host.messages().all().back().kind, "display");
    });
}
#endif

TEST_F(Selector, NothingIsLeftPreviewedOrHighlightedAfterTheDialog) {
    place({0, 0, 0});
    run([&](hostsim::Dialog& view) {
        view.child("m_pointTool").moveCursor({10, 10, 0});
        // Proves that there is a preview to clean up; without it the empty lists after the dialog
        // would say nothing.
        ASSERT_FALSE(host.display().previews().empty());
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
    });
    // These checks run after the cancel. Display previews, highlights and the preview control
    // point must be gone, while the point placed before the dialog opened must survive.
    EXPECT_TRUE(host.display().previews().empty());
    EXPECT_TRUE(host.display().highlightedObjects().empty());
    EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
    EXPECT_EQ(placed().size(), 1u) << "the placed points are the builder's";
}
