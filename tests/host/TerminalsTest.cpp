// The host's connector terminals: the explicit path leaving a multiport, the terminal ports and
// their identifiers, extension data taken back by undo, and the cut-back check.
#include "routing/Terminals.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/terminals_control.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace Velt;

namespace {

// Googletest builds a fresh fixture for each test, so connectors and undo marks do not carry over.
// host stands before terminals so that it is created first and destroyed last.
class TerminalsTest : public ::testing::Test {
protected:
    hostsim::Host host;
    hostsim::Terminals terminals;
};

// The path is followed from the multiport until a control point where it branches, and what lies
// beyond is left out.
TEST_F(TerminalsTest, TheExplicitPathRunsFromTheMultiportToTheFirstBranch) {
    // 0 - 1 - 2 - 3 with a branch at 2.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // This extra segment makes control point 2 a branch. The path therefore stops after segments 0
    // and 1, at length 20, and segment 2 is not part of it.
    host::CreateLineSegment(CONTEXT_ask_work_part(), path.controlPoint(2),
                            host.model().controlPoint({20, 10, 0}));
    const hostsim::Connector connector =
        terminals.connector({0, 0, 0}, {-1, 0, 0}, path.start(), {{"P", {-5, 0, 0}}});
    Routing::PathDef explicitPath;
    ASSERT_EQ(ROUTE_find_explicit_path(connector.multiport, &explicitPath), 0);
    EXPECT_EQ(explicitPath.GetSegmentArray(), (std::vector<tag_t>{path.segment(0), path.segment(1)}));
    EXPECT_EQ(explicitPath.GetSourceRcp(), path.start());
    EXPECT_DOUBLE_EQ(explicitPath.EvaluateLength(), 20.0);
    // Reversal depends on the control point from which the segment is entered: segment 0 runs
    // forward from the start of the path and is reversed when entered from control point 1.
    EXPECT_FALSE(ROUTE_is_segment_reversed(path.segment(0), path.start()));
    EXPECT_TRUE(ROUTE_is_segment_reversed(path.segment(0), path.controlPoint(1)));

    // A multiport attached to no control point is not an error: the status is 0, and the path
    // object, still filled from the call above, comes back empty.
    const hostsim::Connector loose = terminals.connector({0, 9, 0}, {-1, 0, 0}, NULL_TAG, {});
    ASSERT_EQ(ROUTE_find_explicit_path(loose.multiport, &explicitPath), 0);
    EXPECT_EQ(explicitPath.Size(), 0);
}

// Goes from terminal to multiport and back, then reads an identifier and the cut-back length given
// to the connector.
TEST_F(TerminalsTest, TerminalPortsAnswerTheirMultiportAndIdentifier) {
    const hostsim::Connector connector =
        terminals.connector({0, 0, 0}, {-1, 0, 0}, NULL_TAG, {{"A1", {-5, 1, 0}}, {"A2", {-5, -1, 0}}}, 12.5);
    EXPECT_EQ(ROUTE_ask_port_multiport(connector.terminals[1]), connector.multiport);
    EXPECT_EQ(ROUTE_ask_terminal_multiport(connector.terminals[1]), connector.multiport);
    // The multiport is not itself a terminal, so the question answers NULL_TAG rather than the
    // multiport.
    EXPECT_EQ(ROUTE_ask_terminal_multiport(connector.multiport), NULL_TAG);
    int count = 0;
    tag_t* ports = nullptr;
    // The array belongs to the caller and is freed here; the identifier string below is handled in
    // the same way.
    ASSERT_EQ(ROUTE_ask_port_terminal_ports(connector.multiport, &count, &ports), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ports[0], connector.terminals[0]);
    SM_free(ports);
    char* uid = nullptr;
    ASSERT_EQ(ROUTE_ask_terminal_port_uid(connector.terminals[1], &uid), 0);
    EXPECT_STREQ(uid, "A2");
    SM_free(uid);
    double cutBack = 0.0;
    // The 12.5 is the last argument given to the connector above.
    ASSERT_EQ(ROUTE_ask_port_cut_back_length(connector.multiport, &cutBack), 0);
    EXPECT_DOUBLE_EQ(cutBack, 12.5);
}

// Makes extension data inside an undo mark and checks that undoing removes both the object and the
// length it gave.
TEST_F(TerminalsTest, ExtensionDataGiveThePortItsExtensionAndGoWithUndo) {
    const hostsim::Connector connector =
        terminals.connector({0, 0, 0}, {-1, 0, 0}, NULL_TAG, {{"A1", {-5, 0, 0}}});
    const tag_t port = connector.terminals[0];
    // Set after the connector is made, so that undoing takes back the extension and leaves the
    // port to be asked about it.
    const int mark = UNDO_set_mark(UNDO_invisible, "extension");
    tag_t made = NULL_TAG;
    // The length is passed as text. Text that is no number is refused, and the valid call after it
    // is the one that makes the object.
    EXPECT_NE(ROUTE_create_extension_data(port, "abc", &made), 0) << "no number, nothing made";
    ASSERT_EQ(ROUTE_create_extension_data(port, "6.500000", &made), 0);
    tag_t held = NULL_TAG;
    ASSERT_EQ(ES_ROUTE_ask_port_extension_obj(port, &held), 0);
    EXPECT_EQ(held, made);
    double length = 0.0;
    ASSERT_EQ(ROUTE_ask_port_extension_length(port, &length), 0);
    EXPECT_DOUBLE_EQ(length, 6.5);
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(terminals.extensionObject(port), NULL_TAG);
    // A port without an extension is a normal state: the question succeeds and answers 0.
    ASSERT_EQ(ROUTE_ask_port_extension_length(port, &length), 0);
    EXPECT_DOUBLE_EQ(length, 0.0);
    UNDO_delete_mark(mark);
}

// Turns a cut-back length into the segment where it ends and the share of that segment it uses up.
TEST_F(TerminalsTest, TheCutBackCheckAnswersWhereTheCutBackEnds) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    // The segments measure 10 and 20, so the path is 30 long. The list of flags holds one entry
    // for each segment.
    const Routing::PathDef explicitPath({path.segment(0), path.segment(1)}, {false, false}, path.start(),
                                        path.end());
    // A cut-back of 15 uses up the 10 of segment 0 and 5 of the 20 in segment 1, a share of 0.25.
    // A cut-back of 45 is refused, but the value is cut down to the path length of 30, at the far
    // end of segment 1. The index -1 marks a case in which segment and share are not checked.
    struct Case {
        double cutBack;
        int status;
        double after;
        int segment;
        double share;
    } cases[] = {{15.0, 0, 15.0, 1, 0.25},
                 {5.0, 0, 5.0, 0, 0.5},
                 {0.0, ROUTE_ERR_CUT_BACK_NOT_POSITIVE, 0.0, -1, 0.0},
                 {45.0, ROUTE_ERR_CUT_BACK_EXCEEDS_PATH, 30.0, 1, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutBack);
        // value goes in and comes out: the call may change it, so each case works on a copy.
        double value = c.cutBack, share = -1.0;
        tag_t segment = NULL_TAG;
        EXPECT_EQ(ROUTE_validate_cut_back_length(&explicitPath, &value, &segment, &share), c.status);
        EXPECT_DOUBLE_EQ(value, c.after);
        if (c.segment >= 0) {
            EXPECT_EQ(segment, path.segment(static_cast<std::size_t>(c.segment)));
            EXPECT_NEAR(share, c.share, 1e-12);
        }
    }
    // The length 3 is valid in itself, so the refusal comes from the path having no segments. The
    // two outputs are passed as null in this call.
    const Routing::PathDef empty;
    double value = 3.0;
    EXPECT_EQ(ROUTE_validate_cut_back_length(&empty, &value, nullptr, nullptr), ROUTE_ERR_NO_EXPLICIT_PATH);
}

} // namespace
