// The point tools driven as the framework drives them: cursor motions, picks in space, on
// objects and on snap points, typed points and focus, on a small test dialog whose init object
// is the linear path builder.
#include "PathCreationTestDialogs.hpp"
#include "control/hostsim.hpp"
#include "fixtures/LinearPathFixtures.hpp"
#include "geom/Geometry.hpp"
#include "routing/LinearPathBuilder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Math::Point3;

namespace {

// Drives the point tools of a small dialog through a simulated host and checks what arrives on the
// linear path builder. Each test hands run() a script that works on a tool found by its child
// name; the results are read back from the builder's previewed and placed control points, from the
// host's geometry and from the calls it recorded. The builder and the dialog are shared through
// the fixture. Tests that need an earlier point put it on the builder with startAt(), which also
// empties the journal.
struct PointTools : ::testing::Test {
    hostsim::Host host;
    Routing::LinearPathBuilder* builder = nullptr;
    // Null until run() sets it as the dialog opens; read it inside the script, while that dialog
    // is up.
    Testing::PointToolDialog* dialog = nullptr;

    // A test that resets the host has to take the builder again, because run() and placed() both
    // work on this pointer.
    void SetUp() override { builder = host.pathCreation().builder(); }

    // Runs the test dialog with the builder; the script acts on it as a user would.
    void run(const std::function<void(hostsim::Dialog&)>& script) {
        // Registered before the command is created, so that the script is in place when the dialog
        // opens. The reference cast throws std::bad_cast if the component is of another class, so
        // the script does not run on a wrong dialog.
        host.user().on(Testing::PointToolDialog::kFullName, [&](hostsim::Dialog& dlg) {
            dialog = &dynamic_cast<Testing::PointToolDialog&>(dlg.component());
            script(dlg);
            // Cancel ends the dialog, yet the points a script placed can still be read from the
            // builder afterwards; the grid and view plane cases call placed() after run() has
            // returned.
            return hostsim::Press::Cancel;
        });
        // The builder goes in as the init object, and from there it becomes the helper that the
        // tools answer from GetHelper().
        host.framework().createCommand(Testing::PointToolDialog::kFullName, builder);
    }

    std::vector<Point3> placed() const { return fixtures::PlacedPositions(*builder); }
    // Fixes a first point straight on the builder, as an earlier pick would have.
    void startAt(const Point3& at) {
        // Receives the tag of the preview point, by which the second call finds it. Giving that
        // point a defining object turns it from a preview into a placed point; with NULL_TAG it is
        // placed at the position without depending on an object.
        tag_t cp = NULL_TAG;
        auto* journal = JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
        journal->AddPreviewControlPoint(builder, at, &cp);
        journal->SetControlPointDefiningObject(builder, cp, at, NULL_TAG);
        // Removes the two calls just made from the journal, so that later counts concern what the
        // tools did.
        host.journal().clear();
    }
    // The builder calls the tools made: journalled, or in the reduced library through the host's
    // direct functions, which the host records outside the journal.
    std::size_t journalled(const char* operation) {
#ifdef VOXA_REDUCED_BUILD
        return host.journal().unjournalledCalls("Routing.LinearPathBuilder", operation).size();
#else
        return host.journal().count("Routing.LinearPathBuilder", operation);
#endif
    }
    // Compares axis by axis, so a failure names the coordinate that is off. The tolerance absorbs
    // rounding from projections and part conversions; tests that expect typed numbers back
    // unchanged compare whole points with == instead.
    static void expectNear(const Point3& actual, const Point3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-9);
        EXPECT_NEAR(actual.y, expected.y, 1e-9);
        EXPECT_NEAR(actual.z, expected.z, 1e-9);
    }
};

} // namespace

TEST_F(PointTools, ToolsAreCreatedByNameWithTheBuilderAndTheirSettings) {
    run([&](hostsim::Dialog& dlg) {
        auto& tool = dynamic_cast<RoutingSimplePointToolComp&>(dlg.child("m_simple").component());
        EXPECT_EQ(tool.GetHelper(), builder);
        // No gesture has happened yet, so the flag must start out cleared.
        EXPECT_FALSE(tool.GetHandledGesture());
        EXPECT_EQ(tool.ask_scope(), 3);
#ifndef VOXA_REDUCED_BUILD // the reduced tools set the scope and nothing else
        EXPECT_TRUE(tool.ask_toggle_mask() & 0x20u);
        EXPECT_TRUE(tool.GetEnableFacetSelection());
        EXPECT_EQ(tool.GetInterpartSelection(), 2);
        EXPECT_TRUE(tool.GetAssociativeInterpartSelection());
        EXPECT_TRUE(tool.GetGestureMethodOverride());
#endif
    });
}

TEST_F(PointTools, ThePreviewFollowsTheCursorAndAPickInSpaceFixesIt) {
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_simple");
        tool.moveCursor({10, 5, 0});
        // An ASSERT in a script returns from the lambda alone: run() still cancels the dialog and
        // the test body goes on. It is needed here because the next statement dereferences the
        // preview.
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {10, 5, 0});
        tool.moveCursor({12, 6, 0});
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {12, 6, 0});
        EXPECT_EQ(journalled("AddPreviewControlPoint"), 1u) << "a motion moves the preview it has";
        // Previews do not count as placed points, however often the cursor has moved.
        EXPECT_TRUE(placed().empty());

        tool.pickScreen({20, 0, 0});
        ASSERT_EQ(placed().size(), 1u);
        expectNear(placed()[0], {20, 0, 0});
        const auto& tool0 = dynamic_cast<RoutingPointToolComp&>(tool.component());
        // The control point must refer to the tool's own point object and not just share its
        // coordinates, so the tags are compared.
        EXPECT_EQ(builder->GetLastControlPoint()->GetDefiningPoint(), tool0.ask_point_tag());
        EXPECT_EQ(journalled("SetControlPointDefiningPoint"), 1u) << "the pick reaches the builder once";
        EXPECT_FALSE(tool0.GetHandledGesture());
    });
}

TEST_F(PointTools, PickedPointsAndSnappedPointsDefineTheControlPoint) {
    const tag_t point = host.geometry().point({30, 30, 0});
    const tag_t line = host.geometry().line({0, 40, 0}, {50, 40, 0});
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_simple");
        // Picking an existing point object makes that very object the defining point; the tool
        // puts no copy in between.
        ASSERT_TRUE(tool.pick(point, {30, 30, 0}));
        ASSERT_EQ(placed().size(), 1u);
        EXPECT_EQ(builder->GetLastControlPoint()->GetDefiningPoint(), point);

        // The inferred end point wins over the cursor.
        tool.snapCursor({49, 41, 0}, INFER_PT_END_POINT, line);
        // The line ends at (50,40,0) and the cursor is at (49,41,0), one unit off in both x and y,
        // so a preview at the cursor would fail this check.
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {50, 40, 0});
        ASSERT_TRUE(tool.pickSnapped({49, 41, 0}, INFER_PT_END_POINT, line));
        ASSERT_EQ(placed().size(), 2u);
        expectNear(placed()[1], {50, 40, 0});
        // With a snap the defining point is a point made on the line, so the line is found one
        // step further, as the defining object of that point.
        EXPECT_EQ(ROUTE_get_defining_object(builder->GetLastControlPoint()->GetDefiningPoint()), line);
    });
}

// The tool's own conversion of the cursor, read from the selection record of each gesture: the
// inferred point of a snapped motion wins over the cursor, and so does that of a snapped pick in
// the library (the offset dimension reads it so); the reduced tool takes the inferred point of a
// snapped motion only. A pick in space is the cursor.
TEST_F(PointTools, TheInferredPointWinsForTheSnappedGesturesTheToolReadsItFor) {
    const tag_t line = host.geometry().line({0, 40, 0}, {50, 40, 0});
    const Point3 cursor{49, 41, 0};
    const Point3 inferred{50, 40, 0};
    // The gesture is stored as a callable so that one loop can run motions and picks alike; read
    // is the position the tool should take from the record of that gesture.
    struct Case {
        const char* name;
        std::function<void(const hostsim::Dialog&)> gesture;
        Point3 read;
    };
    const Case cases[] = {
        {"a snapped motion (29)",
         [&](const hostsim::Dialog& tool) { EXPECT_TRUE(tool.snapCursor(cursor, INFER_PT_END_POINT, line)); },
         inferred},
#ifdef VOXA_REDUCED_BUILD
        {"a snapped pick (31)",
         [&](const hostsim::Dialog& tool) {
             EXPECT_TRUE(tool.pickSnapped(cursor, INFER_PT_END_POINT, line));
         },
         cursor},
#else
        {"a snapped pick (31)",
         [&](const hostsim::Dialog& tool) {
             EXPECT_TRUE(tool.pickSnapped(cursor, INFER_PT_END_POINT, line));
         },
         inferred},
#endif
        {"a pick in space (0)", [&](const hostsim::Dialog& tool) { tool.pickScreen(cursor); }, cursor},
    };
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_simple");
        auto& component = dynamic_cast<RoutingPointToolComp&>(tool.component());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.gesture(tool);
            // The active selection record belongs to the latest gesture, so it is converted right
            // after the gesture and before the next case replaces it.
            expectNear(RoutingPointToolComp::GetPointInWorkPart(component.GetActiveGit()->ask_selection()),
                       c.read);
        }
    });
}

TEST_F(PointTools, TheCursorPointComesFromTheGridOrTheViewPlaneInWorkPartCoordinates) {
    struct Case {
        const char* name;
        bool grid;
        Math::Vector3 workOffset; // the work part's component placement
        Point3 cursor;
        Point3 expected;
    };
    // With a grid of 10, (12,7,0) goes to the nearest node: 12 down to 10 and 7 up to 10. With the
    // work part placed at x = 100, the cursor at x = 112 is 112 - 100 = 12 in work part
    // coordinates.
    const Case cases[] = {
        {"view plane", false, {}, {12, 7, 0}, {12, 7, 0}},
        {"grid on the WCS plane", true, {}, {12, 7, 0}, {10, 10, 0}},
        {"work part placed elsewhere", false, {100, 0, 0}, {112, 7, 0}, {12, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Grid, work part and placed points would carry over from the case before, so each case
        // starts from a reset host.
        hostsim::Host::reset();
        // A zero offset keeps the work part the host starts with. Otherwise a component of a new
        // part is placed at the offset and made the work part, before the builder is taken.
        if (Math::Norm(c.workOffset) > 0) {
            const tag_t part = host.model().part("work");
            host.model().setWork(host.model().component(part, NULL_TAG, {Math::Matrix3{}, c.workOffset}));
        }
        host.views().setGrid(c.grid, 10.0);
        builder = host.pathCreation().builder();
        run([&](hostsim::Dialog& dlg) { dlg.child("m_simple").pickScreen(c.cursor); });
        ASSERT_EQ(placed().size(), 1u);
        expectNear(placed()[0], c.expected);
    }
}

#ifndef VOXA_REDUCED_BUILD
// The reduced tool does not compare a pick with the last placed point.
TEST_F(PointTools, APickOnTheLastPlacedPointStartsNoSegment) {
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        dlg.child("m_simple").pickScreen({0, 0, 0});
        // The pick falls on the point that startAt() placed, so the count stays at one and no
        // defining call is made. The pick ten units away then adds a point, which shows that the
        // ignored pick left the tool working.
        EXPECT_EQ(placed().size(), 1u);
        EXPECT_EQ(journalled("SetControlPointDefiningPoint"), 0u);
        dlg.child("m_simple").pickScreen({0, 10, 0});
        EXPECT_EQ(placed().size(), 2u);
    });
}
#endif

TEST_F(PointTools, ATypedPointReachesTheBuilderOnceThroughTheOwner) {
    run([&](hostsim::Dialog& dlg) {
        dlg.child("m_simple").typePoint({4, 4, 4});
        EXPECT_EQ(placed(), (std::vector<Point3>{Point3{4, 4, 4}}));
        EXPECT_EQ(journalled("SetControlPointDefiningPoint"), 1u);
        // back() on an empty vector is undefined, so the check has to stop the script first. The
        // last entry carries the child name of the tool, which shows that the dialog was told
        // about the typed point.
        ASSERT_FALSE(dialog->seen.empty());
        EXPECT_EQ(dialog->seen.back(), (std::pair<std::string, int>{"m_simple", 2}));
    });
}

TEST_F(PointTools, AGestureIgnoredForTheMaskLeavesLaterTypedPointsWorking) {
    run([&](hostsim::Dialog& dlg) {
        auto& tool = dynamic_cast<RoutingPointToolComp&>(dlg.child("m_simple").component());
        // Clears the screen position bit and keeps the others. A pick in space needs that bit; a
        // typed point does not, which is why the point typed below still arrives.
        tool.set_mask(tool.ask_mask() & ~UICOMP_POINT_MASK_SCREEN_POSITION);
        dlg.child("m_simple").pickScreen({1, 2, 0});
        EXPECT_TRUE(placed().empty());
        EXPECT_FALSE(tool.GetHandledGesture()) << "the ignored gesture clears what it set";
        dlg.child("m_simple").typePoint({3, 4, 0});
        EXPECT_EQ(placed(), (std::vector<Point3>{Point3{3, 4, 0}}));
    });
}

TEST_F(PointTools, FocusPutsThePointAndItsHandleOnTheLastPlacedPoint) {
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog toolView = dlg.child("m_simple");
        auto& tool = dynamic_cast<RoutingPointToolComp&>(toolView.component());
        toolView.typePoint({1, 1, 1});
        // The tool now has a point of its own. The placed point is then removed directly on the
        // builder, so the tool keeps its old point until the focus makes it look at the path
        // again.
        ASSERT_NE(tool.ask_point_tag(), NULL_TAG);
        JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder")
            ->RemoveLastNonPreviewControlPoint(builder);
        toolView.focus(true);
        EXPECT_EQ(tool.ask_point_tag(), NULL_TAG) << "an empty path clears the point";

        startAt({5, 6, 7});
        toolView.focus(true);
        Point3 at;
        ASSERT_TRUE(tool.ask_point(&at));
        EXPECT_EQ(at, (Point3{5, 6, 7}));
        ASSERT_NE(tool.ask_handle(), nullptr);
        EXPECT_EQ(tool.ask_handle()->ask_position(), (Point3{5, 6, 7}));
        // Kept to tell a moved point from a newly made one: after the next startAt() the same tag
        // has to stand at (8,8,8).
        const tag_t sameTag = tool.ask_point_tag();
        startAt({8, 8, 8});
        // Keyboard focus has to bring the point and the handle up to date just as the focus above
        // does.
        toolView.keyboardFocus(true);
        EXPECT_EQ(tool.ask_point_tag(), sameTag) << "the point it has is moved";
        EXPECT_EQ(host.geometry().position(sameTag), (Point3{8, 8, 8}));
        EXPECT_EQ(tool.ask_handle()->ask_position(), (Point3{8, 8, 8}));
        toolView.focus(false);
        EXPECT_EQ(host.geometry().position(sameTag), (Point3{8, 8, 8})) << "losing the focus changes nothing";
    });
}

TEST_F(PointTools, TheAbstractPreviewRaisesTheAbstractMethodError) {
    OM::Object* object = OM::CreateObjectByName("Velt::RoutingUI::RoutingPointToolComp");
    auto* tool = dynamic_cast<RoutingPointToolComp*>(object);
    ASSERT_NE(tool, nullptr);
    char expected[200];
    // The message contains the address of the object, and how %p prints is up to the platform, so
    // the expected text is formatted at run time with the same conversion. The buffer must stay
    // longer than the text, as snprintf cuts what does not fit.
    std::snprintf(expected, sizeof expected,
                  "Attempt to invoke abstract method RoutingPointToolComp::PreviewPoint on &%p of class "
                  "Velt::RoutingUI::RoutingPointToolComp",
                  static_cast<const void*>(tool));
    try {
        tool->PreviewPoint({});
        // Reached when PreviewPoint returns normally. ADD_FAILURE records that without leaving the
        // test, so the object is still deleted below.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 580203);
        EXPECT_EQ(e.Stem(), "RoutingUI_CreatePathUI_SchemaRegistrant");
        EXPECT_EQ(e.Line(), 1361);
        EXPECT_EQ(e.Message(), expected);
    }
    // The object was created by name without a dialog to own it, so the test deletes it.
    OM::DeleteObject(object);
}

// --- View X or Y -----------------------------------------------------------------------------

TEST_F(PointTools, XorYKeepsTheLongerLegAndGivesATieToTheHorizontal) {
    // With a tolerance of 0.5 the limits are exact in binary. For (3,3.5,0) the vertical leg is
    // longer by 0.5, which is not more than the tolerance, so the horizontal leg wins; for
    // (3,3.75,0) it is longer by 0.75 and the vertical one wins.
    host.model().setLengthTolerance(0.5);
    struct Case {
        const char* name;
        Point3 cursor;
        Point3 expected;
    };
    const Case cases[] = {
        {"mostly horizontal", {5, 3, 0}, {5, 0, 0}},
        {"mostly vertical", {3, 5, 0}, {0, 5, 0}},
        {"tie", {4, 4, 0}, {4, 0, 0}},
        {"tie below and left", {-4, -4, 0}, {-4, 0, 0}},
        {"horizontal longer by the tolerance", {3.5, 3, 0}, {3.5, 0, 0}},
        {"vertical longer by the tolerance", {3, 3.5, 0}, {3, 0, 0}},
        {"vertical longer by more than the tolerance", {3, 3.75, 0}, {0, 3.75, 0}},
        {"depth is the cursor's", {5, 1, 9}, {5, 0, 9}},
    };
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        auto& tool = dynamic_cast<RoutingXorYPointToolComp&>(dlg.child("m_xOrY").component());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            tool.PreviewPoint(c.cursor);
            ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
            expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), c.expected);
            // The preview and the bare projection have to agree; a change to one path of the
            // calculation alone shows up here.
            expectNear(tool.ProjectPointToXorY(c.cursor), c.expected);
        }
        // Previewing must not move the point the legs are measured from, or each case would depend
        // on the one before.
        EXPECT_EQ(tool.GetPreviousPoint(), (Point3{0, 0, 0}));
    });
}

TEST_F(PointTools, XorYShowsNothingBeforeTheFirstPoint) {
    run([&](hostsim::Dialog& dlg) {
        // No point has been placed, so there is nothing to measure a leg from, and the tool adds
        // no preview at all instead of one at the cursor.
        dlg.child("m_xOrY").moveCursor({5, 3, 0});
        EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
        EXPECT_EQ(journalled("AddPreviewControlPoint"), 0u);
    });
}

TEST_F(PointTools, XorYPicksAreMovedOntoTheLegAndStopBeingSmart) {
    const tag_t curve = host.geometry().line({10, -10, 0}, {10, 10, 0});
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_xOrY");
        tool.moveCursor({10, 2, 0});
        ASSERT_TRUE(tool.pick(curve, {10, 2, 0}));
        ASSERT_EQ(placed().size(), 2u);
        // The horizontal leg of 10 is longer than the vertical one of 2, so the pick at (10,2,0)
        // ends up at (10,0,0).
        expectNear(placed()[1], {10, 0, 0});
        const tag_t point = dynamic_cast<RoutingPointToolComp&>(tool.component()).ask_point_tag();
        EXPECT_FALSE(SO_is_so(point)) << "moved off the curve it was made on";
        // A single entry: the point loses its association once in the whole pick.
        EXPECT_EQ(host.geometry().dumbStates(), std::vector<int>{0});
#ifndef VOXA_REDUCED_BUILD // the reduced tool sets the coordinates directly
        ASSERT_EQ(host.journal().count("Point", "SetCoordinates"), 1u);
#endif
        EXPECT_EQ(host.geometry().position(point), (Point3{10, 0, 0}));
    });
}

// --- View X and Y ----------------------------------------------------------------------------

TEST_F(PointTools, XandYShowsACornerAndTheCursorAndCollapsesOnTheCorner) {
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_xAndY");
        tool.focus(true);
        tool.moveCursor({10, 4, 0});
        ASSERT_NE(builder->GetPreviewControlPoint(1), nullptr);
        // Index 0 is the corner and index 1 the cursor. From the origin to (10,4,0) the longer
        // horizontal leg comes first, so the corner is (10,0,0).
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {10, 0, 0});
        expectNear(builder->GetPreviewControlPoint(1)->GetPosition(), {10, 4, 0});

        tool.moveCursor({10, 0, 0});
        EXPECT_EQ(builder->GetPreviewControlPoint(1), nullptr) << "on the corner the second leg goes";
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {10, 0, 0});
        tool.moveCursor({10, 6, 0});
        ASSERT_NE(builder->GetPreviewControlPoint(1), nullptr) << "away from it the leg comes back";
        expectNear(builder->GetPreviewControlPoint(1)->GetPosition(), {10, 6, 0});

        tool.focus(false);
        EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr) << "losing the focus removes the legs";
    });
}

TEST_F(PointTools, XandYFixesTheCornerFreeAndTheEndOnThePick) {
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_xAndY");
        tool.moveCursor({3, 8, 0});
        tool.pickScreen({3, 8, 0});
        ASSERT_EQ(placed().size(), 3u);
        // Here the vertical leg of 8 is longer than the horizontal one of 3, so the corner lies at
        // (0,8,0). The three placed points are the start, the corner and the pick.
        expectNear(placed()[1], {0, 8, 0});
        expectNear(placed()[2], {3, 8, 0});
        const Routing::PathControlPointList* list = builder->GetControlPointList();
        EXPECT_EQ(list->At(1)->GetConstrainObject(), NULL_TAG) << "the corner stands free";
        EXPECT_EQ(list->At(2)->GetDefiningPoint(),
                  dynamic_cast<RoutingPointToolComp&>(tool.component()).ask_point_tag());
        EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
    });
}

TEST_F(PointTools, XandYAPickAwayFromTheLastCursorPlacesTheLegsThroughThePick) {
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog tool = dlg.child("m_xAndY");
        // The legs previewed for the cursor are moved to the picked point before they are fixed.
        tool.moveCursor({3, 8, 0});
        tool.pickScreen({5, 2, 0});
        ASSERT_EQ(placed().size(), 3u);
        // For the cursor at (3,8,0) the corner was (0,8,0). The pick at (5,2,0) has the longer
        // horizontal leg, so the corner has to change sides as well as the end.
        expectNear(placed()[1], {5, 0, 0});
        expectNear(placed()[2], {5, 2, 0});
    });
}

TEST_F(PointTools, XandYTypedOnTheCornerFixesOnlyTheCorner) {
    startAt({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        dlg.child("m_xAndY").typePoint({7, 0, 0});
        // The typed point lies on the horizontal through the start, so corner and end coincide and
        // one point is added instead of two.
        ASSERT_EQ(placed().size(), 2u);
        expectNear(placed()[1], {7, 0, 0});
    });
}
