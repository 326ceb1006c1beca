// "Axis Parallel" and its offset dimension: the axis on the last placed point, typed and picked
// distances, the projections of picked objects onto the axis, and the object a new point is
// defined by in Create Linear Path.
#include "PathModesFixture.hpp"
#include "RoutingUI_CreatePathUI.hpp"
#include "geom/EntityTypes.hpp"
#include "selection/SelectionFilter.hpp"
#include "selection/Snap.hpp"

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;
using RoutingUI::AxisParallel;
using RoutingUI::LinearDimWithSelection;

namespace {

struct AxisHost : PathModesHost {
    AxisParallel& axis(hostsim::Dialog& dialog) {
        return dynamic_cast<AxisParallel&>(dialog.child("m_axisParallel").component());
    }
    // A path along X ending at (10, 0, 0), with the axis put on its end.
    void pathAlongX(hostsim::Dialog& dialog) {
        place({0, 0, 0});
        place({10, 0, 0});
#ifndef VOXA_REDUCED_BUILD // the reduced axis always follows the path
        axis(dialog).SetUserSelectedVectorFlag(false);
#endif
        axis(dialog).UpdatePositionAndOrientation();
    }
};

} // namespace

TEST_F(AxisHost, TypedDistancePlacesThePointOnTheAxisAndMovesTheAxisThere) {
    run([&](hostsim::Dialog& dialog) {
        pathAlongX(dialog);
        LinearDimWithSelection& offset = *axis(dialog).GetOffsetVal();
        EXPECT_EQ(offset.ask_origin(), (Point3{10, 0, 0}));
        expectNear(offset.ask_orientation(), {1, 0, 0});
        EXPECT_TRUE(dialog.child("m_axisParallel").child("m_offsetVal").type(25.0));
        expectNear(offset.ask_origin(), {35, 0, 0});
        EXPECT_EQ(offset.ask_value(), 0.0);
        EXPECT_FALSE(offset.GetHaveOffset());
    });
    ASSERT_EQ(placedPositions().size(), 3u);
    expectNear(placedPositions()[2], {35, 0, 0});
}

TEST_F(AxisHost, DistanceWithinTheToleranceAndAVectorOfTheUser) {
    run([&](hostsim::Dialog& dialog) {
        pathAlongX(dialog);
        hostsim::Dialog block = dialog.child("m_axisParallel");
        EXPECT_TRUE(block.child("m_offsetVal").type(0.0));
        EXPECT_EQ(placedPositions().size(), 2u) << "no point for a zero distance";

        block.child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
#ifndef VOXA_REDUCED_BUILD
        EXPECT_TRUE(axis(dialog).GetUserSelectedVectorFlag());
#endif
        block.child("m_offsetVal").type(-5.0);
    });
    ASSERT_EQ(placedPositions().size(), 3u);
#ifndef VOXA_REDUCED_BUILD
    expectNear(placedPositions()[2], {10, -5, 0});
#else
    // The block hands the focus to the distance after taking the vector, hears of it and reads
    // the axis again: it follows the path's direction while the last point has one.
    expectNear(placedPositions()[2], {5, 0, 0});
#endif
}

TEST_F(AxisHost, TheAxisDirectionIsKeptFromOneDialogToTheNext) {
    run([&](hostsim::Dialog& dialog) {
        pathAlongX(dialog);
        dialog.child("m_axisParallel").child("m_vectorTool").typeVector({0, 0, 0}, {0, 0, 1});
    });
    run([&](hostsim::Dialog& dialog) {
        Vector3 direction;
        axis(dialog).GetVectorTool()->ask_vector(&direction);
#ifndef VOXA_REDUCED_BUILD
        expectNear(direction, {0, 0, 1});
#else
        // The vector given gave way to the path's direction at once (as above).
        expectNear(direction, {1, 0, 0});
#endif
    });
}

struct ProjectionCase {
    const char* name;
    std::function<tag_t(hostsim::Host&)> object;
    Point3 cursor;
    Point3 expected;
};

TEST_F(AxisHost, PickedObjectsProjectOntoTheAxis) {
    const ProjectionCase cases[] = {
#ifndef VOXA_REDUCED_BUILD // the reduced dimension projects a curve's point nearest the cursor
        {"LineCrossingTheAxisOnce",
         [](hostsim::Host& h) {
             return h.geometry().line({20, -5, 0}, {30, 5, 0});
         },
         {20, -5, 0},
         {25, 0, 0}},
        {"LineParallelToTheAxis",
         [](hostsim::Host& h) {
             return h.geometry().line({20, 3, 0}, {40, 3, 0});
         },
         {21, 3, 0},
         {20, 0, 0}},
#endif
        {"FullCircleAcrossTheAxis",
         [](hostsim::Host& h) {
             return h.geometry().circle({30, 0, 5}, 2.0, {0, 0, 1});
         },
         {30, 2, 5},
         {30, 0, 0}},
        {"PointBehindTheOrigin",
         [](hostsim::Host& h) {
             return h.geometry().point({-4, 7, 0});
         },
         {-4, 7, 0},
         {-4, 0, 0}},
        {"NoObject", [](hostsim::Host&) { return NULL_TAG; }, {15, 9, 9}, {15, 0, 0}},
    };
    run([&](hostsim::Dialog& dialog) {
        LinearDimWithSelection& offset = *axis(dialog).GetOffsetVal();
        offset.set_origin({0, 0, 0});
        offset.set_orientation({1, 0, 0});
        for (const ProjectionCase& c : cases) {
            SCOPED_TRACE(c.name);
            const Point3 onAxis = offset.ProjectObjectOntoAxis(&c.cursor, c.object(host));
            expectNear(onAxis, c.expected, 1e-6);
        }
        const Point3 behind{-4, 0, 0};
        EXPECT_NEAR(offset.ComputeOffsetFromPoint(&behind), -4.0, 1e-12);
    });
}

#ifndef VOXA_REDUCED_BUILD // the reduced dimension takes a control point's position alone
TEST_F(AxisHost, AControlPointBetweenALineAndAnArcUsesTheLine) {
    const hostsim::Path path = host.model().linearPath({{20, -5, 0}, {30, 5, 0}});
    const tag_t other = host.model().controlPoint({40, 15, 0});
    host.model().arc(path.end(), other, {40, 5, 0});
    run([&](hostsim::Dialog& dialog) {
        LinearDimWithSelection& offset = *axis(dialog).GetOffsetVal();
        offset.set_origin({0, 0, 0});
        offset.set_orientation({1, 0, 0});
        const Point3 cursor{30, 5, 0};
        expectNear(offset.ProjectObjectOntoAxis(&cursor, path.end()), {25, 0, 0}, 1e-6);
    });
}
#endif

TEST_F(AxisHost, PickingALineGivesTheCrossingDistanceAndPlacesThePoint) {
    const tag_t line = host.geometry().line({20, -5, 0}, {30, 5, 0});
    run([&](hostsim::Dialog& dialog) {
        pathAlongX(dialog);
        EXPECT_TRUE(dialog.child("m_axisParallel").child("m_offsetVal").pick(line, {20, -5, 0}));
    });
    ASSERT_EQ(placedPositions().size(), 3u);
#ifdef VOXA_REDUCED_BUILD // the reduced dimension projects the line's point nearest the cursor
    expectNear(placedPositions()[2], {20, 0, 0}, 1e-6);
#else
    expectNear(placedPositions()[2], {25, 0, 0}, 1e-6);
#endif
    EXPECT_EQ(builder->GetControlPointList()->At(2)->GetDefiningObject(), line);
}

TEST_F(AxisHost, ACurveThatCannotBeReadProjectsTheAxisOriginAndPlacesNothing) {
    // The evaluator fails as it starts, or once it holds the curve (and must still be freed).
#ifdef VOXA_REDUCED_BUILD // the reduced dimension asks the curve for its nearest point, not its limits
    const char* const failures[] = {"EVC_initialize", "EVC_ask_closest_point"};
#else
    const char* const failures[] = {"EVC_initialize", "EVC_ask_curve_limits"};
#endif
    for (const char* failing : failures) {
        SCOPED_TRACE(failing);
        hostsim::Host::reset();
        builder = host.pathCreation().builder();
        const tag_t line = host.geometry().line({20, -5, 0}, {30, 5, 0});
        run([&](hostsim::Dialog& dialog) {
            pathAlongX(dialog);
            const std::size_t outstanding = host.memory().outstanding();
            host.failures().raiseNext(failing, 1525001, "curve cannot be read");
            EXPECT_TRUE(dialog.child("m_axisParallel").child("m_offsetVal").pick(line, {20, -5, 0}))
                << "the error is dropped, the pick goes on";
            EXPECT_EQ(axis(dialog).GetOffsetVal()->ask_value(), 0.0) << "the axis origin: no distance";
            EXPECT_EQ(host.memory().outstanding(), outstanding);
        });
        EXPECT_EQ(placedPositions().size(), 2u);
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}

TEST_F(AxisHost, NothingIsLeftPreviewedAfterTheDialogCloses) {
    run([&](hostsim::Dialog& dialog) {
        pathAlongX(dialog);
        dialog.child("m_axisParallel").child("m_offsetVal").moveCursor({14, 3, 0});
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {14, 0, 0});
    });
    EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
    EXPECT_TRUE(host.display().previews().empty());
}

TEST_F(AxisHost, TheOffsetPicksPointsCurvesRoutingObjectsAndStraightOrRoundEdges) {
    const tag_t line = host.geometry().line({20, -5, 0}, {30, 5, 0});
    struct Case {
        const char* name;
        int type, subtype, detail;
        bool taken;
    };
    const Case cases[] = {
        {"point", EntityType::Point, 0, 0, true},
        {"line", EntityType::Line, 0, 0, true},
        {"arc", EntityType::Arc, 0, 0, true},
        {"spline", EntityType::Spline, 0, 0, true},
        {"control point", EntityType::ControlPoint, 0, 0, true},
        {"corner", EntityType::Corner, 0, 0, true},
        {"port", EntityType::Port, 0, 0, true},
        {"measured at the cursor", EntityType::CursorMeasured, 0, 0, true},
        {"linear edge", EntityType::Solid, EntitySubtype::Edge, EntityDetail::LinearEdge, true},
        {"circular edge", EntityType::Solid, EntitySubtype::Edge, EntityDetail::CircularEdge, true},
        {"face of a solid", EntityType::Solid, EntitySubtype::Face, EntityDetail::SolidFace, true},
        {"solid body", EntityType::Solid, EntitySubtype::Body, 0, false},
        {"component", EntityType::Component, 0, 0, false},
        {"stock", EntityType::Stock, 0, 0, false},
        {"run", EntityType::Run, 0, 0, false},
    };
    run([&](hostsim::Dialog& dialog) {
        pathAlongX(dialog);
        ASSERT_TRUE(dialog.child("m_axisParallel").child("m_offsetVal").pick(line, {20, -5, 0}));
        const SEL_filter_s& filter = axis(dialog).GetOffsetVal()->ask_git()->ask_selection()->filter;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(SEL_test_type(&filter, c.type, c.subtype, c.detail), c.taken);
        }
        // Faces of solids whatever their surface: the offset measures to the nearest point of either.
        EXPECT_TRUE(SEL_test_type_full(&filter, host.geometry().planarFace({0, 0, 5}, {0, 0, 1})));
        EXPECT_TRUE(SEL_test_type_full(&filter, host.geometry().cylindricalFace({0, 0, 0}, {1, 0, 0}, 2.0)));
    });
}

namespace {

// A pick on the offset at (50, 3, 0); answers the object the new point must be defined by.
struct LaterPick {
    const char* name;
    std::function<tag_t(hostsim::Host&, const hostsim::Dialog& offset)> pick;
};

} // namespace

// Create Linear Path from (0, 0, 0) to (10, 0, 0) in "Axis Parallel": a control point at
// (30, 0, 0) picked for one distance, then another pick for the next. A pick of the cursor, or a
// snap that names no object, measures to the cursor alone: the new point lands 20 further along the
// axis and refers to nothing, not to the control point picked before. Picked or snapped objects
// still define the point.
TEST(AxisParallelInCreateLinearPath, ALaterPickDefinesTheNewPointByWhatItPicksAlone) {
    const LaterPick cases[] = {
        {"a pick in empty space",
         [](hostsim::Host&, const hostsim::Dialog& offset) {
             offset.pickScreen({50, 3, 0});
             return NULL_TAG;
         }},
        {"a snap onto a face",
         [](hostsim::Host& h, const hostsim::Dialog& offset) {
             EXPECT_TRUE(offset.pickSnapped({50, 3, 0}, INFER_PT_POINT_ON_FACE,
                                            h.geometry().planarFace({0, 0, 0}, {0, 0, 1})));
             return NULL_TAG;
         }},
#ifndef VOXA_REDUCED_BUILD // the reduced dimension adds no snap settings and measures a snap at the cursor
        {"a snap of no kind",
         [](hostsim::Host&, const hostsim::Dialog& offset) {
             EXPECT_TRUE(offset.pickSnapped({50, 3, 0}, INFER_PT_NONE, NULL_TAG));
             return NULL_TAG;
         }},
        {"a snap onto an existing point",
         [](hostsim::Host& h, const hostsim::Dialog& offset) {
             const tag_t point = h.geometry().point({50, 3, 0});
             EXPECT_TRUE(offset.pickSnapped({50, 3, 0}, INFER_PT_EXISTING_POINT, point));
             return point;
         }},
#endif
        {"a pick of a point",
         [](hostsim::Host& h, const hostsim::Dialog& offset) {
             const tag_t point = h.geometry().point({50, 3, 0});
             EXPECT_TRUE(offset.pick(point, {50, 3, 0}));
             return point;
         }},
    };
    for (const LaterPick& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host host;
        const tag_t controlPoint = host.model().controlPoint({30, 0, 0});
        host.user().on("Velt::RoutingUI::CreatePathUI", [&](hostsim::Dialog& dlg) {
            auto& dialog = dynamic_cast<RoutingUI::CreatePathUI&>(dlg.component());
            const hostsim::Dialog selector = dlg.child("m_pointSelector");
            selector.child("m_pointTool").typePoint({0, 0, 0});
            selector.child("m_pointTool").typePoint({10, 0, 0});
            selector.child("m_modeOption").choose(RoutingUI::PathPointSelectorAxisParallel);
            selector.child("m_axisParallelComp").focus(true);
            const hostsim::Dialog offset = selector.child("m_axisParallelComp").child("m_offsetVal");
            EXPECT_TRUE(offset.pick(controlPoint, {30, 0, 0}));
            const tag_t definedBy = c.pick(host, offset);

            EXPECT_EQ(dialog.GetPointSelector()->GetAxisParallelComp()->GetOffsetVal()->ask_to(), definedBy);
#ifdef VOXA_REDUCED_BUILD // the reduced library calls the builder through the host's direct functions
            const auto defined = host.journal().unjournalledCalls("Routing.LinearPathBuilder",
                                                                  "SetControlPointDefiningObject");
#else
            const auto defined =
                host.journal().calls("Routing.LinearPathBuilder", "SetControlPointDefiningObject");
#endif
            [&] {
                ASSERT_FALSE(defined.empty());
                EXPECT_EQ(std::get<JAM::TagValue>(defined.back().args[3]).value, definedBy);
                const Routing::PathControlPointList* points = dialog.GetPathBuilder()->GetControlPointList();
                ASSERT_TRUE(points && points->Count() == 4) << "two typed points and one for each pick";
                EXPECT_EQ(points->At(2)->GetRCP(), controlPoint) << "the first pick joins the control point";
                PathModesHost::expectNear(points->At(3)->GetPosition(), {50, 0, 0});
                EXPECT_EQ(points->At(3)->GetDefiningObject(), definedBy);
                EXPECT_NE(points->At(3)->GetRCP(), controlPoint);
            }();
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand("Velt::RoutingUI::CreatePathUI");
    }
}
