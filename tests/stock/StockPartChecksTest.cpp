// The stock-part checks the stock dialogs share: which parts can be laid as stock, and in which
// styles.
#include "RoutingUI_StockUI.hpp"
#include "control/hostsim.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Routing::CharxMap;
using Routing::RouteCharacteristicValue;

namespace {

// Characteristics naming a part. With stockType null the STOCK_TYPE entry is left out altogether,
// which the checks below must take as an ordinary, assignable stock.
CharxMap Part(const char* name, const char* stockType = nullptr) {
    CharxMap charx{{"PART_NAME", RouteCharacteristicValue(UString(name))}};
    if (stockType)
        charx.emplace("STOCK_TYPE", RouteCharacteristicValue(UString(stockType)));
    return charx;
}

TEST(StockPartChecks, AssignableAndDrawnPerStyle) {
    hostsim::Host host;
    host.partFiles().setFullPath("stock.prt", "/library/stock.prt");
    const tag_t p = host.model().controlPoint({0, 0, 0});
    const tag_t q = host.model().controlPoint({0, 10, 0});
    const tag_t outline = host.model().line(p, q);
    const tag_t simpleOnly =
        host.stock().data(Part("SIMPLE_ONLY"), ROUTE_cross_section::Circle(20), "stock.prt");
    host.stock().styledCross(simpleOnly, 1, {outline});
    const tag_t both = host.stock().data(Part("BOTH"), ROUTE_cross_section::Circle(20), "stock.prt");
    host.stock().styledCross(both, 1, {outline});
    host.stock().styledCross(both, 2, {outline});
    host.stock().data(Part("UNDRAWN"), ROUTE_cross_section::Circle(20), "stock.prt");
    host.stock().data(Part("TAPE", "OVERSTOCK"), ROUTE_cross_section::Circle(20), "stock.prt");
    const tag_t filler =
        host.stock().data(Part("FILL", "FILLER"), ROUTE_cross_section::Circle(5), "stock.prt");
    // The filler gets a Simple Solid cross section all the same, so the false expected for it
    // comes from its STOCK_TYPE and not from a missing drawing.
    host.stock().styledCross(filler, 1, {outline});

    // The booleans are columns in the order the loop checks them: assignable, then styles 0, 1 and
    // 2, then whether there is a cross section at all.
    struct Case {
        const char* what;
        CharxMap charx;
        bool assignable, centerline, simple, detailed, anyCross;
    };
    // Centerline needs no drawing, so UNDRAWN is true for style 0 and false for 1 and 2. A name
    // the library does not know gives the same row as UNDRAWN: such a part still counts as
    // assignable, it just has no cross sections. Empty characteristics fail all five.
    const Case cases[] = {
        {"no part", CharxMap(), false, false, false, false, false},
        {"SIMPLE_ONLY", Part("SIMPLE_ONLY"), true, true, true, false, true},
        {"BOTH", Part("BOTH"), true, true, true, true, true},
        {"UNDRAWN", Part("UNDRAWN"), true, true, false, false, false},
        {"NOT_IN_LIBRARY", Part("NOT_IN_LIBRARY"), true, true, false, false, false},
        {"overstock", Part("TAPE", "OVERSTOCK"), false, false, false, false, false},
        {"filler", Part("FILL", "FILLER"), false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RoutingUI::IsAssignableStockPart(c.charx), c.assignable);
        EXPECT_EQ(RoutingUI::HasCrossSectionForStyle(c.charx, 0), c.centerline);
        EXPECT_EQ(RoutingUI::HasCrossSectionForStyle(c.charx, 1), c.simple);
        EXPECT_EQ(RoutingUI::HasCrossSectionForStyle(c.charx, 2), c.detailed);
        EXPECT_EQ(RoutingUI::HasStockCrossSections(c.charx), c.anyCross);
    }
}

} // namespace
