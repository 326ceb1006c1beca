// Healing splines: the segment manager makes heal-path data objects and lays the spline a gap
// needs from one ("Routing.SegmentManager", "Routing.HealPath"), as Heal Path drives them.
#include "routing/HealPath.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Curve.hpp"
#include "part/Undo.hpp"
#include "routing/SplinePathBuilder.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

// The other segment at a control point than the given one, or null.
tag_t beyond(hostsim::Host& host, tag_t controlPoint, tag_t segment) {
    // The first other segment found is returned, which is enough while at most two meet at the
    // point. The tests read NULL_TAG as the sign that no leg was laid there.
    for (tag_t other : host.model().segmentsAt(controlPoint)) {
        if (other != segment)
            return other;
    }
    return NULL_TAG;
}

// Member order matters: the host has to exist before the work part and the interfaces are asked
// for, and members are initialised in the order they are declared.
struct HealPathHost : ::testing::Test {
    hostsim::Host host;
    tag_t part = host.model().workPart();
    JAM::SegmentManagerInterface* manager =
        JAM::GetInterface<JAM::SegmentManagerInterface>("Routing.SegmentManager");
    JAM::HealPathInterface* heal = JAM::GetInterface<JAM::HealPathInterface>("Routing.HealPath");

    // Makes a data object and fills it in one go. The caller owns the result and hands it to
    // Release. The checks are EXPECTs because a GoogleTest ASSERT cannot be used in a function
    // that returns a value.
    tag_t data(const Routing::HealPathValues& v) {
        tag_t made = NULL_TAG;
        EXPECT_EQ(manager->CreateHealPathData(part, &made), 0);
        EXPECT_EQ(heal->SetHealPathData(made, v.startOrigin, v.endPosition, v.startDirection, v.endDirection,
                                        v.startParameter, v.endParameter, v.startExtension, v.endExtension,
                                        v.startReversed, v.endReversed, v.healingMethod, v.splineMethod),
                  0);
        return made;
    }
};

// A gap from (0, 0, 0) leaving along +X to (100, 60, 0) reached from +Y (its outward direction).
Routing::HealPathValues gap(double startExtension, double endExtension, int splineMethod) {
    // Parameters, reversal flags and the healing method keep their defaults here; tests that need
    // others change the returned values before making the data object.
    Routing::HealPathValues v;
    v.startOrigin = {0, 0, 0};
    v.endPosition = {100, 60, 0};
    v.startDirection = {1, 0, 0};
    v.endDirection = {0, 1, 0};
    v.startExtension = startExtension;
    v.endExtension = endExtension;
    v.splineMethod = splineMethod;
    return v;
}

} // namespace

TEST_F(HealPathHost, TheSplineEndsAtTheGivenPointsWithTheGivenTangentsAfterItsLegs) {
    struct Case {
        const char* name;
        double startExtension, endExtension;
        int method;
        Point3 splineStart, splineEnd;
    };
    // An extension moves the spline's end along the given direction and fills the distance with a
    // straight leg: 15 along +X starts the spline at (15, 0, 0), and 25 along +Y ends it at (100,
    // 85, 0). An extension of 0.01 falls within the tolerance, so the spline starts at the given
    // point itself.
    const Case cases[] = {
        {"by points, no legs", 0, 0, Routing::HealPathData::ByPoints, {0, 0, 0}, {100, 60, 0}},
        {"by points, both legs", 15, 25, Routing::HealPathData::ByPoints, {15, 0, 0}, {100, 85, 0}},
        {"by poles, a start leg", 15, 0, Routing::HealPathData::ByPoles, {15, 0, 0}, {100, 60, 0}},
        {"a leg no longer than the tolerance is none",
         0.01,
         0,
         Routing::HealPathData::ByPoints,
         {0, 0, 0},
         {100, 60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset keeps one case's control points from being picked up by the next, since the
        // cases share end positions. The work part is asked for again afterwards, while the two
        // interfaces are kept.
        hostsim::Host::reset();
        part = host.model().workPart();
        const tag_t object = data(gap(c.startExtension, c.endExtension, c.method));
        tag_t spline = NULL_TAG;
        // With no start or end object given, the positions and directions come from the data
        // alone.
        ASSERT_EQ(manager->CreateHealSplineSegment(part, NULL_TAG, NULL_TAG, object, &spline), 0);
        int type = 0;
        ASSERT_EQ(RM_ask_entity_type(spline, &type), 0);
        EXPECT_EQ(type, EntityType::Spline);
        fixtures::ExpectNear(fixtures::SegmentEnd(spline, 0).first, c.splineStart);
        fixtures::ExpectNear(fixtures::SegmentEnd(spline, 0).second, {1, 0, 0});
        fixtures::ExpectNear(fixtures::SegmentEnd(spline, 1).first, c.splineEnd);
        // The end direction points outward, +Y, but the tangent follows the spline's travel into
        // the end point, so it reads as -Y.
        fixtures::ExpectNear(fixtures::SegmentEnd(spline, 1).second, {0, -1, 0});
        // A leg where there is an extension, reaching the given point.
        const tag_t startLeg = beyond(host, fixtures::SegmentEndControlPoint(spline, 0), spline);
        const tag_t endLeg = beyond(host, fixtures::SegmentEndControlPoint(spline, 1), spline);
        // A leg is expected exactly where the spline's end differs from the given point.
        EXPECT_EQ(startLeg != NULL_TAG, (c.splineStart != Point3{0, 0, 0}));
        EXPECT_EQ(endLeg != NULL_TAG, (c.splineEnd != Point3{100, 60, 0}));
        if (startLeg != NULL_TAG) {
            // Both legs run the way the path does: the start leg has its end 0 at the given start,
            // and the end leg has its end 1 at the given end.
            fixtures::ExpectNear(host.model().position(fixtures::SegmentEndControlPoint(startLeg, 0)),
                                 {0, 0, 0});
        }
        if (endLeg != NULL_TAG) {
            fixtures::ExpectNear(host.model().position(fixtures::SegmentEndControlPoint(endLeg, 1)),
                                 {100, 60, 0});
        }
        EXPECT_EQ(heal->Release(object), 0);
        EXPECT_FALSE(host.model().exists(object));
    }
}

TEST_F(HealPathHost, EndControlPointsStandOnTheStartAndEndObjects) {
    auto& model = host.model();
    // The start: the end of a segment (parameter 1); the end: a free port.
    const hostsim::Path path = model.linearPath({{-50, 0, 0}, {0, 0, 0}});
    const tag_t port = model.port({100, 60, 0}, {0, 1, 0});
    Routing::HealPathValues v = gap(0, 0, Routing::HealPathData::ByPoints);
    // Parameter 1 picks the far end of the segment, at (0, 0, 0), which is also the start position
    // in the data.
    v.startParameter = 1;
    v.endParameter = 0;
    const tag_t object = data(v);
    tag_t spline = NULL_TAG;
    ASSERT_EQ(manager->CreateHealSplineSegment(part, path.segment(0), port, object, &spline), 0);
    // The spline shares the path's own control point. A second one at the same place would look
    // alike but leave the two unconnected.
    EXPECT_EQ(fixtures::SegmentEndControlPoint(spline, 0), path.end());
    const tag_t last = fixtures::SegmentEndControlPoint(spline, 1);
    EXPECT_EQ(Geom::Find<ROUTE_port>(port)->GetControlPoint(), last) << "connected to the port";
    EXPECT_EQ(heal->Release(object), 0);

    // A plain curve: a control point defined on it.
    const tag_t curve = host.geometry().line({200, 0, 0}, {300, 0, 0});
    Routing::HealPathValues onCurve = gap(0, 0, Routing::HealPathData::ByPoints);
    onCurve.startOrigin = {200, 0, 0};
    // The line runs from x = 200 to 300, so -X leaves it outward from its start.
    onCurve.startDirection = {-1, 0, 0};
    const tag_t second = data(onCurve);
    ASSERT_EQ(manager->CreateHealSplineSegment(part, curve, NULL_TAG, second, &spline), 0);
    EXPECT_EQ(ROUTE_get_defining_object(fixtures::SegmentEndControlPoint(spline, 0)), curve);
    // No end object is passed this time; the control point left at (100, 60, 0) by the first
    // spline is found by its position.
    EXPECT_EQ(fixtures::SegmentEndControlPoint(spline, 1), last)
        << "an existing control point at the end is reused";
    EXPECT_EQ(heal->Release(second), 0);
}

TEST_F(HealPathHost, RefusalsAndFailuresMakeNothing) {
    // This object is created but never given values, which has an error code of its own, apart
    // from an object that is no heal-path data at all.
    const tag_t unset = [&] {
        tag_t made = NULL_TAG;
        EXPECT_EQ(manager->CreateHealPathData(part, &made), 0);
        return made;
    }();
    Routing::HealPathValues closed = gap(0, 0, Routing::HealPathData::ByPoints);
    closed.endPosition = closed.startOrigin;
    const tag_t coincident = data(closed);
    const tag_t good = data(gap(10, 10, Routing::HealPathData::ByPoints));
    const tag_t notData = host.geometry().point({});
    struct Case {
        const char* name;
        tag_t object;
        const char* scripted;
        int expected;
    };
    const Case cases[] = {
        {"no heal-path data", notData, nullptr, Geom::BadObjectCode},
        {"data never set", unset, nullptr, Routing::HealPathData::NotSetCode},
        {"start and end at one place", coincident, nullptr, Routing::SplinePathBuilder::CoincidentPointsCode},
        {"a scripted failure", good, "Routing.SegmentManager.CreateHealSplineSegment", 1525030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scripted) {
            // The data in this case is valid, so the scripted code is what makes the call fail.
            // The script is set just before the call because it applies to the next one.
            host.failures().failNext(c.scripted, c.expected);
        }
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // The output is preset to a recognisable number, so the check afterwards shows that a
        // failed call leaves it alone.
        tag_t spline = 99;
        EXPECT_EQ(manager->CreateHealSplineSegment(part, NULL_TAG, NULL_TAG, c.object, &spline), c.expected);
        EXPECT_EQ(spline, 99u);
        // The comparison covers the model as a whole, so a leg or control point left over from a
        // half-finished attempt would show up as well.
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
    EXPECT_EQ(heal->SetHealPathData(notData, {}, {}, {}, {}, 0, 0, 0, 0, false, false, 0, 0),
              Geom::BadObjectCode);
    // Release turns down an object that is not heal-path data and must not delete it, which the
    // next line checks.
    EXPECT_EQ(heal->Release(notData), Geom::BadObjectCode);
    EXPECT_TRUE(host.model().exists(notData));
    for (tag_t object : {unset, coincident, good}) {
        EXPECT_EQ(heal->Release(object), 0);
    }
}

TEST_F(HealPathHost, TheDataIsKeptAsSetAndTheSplineIsUndone) {
    Routing::HealPathValues v = gap(5, 0, Routing::HealPathData::ByPoles);
    v.startParameter = 1;
    v.startReversed = true;
    v.healingMethod = 2;
    const tag_t object = data(v);
    const auto* heldData = dynamic_cast<Routing::HealPathData*>(TAG_ask_pointer_of_tag(object));
    ASSERT_NE(heldData, nullptr);
    EXPECT_EQ(heldData->Values().endPosition, v.endPosition);
    EXPECT_EQ(heldData->Values().startParameter, 1.0);
    EXPECT_TRUE(heldData->Values().startReversed);
    // Just the start flag was set, so a mix-up of the two neighbouring flags in the long argument
    // list would show here.
    EXPECT_FALSE(heldData->Values().endReversed);
    EXPECT_EQ(heldData->Values().healingMethod, 2);
    EXPECT_EQ(heldData->Values().splineMethod, Routing::HealPathData::ByPoles);

    // The mark is set after the data object is made. Undoing therefore takes back the spline and
    // what came with it but not the data, which can still be released at the end.
    const int mark = UNDO_set_mark(UNDO_visible, "Heal Path");
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    tag_t spline = NULL_TAG;
    ASSERT_EQ(manager->CreateHealSplineSegment(part, NULL_TAG, NULL_TAG, object, &spline), 0);
    EXPECT_TRUE(host.model().exists(spline));
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_EQ(heal->Release(object), 0);
}
