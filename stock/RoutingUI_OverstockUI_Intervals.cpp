// Where the overstock lies along the picked path for the methods other than "Entire Segments":
// the six interval values solved together by the host, the two points of "Point to Point", and
// the defining point, "Point Defines" and piece length of "Point and Length" with the two
// handles at the piece's ends; the start/end switch. Every value is a length along the path.
#include "RoutingUI_OverstockUI.hpp"

#include "RoutingUI_RoutingPointHandle.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Geometry.hpp"
#include "routing/CurveSegments.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

#include <array>
#include <cmath>

namespace Velt::RoutingUI {

namespace {

// Bounds the text ReportError builds on the stack, after translation and with the numbers filled
// in. The untranslated formats in this file take less than half of it.
constexpr int kMessageSize = 512;

// Sizes the arrays that run in IntervalIndex order. The parameters of GatherIntervalValues spell
// the same count as a literal 6, so a change here has to be made there as well.
constexpr int kIntervalValues = 6;

// This order is shared by kUnsolvedTexts, the values, limits and locks given to the solver, the
// toggle table in GatherIntervalValues and the remembered table in SolveIntervalValues. Moving one
// entry without the others pairs a value with another value's lock, fallback or message.
enum IntervalIndex { StartOffset = 0, EndOffset = 1, Distance = 2, Gap = 3, PieceLength = 4, Pieces = 5 };

// What a value of each index that cannot be solved is reported with; the numbers are its range,
// [W, L] for the piece length (W the overstock's minimum width), [0, L] for the others.
constexpr std::array<const char*, kIntervalValues> kUnsolvedTexts = {
    "Start offset must be greater than or equal to %f and less than %f.\nIn addition the value may be "
    "invalid because it violates constraints set by\nother variables. Try locking or unlocking and "
    "modifying other variables.",
    "End offset must be greater than or equal to %f and less than %f.\nIn addition the value may be invalid "
    "because it violates constraints set by\nother variables. Try locking or unlocking and modifying other "
    "variables.",
    "Distance must be greater than %f and less than or equal to %f.\nIn addition the value may be invalid "
    "because it violates constraints set by\nother variables. Try locking or unlocking and modifying other "
    "variables.",
    "Gap must be greater than %f and less than %f.\nIn addition the value may be invalid because it "
    "violates constraints set by\nother variables. Try locking or unlocking and modifying other variables.",
    "Piece Length must be greater than %f and less than or equal to %f.\nIn addition the value may be "
    "invalid because it violates constraints set by\nother variables. Try locking or unlocking and "
    "modifying other variables.",
    "Number of Pieces must be greater than or equal to 1.\nIn addition the value may be invalid because it "
    "violates constraints set by\nother variables. Try locking or unlocking and modifying other variables.",
};

// The formats below go to a printf-style call, so the count and type of the numbers given to
// ReportError must match their %f conversions: one double for each. A translation has to keep the
// same conversions in the same order.
constexpr const char* kPieceBelowWidth =
    "Piece Length must be greater than the overstock's minimum width (%f).";
constexpr const char* kPieceBeyondLimit = "Piece Length must be less than or equal to %f.";
constexpr const char* kDefiningPointOutside =
    "Defining Point Location must be greater than or equal to %f, and less than or equal to %f.";
constexpr const char* kWidthBeyondPath =
    "Cannot create the overstock. Change the overstock's minimum width (%f) to be smaller than the selected "
    "path's length or select a longer path.";
constexpr const char* kPointsEqual = "Start Point and End Point locations should not be equal.";
constexpr const char* kPointsTooClose =
    "The distance between start and end points (computed piece length) must "
    "be greater than the overstock's minimum width (%f).";

// A framework error with a host routing code; the text goes through translation, then takes the
// numbers.
template <class... Numbers>
void ReportError(UICOMP* block, int code, const char* format, Numbers... numbers) {
    char text[kMessageSize];
    // A text without numbers is printed through "%s", so that a percent sign in its translation
    // comes out as a character instead of being read as a conversion with no argument behind it.
    if constexpr (sizeof...(Numbers) == 0)
        STR_snprintf(text, kMessageSize, "%s", nat110(format));
    else
        STR_snprintf(text, kMessageSize, nat110(format), numbers...);
    UIFW::error(block, code, UString(text), true);
}

// Called once a defining point or a typed piece length has passed its checks; the refusing
// branches go through ReportError instead.
void ClearStatusLine() { mtStatusAreaImmediate(""); }

bool InThroughPointMode(const UICOMP_on_path_dim* dimension) {
    return dimension->GetLocationOption() == UICOMP_ON_PATH_THROUGH_POINT;
}

// The on-path dimensions' builders always answer lengths, whatever the blocks show.
double StartOffsetOf(Routing::OverstockBuilder* builder) { return builder->GetStartOffset()->GetValue(); }
double EndOffsetOf(Routing::OverstockBuilder* builder) { return builder->GetEndOffset()->GetValue(); }
double StartPointOf(Routing::OverstockBuilder* builder) { return builder->GetStartPoint()->GetValue(); }
double EndPointOf(Routing::OverstockBuilder* builder) { return builder->GetEndPoint()->GetValue(); }
double DefiningPointOf(Routing::OverstockBuilder* builder) { return builder->GetDefiningPoint()->GetValue(); }

// A length written into an on-path dimension that shows percentages of the path is given as one.
double AsShown(const UICOMP_on_path_dim* dimension, double value, double pathLength) {
    // The tolerance test keeps a path of practically no length from becoming the divisor; the
    // length is then written unchanged. Otherwise 50 on a path of 200 is written as 25.
    if (dimension->GetLocationOption() == UICOMP_ON_PATH_PERCENTAGE && pathLength > EQ_ask_length_tolerance())
        return value * 100.0 / pathLength;
    return value;
}

// Remembers the length and writes it into the on-path dimension.
void RememberAndWrite(UICOMP_on_path_dim* dimension, double& remembered, double value, double pathLength,
                      int event) {
    // What is remembered stays a length even if the block shows percentages: 50 on a path of 200
    // is remembered as 50 and written as 25. The range checks can therefore compare remembered
    // values with path lengths directly.
    remembered = value;
    dimension->set_value(AsShown(dimension, value, pathLength), event);
}

// An accepted value becomes the remembered one; a refused one is replaced by it.
double AcceptedOrRemembered(bool accepted, double value, double& remembered) {
    // Both outcomes return the remembered value, because an accepted value has just been copied
    // into it.
    if (accepted)
        remembered = value;
    return remembered;
}

// A through-point dimension's builder measures to its point; a dimension in another mode keeps
// no point, in the block or in the builder.
void HandThroughPointToBuilder(UICOMP_on_path_dim* dimension) {
    // The binding may be null, in which case the block's own point is still cleared but nothing is
    // handed on.
    UI::FW::IOnPathBinding* binding = dimension->ask_binding();
    if (!InThroughPointMode(dimension)) {
        dimension->SetThroughPoint(NULL_TAG);
        if (binding)
            binding->ClearThroughPoint();
        return;
    }
    Math::Point3 position;
    // The position is passed on only if the point's coordinates could be read (result 0). On
    // failure the builder keeps what it had instead of receiving an unset position.
    if (binding && ES_ask_coordinates_of_point(dimension->GetThroughPoint(), &position) == 0)
        binding->SetThroughPoint(position);
}

// The point at a distance along the first path.
Math::Point3 PointAlongPath(const Routing::PathDef& path, double distance, double length) {
    Math::Point3 position;
    // The path position is asked by a fraction of the length: 50 along a path of 200 is parameter
    // 0.25. A path of zero length gives parameter 0 instead of a division by zero.
    ROUTE_compute_path_pos_by_parm_p(&path, length > 0 ? distance / length : 0.0, &position);
    return position;
}

} // namespace

// The last accepted lengths and count, to which the setters return when they refuse a value. It is
// static, so it is shared by all objects of the class and not tied to one dialog.
OverstockUI::RememberedValues OverstockUI::s_remembered;

// --- Range-checked setters ----------------------------------------------------------------------

void OverstockUI::SetStartOffset(double value, int event) {
    const double tol = LengthTolerance();
    // The two offsets together may not exceed the path. With a path of 100 and a remembered end
    // offset of 30, a start of 70 passes, while 75 is refused and the remembered start is written
    // again. The check reads the remembered end offset and not the block, so a caller that changes
    // both offsets must update the remembered one first.
    const bool accepted = value >= -tol && value <= PathLength() - s_remembered.endOffset + tol;
    SetStartOffsetValue(accepted ? value : s_remembered.startOffset, event);
}

// Writes and remembers without a range check, for values already checked or for a reset that must
// not depend on the other offset.
void OverstockUI::SetStartOffsetValue(double value, int event) {
    RememberAndWrite(m_startOffset, s_remembered.startOffset, value, PathLength(), event);
}

void OverstockUI::SetEndOffset(double value, int event) {
    const double tol = LengthTolerance();
    // Mirror of the start offset's check, against the remembered start offset. Where both are set
    // in a row, start first, this sees the start that was just written.
    const bool accepted = value >= -tol && value <= PathLength() - s_remembered.startOffset + tol;
    SetEndOffsetValue(accepted ? value : s_remembered.endOffset, event);
}

void OverstockUI::SetEndOffsetValue(double value, int event) {
    RememberAndWrite(m_endOffset, s_remembered.endOffset, value, PathLength(), event);
}

void OverstockUI::SetDistance(double value, int event) {
    const double tol = LengthTolerance();
    // The setter has no lower bound: the solver refuses a negative distance. But such a value
    // must never become what later refusals fall back to.
    if (value > PathLength() + tol)
        value = s_remembered.distance;
    else if (value >= -tol)
        s_remembered.distance = value;
    // With a path of 100 and 40 remembered, 120 is written as 40, 60 is written and remembered,
    // and -5 is written but not remembered. The distance block takes the length as it is, without
    // the percentage conversion of the on-path dimensions.
    m_distance->set_value(value, event);
}

void OverstockUI::SetGap(double value, int event) {
    // Only the lower bound is checked here; whether the gap fits between the pieces is left to the
    // solver.
    m_gap->set_value(AcceptedOrRemembered(value >= -LengthTolerance(), value, s_remembered.gap), event);
}

void OverstockUI::SetIntervalPieceLength(double value, int event) {
    const double tol = LengthTolerance();
    const double width = MinimumWidth();
    if (value >= width - tol) {
        s_remembered.intervalPieceLength = value;
    } else {
        const double remembered = s_remembered.intervalPieceLength;
        // The remembered length is tested as well, since the minimum width or the path may have
        // changed after it was accepted. If 15 was remembered and the width is now 20, a refused 5
        // becomes 20, and 20 is remembered from then on.
        if (remembered >= width - tol && remembered <= PathLength() + tol) {
            value = remembered;
        } else {
            value = width;
            s_remembered.intervalPieceLength = width;
        }
    }
    m_intervalPieceLength->set_value(value, event);
}

void OverstockUI::SetNumberOfPieces(double value, int event) {
    // The count must be at least 1 within the tolerance. A fraction is not rounded here: a typed
    // count is rounded down in UpdateIntervalChild before it is solved.
    m_numberOfPieces->set_value(
        AcceptedOrRemembered(value >= 1.0 - LengthTolerance(), value, s_remembered.numberOfPieces), event);
}

void OverstockUI::SetStartPoint(double value, int event) {
    const double tol = LengthTolerance();
    // Checks against the path alone. The distance to the end point is the concern of
    // ValidatePointToPoint.
    const bool accepted = value >= -tol && value <= PathLength() + tol;
    SetStartPointValue(accepted ? value : s_remembered.startPoint, event);
}

void OverstockUI::SetStartPointValue(double value, int event) {
    RememberAndWrite(m_startPoint, s_remembered.startPoint, value, PathLength(), event);
}

void OverstockUI::SetEndPoint(double value, int event) {
    const double tol = LengthTolerance();
    // The lower limit is the minimum width and not 0: with a width of 10, an end point at 6 is
    // refused and the remembered one is written back.
    const bool accepted = value >= MinimumWidth() - tol && value <= PathLength() + tol;
    SetEndPointValue(accepted ? value : s_remembered.endPoint, event);
}

void OverstockUI::SetEndPointValue(double value, int event) {
    RememberAndWrite(m_endPoint, s_remembered.endPoint, value, PathLength(), event);
}

void OverstockUI::SetDefiningPoint(double value, int event) {
    const double tol = LengthTolerance();
    const double length = PathLength();
    const double width = MinimumWidth();
    // Which end of the piece the point stands for decides its range, so that a piece of minimum
    // width W still fits on the path. With a path of 100 and W of 10 the point may lie in 0 to 90
    // as start, 5 to 95 as middle and 10 to 100 as end.
    const int defines = GetRoutingBuilder()->GetPointDefines();
    bool accepted = true;
    switch (defines) {
    case DefinesStart:
        accepted = value >= -tol && value <= length - width + tol;
        break;
    case DefinesMiddle:
        accepted = value >= width / 2 - tol && value <= length - width / 2 + tol;
        break;
    case DefinesEnd:
        accepted = value >= width - tol && value <= length + tol;
        break;
    default:
        break;
    }
    // A refused point leaves the piece length untouched, as the remembered point is simply written
    // back.
    if (!accepted) {
        SetDefiningPointValue(s_remembered.definingPoint, event);
        return;
    }
    SetDefiningPointValue(value, event);
    // The piece keeps within the path around the accepted point.
    const double piece = m_pieceLength->ask_value();
    // Read from the remembered value that SetDefiningPointValue has just stored, which is a length
    // even when the block shows a percentage.
    const double v = s_remembered.definingPoint;
    switch (defines) {
    case DefinesStart:
        // On a path of 100, a point at 80 with a piece of 30 would end at 110, so the piece is cut
        // to 20.
        if (v + piece > length + tol)
            SetPieceLength(length - v, 0);
        break;
    case DefinesMiddle:
        // The piece reaches half its length to both sides, so the nearer path end limits it. On a
        // path of 100 a piece of 50 is cut to 40 around a point at 80, and to 30 around a point at
        // 15.
        if (v + piece / 2 > length + tol)
            SetPieceLength(2 * (length - v), 0);
        else if (v - piece / 2 < -tol)
            SetPieceLength(2 * v, 0);
        break;
    case DefinesEnd:
        // The piece runs back from the point, so it can be no longer than the point's own distance
        // from the path's start.
        if (v - piece < -tol)
            SetPieceLength(v, 0);
        break;
    default:
        break;
    }
}

// Unchecked write, used by SetDefiningPoint for the accepted value as well as for the fallback.
void OverstockUI::SetDefiningPointValue(double value, int event) {
    RememberAndWrite(m_definingPoint, s_remembered.definingPoint, value, PathLength(), event);
}

void OverstockUI::SetPieceLength(double value, int event) {
    // Only the minimum width is enforced here. The upper limit depends on the defining point and
    // is kept by SetDefiningPoint, ClampPieceLengthToPath and OnPieceLengthTyped. The remembered
    // length is separate from that of the interval method's piece.
    m_pieceLength->set_value(
        AcceptedOrRemembered(value >= MinimumWidth() - LengthTolerance(), value, s_remembered.pieceLength),
        event);
}

// --- Interval values ----------------------------------------------------------------------------

void OverstockUI::GatherIntervalValues(double values[6], double limits[6], bool locks[6]) {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // The offsets come from the builder because their blocks may show percentages; the other four
    // values are read from their blocks directly.
    values[StartOffset] = StartOffsetOf(builder);
    values[EndOffset] = EndOffsetOf(builder);
    values[Distance] = m_distance->ask_value();
    values[Gap] = m_gap->ask_value();
    values[PieceLength] = m_intervalPieceLength->ask_value();
    values[Pieces] = m_numberOfPieces->ask_value();
    const UICOMP_toggle* toggles[kIntervalValues] = {m_startOffsetLock, m_endOffsetLock,
                                                     m_distanceLock,    m_gapLock,
                                                     m_pieceLengthLock, m_numberOfPiecesLock};
    for (int i = 0; i < kIntervalValues; ++i) {
        locks[i] = toggles[i]->ask_value();
        limits[i] = 0.0;
    }
    // The lower bounds handed to the solver are the ones the setters keep: the minimum width for
    // the piece length, 1 for the count and 0 for the rest.
    limits[PieceLength] = MinimumWidth();
    limits[Pieces] = 1.0;
}

bool OverstockUI::SolveIntervalValues(int index, double value) {
    // An index outside the six values is answered with false before any array is touched, and
    // nothing is written.
    if (index < 0 || index >= kIntervalValues)
        return false;
    double values[kIntervalValues];
    double limits[kIntervalValues];
    bool locks[kIntervalValues];
    GatherIntervalValues(values, limits, locks);
    values[index] = value;
    locks[index] = true; // the value the user edited is held
    // The solver works on the arrays in place: the values written to the blocks below are taken
    // from the same array that was passed in.
    const bool solved = RSS_solve_interval_values(PathLength(), values, limits, locks);
    if (!solved) {
        const double remembered[kIntervalValues] = {
            s_remembered.startOffset, s_remembered.endOffset,           s_remembered.distance,
            s_remembered.gap,         s_remembered.intervalPieceLength, s_remembered.numberOfPieces};
        // Only the edited value goes back to its remembered one. The other five are written from
        // the array as it stands after the call.
        values[index] = remembered[index];
    } else {
        // The start offset's range check reads the remembered end offset: a solve that moves
        // the start past the end offset it replaces is checked against the solved one.
        s_remembered.endOffset = values[EndOffset];
    }
    // The start goes first, checked against the solved end offset stored above; the end is then
    // checked against the new start. On a path of 100, going from offsets 10 and 60 to 50 and 20
    // would fail against the old end, as 50 is more than 100 - 60. The setters apply on failure
    // too, so the blocks are rewritten in both cases.
    SetStartOffset(values[StartOffset], 0);
    SetEndOffset(values[EndOffset], 0);
    SetDistance(values[Distance], 0);
    SetGap(values[Gap], 0);
    SetIntervalPieceLength(values[PieceLength], 0);
    SetNumberOfPieces(values[Pieces], 0);
    return solved;
}

void OverstockUI::ApplyIntervalValue(int index, double value) {
    if (index < 0 || index >= kIntervalValues)
        return;
    const double tol = LengthTolerance();
    // A piece length below about twice the tolerance is refused without asking the solver. Nothing
    // is written to the blocks in that case, so the caller has to restore the piece length, as
    // UpdateIntervalChild does.
    const bool tooShort = index == PieceLength && value < 2 * tol - kMargin;
    if (!tooShort && SolveIntervalValues(index, value))
        return;
    const double length = PathLength();
    // The text for the count has no conversions, so it is reported without numbers. The others
    // take two: the lower limit, which is the minimum width for a piece length and 0 otherwise,
    // and the path length.
    if (index == Pieces)
        ReportError(this, ROUTE_ERR_INTERVAL_NOT_SOLVED, kUnsolvedTexts[index]);
    else
        ReportError(this, ROUTE_ERR_INTERVAL_NOT_SOLVED, kUnsolvedTexts[index],
                    index == PieceLength ? MinimumWidth() : 0.0, length);
}

void OverstockUI::FitIntervalToPath() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const double length = PathLength();
    const double start = StartOffsetOf(builder);
    const double end = EndOffsetOf(builder);
    // An offset longer than the whole path makes both zero. The unchecked setters are needed here:
    // with a remembered end offset of 120 on a path of 100, the checked setter would refuse even a
    // start of 0, since 0 is more than 100 - 120.
    if (length < start || length < end) {
        SetStartOffsetValue(0, 0);
        SetEndOffsetValue(0, 0);
        return;
    }
    const double piece = m_intervalPieceLength->ask_value();
    const double pieces = m_numberOfPieces->ask_value();
    const double gap = m_gap->ask_value();
    // The layout needs both offsets, the pieces, and one gap fewer than there are pieces. Three
    // pieces of 20 with gaps of 5 and offsets of 10 and 10 need 60 + 10 + 20 = 90, which fits a
    // path of 100 but not one of 80.
    if (length >= gap * (pieces - 1) + pieces * piece + end + start)
        return;
    // What the offsets leave free: 60 on a path of 80 with offsets of 10 and 10.
    const double rest = length - start - end;
    bool solved = false;
    if (length < m_distance->ask_value()) {
        SetDistance(rest, 0);
        solved = SolveIntervalValues(Distance, rest);
    }
    if (length < piece) {
        SetIntervalPieceLength(rest, 0);
        solved = SolveIntervalValues(PieceLength, rest);
    }
    // The attempts stop at the first one that solves: no gap, a single piece, the distance filling
    // the free length, and last the minimum width. A failed attempt has also rewritten the blocks,
    // so the next one starts from those values. No error is shown, as the attempts bypass
    // ApplyIntervalValue.
    if (!solved)
        solved = SolveIntervalValues(Gap, 0) || SolveIntervalValues(Pieces, 1) ||
                 SolveIntervalValues(Distance, rest) || SolveIntervalValues(PieceLength, MinimumWidth());
}

void OverstockUI::ResetIntervalValues() {
    // Pending through points are placed first, because FitIntervalToPath and the solves below read
    // the offsets from the builder.
    SyncThroughPoint(m_startOffset);
    SyncThroughPoint(m_endOffset);
    FitIntervalToPath();
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const double tol = LengthTolerance();
    const double piece = m_intervalPieceLength->ask_value();
    // The offsets are taken as the builder holds them: lengths, whatever the blocks show.
    if (piece >= 2 * tol - kMargin && (SolveIntervalValues(PieceLength, piece) ||
                                       SolveIntervalValues(StartOffset, StartOffsetOf(builder)) ||
                                       SolveIntervalValues(EndOffset, EndOffsetOf(builder))))
        return;
    // Reached when the piece is too short or none of the three solves succeeded. The layout is
    // then rebuilt from defaults: start offset 0, no gap and one piece.
    const double length = PathLength();
    SetIntervalPieceLength(MinimumWidth(), 0);
    ApplySpotPieceLength();
    // If the piece is still practically zero after the minimum width and the spot piece length
    // were applied, half the path is used, for example 50 on a path of 100.
    if (std::fabs(m_intervalPieceLength->ask_value()) <= tol)
        SetIntervalPieceLength(length / 2, 0);
    SetStartOffset(0, 0);
    // An end offset loaded as a ratio of the path is kept as that ratio of this path.
    const Routing::OnPathDimBuilder* endOffset = builder->GetEndOffset();
    const double endLength =
        endOffset->IsPercentageMode() ? endOffset->GetPercentageValue() * length * 0.01 : length;
    // For an end offset not held as a percentage this leaves room for exactly one piece from the
    // path's start: a path of 200 and a piece of 10 give 190.
    SetEndOffset(endLength - m_intervalPieceLength->ask_value(), 0);
    SetGap(0, 0);
    // The offsets are read back from the builder, as the setters above may have refused a value
    // and written the remembered one.
    SetDistance(length - StartOffsetOf(builder) - EndOffsetOf(builder), 0);
    SetNumberOfPieces(1, 0);
    SolveIntervalValues(Distance, length);
}

// --- Blocks along the path ------------------------------------------------------------------------

void OverstockUI::AttachDimensionsToPath() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // Without a path there is no object to attach to, and the dimensions keep what they have.
    if (!builder->IsPathDefined())
        return;
    tag_t pathObject = NULL_TAG;
    OverstockJournal()->AskPathObject(builder, &pathObject);
    // Only the dimensions of the current application method get the path object; those of the
    // other methods are left as they were.
    switch (builder->GetApplicationMethod()) {
    case Interval:
        m_startOffset->SetPath(pathObject);
        m_endOffset->SetPath(pathObject);
        break;
    case PointToPoint:
        m_startPoint->SetPath(pathObject);
        m_endPoint->SetPath(pathObject);
        break;
    case PointAndLength:
        m_definingPoint->SetPath(pathObject);
        break;
    default:
        break;
    }
}

void OverstockUI::SyncThroughPoint(UICOMP_on_path_dim* dimension) {
    // A through point given before the builder had a path to place it on is placed again now.
    const UI::FW::IOnPathBinding* binding = dimension->ask_binding();
    // A dimension that already holds its point is left alone. Callers run this before they read
    // the dimension's length from the builder, since a pending point has no place on the path yet.
    if (InThroughPointMode(dimension) && dimension->GetThroughPoint() == NULL_TAG && binding &&
        binding->AskPositionPending())
        dimension->ApplyHandleData(dimension->AskHandleData());
}

void OverstockUI::SetDimensionLocationOption(UICOMP_on_path_dim* dimension, int option) {
    // Changing how the dimension measures lays it out again; the input focus stays where it was.
    UIFW_uifw* framework = ask_framework();
    // The focused block has to be read before the option changes and the dialog is refreshed,
    // because it is set again afterwards.
    UICOMP* focused = framework->ask_focus();
    dimension->SetLocationOption(option);
    refresh_dialog();
    framework->set_focus(focused);
}

void OverstockUI::UpdateLockToggle(UICOMP_toggle* toggle) {
    const bool locked = toggle->ask_value();
    // The title names what a click will do, while the icon shows the present state: a locked value
    // reads "Unlock" beside the closed lock.
    toggle->set_title(locked ? "Unlock" : "Lock");
    UI::FW::SetStringProperty(toggle, "Icon", locked ? "lock_sc" : "unlocked_sc");
}

// --- Point to point -------------------------------------------------------------------------------

void OverstockUI::ValidatePointToPoint(UICOMP* block, int event) {
    if (!block || !event)
        return;
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    // Any block other than the start point is handled as the end point.
    const bool startMoved = block == m_startPoint;
    const double start = StartPointOf(builder);
    const double end = EndPointOf(builder);
    const double tol = LengthTolerance();
    const double width = MinimumWidth();
    // The absolute distance is used, so the start point may lie beyond the end point.
    const double apart = std::fabs(start - end);
    // Uses the unchecked setter to put the moved point back to its remembered place without
    // testing it against the present path.
    auto moveBack = [&] {
        if (startMoved)
            SetStartPointValue(s_remembered.startPoint, 0);
        else
            SetEndPointValue(s_remembered.endPoint, 0);
    };
    // The order of the tests decides the message. A width greater than the path comes first, as no
    // pair of points could satisfy it; coinciding points come next, since they would also fail the
    // width test that follows.
    if (width - tol > PathLength()) {
        ReportError(this, ROUTE_ERR_WIDTH_BEYOND_PATH, kWidthBeyondPath, width);
        moveBack();
    } else if (apart <= tol) {
        ReportError(this, ROUTE_ERR_POINTS_EQUAL, kPointsEqual);
        moveBack();
    } else if (apart < width - tol) {
        // With a width of 10, a start point moved to 40 while the end is at 46 pushes the end to
        // 50; an end point moved to 46 while the start is at 40 pulls the start to 36. This
        // applies when neither point is a through point.
        ReportError(this, ROUTE_ERR_POINTS_CLOSER_THAN_WIDTH, kPointsTooClose, width);
        // A point given by a model point stays put; a length moves the other point to keep W.
        if (InThroughPointMode(m_startPoint) || InThroughPointMode(m_endPoint))
            moveBack();
        else if (startMoved)
            SetEndPoint(start + width, 2);
        else
            SetStartPoint(end - width, 2);
    } else {
        // The range-checked setter both stores the moved point as the remembered one and puts it
        // back if it lies off the path.
        if (startMoved)
            SetStartPoint(start, 0);
        else
            SetEndPoint(end, 0);
        if (!IsEditing())
            RefreshCoverableStocks();
    }
}

void OverstockUI::ResetInvalidEndPoints() {
    if (!HasOverstockSpecified())
        return;
    // Both points are read from the builder below, so pending through points must be placed before
    // that.
    SyncThroughPoint(m_startPoint);
    SyncThroughPoint(m_endPoint);
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const double start = StartPointOf(builder);
    const double end = EndPointOf(builder);
    const double tol = LengthTolerance();
    const double length = PathLength();
    const double apart = std::fabs(start - end);
    // The same distance rules as in ValidatePointToPoint, plus both points lying on the path. A
    // failing pair is replaced without a message.
    const bool valid = apart > tol && start >= -tol && end >= -tol && start <= length + tol &&
                       end <= length + tol && apart >= MinimumWidth() - tol;
    if (valid)
        return;
    // An invalid pair is replaced by the whole path: 0 and 100 on a path of 100.
    SetStartPoint(0, 0);
    SetEndPoint(length, 0);
}

// --- Point and length -----------------------------------------------------------------------------

void OverstockUI::AskDefiningPointLimits(int handle, double* lower, double* upper) {
    const double length = PathLength();
    const double width = MinimumWidth();
    // The defining point's distance as PlacePieceHandles last stored it. The limits of the two end
    // handles are measured from it, so they are current only after the handles have been placed.
    const double middle = m_middleHandleDistance;
    const int defining = m_definingPoint->ask_handle();
    const int startHandle = m_startPLHandle->AskHandleIdentifier();
    const int endHandle = m_endPLHandle->AskHandleIdentifier();
    // Starts as an empty range, 100 to 0 on a path of 100. A handle or "Point Defines" value that
    // no case below covers therefore has no accepted position.
    double lo = length;
    double hi = 0.0;
    // The spot wrap's piece length is applied whichever handle asks.
    const bool spot = ApplySpotPieceLength();
    if (spot && handle != defining) {
        // The piece length is fixed: its ends cannot move.
        lo = hi = middle;
    } else {
        // With a path of 100, a minimum width of 10 and the defining point at 40: a start-defined
        // piece lets the point move in 0 to 90 and the end handle in 50 to 100; an end-defined one
        // gives the point 10 to 100 and the start handle 0 to 30; a middle-defined one gives 5 to
        // 95, with the handles in 0 to 35 and 45 to 100.
        switch (GetRoutingBuilder()->GetPointDefines()) {
        case DefinesStart:
            // The end handle stays a minimum width beyond the defining point, as the start handle
            // of an end-defined piece stays before it.
            lo = handle == defining ? 0.0 : middle + width;
            hi = handle == defining ? length - width : length;
            break;
        case DefinesEnd:
            lo = handle == defining ? width : 0.0;
            hi = handle == defining ? length : middle - width;
            break;
        case DefinesMiddle:
            if (handle == defining) {
                lo = width / 2;
                hi = length - width / 2;
            } else if (handle == startHandle) {
                lo = 0.0;
                hi = middle - width / 2;
            } else if (handle == endHandle) {
                lo = middle + width / 2;
                hi = length;
            }
            break;
        default:
            break;
        }
    }
    // A limit within the margin of a path end, or beyond it, is set exactly to that end, so
    // rounding cannot leave the end itself just out of reach.
    if (hi > length - kMargin)
        hi = length;
    if (lo < -kMargin)
        lo = 0.0;
    *lower = lo;
    *upper = hi;
}

void OverstockUI::ClampPieceLengthToPath() {
    // Nothing is clamped while the spot wrap fixes the piece length. That call stands last because
    // it also applies the length, which is wanted only with a path and an overstock present.
    if (!GetRoutingBuilder()->IsPathDefined() || !HasOverstockSpecified() || ApplySpotPieceLength())
        return;
    const double tol = LengthTolerance();
    const double length = PathLength();
    const double piece = m_pieceLength->ask_value();
    const double v = DefiningPointOf(GetRoutingBuilder());
    bool changed = false;
    // Records that the length was rewritten, so that the handles are moved at the end only in that
    // case.
    auto set = [&](double value) {
        SetPieceLength(value, 0);
        changed = true;
    };
    // The minimum width takes precedence: a piece raised to it is not tested against the path in
    // the same call.
    if (piece < MinimumWidth() - tol) {
        set(MinimumWidth());
    } else {
        switch (GetRoutingBuilder()->GetPointDefines()) {
        case DefinesStart:
            if (v + piece > length + tol)
                set(length - v);
            break;
        case DefinesMiddle: {
            // A centred piece is limited by the shorter side. With the point at 30 on a path of
            // 100 the room is 30 and the piece may be at most 60. The margin makes nearly equal
            // sides count as the point's own distance.
            const double room = v - kMargin <= length - v ? v : length - v;
            if (piece / 2 > room + tol)
                set(2 * room);
            break;
        }
        case DefinesEnd:
            if (piece > v + tol)
                set(v);
            break;
        default:
            break;
        }
    }
    // Callers that need the handles placed even when the length stayed the same call
    // PlacePieceHandles themselves afterwards.
    if (changed)
        PlacePieceHandles();
}

void OverstockUI::PlacePieceHandles() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const std::vector<Routing::PathDef>& paths = builder->GetPaths();
    if (paths.empty())
        return;
    const double length = PathLength();
    const double v = DefiningPointOf(builder);
    const double piece = m_pieceLength->ask_value();
    // These initial values already describe a start-defined piece; the other cases replace them. A
    // piece of 20 around a middle point at 50 runs from 40 to 60.
    double start = v;
    double end = v + piece;
    switch (builder->GetPointDefines()) {
    case DefinesStart:
        break;
    case DefinesMiddle:
        start = v - piece / 2;
        end = v + piece / 2;
        // The start handle's distance is stored only when the piece is defined by its middle or
        // end. In a start-defined piece that handle is hidden and cannot be dragged.
        m_startHandleDistance = start;
        break;
    case DefinesEnd:
        start = v - piece;
        end = v;
        m_startHandleDistance = start;
        break;
    default:
        return;
    }
    // The handle distances are where a refused drag puts a handle back; not undo data.
    if (builder->GetPointDefines() != DefinesEnd)
        m_endHandleDistance = end;
    // AskDefiningPointLimits measures the end handles' limits from this value, so it has to follow
    // each move of the defining point.
    m_middleHandleDistance = v;
    m_startPLHandle->SetPosition(PointAlongPath(paths.front(), start, length));
    m_endPLHandle->SetPosition(PointAlongPath(paths.front(), end, length));
}

void OverstockUI::OnPointDefinesChanged() {
    if (!HasOverstockSpecified())
        return;
    const int defines = GetRoutingBuilder()->GetPointDefines();
    // The handle that would coincide with the defining point is hidden; a middle-defined piece
    // shows both.
    m_startPLHandle->SetVisible(defines != DefinesStart);
    m_endPLHandle->SetVisible(defines != DefinesEnd);
    SyncThroughPoint(m_definingPoint);
    double lo = 0.0;
    double hi = 0.0;
    // Asked for the defining point itself under the new setting. On a path of 100 with a width of
    // 10, a point at 0 that now defines the end has limits 10 and 100, so it moves to 10, and
    // SetDefiningPoint shortens a piece of 40 to 10.
    AskDefiningPointLimits(m_definingPoint->ask_handle(), &lo, &hi);
    const double tol = LengthTolerance();
    // The upper check reads the value the lower one may have pulled to its limit.
    if (DefiningPointOf(GetRoutingBuilder()) < lo - tol)
        SetDefiningPoint(lo, 2);
    if (DefiningPointOf(GetRoutingBuilder()) > hi + tol)
        SetDefiningPoint(hi, 2);
    // The length is fitted after the point has its final place, and the handles come last because
    // they depend on both.
    ClampPieceLengthToPath();
    PlacePieceHandles();
}

void OverstockUI::OnPieceLengthAccepted() {
    // A typed length is already in the block and has not passed through SetPieceLength, so it is
    // remembered here. This must come before the clamp, which may store a shorter one.
    s_remembered.pieceLength = m_pieceLength->ask_value();
    ClampPieceLengthToPath();
    PlacePieceHandles();
    RefreshCoverableStocks();
}

void OverstockUI::OnPieceHandleMoved(RoutingPointHandle* handle, int event) {
    if (!handle || !event)
        return;
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const std::vector<Routing::PathDef>& paths = builder->GetPaths();
    if (paths.empty())
        return;
    const Routing::PathDef& path = paths.front();
    Math::Point3 dropped;
    handle->AskPosition(&dropped);
    const std::vector<tag_t>& segments = path.GetSegmentArray();
    tag_t segment = NULL_TAG;
    // Starts at the drop position, so the handle has a defined place to go to even if the call
    // below leaves this untouched.
    Math::Point3 onPath = dropped;
    double parameter = 0.0;
    // Not bounded by the segments: a handle dropped beyond a path end lies beyond it, outside
    // every limit, and goes back where it was rather than onto the end.
    RSS_get_closest_point_on_segments(static_cast<int>(segments.size()), segments.data(), &dropped, false,
                                      &segment, &onPath, &parameter);
    // The handle is moved onto the path before the limits are tested; a refused drag then moves it
    // once more.
    handle->SetPosition(onPath);
    const double along = RSS_find_distance_from_begin(&path, segment, parameter);

    double lo = 0.0;
    double hi = 0.0;
    AskDefiningPointLimits(handle->AskHandleIdentifier(), &lo, &hi);
    // A drag outside the limits returns the handle to the distance PlacePieceHandles stored for it
    // and leaves the piece length as it was, without a message.
    if (along < lo - kMargin || along > hi + kMargin) {
        const double back = handle == m_startPLHandle ? m_startHandleDistance : m_endHandleDistance;
        handle->SetPosition(PointAlongPath(path, back, PathLength()));
        return;
    }
    // The handle's distance from the point is the whole piece, or half of it when the point is the
    // middle: dragging to 70 with the point at 50 gives 20 for a start-defined piece and 40 for a
    // middle-defined one.
    const double v = DefiningPointOf(builder);
    const double piece =
        builder->GetPointDefines() == DefinesMiddle ? 2 * std::fabs(v - along) : std::fabs(v - along);
    const double width = MinimumWidth();
    // Tested again although the limits already include the width: they were measured from the
    // stored m_middleHandleDistance, while the piece is measured from the builder's defining
    // point.
    if (piece >= width - LengthTolerance()) {
        SetPieceLength(piece, 0);
    } else {
        ReportError(this, ROUTE_ERR_PIECE_BELOW_WIDTH, kPieceBelowWidth, width);
        SetPieceLength(s_remembered.pieceLength, 0);
    }
    // Placing both handles again moves the opposite one of a middle-defined piece symmetrically,
    // and returns the dragged one if the length was refused.
    ClampPieceLengthToPath();
    PlacePieceHandles();
    if (!IsEditing())
        RefreshCoverableStocks();
}

// --- The start/end switch -------------------------------------------------------------------------

void OverstockUI::OnDirectionSwitched() {
    AttachDimensionsToPath();
    PlaceDirectionHandle();
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    m_startOffset->SetReversed(!m_startOffset->GetReversed());
    m_endOffset->SetReversed(!m_endOffset->GetReversed());
    // Both offsets are read before either is written, as the first write would otherwise destroy
    // half of the pair to be swapped.
    const double start = StartOffsetOf(builder);
    const double end = EndOffsetOf(builder);
    // Each offset's range check reads the other's remembered value: the swapped pair is checked
    // against itself, not against the offset it replaces.
    s_remembered.endOffset = start;
    // On a path of 100 with offsets 10 and 80, the new start of 80 is checked against 100 - 10 and
    // passes; against the old end offset it would be refused, since 80 is more than 20.
    SetStartOffset(end, 0);
    SetEndOffset(start, 0);
    m_definingPoint->SetReversed(!m_definingPoint->GetReversed());
    // The point keeps its place on the path but is now measured from the other end: 30 on a path
    // of 100 becomes 70. The piece and its handles are fitted after that.
    SetDefiningPoint(PathLength() - DefiningPointOf(builder), 0);
    ClampPieceLengthToPath();
    PlacePieceHandles();
    // For the two points of "Point to Point" only the direction flag is turned here; no new
    // lengths are written.
    m_startPoint->SetReversed(!m_startPoint->GetReversed());
    m_endPoint->SetReversed(!m_endPoint->GetReversed());
}

// --- Changes of the blocks ------------------------------------------------------------------------

bool OverstockUI::UpdateIntervalChild() {
    // Handles the first block found with an event and returns true at once, so the order of the
    // tests is the order of precedence. False means that none of the blocks tested here had
    // changed.
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const double tol = LengthTolerance();
    const bool editing = IsEditing();
    if (ask_event(m_startOffset) || ask_event(m_endOffset)) {
        const bool start = ask_event(m_startOffset) != 0;
        UICOMP_on_path_dim* dimension = start ? m_startOffset : m_endOffset;
        // The through point has to reach the builder before the offset is read from it, or the
        // solve would use the length to the previous point.
        HandThroughPointToBuilder(dimension);
        ApplyIntervalValue(start ? StartOffset : EndOffset,
                           start ? StartOffsetOf(builder) : EndOffsetOf(builder));
        if (!editing)
            RefreshCoverableStocks();
        return true;
    }
    if (ask_event(m_distance)) {
        ApplyIntervalValue(Distance, m_distance->ask_value());
        RefreshCoverableStocks();
        return true;
    }
    if (ask_event(m_gap)) {
        ApplyIntervalValue(Gap, m_gap->ask_value());
        RefreshCoverableStocks();
        return true;
    }
    if (ask_event(m_intervalPieceLength)) {
        // When the spot wrap supplies the piece length, the typed value is replaced by it and no
        // solve is run.
        if (!ApplySpotPieceLength())
            ApplyIntervalValue(PieceLength, m_intervalPieceLength->ask_value());
        // ApplyIntervalValue refuses a length this short without writing anything, so the block
        // still shows it and the remembered one is put back here.
        if (m_intervalPieceLength->ask_value() < 2 * tol - kMargin)
            SetIntervalPieceLength(s_remembered.intervalPieceLength, 0);
        RefreshCoverableStocks();
        return true;
    }
    if (ask_event(m_numberOfPieces)) {
        // A typed count is rounded down to whole pieces before the solve: 3.7 becomes 3. The block
        // is given the rounded value even if the solve then fails.
        const double whole = std::floor(m_numberOfPieces->ask_value());
        m_numberOfPieces->set_value(whole, 0);
        ApplyIntervalValue(Pieces, whole);
        RefreshCoverableStocks();
        return true;
    }
    for (UICOMP_toggle* lock : {m_startOffsetLock, m_endOffsetLock, m_distanceLock, m_gapLock,
                                m_pieceLengthLock, m_numberOfPiecesLock}) {
        if (ask_event(lock)) {
            // A lock takes effect at the next solve.
            UpdateLockToggle(lock);
            return true;
        }
    }
    if (ask_event(m_startPoint) || ask_event(m_endPoint)) {
        UICOMP_on_path_dim* dimension = ask_event(m_startPoint) ? m_startPoint : m_endPoint;
        // ValidatePointToPoint reads both points from the builder, so the new through point must
        // be handed over first.
        HandThroughPointToBuilder(dimension);
        ValidatePointToPoint(dimension, 2);
        return true;
    }
    if (ask_event(m_definingPoint)) {
        double lo = 0.0;
        double hi = 0.0;
        AskDefiningPointLimits(m_definingPoint->ask_handle(), &lo, &hi);
        HandThroughPointToBuilder(m_definingPoint);
        const double v = DefiningPointOf(builder);
        if (v < lo - kMargin || v > hi + kMargin) {
            SetDefiningPoint(s_remembered.definingPoint, 0);
            const double length = PathLength();
            // The limits are given in the unit the block shows: 0 and 90 on a path of 200 are
            // reported as 0 and 45 when it shows percentages.
            ReportError(this, ROUTE_ERR_DEFINING_POINT_LIMITS, kDefiningPointOutside,
                        AsShown(m_definingPoint, lo, length), AsShown(m_definingPoint, hi, length));
        } else {
            ClearStatusLine();
            // The block already holds this value, so it is only remembered and not written again.
            // The piece is then fitted around it before the handles are placed.
            s_remembered.definingPoint = v;
            ClampPieceLengthToPath();
            PlacePieceHandles();
            if (!editing)
                RefreshCoverableStocks();
        }
        return true;
    }
    if (ask_event(m_pointDefines)) {
        OnPointDefinesChanged();
        RefreshCoverableStocks();
        return true;
    }
    if (ask_event(m_pieceLength)) {
        OnPieceLengthTyped();
        return true;
    }
    for (RoutingPointHandle* handle : {m_startPLHandle, m_endPLHandle}) {
        if (ask_event(handle)) {
            // The event must not be 0, because OnPieceHandleMoved ignores a call with 0.
            OnPieceHandleMoved(handle, 2);
            return true;
        }
    }
    return false;
}

void OverstockUI::OnPieceLengthTyped() {
    const double piece = m_pieceLength->ask_value();
    const double width = MinimumWidth();
    // A length below the minimum width is reported and replaced before the path is considered, so
    // the message names the width and not the path limit.
    if (piece < width - kMargin) {
        ReportError(this, ROUTE_ERR_PIECE_BELOW_WIDTH, kPieceBelowWidth, width);
        SetPieceLength(s_remembered.pieceLength, 0);
        return;
    }
    const double tol = LengthTolerance();
    const double v = DefiningPointOf(GetRoutingBuilder());
    const double rest = PathLength() - v;
    // The longest piece that fits around the defining point. With the point at 30 on a path of 100
    // it is 70 for a start-defined piece, 60 for a middle-defined one and 30 for an end-defined
    // one.
    double limit = 0.0;
    switch (GetRoutingBuilder()->GetPointDefines()) {
    case DefinesStart:
        limit = rest;
        break;
    case DefinesMiddle:
        limit = 2 * (v - tol <= rest ? v : rest);
        break;
    case DefinesEnd:
        limit = v;
        break;
    default:
        return;
    }
    // A typed length beyond the limit is refused with the limit in the message and the remembered
    // length comes back, whereas ClampPieceLengthToPath would shorten it silently.
    if (piece - tol <= limit) {
        ClearStatusLine();
        OnPieceLengthAccepted();
    } else {
        ReportError(this, ROUTE_ERR_PIECE_BEYOND_PATH, kPieceBeyondLimit, limit);
        SetPieceLength(s_remembered.pieceLength, 0);
    }
}

} // namespace Velt::RoutingUI
