// "Stock Offset Points" and "Stock Offset Surface": the offset point stands at base + value x
// direction, carries "STOCK_OFFSET_POINT_METHOD" and reaches the path once, whether typed or picked.
#include "PathModesFixture.hpp"

#include "geom/Geometry.hpp"

using namespace Velt;
using Math::Point3;
using RoutingUI::StockOffsetUI;

namespace {

// Holds the steps the tests share: reaching the block by its child name, driving a whole
// surface-mode pick, and reading back the point behind the newest control point. The tests act on
// the dialog inside run or runExpectingError, then check the placed positions, the journal of host
// calls and the attribute on the made point.
struct StockOffsetHost : PathModesHost {
    // The cast is to a reference, so a child of another type throws std::bad_cast here and the
    // caller never has to test for null.
    StockOffsetUI& block(hostsim::Dialog& dialog) {
        return dynamic_cast<StockOffsetUI&>(dialog.child("m_stockOffset").component());
    }
    // Puts the block into surface mode with an offset of 2 and picks the point on the surface.
    bool pickInSurfaceMode(hostsim::Dialog& dialog, tag_t picked, const Velt::Math::Point3& at) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        StockOffsetUI& ui = block(dialog);
        // The mode is set and the sensitivity refreshed before the surface point is picked,
        // because that pair of calls is what swaps the base point for the surface point in the
        // dialog. No direction is typed: in this mode it comes from the face.
        ui.SetSurfaceMode(true);
        ui.ValidateSensitivity();
        offset.child("m_offsetExpression").typeText("2");
        return offset.child("m_surfacePoint").pick(picked, at);
    }
    // Gives NULL_TAG while the path has no control point. Otherwise the tag leads to the attribute
    // that tells the two ways apart: 1 for an offset from a base point, 2 for one from a surface
    // point.
    tag_t lastDefiningPoint() const {
        const Routing::PathControlPoint* last = builder->GetLastControlPoint();
        return last ? last->GetDefiningPoint() : NULL_TAG;
    }
};

} // namespace

// Two dialogs are needed, since the preference is set between them and the second must open with
// it. The value is compared as text, so the fallback has to stay a formula and not become a
// computed number.
TEST_F(StockOffsetHost, DefaultExpressionComesFromTheApplicationViewOrHalfTheStockDiameter) {
    run([&](hostsim::Dialog& dialog) {
        EXPECT_EQ(block(dialog).GetOffsetExpression()->ask_value().str(), "(MAX_PATH_STOCK_DIA/2.0)");
    });
    host.pathPreferences().setDefaultStockOffsetExpression(std::string("12.5"));
    run([&](hostsim::Dialog& dialog) {
        EXPECT_EQ(block(dialog).GetOffsetExpression()->ask_value().str(), "12.5");
    });
}

TEST_F(StockOffsetHost, TypedBasePointGivesAMarkedPointAtTheOffsetAlongTheDirection) {
    // This seed takes index 0, so a total of two afterwards means the dialog added exactly one
    // point, at index 1.
    place({0, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        StockOffsetUI& ui = block(dialog);
        offset.child("m_offsetExpression").typeText("5");
        // An offset value alone does not open the base point; the direction typed next does, and
        // also moves the focus there.
        EXPECT_FALSE(ui.GetBasePoint()->ask_sensitivity()) << "no direction yet";
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 0, 1});
        EXPECT_TRUE(ui.GetBasePoint()->ask_sensitivity());
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), ui.GetBasePoint()) << "the focus moves on to the base point";
        // Base (10, 0, 0) plus 5 times (0, 0, 1) gives the expected (10, 0, 5).
        offset.child("m_basePoint").typePoint({10, 0, 0});
    });
    ASSERT_EQ(placedPositions().size(), 2u);
    expectNear(placedPositions()[1], {10, 0, 5});
    const tag_t made = lastDefiningPoint();
    EXPECT_EQ(host.geometry().userAttribute(made, "STOCK_OFFSET_POINT_METHOD"), 1);
    // The count covers the whole session, so neither an update nor the closing of the dialog may
    // make a second offset point.
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 1u);
}

// The picked point is an input and must not reach the path itself: (20, 0, 0) plus 4 times (0, 1,
// 0) leaves (20, 4, 0) beside the seed, and a total of three would mean the base had stayed as
// well.
TEST_F(StockOffsetHost, PickedBasePointIsReplacedByItsOffsetPointOnce) {
    place({0, 0, 0});
    const tag_t picked = host.geometry().point({20, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        offset.child("m_offsetExpression").typeText("4");
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 1, 0});
        EXPECT_TRUE(offset.child("m_basePoint").pick(picked, {20, 0, 0}));
    });
    ASSERT_EQ(placedPositions().size(), 2u);
    expectNear(placedPositions()[1], {20, 4, 0});
    EXPECT_EQ(host.geometry().userAttribute(lastDefiningPoint(), "STOCK_OFFSET_POINT_METHOD"), 1);
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 1u);
}

// The base is here the very point under the last control point. Replacing a picked base by its
// offset must not be mistaken for removing that earlier control point, so (20, 0, 0) stays at
// index 1, (20, 4, 0) follows at index 2, and the builder gets no removal call.
TEST_F(StockOffsetHost, ABaseOnThePointOfTheLastPlacedPointAddsTheOffsetPointAndRemovesNothing) {
    place({0, 0, 0});
    place({20, 0, 0});
    const tag_t lastPoint = lastDefiningPoint();
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        offset.child("m_offsetExpression").typeText("4");
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 1, 0});
        EXPECT_TRUE(offset.child("m_basePoint").pick(lastPoint, {20, 0, 0}));
    });
    ASSERT_EQ(placedPositions().size(), 3u);
    expectNear(placedPositions()[1], {20, 0, 0});
    expectNear(placedPositions()[2], {20, 4, 0});
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "RemoveLastNonPreviewControlPoint"), 0u);
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 1u);
    EXPECT_EQ(host.geometry().userAttribute(lastDefiningPoint(), "STOCK_OFFSET_POINT_METHOD"), 1);
}

TEST_F(StockOffsetHost, PickInSpaceGivesOneOffsetPoint) {
    place({0, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        offset.child("m_offsetExpression").typeText("3");
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 0, 1});
        offset.child("m_basePoint").pickScreen({30, 10, 0});
    });
    ASSERT_EQ(placedPositions().size(), 2u);
    // Just the height is checked, 0 plus 3 along Z; where the screen pick lands in X and Y is left
    // open.
    EXPECT_NEAR(placedPositions()[1].z, 3.0, 1e-9);
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 1u);
}

// No seed is placed, so the single position is the base itself. With 5 along Z an offset would
// have ended at (50, 0, 5); a point on an existing path's control point stays at (50, 0, 0) and no
// offset point is created.
TEST_F(StockOffsetHost, ABasePointOnAControlPointIsUsedUnchanged) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {50, 0, 0}});
    const tag_t onRcp = host.model().point({50, 0, 0}, path.end());
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        offset.child("m_offsetExpression").typeText("5");
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 0, 1});
        offset.child("m_basePoint").pick(onRcp, {50, 0, 0});
    });
    ASSERT_EQ(placedPositions().size(), 1u);
    expectNear(placedPositions()[0], {50, 0, 0});
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 0u);
    EXPECT_EQ(host.journal().count("ZKObject", ""), 0u);
}

// The direction is never typed: it is asked from the face, whose normal (0, 0, 1) carries (40, 0,
// 10) by 2 to (40, 0, 12). The single face direction call shows that the normal is looked up once
// for the pick.
TEST_F(StockOffsetHost, SurfacePointIsOffsetAlongTheFaceAndMarkedTwo) {
    place({0, 0, 0});
    const tag_t face = host.geometry().planarFace({0, 0, 10}, {0, 0, 1});
    host.geometry().body({face});
    const tag_t onFace = host.geometry().pointOnFace(face, {40, 0, 10});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        StockOffsetUI& ui = block(dialog);
        ui.SetSurfaceMode(true);
        ui.ValidateSensitivity();
        EXPECT_FALSE(ui.GetBasePoint()->ask_visibility());
        EXPECT_TRUE(ui.GetSurfacePoint()->ask_visibility());
        offset.child("m_offsetExpression").typeText("2");
        offset.child("m_surfacePoint").pick(onFace, {40, 0, 10});
    });
    ASSERT_EQ(placedPositions().size(), 2u);
    expectNear(placedPositions()[1], {40, 0, 12});
    EXPECT_EQ(host.geometry().userAttribute(lastDefiningPoint(), "STOCK_OFFSET_POINT_METHOD"), 2);
    EXPECT_EQ(host.journal().count("DirectionCollection", "CreateFaceDirection"), 1u);
}

TEST_F(StockOffsetHost, AnExtractedPointIsOffsetAlongItsSourceFaceCarriedOverByTheExtract) {
    place({0, 0, 0});
    const tag_t bracket = host.model().part("bracket");
    const tag_t face = host.geometry().planarFace({0, 0, 10}, {0, 0, 1}, bracket);
    host.geometry().body({face}, {}, false, bracket);
    const tag_t source = host.geometry().pointOnFace(face, {5, 0, 10}, bracket);
    // A quarter turn about X and a shift: the source face's normal (0, 0, 1) becomes (0, 1, 0).
    Math::Transform extract;
    // The rows multiply a column vector: (5, 0, 10) turns into (5, 10, 0) and the shift makes it
    // (105, 10, 0). Read as columns they would give (105, -10, 0), which the position check before
    // the dialog would catch.
    extract.rotation.rows[0] = {1, 0, 0};
    extract.rotation.rows[1] = {0, 0, 1};
    extract.rotation.rows[2] = {0, -1, 0};
    extract.translation = {100, 0, 0};
    const tag_t extracted = host.geometry().extractedPoint(source, extract);
    expectNear(host.geometry().position(extracted), {105, 10, 0});
    run([&](hostsim::Dialog& dialog) { EXPECT_TRUE(pickInSurfaceMode(dialog, extracted, {105, 10, 0})); });
    ASSERT_EQ(placedPositions().size(), 2u);
    // The offset of 2 follows the turned normal (0, 1, 0), from Y 10 to Y 12. With the source
    // normal left unturned the point would stand at (105, 10, 2).
    expectNear(placedPositions()[1], {105, 12, 0});
    EXPECT_EQ(host.geometry().userAttribute(lastDefiningPoint(), "STOCK_OFFSET_POINT_METHOD"), 2);
    // The face and the point handed over are those of the source part, not the extracted point;
    // the direction found there is then carried over by one transformed direction.
    const auto onSource = host.journal().calls("DirectionCollection", "CreateFaceDirection");
    ASSERT_EQ(onSource.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(onSource[0].args[1]).value, face);
    EXPECT_EQ(std::get<JAM::TagValue>(onSource[0].args[2]).value, source)
        << "the direction is found on the source";
    EXPECT_EQ(host.journal().count("DirectionCollection", "CreateTransformedDirection"), 1u);
}

TEST_F(StockOffsetHost, InvalidExpressionShowsTheExpressionErrorAndMakesNothing) {
    place({0, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog offset = dialog.child("m_stockOffset");
        // The direction goes in first, so the unfinished expression is the one thing left that can
        // keep the base point insensitive.
        offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 0, 1});
        offset.child("m_offsetExpression").typeText("(2+");
        EXPECT_FALSE(block(dialog).GetBasePoint()->ask_sensitivity());
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), block(dialog).GetOffsetExpression());
    });
    EXPECT_EQ(placedPositions().size(), 1u);
    EXPECT_FALSE(host.messages().all().empty());
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 0u);
}

TEST_F(StockOffsetHost, AFailedOffsetPointRaisesInsteadOfReportingAPoint) {
    place({0, 0, 0});
    // The failure is armed after the seed is placed and applies to the next creation call, the one
    // the typed base point causes. The path must then still hold just the seed.
    host.failures().failNext("PointCollection.CreateOffsetPoint", 9);
    EXPECT_EQ(runExpectingError([&](hostsim::Dialog& dialog) {
                  hostsim::Dialog offset = dialog.child("m_stockOffset");
                  offset.child("m_offsetExpression").typeText("5");
                  offset.child("m_offsetDirection").typeVector({0, 0, 0}, {0, 0, 1});
                  offset.child("m_basePoint").typePoint({10, 0, 0});
              }),
              "Create stock offset point failed");
    EXPECT_EQ(placedPositions().size(), 1u);
}

TEST_F(StockOffsetHost, AnExtractedPointWithoutASourceFaceRaisesTheHostsStatus) {
    place({0, 0, 0});
    Math::Transform shift;
    shift.translation = {50, 0, 0};
    // The source is a plain point that lies on no face, so there is no normal to find and the
    // request goes out with a null face.
    const tag_t extracted = host.geometry().extractedPoint(host.geometry().point({5, 0, 0}), shift);
    host.failures().failNext("DirectionCollection.CreateFaceDirection", 1525077);
    try {
        run([&](hostsim::Dialog& dialog) { pickInSurfaceMode(dialog, extracted, {55, 0, 0}); });
        // Reached when run returns normally; without it the test would pass with the checks in the
        // handler never having run.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525077) << "the host's own status";
        EXPECT_EQ(e.Message(), "Create face direction failed");
    }
    // The failed call is journalled too, so its arguments can still be read after the exception.
    const auto asked = host.journal().calls("DirectionCollection", "CreateFaceDirection");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(asked[0].args[1]).value, NULL_TAG) << "asked without a face";
    EXPECT_EQ(placedPositions().size(), 1u);
}
