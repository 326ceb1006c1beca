// The stand-in's stock display: a stock's style, orientation and anchor, and what stock data
// draw per style and offer as anchors.
#include "routing/StockDisplay.hpp"
#include "control/hostsim.hpp"
#include "part/Undo.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Routing::CharxMap;
using Routing::RouteCharacteristicValue;

namespace {

struct StockDisplay : ::testing::Test {
    hostsim::Host host;
    CharxMap charx{{"PART_NAME", RouteCharacteristicValue(UString("DUCT_300x200"))}};
    tag_t data = NULL_TAG;
    // The part file gets its full path before the stock data that name it are made. The tests find
    // these data again through charx, so both must describe the same part.
    void SetUp() override {
        host.partFiles().setFullPath("duct.prt", "/library/duct.prt");
        data = host.stock().data(charx, ROUTE_cross_section::Rectangle(300, 200), "duct.prt");
    }
    // Lays a stock over one line of its own at height z. Different heights keep the stocks of one
    // test from sharing control points or segments.
    tag_t Laid(double z) {
        const tag_t a = host.model().controlPoint({0, 0, z});
        const tag_t b = host.model().controlPoint({100, 0, z});
        return host.model().stock({host.model().line(a, b)});
    }
    // A line of length 10 below the laid stocks, to serve as a curve of a cross section. Different
    // x values give separate curves.
    tag_t Outline(double x) {
        return host.model().line(host.model().controlPoint({x, 0, -50}),
                                 host.model().controlPoint({x, 10, -50}));
    }
    // Runs a query that answers a count and an allocated array. The tags are copied out before the
    // array is released with SM_free, so the caller has nothing to free.
    std::vector<tag_t> Array(int (*ask)(tag_t, int*, tag_t**), tag_t of) {
        int count = -1;
        tag_t* tags = nullptr;
        EXPECT_EQ(ask(of, &count, &tags), 0);
        std::vector<tag_t> out(tags, tags + count);
        SM_free(tags);
        return out;
    }
};

TEST_F(StockDisplay, ALaidStockStartsSimpleSolidAndItsWritesAreUndone) {
    const tag_t laid = Laid(0);
    EXPECT_EQ(ROUTE_stock_ask_stock_style(laid), 1);
    EXPECT_FALSE(ROUTE_stock_ask_stock_flip(laid));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(laid), 0);
    EXPECT_EQ(ROUTE_stock_ask_stock_anchor(laid), NULL_TAG);

    const tag_t anchor = host.stock().anchor(data, "TOP");
    // Set after the anchor is made and before the first write, so the undo takes back the style,
    // orientation and anchor of the stock but not the anchor object itself.
    const int mark = UNDO_set_mark(1, "restyle");
    EXPECT_EQ(Routing::SetStockStyle(laid, 2), 0);
    EXPECT_EQ(Routing::SetStockOrientation(laid, true, 1, 0.5), 0);
    EXPECT_EQ(Routing::SetStockAnchor(laid, anchor), 0);
    EXPECT_EQ(ROUTE_stock_ask_stock_style(laid), 2);
    EXPECT_TRUE(ROUTE_stock_ask_stock_flip(laid));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(laid), 1);
    EXPECT_DOUBLE_EQ(ROUTE_stock_ask_stock_rotation(laid), 0.5);
    EXPECT_EQ(ROUTE_stock_ask_stock_anchor(laid), anchor);
    UNDO_undo_to_mark(mark);
    // The undo must bring back the values read at the start, including the null anchor.
    EXPECT_EQ(ROUTE_stock_ask_stock_style(laid), 1);
    EXPECT_FALSE(ROUTE_stock_ask_stock_flip(laid));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(laid), 0);
    EXPECT_DOUBLE_EQ(ROUTE_stock_ask_stock_rotation(laid), 0.0);
    EXPECT_EQ(ROUTE_stock_ask_stock_anchor(laid), NULL_TAG);

    EXPECT_EQ(Routing::SetStockStyle(laid, Routing::NoStockStyle), 0);
    EXPECT_EQ(ROUTE_stock_ask_stock_style(laid), Routing::NoStockStyle) << "a stock shown in no style";

    const tag_t notStock = host.model().controlPoint({5, 5, 5});
    // Asking an object that is no stock gives the same value as a stock shown in no style, so the
    // answer alone does not tell them apart. Writing to such an object is refused with an error
    // code.
    EXPECT_EQ(ROUTE_stock_ask_stock_style(notStock), Routing::NoStockStyle);
    EXPECT_EQ(Routing::SetStockStyle(notStock, 2), Geom::BadObjectCode);
}

TEST_F(StockDisplay, CrossSectionsPerStyleWithTheirCurves) {
    const tag_t simple = host.stock().styledCross(data, 1, {Outline(0), Outline(1)});
    const tag_t detailed = host.stock().styledCross(data, 2, {Outline(2)});
    // Both queries must list the same cross sections in the order they were made.
    EXPECT_EQ(Array(ES_ROUTE_ask_stock_data_cross, data), (std::vector<tag_t>{simple, detailed}));
    EXPECT_EQ(Array(ROUTE_stock_data_ask_cross_sections, data), (std::vector<tag_t>{simple, detailed}));
    EXPECT_EQ(ES_ROUTE_ask_cross_style(detailed), 2);
    EXPECT_EQ(Array(ES_ROUTE_ask_cross_curves, simple).size(), 2u);
    EXPECT_EQ(ES_ROUTE_ask_cross_style(data), -1) << "stock data are no cross section";
    // The outputs are null on purpose: an object of the wrong kind has to be turned away before
    // anything is written through them.
    EXPECT_EQ(ES_ROUTE_ask_cross_curves(data, nullptr, nullptr), Geom::BadObjectCode);

    tag_t found = 1;
    EXPECT_EQ(ROUTE_ask_stkdata_styled_cross(data, 2, &found), 0);
    EXPECT_EQ(found, detailed);
    // A style without a drawing is no error. The call still answers 0 and reports the absence as a
    // null tag, unlike the laid stock below, which is the wrong kind of object and gives an error
    // code.
    EXPECT_EQ(ROUTE_ask_stkdata_styled_cross(data, 0, &found), 0);
    EXPECT_EQ(found, NULL_TAG);
    const tag_t laid = Laid(100);
    EXPECT_EQ(ROUTE_ask_stkdata_styled_cross(laid, 2, &found), Geom::BadObjectCode);
    EXPECT_EQ(found, NULL_TAG);

    // This cross section is given to the stock itself, so it is read from the stock and not looked
    // up by style in the stock data.
    const tag_t own = host.stock().setOwnCross(laid, 2, {Outline(3)});
    EXPECT_EQ(ROUTE_stock_ask_cross_section(laid), own);
    EXPECT_EQ(ES_ROUTE_ask_cross_style(own), 2);
}

TEST_F(StockDisplay, RetrieveStockDataWithTheCrossSectionOfAStyle) {
    const tag_t simple = host.stock().styledCross(data, 1, {Outline(0)});
    // No stock data are made for this part, so a lookup by these characteristics has to come back
    // empty.
    const CharxMap other{{"PART_NAME", RouteCharacteristicValue(UString("PIPE"))}};
    struct Case {
        const char* what;
        const CharxMap* charx;
        int style;
        tag_t stockData;
        tag_t cross;
    };
    // Finding the data and finding a drawing are separate results. When the style is not drawn the
    // data are still returned and just the cross section is null, whereas without matching data
    // both are null.
    const Case cases[] = {
        {"simple solid drawn", &charx, 1, data, simple},
        {"detailed solid not drawn", &charx, 2, data, NULL_TAG},
        {"centerline needs no drawing", &charx, 0, data, NULL_TAG},
        {"no stock data agree", &other, 1, NULL_TAG, NULL_TAG},
        {"no characteristics", nullptr, 1, NULL_TAG, NULL_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a tag that is not null and is reset for each case, so an expected NULL_TAG
        // must have been written by the call.
        tag_t cross = 1;
        EXPECT_EQ(ROUTE_RetrieveStockData(c.charx, "", c.style, &cross), c.stockData);
        EXPECT_EQ(cross, c.cross);
    }
}

TEST_F(StockDisplay, AnchorsInTheOrderDefinedWithTheirNames) {
    // The first anchor is made without a name and must read back as an empty string, not as a
    // made-up name.
    const tag_t first = host.stock().anchor(data);
    const tag_t second = host.stock().anchor(data, "TOP");
    EXPECT_EQ(Array(ES_ROUTE_ask_stock_data_anchors, data), (std::vector<tag_t>{first, second}));
    EXPECT_EQ(OM::UserObjectName::Get(first).str(), "");
    EXPECT_EQ(OM::UserObjectName::Get(second).str(), "TOP");
}

} // namespace

namespace {

TEST_F(StockDisplay, StockAsComponent) {
    const tag_t laid = Laid(0);
    // A second stock that is given no component, to show that the link made below marks one stock
    // and not all in the part.
    const tag_t other = Laid(50);
    EXPECT_FALSE(ROUTE_stock_is_SAC(laid));
    EXPECT_FALSE(ROUTE_stock_in_component_mode(NULL_TAG));
    const tag_t component = host.model().component(host.model().part("duct_piece"));
    // The link belongs to the stock and the mode to the part. They are set separately, and both
    // answered false before.
    host.stock().setComponentStock(component, laid);
    host.stock().setComponentMode(host.model().workPart());
    // The link is set from the component's side and read back from the stock's side.
    EXPECT_EQ(Routing::GetSlaveComponent(laid), component);
    EXPECT_TRUE(ROUTE_stock_is_SAC(laid));
    EXPECT_FALSE(ROUTE_stock_is_SAC(other));
    EXPECT_TRUE(ROUTE_stock_in_component_mode(NULL_TAG)) << "null: the work part";
    EXPECT_TRUE(ROUTE_stock_in_component_mode(host.model().workPart()));
}

} // namespace
