// The stand-in's folds of swept stock: where the builder finds the fold location (the segment,
// the one met at a joint, the share along the first in its own direction), the frame of the cross
// section on a segment, the check of a stock for fold placement, a fold made and undone, and the
// subdivision check the stock pick asks.
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "om/OM.hpp"
#include "part/Undo.hpp"
#include "routing/RouteSweptFoldBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SubdivideSegmentBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Velt;

namespace {
struct FoldHost : ::testing::Test {
    hostsim::Host host;
    // Two lines of 100 along X then Y; the second is laid from its far end, so that it runs
    // against the path.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    tag_t far = host.model().controlPoint({100, 100, 0});
    tag_t back = host.model().line(far, path.end());
    tag_t stock = host.model().rectStock({path.segment(0)}, 40, 10, 2);
};
} // namespace

TEST_F(FoldHost, TheLocationQueryNamesTheSegmentTheOneMetAtAJointAndTheShare) {
    // A second path above: the spine runs 0 -> 100 along X, then 100 along Y.
    const auto built = host.model().linearPath({{0, 0, 50}, {100, 0, 50}, {100, 100, 50}});
    const tag_t sheet = host.model().rectStock(built.segments, 40, 10, 2);
    const std::unique_ptr<Routing::RouteSweptFoldBuilder, void (*)(Routing::RouteSweptFoldBuilder*)> held(
        new Routing::RouteSweptFoldBuilder(host.model().workPart(), NULL_TAG),
        [](Routing::RouteSweptFoldBuilder* b) { OM::DeleteObject(b); });
    Routing::RouteSweptFoldBuilder& builder = *held;
    ASSERT_TRUE(builder.SetStock(sheet));
    EXPECT_DOUBLE_EQ(builder.GetBendRadius(), 2) << "the radius starts at the thickness";
    ASSERT_NE(builder.AskFoldPath(), NULL_TAG);
    struct Case {
        double along;
        tag_t segment, second;
        double percentage;
    };
    const Case cases[] = {
        {0, built.segment(0), NULL_TAG, 0},
        {50, built.segment(0), NULL_TAG, 50},
        {100, built.segment(0), built.segment(1), 100},
        {150, built.segment(1), NULL_TAG, 50},
        {200, built.segment(1), NULL_TAG, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.along);
        builder.GetFoldLocation()->SetLength(c.along);
        const Routing::FoldLocation at = builder.AskLocation();
        EXPECT_EQ(at.segment, c.segment);
        EXPECT_EQ(at.second, c.second);
        EXPECT_NEAR(at.percentage, c.percentage, 1e-9);
    }
    // Without the location's path (the dialog let it go) the fold origin places the fold.
    builder.GetFoldLocation()->SetPathObject(NULL_TAG);
    builder.SetFoldOrigin({100, 40, 50});
    EXPECT_EQ(builder.AskLocation().segment, built.segment(1));
    EXPECT_NEAR(builder.AskLocation().percentage, 40, 1e-9);
}

TEST_F(FoldHost, TheFrameRunsAlongThePathTheSegmentsAreListedIn) {
    Math::Matrix3 frame;
    Math::Point3 origin;
    const tag_t listed[] = {path.segment(0), back};
    // The second line runs against the list: its frame points the way the path goes on (+Y), from
    // its end towards its start, a quarter of its length from its start.
    ASSERT_EQ(ROUTE_FindXformOrientationOnSegment(2, listed, back, 0.25, &frame, &origin), 0);
    EXPECT_LT(Math::Norm(frame.rows[0] - Math::Vector3{0, 1, 0}), 1e-9);
    EXPECT_LT(Math::Norm(frame.rows[2] - Math::Vector3{0, 0, 1}), 1e-9);
    EXPECT_LT(Math::Norm(frame.rows[1] - Math::Vector3{-1, 0, 0}), 1e-9);
    EXPECT_LT(Math::Distance(origin, {100, 75, 0}), 1e-9);
    ASSERT_EQ(ROUTE_FindXformOrientationOnSegment(2, listed, path.segment(0), 0.5, &frame, &origin), 0);
    EXPECT_LT(Math::Norm(frame.rows[0] - Math::Vector3{1, 0, 0}), 1e-9);
    EXPECT_LT(Math::Distance(origin, {50, 0, 0}), 1e-9);
    EXPECT_EQ(ROUTE_FindXformOrientationOnSegment(1, listed, back, 0.5, &frame, &origin),
              Geom::BadObjectCode);
}

TEST_F(FoldHost, AStockForFoldsIsRectangularStockOfOnePath) {
    const auto other = host.model().linearPath({{0, 300, 0}, {100, 300, 0}});
    const tag_t round = host.model().stock({other.segment(0)});
    UString message;
    EXPECT_TRUE(Routing::IsStockValidForFoldPlacement(stock, &message));
    EXPECT_FALSE(Routing::IsStockValidForFoldPlacement(round, &message));
    EXPECT_EQ(message.str(), "Fold can only be placed on rectangular stock.");
    EXPECT_FALSE(Routing::IsStockValidForFoldPlacement(path.segment(0), &message));
    EXPECT_EQ(message.str(), "No stock selected.");
    const tag_t apart = host.model().rectStock({back, other.segment(0)}, 40, 10);
    EXPECT_FALSE(Routing::IsStockValidForFoldPlacement(apart, &message));
    EXPECT_EQ(message.str(), "Stock segments do not form a single path.");
}

TEST_F(FoldHost, AFoldMadeIsUndoneWithItsSegment) {
    const int mark = UNDO_set_mark(UNDO_visible, "fold");
    const tag_t fold = host.model().fold(path.segment(0), -20, 90, 0, 2);
    EXPECT_TRUE(host::routing().segments.at(path.segment(0)).fold);
    EXPECT_EQ(host::ReferencingTopObjects(path.segment(0), Routing::RouteFoldObjectClassId),
              std::vector<tag_t>{fold});
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    UNDO_delete_mark(mark);
    EXPECT_FALSE(host::routing().segments.at(path.segment(0)).fold);
    EXPECT_TRUE(host::ReferencingTopObjects(path.segment(0), Routing::RouteFoldObjectClassId).empty());
}

// The subdivision check the fold's stock pick asks of a stock's first segment: the null tag names
// no segment to refuse, a plain segment passes, a fold segment is refused and an object that is
// no segment is a bad object.
TEST_F(FoldHost, TheSubdivisionCheckPassesTheNullTagAndRefusesFoldSegments) {
    EXPECT_EQ(ROUTE_validate_subseg_segment(NULL_TAG), 0);
    EXPECT_EQ(ROUTE_validate_subseg_segment(path.segment(0)), 0);
    EXPECT_EQ(ROUTE_validate_subseg_segment(far), Geom::BadObjectCode);
    host.model().setFold(back, true);
    EXPECT_EQ(ROUTE_validate_subseg_segment(back), ROUTE_ERR_SEGMENT_NOT_SUBDIVIDABLE);
}
