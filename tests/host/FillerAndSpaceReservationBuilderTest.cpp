// The filler-stock and space-reservation builders alone: what they start from, what a commit
// lays, and the refusals that leave the model as it was.
#include "StockBuildersFixture.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/PreviewBody.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SpaceReservationBuilder.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;

namespace {

// Drives the two builders through the route manager and checks their status codes, then checks the
// preview bodies drawn between two sections. The refusal tables follow one order: set the
// preferred stock and the initial method on the host, make a builder for the picked objects, tell
// its stock settings which item kind they serve, and only then validate or commit. Stock parts are
// described by small characteristic maps, so a case changes one title or one pick and expects the
// matching code.
class StockBuilders : public stock_fixture::StockBuildersHost {
protected:
    Routing::PathStockBuilderInterface* stocks =
        JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");

    // Builds the least a stock part needs here: a part name and one further characteristic that
    // decides its kind. The name can be replaced, so that a case can ask for a part that has no
    // stock data.
    static Routing::CharxMap Part(const char* title, const char* value, const char* name = "P") {
        Routing::CharxMap charx;
        charx[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString(name));
        charx[UString(title)] = Routing::RouteCharacteristicValue(UString(value));
        return charx;
    }
};

} // namespace

TEST_F(StockBuilders, FillerCommitRefusesWithoutAFillerPartOrASegmentAndChangesNothing) {
    const Routing::CharxMap filler = Part("BUNDLE_FILLER", "true");
    // Gives the filler part its stock data, so in the first case below only the missing segment
    // can be the cause of the refusal.
    host.stock().data(filler, ROUTE_cross_section::Circle(4), "F");
    struct Case {
        const char* name;
        Routing::CharxMap preferred;
        std::vector<tag_t> objects;
        int status;
    };
    // The last row gets a different code from the others: STOCK_TYPE with the value filler is
    // enough to count as a filler part, so the check goes on and fails on the missing stock data
    // instead.
    const Case cases[] = {
        {"no segment", filler, {}, ROUTE_ERR_FILLER_NOT_DEFINED},
        {"a stock part that is no filler",
         Part("STOCK_TYPE", "STOCK"),
         {path.segment(0)},
         ROUTE_ERR_FILLER_NOT_DEFINED},
        {"a filler part without stock data",
         Part("STOCK_TYPE", "filler", "NOT_IN_THE_LIBRARY"),
         {path.segment(0)},
         ROUTE_ERR_NO_STOCK_PART_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferred part and the method are set before the builder is made, so that its stock
        // settings can start from them.
        host.stock().setPreferred(Routing::PathStockBuilder::FillerItem, c.preferred);
        host.stock().setInitialMethod(Routing::PathStockBuilder::PreferredStock);
        auto* builder =
            Make<Routing::FillerStockBuilder>(&Routing::RouteManager::CreateFillerStockBuilder, c.objects);
        // Stops the test here, since the next line uses the builder's stock settings.
        ASSERT_NE(builder, nullptr);
        stocks->SetItemKind(builder->GetStockSettings(), Routing::PathStockBuilder::FillerItem);
        ExpectCommitRefused(builder, c.status);
    }
}

TEST_F(StockBuilders, SpaceReservationIsValidOnlyWithPicksAndAStockThatMayReserveRoom) {
    // Two existing stocks on separate segments, one made as a space reservation and one of the
    // default kind, so the rows can show that the kind of a picked stock decides whether it
    // counts.
    const tag_t reservation = host.model().stock({path.segment(1)}, ROUTE_cross_section::Circle(8),
                                                 Routing::StockKind::SpaceReservation);
    const tag_t pipe = host.model().stock({path.segment(0)});
    struct Case {
        const char* name;
        std::vector<tag_t> objects;
        Routing::CharxMap preferred; // empty: the builder's circular section
        int status;
    };
    // Both a pick and a stock are needed. A segment or an existing reservation will do as the
    // pick, while the ordinary pipe counts as no pick at all. An overstock or filler part is
    // refused even though the segment beside it is good.
    const Case cases[] = {
        {"nothing picked", {}, {}, ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED},
        {"a segment and a section", {path.segment(0)}, {}, 0},
        {"a reservation and a section", {reservation}, {}, 0},
        {"only a stock that reserves no room", {pipe}, {}, ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED},
        {"an overstock part",
         {path.segment(0)},
         Part("STOCK_TYPE", "OVERSTOCK"),
         ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED},
        {"a filler part",
         {path.segment(0)},
         Part("BUNDLE_FILLER", "TRUE"),
         ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.stock().setPreferred(Routing::PathStockBuilder::SpaceReservationItem, c.preferred);
        // An empty map stands for no part, so the builder falls back on its own circular section;
        // otherwise the preferred part is used.
        host.stock().setInitialMethod(c.preferred.empty() ? Routing::PathStockBuilder::CircularSection
                                                          : Routing::PathStockBuilder::PreferredStock);
        auto* builder = Make<Routing::SpaceReservationBuilder>(
            &Routing::RouteManager::CreateSpaceReservationBuilder, c.objects);
        ASSERT_NE(builder, nullptr);
        stocks->SetItemKind(builder->GetStockSettings(), Routing::PathStockBuilder::SpaceReservationItem);
        // Only validates, so the accepted rows lay nothing and the model stays the same for the
        // rows after them.
        EXPECT_EQ(builder->Validate(), c.status);
        // Each round makes its own builder and has to end it before the next one is made.
        builders->Destroy(builder);
    }
    // A pick deleted since is no longer valid.
    host.stock().setInitialMethod(Routing::PathStockBuilder::CircularSection);
    // Picking an existing reservation makes it the stock being edited, and the builder reports the
    // same tag as its resulting stock.
    auto* editing = Make<Routing::SpaceReservationBuilder>(
        &Routing::RouteManager::CreateSpaceReservationBuilder, {reservation});
    EXPECT_EQ(editing->GetEditedStock(), reservation);
    EXPECT_EQ(editing->AskStock(), reservation);
    // The builder still holds the tag when its object goes away, so Validate has to check the pick
    // again rather than rely on what was true when the builder was made. The code is that of a bad
    // object, not of a missing definition.
    host.model().remove(reservation);
    EXPECT_EQ(editing->Validate(), Geom::BadObjectCode);
    builders->Destroy(editing);
}

TEST_F(StockBuilders, TransitionBodiesOnlyBetweenDifferentSections) {
    Routing::CharxMap circle, same, square;
    ROUTE_cross_section unused;
    circle = Routing::CharacteristicsOfSection(ROUTE_cross_section::Circle(10));
    // A second map with equal content, so the check for a difference must compare the sections and
    // not the map objects.
    same = Routing::CharacteristicsOfSection(ROUTE_cross_section::Circle(10));
    square = Routing::CharacteristicsOfSection(ROUTE_cross_section::Rectangle(10, 10));
    // An empty map describes no section. The conversion reports this by returning false, and the
    // output serves only to fill the argument.
    EXPECT_FALSE(Routing::SectionOfCharacteristics({}, &unused));
    std::vector<tag_t> bodies;
    // Neither equal sections nor a missing second section adds a body, so the same vector can be
    // passed on and must still be empty.
    Routing::CreatePreviewTransitionBodies(circle, same, bodies);
    Routing::CreatePreviewTransitionBodies(circle, {}, bodies);
    EXPECT_TRUE(bodies.empty());
    Routing::CreatePreviewTransitionBodies(circle, square, bodies);
    ASSERT_EQ(bodies.size(), 1u);
    const auto* body = Geom::Find<Geom::PreviewBody>(bodies[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsTransition());
    // The transition takes its shape from the second section: going from circle to square gives a
    // rectangular body.
    EXPECT_EQ(body->GetShape().section, "RECTANGULAR");
    Geom::DeletePreviewBodies(bodies);
    // The deleted body's tag is read from the vector again, so deleting the bodies must leave the
    // vector's entries in place.
    EXPECT_EQ(Geom::Find<Geom::PreviewBody>(bodies[0]), nullptr);
}
