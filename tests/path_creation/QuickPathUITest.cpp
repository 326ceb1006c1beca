// Quick Path as the host runs it: the scripted user picks goal points into the list, the dialog
// hands the builder the points' extensions (also those a picked port gives), keeps at most five
// points on the limited machine, warns about offset points too close to their base, and after
// Apply shows the builder's errors one by one over the goal points they concern.
#include "RoutingUI_QuickPathUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/QuickPathBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;
using Velt::Math::Vector3;

namespace {

// Used both to script the user and to create the command, so that the script in run() meets the
// dialog that the command opens.
constexpr const char* kQuickPath = "Velt::RoutingUI::QuickPathUI";
// The class name under which the host's journal keeps the calls to this builder.
constexpr const char* kBuilder = "Routing.QuickPathBuilder";
// Follows the text of the row in a warning, as in "Point 1" plus this tail, so the leading blank
// belongs to it.
constexpr const char* kTooCloseTail = " needs a larger offset value to include stock diameter and clearance.";

// What the user does in the dialog and what it shows.
struct Session {
    // A reference to the open dialog, so a session is of use within its script. The accessors
    // below ask the dialog again on each call, because the new-point row and the goal points
    // change while the script runs.
    hostsim::Dialog& dlg;
    QuickPathUI& ui() const { return dynamic_cast<QuickPathUI&>(dlg.component()); }
    UICOMP_list* list() const { return ui().GetPointList(); }
    StockOffsetPointCompListHelper* helper() const { return ui().GetPointListHelper(); }
    Routing::QuickPathBuilder* builder() const { return ui().GetRoutingBuilder(); }
    // The row a new goal point goes into.
    StockOffsetPointComp* newPointRow() const { return helper()->GetLastCreated(); }
    // The tags in list order. The new-point row has no point yet and is not among them.
    std::vector<tag_t> goals() const { return builder()->GetGoalPoints().tags; }
    // The goal point's row (the k-th goal point, from 0).
    StockOffsetPointComp* goalRow(int k) const {
        // Goal points are counted from 0 apart from the rows of the list, so the helper translates
        // the number into a row first. The pointer cast gives null if the item there is of another
        // class.
        return dynamic_cast<StockOffsetPointComp*>(list()->GetItem(helper()->RowOfPoint(k)));
    }
    std::string firstText(StockOffsetPointComp* row) const {
        return list()->GetItemText(list()->GetItemPosition(row), 0);
    }
    // The user types coordinates into the new-point row; answers the row.
    StockOffsetPointComp* type(const Point3& at) const {
        // Taken before typing: once the row has its point the list makes the next new-point row,
        // and newPointRow() would answer that one.
        StockOffsetPointComp* row = newPointRow();
        hostsim::Dialog(*row).child("m_pointTool").typePoint(at);
        return row;
    }
    // The framework shows the handle of the row's point (as it does while the row is in view);
    // answers its tag.
    tag_t showHandle(StockOffsetPointComp* row) const {
        UICOMP_point* anchor = row->AskActiveAnchor();
        // Filled from the row, which must already have its point, so that the handle is created
        // where the point stands. Tests call this because the error reports highlight handles, and
        // a row without one would have nothing to show.
        Point3 at;
        row->AskPointPosition(&at);
        OM::SetReferencedSubObject(anchor, UICOMP_point::handleAttId,
                                   UIFW_point_handleFactory::Create(anchor, at));
        return row->AskPointHandle();
    }
    // The user picks a point object into a row (by default the new-point row).
    StockOffsetPointComp* pick(tag_t point, StockOffsetPointComp* row = nullptr) const {
        // Passing a row that already has a point replaces its point instead of adding a goal
        // point.
        row = row ? row : newPointRow();
        // A refused pick fails the test here, so tests that expect a refusal drive the point tool
        // directly.
        EXPECT_TRUE(hostsim::Dialog(*row).child("m_pointTool").pick(point));
        return row;
    }
};

struct QuickPath : ::testing::Test {
    hostsim::Host host;

    // Set in the constructor, so the default offset expression is there before a test opens its
    // first dialog.
    QuickPath() { host.pathPreferences().setDefaultStockOffsetExpression(std::string("5")); }

    int run(const std::function<void(Session&)>& script, Press press = Press::Cancel) {
        // The script and the press are copied into the handler, so it does not depend on the
        // arguments of run() staying alive. One handler is queued for each call, which lets a test
        // run several dialogs in turn.
        host.user().next(kQuickPath, [&, script, press](hostsim::Dialog& dlg) {
            Session session{dlg};
            script(session);
            return press;
        });
        // Passes on the answer of the command, which is -3 after Cancel.
        return host.framework().createCommand(kQuickPath);
    }
    // A point standing on a new port with the extensions.
    tag_t portPoint(const Point3& at, const Vector3& align, double extension = 0.0, double back = 0.0) {
        // The caller gets the point that stands on the port. The port itself is left in lastPort
        // until the next call, for tests that set its type or expect it as the start of the stock.
        const tag_t port = host.model().port(at, align);
        host.model().setPortExtensions(port, extension, back);
        lastPort = port;
        return host.quickPath().pointOn(port);
    }
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const std::string& shown : host.messages().shown())
            out.push_back(shown);
        return out;
    }
    std::vector<JAM::Call> extensionsSent() {
        return host.journal().calls(kBuilder, "SetGoalPointExtension");
    }
    tag_t lastPort = NULL_TAG;
};

// Argument 0 of a builder call is the builder itself, and its parameters follow from 1. The type
// must match the stored one exactly: std::get throws on another type and at() on too few
// arguments, so a changed signature fails loudly.
template <class T> T Arg(const JAM::Call& call, std::size_t i) { return std::get<T>(call.args.at(i)); }

// --- The list of goal points -----------------------------------------------------------------------

TEST_F(QuickPath, TheBuilderReadsOneToFiveGoalPointsFromTheListInOrder) {
    const std::vector<Point3> places{{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {100, 80, 60}, {0, 80, 60}};
    // Every length from one to five gets a dialog of its own, so the order and the numbering are
    // checked at each stage of filling.
    for (std::size_t count = 1; count <= places.size(); ++count) {
        SCOPED_TRACE(count);
        run([&](Session& s) {
            ASSERT_EQ(s.list()->GetItemText(s.list()->GetItemPosition(s.newPointRow()), 0),
                      std::string("New Point"));
            std::vector<StockOffsetPointComp*> rows;
            for (std::size_t i = 0; i < count; ++i)
                rows.push_back(s.type(places[i]));
            const Routing::QuickPathBuilder::GoalPoints goals = s.builder()->GetGoalPoints();
            ASSERT_EQ(goals.tags.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                // Tags and positions run in parallel, entry i belonging to the i-th row typed,
                // while the row texts count from 1.
                EXPECT_EQ(goals.tags[i], rows[i]->AskPointTag());
                EXPECT_EQ(goals.positions[i], places[i]);
                EXPECT_EQ(s.firstText(rows[i]), "Point " + std::to_string(i + 1));
            }
            // One new-point row always ends the list.
            EXPECT_EQ(s.list()->GetLastFilledItem(), s.newPointRow());
            EXPECT_EQ(s.newPointRow()->AskPointTag(), NULL_TAG);
            EXPECT_EQ(s.firstText(s.newPointRow()), "New Point");
        });
    }
}

TEST_F(QuickPath, ASixthGoalPointIsRefusedOnlyOnTheLimitedMachine) {
    struct Case {
        const char* name;
        int machine;
        std::size_t goals;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"machine 15", 15, 5, {"Quick Path only allows a maximum of five points."}},
        {"another machine", 7, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.quickPath().setLocalMachine(c.machine);
        // The shown messages add up over the cases, so the count is remembered and just what comes
        // after it is compared.
        const std::size_t shownBefore = host.messages().shown().size();
        run([&](Session& s) {
            for (int i = 0; i < 5; ++i)
                s.type({10.0 * i, 0, 0});
            StockOffsetPointComp* sixth = s.type({60, 0, 0});
            EXPECT_EQ(s.goals().size(), c.goals);
            // On machine 15 the sixth row stays without a point; on the other machine it gets one,
            // and the list goes on to a further row.
            EXPECT_EQ(sixth->AskPointTag() != NULL_TAG, c.goals == 6);
            // A refused point makes no further row: the refused row stays the new-point row.
            EXPECT_EQ(s.newPointRow() == sixth, c.goals == 5);
        });
        const std::vector<std::string> shown = host.messages().shown();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(shownBefore), shown.end()),
                  c.warnings);
    }
}

TEST_F(QuickPath, DeletingAGoalPointRowMakesRoomForAnother) {
    run([&](Session& s) {
        for (int i = 0; i < 5; ++i)
            s.type({10.0 * i, 0, 0});
        // The tag is kept from before the deletion, so the test can tell that this point went and
        // not just that the count fell.
        const tag_t second = s.goals()[1];
        // The new-point row stays; a point row goes.
        EXPECT_FALSE(s.dlg.child("m_pointList").deleteRow(s.list()->GetItemPosition(s.newPointRow())));
        EXPECT_TRUE(s.dlg.child("m_pointList").deleteRow(s.helper()->RowOfPoint(1)));
        const std::vector<tag_t> left = s.goals();
        ASSERT_EQ(left.size(), 4u);
        EXPECT_EQ(std::count(left.begin(), left.end(), second), 0);
        // Deleting one of five leaves four, so this point is the fifth again and no limit warning
        // may appear.
        StockOffsetPointComp* fifth = s.type({0, 50, 0});
        EXPECT_NE(fifth->AskPointTag(), NULL_TAG);
        EXPECT_EQ(s.goals().size(), 5u);
    });
    EXPECT_TRUE(host.messages().shown().empty());
}

// --- Extensions ----------------------------------------------------------------------------------

TEST_F(QuickPath, APortGivesItsRowItsExtensionReversedTowardThePreviousPointOrByItsType) {
    struct Case {
        const char* name;
        bool first;      // the port's point is the first goal point
        Point3 previous; // else the goal point before it
        int portType;
        Vector3 direction; // the extension the builder receives
    };
    // The port stands at (100,0,0) and points along +X. Coming from (0,0,0) that leads away from
    // the previous point and stays. Coming from (200,0,0) it leads back toward it and becomes -X.
    // Type 1 turns it around although it led away, while type 6 has the lowest bit clear and
    // changes nothing. A first goal point has no previous one, and its type is not looked at
    // either.
    const Case cases[] = {
        {"away from the previous point", false, {0, 0, 0}, 0, {1, 0, 0}},
        {"toward the previous point", false, {200, 0, 0}, 0, {-1, 0, 0}},
        {"port type bit 1", false, {0, 0, 0}, 1, {-1, 0, 0}},
        {"other port type bits", false, {0, 0, 0}, 6, {1, 0, 0}},
        {"the first point is never reversed", true, {}, 1, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts of expressions and extensions below are per case, so the calls of the case
        // before must go.
        host.journal().clear();
        const tag_t point = portPoint({100, 0, 0}, {1, 0, 0}, 25.0, 0.0);
        // Has to follow portPoint(), which is what sets lastPort.
        host.quickPath().setPortType(lastPort, c.portType);
        run([&](Session& s) {
            if (!c.first)
                s.type(c.previous);
            StockOffsetPointComp* row = s.pick(point);
            EXPECT_DOUBLE_EQ(row->AskForwardExtension(), 25.0);
            EXPECT_DOUBLE_EQ(row->AskBackExtension(), 0.0);
            EXPECT_EQ(row->GetForwardExtensionValue()->ask_observer() != nullptr, true);
        });
        // A forward expression "25"; none for a back extension of 0.
        const std::vector<JAM::Call> made = host.journal().calls("ExpressionCollection", "CreateExpression");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(Arg<std::string>(made[0], 1), "25");
        const std::vector<JAM::Call> sent = extensionsSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Arg<JAM::TagValue>(sent[0], 1).value, point);
        // The arguments after the point are the direction, the back length and the forward length,
        // in that order. The port's 25 is forward, so it comes last, and the reversal shows in the
        // direction and not as a negative length.
        fixtures::ExpectNear(Arg<Vector3>(sent[0], 2), c.direction);
        EXPECT_DOUBLE_EQ(Arg<double>(sent[0], 3), 0.0);
        EXPECT_DOUBLE_EQ(Arg<double>(sent[0], 4), 25.0);
    }
}

TEST_F(QuickPath, APortAlongTheRowsExtensionKeepsItAndAPointWithoutLengthsSendsNone) {
    const tag_t first = portPoint({100, 0, 0}, {1, 0, 0}, 25.0, 10.0);
    // The same axis as the first port, pointing the other way and with lengths of its own. The row
    // should ignore all of that, so the values differ on purpose from 25 and 10.
    const tag_t parallel = portPoint({100, 0, 0}, {-1, 0, 0}, 40.0, 40.0);
    const tag_t bare = portPoint({300, 0, 0}, {0, 1, 0});
    run([&](Session& s) {
        s.type({0, 0, 0});
        StockOffsetPointComp* row = s.pick(first);
        host.journal().clear();
        // Goes into the row that already has the first port's point, so the row compares the new
        // axis with the one it holds.
        s.pick(parallel, row);
        // The axis is the row's own: no new expressions, the lengths as they were.
        EXPECT_EQ(host.journal().count("ExpressionCollection", "CreateExpression"), 0u);
        EXPECT_DOUBLE_EQ(row->AskForwardExtension(), 25.0);
        EXPECT_DOUBLE_EQ(row->AskBackExtension(), 10.0);
        // The lengths stay, but the goal point is now another object, so the builder has to be
        // told the extension again for the new tag.
        ASSERT_EQ(extensionsSent().size(), 1u);
        EXPECT_EQ(Arg<JAM::TagValue>(extensionsSent()[0], 1).value, parallel);

        // A port without lengths gives a direction but nothing to extend by.
        host.journal().clear();
        // The row takes the port's Y direction, while both lengths are zero, so no extension call
        // reaches the builder.
        StockOffsetPointComp* third = s.pick(bare);
        EXPECT_TRUE(third->GetExtVectorTool()->has_vector());
        EXPECT_TRUE(extensionsSent().empty());
    });
}

TEST_F(QuickPath, TheFirstGoalPointExtendsOnlyForwardAndTheLastOnlyBackward) {
    struct Case {
        const char* name;
        int points;
        // Per goal point: back and forward extensions sensitive.
        std::vector<std::pair<bool, bool>> sensitive;
    };
    // Each pair is back, then forward. A single goal point counts as the first and can extend
    // forward; points in the middle can do both.
    const Case cases[] = {
        {"one goal point", 1, {{false, true}}},
        {"two goal points", 2, {{false, true}, {true, false}}},
        {"three goal points", 3, {{false, true}, {true, true}, {true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tag_t> points;
        // Each port gives both lengths, so what is sensitive depends on the place in the list and
        // not on a missing value.
        for (int i = 0; i < c.points; ++i)
            points.push_back(portPoint({100.0 * i, 50.0 * i, 0}, {0, 0, 1}, 10.0, 10.0));
        run([&](Session& s) {
            for (tag_t point : points)
                s.pick(point);
            // Checked after all picks, because a row's place changes as others follow: the second
            // point is the last of two, but a middle one of three.
            for (int k = 0; k < c.points; ++k) {
                SCOPED_TRACE(k);
                StockOffsetPointComp* row = s.goalRow(k);
                EXPECT_EQ(row->GetBackExtensionValue()->ask_sensitivity(), c.sensitive[k].first);
                EXPECT_EQ(row->GetForwardExtensionValue()->ask_sensitivity(), c.sensitive[k].second);
            }
        });
    }
}

// --- The offset check ----------------------------------------------------------------------------

TEST_F(QuickPath, AnOffsetPointTooCloseToItsBaseForStockAndClearanceIsNamedInAWarning) {
    struct Case {
        const char* expression;
        bool warned;
    };
    // Stock 10 across and clearance 1 need 6 from the base (less the length tolerance).
    const Case cases[] = {{"2", true}, {"5.9", true}, {"6", false}, {"MAX_PATH_STOCK_DIA", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const tag_t base = host.geometry().point({0, 0, 0}, host.model().workPart());
        const tag_t direction = host.geometry().direction({0, 0, 0}, {1, 0, 0}, host.model().workPart());
        // The point is created at (3,0,0) in every case, while the expression differs. "6" passes
        // although the point itself is just 3 from its base, so the check goes by the offset
        // expression and not by the measured distance.
        const tag_t offset = host.geometry().routeOffsetPoint({3, 0, 0}, base, direction, c.expression,
                                                              host.model().workPart());
        const std::size_t shownBefore = host.messages().shown().size();
        run([&](Session& s) {
            // Clearance and stock diameter are set before the pick, so both are there when the
            // offset point arrives. With them the limit is 10 / 2 + 1 = 6.
            s.dlg.child("m_clearance").type(1.0);
            auto* stock = s.builder()->GetStockSettings();
            auto* journal = JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
            journal->SetAssignMethod(stock, Routing::PathStockBuilder::CircularSection);
            journal->SetCircularDiameter(stock, 10.0);
            StockOffsetPointComp* row = s.pick(offset);
            // The warning names the row by this text, so it has to be the numbered one by then and
            // no longer "New Point".
            EXPECT_EQ(s.firstText(row), "Point 1");
        });
        const std::vector<std::string> shown = host.messages().shown();
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{std::string("Point 1") + kTooCloseTail}
                     : std::vector<std::string>{};
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(shownBefore), shown.end()),
                  expected);
    }
}

// --- The stock's start ----------------------------------------------------------------------------

TEST_F(QuickPath, TheStockStartsOnTheControlPointAtTheFirstGoalPointElseOnItsObject) {
    const tag_t controlPoint = host.model().controlPoint({0, 0, 0});
    const tag_t onPort = portPoint({0, 200, 0}, {1, 0, 0});
    // Copied right away, as a later portPoint() would overwrite it.
    const tag_t port = lastPort;
    struct Case {
        const char* name;
        std::function<void(Session&)> pick;
        tag_t start;
    };
    const Case cases[] = {
        {"a control point stands there",
         [&](Session& s) {
             s.type({0, 0, 0});
         },
         controlPoint},
        {"the point's defining object", [&](Session& s) { s.pick(onPort); }, port},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        // Read inside the script, since the stock builder belongs to the dialog that is open, and
        // compared after it has closed.
        tag_t stockBuilder = NULL_TAG;
        run([&](Session& s) {
            c.pick(s);
            stockBuilder = s.builder()->GetStockSettings()->Tag();
        });
        const std::vector<JAM::Call> starts =
            host.journal().calls("Routing.PathStockBuilder", "SetStartObject");
        ASSERT_FALSE(starts.empty());
        // The start may be set more than once while the dialog is up, so the last call decides. It
        // has to go to the stock builder of this very dialog.
        EXPECT_EQ(Arg<JAM::TagValue>(starts.back(), 0).value, stockBuilder);
        EXPECT_EQ(Arg<JAM::TagValue>(starts.back(), 1).value, c.start);
    }
    // A free point with nothing under it starts the stock nowhere.
    host.journal().clear();
    run([&](Session& s) { s.type({500, 500, 500}); });
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetStartObject"), 0u);
}

// --- Apply ------------------------------------------------------------------------------------------

TEST_F(QuickPath, ApplyLaysAnOrthogonalPathThroughTheGoalPointsAlongTheirExtensions) {
    const tag_t start = portPoint({0, 0, 0}, {1, 0, 0}, 20.0, 0.0);
    // Starts at a value that is not a success, so a script that stopped before Apply cannot pass
    // for one.
    int answer = -1;
    run([&](Session& s) {
        s.pick(start);
        s.type({100, 50, 0});
        // Apply is pressed inside the script and run() cancels afterwards; the segments laid by
        // the Apply stay in the part and are read below.
        answer = s.dlg.apply();
        EXPECT_TRUE(host.quickPath().errorReports().empty());
    });
    EXPECT_EQ(answer, 0);
    // Out of the port along its extension, then one piece per axis: (0,0) (20,0) (100,0) (100,50)
    // in the order with the fewest bends.
    std::vector<std::pair<Point3, Point3>> laid;
    for (tag_t segment : host::PartSegments(host.model().workPart())) {
        const auto* line = Geom::Find<Geom::Line>(segment);
        ASSERT_NE(line, nullptr);
        laid.emplace_back(line->StartPoint(), line->EndPoint());
    }
    // The extension of 20 and the 80 after it lie on one line, so they come out as one segment of
    // 100, followed by the 50 along Y: two segments and one bend.
    const std::vector<std::pair<Point3, Point3>> expected{{{0, 0, 0}, {100, 0, 0}},
                                                          {{100, 0, 0}, {100, 50, 0}}};
    EXPECT_EQ(laid, expected);
    EXPECT_TRUE(host.display().previews().empty());
}

// The soft constraints as the finder keeps them: what it lays (corner positions in path order) and
// what it reports.
TEST_F(QuickPath, ApplyHonoursTheMinimumStraightLengthTheBendLimitAndTheSeed) {
    struct Case {
        const char* name;
        long seed;
        double minimumStraight;
        // The number of bends allowed in the run; -1 switches the limit off, while 0 would allow
        // straight pieces alone.
        int maximumBends;
        // Zero means that the first goal point is typed and has no extension.
        double forwardLeg; // along +X at the first goal point
        std::vector<Point3> goals;
        std::vector<Point3> corners; // of the one run laid, empty when none
        std::vector<int> codes;      // reported, in order
    };
    // From (0,0,0) to (100,50,0) the pieces are 100 and 50 in either order, so a minimum of 60
    // fails and one of 50 just passes. A leg of 20 along X would make a path that turns to Y first
    // bend twice, so X goes first in spite of seed 2. A leg of 20 under a minimum of 30 makes the
    // goal point unreachable. Reaching (100,50,40) takes three axes and so two bends, one more
    // than a limit of 1 allows.
    const Case cases[] = {
        {"seed 0 takes X first",
         0,
         0,
         10,
         0,
         {{0, 0, 0}, {100, 50, 0}},
         {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}},
         {}},
        {"seed 2 takes Y first",
         2,
         0,
         10,
         0,
         {{0, 0, 0}, {100, 50, 0}},
         {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}},
         {}},
        {"fewest bends beat the seed",
         2,
         0,
         10,
         20,
         {{0, 0, 0}, {100, 50, 0}},
         {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}},
         {}},
        {"a piece shorter than the minimum", 0, 60, 10, 0, {{0, 0, 0}, {100, 50, 0}}, {}, {1525207}},
        {"every piece long enough",
         0,
         50,
         10,
         0,
         {{0, 0, 0}, {100, 50, 0}},
         {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}},
         {}},
        {"a leg shorter than the minimum", 0, 30, 10, 20, {{0, 0, 0}, {100, 50, 0}}, {}, {1525206}},
        {"too many bends", 0, 0, 1, 0, {{0, 0, 0}, {100, 50, 40}}, {}, {1525207}},
        {"no limit",
         0,
         0,
         -1,
         0,
         {{0, 0, 0}, {100, 50, 40}},
         {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {100, 50, 40}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the next random number the seed of this case. It has to be queued before the
        // dialog opens, because the opening draws the number and hands it to the builder.
        host.failures().failNext("RAND_lrand48", static_cast<int>(c.seed));
        const tag_t first = c.forwardLeg > 0 ? portPoint(c.goals[0], {1, 0, 0}, c.forwardLeg) : NULL_TAG;
        // Reports and segments of earlier cases stay in the host, so both are remembered here and
        // left out of the comparison below.
        const std::size_t reportsBefore = host.quickPath().errorReports().size();
        const std::vector<tag_t> segmentsBefore = host::PartSegments(host.model().workPart());
        run([&](Session& s) {
            s.dlg.child("m_minimumStraightLength").type(c.minimumStraight);
            s.ui().GetMaximumNumberOfBends()->set_value(c.maximumBends);
            if (first != NULL_TAG)
                s.pick(first);
            else
                s.type(c.goals[0]);
            // Starts at 1, as the first goal point has been picked or typed just above.
            for (std::size_t i = 1; i < c.goals.size(); ++i)
                s.type(c.goals[i]);
            s.dlg.apply();
        });
        std::vector<int> codes;
        const auto& reports = host.quickPath().errorReports();
        for (std::size_t i = reportsBefore; i < reports.size(); ++i)
            codes.push_back(reports[i].code);
        EXPECT_EQ(codes, c.codes);
        std::vector<Point3> corners;
        for (tag_t segment : host::PartSegments(host.model().workPart())) {
            if (std::count(segmentsBefore.begin(), segmentsBefore.end(), segment))
                continue;
            const auto* line = Geom::Find<Geom::Line>(segment);
            ASSERT_NE(line, nullptr);
            // The start of the first segment and then the end of each one give the corners, so two
            // joined segments make three. This relies on the segments coming in path order.
            if (corners.empty())
                corners.push_back(line->StartPoint());
            corners.push_back(line->EndPoint());
        }
        // When an error is reported nothing at all is laid, so these cases expect no corners
        // instead of a partial path.
        EXPECT_EQ(corners, c.corners);
    }
}

// The errors the builder met, as the dialog shows them: each entry's text and code, and what is
// highlighted and drawn while it is shown.
TEST_F(QuickPath, ApplyReportsEachErrorOverTheGoalPointsItConcerns) {
    run([&](Session& s) {
        s.type({0, 0, 0});
        s.type({100, 0, 0});
        s.type({100, 50, 0});
        s.type({100, 50, 0}); // at the place of the one before: unreachable
        // No bend allowed: the second goal point cannot be joined to the third.
        s.ui().GetMaximumNumberOfBends()->set_value(0);
        const std::vector<tag_t> goals = s.goals();
        // Reports highlight the handles of the rows, so each of the four goal points gets one
        // before Apply.
        s.showHandle(s.goalRow(0));
        const tag_t handle1 = s.showHandle(s.goalRow(1));
        const tag_t handle2 = s.showHandle(s.goalRow(2));
        const tag_t handle3 = s.showHandle(s.goalRow(3));
        // The last goal point in a joining error: no point follows it.
        host.quickPath().addCommitError(1525207, goals[3]);
        host.quickPath().addCommitError(1525999, goals[0]);
        // A report records every preview line on display, the builder's own first. Their number is
        // taken before Apply, so that drawn() can skip them.
        const std::size_t previewLines = host.display().previews().size();
        // Errors that concern goal points are shown and then done with, so Apply still answers 0.
        EXPECT_EQ(s.dlg.apply(), 0);

        // What the dialog drew beside the builder's preview.
        auto drawn = [&](const Velt::host::ErrorReport& report) {
            return std::vector<std::vector<Point3>>(report.lines.begin() + static_cast<long>(previewLines),
                                                    report.lines.end());
        };
        const auto& reports = host.quickPath().errorReports();
        // The builder's own findings come first: the fourth goal point cannot be reached, and the
        // second cannot be joined to the third. The two errors added above follow in the order
        // they were added.
        ASSERT_EQ(reports.size(), 4u);
        EXPECT_EQ(reports[0].code, 1525206);
        EXPECT_EQ(reports[0].text, "The path cannot reach the goal point");
        EXPECT_EQ(reports[0].highlighted, std::vector<tag_t>{handle3});
        EXPECT_TRUE(drawn(reports[0]).empty());

        EXPECT_EQ(reports[1].code, 1525207);
        EXPECT_EQ(reports[1].text, "The path cannot join the goal point to the next one");
        std::vector<tag_t> pair{handle1, handle2};
        // The highlighted tags are compared in ascending order, and the handles were not
        // necessarily created that way.
        std::sort(pair.begin(), pair.end());
        EXPECT_EQ(reports[1].highlighted, pair);
        // A joining error is drawn as one line from the goal point to the next, here from the
        // second at (100,0,0) to the third at (100,50,0).
        EXPECT_EQ(drawn(reports[1]), (std::vector<std::vector<Point3>>{{{100, 0, 0}, {100, 50, 0}}}));

        EXPECT_EQ(reports[2].code, 1525207);
        // The fourth goal point is the last, so there is no next handle to highlight and no line
        // to draw.
        EXPECT_EQ(reports[2].highlighted, std::vector<tag_t>{handle3});
        EXPECT_TRUE(drawn(reports[2]).empty());

        // A code without a text of its own shows the generic one.
        EXPECT_EQ(reports[3].code, 1525999);
        EXPECT_EQ(reports[3].text, "Routing error");
        // Highlights and lines last as long as their report, and nothing may be left once Apply
        // has returned.
        EXPECT_TRUE(host.display().highlightedObjects().empty());
        EXPECT_TRUE(host.display().previews().empty());
    });
}

TEST_F(QuickPath, AnErrorOnTheBuilderEndsTheReportAsApplysAnswerAndLeavesNothingShown) {
    run([&](Session& s) {
        s.type({0, 0, 0});
        s.type({0, 0, 0}); // unreachable: shown before the builder's own error
        const tag_t handle = s.showHandle(s.goalRow(1));
        s.showHandle(s.goalRow(0));
        // Three errors with the builder's own in the middle: the first belongs to a goal point and
        // is shown, the second names no object and ends the report, and the third is there to show
        // that nothing after it is reached.
        host.quickPath().addCommitError(1525206, s.goals()[0]);
        host.quickPath().addCommitError(1525300, NULL_TAG);
        host.quickPath().addCommitError(1525207, s.goals()[0]);
        EXPECT_EQ(s.dlg.apply(), 1525300);
        const auto& reports = host.quickPath().errorReports();
        // The two shown are the unreachable second goal point, which the builder found itself, and
        // the first of the added errors. The code 1525300 is returned by Apply and not reported.
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].code, 1525206);
        EXPECT_EQ(reports[0].highlighted, std::vector<tag_t>{handle});
        EXPECT_EQ(reports[1].code, 1525206);
        EXPECT_EQ(reports[1].highlighted.size(), 1u);
        // What the reports showed goes when the report ends early too.
        EXPECT_TRUE(host.display().highlightedObjects().empty());
        EXPECT_TRUE(host.display().previews().empty());
    });
}

TEST_F(QuickPath, WithOneGoalPointApplyAnswersTheBuildersOwnError) {
    run([&](Session& s) {
        EXPECT_FALSE(s.dlg.okay()); // nothing to lay yet
        s.type({0, 0, 0});
        // With a single goal point the builder's error is no matter of one point, so it comes back
        // as the answer of Apply and no report is shown.
        EXPECT_EQ(s.dlg.apply(), Routing::QuickPathBuilder::TooFewGoalsCode);
        EXPECT_TRUE(host.quickPath().errorReports().empty());
    });
}

TEST_F(QuickPath, AReportThatFailsIsAcknowledgedAndTheNextEntryStillReported) {
    run([&](Session& s) {
        s.type({0, 0, 0});
        s.type({100, 0, 0});
        host.quickPath().addCommitError(1525206, s.goals()[0]);
        host.quickPath().addCommitError(1525206, s.goals()[1]);
        const tag_t second = s.showHandle(s.goalRow(1));
        // The first report raises and leaves no record, so the one entry found below has to come
        // from the second goal point.
        host.failures().raiseNext("TSERR_report_error", 1525050, "display busy");
        EXPECT_EQ(s.dlg.apply(), 0);
        const auto& reports = host.quickPath().errorReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].highlighted, std::vector<tag_t>{second});
    });
    const std::vector<std::string>& log = host.messages().log();
    // Checked before back() is called, which needs a log with at least one entry.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("acknowledged error 1525050 at RoutingUI_QuickPathUI:477: display busy"),
              std::string::npos);
}

// --- Picks, opening, cancel -----------------------------------------------------------------------

TEST_F(QuickPath, ADragInProgressRefusesEveryPick) {
    const tag_t point = host.geometry().point({10, 0, 0}, host.model().workPart());
    run([&](Session& s) {
        StockOffsetPointComp* row = s.newPointRow();
        // The point tool is driven directly, because Session::pick() expects every pick to
        // succeed.
        hostsim::Dialog tool = hostsim::Dialog(*row).child("m_pointTool");
        tool.setDragState(true);
        EXPECT_FALSE(tool.pick(point));
        EXPECT_EQ(row->AskPointTag(), NULL_TAG);
        // The refused pick uses up no row: the same one is still the new-point row and takes the
        // point once the drag is over.
        EXPECT_EQ(s.newPointRow(), row);
        tool.setDragState(false);
        EXPECT_TRUE(tool.pick(point));
        EXPECT_EQ(s.goals(), std::vector<tag_t>{point});
    });
}

TEST_F(QuickPath, CancelLeavesTheModelAsItWas) {
    const tag_t port = portPoint({0, 0, 0}, {1, 0, 0}, 20.0, 0.0);
    // Created before the snapshot, as is the port, so the picks themselves bring nothing new into
    // the model.
    const tag_t next = host.geometry().point({100, 50, 0}, host.model().workPart());
    host.views().work(); // the work view the picks are seen in is the host's own
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const int answer = run([&](Session& s) {
        s.pick(port);
        s.pick(next);
        // There must be a preview while the dialog is open, otherwise its absence after Cancel
        // would prove nothing.
        EXPECT_FALSE(host.display().previews().empty()); // the builder previews its path
    });
    EXPECT_EQ(answer, -3);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_TRUE(host.display().previews().empty());
    EXPECT_TRUE(host::PartSegments(host.model().workPart()).empty());
    // The difference is a text, empty when both snapshots agree, so a failure prints what Cancel
    // left behind.
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

TEST_F(QuickPath, EachOpeningSeedsItsBuilderWithANewRandomNumber) {
    // Fixes the number for the first opening alone; the second draws from the host's generator and
    // must get another one.
    host.failures().failNext("RAND_lrand48", 4242);
    run([](Session&) {});
    run([](Session&) {});
    const std::vector<JAM::Call> seeds = host.journal().calls(kBuilder, "SetRandomSeed");
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(Arg<long long>(seeds[0], 1), 4242);
    EXPECT_NE(Arg<long long>(seeds[1], 1), 4242);
    // Different builder tags show that each opening works on a builder of its own and does not
    // seed an old one again.
    EXPECT_NE(Arg<JAM::TagValue>(seeds[0], 0).value, Arg<JAM::TagValue>(seeds[1], 0).value);
}

TEST_F(QuickPath, ComingBackRefreshesTheStockBuilderAndTheFirstRowTakesTheRememberedMethod) {
    // Stored before the dialog opens, because the first new-point row is made during the opening
    // and takes the remembered method then.
    host.framework().rememberProperty(kQuickPath, {UString("SOPPointMethod"), 1});
    tag_t stock = NULL_TAG;
    run([&](Session& s) {
        EXPECT_EQ(s.newPointRow()->GetPointMethod(), 1);
        stock = s.builder()->GetStockSettings()->Tag();
        s.dlg.suspend();
        s.dlg.resume();
    });
    const std::vector<JAM::Call> asked = host.journal().calls(kBuilder, "GetStockBuilder");
    // One request over the opening and the return: the stock builder is fetched once, kept, and
    // refreshed when the dialog comes back.
    ASSERT_EQ(asked.size(), 1u);
    const std::vector<JAM::Call> refreshed = host.journal().calls("Routing.PathStockBuilder", "RefreshStock");
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(Arg<JAM::TagValue>(refreshed[0], 0).value, stock);
}

// The route manager's status was not looked at: a builder that was not made would have been
// seeded, built on and applied as if it were there.
TEST_F(QuickPath, AFailedBuilderCreationRaisesCreateQuickPathBuilderFailed) {
    // The creation fails during the opening, so the command is created directly and no script is
    // queued for a dialog that does not appear.
    host.failures().failNext("Routing.RouteManager.CreateQuickPathBuilder", 1525296);
    try {
        host.framework().createCommand(kQuickPath);
        FAIL() << "no error raised";
    } catch (const Error::Exception& error) {
        EXPECT_EQ(error.Stem(), "RoutingUI_QuickPathUI");
        EXPECT_EQ(error.Code(), 1525296);
        EXPECT_EQ(error.Message(), "Create QuickPathBuilder failed");
    }
    // The error has to come before the first use of the builder, and seeding it would be among the
    // earliest calls.
    EXPECT_EQ(host.journal().count(kBuilder, "SetRandomSeed"), 0u);
}

} // namespace
