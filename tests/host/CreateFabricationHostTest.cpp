// The stand-in's fabrications: what the route manager refuses before making anything, what it
// raises part-way and how an undo mark takes that back, and the simple names of part files.
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "library/PartFiles.hpp"
#include "part/Undo.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Velt;

namespace {

Routing::RouteManager* Manager() { return JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager"); }

// Fills in what most cases share: no characteristic lists, and the work part when no part is
// given. A null part therefore cannot be passed through this helper.
int Create(const char* name, const std::vector<tag_t>& objects, tag_t* made, tag_t part = NULL_TAG) {
    return Manager()->CreateFabrication(part == NULL_TAG ? CONTEXT_ask_work_part() : part, name,
                                        static_cast<int>(objects.size()), objects.data(), nullptr, nullptr,
                                        made);
}

// Two segments in a row with a stock on each. The stocks are made from the path, so path has to
// stay declared before pipe and tube.
struct Fabrications : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    tag_t pipe = host.model().stock({path.segment(0)});
    tag_t tube = host.model().stock({path.segment(1)});
};

} // namespace

// These refusals come before anything is made, so no undo mark is needed: the model must be the
// same before and after each call.
TEST_F(Fabrications, ARefusedFabricationMakesNothing) {
    const tag_t kept = host.model().part("/spools/Kept.prt");
    tag_t earlier = NULL_TAG;
    // With one fabrication already present, the last check shows that the refusals neither added a
    // component nor removed this one.
    ASSERT_EQ(Create("/spools/earlier.prt", {tube}, &earlier), 0);
    struct Case {
        const char* name;
        const char* partName;
        std::vector<tag_t> objects;
        tag_t part;
        int status;
    };
    // Part names are compared without regard to case, so /SPOOLS/kept.PRT collides with
    // /spools/Kept.prt. The last two rows pass a part that is not displayed and a stock in place
    // of a part.
    const Case cases[] = {
        {"no name", "", {pipe}, NULL_TAG, ROUTE_ERR_FABRICATION_NO_NAME},
        {"no objects", "/spools/a.prt", {}, NULL_TAG, ROUTE_ERR_FABRICATION_NO_OBJECTS},
        {"the name of a part there is, in other letters",
         "/SPOOLS/kept.PRT",
         {pipe},
         NULL_TAG,
         ROUTE_ERR_FABRICATION_PART_EXISTS},
        {"a part shown nowhere", "/spools/a.prt", {pipe}, kept, Geom::BadObjectCode},
        {"no part", "/spools/a.prt", {pipe}, pipe, Geom::BadObjectCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // An arbitrary value that a refused call must leave untouched.
        tag_t made = 1234;
        EXPECT_EQ(Create(c.partName, c.objects, &made, c.part), c.status);
        EXPECT_EQ(made, 1234u);
        // An empty difference means that the two snapshots agree.
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
    EXPECT_EQ(Manager()->CreateFabrication(CONTEXT_ask_work_part(), "/spools/a.prt", 1, &pipe, nullptr,
                                           nullptr, nullptr),
              1);
    EXPECT_EQ(host.fabrications().components(), std::vector<tag_t>{earlier});
}

// Unlike the refusals above, these are raised as exceptions after the part and its component
// exist. A caller has to set a mark first and undo to it, or both stay behind.
TEST_F(Fabrications, AnObjectItCannotTakeRaisesPartWayAndAMarkTakesItBack) {
    // Lies on the same segment as tube, but is made as an overstock, a kind a fabrication does not
    // take.
    const tag_t tape =
        host.model().stock({path.segment(1)}, ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock);
    const tag_t other =
        host.model().linearPath({{0, 50, 0}, {10, 50, 0}}, host.model().part("/other.prt")).segment(0);
    tag_t earlier = NULL_TAG;
    const tag_t third = host.model().stock({other});
    // Puts tube into a fabrication, which the row with another fabrication's stock relies on.
    ASSERT_EQ(Create("/spools/earlier.prt", {tube}, &earlier), 0);
    struct Case {
        const char* name;
        std::vector<tag_t> objects;
        int code;
    };
    // In the first four rows the acceptable pipe comes first, so the refusal falls on the second
    // object. In the last row nothing is wrong with the objects themselves, but they include no
    // stock.
    const Case cases[] = {
        {"an overstock", {pipe, tape}, ROUTE_ERR_FABRICATION_OBJECT},
        {"a segment", {pipe, path.segment(0)}, ROUTE_ERR_FABRICATION_OBJECT},
        {"another part's stock", {pipe, third}, ROUTE_ERR_FABRICATION_OBJECT},
        {"another fabrication's stock", {pipe, tube}, ROUTE_ERR_STOCK_IN_FABRICATION},
        {"control points only", {path.controlPoint(0), path.controlPoint(1)}, ROUTE_ERR_FABRICATION_NO_STOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        const int mark = UNDO_QV_set_mark(UNDO_visible, nullptr);
        tag_t made = NULL_TAG;
        // Caught by hand because the code inside the exception has to be compared; ADD_FAILURE
        // covers a call that returns normally.
        try {
            Create("/spools/new.prt", c.objects, &made);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), c.code);
        }
        EXPECT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "")
            << "the part and its component were made before the refusal";
        // Undoing to a mark does not use it up. It stays live until it is deleted, which is why
        // deleting succeeds once and answers 1 the second time.
        EXPECT_EQ(UNDO_QV_undo_to_mark(mark), 0);
        EXPECT_EQ(UNDO_QV_delete_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        EXPECT_EQ(UNDO_QV_delete_mark(mark), 1) << "no longer live";
    }
    // The failed attempts leave pipe free for another fabrication and tube with the one that had
    // it.
    EXPECT_EQ(host.fabrications().holding(pipe), NULL_TAG);
    EXPECT_EQ(host.fabrications().holding(tube), earlier);
}

// Scripts what happens in the middle of making a fabrication. Whether that step fails or finishes,
// undoing to the mark must bring back the model as it was.
TEST_F(Fabrications, AFailureScriptedPartWayLeavesThePartAndComponentForTheMark) {
    struct Case {
        const char* name;
        // A result other than 0 is returned as the status of the call, 0 lets the making go on,
        // and a throw reaches the caller with its own type.
        std::function<int()> partWay;
        int status; // answered; -1: the failure passes through
    };
    const Case cases[] = {
        {"a status", [] { return 1525001; }, 1525001},
        {"a throw", []() -> int { throw std::length_error("full"); }, -1},
        {"0 lets it finish", [] { return 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        const int mark = UNDO_QV_set_mark(UNDO_visible, nullptr);
        // Set again in each round, after the mark, so each case runs with its own step.
        host.fabrications().failPartWay(c.partWay);
        tag_t made = NULL_TAG;
        if (c.status < 0)
            EXPECT_THROW(Create("/spools/new.prt", {pipe}, &made), std::length_error);
        else
            EXPECT_EQ(Create("/spools/new.prt", {pipe}, &made), c.status);
        EXPECT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        // The stock belongs to the fabrication only if the making finished; after a failure pipe
        // is held by none, although the part already exists.
        EXPECT_EQ(host.fabrications().holding(pipe), c.status == 0 ? made : NULL_TAG);
        EXPECT_EQ(UNDO_QV_undo_to_mark(mark), 0);
        EXPECT_EQ(UNDO_QV_delete_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
    // Empty even though the last case succeeded, because its fabrication was undone as well.
    EXPECT_TRUE(host.fabrications().components().empty());
}

// Gives one stock twice, as itself and through its body, and sets the same characteristic in both
// lists to show which one wins.
TEST_F(Fabrications, AFabricationHoldsItsStocksOnceAndBothListsCharacteristics) {
    Routing::CharacteristicList* optional = host.library().characteristicList();
    Routing::CharacteristicList* required = host.library().characteristicList();
    auto* lists = JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
    ASSERT_EQ(lists->SetStringValue(optional, "NOTE", "optional"), 0);
    ASSERT_EQ(lists->SetStringValue(required, "NOTE", "required"), 0);
    const tag_t body = host.model().stockBodies(pipe).front();
    // Four objects come down to two stocks and one control point, since the body resolves to pipe,
    // which is already there.
    const std::vector<tag_t> objects{pipe, body, path.controlPoint(2), tube};
    tag_t made = NULL_TAG;
    ASSERT_EQ(Manager()->CreateFabrication(CONTEXT_ask_work_part(), "/spools/s.prt", 4, objects.data(),
                                           optional, required, &made),
              0);
    const Routing::Fabrication* fabrication = host.fabrications().of(made);
    ASSERT_NE(fabrication, nullptr);
    EXPECT_EQ(fabrication->component, made);
    EXPECT_EQ(fabrication->stocks, (std::vector<tag_t>{pipe, tube})) << "the body stood for the pipe";
    EXPECT_EQ(fabrication->controlPoints, std::vector<tag_t>{path.controlPoint(2)});
    EXPECT_EQ(host.fabrications().holding(pipe), made);
    // Both lists set NOTE, and the result has a single entry with the value from the required
    // list.
    EXPECT_EQ(Routing::AskObjectCharacteristics(made),
              (Routing::CharxMap{{UString("NOTE"), Routing::RouteCharacteristicValue(UString("required"))}}));
}

// Mode 2 cuts the extension off and mode 1 keeps it; another mode, here 3, answers 1.
TEST(SimpleNames, TheLeafWithOrWithoutItsExtension) {
    hostsim::Host host;
    struct Case {
        const char* full;
        int mode;
        int status;
        const char* simple;
    };
    // Only the last extension goes, so a.b.prt gives a.b. A dot at the start of the name begins no
    // extension, so .hidden stays whole. Backslashes separate folders just as slashes do.
    const Case cases[] = {
        {"/spools/spool_0042.prt", 2, 0, "spool_0042"},
        {"/spools/spool_0042.prt", 1, 0, "spool_0042.prt"},
        {"C:\\parts\\a.b.prt", 2, 0, "a.b"},
        {"plain", 2, 0, "plain"},
        {"/spools/.hidden", 2, 0, ".hidden"},
        {"/spools/x.prt", 3, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        char* simple = nullptr;
        EXPECT_EQ(CFI_get_simple_name(c.full, c.mode, &simple), c.status);
        // Null is turned into a text first, because a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(simple ? std::string(simple) : std::string("(none)"), c.simple ? c.simple : "(none)");
        // The name is handed out for the caller to free.
        SM_free(simple);
    }
}
