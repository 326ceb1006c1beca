// Drops of part-library members into the graphics window, as the host's drag manager runs the
// handlers of "ReuseNavigatorRoutingDrag": which objects each kind of item is offered on and
// accepted by, and what a drop does: a part row or a chosen part file starts Place Part, a node
// entry searches the library first, a template part file goes to the template engine, and a
// stock-like row lays its stock on the segment with its edit dialog.
#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseRules.hpp"

#include "control/hostsim.hpp"
#include "geom/EntityTypes.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "ui/GlobalDialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::ReuseMemberViewItem;
using RoutingUI::ReuseRules;

namespace {

Routing::CharxMap Row(const std::string& partName, const std::string& partNumber) {
    Routing::CharxMap row;
    row[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString(partName));
    row[UString("PART_NUMBER")] = Routing::RouteCharacteristicValue(UString(partNumber));
    return row;
}

struct LibraryDropTest : ::testing::Test {
    hostsim::Host host;
    Routing::ReuseNode* parts = nullptr;
    Routing::ReuseNode* elbows = nullptr;
    Routing::ReuseNode* holder = nullptr;
    Routing::ReuseNode* stocks = nullptr;
    Routing::ReuseNode* spaces = nullptr;
    hostsim::Path path;
    tag_t component = NULL_TAG;

    // What the stand-in Place Part was given.
    int placeParts = 0;
    Routing::CharxMap placedCharx;
    tag_t placedOn = NULL_TAG;
    Math::Point3 placedAt;

    // Also called by hand from the template test after a host reset, so everything a test needs
    // from the host has to be set up here and not in a constructor.
    void SetUp() override {
        Routing::ReuseNode* master = host.library().root();
        parts = master->AddChild(UString("Parts"), 0);
        elbows = parts->AddChild(UString("Elbows"), 3);
        elbows->AddRow(Row("elbow_90", "E-90"));
        Routing::CharxMap typed = Row("elbow_45", "E-45");
        // This row names its own part type, 9, which differs from the 3 given to its node; the
        // part type test needs the two to differ.
        typed[UString("PLibPartType")] = Routing::RouteCharacteristicValue(9);
        elbows->AddRow(typed);
        elbows->SetFileSelectFilter(UString("*.elb"));
        holder = parts->AddChild(UString("Measurement Holder"), 0);
        holder->AddRow(Row("holder", "MH-1"));
        stocks = master->AddChild(UString("Stock"), 1);
        stocks->AddRow(Row("pipe", "P-1"));
        spaces = master->AddChild(UString("Space"), 9);
        spaces->AddRow(Row("keepout", "K-1"));
        host.library().setPartRoot(parts);
        host.library().setStockRoot(stocks);
        host.library().setSpaceReservationRoot(spaces);
        host.library().setDisciplineStartNodes({parts, stocks, spaces});
        // The cross sections are registered under the same name and number as the library rows, so
        // that a dropped row can be matched to its data.
        host.stock().data(Row("pipe", "P-1"), ROUTE_cross_section::Circle(20), "pipe");
        host.stock().data(Row("keepout", "K-1"), ROUTE_cross_section::Circle(40), "keepout");
        // Four points give three segments: segment 0 ends at (100,0,0), segment 1 runs up to
        // (100,100,0) and segment 2 on to (200,100,0). Control point 1 is the first bend.
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 0}});
        component = host.model().component(host.model().part("valve"));

        host.user().standIn("Velt::RoutingUI::PlacePart", [this](void* initObject, void*) {
            auto* request = static_cast<Routing::ReuseDragDrop*>(initObject);
            ++placeParts;
            placedCharx = request->GetPartCharacteristics();
            placedOn = request->GetDropObject();
            placedAt = request->GetDropPoint();
            return UIFW_ACCEPTED;
        });
        // The roots and start nodes are in place before the navigator opens; tests that add a node
        // later close and reopen it.
        ReuseRules::RegisterRulesWithKRUNAV();
        host.navigator().open({});
    }
    // Several tests start a drag and never drop it, so the last one is ended here.
    void TearDown() override { host.navigator().endDrag(); }

    // Starts a drag of the member of that name beside the node's item.
    void Drag(const std::string& nodeLabel, const std::string& member) {
        // A loop may call this again while the previous drag is still open, so that one is ended
        // first.
        host.navigator().endDrag();
        const TL_item root = host.navigator().find("Routing Part Library");
        // Elbows lies two levels down, below Parts, so both the root and its children are expanded
        // before the label is looked up.
        host.navigator().expand(root);
        for (TL_item item : host.navigator().children(root))
            host.navigator().expand(item);
        host.navigator().select(host.navigator().find(nodeLabel));
        for (ToolingUI::MemberViewItem* candidate : host.navigator().members()) {
            // The name compared is the part number, such as E-90, not the part name elbow_90. The
            // entries for the node itself and for its file selection are found in the same list,
            // as Elbows and Elbows File Select.
            if (candidate->GetDescriptiveName().str() == member) {
                ASSERT_EQ(host.navigator().startDrag(candidate), 1);
                return;
            }
        }
        FAIL() << "no member " << member << " beside " << nodeLabel;
    }
    const Routing::ReuseDragDrop* Request() {
        return static_cast<const Routing::ReuseDragDrop*>(DDM_get_data("ReuseNavigatorRoutingDrag", nullptr));
    }
    std::vector<tag_t> StocksOn(tag_t segment) { return host::StocksOver(segment); }
};

// --- Where a drop is offered and accepted -------------------------------------------------------------

TEST_F(LibraryDropTest, TheSelectFilterOffersEachKindOfItemItsObjects) {
    // The two lists hold entity types that the filter must let through and must refuse. An empty
    // offered list, as for the measurement holder, means that none of the types tried may be
    // selectable.
    struct Case {
        const char* node;
        const char* member;
        std::vector<int> offered;
        std::vector<int> notOffered;
    };
    namespace Type = EntityType;
    const Case cases[] = {
        {"Elbows",
         "E-90",
         {Type::Line, Type::Arc, Type::Spline, Type::Port, Type::ControlPoint, Type::Corner, Type::Elbow},
         {Type::Stock, Type::Component, Type::Solid}},
        {"Measurement Holder", "MH-1", {}, {Type::Line, Type::Port, Type::ControlPoint, Type::Component}},
        {"Stock",
         "P-1",
         {Type::Line, Type::Spline, Type::Corner},
         {Type::Arc, Type::Port, Type::ControlPoint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The drag has to be running before the filter is asked, because the answer depends on the
        // member being dragged.
        Drag(c.node, c.member);
        SEL_filter_s filter;
        EXPECT_EQ(
            host.navigator().dropHandlers()[0].selectFilter("ReuseNavigatorRoutingDrag", &filter, nullptr),
            1);
        for (int type : c.offered)
            EXPECT_TRUE(SEL_test_type(&filter, type, 0, 0)) << type;
        for (int type : c.notOffered)
            EXPECT_FALSE(SEL_test_type(&filter, type, 0, 0)) << type;
    }
    // While a global dialog is open nothing is offered and the filter stays as it was.
    host.globalUi().setGlobalDialogOpen(true);
    // A fresh filter has its all flag set, so finding it still set afterwards shows that the
    // handler wrote nothing.
    SEL_filter_s untouched;
    EXPECT_EQ(
        host.navigator().dropHandlers()[0].selectFilter("ReuseNavigatorRoutingDrag", &untouched, nullptr), 0);
    EXPECT_TRUE(untouched.all);
    host.globalUi().setGlobalDialogOpen(false);
}

TEST_F(LibraryDropTest, PartsAreAcceptedAnywhereStockOnlyOnASegmentOfTheWorkPart) {
    struct Case {
        const char* what;
        tag_t object;
        bool empty;
        int part;
        int stock;
    };
    // The same segment seen through a component is not an object of the work part, so a part may
    // be dropped on it but a stock may not.
    const tag_t segmentOccurrence = host.model().occurrence(path.segment(0), component);
    const Case cases[] = {
        {"segment", path.segment(0), false, 1, 1},      {"control point", path.controlPoint(1), false, 1, 0},
        {"occurrence", segmentOccurrence, false, 1, 0}, {"point in space", NULL_TAG, false, 1, 0},
        {"empty space", NULL_TAG, true, 1, 0},
    };
    auto accepted = [&](const Case& c) {
        // Two kinds of miss are told apart: a point in space is a selection whose object is
        // NULL_TAG, while empty space is no selection at all and reaches the handler as a null
        // pointer.
        const DDM_selected_object_s selected{c.object, {1, 2, 3}};
        return host.navigator().dropHandlers()[0].accept("ReuseNavigatorRoutingDrag",
                                                         c.empty ? nullptr : &selected, nullptr);
    };
    // Each target is tried with two drags, since the handler judges the target by the member in
    // hand. The control point, for example, gives 1 for the elbow and 0 for the stock.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag("Elbows", "E-90");
        EXPECT_EQ(accepted(c), c.part);
        Drag("Stock", "P-1");
        EXPECT_EQ(accepted(c), c.stock);
    }
}

// --- Part drops -------------------------------------------------------------------------------------------

TEST_F(LibraryDropTest, ADroppedRowStartsPlacePartWithItsPartTypeAddedOrKept) {
    struct Case {
        const char* member;
        int partType;
    };
    // E-90 has no type in its row and gets the node's 3; E-45 brings 9, which must not be
    // overwritten.
    for (const Case& c : {Case{"E-90", 3}, Case{"E-45", 9}}) {
        SCOPED_TRACE(c.member);
        placeParts = 0;
        Drag("Elbows", c.member);
        // Segment 1 lies at x = 100, so the drop point at x = 150 is off it; the check on placedAt
        // shows that the point is handed on as given, not moved onto the segment.
        const auto outcome = host.navigator().dropOn(path.segment(1), {150, 0, 0});
        EXPECT_EQ(outcome.dropped, 1);
        EXPECT_EQ(placeParts, 0) << "Place Part runs from the event loop";
        host.globalUi().runEventLoop();
        ASSERT_EQ(placeParts, 1);
        EXPECT_EQ(placedCharx.at(UString("PLibPartType")).GetIntValue(), c.partType);
        EXPECT_EQ(placedOn, path.segment(1));
        EXPECT_EQ(placedAt.x, 150);
    }
}

TEST_F(LibraryDropTest, NoDropWhileOpeningAPartIsUnsafe) {
    Drag("Elbows", "E-90");
    host.globalUi().setPartOpenUnsafe(true);
    EXPECT_EQ(host.navigator().dropOnEmptySpace().dropped, 0);
    // An empty queue shows that the drop was refused outright and not merely put off until the
    // event loop runs.
    EXPECT_EQ(host.globalUi().waiting(), 0u);
}

TEST_F(LibraryDropTest, ANodeEntrySearchesInDropModeAndRestoresTheSpecification) {
    host.library().setSpecificationName("Steel");
    // Segment 0 belongs to a run with its own specification, Copper, while the library is set to
    // Steel. The search must see Copper, and Steel must be back once the drop returns.
    const tag_t run = host.model().run({path.segment(0)});
    host.library().setRunSpecification(run, "Copper");
    // Both flags start opposite to the expected result, so the checks below fail if the search
    // never runs.
    bool simpleSearch = true;
    bool special = false;
    host.user().standInNext("Velt::RoutingUI::ReuseSearch", [&](void*, void* initData) {
        auto* request = static_cast<Routing::ReuseDragDrop*>(initData);
        simpleSearch = request->GetSimpleSearch();
        special = qvUIifSpecial();
        EXPECT_EQ(host.library().specificationName(), "Copper");
        // The search hands back its choice by writing the row into the request; row 0 is elbow_90,
        // the name checked after Place Part has run.
        request->SetPartCharacteristics(elbows->GetRowData(0));
        return UIFW_ACCEPTED;
    });
    Drag("Elbows", "Elbows");
    // The search runs inside the drop itself and only Place Part waits for the event loop, so the
    // specification and the special mode are already checked before the loop runs.
    EXPECT_EQ(host.navigator().dropOn(path.segment(0), {10, 0, 0}).dropped, 1);
    EXPECT_FALSE(simpleSearch);
    EXPECT_TRUE(special);
    EXPECT_FALSE(qvUIifSpecial());
    EXPECT_EQ(host.library().specificationName(), "Steel");
    host.globalUi().runEventLoop();
    EXPECT_EQ(placeParts, 1);
    EXPECT_EQ(Routing::ReuseNode::GetPartName(placedCharx).str(), "elbow_90");

    // A search closed without a part places nothing; one that raises restores all the same.
    host.user().standInNext("Velt::RoutingUI::ReuseSearch", [](void*, void*) { return UIFW_CANCELLED; });
    Drag("Elbows", "Elbows");
    EXPECT_EQ(host.navigator().dropOn(path.segment(0), {10, 0, 0}).dropped, 0);
    // The exception passes through the drop to the caller, so the restoring has to happen on that
    // way out as well as on a normal return.
    host.user().standInNext("Velt::RoutingUI::ReuseSearch",
                            [](void*, void*) -> int { ERROR_raise("search", 1, 17, "search failed"); });
    Drag("Elbows", "Elbows");
    EXPECT_THROW(host.navigator().dropOn(path.segment(0), {10, 0, 0}), Error::Exception);
    EXPECT_FALSE(qvUIifSpecial());
    EXPECT_EQ(host.library().specificationName(), "Steel");
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    // Still 1 from the first drop: neither the cancelled nor the failed search added a placement.
    EXPECT_EQ(placeParts, 1);
}

TEST_F(LibraryDropTest, AFileSelectEntryLetsTheUserChooseTheFileACancelPlacesNothing) {
    // With 0 as the answer to the part file dialog, the drop goes on to the file box, so an answer
    // is given for both before each drop.
    host.partFiles().answerPartFileDialog(0);
    host.partFiles().answerFileBox(UIFW_CANCELLED);
    Drag("Elbows", "Elbows File Select");
    EXPECT_EQ(host.navigator().dropAt({1, 1, 1}).dropped, 0);
    ASSERT_EQ(host.partFiles().fileBoxes().size(), 1u);
    EXPECT_EQ(host.partFiles().fileBoxes()[0].fileName, "*.elb") << "the node's own filter";
    EXPECT_EQ(host.globalUi().waiting(), 0u);

    host.partFiles().answerPartFileDialog(0);
    // The path chosen here takes the place of a library row and arrives at Place Part as the part
    // name.
    host.partFiles().answerFileBox(MT_FILEBOX_OK, "/parts/tee.prt");
    Drag("Elbows", "Elbows File Select");
    EXPECT_EQ(host.navigator().dropAt({1, 1, 1}).dropped, 1);
    host.globalUi().runEventLoop();
    EXPECT_EQ(Routing::ReuseNode::GetPartName(placedCharx).str(), "/parts/tee.prt");
}

TEST_F(LibraryDropTest, ATemplatePartGoesToTheTemplateEngineNeverToPlacePart) {
    struct Case {
        const char* what;
        bool managed;
    };
    for (const Case& c : {Case{"by file type", false}, Case{"by marker", true}}) {
        SCOPED_TRACE(c.what);
        host.reset();
        placeParts = 0;
        SetUp();
        host.partFiles().setFullPath("elbow_90", "/lib/elbow_90.prt");
        // A template is recognised in two ways: in managed mode by the marker in its row,
        // otherwise by its file being a template file. Both rows name elbow_90, so both cases must
        // end at the same full path.
        if (c.managed) {
            host.partFiles().setManagedMode(true);
            elbows->AddRow([] {
                Routing::CharxMap row = Row("elbow_90", "E-WTX");
                row[UString("WTX_TEMPLATE_PART")] = Routing::RouteCharacteristicValue(1);
                return row;
            }());
        } else {
            host.partFiles().addTemplateFile("/lib/elbow_90.prt");
        }
        Drag("Elbows", c.managed ? "E-WTX" : "E-90");
        EXPECT_EQ(host.navigator().dropOn(path.segment(0), {5, 0, 0}).dropped, 1);
        host.globalUi().runEventLoop();
        // The drop reports success in both cases, so only this count and the list of template
        // drops show which way the part went.
        EXPECT_EQ(placeParts, 0);
        ASSERT_EQ(host.partFiles().templateDrops().size(), 1u);
        EXPECT_EQ(host.partFiles().templateDrops()[0].path, "/lib/elbow_90.prt");
        EXPECT_EQ(host.partFiles().templateDrops()[0].dropObject, path.segment(0));
        EXPECT_TRUE(host.partFiles().templateDrops()[0].flag);
        // TearDown would end only the last case's drag; this one must be over before the host is
        // reset for the next case.
        host.navigator().endDrag();
    }
}

// --- Stock-like drops
// ---------------------------------------------------------------------------------------

TEST_F(LibraryDropTest, ADroppedStockIsKeptWhenItsEditIsConfirmedAndDeletedOtherwise) {
    // The answer 0 is neither accepted nor cancelled and shows that anything but UIFW_ACCEPTED
    // deletes the stock.
    for (int answer : {UIFW_ACCEPTED, UIFW_CANCELLED, 0}) {
        SCOPED_TRACE(answer);
        host.user().standInNext("Velt::RoutingUI::StockUI", [answer](void*, void*) { return answer; });
        Drag("Stock", "P-1");
        // The drop returns 0 although it has laid the stock; the next check finds it on the
        // segment before the edit dialog has run.
        EXPECT_EQ(host.navigator().dropOn(path.segment(2), {150, 100, 0}).dropped, 0);
        ASSERT_EQ(StocksOn(path.segment(2)).size(), 1u);
        host.globalUi().runEventLoop();
        EXPECT_EQ(StocksOn(path.segment(2)).size(), answer == UIFW_ACCEPTED ? 1u : 0u);
        // A stock that was kept is removed so that the next round starts with a bare segment and
        // its count of 1 stays true.
        if (answer == UIFW_ACCEPTED)
            host.model().remove(StocksOn(path.segment(2)).front());
    }
    // Compares the totals over the three drops: as many lists released as created, whatever the
    // edit answered.
    EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"),
              host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList"));
}

TEST_F(LibraryDropTest, TheCharacteristicListsGoBeforeTheEditOfTheLaidStockIsStarted) {
    struct Case {
        const char* node;
        const char* member;
        const char* editor;
        tag_t segment;
    };
    const Case cases[] = {
        {"Stock", "P-1", "Velt::RoutingUI::StockUI", path.segment(2)},
        {"Space", "K-1", "Velt::RoutingUI::SpaceReservationUI", path.segment(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Earlier calls are dropped from the journal so that the counts below belong to this drop
        // alone.
        host.journal().clear();
        host.user().standInNext(c.editor, [](void*, void*) { return UIFW_CANCELLED; });
        Drag(c.node, c.member);
        host.navigator().dropOn(c.segment, {50, 0, 0});
        ASSERT_EQ(host.globalUi().waiting(), 1u);
        // The number of journal calls already made when the edit was queued. Calls with an index
        // below it came before the edit, so a list released later is not counted.
        const std::size_t entered = host.globalUi().waitingEnteredAfter()[0];
        const auto& calls = host.journal().calls();
        ASSERT_LE(entered, calls.size());
        std::size_t made = 0, released = 0;
        for (std::size_t i = 0; i < entered; ++i) {
            // Each comparison adds 0 or 1. A single drop makes two lists, so both sums have to
            // reach 2 within the calls before the edit.
            made += calls[i].interfaceName == "Preferences.RoutingPartLibrary" &&
                    calls[i].operation == "CreateCharacteristicList";
            released +=
                calls[i].interfaceName == "Routing.CharacteristicList" && calls[i].operation == "Release";
        }
        EXPECT_EQ(made, 2u);
        EXPECT_EQ(released, 2u) << "both lists are gone when the edit is started";
        // Runs the cancelled edit, which empties the queue; otherwise the next case would find two
        // entries waiting instead of one.
        host.globalUi().runEventLoop();
    }
}

TEST_F(LibraryDropTest, ASpaceReservationReplacesTheOldOnesAndSpansTheirSegments) {
    // The two old reservations overlap on segment 1, the drop target. One covers segments 0 and 1,
    // the other 1 and 2, so the new one must span 0, 1 and 2 with segment 1 listed once.
    const tag_t old = host.model().stock({path.segment(0), path.segment(1)}, ROUTE_cross_section::Circle(30),
                                         Routing::StockKind::SpaceReservation);
    const tag_t older =
        host.model().stock({path.segment(1), path.segment(2)}, ROUTE_cross_section::Circle(30),
                           Routing::StockKind::SpaceReservation);
    const tag_t pipe = host.model().stock({path.segment(1)});
    host.user().standInNext("Velt::RoutingUI::SpaceReservationUI",
                            [](void*, void*) { return UIFW_ACCEPTED; });
    Drag("Space", "K-1");
    host.navigator().dropOn(path.segment(1), {100, 50, 0});
    EXPECT_FALSE(OM::ObjectOfTag(old));
    EXPECT_FALSE(OM::ObjectOfTag(older));
    EXPECT_TRUE(OM::ObjectOfTag(pipe)) << "only space reservations are replaced";
    // Looked up on segment 0 because segment 1 also carries the pipe and would give two stocks.
    ASSERT_EQ(StocksOn(path.segment(0)).size(), 1u);
    const tag_t made = StocksOn(path.segment(0)).front();
    EXPECT_EQ(Geom::Find<ROUTE_stock>(made)->GetSegments(),
              (std::vector<tag_t>{path.segment(0), path.segment(1), path.segment(2)}));
    host.globalUi().runEventLoop();
    // The edit was accepted, so the reservation must still be there after the event loop.
    EXPECT_TRUE(ROUTE_stock_ask_isSpaceReservation(made));
}

TEST_F(LibraryDropTest, AnOverstockDropUsesOneListAndDeletesBoth) {
    Routing::ReuseNode* overstocks = host.library().root()->AddChild(UString("Overstock"), 5);
    overstocks->AddRow(Row("tape", "T-1"));
    host.library().setOverstockRoot(overstocks);
    // The call takes the whole list of start nodes, so the earlier ones are named again along with
    // the new node.
    host.library().setDisciplineStartNodes({parts, stocks, spaces, overstocks});
    host.stock().data(Row("tape", "T-1"), ROUTE_cross_section::Circle(24), "tape");
    host.navigator().close();
    host.navigator().open({});
    // Puts an ordinary stock on the segment first, so the overstock brings the count to 2 and its
    // removal after the cancelled edit brings it back to 1.
    host.model().stock({path.segment(0)});
    host.user().standInNext("Velt::RoutingUI::OverstockUI", [](void*, void*) { return UIFW_CANCELLED; });
    Drag("Overstock", "T-1");
    EXPECT_EQ(host.navigator().dropOn(path.segment(0), {50, 0, 0}).dropped, 0);
    EXPECT_EQ(host.journal().count("Routing.OverstockApplicationCollection", "ApplyOverstock"), 1u);
    EXPECT_EQ(StocksOn(path.segment(0)).size(), 2u);
    // Two lists are made even though overstock works with one, so a release count of 1 would mean
    // that the unused list was left behind.
    EXPECT_EQ(host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList"), 2u);
    EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), 2u)
        << "the list overstock does not use goes as well";
    host.globalUi().runEventLoop();
    EXPECT_EQ(StocksOn(path.segment(0)).size(), 1u) << "the overstock not kept goes again";
}

TEST_F(LibraryDropTest, AStockItemOnNoRootOrOffASegmentLaysNothingAndLeavesNoList) {
    // Created with the same second argument as the Stock node, 1, but never set as one of the
    // library's roots, so its row is dragged like a stock yet has no root to be laid from.
    Routing::ReuseNode* loose = host.library().root()->AddChild(UString("Loose"), 1);
    loose->AddRow(Row("pipe", "L-1"));
    host.library().setDisciplineStartNodes({parts, stocks, spaces, loose});
    host.navigator().close();
    host.navigator().open({});
    Drag("Loose", "L-1");
    EXPECT_EQ(host.navigator().dropOn(path.segment(0), {1, 0, 0}).dropped, 0);
    EXPECT_TRUE(StocksOn(path.segment(0)).empty());
    // The two lists are made before the drop finds that it has nothing to lay, so they must be
    // released on this path too.
    EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), 2u);
    EXPECT_EQ(host.globalUi().waiting(), 0u);
}

} // namespace
