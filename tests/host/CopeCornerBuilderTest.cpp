// The cope-corner builder commits what its stock list holds: a new cope, a cope reordered, a cope
// deleted when fewer than two stocks are listed; a stock elsewhere or another corner is refused.
#include "routing/CopeCornerBuilder.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "routing/Corners.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace Velt;

namespace {

// Two legs at a right angle with one stock on each, so both stocks meet at control point 1, where
// the copes are made. The members build on one another and must keep their order.
struct CopeCornerBuilderTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
    hostsim::Path path = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    tag_t first = model.stock({path.segment(0)});
    tag_t second = model.stock({path.segment(1)});

    // Commits a builder for the control point (none: null) with the stocks listed.
    int Commit(tag_t controlPoint, const std::vector<tag_t>& stocks, tag_t* made = nullptr) {
        auto* builder = new Routing::CopeCornerBuilder(model.workPart(), controlPoint);
        // The length comes first because the entries are then set by index.
        builder->SetStockTagListLength(static_cast<int>(stocks.size()));
        for (std::size_t i = 0; i < stocks.size(); ++i)
            builder->SetStockTagList(static_cast<int>(i), stocks[i]);
        tag_t result = NULL_TAG;
        const int status = JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &result);
        if (made)
            *made = result;
        // Reached whatever the commit returned, so a refused one leaves no builder behind. The
        // status was kept beforehand.
        OM::DeleteObject(builder);
        return status;
    }
    // Empty both when there is no corner and when the corner is something other than a cope, since
    // Find looks it up by type.
    std::vector<tag_t> CopeAt(tag_t cp) const {
        tag_t corner = NULL_TAG;
        ES_ROUTE_ask_rcp_corner(cp, &corner, nullptr);
        const auto* cope = Geom::Find<Routing::CopeCorner>(corner);
        return cope ? cope->Stocks() : std::vector<tag_t>{};
    }
};

TEST_F(CopeCornerBuilderTest, CommitMakesReordersAndDeletesTheCope) {
    const tag_t cp = path.controlPoint(1);
    tag_t made = NULL_TAG;
    ASSERT_EQ(Commit(cp, {second, first}, &made), 0);
    EXPECT_EQ(CopeAt(cp), (std::vector<tag_t>{second, first}));
    tag_t again = NULL_TAG;
    ASSERT_EQ(Commit(cp, {first, second}, &again), 0);
    EXPECT_EQ(again, made) << "the cope there takes the new order";
    EXPECT_EQ(CopeAt(cp), (std::vector<tag_t>{first, second}));
    // The tag still holds the cope from the commit before, so the null below comes from this
    // commit.
    ASSERT_EQ(Commit(cp, {first}, &again), 0);
    EXPECT_EQ(again, NULL_TAG);
    EXPECT_FALSE(model.exists(made)) << "fewer than two stocks delete the cope";
    EXPECT_EQ(Commit(cp, {}), 0) << "nothing to delete";
}

TEST_F(CopeCornerBuilderTest, RefusalsChangeNothing) {
    // A separate path at y = 500, whose stock does not reach the control point of the cope.
    const hostsim::Path away = model.linearPath({{0, 500, 0}, {10, 500, 0}});
    const tag_t elsewhere = model.stock({away.segment(0)});
    EXPECT_EQ(Commit(NULL_TAG, {first, second}), ROUTE_ERR_COPE_NO_CONTROL_POINT);
    EXPECT_EQ(Commit(path.controlPoint(1), {first, elsewhere}), ROUTE_ERR_COPE_STOCK_NOT_AT_POINT);
    EXPECT_TRUE(CopeAt(path.controlPoint(1)).empty());
    // Made only after the refusals above, because from here on the corner at that point is taken.
    const tag_t bend = model.bend(path.controlPoint(1), 10.0);
    EXPECT_EQ(Commit(path.controlPoint(1), {first, second}), ROUTE_ERR_COPE_ON_OTHER_CORNER);
    // One stock asks for a deletion; with no cope there it succeeds and does nothing, whereas
    // listing two stocks would make a cope and is refused.
    EXPECT_EQ(Commit(path.controlPoint(1), {first}), 0);
    EXPECT_TRUE(model.exists(bend)) << "only a cope is deleted";
}

} // namespace
