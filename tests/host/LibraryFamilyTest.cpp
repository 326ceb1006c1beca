// The stand-in's part-library families: legacy characteristic records, the library tree,
// environment expansion, unique names, tree lists and global dialogs.
#include "EndCheckCapture.hpp"
#include "base/Env.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "library/Characteristics.hpp"
#include "library/PostPlacementManager.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/RoutingPartTypes.hpp"
#include "library/Specification.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/TreeList.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace Velt;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace {
// Each test fills a fresh host with the tree rows, part files or dialogs it needs, calls the
// library functions, and then checks both their answers and the host's memory counts or records.
// The trace and the dialog functions below stand outside the fixture because the dialogs take
// plain function pointers.
struct LibraryFamily : ::testing::Test {
    hostsim::Host host;
};

// The trace is built on first use and lives until the program ends, so it carries entries from one
// test to the next. A test that compares it clears it first.
std::vector<std::string>& globalTrace() {
    static std::vector<std::string> trace;
    return trace;
}
// The returned 4 is handed to the end function as its answer, which gives the trace entry "end
// first 4".
int startFirst() {
    globalTrace().push_back("start first");
    return 4;
}
// Its result, 1, is kept by the host as the end answer of the run.
int endFirst(int answer) {
    globalTrace().push_back("end first " + std::to_string(answer));
    return 1;
}
// Queued without an end function, so nothing follows its entry in the trace.
int startSecond() {
    globalTrace().push_back("start second");
    return 0;
}
} // namespace

TEST_F(LibraryFamily, LegacyRecordsRoundTripAndAreFreedByTheHost) {
    const CharxMap charx = {{"PART_NAME", Value(UString("elbow_90"))},
                            {"PLibPartType", Value(3)},
                            {"ANGLE", Value(90.0)},
                            {"SIZE", Value(UString("DN50"), 6)},
                            {"EMPTY", Value()}};
    // The braces zero the record, so its count and pointers hold defined values before the copy
    // fills them.
    PLIB_part_lib_part_s part{};
    Routing::Routing_CopyUStringCharxMapToLegacy(charx, &part, false);
    // Five values go in and "EMPTY" drops out. The part name and part type also fill fields of
    // their own below, yet they still count among the four.
    EXPECT_EQ(part.num_charx, 4) << "a value without a legacy form is left out";
    EXPECT_STREQ(part.part_name, "elbow_90");
    EXPECT_EQ(part.part_type, 3);

    CharxMap back;
    Routing::Routing_CopyLegacyCharxToCharxMap(part.num_charx, part.charx, &back, false);
    // The way back cannot restore what had no legacy form, so the expected map loses that one
    // entry. All the others must return with equal titles and values.
    CharxMap expected = charx;
    expected.erase("EMPTY");
    EXPECT_EQ(back, expected);

    // The record itself is on the stack. The call releases what hangs from it and clears the
    // pointer, so nothing stale is left behind.
    PLIB_free_part_lib_part(&part);
    EXPECT_EQ(part.charx, nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(LibraryFamily, TheArrayFreeReleasesTheTextsAndLeavesTheArrayToItsOwner) {
    const CharxMap charx = {{"PART_NAME", Value(UString("PIPE_2IN"))}, {"DIAMETER", Value(50.0)}};
    int count = 0;
    PLIB_charx_s* array = nullptr;
    Routing::Routing_CopyUStringCharxMapToLegacy(charx, &count, &array, false);
    ASSERT_EQ(count, 2);
    ASSERT_NE(array, nullptr);
    // This frees the texts inside the entries but not the array that holds them, so one block
    // stays outstanding. Freeing the array afterwards must bring the count to zero without a bad
    // free.
    ROUTE_free_charx_array(count, array);
    EXPECT_EQ(host.memory().outstanding(), 1u) << "the array is the caller's to free";
    SM_free(array);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_EQ(host.memory().badFrees(), 0u);
}

TEST_F(LibraryFamily, AnEmptyMapGivesNoLegacyArray) {
    // The count and the pointer start at values no empty result would have, so the checks prove
    // that both are written. The made-up address is never read through here.
    int count = -1;
    PLIB_charx_s* charx = reinterpret_cast<PLIB_charx_s*>(0x1);
    Routing::Routing_CopyUStringCharxMapToLegacy(CharxMap(), &count, &charx, false);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(charx, nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(LibraryFamily, TheNodeHoldingARowIsFoundDepthFirst) {
    // The tree is root, then "Pipe" with one row, then "Elbows" with the child "Long Radius". The
    // elbow row sits two levels down, so a search of the root's children alone would miss it.
    Routing::ReuseNode* root = host.library().root();
    Routing::ReuseNode* pipe = root->AddChild(UString("Pipe"), 1);
    Routing::ReuseNode* elbows = root->AddChild(UString("Elbows"), 0);
    Routing::ReuseNode* longRadius = elbows->AddChild(UString("Long Radius"), 0);
    pipe->AddRow({{"PART_NUMBER", Value(UString("P-50"))}, {"SCHEDULE", Value(40)}});
    longRadius->AddRow({{"PART_NUMBER", Value(UString("EL-LR-50"))}});
    // The title is given in lower case and the row has it in upper case, so titles match without
    // regard to case.
    EXPECT_EQ(Routing::ReuseNode::FindNodeContainingRow(root, {{"part_number", Value(UString("EL-LR-50"))}}),
              longRadius);
    EXPECT_EQ(Routing::ReuseNode::FindNodeContainingRow(
                  root, {{"PART_NUMBER", Value(UString("P-50"))}, {"PLibPartType", Value(1)}}),
              pipe)
        << "titles the row does not name do not count";
    // The row does name "SCHEDULE", with 40, so the wanted 80 rules it out although the part
    // number fits.
    EXPECT_EQ(Routing::ReuseNode::FindNodeContainingRow(
                  root, {{"PART_NUMBER", Value(UString("P-50"))}, {"SCHEDULE", Value(80)}}),
              nullptr);
    // No row names this title. Skipping unknown titles must not turn into a match when nothing is
    // left to compare.
    EXPECT_EQ(Routing::ReuseNode::FindNodeContainingRow(root, {{"COLOUR", Value(1)}}), nullptr);
    EXPECT_EQ(Routing::ReuseNode::FindNodeContainingRow(nullptr, {{"PART_NUMBER", Value(UString("P-50"))}}),
              nullptr);
    // The type is the number given when the node was added, 1 for "Pipe". A null node answers 0.
    EXPECT_EQ(Routing::ReuseLibraryDatabase::Get()->GetPLibPartType(pipe), 1);
    EXPECT_EQ(Routing::ReuseLibraryDatabase::Get()->GetPLibPartType(nullptr), 0);
    EXPECT_EQ(root->FindChild(UString("elbows")), elbows);
    // The node has one row, at index 0, so index 1 is the first one past the end and raises.
    EXPECT_THROW(pipe->GetRowData(1), Error::Exception);
}

TEST_F(LibraryFamily, EnvironmentExpansionIsBoundedByTheBuffer) {
    host.partFiles().setEnvironment("PLIB", "/srv/plib");
    // The size is what the function is told, not the real buffer, which is always 64 bytes. That
    // lets a case set a tight limit without a second buffer.
    struct Case {
        const char* in;
        int size;
        int status;
        const char* out;
    };
    const Case cases[] = {
        {"$PLIB/*.prt", 64, 0, "/srv/plib/*.prt"},
        {"${PLIB}x", 64, 0, "/srv/plibx"},
        {"$NONE/a", 64, 0, "/a"},
        {"cost$", 64, 0, "cost$"},
        {"$PLIB/*.prt", 15, 1, "$PLIB/*.prt"},
        {"$PLIB/*.prt", 16, 0, "/srv/plib/*.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buffer[64];
        std::strcpy(buffer, c.in);
        EXPECT_EQ(ENV_expand_name(buffer, c.size), c.status);
        EXPECT_STREQ(buffer, c.out);
    }
}

TEST_F(LibraryFamily, UniqueNamesKeepTheirWidthAndFitTheBuffer) {
    const std::set<UString> names = {UString("Rule0000"), UString("Rule0001")};
    char buffer[16] = "Rule0000";
    // The names 0000 and 0001 are taken, so the next is 0002, still four digits wide. The size 9
    // is exactly its eight characters and the terminator.
    EXPECT_EQ(Routing::CreateUniqueName(names, UString("Rule"), 9, buffer), 0);
    EXPECT_STREQ(buffer, "Rule0002");
    char full[8] = "Rule9";
    // The number after 9 needs a second digit, so "Rule10" takes seven bytes with its terminator.
    // The call answers 1 and leaves the buffer as it was.
    EXPECT_EQ(Routing::CreateUniqueName({UString("Rule9")}, UString("Rule"), 6, full), 1)
        << "Rule10 does not fit six bytes";
    EXPECT_STREQ(full, "Rule9");
}

TEST_F(LibraryFamily, TreeListRowsComeInDisplayOrder) {
    TL_tree_list tree;
    const TL_item a = tree.AddItem({UString("A")});
    const TL_item b = tree.AddItem({UString("B")});
    // Added after "B" but shown before it, since a child goes below its parent. Display order
    // therefore differs from the order of adding.
    const TL_item a1 = tree.AddItem({UString("A1")}, a);
    tree.AddItem({UString("A1x")}, a1);
    tree.AddItem({UString("A2")}, a);
    std::vector<std::string> order;
    for (TL_item i = tree.AskFirstItem(); i != TL_NULL_ITEM; i = tree.AskNextItem(i))
        order.push_back(tree.AskItemText(i, 0).str());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1x", "A2", "B"}));
    // The row was given one column, so asking for a later one answers an empty text and no error.
    EXPECT_EQ(tree.AskItemText(b, 3), UString());
}

// A child goes after its parent's last descendant also once rows below the parent were removed.
TEST_F(LibraryFamily, TreeListChildrenFollowTheirParentsLastRowAfterARemoval) {
    TL_tree_list tree;
    const TL_item a = tree.AddItem({UString("A")});
    tree.AddItem({UString("B")});
    const TL_item a1 = tree.AddItem({UString("A1")}, a);
    const TL_item a2 = tree.AddItem({UString("A2")}, a);
    tree.AddItem({UString("A2x")}, a2);
    // The removal takes the child row "A2x" with it, as the final order shows.
    tree.RemoveItem(a2);
    // "A3" must land after "A1" and still before "B". "A1x" is then added under "A1" and so comes
    // ahead of "A3", which was added earlier.
    tree.AddItem({UString("A3")}, a);
    tree.AddItem({UString("A1x")}, a1);
    std::vector<std::string> order;
    for (TL_item i = tree.AskFirstItem(); i != TL_NULL_ITEM; i = tree.AskNextItem(i))
        order.push_back(tree.AskItemText(i, 0).str());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1x", "A3", "B"}));
}

TEST_F(LibraryFamily, GlobalDialogsRunFromTheEventLoopOneAtATime) {
    globalTrace().clear();
    // Entering a dialog only queues it. The trace stays empty and two dialogs wait until the event
    // loop runs.
    QVUI_enter_global_da2(UI_APP_event_loop, startFirst, nullptr, endFirst);
    QVUI_enter_global_da2(UI_APP_event_loop, startSecond, nullptr, nullptr);
    EXPECT_TRUE(globalTrace().empty());
    EXPECT_EQ(host.globalUi().waiting(), 2u);
    host.globalUi().runEventLoop();
    // The first dialog's end function runs before the second dialog starts, so the two never
    // overlap.
    EXPECT_EQ(globalTrace(), (std::vector<std::string>{"start first", "end first 4", "start second"}));
    ASSERT_EQ(host.globalUi().runs().size(), 2u);
    EXPECT_EQ(host.globalUi().runs()[0].endAnswer, 1);
    // A dialog needs a start function. An end function alone is refused with an error.
    EXPECT_THROW(QVUI_enter_global_da2(UI_APP_event_loop, nullptr, nullptr, endFirst), Error::Exception);
}

TEST_F(LibraryFamily, AResetEndsTheGlobalDialogsStillWaiting) {
    globalTrace().clear();
    QVUI_enter_global_da2(UI_APP_event_loop, startFirst, nullptr, endFirst);
    fixtures::EndCheckCapture capture;
    hostsim::Host::reset();
    EXPECT_EQ(capture.findings(), hostsim::Findings{"1 global dialog left waiting to run"});
    // The start function never ran, yet the end function is still called, with -3 in place of an
    // answer. A function that cleans up in its end step therefore gets its call.
    EXPECT_EQ(globalTrace(), std::vector<std::string>{"end first -3"});
    EXPECT_EQ(host.globalUi().waiting(), 0u);
}

TEST_F(LibraryFamily, APartAndItsFileAnswerOneRoutingPartType) {
    const tag_t part = host.model().part("TEE_TEMPLATE");
    const tag_t plain = host.model().part("BRACKET");
    // The type is set by part name and serves both ways of asking, by the part's tag and by the
    // file name.
    host.partFiles().setRoutingPartType("TEE_TEMPLATE", 7);
    int type = -1;
    EXPECT_EQ(ROUTE_ask_part_part_type(part, &type), 0);
    EXPECT_EQ(type, 7);
    // Put back to -1 so that the second answer cannot be left over from the first.
    type = -1;
    EXPECT_TRUE(Routing::Routing_AskRoutingPartType("TEE_TEMPLATE", &type));
    EXPECT_EQ(type, 7);
    // No routing part, and no part at all: the type is left as it was.
    type = -1;
    // A real part without a type and a null tag both fail, but with different statuses.
    EXPECT_EQ(ROUTE_ask_part_part_type(plain, &type), ROUTE_ERR_NOT_A_ROUTING_PART);
    EXPECT_EQ(ROUTE_ask_part_part_type(NULL_TAG, &type), Geom::BadObjectCode);
    EXPECT_FALSE(Routing::Routing_AskRoutingPartType("BRACKET", &type));
    EXPECT_FALSE(Routing::Routing_AskRoutingPartType(nullptr, &type));
    EXPECT_EQ(type, -1);
    // The list holds the lookups by file name, in call order, with the null name kept as an empty
    // text. The lookups by tag do not appear in it.
    EXPECT_EQ(host.partFiles().routingPartTypeQueries(),
              (std::vector<std::string>{"TEE_TEMPLATE", "BRACKET", ""}));
    // A negative type makes the file no routing part again.
    host.partFiles().setRoutingPartType("TEE_TEMPLATE", -1);
    EXPECT_EQ(ROUTE_ask_part_part_type(part, &type), ROUTE_ERR_NOT_A_ROUTING_PART);
}

TEST_F(LibraryFamily, ThePostPlacementManagerKeepsEachConnectionItTookOver) {
    Routing::PostPlacementManager::HandleConnectionPostPlacement(12);
    Routing::PostPlacementManager::HandleConnectionPostPlacement(7);
    // The connections are kept in the order they were handed over, 12 before 7, and not sorted by
    // tag.
    EXPECT_EQ(host.library().postPlacementConnections(), (std::vector<tag_t>{12, 7}));
    hostsim::Host::reset();
    EXPECT_TRUE(host.library().postPlacementConnections().empty());
}
