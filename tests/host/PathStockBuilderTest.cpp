// The stand-in's path-stock builder, its stock lookups and the stock it lays.
#include "routing/PathStockBuilder.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "library/CharacteristicList.hpp"
#include "library/CharacteristicListMap.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Routing::CharxMap;
using Routing::PathStockBuilder;
using Routing::RouteCharacteristicValue;

namespace {

// Drives a path-stock builder through its interface and its own methods, then checks the status,
// characteristics and stock that come out. Each test starts with a new host and a builder for its
// work part, so `host` must stay the first member. The usual order is to give sizes, lists or a
// start object, set the assign method, select segments and commit; LayStock takes the segments
// directly instead. Sizes written to the builder count only once the method is set, so that order
// matters. Laid stock comes back as a tag, which the tests resolve to a ROUTE_stock to inspect it.
struct PathStock : ::testing::Test {
    hostsim::Host host;
    Routing::PathStockBuilderInterface* stockBuilders =
        JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
    PathStockBuilder* builder = Routing::CreatePathStockBuilder(host.model().workPart());
    void SetUp() override { host.leaves(builder->Tag()); }

    // One text and one real value, so lookups can differ in either. A name for which no stock data
    // were made gives a set that finds nothing.
    CharxMap Pipe(const char* name = "PIPE_2IN") {
        CharxMap charx;
        charx.emplace("PART_NAME", RouteCharacteristicValue(UString(name)));
        charx.emplace("DIAMETER", RouteCharacteristicValue(50.8));
        return charx;
    }
    // Registers the part file's full path first, because a lookup that hits stock data without one
    // raises. Each call adds another stock data object, so two calls with equal characteristics
    // make the lookup ambiguous.
    tag_t PipeData(const CharxMap& charx, const std::string& file = "pipe.prt") {
        host.partFiles().setFullPath(file, "/library/" + file);
        return host.stock().data(charx, ROUTE_cross_section::Circle(50.8), file);
    }
    // Turns a raise into its error code, with 0 for no raise. The tag found is dropped, so 0
    // covers both a hit and a miss.
    int Raised(const CharxMap& charx) {
        try {
            ROUTE_FindStockData(&charx, true);
        } catch (const Error::Exception& e) {
            return e.Code();
        }
        return 0;
    }
};

TEST_F(PathStock, LookupFindsTheOneAgreeingStockData) {
    const tag_t data = PipeData(Pipe());
    CharxMap byName;
    // Only the name is given. The data also hold DIAMETER, and a title the query leaves out
    // doesn't prevent a match.
    byName.emplace("part_name", RouteCharacteristicValue(UString("PIPE_2IN")));
    EXPECT_EQ(ROUTE_FindStockData(&byName, true), data) << "titles compare without regard to case";
    CharxMap other = Pipe();
    // The name still agrees, but 25.4 against 50.8 is enough to rule the data out; the miss
    // returns null and doesn't raise.
    other["DIAMETER"] = RouteCharacteristicValue(25.4);
    EXPECT_EQ(ROUTE_FindStockData(&other, true), NULL_TAG) << "a shared title with another value";
    EXPECT_EQ(ROUTE_FindStockData(nullptr, true), NULL_TAG);
}

TEST_F(PathStock, LookupRaisesForSeveralStocksAndAMissingPartFile) {
    PipeData(Pipe());
    // Same characteristics under another file name, so both data agree with the query.
    PipeData(Pipe(), "pipe_copy.prt");
    EXPECT_EQ(Raised(Pipe()), ROUTE_ERR_STOCK_AMBIGUOUS);
    CharxMap lost = Pipe("LOST");
    // Made without PipeData, so no full path is known for lost.prt.
    host.stock().data(lost, ROUTE_cross_section::Circle(10), "lost.prt");
    EXPECT_EQ(Raised(lost), ROUTE_ERR_NO_STOCK_PART_FILE);
    host.failures().raiseNext("ROUTE_FindStockData", 1525001, "scripted");
    // An empty set raises nothing by itself, even with three stock data present, as the next call
    // shows; this code can only come from the script.
    EXPECT_EQ(Raised(CharxMap()), 1525001);
    EXPECT_EQ(Raised(CharxMap()), 0) << "a scripted raise is used once";
}

TEST_F(PathStock, PendingSizesApplyWithTheMethod) {
    // Written while no sized method has been set. The value can be read back at once but reaches
    // the chosen characteristics only through SetAssignMethod.
    builder->SetBoundValue("rectangularWidth", 120.0);
    builder->SetBoundValue("rectangularRotation", 15.0);
    UI::FW::PropertyValue shown;
    ASSERT_TRUE(builder->AskBoundValue("rectangularWidth", &shown));
    EXPECT_EQ(std::get<double>(shown), 120.0) << "the expression holds what was written";
    stockBuilders->SetAssignMethod(builder, PathStockBuilder::RectangularSection);
    CharxMap chosen = builder->GetChosenStockCharacteristics();
    EXPECT_EQ(chosen.at("WIDTH").GetRealValue(), 120.0);
    EXPECT_EQ(chosen.at("ROTATION").GetRealValue(), 15.0);
    // From here the two differ: the expression holds 90 while the chosen stock keeps 120.
    builder->SetBoundValue("rectangularWidth", 90.0);
    EXPECT_EQ(builder->GetChosenStockCharacteristics().at("WIDTH").GetRealValue(), 120.0)
        << "not applied before the next SetAssignMethod";
    // An unknown method is refused with code 1 here and with false through the bound value.
    EXPECT_EQ(stockBuilders->SetAssignMethod(builder, 8), 1);
    EXPECT_FALSE(builder->SetBoundValue("assignStockMethod", -1));
    double width = 0;
    EXP_ask_value_of_exp(builder->GetRectangularWidth(), &width);
    // The refused methods have not disturbed the pending width.
    EXPECT_EQ(width, 90.0);
}

// The three-way choice of the host's direct routing interface maps onto three of the methods;
// while the builder holds another method it shows no choice, and a choice out of range or of
// another type changes nothing.
TEST_F(PathStock, TheThreeWayChoiceStandsForNoneDefaultAndStartObject) {
    struct Case {
        int method;
        bool shown;
        int choice;
    };
    // `choice` counts only where `shown` is true; the zeros in the other rows are never compared.
    const Case methods[] = {
        {PathStockBuilder::NoStock, true, 0},          {PathStockBuilder::DefaultStock, true, 1},
        {PathStockBuilder::StartObjectStock, true, 2}, {PathStockBuilder::PreferredStock, false, 0},
        {PathStockBuilder::CircularSection, false, 0}, {PathStockBuilder::SpecifiedStock, false, 0},
    };
    for (const Case& c : methods) {
        SCOPED_TRACE(c.method);
        stockBuilders->SetAssignMethod(builder, c.method);
        UI::FW::PropertyValue shown;
        EXPECT_EQ(builder->AskBoundValue("assignStock", &shown), c.shown);
        // When the builder shows no choice, `shown` may not hold an int, and std::get would then
        // throw.
        if (c.shown) {
            EXPECT_EQ(std::get<int>(shown), c.choice);
        }
    }
    struct Write {
        UI::FW::PropertyValue value;
        bool taken;
        int method;
    };
    // The order matters, since each write starts from the method the one before left. The third
    // leaves NoStock, so the three refused writes must all still find NoStock. The last is refused
    // for being a double, though 1 is a valid choice.
    const Write writes[] = {
        {1, true, PathStockBuilder::DefaultStock}, {2, true, PathStockBuilder::StartObjectStock},
        {0, true, PathStockBuilder::NoStock},      {3, false, PathStockBuilder::NoStock},
        {-1, false, PathStockBuilder::NoStock},    {1.0, false, PathStockBuilder::NoStock},
    };
    for (const Write& w : writes) {
        EXPECT_EQ(builder->SetBoundValue("assignStock", w.value), w.taken);
        EXPECT_EQ(builder->GetAssignMethod(), w.method);
    }
}

TEST_F(PathStock, CommitLaysTheChosenStockOnTheSelectedSegments) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // The library entry the builder has to find from the equal characteristics in `item`.
    const tag_t data = PipeData(Pipe());
    Routing::CharacteristicList* item = Routing::MakeCharacteristicList(Pipe());
    CharxMap attributes;
    attributes.emplace("INSTANCE_NAME", RouteCharacteristicValue(UString("P-1")));
    Routing::CharacteristicList* extra = Routing::MakeCharacteristicList(attributes);
    stockBuilders->SetAssignMethod(builder, PathStockBuilder::SpecifiedStock);
    stockBuilders->SetSpecifiedStockFromLists(builder, item, extra);
    // The builder reads the lists; they stay the caller's to release.
    auto* lists = JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
    // Released before the commit, so by then the builder can no longer rely on the lists
    // themselves.
    EXPECT_EQ(lists->Release(item), 0);
    EXPECT_EQ(lists->Release(extra), 0);
    stockBuilders->SetSelectedObjects(builder, {path.segment(0), path.segment(1)});
    tag_t laid = NULL_TAG;
    EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &laid), 0);
    const auto* stock = dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(laid));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetSegments(), path.segments);
    EXPECT_EQ(stock->GetKind(), Routing::StockKind::Stock);
    EXPECT_EQ(stock->GetCrossSection().GetDiameter(), 50.8);
    // Shows that the specified characteristics were resolved to the library entry.
    EXPECT_EQ(Routing::GetStockData(laid), data);
    // Only the extra list ends up on the stock object: INSTANCE_NAME is there, PART_NAME and
    // DIAMETER are not.
    EXPECT_EQ(Routing::AskObjectCharacteristics(laid), attributes);
}

TEST_F(PathStock, SizedMethodLaysASpaceReservationAndNoneLaysNothing) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    stockBuilders->SetItemKind(builder, PathStockBuilder::OverstockItem);
    stockBuilders->SetAssignMethod(builder, PathStockBuilder::NoStock);
    // With no stock chosen, a null tag is the normal result and not an error.
    EXPECT_EQ(builder->LayStock(path.segments), NULL_TAG);
    stockBuilders->SetAssignMethod(builder, PathStockBuilder::FlatOvalSection);
    const tag_t laid = builder->LayStock(path.segments);
    const auto* stock = dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(laid));
    ASSERT_NE(stock, nullptr);
    // A sized section is laid as a space reservation even though the item kind was set to
    // overstock.
    EXPECT_EQ(stock->GetKind(), Routing::StockKind::SpaceReservation);
    EXPECT_EQ(stock->GetCrossSection().GetShape(), ROUTE_cross_section::Shape::FlatOval);
    // No size was written in this test, so 60 is what the builder holds for the flat oval from the
    // start.
    EXPECT_EQ(stock->GetCrossSection().GetWidth(), 60.0);
    // The section comes from sizes and not from the library, so there are no stock data to point
    // to.
    EXPECT_EQ(Routing::GetStockData(laid), NULL_TAG);
}

TEST_F(PathStock, CommitOfALibraryStockWithoutStockDataFails) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    // No stock data carry this name. A direct lookup would just return null, but a builder that
    // needs the stock has to fail.
    host.stock().setPreferred(PathStockBuilder::StockItem, Pipe("NOWHERE"));
    stockBuilders->SetAssignMethod(builder, PathStockBuilder::PreferredStock);
    stockBuilders->SetSelectedObjects(builder, {path.segment(0)});
    tag_t laid = NULL_TAG;
    // The failure arrives as a return code, the same one the lookup raises for a missing part
    // file. The output tag stays null and the builder doesn't count as committed.
    EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &laid),
              ROUTE_ERR_NO_STOCK_PART_FILE);
    EXPECT_EQ(laid, NULL_TAG);
    EXPECT_FALSE(builder->Committed());
}

TEST_F(PathStock, StartObjectGivesTheStockThePathStartsOn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t laid = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(50.8));
    // Gives the laid stock its library data, from which the display name at the end is taken.
    host.stock().layFrom(laid, PipeData(Pipe()));
    stockBuilders->SetAssignMethod(builder, PathStockBuilder::StartObjectStock);
    EXPECT_EQ(builder->GetStatus(), 0) << "no start object yet";
    // A point off the path, with no stock on it: a start object that yields nothing is an error,
    // while having none yet is not.
    stockBuilders->SetStartObject(builder, host.model().controlPoint({500, 0, 0}));
    EXPECT_EQ(builder->GetStatus(), ROUTE_ERR_NO_STOCK_FOR_METHOD);
    // The far end of the stocked segment serves as well as its start.
    stockBuilders->SetStartObject(builder, path.end());
    EXPECT_EQ(builder->GetStatus(), 0);
    EXPECT_EQ(builder->GetStockDisplayName(), UString("PIPE_2IN"));
}

TEST_F(PathStock, LoadingASizedStockTakesItsSection) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t duct = host.model().stock({path.segment(0)}, ROUTE_cross_section::Rectangle(80, 40));
    // A body of the stock is passed, and the builder has to trace it back to the stock, as
    // GetSelectedStock shows.
    stockBuilders->LoadStockFromObject(builder, host.model().stockBodies(duct)[0]);
    EXPECT_EQ(builder->GetAssignMethod(), PathStockBuilder::RectangularSection);
    EXPECT_EQ(builder->GetSelectedStock(), duct);
    // Sets the method again so that the loaded sizes are applied before the display name is read.
    stockBuilders->SetAssignMethod(builder, builder->GetAssignMethod());
    EXPECT_EQ(builder->GetStockDisplayName(), UString("80 x 40"));
    int kind = -1;
    stockBuilders->AskStockKind(builder, &kind);
    // Stock with a bare section loads as a space reservation, matching what the sized methods lay.
    EXPECT_EQ(kind, PathStockBuilder::SpaceReservationItem);
}

TEST_F(PathStock, AnglesAndUpDirections) {
    // With 1 as the second argument angles are in degrees, with 0 in radians. The result lies from
    // zero up to but not including a full turn: 370 gives 10, -90 gives 270 and 360 gives 0.
    EXPECT_EQ(ROUTE_range_angle(370, 1), 10.0);
    EXPECT_EQ(ROUTE_range_angle(-90, 1), 270.0);
    EXPECT_EQ(ROUTE_range_angle(360, 1), 0.0);
    EXPECT_NEAR(ROUTE_range_angle(-Math::Pi / 2, 0), 1.5 * Math::Pi, 1e-15);
    Math::Vector3 up;
    const Math::Vector3 alongX{1, 0, 0}, alongZ{0, 0, 2}, slanted{1, 0, 1};
    ROUTE_compute_port_up_vector(&alongX, &up);
    EXPECT_EQ(up, (Math::Vector3{0, 0, 1}));
    // Z can't be the up direction of a port that points along Z, so Y takes its place. The input
    // has length 2, yet the result has length 1.
    ROUTE_compute_port_up_vector(&alongZ, &up);
    EXPECT_EQ(up, (Math::Vector3{0, 1, 0}));
    ROUTE_compute_port_up_vector(&slanted, &up);
    // For a slanted direction only the right angle is checked, not which perpendicular is chosen.
    EXPECT_NEAR(Math::Dot(up, slanted), 0.0, 1e-15);
}

TEST_F(PathStock, RouteManagerMakesTheBuilderForThePart) {
    tag_t made = NULL_TAG;
    EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                  ->CreatePathStockBuilder(host.model().workPart(), &made),
              0);
    // The manager hands back a tag, so it has to be resolved to the builder, and the cast also
    // confirms its type.
    auto* created = dynamic_cast<PathStockBuilder*>(TAG_ask_pointer_of_tag(made));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Part(), host.model().workPart());
    // The newest builder counts, not the one the fixture made earlier.
    EXPECT_EQ(host.stock().lastBuilder(), created);
    // This builder is extra to the fixture's own, so the test destroys it itself.
    EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(created), 0);
}

} // namespace
