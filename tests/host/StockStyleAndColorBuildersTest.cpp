// The stand-in's stock-style and stock-colour builders: what a commit changes, and that a refused
// commit changes nothing.
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockColorBuilder.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockStyleBuilder.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;

namespace {

// Answers null when the tag belongs to an object of another type, so callers assert on the result
// before using it.
template <class Builder> Builder* Made(tag_t made) {
    return dynamic_cast<Builder*>(TAG_ask_pointer_of_tag(made));
}

// Looked up on each call rather than kept, since each test makes its own host.
JAM::BuilderInterface* Builders() { return JAM::GetInterface<JAM::BuilderInterface>("Builder"); }
Routing::RouteManager* Manager() { return JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager"); }

} // namespace

// A commit works on all the listed stocks or on none. Every case lists its objects, commits one
// style, and then reads all the stocks, including those that were not listed.
TEST(StockStyleBuilder, RestylesEveryStockOrNoneAndASegmentStandsForItsStocks) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The two data sets have the same circular section, but DRAWN also gets a curve for style 2.
    // Stocks laid from BARE therefore cannot take that style.
    const tag_t drawn = host.stock().data({}, ROUTE_cross_section::Circle(10), "DRAWN");
    host.stock().styledCross(drawn, 2, {host.geometry().circle({0, 0, 0}, 5, {1, 0, 0})});
    const tag_t bare = host.stock().data({}, ROUTE_cross_section::Circle(10), "BARE");
    const tag_t first = host.model().stock({path.segment(0)});
    // A second stock on segment 0, so that picking the segment has to reach both first and second.
    const tag_t second = host.model().stock({path.segment(0)});
    const tag_t third = host.model().stock({path.segment(1)});
    host.stock().layFrom(first, drawn);
    host.stock().layFrom(second, drawn);
    host.stock().layFrom(third, bare);
    const tag_t elsewhere = host.model().stockWithoutBodies(host.model().part("OTHER_PART"));

    struct Case {
        const char* name;
        std::vector<tag_t> objects;
        int style;
        int status;
        std::vector<int> styles; // of first, second, third afterwards
    };
    // In the second case first could take style 2 but third, laid from BARE, cannot, so first
    // stays at 1 as well. Style 0 needs no section, so the same pair goes to 0 while second, which
    // is not listed, keeps 1.
    const Case cases[] = {
        {"a segment stands for both its stocks", {path.segment(0)}, 2, 0, {2, 2, 1}},
        {"one stock lacking the style refuses all",
         {first, third},
         2,
         ROUTE_ERR_NO_CROSS_SECTION_FOR_STYLE,
         {1, 1, 1}},
        {"centerline needs no section", {first, third}, 0, 0, {0, 1, 0}},
        {"nothing to restyle", {}, 1, ROUTE_ERR_NO_STOCK_TO_STYLE, {1, 1, 1}},
        {"a control point is no stock", {path.controlPoint(0)}, 1, Geom::BadObjectCode, {1, 1, 1}},
        {"a stock of another part refuses all", {first, elsewhere}, 0, Geom::BadObjectCode, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts every stock back to style 1, so that no case depends on what the one before it
        // changed.
        for (tag_t stock : {first, second, third, elsewhere})
            host.stock().setStyle(stock, 1);
        tag_t made = NULL_TAG;
        // Creation succeeds for every list, even an empty one or one with wrong objects. The
        // refusal comes from Commit.
        ASSERT_EQ(Manager()->CreateStockStyleBuilder(
                      host.model().workPart(), static_cast<int>(c.objects.size()), c.objects.data(), &made),
                  0);
        auto* builder = Made<Routing::StockStyleBuilder>(made);
        ASSERT_NE(builder, nullptr);
        EXPECT_TRUE(builder->SetBoundValue("enumStockStyle", c.style));
        // A refused value leaves the earlier one in place: the commit below still applies the
        // style of the case.
        EXPECT_FALSE(builder->SetBoundValue("enumStockStyle", 3)) << "no such style";
        tag_t result = NULL_TAG;
        EXPECT_EQ(Builders()->Commit(builder, &result), c.status);
        EXPECT_EQ((std::vector<int>{ROUTE_stock_ask_stock_style(first), ROUTE_stock_ask_stock_style(second),
                                    ROUTE_stock_ask_stock_style(third)}),
                  c.styles);
        EXPECT_EQ(ROUTE_stock_ask_stock_style(elsewhere), 1) << "another part's stock is never restyled";
        Builders()->Destroy(builder);
    }
}

// Checks which faces and colours the builder accepts, then that a commit without faces is refused
// and changes no colour.
TEST(StockColorBuilder, TakesOnlyPaletteColoursAndFacesOfStockBodies) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const tag_t stock = host.model().stock({path.segment(0)});
    const tag_t face = host.model().stockFace(stock);
    const tag_t loose = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    // The loose face gets a body too, so it is refused because that body belongs to no stock, not
    // because it has none.
    host.geometry().body({loose});
    tag_t made = NULL_TAG;
    ASSERT_EQ(Manager()->CreateStockColorBuilder(host.model().workPart(), &made), 0);
    auto* builder = Made<Routing::StockColorBuilder>(made);
    ASSERT_NE(builder, nullptr);
    EXPECT_NE(builder->IsStockFace(face), 0);
    EXPECT_EQ(builder->IsStockFace(loose), 0);
    EXPECT_EQ(builder->IsStockFace(stock), 0);
    // Palette colours count from 1. The values tried lie just below the range, further below it,
    // and one past its end.
    for (int color : {0, -1, UI::Comp::ColorPicker::kPaletteSize + 1})
        EXPECT_FALSE(builder->SetBoundValue("routeStockPickColor", color)) << color;
    EXPECT_TRUE(builder->SetBoundValue("routeStockPickColor", 5));
    EXPECT_EQ(builder->GetColor(), 5);
    tag_t result = NULL_TAG;
    // IsStockFace answered for the face above but did not add it to the builder, so the commit
    // finds no face and the face keeps colour 0.
    EXPECT_EQ(Builders()->Commit(builder, &result), ROUTE_ERR_NO_STOCK_FACE_TO_COLOR) << "no face listed";
    EXPECT_EQ(Geom::Find<Geom::Face>(face)->Color(), 0);
    Builders()->Destroy(builder);
}
