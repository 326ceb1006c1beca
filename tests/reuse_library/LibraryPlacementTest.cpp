// Library items placed without a drag, as the interface object asks for them: a part file by its
// name and routing part type (Place Part for a part; stock, overstock and filler stock laid on the
// segment with their edit dialogs, kept only when confirmed), and product-template items (Place
// Part with the template data; template stock and filler stock from the part's stock data), with
// the work part switched to the template's parent part and back.
#include "RoutingUI_ReuseDragDropHandlers.hpp"

#include "control/cableways_control.hpp"
#include "control/hostsim.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/Assembly.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockCollections.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::PlaceLibraryItemByName;
using RoutingUI::PlaceWTXItem;

namespace {

// The map holds the single entry PART_NAME. SetUp registers the stock data under such maps, and a
// placement by name hands Place Part a map of the same size, which the first test checks.
Routing::CharxMap Named(const std::string& partName) {
    Routing::CharxMap charx;
    charx[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString(partName));
    return charx;
}

// Takes the map by value, so the caller's copy stays without the filler mark. The value is the
// text "TRUE", not a boolean.
Routing::CharxMap WithFiller(Routing::CharxMap charx) {
    charx[UString("BUNDLE_FILLER")] = Routing::RouteCharacteristicValue(UString("TRUE"));
    return charx;
}

// What the stand-in Place Part saw of its request.
struct SeenRequest {
    bool seen = false;
    const Routing::ReuseNode* routeNode = nullptr;
    Math::Point3 dropPoint;
    tag_t dropObject = NULL_TAG;
    Routing::CharxMap charx;
    bool needsLocation = true;
    bool productTemplate = false;
    tag_t templatePart = NULL_TAG, templateInstance = NULL_TAG;
    // The work part as it is while Place Part runs, which may differ from the one before and after
    // the placement.
    tag_t workPart = NULL_TAG;
};

struct LibraryPlacementTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path;
    tag_t segment = NULL_TAG;
    Routing::ReuseNode* parts = nullptr;
    Routing::ReuseNode* stocks = nullptr;
    Routing::ReuseNode* overstocks = nullptr;
    Routing::ReuseNode* fillers = nullptr;
    SeenRequest seen;

    // Tests that loop over cases call this again by hand after host.reset(), so it has to rebuild
    // whatever the tests take from the host. It does not clear seen or edited; these keep the
    // values of the case before.
    void SetUp() override {
        Routing::ReuseNode* master = host.library().root();
        // The second argument is the routing part type, the same number the tests pass to
        // PlaceLibraryItemByName: 0 for parts, 1 for stock, 5 for overstock and 11 for filler.
        parts = master->AddChild(UString("Parts"), 0);
        stocks = master->AddChild(UString("Stock"), 1);
        overstocks = master->AddChild(UString("Overstock"), 5);
        fillers = master->AddChild(UString("Filler"), 11);
        // A type can be placed only while its root is set here; taking the overstock root away
        // later makes type 5 do nothing.
        host.library().setPartRoot(parts);
        host.library().setStockRoot(stocks);
        host.library().setOverstockRoot(overstocks);
        host.library().setFillerRoot(fillers);
        // Three points give two segments: segment 0 runs from (0,0,0) to (100,0,0) and segment 1
        // from there to (100,100,0). Most tests use segment 0, and segment 1 serves where a fresh
        // one is needed.
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        segment = path.segment(0);
        host.stock().data(Named("pipe"), ROUTE_cross_section::Circle(20), "pipe");
        host.stock().data(Named("tape"), ROUTE_cross_section::Circle(24), "tape");
        // Carries both PART_NAME and BUNDLE_FILLER, as this item is placed as filler, type 11,
        // while the two above are plain data.
        host.stock().data(WithFiller(Named("bundle")), ROUTE_cross_section::Circle(18), "bundle");
    }

    // Replaces the Place Part dialog and returns the given answer as its result. The values are
    // copied out during the call because the request is freed with the command, so a test must not
    // reach for it afterwards.
    void StandInPlacePart(int answer) {
        host.user().standIn("Velt::RoutingUI::PlacePart", [this, answer](void* initObject, void*) {
            // The dialog gets its init object as a bare void pointer, so this cast is unchecked
            // and relies on Place Part being started with a ReuseDragDrop.
            auto* request = static_cast<Routing::ReuseDragDrop*>(initObject);
            seen.seen = true;
            seen.routeNode = request->GetRouteNode();
            seen.dropPoint = request->GetDropPoint();
            seen.dropObject = request->GetDropObject();
            seen.charx = request->GetPartCharacteristics();
            seen.needsLocation = request->GetNeedsPlacementLocation();
            seen.productTemplate = request->IsProductTemplateOperation();
            seen.templatePart = request->GetTemplatePart();
            seen.templateInstance = request->GetTemplateInstance();
            seen.workPart = CONTEXT_ask_work_part();
            return answer;
        });
    }
    // The edit dialog of the stock class answers so, noting the object it was given.
    tag_t edited = NULL_TAG;
    void StandInEdit(const std::string& dialogClass, int answer) {
        host.user().standIn(dialogClass, [this, answer](void* initObject, void*) {
            // Keeps the tag rather than the pointer, so a test can still compare it after a
            // cancelled edit has removed the object.
            edited = OM_ask_object_tag(static_cast<OM::Object*>(initObject));
            return answer;
        });
    }
    // Counts overstock as well as stock: a segment with a pipe and tape over it gives 2.
    std::vector<tag_t> StocksOn(tag_t onSegment) { return host::StocksOver(onSegment); }
    // Compared with ListsMade to show that the characteristic lists a placement creates are
    // released again, on the failing paths too.
    std::size_t ListsReleased() { return host.journal().count("Routing.CharacteristicList", "Release"); }
    std::size_t ListsMade() {
        return host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList");
    }
};

// --- By name -------------------------------------------------------------------------------------

TEST_F(LibraryPlacementTest, APartByNameRunsPlacePartFromTheEventLoopWithTheDropAndFreesItsRequest) {
    StandInPlacePart(UIFW_ACCEPTED);
    const Math::Point3 at{5, 6, 7};
    // The 0 comes back before Place Part has run, so it says nothing about the dialog's own
    // answer.
    EXPECT_EQ(PlaceLibraryItemByName(0, UString("elbow"), segment, &at), 0);
    EXPECT_FALSE(seen.seen) << "Place Part runs from the application's event loop";
    host.globalUi().runEventLoop();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.routeNode, parts);
    EXPECT_EQ(seen.dropObject, segment);
    EXPECT_EQ(seen.dropPoint.x, 5);
    EXPECT_EQ(seen.dropPoint.z, 7);
    EXPECT_FALSE(seen.needsLocation);
    ASSERT_EQ(seen.charx.size(), 1u);
    EXPECT_EQ(Routing::ReuseNode::GetPartName(seen.charx).str(), "elbow");
    EXPECT_EQ(hostsim::Cableways().concurrentChecks(), std::vector<int>{6});
    // The request made for the part goes with its command (the end check counts host memory).

    // Without a drop point the part goes to the origin.
    seen = {};
    // The record was reset just above, so the zeros checked below cannot be left from the drop at
    // (5, 6, 7). As a fresh record may hold zeros too, the check of seen.seen is what proves the
    // dialog ran.
    EXPECT_EQ(PlaceLibraryItemByName(0, UString("elbow"), segment, nullptr), 0);
    host.globalUi().runEventLoop();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.dropPoint.x, 0);
    EXPECT_EQ(seen.dropPoint.z, 0);
}

TEST_F(LibraryPlacementTest, InManagedModeThePartNumberTheFileNameDecodesToIsTheName) {
    host.partFiles().setManagedMode(true);
    StandInPlacePart(UIFW_CANCELLED);
    const Math::Point3 at{0, 0, 0};
    // The middle section of the managed name is the part number: "@DB/E-100/A" gives "E-100". A
    // part may also be dropped on no object, and the null tag then reaches Place Part unchanged.
    PlaceLibraryItemByName(0, UString("@DB/E-100/A"), NULL_TAG, &at);
    host.globalUi().runEventLoop();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(Routing::ReuseNode::GetPartName(seen.charx).str(), "E-100");
    EXPECT_EQ(seen.dropObject, NULL_TAG);
}

TEST_F(LibraryPlacementTest, ATypeWithoutALibraryRootDoesNothingAndAnswersZero) {
    host.library().setOverstockRoot(nullptr);
    const Math::Point3 at{0, 0, 0};
    // Types 2, 7, -1 and 12 never had a root in SetUp, and 5 lost its root above. The checks after
    // the loop show that the placement turns back before it sets an undo mark or makes a list.
    for (int type : {2, 7, -1, 12, 5}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(PlaceLibraryItemByName(type, UString("pipe"), segment, &at), 0);
    }
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    EXPECT_TRUE(host.undoMarks().empty());
    EXPECT_EQ(ListsMade(), 0u);
}

struct ByNameCase {
    int type;
    const char* name;
    const char* dialog;
    int answer;
    // Whether the stock is still there after the dialog. An answer of 0 counts as not confirmed,
    // just like UIFW_CANCELLED.
    bool kept;
    Routing::StockKind kind;
};

TEST_F(LibraryPlacementTest, StockLikeItemsByNameAreKeptOnlyWhenTheirEditIsConfirmed) {
    const ByNameCase cases[] = {
        {1, "pipe", "Velt::RoutingUI::StockUI", UIFW_ACCEPTED, true, Routing::StockKind::Stock},
        {1, "pipe", "Velt::RoutingUI::StockUI", UIFW_CANCELLED, false, Routing::StockKind::Stock},
        {11, "bundle", "Velt::RoutingUI::FillerStockUI", UIFW_ACCEPTED, true, Routing::StockKind::Filler},
        {11, "bundle", "Velt::RoutingUI::FillerStockUI", 0, false, Routing::StockKind::Filler},
    };
    const Math::Point3 at{0, 0, 0};
    for (const ByNameCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " answering " + std::to_string(c.answer));
        host.reset();
        SetUp();
        StandInEdit(c.dialog, c.answer);
        EXPECT_EQ(PlaceLibraryItemByName(c.type, UString(c.name), segment, &at), 0);
        ASSERT_EQ(StocksOn(segment).size(), 1u) << "laid at once, edited from the event loop";
        // Taken before the event loop runs, because an unconfirmed edit removes the stock and the
        // segment could no longer name it.
        const tag_t laid = StocksOn(segment).front();
        EXPECT_EQ(Geom::Find<ROUTE_stock>(laid)->GetKind(), c.kind);
        EXPECT_EQ(ListsReleased(), ListsMade());
        // Stock and filler use two lists per placement, whereas overstock uses one.
        EXPECT_EQ(ListsMade(), 2u);
        host.globalUi().runEventLoop();
        EXPECT_EQ(edited, laid);
        EXPECT_EQ(StocksOn(segment).size(), c.kept ? 1u : 0u);
        ASSERT_FALSE(host.undoMarks().empty());
        EXPECT_EQ(host.undoMarks().front().name, "Reuse Stock Dropped");
    }
}

TEST_F(LibraryPlacementTest, OverstockByNameLiesOverTheSegmentsStockFromItsFirstEnd) {
    // Overstock needs something to lie over, so the pipe is laid first; its tag is then expected
    // in the list of stocks handed to ApplyOverstock.
    const tag_t pipe = host.model().stock({segment});
    StandInEdit("Velt::RoutingUI::OverstockUI", UIFW_ACCEPTED);
    const Math::Point3 at{0, 0, 0};
    PlaceLibraryItemByName(5, UString("tape"), segment, &at);
    const auto applied = host.journal().calls("Routing.OverstockApplicationCollection", "ApplyOverstock");
    ASSERT_EQ(applied.size(), 1u);
    // Argument 1 is the control point the overstock starts from, here the first end of segment 0.
    // std::get throws if the argument was recorded with another type, which fails the test as
    // well.
    EXPECT_EQ(std::get<JAM::TagValue>(applied[0].args[1]).value, path.controlPoint(0));
    EXPECT_EQ(std::get<std::vector<tag_t>>(applied[0].args[3]), std::vector<tag_t>{pipe});
    EXPECT_EQ(ListsMade(), 1u);
    EXPECT_EQ(ListsReleased(), 1u);
    host.globalUi().runEventLoop();
    EXPECT_TRUE(ROUTE_is_stock_overstock(edited));
    EXPECT_EQ(StocksOn(segment).size(), 2u);
}

TEST_F(LibraryPlacementTest, OverstockOnASegmentWithoutEndObjectsStopsThere) {
    host.model().stock({segment});
    // The next query for the segment's ends fails with this code. The placement does not pass the
    // error on but answers 0, and the one stock counted below is the pipe laid beforehand.
    host.failures().failNext("Routing.ISegment.AskEndControlPoints", 640003);
    const Math::Point3 at{0, 0, 0};
    EXPECT_EQ(PlaceLibraryItemByName(5, UString("tape"), segment, &at), 0);
    EXPECT_EQ(host.journal().count("Routing.OverstockApplicationCollection", "ApplyOverstock"), 0u);
    EXPECT_EQ(StocksOn(segment).size(), 1u);
    EXPECT_EQ(ListsReleased(), ListsMade());
    EXPECT_EQ(host.globalUi().waiting(), 0u);
}

// Overstock the host lays nowhere (it answers no segment set) starts nothing: the placement
// answers 0, opens no edit and releases its list.
TEST_F(LibraryPlacementTest, OverstockTheHostLaysNowhereAnswersZeroAndOpensNoEdit) {
    host.model().stock({segment});
    host.failures().failNext("Routing.OverstockApplicationCollection.ApplyOverstock", 1);
    const Math::Point3 at{0, 0, 0};
    EXPECT_EQ(PlaceLibraryItemByName(5, UString("tape"), segment, &at), 0);
    // The call was made and failed, unlike in the test before, where the placement stopped ahead
    // of it.
    EXPECT_EQ(host.journal().count("Routing.OverstockApplicationCollection", "ApplyOverstock"), 1u);
    EXPECT_EQ(StocksOn(segment).size(), 1u);
    EXPECT_EQ(ListsReleased(), ListsMade());
    EXPECT_EQ(host.globalUi().waiting(), 0u);
}

TEST_F(LibraryPlacementTest, StockThatAgreesWithNoStockDataLaysNothingAndOpensNoEdit) {
    const Math::Point3 at{0, 0, 0};
    PlaceLibraryItemByName(1, UString("unknown"), segment, &at);
    EXPECT_TRUE(StocksOn(segment).empty());
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    // Both lists are made and released even though no stock data matches the name.
    EXPECT_EQ(ListsReleased(), 2u);
}

TEST_F(LibraryPlacementTest, AGlobalDialogTheHostRefusesEndsAsACancelledOneLeavingNoState) {
    const Math::Point3 at{0, 0, 0};
    // Refused by status: the new stock goes again.
    host.failures().failNext("QVUI_enter_global_da2", 1);
    PlaceLibraryItemByName(1, UString("pipe"), segment, &at);
    EXPECT_TRUE(StocksOn(segment).empty());
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    // Refused by a raise: the error reaches the caller, and the part's request is freed.
    host.failures().raiseNext("QVUI_enter_global_da2", 7, "refused");
    EXPECT_THROW(PlaceLibraryItemByName(0, UString("elbow"), segment, &at), Error::Exception);
    // The next placement starts from nothing.
    StandInEdit("Velt::RoutingUI::StockUI", UIFW_ACCEPTED);
    // Placed on the other segment, so whatever happened on segment 0 cannot affect the count. That
    // edited names this new stock shows that neither refused dialog left an object behind for the
    // next one.
    PlaceLibraryItemByName(1, UString("pipe"), path.segment(1), &at);
    host.globalUi().runEventLoop();
    EXPECT_EQ(StocksOn(path.segment(1)).size(), 1u);
    EXPECT_EQ(edited, StocksOn(path.segment(1)).front());
}

TEST_F(LibraryPlacementTest, AMarkTheHostCannotSetIsRaisedBeforeAnythingIsLaid) {
    const Math::Point3 at{0, 0, 0};
    host.failures().emptyNext("UNDO_QV_set_mark");
    try {
        PlaceLibraryItemByName(1, UString("pipe"), segment, &at);
        // FAIL() records the failure and returns from the test; it throws nothing here that the
        // catch below could take for the expected error.
        FAIL() << "no raise";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(std::string(e.what()).find("Failed to set mark") != std::string::npos, true) << e.what();
    }
    EXPECT_TRUE(StocksOn(segment).empty());
    // No list was made, so the undo mark comes first in the order of steps. Anything laid before
    // it could not be rolled back when the edit is cancelled.
    EXPECT_EQ(ListsMade(), 0u);
}

// --- Product-template items ------------------------------------------------------------------------

struct TemplatePlacementTest : LibraryPlacementTest {
    tag_t templatePart = NULL_TAG;
    tag_t templateComponent = NULL_TAG;
    tag_t instance = NULL_TAG;
    tag_t otherComponent = NULL_TAG;
    tag_t otherPart = NULL_TAG;
    tag_t templateData = NULL_TAG;

    void SetUp() override {
        // The base must run first, as it builds the library, the path and the segment that the
        // requests are dropped on.
        LibraryPlacementTest::SetUp();
        templatePart = host.model().part("template");
        templateComponent = host.model().component(templatePart);
        instance = host.model().instanceOf(templateComponent);
        otherPart = host.model().part("other");
        otherComponent = host.model().component(otherPart);
        // Makes a part other than the displayed one the work part. Otherwise the switch to the
        // template's parent part, and the way back, would not show.
        host.model().setWork(otherComponent);
        // Set on the component, not on the part; the name "template" that Place Part receives
        // comes from here.
        host.model().setCharacteristics(templateComponent, Named("template"));
    }
    // Template stock data of the part: filler data or not, with a styled cross section or not.
    void GiveTemplateStockData(bool filler, bool withCross) {
        templateData = host.stock().data(filler ? WithFiller(Named("wtx")) : Named("wtx"),
                                         ROUTE_cross_section::Circle(12), "template");
        // Without the styled cross section the placement reports missing cross section
        // information, although the data was created with a circle.
        if (withCross)
            host.stock().styledCross(templateData, 1, {});
        host.stock().setTemplateStockData(templatePart, templateData);
    }
    // Returns a request the caller owns. With type 0, PlaceWTXItem takes it over and frees it
    // after Place Part; with the stock types it stays with the caller, who must delete it.
    Routing::ReuseDragDrop* RequestOn(tag_t object) {
        auto* request = new Routing::ReuseDragDrop();
        request->SetDropData({1, 2, 3}, object);
        return request;
    }
};

TEST_F(TemplatePlacementTest, ATemplatePartIsPlacedInItsParentPartAndTheWorkPartComesBackPlacedOrNot) {
    for (int answer : {UIFW_ACCEPTED, UIFW_CANCELLED}) {
        SCOPED_TRACE(answer);
        seen = SeenRequest();
        StandInPlacePart(answer);
        // UIFW_ACCEPTED means that the placement was started. It is the same for both answers of
        // the dialog, which has not run yet.
        EXPECT_EQ(PlaceWTXItem(0, templatePart, instance, RequestOn(segment)), UIFW_ACCEPTED);
        EXPECT_EQ(CONTEXT_ask_work_part(), ASSY_ask_display_part()) << "switched until Place Part has run";
        host.globalUi().runEventLoop();
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.workPart, ASSY_ask_display_part());
        EXPECT_TRUE(seen.productTemplate);
        EXPECT_EQ(seen.templatePart, templatePart);
        EXPECT_EQ(seen.templateInstance, instance);
        EXPECT_EQ(seen.dropObject, segment);
        EXPECT_EQ(seen.dropPoint.y, 2);
        EXPECT_FALSE(seen.needsLocation);
        EXPECT_EQ(Routing::ReuseNode::GetPartName(seen.charx).str(), "template");
        // The work part is restored once Place Part has ended, whether the part was placed or
        // cancelled.
        EXPECT_EQ(CONTEXT_ask_work_part(), otherPart);
        // The request passed in is freed after Place Part (the end check counts host memory).
    }
}

TEST_F(TemplatePlacementTest, InsideAnOpenGlobalDialogTheTemplatePartIsPlacedAtOnce) {
    StandInPlacePart(UIFW_ACCEPTED);
    host.globalUi().setGlobalDialogOpen(true);
    PlaceWTXItem(0, templatePart, instance, RequestOn(NULL_TAG));
    // No event loop was run: with a global dialog already open, Place Part runs inside the call,
    // and the work part is back by the time the call returns.
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    EXPECT_EQ(CONTEXT_ask_work_part(), otherPart);
}

TEST_F(TemplatePlacementTest, TemplateStockErrorsComeInOrderWithTheWorkPartRestored) {
    struct Case {
        const char* what;
        int type;
        // When false, the request is dropped on a control point, a real object that is no segment,
        // rather than on nothing.
        bool onSegment;
        bool data;
        bool cross;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"no segment", 1, false, true, true, 1525273,
         "Unable to place Routing WTX Stock. Part must be dropped on segment!"},
        {"no stock data", 1, true, false, false, 1525274,
         "Unable to place Routing WTX Stock. Part contains no stock information!"},
        {"no cross section", 11, true, true, false, 1525274,
         "Unable to place Routing WTX Stock. Part contains no cross section information!"},
        {"overstock after the checks", 5, true, true, true, 1525275, "Failed To Create Overstock!"},
        {"overstock on no segment", 5, false, true, true, 1525273,
         "Unable to place Routing WTX Stock. Part must be dropped on segment!"},
    };
    // The cases fix the order of the checks: segment, stock data, cross section, and then the
    // refusal of overstock. So type 5 raises 1525275 on a segment with complete data but 1525273
    // off a segment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.reset();
        SetUp();
        if (c.data)
            GiveTemplateStockData(false, c.cross);
        Routing::ReuseDragDrop* request = RequestOn(c.onSegment ? segment : path.controlPoint(1));
        try {
            PlaceWTXItem(c.type, templatePart, instance, request);
            // Does not leave the test as FAIL() would, so the request is still deleted and the
            // remaining cases run.
            ADD_FAILURE() << "no raise";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(std::string(e.what()).find(c.message) != std::string::npos, true) << e.what();
        }
        EXPECT_EQ(CONTEXT_ask_work_part(), otherPart);
        EXPECT_TRUE(StocksOn(segment).empty());
        delete request; // the request of a stock item stays the caller's
    }
}

TEST_F(TemplatePlacementTest, TemplateStockIsKeptOnlyWhenConfirmedAndThenLeavesTheParentPartTheWorkPart) {
    for (int answer : {UIFW_ACCEPTED, UIFW_CANCELLED}) {
        SCOPED_TRACE(answer);
        host.reset();
        SetUp();
        GiveTemplateStockData(false, true);
        StandInEdit("Velt::RoutingUI::StockUI", answer);
        // Owned here because a stock placement does not free the request. It lives until the end
        // of the iteration, after the event loop has run the edit.
        std::unique_ptr<Routing::ReuseDragDrop> request(RequestOn(segment));
        EXPECT_EQ(PlaceWTXItem(1, templatePart, instance, request.get()), UIFW_ACCEPTED);
        ASSERT_EQ(StocksOn(segment).size(), 1u);
        host.globalUi().runEventLoop();
        const bool confirmed = answer == UIFW_ACCEPTED;
        EXPECT_EQ(StocksOn(segment).size(), confirmed ? 1u : 0u);
        EXPECT_EQ(host.journal().count("Assemblies.ComponentAssembly", "AdoptTemplateInstance"),
                  confirmed ? 1u : 0u);
        // Unlike a part of type 0, confirmed stock leaves the work part switched; only a cancelled
        // edit brings back the earlier one.
        EXPECT_EQ(CONTEXT_ask_work_part(), confirmed ? ASSY_ask_display_part() : otherPart);
    }
}

TEST_F(TemplatePlacementTest, TemplateFillerMarksStockDataThatIsNoFillerDataAsBundleFiller) {
    GiveTemplateStockData(false, true);
    StandInEdit("Velt::RoutingUI::FillerStockUI", UIFW_ACCEPTED);
    std::unique_ptr<Routing::ReuseDragDrop> request(RequestOn(segment));
    PlaceWTXItem(11, templatePart, instance, request.get());
    // Checked before the event loop runs, so the mark is set on the template's own stock data when
    // the filler is laid, not when the edit is confirmed.
    EXPECT_TRUE(ROUTE_is_filler_stock_data(templateData));
    ASSERT_EQ(StocksOn(segment).size(), 1u);
    EXPECT_EQ(Geom::Find<ROUTE_stock>(StocksOn(segment).front())->GetKind(), Routing::StockKind::Filler);
    host.globalUi().runEventLoop();
    EXPECT_EQ(edited, StocksOn(segment).front());
}

TEST_F(TemplatePlacementTest, AFillerTheHostDoesNotLayLeavesTheWorkPartAsItWas) {
    // The data is filler data already, so the failure below concerns the creation of the filler
    // and not the marking.
    GiveTemplateStockData(true, true);
    host.failures().failNext("Routing.FillerCollection.CreateFillerStockFromStockData", 3);
    std::unique_ptr<Routing::ReuseDragDrop> request(RequestOn(segment));
    // Answers UIFW_ACCEPTED although nothing was laid. With no edit waiting, nothing later would
    // restore the work part, so it must be back when the call returns.
    EXPECT_EQ(PlaceWTXItem(11, templatePart, instance, request.get()), UIFW_ACCEPTED);
    EXPECT_TRUE(StocksOn(segment).empty());
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    EXPECT_EQ(CONTEXT_ask_work_part(), otherPart);
}

} // namespace
