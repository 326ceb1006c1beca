// The stock builder alone: what it starts from, the refusals of its commit that leave the model as
// it was, and the anchor its commit gives the stock.
#include "routing/StockBuilder.hpp"
#include "StockBuildersFixture.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "routing/Overstock.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using namespace Velt;

namespace {

class StockBuilderTest : public stock_fixture::StockBuildersHost {
protected:
    Routing::StockBuilderInterface* journal =
        JAM::GetInterface<Routing::StockBuilderInterface>("Routing.StockBuilder");

    // Characteristics that name a part. STOCK_TYPE is left out altogether when no type is given,
    // so a plain part differs from an overstock or filler part by a missing entry, not an empty
    // one.
    static Routing::CharxMap Part(const char* name, const char* stockType = nullptr) {
        Routing::CharxMap charx{{"PART_NAME", Routing::RouteCharacteristicValue(UString(name))}};
        if (stockType)
            charx.emplace("STOCK_TYPE", Routing::RouteCharacteristicValue(UString(stockType)));
        return charx;
    }
    // This overload hides the fixture's template of the same name, so the base class has to be
    // named to reach it.
    Routing::StockBuilder* Make(const std::vector<tag_t>& objects) {
        return StockBuildersHost::Make<Routing::StockBuilder>(&Routing::RouteManager::CreateStockBuilder,
                                                              objects);
    }
    // Sets the preferred part and makes it the initial method. Both must be in place before the
    // builder is made, because the builder takes its starting stock from them.
    void Prefer(const Routing::CharxMap& part) {
        host.stock().setPreferred(Routing::PathStockBuilder::StockItem, part);
        host.stock().setInitialMethod(Routing::PathStockBuilder::PreferredStock);
    }
};

} // namespace

TEST_F(StockBuilderTest, CommitRefusesWhatCannotBeLaidAndChangesNothing) {
    host.partFiles().setFullPath("stock.prt", "/library/stock.prt");
    host.stock().data(Part("PIPE"), ROUTE_cross_section::Circle(10), "stock.prt");
    host.stock().data(Part("TAPE", "OVERSTOCK"), ROUTE_cross_section::Circle(12), "stock.prt");
    host.stock().data(Part("FILL", "FILLER"), ROUTE_cross_section::Circle(3), "stock.prt");
    // Lies on a path of its own, away from the fixture's path, so deleting it leaves the segments
    // used by the other cases alone.
    const tag_t doomed = host.model().linearPath({{0, 50, 0}, {10, 50, 0}}).segment(0);
    struct Case {
        const char* name;
        Routing::CharxMap preferred;
        std::vector<tag_t> objects;
        bool deletePick;
        int status;
    };
    // An empty map stands for no preferred part. A missing part, a missing segment and a part of
    // the wrong type share one status, while a part that has no stock data and a deleted pick have
    // their own. The deletion comes last because doomed cannot be used again.
    const Case cases[] = {
        {"no stock part", Routing::CharxMap(), {path.segment(0)}, false, ROUTE_ERR_STOCK_NOT_DEFINED},
        {"no segment", Part("PIPE"), {}, false, ROUTE_ERR_STOCK_NOT_DEFINED},
        {"only a control point", Part("PIPE"), {path.start()}, false, ROUTE_ERR_STOCK_NOT_DEFINED},
        {"an overstock part",
         Part("TAPE", "OVERSTOCK"),
         {path.segment(0)},
         false,
         ROUTE_ERR_STOCK_NOT_DEFINED},
        {"a filler part", Part("FILL", "FILLER"), {path.segment(0)}, false, ROUTE_ERR_STOCK_NOT_DEFINED},
        {"a part without stock data",
         Part("NOT_IN_THE_LIBRARY"),
         {path.segment(0)},
         false,
         ROUTE_ERR_NO_STOCK_PART_FILE},
        {"a pick deleted since", Part("PIPE"), {path.segment(0), doomed}, true, Geom::BadObjectCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefer(c.preferred);
        Routing::StockBuilder* builder = Make(c.objects);
        ASSERT_NE(builder, nullptr);
        // Made from segments or from nothing, the builder lays new stock and so edits none.
        EXPECT_EQ(builder->GetEditedStock(), NULL_TAG);
        // The pick is deleted after the builder has taken it and before the snapshot in
        // ExpectCommitRefused. The deletion is therefore not counted as a change made by the
        // commit.
        if (c.deletePick)
            host::DeleteModelObject(doomed);
        // Also destroys the builder, so the next case starts with a fresh one.
        ExpectCommitRefused(builder, c.status);
    }
}

// An edited stock is loaded whole; its commit finds the anchor by name among the part's anchors,
// and a name no anchor has leaves the stock without one.
TEST_F(StockBuilderTest, AnEditedStockIsLoadedAndItsAnchorFoundByName) {
    host.partFiles().setFullPath("stock.prt", "/library/stock.prt");
    const tag_t data = host.stock().data(Part("PIPE"), ROUTE_cross_section::Circle(10), "stock.prt");
    // Two anchors are defined and the second is used, so an answer that simply took the first one
    // would be noticed.
    host.stock().anchor(data, "LEFT");
    const tag_t right = host.stock().anchor(data, "RIGHT");
    const tag_t stock =
        host.model().stock({path.segment(0), path.segment(1)}, ROUTE_cross_section::Circle(10));
    // Ties the stock to the stock data that own the anchors. The anchor set below and the names
    // looked up by the commit belong to these data.
    host.stock().layFrom(stock, data);
    host.stock().setStyle(stock, 2);
    host.stock().setOrientation(stock, true, 1, std::numbers::pi / 2);
    host.stock().setAnchor(stock, right);

    Routing::StockBuilder* builder = Make({stock});
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetEditedStock(), stock);
    EXPECT_EQ(builder->GetSegments(), (std::vector<tag_t>{path.segment(0), path.segment(1)}));
    EXPECT_EQ(builder->GetStockStyle(), 2);
    EXPECT_TRUE(builder->GetFlipStock());
    EXPECT_TRUE(builder->GetSwapProfile());
    // The stock holds its rotation in radians and the builder gives it in degrees, so Pi / 2 is
    // read as 90.
    EXPECT_NEAR(builder->GetRotation(), 90, 1e-9);
    EXPECT_EQ(builder->GetStockAnchor(), "RIGHT");
    EXPECT_EQ(builder->Validate(), 0);

    struct Case {
        const char* name;
        const char* anchor;
        tag_t expected;
    };
    // The order matters. The first case leaves the stock with the anchor RIGHT, so the null anchor
    // after the second shows that an unknown name clears an anchor that was there.
    const Case cases[] = {{"a name of the part", "RIGHT", right}, {"a name of no anchor", "UP", NULL_TAG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a name answers 0 even for UP, which no anchor has. The name is resolved at the
        // commit, and there too an unknown name is no error.
        EXPECT_EQ(journal->SetAnchorName(builder, c.anchor), 0);
        tag_t changed = NULL_TAG;
        // The same builder is committed twice, so a commit must leave it usable. It is destroyed
        // after the loop.
        ASSERT_EQ(builders->Commit(builder, &changed), 0);
        EXPECT_EQ(changed, stock) << "part and segments unchanged: the stock itself";
        EXPECT_EQ(ROUTE_stock_ask_stock_anchor(stock), c.expected);
        EXPECT_EQ(ROUTE_stock_ask_stock_style(stock), 2);
    }
    // Without a builder the setter answers 1 instead of failing on the null pointer.
    EXPECT_EQ(journal->SetAnchorName(nullptr, "RIGHT"), 1);
    builders->Destroy(builder);
}
