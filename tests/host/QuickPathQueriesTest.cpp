// What the host answers about goal points: the constraint solver's axis of an object, where a
// route offset point stands for a stock diameter, the random numbers and the machine code, and
// the control point found at a position; and what a quick path builder keeps of a goal point's
// extension.
#include "routing/QuickPathQueries.hpp"
#include "base/Machine.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/QuickPathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Velt;
using Velt::Math::Point3;
using Velt::Math::Vector3;

namespace {

TEST(QuickPathQueries, TheAxisOfAnObjectIsItsPortLineFaceOrCircleAxis) {
    hostsim::Host host;
    struct Case {
        const char* name;
        // The object is made only when its case runs, by a call on the host of this test.
        std::function<tag_t()> make;
        int status;
        Point3 point;
        Vector3 direction;
    };
    const Case cases[] = {
        {"a port",
         [&] {
             // The direction is given with length 2 and must come back as a unit vector.
             return host.model().port({1, 2, 3}, {0, 0, 2});
         },
         0,
         {1, 2, 3},
         {0, 0, 1}},
        {"a line",
         [&] {
             // The axis starts at the line's first point and runs towards its second: (0, 10, 0)
             // reduced to length 1.
             return host.geometry().line({5, 0, 0}, {5, 10, 0});
         },
         0,
         {5, 0, 0},
         {0, 1, 0}},
        {"a cylindrical face",
         [&] {
             // The radius plays no part in the answer; the axis point comes back as given and the
             // direction as a unit vector.
             return host.geometry().cylindricalFace({0, 0, 7}, {3, 0, 0}, 2.0);
         },
         0,
         {0, 0, 7},
         {1, 0, 0}},
        {"a circle",
         [&] {
             // The axis passes through the centre along the normal, whose sign is kept.
             return host.geometry().circle({4, 4, 0}, 3.0, {0, 0, -1});
         },
         0,
         {4, 4, 0},
         {0, 0, -1}},
        {"a planar face",
         [&] {
             // A planar face has a normal but no axis, so it is refused just like a point.
             return host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
         },
         -1,
         {9, 9, 9},
         {9, 9, 9}},
        {"a point",
         [&] {
             return host.geometry().point({1, 1, 1});
         },
         -1,
         {9, 9, 9},
         {9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values that no successful case expects. The refused cases expect them back, which shows
        // that a failure leaves both outputs as they were.
        Point3 point{9, 9, 9};
        Vector3 direction{9, 9, 9};
        EXPECT_EQ(ROUTE_qtr3_get_axis_from_object(c.make(), &point, &direction), c.status);
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(direction, c.direction);
    }
}

TEST(QuickPathQueries, ARouteOffsetPointStandsWhereItsExpressionPutsItForTheDiameter) {
    hostsim::Host host;
    const tag_t part = host.model().workPart();
    const tag_t base = host.geometry().point({10, 0, 0}, part);
    const tag_t direction = host.geometry().direction({10, 0, 0}, {0, 2, 0}, part);
    // The location given here, 3 along +Y, is not the one answered. For diameter 8 the expression
    // yields 8/2+1 = 5, laid off from the base at (10, 0, 0) along +Y, so the point stands at (10,
    // 5, 0). The direction's length of 2 does not scale the distance.
    const tag_t offset =
        host.geometry().routeOffsetPoint({10, 3, 0}, base, direction, "MAX_PATH_STOCK_DIA/2+1", part);
    const tag_t plain = host.geometry().point({7, 7, 7}, part);
    Point3 at;
    EXPECT_EQ(ROUTE_ask_point_location(offset, 8.0, &at), 0);
    EXPECT_EQ(at, (Point3{10, 5, 0}));
    // A plain point has no expression, and the diameter makes no difference to it.
    EXPECT_EQ(ROUTE_ask_point_location(plain, 8.0, &at), 0);
    EXPECT_EQ(at, (Point3{7, 7, 7}));
    // A direction has no location. The call fails and leaves the last answer in place.
    EXPECT_NE(ROUTE_ask_point_location(direction, 8.0, &at), 0);
    EXPECT_EQ(at, (Point3{7, 7, 7}));
}

TEST(QuickPathQueries, TheRandomNumbersStartAgainWithEverySessionAndTheMachineIs15) {
    std::vector<long> first;
    {
        // This host must be gone before the next one is made, as the inner scope ensures. The
        // second session then has to start afresh, with neither the machine code 3 nor the
        // advanced random sequence.
        hostsim::Host host;
        EXPECT_EQ(MACH_ask_local_machine(), 15);
        host.quickPath().setLocalMachine(3);
        EXPECT_EQ(MACH_ask_local_machine(), 3);
        for (int i = 0; i < 3; ++i)
            first.push_back(RAND_lrand48());
    }
    hostsim::Host host;
    EXPECT_EQ(MACH_ask_local_machine(), 15);
    std::vector<long> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(RAND_lrand48());
    EXPECT_EQ(again, first);
    // Guards against a generator that repeats one constant, which would pass the comparison above.
    EXPECT_NE(first[0], first[1]);
    for (long n : first) {
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 1L << 31);
    }
}

TEST(QuickPathQueries, TheControlPointNearestThePositionWithinTheToleranceIsFound) {
    hostsim::Host host;
    const tag_t part = host.model().workPart();
    // It lies 0.1 from the position asked for, inside the tolerance of 0.2, while the second point
    // is 0.4 away and out of reach.
    const tag_t near = host.model().controlPoint({0, 0, 0});
    host.model().controlPoint({0.5, 0, 0});
    auto* collection =
        JAM::GetInterface<Routing::ControlPointCollectionInterface>("Routing.ControlPointCollection");
    // No tag the test expects, so both the hit and the miss must write the output. A miss is no
    // error: the status is 0 and the tag null.
    tag_t found = 99;
    EXPECT_EQ(collection->FindControlPoint(part, {0.1, 0, 0}, 0.2, &found), 0);
    EXPECT_EQ(found, near);
    EXPECT_EQ(collection->FindControlPoint(part, {0, 3, 0}, 0.2, &found), 0);
    EXPECT_EQ(found, NULL_TAG);
    // Without a place for the answer the call is refused with 1, although a point stands exactly
    // there.
    EXPECT_EQ(collection->FindControlPoint(part, {0, 0, 0}, 0.2, nullptr), 1);
}

TEST(QuickPathBuilder, AnExtensionIsKeptUnitAndTakenAwayByZeroLengthsOrDirection) {
    hostsim::Host host;
    Routing::QuickPathBuilder* builder = Routing::MakeQuickPathBuilder(host.model().workPart());
    auto* journal = JAM::GetInterface<Routing::QuickPathBuilderInterface>("Routing.QuickPathBuilder");
    const tag_t point = host.geometry().point({0, 0, 0});
    struct Case {
        const char* name;
        Routing::QuickPathBuilder* builder;
        tag_t point;
        Vector3 direction;
        double back, forward;
        int status;
        bool kept;
    };
    // The cases share one builder and depend on their order. The first stores the extension, the
    // next three are refused and must leave it as it was, and the last one removes it.
    const Case cases[] = {
        {"a direction and lengths", builder, point, {0, 0, 4}, 2.0, 3.0, 0, true},
        {"a negative length", builder, point, {1, 0, 0}, -1.0, 3.0, 1, true},
        {"no point", builder, NULL_TAG, {1, 0, 0}, 1.0, 1.0, 1, true},
        {"no builder", nullptr, point, {1, 0, 0}, 1.0, 1.0, 1, true},
        {"both lengths 0", builder, point, {1, 0, 0}, 0.0, 0.0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(journal->SetGoalPointExtension(c.builder, c.point, c.direction, c.back, c.forward),
                  c.status);
        // Read from the real builder and point, not from the case's own, which may be null.
        const Routing::QuickPathBuilder::Extension* kept = builder->GetExtension(point);
        ASSERT_EQ(kept != nullptr, c.kept);
        if (kept) {
            // The direction (0, 0, 4) is kept with length 1. The same values are expected after
            // the refused cases, so none of them may have overwritten a part of the extension.
            EXPECT_EQ(kept->direction, (Vector3{0, 0, 1}));
            EXPECT_EQ(kept->back, 2.0);
            EXPECT_EQ(kept->forward, 3.0);
        }
    }
    // Without a point list there is nothing to lay: the builder says so, and its commit lists the
    // error of the whole build.
    EXPECT_EQ(builder->Validate(), Routing::QuickPathBuilder::NoGoalsCode);
    // A build that fails returns no path and puts its reason in the list. The code differs from
    // the one Validate gives, and the error names the builder as its object. Asking for an error
    // past the end yields null.
    ErrorList errors;
    EXPECT_TRUE(builder->FindPath(&errors).empty());
    ASSERT_EQ(errors.GetNumber(), 1);
    EXPECT_EQ(errors.GetErrorInfo(0)->GetCode(), Routing::QuickPathBuilder::TooFewGoalsCode);
    EXPECT_EQ(errors.GetErrorInfo(0)->GetObject(), builder->Tag());
    EXPECT_EQ(errors.GetErrorInfo(1), nullptr);
    // The builder is given back through the general builder interface once nothing more is read
    // from it.
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
}

} // namespace
