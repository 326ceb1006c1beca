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
#include "routing/OverstockBuilder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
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

struct Placement : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path;
    std::set<tag_t> picked;

    void SetUp() override { Lay({{0, 0, 0}, {6, 0, 0}, {kLength, 0, 0}}); }

    // A path with stock on it and a plain overstock part (no spot wrap) that the stock block
    // offers as the preferred overstock.
    void Lay(const std::vector<Math::Point3>& points) {
        host.model().setLengthTolerance(kTol);
        path = host.model().linearPath(points);
        host.model().stock(path.segments);
        hostsim::OverstockPart part;
        part.type = 0;
        part.minWidth = kWidth;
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

    // What the user was shown from the mark on.
    std::size_t Mark() { return host.messages().shown().size(); }
    std::vector<std::string> ShownSince(std::size_t mark) {
        const std::vector<std::string> all = host.messages().shown();
        return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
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

struct IntervalCase {
    const char* name;
    int index; // the value typed
    double typed;
    Values expected;
    std::string message; // empty: none
};

const std::vector<IntervalCase> kIntervalCases = {
    {"a start offset that leaves room for the piece", 0, 3, {3, 0, 7, 0, 2, 1}, ""},
    {"a start offset that leaves no room goes back", 0, 9, kOnePiece,
     "Start offset must be greater than or equal to 0.000000 and less than 10.000000." + kTryLocking},
    {"an end offset that leaves room", 1, 8, {0, 8, 2, 0, 2, 1}, ""},
    {"an end offset beyond the path goes back", 1, 10.5, kOnePiece,
     "End offset must be greater than or equal to 0.000000 and less than 10.000000." + kTryLocking},
    {"a distance other than the path's goes back", 2, 12, kOnePiece,
     "Distance must be greater than 0.000000 and less than or equal to 10.000000." + kTryLocking},
    {"a negative distance goes back", 2, -3, kOnePiece,
     "Distance must be greater than 0.000000 and less than or equal to 10.000000." + kTryLocking},
    {"a negative gap goes back", 3, -1, kOnePiece,
     "Gap must be greater than 0.000000 and less than 10.000000." + kTryLocking},
    {"a piece length below twice the tolerance is refused unsolved", 4, 0.4, kOnePiece,
     "Piece Length must be greater than 2.000000 and less than or equal to 10.000000." + kTryLocking},
    {"a piece length longer than the path goes back", 4, 11, kOnePiece,
     "Piece Length must be greater than 2.000000 and less than or equal to 10.000000." + kTryLocking},
    {"2.7 pieces are 2", 5, 2.7, {0, 0, 10, 0, 2, 2}, ""},
    {"six pieces of 2 do not fit", 5, 6, kOnePiece,
     "Number of Pieces must be greater than or equal to 1." + kTryLocking},
};

TEST_F(Placement, IntervalEntriesAreSolvedOrGoBackWithTheirText) {
    for (const IntervalCase& c : kIntervalCases) {
        SCOPED_TRACE(c.name);
        Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            StartFromOnePieceOfWidth(dialog);
            ASSERT_EQ(IntervalValues(dialog, ui), kOnePiece);
            const std::size_t mark = Mark();
            dialog.child(kValueBlocks[static_cast<std::size_t>(c.index)]).type(c.typed);
            EXPECT_EQ(IntervalValues(dialog, ui), c.expected);
            EXPECT_EQ(ShownSince(mark),
                      c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        });
    }
}

// A solve the host cannot make is reported as the entry's, and the values stay as they were.
TEST_F(Placement, AnIntervalTheHostCannotSolveLeavesTheValues) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        StartFromOnePieceOfWidth(dialog);
        host.failures().emptyNext("RSS_solve_interval_values");
        const std::size_t mark = Mark();
        dialog.child("m_startOffset").type(3);
        EXPECT_EQ(IntervalValues(dialog, ui), kOnePiece);
        EXPECT_EQ(ShownSince(mark),
                  std::vector<std::string>{
                      "Start offset must be greater than or equal to 0.000000 and less than 10.000000." +
                      kTryLocking});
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
        const std::size_t mark = Mark();
        dialog.child("m_startOffset").type(3);
        EXPECT_EQ(IntervalValues(dialog, ui), kOnePiece);
        EXPECT_EQ(ShownSince(mark).size(), 1u);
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
     "Start Point and End Point locations should not be equal."},
    {"an end point closer than the width pushes the start point back", 4, 9, "m_endPoint", 5, 3, 5,
     "The distance between start and end points (computed piece length) must be greater than the "
     "overstock's minimum width (2.000000)."},
    {"a start point closer than the width pushes the end point on", 1, 6, "m_startPoint", 5, 5, 7,
     "The distance between start and end points (computed piece length) must be greater than the "
     "overstock's minimum width (2.000000)."},
    {"a start point on the end point goes back", 1, 6, "m_startPoint", 6, 1, 6,
     "Start Point and End Point locations should not be equal."},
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
            EXPECT_EQ(ShownSince(mark),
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
            EXPECT_EQ(
                ShownSince(mark),
                std::vector<std::string>{"Cannot create the overstock. Change the overstock's minimum width "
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
               "The distance between start and end points (computed piece length) must be greater "
               "than the overstock's minimum width (2.000000)."}}) {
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
            EXPECT_EQ(ShownSince(mark),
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
        EXPECT_EQ(ShownSince(mark),
                  std::vector<std::string>{"Defining Point Location must be greater than or equal "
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
        EXPECT_EQ(ShownSince(mark),
                  std::vector<std::string>{"Piece Length must be less than or equal to 6.000000."});

        mark = Mark();
        dialog.child("m_pieceLength").type(1.5);
        EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), 6.0);
        EXPECT_EQ(ShownSince(mark),
                  std::vector<std::string>{
                      "Piece Length must be greater than the overstock's minimum width (2.000000)."});

        mark = Mark();
        dialog.child("m_definingPoint").type(0.5);
        EXPECT_EQ(BuilderOf(ui).GetDefiningPoint()->GetValue(), 3.0);
        EXPECT_EQ(ShownSince(mark),
                  std::vector<std::string>{"Defining Point Location must be greater than or equal "
                                           "to 1.000000, and less than or equal to 9.000000."});

        // Moving the point to 2 leaves room for 4 around it.
        dialog.child("m_definingPoint").type(2);
        EXPECT_EQ(ValueOf(dialog, "m_pieceLength"), 4.0);
        EXPECT_EQ(HandleX(dialog, "m_startPLHandle"), 0.0);
        EXPECT_EQ(HandleX(dialog, "m_endPLHandle"), 4.0);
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
    {"start: the end handle sets the piece", OverstockUI::DefinesStart, 3, 2, "m_endPLHandle", 9, 6, 3, 9},
    {"start: the end handle off the path lands on its end", OverstockUI::DefinesStart, 3, 2, "m_endPLHandle",
     14, 7, 3, 10},
    // The end handle of a start-defined piece cannot pass the defining point: the piece would
    // flip to its other side.
    {"start: the end handle behind the defining point goes back", OverstockUI::DefinesStart, 5, 2,
     "m_endPLHandle", 2, 2, 5, 7},
    {"start: the end handle within a width of the defining point goes back", OverstockUI::DefinesStart, 5, 3,
     "m_endPLHandle", 6, 3, 5, 8},
    {"end: the start handle sets the piece", OverstockUI::DefinesEnd, 8, 2, "m_startPLHandle", 3, 5, 3, 8},
    {"end: the start handle beyond the defining point goes back", OverstockUI::DefinesEnd, 8, 2,
     "m_startPLHandle", 9, 2, 6, 8},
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
            EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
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

// --- Remembered values ----------------------------------------------------------------------------

TEST_F(Placement, ARefusedEntryFallsBackToWhatAnEarlierDialogAccepted) {
    Open(OverstockUI::Interval, [&](hostsim::Dialog& dialog, OverstockUI&) {
        StartFromOnePieceOfWidth(dialog);
        dialog.child("m_gap").type(1.5);
        dialog.child("m_numberOfPieces").type(2);
    });
    hostsim::Host::reset();
    Lay({{0, 0, 0}, {0, 8, 0}});
    // Not in "Interval": its layout solves the new path's values, and every solve is remembered.
    Open(OverstockUI::EntireSegments, [&](hostsim::Dialog& dialog, OverstockUI&) {
        // A setter given a value out of its range writes the remembered one.
        OverstockUI& ui = dynamic_cast<OverstockUI&>(dialog.component());
        ui.SetGap(-4, 0);
        EXPECT_EQ(ValueOf(dialog, "m_gap"), 1.5);
        ui.SetNumberOfPieces(0.5, 0);
        EXPECT_EQ(ValueOf(dialog, "m_numberOfPieces"), 2.0);
        ui.SetDistance(9, 0);
        EXPECT_EQ(ValueOf(dialog, "m_distance"), OverstockUI::s_remembered.distance);
        EXPECT_LE(OverstockUI::s_remembered.distance, 8.0);
    });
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
