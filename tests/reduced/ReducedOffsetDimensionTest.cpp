// The offset dimension of "Axis Parallel" in the reduced library: cursor gestures go straight onto
// the axis, a pick measures to a curve's nearest point, a control point's position or a port, the
// object measured from moves the origin onto a control point or port, and no snap settings are
// added to the dimension's selection.
#include "RoutingUI_CreatePathUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "geom/Display.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "selection/Snap.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;
using Velt::Math::Vector3;

namespace {

constexpr const char* kCreatePath = "Velt::RoutingUI::CreatePathUI";

struct ReducedOffset : ::testing::Test {
    hostsim::Host host;
    Routing::LinearPathBuilder* builder = nullptr;

    // Create Linear Path with a path from (0, 0, 0) to (10, 0, 0) in "Axis Parallel", the axis on
    // its end along X; the script acts on the offset dimension, then the dialog is cancelled.
    void run(const std::function<void(const hostsim::Dialog& offset, LinearDimWithSelection&)>& script) {
        host.user().on(kCreatePath, [&](hostsim::Dialog& dlg) {
            auto& dialog = dynamic_cast<CreatePathUI&>(dlg.component());
            builder = dialog.GetPathBuilder();
            const hostsim::Dialog selector = dlg.child("m_pointSelector");
            selector.child("m_pointTool").typePoint({0, 0, 0});
            selector.child("m_pointTool").typePoint({10, 0, 0});
            selector.child("m_modeOption").choose(PathPointSelectorAxisParallel);
            selector.child("m_axisParallelComp").focus(true);
            LinearDimWithSelection& offset =
                *dialog.GetPointSelector()->GetAxisParallelComp()->GetOffsetVal();
            EXPECT_EQ(offset.ask_origin(), (Point3{10, 0, 0}));
            script(selector.child("m_axisParallelComp").child("m_offsetVal"), offset);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kCreatePath);
    }
    const Routing::PathControlPoint* placed(int index) const {
        const Routing::PathControlPointList* points = builder->GetControlPointList();
        return points && index < points->Count() ? points->At(index) : nullptr;
    }
};

} // namespace

// Each gesture or pick on the offset at a cursor position: the point of the axis the dimension
// measures to, the preview it leaves, and the path's next point it places with the object that
// point is defined by (the builder joins a picked control point rather than standing beside it).
TEST_F(ReducedOffset, GesturesProjectTheCursorAndPicksMeasureToCurvesControlPointsAndPorts) {
    enum class Gesture { Move, Snap, Screen, SnapPick, Pick };
    struct Case {
        const char* name;
        std::function<tag_t(hostsim::Host&)> object; // what the user aims at
        Gesture gesture;
        Point3 at;
        std::optional<Point3> previewed; // the preview point the gesture leaves, none: none
        std::optional<Point3> placed;    // the path's third point, none: nothing placed
        std::optional<Point3> measured;  // for a pick, when it is not the placed point
    };
    const auto nothing = [](hostsim::Host&) { return NULL_TAG; };
    const auto point = [](Point3 at) { return [at](hostsim::Host& h) { return h.geometry().point(at); }; };
    const auto line = [](Point3 from, Point3 to) {
        return [from, to](hostsim::Host& h) { return h.geometry().line(from, to); };
    };
    const std::optional<Point3> none;
    const Case cases[] = {
        {"the cursor moving", nothing, Gesture::Move, {14, 3, 0}, Point3{14, 0, 0}, none, none},
        {"the cursor snapping to a point: not handled",
         point({14, 3, 0}),
         Gesture::Snap,
         {14, 3, 0},
         none,
         none,
         none},
        {"a pick in empty space", nothing, Gesture::Screen, {17, 4, 0}, none, Point3{17, 0, 0}, none},
        {"a pick behind the origin", nothing, Gesture::Screen, {4, 2, 0}, none, Point3{4, 0, 0}, none},
        {"a pick within the length tolerance of the origin",
         nothing,
         Gesture::Screen,
         {10, 3, 0},
         Point3{10, 0, 0},
         none,
         none},
        {"a snapped pick: the cursor, not the line snapped to",
         line({30, 5, 0}, {40, -5, 0}),
         Gesture::SnapPick,
         {18, 2, 0},
         none,
         Point3{18, 0, 0},
         none},
        {"a line crossing the axis: its point nearest the cursor",
         line({20, -5, 0}, {30, 5, 0}),
         Gesture::Pick,
         {29, 3, 0},
         none,
         Point3{28.5, 0, 0},
         none},
        {"a line beside the axis: its nearest point, not its nearer end",
         line({20, 3, 0}, {40, 3, 0}),
         Gesture::Pick,
         {31, 3, 0},
         none,
         Point3{31, 0, 0},
         none},
        {"a full circle: its nearest point, not its centre",
         [](hostsim::Host& h) {
             return h.geometry().circle({30, 0, 5}, 2.0, {0, 0, 1});
         },
         Gesture::Pick,
         {32, 0, 0},
         none,
         Point3{32, 0, 0},
         none},
        {"a control point between a line and an arc: its position only",
         [](hostsim::Host& h) {
             const hostsim::Path path = h.model().linearPath({{20, -5, 0}, {30, 5, 0}});
             h.model().arc(path.end(), h.model().controlPoint({40, 15, 0}), {40, 5, 0});
             return path.end();
         },
         Gesture::Pick,
         {30, 5, 0},
         none,
         Point3{30, 5, 0},
         Point3{30, 0, 0}},
        {"a port: where its alignment crosses the axis",
         [](hostsim::Host& h) {
             return h.model().port({40, 5, 0}, {1, -1, 0});
         },
         Gesture::Pick,
         {40, 5, 0},
         none,
         Point3{45, 0, 0},
         none},
        {"a point: the cursor, not the point",
         point({50, 7, 0}),
         Gesture::Pick,
         {49, 6, 0},
         none,
         Point3{49, 0, 0},
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t object = c.object(host);
        run([&](const hostsim::Dialog& offset, LinearDimWithSelection& dimension) {
            if (c.gesture == Gesture::Pick)
                fixtures::ExpectNear(dimension.ProjectObjectOntoAxis(&c.at, object),
                                     c.measured.value_or(*c.placed));
            switch (c.gesture) {
            case Gesture::Move:
                offset.moveCursor(c.at);
                break;
            case Gesture::Snap:
                EXPECT_TRUE(offset.snapCursor(c.at, 1, object));
                break;
            case Gesture::Screen:
                offset.pickScreen(c.at);
                break;
            case Gesture::SnapPick:
                EXPECT_TRUE(offset.pickSnapped(c.at, 2, object));
                break;
            case Gesture::Pick:
                EXPECT_TRUE(offset.pick(object, c.at));
                break;
            }
            const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
            EXPECT_EQ(preview != nullptr, c.previewed.has_value());
            if (preview && c.previewed)
                fixtures::ExpectNear(preview->GetPosition(), *c.previewed);
            EXPECT_NEAR(dimension.ask_value(), c.previewed ? c.previewed->x - 10.0 : 0.0, 1e-9);
            EXPECT_EQ(placed(2) != nullptr, c.placed.has_value());
            if (placed(2) && c.placed) {
                fixtures::ExpectNear(placed(2)->GetPosition(), *c.placed);
                EXPECT_EQ(placed(2)->GetDefiningObject(), c.gesture == Gesture::Pick ? object : NULL_TAG);
                fixtures::ExpectNear(dimension.ask_origin(), *c.placed); // the axis moves to the new point
                EXPECT_FALSE(dimension.GetHaveOffset());
            }
        });
        // The builder went with the dialog; a preview left behind is a finding of the host's end check.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}

// A curve that cannot be read measures to the axis origin: the error is dropped, nothing is
// placed, and the evaluator is freed.
TEST_F(ReducedOffset, ACurveThatCannotBeReadPlacesNothing) {
    for (const char* failing : {"EVC_initialize", "EVC_ask_closest_point"}) {
        SCOPED_TRACE(failing);
        hostsim::Host::reset();
        const tag_t line = host.geometry().line({20, -5, 0}, {30, 5, 0});
        run([&](const hostsim::Dialog& offset, LinearDimWithSelection& dimension) {
            const std::size_t outstanding = host.memory().outstanding();
            host.failures().raiseNext(failing, 1525001, "curve cannot be read");
            EXPECT_TRUE(offset.pick(line, {29, 3, 0}));
            EXPECT_EQ(dimension.ask_value(), 0.0);
            EXPECT_EQ(placed(2), nullptr);
            EXPECT_EQ(host.memory().outstanding(), outstanding);
        });
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}

// The object the distance is measured from: a control point or a port moves the origin onto its
// position, anything else leaves it; a typed distance then runs from there.
TEST_F(ReducedOffset, AControlPointOrPortMeasuredFromMovesTheOrigin) {
    struct Case {
        const char* name;
        std::function<tag_t(hostsim::Host&)> object;
        Point3 origin;
    };
    const Case cases[] = {
        {"a control point",
         [](hostsim::Host& h) {
             return h.model().controlPoint({10, 4, 0});
         },
         {10, 4, 0}},
        {"a port",
         [](hostsim::Host& h) {
             return h.model().port({12, 6, 0}, {0, 1, 0});
         },
         {12, 6, 0}},
        {"a point",
         [](hostsim::Host& h) {
             return h.geometry().point({3, 3, 0});
         },
         {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t object = c.object(host);
        run([&](const hostsim::Dialog& offset, LinearDimWithSelection& dimension) {
            ASSERT_TRUE(offset.pickFrom(object, c.origin));
            EXPECT_EQ(dimension.ask_from(), object);
            fixtures::ExpectNear(dimension.ask_origin(), c.origin);
            EXPECT_EQ(placed(2), nullptr) << "measuring from an object places nothing";
            EXPECT_TRUE(offset.type(5.0));
            ASSERT_NE(placed(2), nullptr);
            fixtures::ExpectNear(placed(2)->GetPosition(), c.origin + Vector3{5, 0, 0});
        });
    }
}

TEST_F(ReducedOffset, TheDimensionAddsNoSnapSettingsToItsSelection) {
    run([&](const hostsim::Dialog&, LinearDimWithSelection& dimension) {
        const QVUI_selection_s* selection = dimension.ask_git()->ask_selection();
        EXPECT_TRUE(selection->snapTypes.empty());
        EXPECT_EQ(selection->snapTbMethods, 0u);
        EXPECT_EQ(selection->snapToggles, GIT_SNAP_DEFAULT);
    });
}

// A pick of the cursor after a picked object measures to the cursor alone: the new point is not
// put back on the object picked before.
TEST_F(ReducedOffset, ACursorPickAfterAnObjectRefersToNoObject) {
    for (const bool snapped : {false, true}) {
        SCOPED_TRACE(snapped ? "a snapped pick" : "a pick in empty space");
        hostsim::Host::reset();
        const tag_t controlPoint = host.model().controlPoint({30, 0, 0});
        const tag_t snapPoint = host.geometry().point({50, 3, 0});
        run([&](const hostsim::Dialog& offset, LinearDimWithSelection& dimension) {
            ASSERT_TRUE(offset.pick(controlPoint, {30, 0, 0}));
            ASSERT_NE(placed(2), nullptr);
            EXPECT_EQ(placed(2)->GetRCP(), controlPoint);
            if (snapped)
                EXPECT_TRUE(offset.pickSnapped({50, 3, 0}, 2, snapPoint));
            else
                offset.pickScreen({50, 3, 0});
            ASSERT_NE(placed(3), nullptr);
            fixtures::ExpectNear(placed(3)->GetPosition(), {50, 0, 0});
            EXPECT_EQ(placed(3)->GetDefiningObject(), NULL_TAG);
            EXPECT_NE(placed(3)->GetRCP(), controlPoint);
            EXPECT_EQ(dimension.ask_to(), NULL_TAG);
        });
    }
}
