// Where the Overstock dialog lays the overstock along the picked path: the six interval values
// with their locks and the host's solve, the two points of "Point to Point", the defining point,
// "Point Defines" and piece length of "Point and Length" with the piece's two handles, the
// start/end switch, and the values remembered across dialogs. The path runs along XC from 0 to
// L = 10 in two segments (6 and 4 long); the overstock part's minimum width is W = 2 and the
// length tolerance 0.25 (exact in binary, so that boundaries are met exactly).
#include "RoutingUI_OverstockUI.hpp"
#include "RoutingUI_RoutingPointHandle.hpp"

#include "control/hostsim.hpp"
#include "geom/GeomState.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/OverstockState.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

constexpr const char* kOverstockUI = "Velt::RoutingUI::OverstockUI";
constexpr double kTol = 0.25;
constexpr double kWidth = 2.0;
constexpr double kLength = 10.0;

using Values = std::array<double, 6>; // start offset, end offset, distance, gap, piece length, pieces

hostsim::OverstockPart PlainPart() {
    hostsim::OverstockPart part;
    part.type = 0;
    part.minWidth = kWidth;
    return part;
}

struct Placement : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path;
    tag_t pipe = NULL_TAG;
    std::set<tag_t> picked;

    void SetUp() override { Lay({{0, 0, 0}, {6, 0, 0}, {kLength, 0, 0}}); }

    // A path with stock on it that overstock may lie on, and an overstock part (plain: no spot
    // wrap) that the stock block offers as the preferred overstock.
    void Lay(const std::vector<Math::Point3>& points, const hostsim::OverstockPart& part = PlainPart()) {
        host.model().setLengthTolerance(kTol);
        path = host.model().linearPath(points);
        pipe = host.model().stock(path.segments);
        host.overstock().setSectionCoverFlag(pipe, true);
        host.overstock().data(part);
        host.stock().setPreferred(1, host.overstock().characteristics(part));
        host.stock().setInitialMethod(1);
        picked = std::set<tag_t>(path.segments.begin(), path.segments.end());
    }

    // Opens the dialog on the picked segments, chooses the method, runs the steps and cancels.
    void Open(int method, const std::function<void(hostsim::Dialog&, OverstockUI&)>& steps) {
        host.user().next(kOverstockUI, [&](hostsim::Dialog& dialog) {
            auto& ui = dynamic_cast<OverstockUI&>(dialog.component());
            dialog.child("m_applicationMethod").choose(method);
            steps(dialog, ui);
            return hostsim::Press::Cancel;
        });
        // The dialog empties the preselection it is given: each opening gets its own copy.
        std::set<tag_t> preselected = picked;
        EXPECT_EQ(host.framework().createCommand(kOverstockUI, nullptr, &preselected), UIFW_CANCELLED);
    }

    // What the user was told from the mark on: a framework error as its host code and text,
    // any other message as its kind, title and text.
    std::size_t Mark() { return host.messages().all().size(); }
    std::vector<std::string> SaidSince(std::size_t mark) {
        const std::vector<host::Message>& all = host.messages().all();
        std::vector<std::string> said;
        for (std::size_t i = mark; i < all.size(); ++i) {
            const host::Message& m = all[i];
            said.push_back(m.kind == "block error" ? std::to_string(m.code) + " " + m.shown
                                                   : m.kind + " " + m.title + ": " + m.shown);
        }
        return said;
    }
    // Presses Apply: answers what it answered, and nothing must have been said.
    int ApplySilently(hostsim::Dialog& dialog) {
        const std::size_t mark = Mark();
        const int answer = dialog.apply();
        EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
        return answer;
    }
    // The one overstock an Apply laid, left in the model on purpose; null when there is none.
    const ROUTE_overstock* Laid() {
        const std::vector<tag_t> made = host.overstock().overstocks();
        if (made.size() != 1)
            return nullptr;
        host.leaves(made.back());
        return Geom::Find<ROUTE_overstock>(made.back());
    }
};

Routing::OverstockBuilder& BuilderOf(OverstockUI& ui) { return *ui.GetRoutingBuilder(); }

double ValueOf(hostsim::Dialog& dialog, const char* block) {
    return dynamic_cast<UICOMP_double*>(&dialog.child(block).component())
               ? dynamic_cast<UICOMP_double&>(dialog.child(block).component()).ask_value()
               : dynamic_cast<UICOMP_dim&>(dialog.child(block).component()).ask_value();
}

Values IntervalValues(hostsim::Dialog& dialog, OverstockUI& ui) {
    Routing::OverstockBuilder& builder = BuilderOf(ui);
    return {builder.GetStartOffset()->GetValue(),
            builder.GetEndOffset()->GetValue(),
            ValueOf(dialog, "m_distance"),
            ValueOf(dialog, "m_gap"),
            ValueOf(dialog, "m_intervalPieceLength"),
            ValueOf(dialog, "m_numberOfPieces")};
}

constexpr std::array<const char*, 6> kValueBlocks = {
    "m_startOffset", "m_endOffset", "m_distance", "m_gap", "m_intervalPieceLength", "m_numberOfPieces"};
constexpr std::array<const char*, 6> kLocks = {"m_startOffsetLock", "m_endOffsetLock",
                                               "m_distanceLock",    "m_gapLock",
                                               "m_pieceLengthLock", "m_numberOfPiecesLock"};

const std::string kTryLocking =
    "\nIn addition the value may be invalid because it violates constraints set "
    "by\nother variables. Try locking or unlocking and modifying other variables.";

// Every value but the distance locked, then start 0, end 0, gap 0, one piece of length W: the
// distance the only value the solver may choose, so each case's outcome is the path's.
void StartFromOnePieceOfWidth(hostsim::Dialog& dialog) {
    for (const char* lock : kLocks)
        dialog.child(lock).toggle(lock != std::string("m_distanceLock"));
    dialog.child("m_intervalPieceLength").type(kWidth);
    dialog.child("m_numberOfPieces").type(1);
    dialog.child("m_gap").type(0);
    dialog.child("m_startOffset").type(0);
    dialog.child("m_endOffset").type(0);
}

// --- Interval ---------------------------------------------------------------------------------

// The values StartFromOnePieceOfWidth leaves, to which a refused entry brings them back.
const Values kOnePiece = {0, 0, 10, 0, 2, 1};

// What a value that cannot be solved is refused with.
std::vector<std::string> Unsolved(const std::string& text) { return {"1525263 " + text + kTryLocking}; }

// A start offset of 3 typed where nothing may give way to it: the values go back to one piece and
// the entry says why.
void ExpectStartOffsetOfThreeRefused(Placement& test, hostsim::Dialog& dialog, OverstockUI& ui) {
    const std::size_t mark = test.Mark();
    dialog.child("m_startOffset").type(3);
    EXPECT_EQ(IntervalValues(dialog, ui), kOnePiece);
    EXPECT_EQ(test.SaidSince(mark),
              Unsolved("Start offset must be greater than or equal to 0.000000 and less than 10.000000."));
}

struct IntervalCase {
    const char* name;
    int index; // the value typed
    double typed;
    Values expected;
    std::string message; // empty: none
    bool solverAsked = true;
};

const std::vector<IntervalCase> kIntervalCases = {
    {"a start offset that leaves room for the piece", 0, 3, {3, 0, 7, 0, 2, 1}, ""},
    {"a start offset that leaves no room goes back", 0, 9, kOnePiece,
     "Start offset must be greater than or equal to 0.000000 and less than 10.000000."},
    {"an end offset that leaves room", 1, 8, {0, 8, 2, 0, 2, 1}, ""},
    {"an end offset beyond the path goes back", 1, 10.5, kOnePiece,
     "End offset must be greater than or equal to 0.000000 and less than 10.000000."},
    {"a distance other than the path's goes back", 2, 12, kOnePiece,
     "Distance must be greater than 0.000000 and less than or equal to 10.000000."},
    {"a negative distance goes back", 2, -3, kOnePiece,
     "Distance must be greater than 0.000000 and less than or equal to 10.000000."},
    {"a negative gap goes back", 3, -1, kOnePiece,
     "Gap must be greater than 0.000000 and less than 10.000000."},
    {"a piece length below twice the tolerance is refused unsolved", 4, 0.4, kOnePiece,
     "Piece Length must be greater than 2.000000 and less than or equal to 10.000000.", false},
    {"a piece length longer than the path goes back", 4, 11, kOnePiece,
     "Piece Length must be greater than 2.000000 and less than or equal to 10.000000."},
    {"2.7 pieces are 2", 5, 2.7, {0, 0, 10, 0, 2, 2}, ""},
    {"six pieces of 2 do not fit", 5, 6, kOnePiece, "Number of Pieces must be greater than or equal to 1."},
};

TEST_F(Placement, IntervalEntriesAreSolvedOrGoBackWithTheirText) {
    for (const IntervalCase& c : kIntervalCases) {
        SCOPED_TRACE(c.name);
        Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            StartFromOnePieceOfWidth(dialog);
            ASSERT_EQ(IntervalValues(dialog, ui), kOnePiece);
            // A solve the entry asks for uses up the scripted answer: one that stays unused shows
            // that the host was not asked.
            if (!c.solverAsked)
                host.failures().emptyNext("RSS_solve_interval_values");
            const std::size_t mark = Mark();
            dialog.child(kValueBlocks[static_cast<std::size_t>(c.index)]).type(c.typed);
            EXPECT_EQ(IntervalValues(dialog, ui), c.expected);
            EXPECT_EQ(SaidSince(mark), c.message.empty() ? std::vector<std::string>{} : Unsolved(c.message));
            if (!c.solverAsked) {
                EXPECT_EQ(hostsim::Host::unusedScripts().size(), 1u) << "the solver was asked";
                host.failures().clear();
            }
        });
    }
}

// A solve that raises the start offset and lowers the end offset writes the start offset against
// the solved end offset, not the one it replaces: the six values still fill the path, and the
// overstock an Apply lays has them.
TEST_F(Placement, ASolvedStartOffsetPastTheOldEndOffsetIsKept) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        StartFromOnePieceOfWidth(dialog);
        dialog.child("m_endOffset").type(7);
        ASSERT_EQ(IntervalValues(dialog, ui), (Values{0, 7, 3, 0, 2, 1}));
        dialog.child("m_endOffsetLock").toggle(false);
        dialog.child("m_distanceLock").toggle(true);
        const std::size_t mark = Mark();
        dialog.child("m_startOffset").type(4);
        const Values v = IntervalValues(dialog, ui);
        EXPECT_EQ(v, (Values{4, 3, 3, 0, 2, 1}));
        EXPECT_EQ(v[0] + v[2] + v[1], kLength);
        EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
        EXPECT_EQ(ApplySilently(dialog), 0);
        ASSERT_NE(Laid(), nullptr);
        const host::OverstockValues laid = host::ReadOverstockValues(*Laid());
        EXPECT_EQ(laid.startOffset, 4.0);
        EXPECT_EQ(laid.endOffset, 3.0);
        EXPECT_EQ(laid.pieceLength, 2.0);
    });
}

// Apply re-enters the values rounded to twelve decimals: what lies past the twelfth decimal of a
// typed value reaches neither the block nor the overstock laid.
TEST_F(Placement, ApplyLaysTheIntervalValuesRoundedToTwelveDecimals) {
    struct Case {
        const char* name;
        const char* block;
        double typed;
        double laid;
        double host::OverstockValues::*field;
    };
    constexpr double kPast = 3e-13;
    const Case cases[] = {
        {"gap", "m_gap", 1 + kPast, 1.0, &host::OverstockValues::gap},
        {"piece length", "m_intervalPieceLength", kWidth + kPast, kWidth,
         &host::OverstockValues::pieceLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI&) {
            StartFromOnePieceOfWidth(dialog);
            dialog.child("m_numberOfPieces").type(2);
            dialog.child("m_gap").type(1);
            dialog.child(c.block).type(c.typed);
            ASSERT_EQ(ValueOf(dialog, c.block), c.typed) << "typed as it stands";
            EXPECT_EQ(ApplySilently(dialog), 0);
            EXPECT_EQ(ValueOf(dialog, c.block), c.laid);
            ASSERT_NE(Laid(), nullptr);
            const host::OverstockValues laid = host::ReadOverstockValues(*Laid());
            EXPECT_EQ(laid.*c.field, c.laid);
            EXPECT_EQ(laid.numberOfPieces, 2.0);
        });
        for (tag_t made : host.overstock().overstocks())
            host.model().remove(made);
    }
}

// A solve the host cannot make is reported as the entry's, and the values stay as they were.
TEST_F(Placement, AnIntervalTheHostCannotSolveLeavesTheValues) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        StartFromOnePieceOfWidth(dialog);
        host.failures().emptyNext("RSS_solve_interval_values");
        ExpectStartOffsetOfThreeRefused(*this, dialog, ui);
    });
}

TEST_F(Placement, LockTogglesShowTheirStateAndHoldTheirValueAtTheNextSolve) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        for (const char* lock : kLocks) {
            SCOPED_TRACE(lock);
            hostsim::Dialog toggle = dialog.child(lock);
            for (const bool locked : {true, false}) {
                toggle.toggle(locked);
                EXPECT_EQ(toggle.component().ask_title(), UString(locked ? "Unlock" : "Lock"));
                UString icon;
                EXPECT_TRUE(UI::FW::AskStringProperty(&toggle.component(), "Icon", &icon));
                EXPECT_EQ(icon, UString(locked ? "lock_sc" : "unlocked_sc"));
            }
        }
        // With the distance locked as well, nothing may give way to a new start offset.
        StartFromOnePieceOfWidth(dialog);
        dialog.child("m_distanceLock").toggle(true);
        ExpectStartOffsetOfThreeRefused(*this, dialog, ui);
    });
}

// The first valid values for a path are solved from the offsets as lengths, whatever the blocks
// show: offsets shown in percent are kept when the piece length cannot be held.
TEST_F(Placement, ResettingTheIntervalSolvesWithTheOffsetsAsLengths) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        StartFromOnePieceOfWidth(dialog);
        auto& start = dynamic_cast<UICOMP_on_path_dim&>(dialog.child("m_startOffset").component());
        auto& end = dynamic_cast<UICOMP_on_path_dim&>(dialog.child("m_endOffset").component());
        ui.SetDimensionLocationOption(&start, UICOMP_ON_PATH_PERCENTAGE);
        ui.SetDimensionLocationOption(&end, UICOMP_ON_PATH_PERCENTAGE);
        dialog.child("m_startOffset").type(25);
        dialog.child("m_endOffset").type(10);
        ASSERT_EQ(IntervalValues(dialog, ui), (Values{2.5, 1, 6.5, 0, 2, 1}));
        dialog.child("m_applicationMethod").choose(OverstockUI::PointToPoint);
        // Back in "Interval", the values are solved again for the path: the piece length held
        // first (refused here by the host), then the start offset.
        host.failures().emptyNext("RSS_solve_interval_values");
        const std::size_t mark = Mark();
        dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
        EXPECT_EQ(IntervalValues(dialog, ui), (Values{2.5, 1, 6.5, 0, 2, 1}));
        EXPECT_EQ(start.ask_value(), 25.0);
        EXPECT_EQ(end.ask_value(), 10.0);
        EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
    });
}

// The distance setter has no lower bound (the solver refuses a negative distance), but a negative
// distance never becomes what a later refused one falls back to.
TEST_F(Placement, ANegativeDistanceIsNotRemembered) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        StartFromOnePieceOfWidth(dialog);
        ASSERT_EQ(ValueOf(dialog, "m_distance"), kLength);
        ui.SetDistance(-3, 0);
        EXPECT_EQ(ValueOf(dialog, "m_distance"), -3.0);
        ui.SetDistance(kLength + 1, 0);
        EXPECT_EQ(ValueOf(dialog, "m_distance"), kLength);
        EXPECT_EQ(OverstockUI::s_remembered.distance, kLength);
    });
}

// --- Point to point ---------------------------------------------------------------------------

struct PointCase {
    const char* name;
    double start, end; // set first, in this order
    const char* moved;
    double typed;
    double expectedStart, expectedEnd;
    const char* message;
};

const std::vector<PointCase> kPointCases = {
    {"an end point a width away is taken", 1, 9, "m_endPoint", 3, 1, 3, nullptr},
    {"an end point on the start point goes back", 1, 9, "m_endPoint", 1.125, 1, 9,
     "1525264 Start Point and End Point locations should not be equal."},
    {"an end point closer than the width pushes the start point back", 4, 9, "m_endPoint", 5, 3, 5,
     "1525265 The distance between start and end points (computed piece length) must be greater than the "
     "overstock's minimum width (2.000000)."},
    {"a start point closer than the width pushes the end point on", 1, 6, "m_startPoint", 5, 5, 7,
     "1525265 The distance between start and end points (computed piece length) must be greater than the "
     "overstock's minimum width (2.000000)."},
    {"a start point on the end point goes back", 1, 6, "m_startPoint", 6, 1, 6,
     "1525264 Start Point and End Point locations should not be equal."},
};

TEST_F(Placement, PointToPointKeepsTheMinimumWidthBetweenThePoints) {
    for (const PointCase& c : kPointCases) {
        SCOPED_TRACE(c.name);
        Open(OverstockUI::PointToPoint, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_startPoint").type(c.start);
            dialog.child("m_endPoint").type(c.end);
            ASSERT_EQ(BuilderOf(ui).GetStartPoint()->GetValue(), c.start);
            ASSERT_EQ(BuilderOf(ui).GetEndPoint()->GetValue(), c.end);
            const std::size_t mark = Mark();
            dialog.child(c.moved).type(c.typed);
            EXPECT_EQ(BuilderOf(ui).GetStartPoint()->GetValue(), c.expectedStart);
            EXPECT_EQ(BuilderOf(ui).GetEndPoint()->GetValue(), c.expectedEnd);
            EXPECT_EQ(SaidSince(mark),
                      c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        });
    }
}

TEST_F(Placement, PointToPointOnAPathShorterThanTheWidthRefusesEveryMove) {
    hostsim::Host::reset();
    Lay({{0, 0, 0}, {1.5, 0, 0}});
    Open(OverstockUI::PointToPoint, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        const double start = BuilderOf(ui).GetStartPoint()->GetValue();
        const double end = BuilderOf(ui).GetEndPoint()->GetValue();
        for (const char* moved : {"m_startPoint", "m_endPoint"}) {
            SCOPED_TRACE(moved);
            const std::size_t mark = Mark();
            dialog.child(moved).type(0.75);
            EXPECT_EQ(BuilderOf(ui).GetStartPoint()->GetValue(), start);
            EXPECT_EQ(BuilderOf(ui).GetEndPoint()->GetValue(), end);
            EXPECT_EQ(SaidSince(mark),
                      std::vector<std::string>{
                          "1525287 Cannot create the overstock. Change the overstock's minimum width "
                          "(2.000000) to be smaller than the selected path's length or "
                          "select a longer path."});
        }
    });
}

// An end point given by a model point is where the point projects onto the path; one too close
// to the start point goes back rather than pushing the start point away.
TEST_F(Placement, AThroughPointEndPointIsProjectedAndNeverPushesTheStartPoint) {
    struct Case {
        double pointX;
        double expectedEnd;
        const char* message;
    };
    for (const Case c :
         {Case{7, 7, nullptr},
          Case{2, 9,
               "1525265 The distance between start and end points (computed piece length) must be "
               "greater than the overstock's minimum width (2.000000)."}}) {
        SCOPED_TRACE(c.pointX);
        Open(OverstockUI::PointToPoint, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_startPoint").type(1);
            dialog.child("m_endPoint").type(9);
            auto& end = dynamic_cast<UICOMP_on_path_dim&>(dialog.child("m_endPoint").component());
            ui.SetDimensionLocationOption(&end, UICOMP_ON_PATH_THROUGH_POINT);
            end.SetThroughPoint(host.model().point({c.pointX, 1, 0}));
            const std::size_t mark = Mark();
            dialog.child("m_endPoint").type(0);
            EXPECT_EQ(BuilderOf(ui).GetStartPoint()->GetValue(), 1.0);
            EXPECT_EQ(BuilderOf(ui).GetEndPoint()->GetValue(), c.expectedEnd);
            EXPECT_EQ(SaidSince(mark),
                      c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        });
    }
}

// A dimension that shows percentages of the path is written and reported in percent; the builder
// keeps lengths.
TEST_F(Placement, PercentageDimensionsAreWrittenAndReportedInPercent) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        StartFromOnePieceOfWidth(dialog);
        auto& start = dynamic_cast<UICOMP_on_path_dim&>(dialog.child("m_startOffset").component());
        ui.SetDimensionLocationOption(&start, UICOMP_ON_PATH_PERCENTAGE);
        dialog.child("m_startOffset").type(25);
        EXPECT_EQ(BuilderOf(ui).GetStartOffset()->GetValue(), 2.5);
        EXPECT_EQ(start.ask_value(), 25.0);
        EXPECT_EQ(ValueOf(dialog, "m_distance"), 7.5);
    });
    Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        dialog.child("m_pointDefines").choose(OverstockUI::DefinesMiddle);
        dialog.child("m_definingPoint").type(4);
        auto& defining = dynamic_cast<UICOMP_on_path_dim&>(dialog.child("m_definingPoint").component());
        ui.SetDimensionLocationOption(&defining, UICOMP_ON_PATH_PERCENTAGE);
        const std::size_t mark = Mark();
        dialog.child("m_definingPoint").type(5);
        EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), 4.0);
        EXPECT_EQ(defining.ask_value(), 40.0);
        EXPECT_EQ(SaidSince(mark),
                  std::vector<std::string>{"1525258 Defining Point Location must be greater than or equal "
                                           "to 10.000000, and less than or equal to 90.000000."});
    });
}

// Picking fewer segments shortens the path: values that no longer lie on it are fitted again.
TEST_F(Placement, ShorteningThePathFitsTheValuesToIt) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        dialog.child("m_startOffset").type(1);
        dialog.child("m_endOffset").type(1);
        dialog.child("m_intervalPieceLength").type(3);
        ASSERT_EQ(BuilderOf(ui).GetStartOffset()->GetValue() + ValueOf(dialog, "m_distance") +
                      BuilderOf(ui).GetEndOffset()->GetValue(),
                  kLength);
        dialog.child("m_segmentCollector").child("m_routingObjects").deselect(path.segment(1));
        const double length = BuilderOf(ui).GetPathLength();
        ASSERT_EQ(length, 6.0);
        const Values v = IntervalValues(dialog, ui);
        EXPECT_EQ(v[0] + v[2] + v[1], length);
        EXPECT_LE(v[5] * v[4] + (v[5] - 1) * v[3], v[2] + kTol);
        EXPECT_GE(v[4], kWidth);
        EXPECT_GE(v[5], 1.0);
    });
    Open(OverstockUI::PointToPoint, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        dialog.child("m_startPoint").type(1);
        dialog.child("m_endPoint").type(9);
        dialog.child("m_segmentCollector").child("m_routingObjects").deselect(path.segment(1));
        EXPECT_EQ(BuilderOf(ui).GetStartPoint()->GetValue(), 0.0);
        EXPECT_EQ(BuilderOf(ui).GetEndPoint()->GetValue(), 6.0);
    });
}

// Offsets the shorter path cannot hold: beyond its length they start again from its start; when
// together they leave less than nothing, the distance offered (negative) is refused and the
// values start again as one piece at the path start.
TEST_F(Placement, OffsetsTheShorterPathCannotHoldAreFittedAgain) {
    struct Case {
        const char* name;
        double start, end;
        int dropped; // the segment no longer picked
        Values expected;
    };
    for (const Case& c : {Case{"a start offset beyond the path", 7, 0, 1, {0, 0, 6, 0, 2, 1}},
                          Case{"offsets longer than the path together", 3, 2, 0, {0, 2, 2, 0, 2, 1}}}) {
        SCOPED_TRACE(c.name);
        Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            StartFromOnePieceOfWidth(dialog);
            dialog.child("m_startOffset").type(c.start);
            dialog.child("m_endOffset").type(c.end);
            ASSERT_EQ(IntervalValues(dialog, ui),
                      (Values{c.start, c.end, kLength - c.start - c.end, 0, 2, 1}));
            const std::size_t mark = Mark();
            dialog.child("m_segmentCollector").child("m_routingObjects").deselect(path.segment(c.dropped));
            const double length = BuilderOf(ui).GetPathLength();
            EXPECT_EQ(IntervalValues(dialog, ui), c.expected);
            EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
            // A distance the path cannot hold goes back to the fitted one.
            dialog.child("m_distance").type(12);
            EXPECT_EQ(IntervalValues(dialog, ui), c.expected);
            char range[80];
            std::snprintf(range, sizeof range,
                          "Distance must be greater than 0.000000 and less than or equal to %f.", length);
            EXPECT_EQ(SaidSince(mark), Unsolved(range));
        });
    }
}

// --- Point and length -------------------------------------------------------------------------

double HandleX(hostsim::Dialog& dialog, const char* handle) {
    Math::Point3 at;
    dynamic_cast<RoutingPointHandle&>(dialog.child(handle).component()).AskPosition(&at);
    return at.x;
}

// "Middle": the defining point v between W/2 and L - W/2, the piece p around it.
TEST_F(Placement, AMiddleDefiningPointKeepsItsPieceOnThePath) {
    Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        dialog.child("m_pointDefines").choose(OverstockUI::DefinesMiddle);
        dialog.child("m_pieceLength").type(2);
        dialog.child("m_definingPoint").type(3);
        dialog.child("m_pieceLength").type(6);
        ASSERT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), 3.0);
        ASSERT_EQ(ValueOf(dialog, "m_pieceLength"), 6.0);
        EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), 0.0);
        EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), 6.0);

        std::size_t mark = Mark();
        dialog.child("m_pieceLength").type(8);
        EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), 6.0);
        EXPECT_EQ(SaidSince(mark),
                  std::vector<std::string>{"1525266 Piece Length must be less than or equal to 6.000000."});

        mark = Mark();
        dialog.child("m_pieceLength").type(1.5);
        EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), 6.0);
        EXPECT_EQ(SaidSince(mark),
                  std::vector<std::string>{
                      "1525257 Piece Length must be greater than the overstock's minimum width (2.000000)."});

        mark = Mark();
        dialog.child("m_definingPoint").type(0.5);
        EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), 3.0);
        EXPECT_EQ(SaidSince(mark),
                  std::vector<std::string>{"1525258 Defining Point Location must be greater than or equal "
                                           "to 1.000000, and less than or equal to 9.000000."});

        // Moving the point to 2 leaves room for 4 around it; an accepted entry clears the status
        // line that a refusal may have left.
        std::size_t statusLines = host.messages().status().size();
        dialog.child("m_definingPoint").type(2);
        EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), 4.0);
        EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), 0.0);
        EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), 4.0);
        ASSERT_EQ(host.messages().status().size(), statusLines + 1);
        EXPECT_EQ(host.messages().status().back(), "");
        statusLines = host.messages().status().size();
        dialog.child("m_pieceLength").type(3);
        EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), 0.5);
        EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), 3.5);
        ASSERT_EQ(host.messages().status().size(), statusLines + 1);
        EXPECT_EQ(host.messages().status().back(), "");
    });
}

struct DragCase {
    const char* name;
    int defines;
    double definingPoint, pieceLength;
    const char* handle;
    double droppedX;
    double expectedPiece, expectedStartX, expectedEndX;
};

const std::vector<DragCase> kDrags = {
    {"middle: the end handle sets half the piece", OverstockUI::DefinesMiddle, 5, 2, "m_endPLHandle", 8, 6, 2,
     8},
    {"middle: the start handle sets half the piece", OverstockUI::DefinesMiddle, 5, 2, "m_startPLHandle", 3.5,
     3, 3.5, 6.5},
    {"middle: the end handle before the defining point goes back", OverstockUI::DefinesMiddle, 5, 2,
     "m_endPLHandle", 4, 2, 4, 6},
    {"middle: the end handle beyond the path end goes back", OverstockUI::DefinesMiddle, 5, 2,
     "m_endPLHandle", 12, 2, 4, 6},
    {"start: the end handle sets the piece", OverstockUI::DefinesStart, 3, 2, "m_endPLHandle", 9, 6, 3, 9},
    {"start: the end handle on the path end takes it", OverstockUI::DefinesStart, 3, 2, "m_endPLHandle", 10,
     7, 3, 10},
    {"start: the end handle beyond the path end goes back", OverstockUI::DefinesStart, 3, 2, "m_endPLHandle",
     14, 2, 3, 5},
    // The end handle of a start-defined piece cannot pass the defining point: the piece would
    // flip to its other side.
    {"start: the end handle behind the defining point goes back", OverstockUI::DefinesStart, 5, 2,
     "m_endPLHandle", 2, 2, 5, 7},
    {"start: the end handle within a width of the defining point goes back", OverstockUI::DefinesStart, 5, 3,
     "m_endPLHandle", 6, 3, 5, 8},
    {"end: the start handle sets the piece", OverstockUI::DefinesEnd, 8, 2, "m_startPLHandle", 3, 5, 3, 8},
    {"end: the start handle beyond the defining point goes back", OverstockUI::DefinesEnd, 8, 2,
     "m_startPLHandle", 9, 2, 6, 8},
    {"end: the start handle before the path start goes back", OverstockUI::DefinesEnd, 8, 2,
     "m_startPLHandle", -3, 2, 6, 8},
};

TEST_F(Placement, DraggedPieceHandlesSetThePieceLengthWithinTheirLimits) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.name);
        Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_pointDefines").choose(c.defines);
            dialog.child("m_pieceLength").type(kWidth);
            dialog.child("m_definingPoint").type(c.definingPoint);
            dialog.child("m_pieceLength").type(c.pieceLength);
            const std::size_t mark = Mark();
            EXPECT_TRUE(dialog.child(c.handle).dragHandle({c.droppedX, 1, 0}));
            EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), c.expectedPiece);
            EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), c.definingPoint);
            // The hidden handle of a start- or end-defined piece is kept at its end too.
            EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), c.expectedStartX);
            EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), c.expectedEndX);
            // The limits keep every drag at least a width from the defining point: none is refused
            // with a message.
            EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
        });
    }
}

// A spot wrap fixes the piece length at the part's width: its ends do not move, and a dragged
// handle goes back at once, changing nothing (no temporary overstock is laid to refresh the
// coverable stocks).
TEST_F(Placement, ASpotWrappedPieceKeepsItsEndsWhereverAHandleIsDragged) {
    hostsim::Host::reset();
    hostsim::OverstockPart wrapped = PlainPart();
    wrapped.type = 1;
    wrapped.width = 4;
    Lay({{0, 0, 0}, {6, 0, 0}, {kLength, 0, 0}}, wrapped);
    Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        dialog.child("m_pointDefines").choose(OverstockUI::DefinesMiddle);
        dialog.child("m_definingPoint").type(5);
        dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
        ASSERT_EQ(ValueOf(dialog, "m_pieceLength"), 4.0);
        for (const char* handle : {"m_startPLHandle", "m_endPLHandle"}) {
            SCOPED_TRACE(handle);
            const std::size_t mark = Mark();
            const int laid = host.overstock().temporaryOverstocksMade();
            EXPECT_TRUE(
                dialog.child(handle).dragHandle({std::string(handle) == "m_endPLHandle" ? 8.0 : 2.0, 1, 0}));
            EXPECT_EQ(host.overstock().temporaryOverstocksMade(), laid);
            EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), 4.0);
            EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), 3.0);
            EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), 7.0);
            EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), 5.0);
            EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
        }
    });
}

// A new choice of "Point Defines" pulls the defining point into its new limits.
TEST_F(Placement, PointDefinesPullsTheDefiningPointIntoItsLimits) {
    struct Case {
        int from;
        double definingPoint;
        int to;
        double expected;
    };
    for (const Case& c :
         {Case{OverstockUI::DefinesStart, 0.5, OverstockUI::DefinesEnd, kWidth},
          Case{OverstockUI::DefinesEnd, 9.5, OverstockUI::DefinesMiddle, kLength - kWidth / 2},
          Case{OverstockUI::DefinesStart, 1.5, OverstockUI::DefinesMiddle, 1.5}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.definingPoint << " " << c.to);
        Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_pointDefines").choose(c.from);
            dialog.child("m_pieceLength").type(kWidth);
            dialog.child("m_definingPoint").type(c.definingPoint);
            ASSERT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), c.definingPoint);
            const std::size_t mark = Mark();
            dialog.child("m_pointDefines").choose(c.to);
            EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), c.expected);
            EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), kWidth);
            EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
        });
    }
}

TEST_F(Placement, PointDefinesShowsTheHandlesOfThePieceEndsThatMove) {
    struct Shown {
        int defines;
        bool start, end;
    };
    for (const Shown c :
         {Shown{OverstockUI::DefinesStart, false, true}, Shown{OverstockUI::DefinesMiddle, true, true},
          Shown{OverstockUI::DefinesEnd, true, false}}) {
        SCOPED_TRACE(c.defines);
        Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI&) {
            dialog.child("m_pointDefines").choose(c.defines);
            auto handleShown = [&](const char* handle) {
                auto& block = dynamic_cast<RoutingPointHandle&>(dialog.child(handle).component());
                return block.GetPointHandle()->ask_visibility();
            };
            EXPECT_EQ(handleShown("m_startPLHandle"), c.start);
            EXPECT_EQ(handleShown("m_endPLHandle"), c.end);
        });
    }
}

// --- The start/end switch ----------------------------------------------------------------------

TEST_F(Placement, SwitchingStartAndEndSwapsTheOffsetsAndMirrorsTheDefiningPoint) {
    Open(OverstockUI::PointAndLength, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        dialog.child("m_pieceLength").type(kWidth);
        dialog.child("m_definingPoint").type(3);
        dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
        StartFromOnePieceOfWidth(dialog);
        // One offset longer than half the path: each is checked against the other's new value.
        dialog.child("m_startOffset").type(1);
        dialog.child("m_endOffset").type(7);
        ASSERT_EQ(IntervalValues(dialog, ui), (Values{1, 7, 2, 0, 2, 1}));
        dialog.child("m_switchStartEnd").flip();
        const Routing::OverstockBuilder& builder = BuilderOf(ui);
        EXPECT_EQ(builder.GetStartOffset()->GetValue(), 7.0);
        EXPECT_EQ(builder.GetEndOffset()->GetValue(), 1.0);
        EXPECT_EQ(builder.GetDefiningPoint()->GetValue(), kLength - 3);
        EXPECT_TRUE(builder.IsDirectionReversed());
        for (const char* dimension :
             {"m_startOffset", "m_endOffset", "m_definingPoint", "m_startPoint", "m_endPoint"})
            EXPECT_NE(dynamic_cast<UICOMP_on_path_dim&>(dialog.child(dimension).component()).GetReversed(),
                      std::string(dimension) == "m_endOffset")
                << dimension;
    });
}

// After a switch every position is measured from the path's other end, as the dimensions
// measure: the piece stays where the values put it from the new start, its handles are drawn
// there, the arrow sits at the new start, and the overstock lies on the segment under the piece.
// The piece lies on the first segment (0 to 6) from either end; a stock on each segment tells
// which one the dialog's overstock lies on.
TEST_F(Placement, AfterASwitchPiecesHandlesAndTheArrowAreMeasuredFromTheNewStart) {
    struct Case {
        const char* name;
        int method;
        std::function<void(hostsim::Dialog&)> values;
        double offset; // the piece's start from the new start, as the overstock keeps it
    };
    const std::vector<Case> cases = {
        {"a start-defined piece of 2 at 3", OverstockUI::PointAndLength,
         [](hostsim::Dialog& dialog) {
             dialog.child("m_pieceLength").type(kWidth);
             dialog.child("m_definingPoint").type(3);
         },
         7},
        {"one piece of 2 after an offset of 1", OverstockUI::Interval,
         [](hostsim::Dialog& dialog) {
             StartFromOnePieceOfWidth(dialog);
             dialog.child("m_startOffset").type(1);
             dialog.child("m_endOffset").type(7);
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        SetUp();
        const tag_t first = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(8));
        const tag_t second = host.model().stock({path.segment(1)}, ROUTE_cross_section::Circle(8));
        host.overstock().setSectionCoverFlag(first, true);
        host.overstock().setSectionCoverFlag(second, true);
        Open(c.method, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            c.values(dialog);
            auto listed = [&] {
                std::set<tag_t> rows;
                for (const ROUTE_EASYTL_app::Node& node : ui.GetTreeApp()->Nodes())
                    rows.insert(node.object);
                return rows;
            };
            ASSERT_EQ(listed(), (std::set<tag_t>{pipe, first}));
            dialog.child("m_switchStartEnd").flip();
            EXPECT_EQ(listed(), (std::set<tag_t>{pipe, first}));
            auto& arrow = dynamic_cast<UICOMP_direction&>(dialog.child("m_switchStartEnd").component());
            EXPECT_EQ(arrow.ask_origin(), (Math::Point3{kLength, 0, 0}));
            EXPECT_EQ(arrow.ask_direction(), (Math::Vector3{-1, 0, 0}));
            if (c.method == OverstockUI::PointAndLength) {
                EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), kLength - 3);
                auto& defining =
                    dynamic_cast<UICOMP_on_path_dim&>(dialog.child("m_definingPoint").component());
                EXPECT_EQ(defining.ask_handle_position().x, 3.0);
                EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), 3.0);
                EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), 1.0);
            }
            EXPECT_EQ(ApplySilently(dialog), 0);
            const ROUTE_overstock* laid = Laid();
            ASSERT_NE(laid, nullptr);
            // It lies on segments of its own that follow the ones it covers.
            std::vector<tag_t> followed;
            for (tag_t rider : laid->GetSegments())
                followed.push_back(Routing::SegmentParms::GetFollowCurve(rider));
            EXPECT_EQ(followed, std::vector<tag_t>{path.segment(0)});
            const host::OverstockValues values = host::ReadOverstockValues(*laid);
            EXPECT_EQ(values.start, path.controlPoint(2));
            EXPECT_EQ(values.startOffset, c.offset);
            EXPECT_EQ(values.pieceLength, kWidth);
        });
    }
}

// --- Remembered values ----------------------------------------------------------------------------

// A refused entry falls back to the value last accepted, in any dialog: even in a new dialog on
// another path. The new dialog has no overstock part chosen yet, so that its "Interval" layout
// does not solve the new path's values (which would be remembered) before the user types.
TEST_F(Placement, ARefusedEntryFallsBackToWhatAnEarlierDialogAccepted) {
    struct Case {
        const char* block;
        double typed;
        std::optional<double> expected; // none: the value shown before
        std::string message;
    };
    for (const Case& c :
         {Case{"m_gap", -4, 1.5, "Gap must be greater than 0.000000 and less than 8.000000."},
          Case{"m_numberOfPieces", 0.5, 2, "Number of Pieces must be greater than or equal to 1."},
          Case{"m_distance", 9, std::nullopt,
               "Distance must be greater than 0.000000 and less than or equal to 8.000000."}}) {
        SCOPED_TRACE(c.block);
        hostsim::Host::reset();
        SetUp();
        Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI&) {
            StartFromOnePieceOfWidth(dialog);
            dialog.child("m_gap").type(1.5);
            dialog.child("m_numberOfPieces").type(2);
        });
        hostsim::Host::reset();
        host.model().setLengthTolerance(kTol);
        path = host.model().linearPath({{0, 0, 0}, {0, 8, 0}});
        picked = {path.segment(0)};
        Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI&) {
            const double before = ValueOf(dialog, c.block);
            const std::size_t mark = Mark();
            dialog.child(c.block).type(c.typed);
            EXPECT_EQ(ValueOf(dialog, c.block), c.expected.value_or(before));
            EXPECT_EQ(SaidSince(mark), Unsolved(c.message));
        });
    }
}

// Apply refuses what cannot be laid, in an error box, and commits nothing.
TEST_F(Placement, ApplyRefusesPlacementValuesThatCannotBeLaid) {
    struct Case {
        const char* name;
        int method;
        hostsim::OverstockPart part;
        std::function<void(hostsim::Dialog&, OverstockUI&)> steps;
        const char* refusal;
    };
    auto part = [](int type, double width, double minWidth) {
        hostsim::OverstockPart p = PlainPart();
        p.type = type;
        p.width = width;
        p.minWidth = minWidth;
        return p;
    };
    const std::vector<Case> cases = {
        {"an interval the host cannot solve", OverstockUI::Interval, PlainPart(),
         [&](hostsim::Dialog& dialog, OverstockUI&) {
             StartFromOnePieceOfWidth(dialog);
             host.failures().emptyNext("RSS_solve_interval_values");
         },
         "Must define a valid set of interval values to assign overstock"},
        // A part narrower than twice the tolerance: the piece is as short.
        {"a piece shorter than twice the tolerance", OverstockUI::PointAndLength, part(0, 4, 0.375),
         [](hostsim::Dialog& dialog, OverstockUI&) { ASSERT_EQ(ValueOf(dialog, "m_pieceLength"), 0.375); },
         "Must define a valid defining point and non-zero length to assign overstock"},
        // A spot wrap's piece is as long as the part is wide, whatever the path.
        {"a spot-wrapped piece longer than the path", OverstockUI::PointAndLength, part(1, 12, kWidth),
         [](hostsim::Dialog& dialog, OverstockUI&) {
             dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
             ASSERT_EQ(ValueOf(dialog, "m_pieceLength"), 12.0);
         },
         "Piece length should not be greater than the path length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Lay({{0, 0, 0}, {6, 0, 0}, {kLength, 0, 0}}, c.part);
        Open(c.method, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            c.steps(dialog, ui);
            const std::size_t mark = Mark();
            EXPECT_EQ(dialog.apply(), 1);
            EXPECT_EQ(SaidSince(mark),
                      std::vector<std::string>{std::string("error Overstock: ") + c.refusal});
        });
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
        EXPECT_TRUE(host.overstock().overstocks().empty());
    }
}

// --- The handle block ---------------------------------------------------------------------------

TEST(RoutingPointHandleBlock, MakesItsHandleAtTheOriginShownOnlyWithAnInitObject) {
    for (const bool withInitObject : {true, false}) {
        SCOPED_TRACE(withInitObject);
        hostsim::Host host;
        auto* block =
            dynamic_cast<RoutingPointHandle*>(OM::CreateObjectByName("Velt::RoutingUI::RoutingPointHandle"));
        ASSERT_NE(block, nullptr);
        int initObject = 0;
        block->init(withInitObject ? &initObject : nullptr);
        UIFW_point_handle* handle = block->GetPointHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->ask_shape(), 4);
        EXPECT_EQ(handle->ask_owner(), block);
        EXPECT_EQ(handle->ask_visibility(), withInitObject);
        UIFW_n_values_observer* observer = block->GetPointHandleObserver();
        ASSERT_NE(observer, nullptr);
        EXPECT_EQ(handle->ask_values_observer(), observer);
        ASSERT_NE(handle->ask_interpreter(), nullptr);
        EXPECT_EQ(handle->ask_interpreter()->ask_observer(), observer);
        ASSERT_EQ(observer->ask_count(), 3);
        const char* names[3] = {"OriginX", "OriginY", "OriginZ"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(observer->ask_observer(i)->ask_name(), names[i]);
            EXPECT_EQ(observer->ask_observer(i)->ask_value(), 0.0);
        }
        EXPECT_EQ(observer->ask_last_event(), withInitObject ? 2 : 0);

        const int redraws = host::geom().geometryUpdates[handle->ask_display_id()];
        block->SetPosition({1, 2, 3});
        Math::Point3 at;
        block->AskPosition(&at);
        EXPECT_EQ(at, (Math::Point3{1, 2, 3}));
        EXPECT_EQ(host::geom().geometryUpdates[handle->ask_display_id()], redraws + 1);
        block->SetVisible(!withInitObject);
        EXPECT_EQ(handle->ask_visibility(), !withInitObject);
        EXPECT_EQ(block->AskHandleIdentifier(), handle->ask_display_id());
        host.framework().end(block);
    }
}

} // namespace
