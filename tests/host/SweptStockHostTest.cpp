// The stand-in's swept stock: rectangular dimensions and thickness, the spine a stock is swept
// along with the path evaluator on it, curve lengths, and "Routing.Stock".
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "geom/Curve.hpp"
#include "geom/PathEvaluator.hpp"
#include "om/OM.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/SweptStock.hpp"

#include <gtest/gtest.h>

#include <numbers>

using namespace Velt;

// Compares three stocks through both questions, then checks that a segment is refused and that
// impossible sizes cannot be scripted.
TEST(SweptStock, AnswersItsRectangleAndThickness) {
    hostsim::Host host;
    const auto path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    const tag_t sheet = host.model().rectStock({path.segment(0)}, 40, 10, 2);
    const tag_t bar = host.model().rectStock({path.segment(1)}, 30, 12);
    const tag_t round = host.model().stock({host.model().linearPath({{0, 9, 0}, {9, 9, 0}}).segment(0)});
    struct Case {
        const char* name;
        tag_t stock;
        bool rectangular;
        double width, height, thickness;
    };
    // The bar was made without a thickness and answers its smaller side, 12 out of 30 by 12. For
    // the round stock the expected width and height of -1 are the starting values below, so the
    // call must leave them alone.
    const Case cases[] = {
        {"sheet with its thickness", sheet, true, 40, 10, 2},
        {"rectangle without one: its smaller side", bar, true, 30, 12, 12},
        {"circular: its diameter", round, false, -1, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so the call has to write it for the check to
        // pass.
        bool rectangular = !c.rectangular;
        double width = -1, height = -1, thickness = -1;
        EXPECT_EQ(ROUTE_stock_ask_rect_dim(c.stock, &rectangular, &width, &height), 0);
        EXPECT_EQ(rectangular, c.rectangular);
        EXPECT_DOUBLE_EQ(width, c.width);
        EXPECT_DOUBLE_EQ(height, c.height);
        EXPECT_EQ(ROUTE_ask_stock_thickness_in_part(c.stock, NULL_TAG, &thickness), 0);
        EXPECT_DOUBLE_EQ(thickness, c.thickness);
    }
    bool rectangular = false;
    double thickness = 7;
    // A segment is not a stock. The call is refused, and the thickness keeps the 7 it was given.
    EXPECT_EQ(ROUTE_stock_ask_rect_dim(path.segment(0), &rectangular, nullptr, nullptr), Geom::BadObjectCode);
    EXPECT_EQ(ROUTE_ask_stock_thickness_in_part(path.segment(0), NULL_TAG, &thickness), Geom::BadObjectCode);
    EXPECT_DOUBLE_EQ(thickness, 7);
    // A side of zero and a negative thickness each throw. The host also keeps each error on a
    // list, which is why two are taken from it.
    EXPECT_THROW(host.model().rectStock({path.segment(0)}, 0, 10), hostsim::ScriptError);
    EXPECT_THROW(host.model().rectStock({path.segment(0)}, 10, 10, -1), hostsim::ScriptError);
    EXPECT_EQ(host.takeScriptErrors().size(), 2u);
}

// Checks the spine of a two-segment stock by its length, its starting point and the position of a
// point beside it, then what happens once the spine is deleted.
TEST(SweptStock, SpineRunsFromTheFirstPortAndIsMeasuredAsOnPathDimensionsMeasure) {
    hostsim::Host host;
    const auto path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    const tag_t stock = host.model().rectStock({path.segment(0), path.segment(1)}, 40, 10, 2);
    const tag_t spine = Routing::CreateStockSpine(stock);
    ASSERT_NE(spine, NULL_TAG);
    const auto* first = Geom::Find<ROUTE_port>(host.model().stockPorts(stock)[0]);
    COMP_path_evaluator* evaluator = COMP_path_evaluatorFactory::Create(spine);
    // The two segments measure 100 and 50.
    EXPECT_DOUBLE_EQ(evaluator->GetLength(), 150);
    EXPECT_LT(Math::Distance(evaluator->GetPoint(0), first->GetPosition()), 1e-9);
    // The point is nearest to (100, 20, 0) on the second segment: 100 for the whole first segment
    // plus 20 gives 120. The height of 5 above the path adds nothing. The dimension builder must
    // agree with the evaluator.
    const double along = evaluator->GetPosition({100, 20, 5});
    Routing::OnPathDimBuilder measure;
    measure.SetPathObject(spine);
    measure.SetThroughPoint({100, 20, 5});
    EXPECT_DOUBLE_EQ(along, measure.GetValue());
    EXPECT_DOUBLE_EQ(along, 120);
    // The evaluator does not keep its path alive: afterwards it throws when asked, yet it still
    // has to be deleted on its own.
    OM::DeleteObject(OM::ObjectOfTag(spine));
    EXPECT_THROW(evaluator->GetLength(), Error::Exception) << "the path is gone";
    OM::DeleteObject(evaluator);
    EXPECT_THROW(COMP_path_evaluatorFactory::Create(stock), Error::Exception) << "a stock is no path";
    // Where there is no spine to make, CreateStockSpine answers NULL_TAG, unlike the evaluator
    // factory, which throws for a wrong object.
    EXPECT_EQ(Routing::CreateStockSpine(host.model().stockWithoutBodies()), NULL_TAG);
    EXPECT_EQ(Routing::CreateStockSpine(path.segment(0)), NULL_TAG);
}

// A quarter circle of radius 10 has length 10 times pi/2, which is 5 pi. Swapping the limits must
// give the same positive length, not a negative one.
TEST(SweptStock, CurveLengthBetweenLimits) {
    hostsim::Host host;
    const tag_t arc = host.geometry().arc({0, 0, 0}, 10, 0, std::numbers::pi / 2);
    EVC_p_t evaluator = nullptr;
    EVC_initialize(arc, &evaluator);
    double limits[2];
    EVC_ask_curve_limits(evaluator, limits);
    double length = 0;
    ev_crv_length(evaluator, limits, 0.0, &length);
    EXPECT_NEAR(length, 5 * std::numbers::pi, 1e-9);
    const double reversed[2] = {limits[1], limits[0]};
    ev_crv_length(evaluator, reversed, 0.0, &length);
    EXPECT_NEAR(length, 5 * std::numbers::pi, 1e-9) << "limits in either order";
    EVC_free(evaluator);
}

// Covers the effect of highlighting, what is journalled, and a forced failure.
TEST(SweptStock, JournalledHighlight) {
    hostsim::Host host;
    const auto path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t stock = host.model().rectStock({path.segment(0)}, 40, 10, 2);
    Routing::StockInterface face;
    EXPECT_EQ(face.SetHighlight(stock, true), 0);
    // Highlighted twice on purpose: highlights are not counted, so the single call that follows
    // turns the stock off.
    EXPECT_EQ(face.SetHighlight(stock, true), 0);
    EXPECT_TRUE(host.display().highlighted(stock));
    EXPECT_EQ(face.SetHighlight(stock, false), 0);
    EXPECT_FALSE(host.display().highlighted(stock)) << "one call takes every highlight away";
    // The refused call on a segment is journalled as well. With two calls on and one off before
    // it, that makes four, and index 2 is the call that turned the highlight off.
    EXPECT_EQ(face.SetHighlight(path.segment(0), true), 1);
    EXPECT_FALSE(host.display().highlighted(path.segment(0)));
    const auto calls = host.journal().calls("Routing.Stock", "SetHighlight");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(std::get<bool>(calls[2].args[1]), false);
    // The forced failure returns its own status and leaves the stock without a highlight.
    host.failures().failNext("Routing.Stock.SetHighlight", 5);
    EXPECT_EQ(face.SetHighlight(stock, true), 5);
    EXPECT_FALSE(host.display().highlighted(stock));
}
