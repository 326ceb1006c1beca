// Assign Corner's S-bends and S-elbows between two control points (the pair test, the solution
// search and its cycling, the valid radius range and the radius handle), its U-elbows and its
// U-bend selection.
#include "RoutingUI_AssignCornerUI.hpp"

#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Display.hpp"
#include "geom/Displayable.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Facet.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "geom/Projection.hpp"
#include "geom/Solve.hpp"
#include "journal/JAM.hpp"
#include "library/Characteristics.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "routing/AssignCornerBuilder.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/SBendCornerCollection.hpp"
#include "routing/StockData.hpp"
#include "ui/AttributeProperties.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>

namespace Velt::RoutingUI {

namespace {

// Passed with the line number to ERROR_assertion_failed and ERROR_raise, so that a report names
// the place it came from.
constexpr const char* kStem = "RoutingUI_AssignCornerUI";
// The texts of the status line hold at most this many characters, the diagnostics' at most the
// second.
constexpr int kStatusTextSize = 133;
constexpr int kMessageTextSize = 1025;
// Serves as an absolute zero in more than one unit: for the distance of two lines, for a radius,
// for the elbow's angle in degrees and as the root solver's tolerance.
constexpr double kZero = 1e-10;
// The S-bend types, in the order the search asks for them.
constexpr int kSBendTypes[] = {1, 2, 3, 4, 5};
// Shown both when no type passes the feasibility test and when the types that passed gave no
// curve.
constexpr const char* kNoSolutionsStatus = "No solutions with current radius";

// The end object of the segment that is not the control point.
tag_t OtherEnd(tag_t segment, tag_t controlPoint) {
    // The caller must pass one of the segment's own ends: for an object that is neither end, the
    // first end comes back. A failed query gives NULL_TAG.
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    if (ES_ROUTE_ask_segment_end_objs(segment, ends) != 0)
        return NULL_TAG;
    return ends[0] == controlPoint ? ends[1] : ends[0];
}

void LogCodeText(int code) { LogRouteDiagnostic(HostErrorText(code)); }

// Carries the measures of the pair through the solver's untyped data pointer: d is the distance
// between the two lines, w the width along them.
struct LengthFunctionData {
    double d;
    double w;
};

// Fits SBendLengthFunction to the callback form SOLVE_function_root takes; the pointer must be to
// a LengthFunctionData that outlives the solver call.
double LengthFunction(double r, void* data) {
    const auto* lines = static_cast<const LengthFunctionData*>(data);
    return AssignCornerUI::SBendLengthFunction(r, lines->d, lines->w);
}

} // namespace

// Gives the length left over between two equal arcs of radius r. Each arc turns by an angle whose
// cosine is 1 - d/(2r), so that together they close the offset d, and they use up 2r times its
// sine of the width w. For d = 10, w = 20 and r = 10 the cosine is 0.5, the arcs use 17.32 and
// 2.68 is left. A negative result means the arcs need more width than there is. r must be at least
// d/4, or the cosine falls below -1 and acos has no value.
double AssignCornerUI::SBendLengthFunction(double r, double d, double w) {
    return w - 2.0 * r * std::sin(std::acos(1.0 - d / (2.0 * r)));
}

// --- The pair ------------------------------------------------------------------------------

bool AssignCornerUI::IsSBendEndPoint(tag_t p) {
    // A first pick is judged alone: a free end, with no corner yet, of one line that is not
    // eccentric. Once a first control point is set, the candidate must also form a pair with it,
    // and that test writes the pair's measures to the builder.
    if (p == NULL_TAG || ROUTE_is_segment(p))
        return false;
    tag_t corner = NULL_TAG;
    if (ES_ROUTE_ask_rcp_corner(p, &corner, nullptr) == 0 && corner != NULL_TAG)
        return false;
    // Exactly one segment means that the route ends here, which leaves room for a bend to start.
    const std::vector<tag_t> segments = SegmentsAt(p);
    if (segments.size() != 1 || !IsOfType(segments.front(), EntityType::Line) ||
        ROUTE_IsEccentricLineSegment(segments.front()))
        return false;
    return GetFirstControlPoint() == NULL_TAG || IsSBendPair(p);
}

// Tests two ends and, on the way, stores the distance, the parallel flag and the width in the
// builder's bend corner data. FindSBendSolutions and ComputeValidRadiusRange read those values and
// do not measure again, so this test has to run on the pair before them.
bool AssignCornerUI::IsSBendPair(tag_t candidate) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return false;
    tag_t a = GetFirstControlPoint();
    tag_t b = candidate;
    // A segment stands for a whole pair: its own two ends replace the first control point and the
    // candidate.
    if (ROUTE_is_segment(candidate)) {
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        const tag_t segment = builder->AskSegmentOfObject(candidate);
        if (segment == NULL_TAG || ES_ROUTE_ask_segment_end_objs(segment, ends) != 0)
            return false;
        a = ends[0];
        b = ends[1];
    }
    if (a == NULL_TAG)
        return false;

    const double tolerance = Tolerance();
    Math::Point3 p[2];
    Math::Vector3 direction[2];
    tag_t stock[2] = {NULL_TAG, NULL_TAG};
    const tag_t ends[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        // One segment is a free end. Two are allowed because an end of an already joined pair
        // touches both its line and the segment between the ends; a segment that is not a line is
        // passed over in the search below.
        const std::vector<tag_t> segments = SegmentsAt(ends[i]);
        if (segments.empty() || segments.size() > 2)
            return false;
        tag_t line = NULL_TAG;
        for (tag_t segment : segments) {
            if (ROUTE_IsEccentricLineSegment(segment))
                return false;
            if (IsOfType(segment, EntityType::Line)) {
                line = segment;
                break;
            }
        }
        // The filters admit only control points on a line; one without is no end of a pair.
        if (line == NULL_TAG)
            return false;
        // A line without stock keeps NULL_TAG, which the comparison below treats as a value of its
        // own. A line with several stocks is refused, since there would be no single one to
        // compare.
        HostTagArray stocks;
        ES_ROUTE_ask_segment_stock(line, &stocks.count, &stocks.items);
        if (stocks.count > 1)
            return false;
        stock[i] = stocks.count == 1 ? stocks.items[0] : NULL_TAG;
        Math::Point3 other;
        if (Routing::GetPositionInContext(ends[i], &p[i]) != 0 ||
            Routing::GetPositionInContext(OtherEnd(line, ends[i]), &other) != 0)
            return false;
        // Runs from the line's far end to the control point, so the unit direction points out of
        // the line, the way the route would go on.
        const Math::Vector3 along = p[i] - other;
        VEC3_unitize(&along, tolerance, nullptr, &direction[i]);
    }

    Routing::BendCornerData* data = builder->GetRouteAssignCornerBendCornerData();
    // Only the size of the offset matters, hence the absolute value. A distance of practically
    // zero, as for collinear or crossing lines, is refused: there is no offset for an S-bend to
    // close.
    const double d = std::fabs(FACET_line_line_dist(&p[0], &direction[0], &p[1], &direction[1]));
    data->SetRouteBendCornerDataLineDistance(d);
    if (d < kZero)
        return false;
    // Only parallel and perpendicular lines make a pair; skew directions in between are refused.
    // The flag is kept because the type test and the smallest radius both depend on it.
    const bool parallel = VEC3_is_parallel(&direction[0], &direction[1], tolerance);
    if (!parallel && !VEC3_is_perpendicular(&direction[0], &direction[1], tolerance))
        return false;
    data->SetRouteBendCornerSegmentsParallel(parallel);
    // Equal tags pass at once, and so do two lines without stock. Two different stocks pass if
    // they share the same stock data, while a line with stock and one without do not match. The
    // null tests come first so that GetStockData is asked only about real stocks.
    if (stock[0] != stock[1] && (stock[0] == NULL_TAG || stock[1] == NULL_TAG ||
                                 Routing::GetStockData(stock[0]) != Routing::GetStockData(stock[1])))
        return false;
    double t0 = 0.0, t1 = 0.0;
    // t1 is the place on the second line nearest to the first, measured from the second control
    // point. As the direction has unit length, the stored width is the size of t1.
    FACET_line_line_closest_point(&p[0], &direction[0], &p[1], &direction[1], &t0, &t1);
    data->SetRouteBendCornerDataLineWidth(Math::Norm(direction[1] * t1));
    return true;
}

// --- Solutions -----------------------------------------------------------------------------

void AssignCornerUI::AddBendSolution(int type, tag_t curve, bool reverse) {
    // A null curve is ignored, so each stored solution has a curve to show.
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (curve == NULL_TAG || !builder)
        return;
    Routing::BendCornerData* data = builder->GetRouteAssignCornerBendCornerData();
    const int n = data->GetRouteBendCornerDataNumSolutions();
    // Type, curve and direction lie in three parallel arrays that must stay the same length. They
    // are grown first, then filled at the old count n, and the count goes up last, so index n has
    // its values before it counts as a solution. With two solutions stored, the next goes to index
    // 2 and the count becomes 3.
    data->SetRouteBendCornerDataTypeOfBendLength(n + 1);
    data->SetRouteBendCornerDataBendCurveLength(n + 1);
    data->SetRouteBendCornerDataReverseOrderLength(n + 1);
    data->SetRouteBendCornerDataTypeOfBend(n, type);
    data->SetRouteBendCornerDataBendCurve(n, curve);
    data->SetRouteBendCornerDataReverseOrder(n, reverse);
    data->SetRouteBendCornerDataNumSolutions(n + 1);
}

// The display is refreshed even without a builder, so that a curve drawn temporarily by
// ShowCurrentSolution does not outlast the solution it stood for.
void AssignCornerUI::ClearBendSolutions() {
    if (Routing::AssignCornerBuilder* builder = GetRoutingBuilder())
        builder->DiscardBendSolutions();
    DSS_REFRSH_refresh_display();
}

// Searches in stages: settle the two ends, get the radius from the corner type or the bend method,
// sort out the types that cannot work, then make a trial curve for those left. The outcome goes to
// the solution arrays, the error flag and the status line.
void AssignCornerUI::FindSBendSolutions() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    // The error flag and the old solutions are cleared before the tests below, so a search that
    // stops early leaves neither behind.
    SetRouteAssignCornerErrorOccured(false);
    const int t = builder->GetCornerType();
    const int m = builder->GetBendMethod();
    ClearBendSolutions();

    tag_t a = GetFirstControlPoint();
    tag_t b = GetSecondControlPoint();
    // As in the pair test, a picked segment supplies both ends, and the second control point is
    // not used.
    if (ROUTE_is_segment(a)) {
        const tag_t segment = builder->AskSegmentOfObject(a);
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        if (segment == NULL_TAG || ES_ROUTE_ask_segment_end_objs(segment, ends) != 0)
            return;
        a = ends[0];
        b = ends[1];
    }
    // The comparison relies on the numeric order of the corner types: those below SBend have no
    // S-bend search.
    if (t < SBend || a == NULL_TAG || b == NULL_TAG)
        return;

    CornerTypeUI* block = m_routeAssignCornerCornerBlock;
    double r = 0.0;
    if (t == SElbow) {
        // An elbow's radius comes from its part and not from the dialog; 0 ends the search without
        // a message.
        r = builder->AskSElbowRadius();
        if (r == 0.0)
            return;
    } else if (m == Ratio) {
        const double q = block->GetRatio();
        // The tolerance lets a ratio of 0.5 through even if rounding left it slightly lower.
        if (q < 0.5 - Tolerance()) {
            LogCodeText(ROUTE_ERR_BEND_RATIO_TOO_SMALL);
            return;
        }
        // r goes into the call as the ratio and is read after it as the radius, so it has to be
        // set first. A result of practically zero cannot shape an arc and ends the search.
        r = q;
        builder->AskRadiusFromRatio(a, &r);
        if (std::fabs(r) <= kZero)
            return;
    } else {
        // Every other bend method, the bend table included, takes the radius shown in the dialog.
        r = block->GetRadius();
        if (r < Tolerance()) {
            LogCodeText(ROUTE_ERR_BEND_RADIUS_TOO_SMALL);
            return;
        }
    }

    const Routing::BendCornerData* data = builder->GetRouteAssignCornerBendCornerData();
    const double d = data->GetRouteBendCornerDataLineDistance();
    const double w = data->GetRouteBendCornerDataLineWidth();
    const bool parallel = data->GetRouteBendCornerSegmentsParallel();
    const bool linear = block->GetRequireLinearSolution();
    // Reasons are gathered without repeats and matter only if no type at all is feasible; one
    // feasible type is enough for them to be dropped.
    std::vector<int> candidates, reasons;
    for (int k : kSBendTypes) {
        int reason = 0;
        if (builder->IsSBendTypeFeasible(k, r, linear, parallel, d, w, &reason))
            candidates.push_back(k);
        else if (reason != 0 && std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
    }

    Math::Point3 pointA, pointB;
    Math::Vector3 directionA, directionB;
    builder->AskControlPointFrame(a, &pointA, &directionA);
    builder->AskControlPointFrame(b, &pointB, &directionB);
    // Trial curves are made through the unjournalled interface, so a search is not recorded as a
    // user action. The choice itself goes through the journalled one in CommitSolutionChoice.
    auto* collection =
        JAM::GetUnjournalledInterface<Routing::SBendCornerCollection>("Routing.SBendCornerCollection");
    for (int k : candidates) {
        tag_t curve = NULL_TAG;
        // A type that passed the feasibility test can still fail here; it is left out and the
        // search goes on.
        if (collection->CreateSBendCurve(builder->Part(), pointA, pointB, directionA, directionB, r, k,
                                         &curve) != 0)
            continue;
        AddBendSolution(k, curve, false);
        // Types 1, 2 and 4 can also run from the second control point to the first.
        if (k != 1 && k != 2 && k != 4)
            continue;
        tag_t reversed = NULL_TAG;
        // The points and the directions are swapped together, and the solution is marked as
        // reversed. With five types and three of them tried both ways, a search finds at most
        // eight solutions.
        if (collection->CreateSBendCurve(builder->Part(), pointB, pointA, directionB, directionA, r, k,
                                         &reversed) == 0)
            AddBendSolution(k, reversed, true);
    }
    const int count = data->GetRouteBendCornerDataNumSolutions();
    // Cycling makes sense only from two solutions on.
    block->SetAlternateSolutionSensitivity(count > 1);

    if (candidates.empty()) {
        std::vector<UString> messages;
        for (int reason : reasons) {
            if (reason != 1 && reason != 2)
                continue;
            // Set before the range is computed, so the error stands even if there is no range to
            // tell.
            SetRouteAssignCornerErrorOccured(true);
            double maximum = 0.0, minimum = 0.0;
            // Without a largest radius there is no range to tell the user.
            if (!ComputeValidRadiusRange(&maximum, &minimum))
                continue;
            char text[kMessageTextSize + 1];
            STR_snprintf(
                text, sizeof text,
                nat110("Radius should be greater than %.3f and less than %.3f for a valid solution."),
                minimum, maximum);
            messages.emplace_back(text);
        }
        // The reasons that lead to a message produce the same text, as the range depends on the
        // pair and not on the reason; one message is therefore enough. For SBend only the status
        // line speaks.
        if (!messages.empty() && t != SBend)
            LogRouteDiagnostic(messages.front());
        mtStatusAreaImmediate(nat110(kNoSolutionsStatus));
    } else if (count == 0) {
        mtStatusAreaImmediate(nat110(kNoSolutionsStatus));
        // A negative radius, which the size test on a ratio's radius lets through, gets the status
        // line without this advice.
        if (r > -kZero) {
            // The smallest radius that needs no line between the arcs is half the distance of
            // the lines: below it two arcs cannot close the offset.
            char text[kMessageTextSize + 1];
            STR_snprintf(
                text, sizeof text,
                nat110("No solutions possible. Try changing the radius.\nThe minimum radius with linear "
                       "portion not required is %.4f.\nCurrent radius is %.4f."),
                d * 0.5, r);
            LogRouteDiagnostic(UString(text));
            SetRouteAssignCornerErrorOccured(true);
        }
    } else {
        // A new set of solutions starts at its first; an index left over from an earlier search
        // could lie beyond the new count.
        SetRouteAssignCornerSolutionIndex(0);
    }
    // Placed whether or not a solution was found, so the handle is there to try another radius. A
    // bend table leaves no free radius to drag.
    if (t == SBend && m != BendTable)
        PlaceRadiusHandle(a, b);
}

// Refreshing first takes away the curve drawn for the solution shown before; otherwise cycling
// would pile the curves up.
void AssignCornerUI::ShowCurrentSolution() {
    DSS_REFRSH_refresh_display();
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    const Routing::BendCornerData* data = builder->GetRouteAssignCornerBendCornerData();
    const int i = GetRouteAssignCornerSolutionIndex();
    const int n = data->GetRouteBendCornerDataNumSolutions();
    tag_t curve = NULL_TAG;
    int type = 0;
    if (data->GetRouteBendCornerDataTypeOfBendLength() > 0) {
        curve = data->GetRouteBendCornerDataBendCurve(i);
        type = data->GetRouteBendCornerDataTypeOfBend(i);
    }
    // Indexes count from 0 and the text from 1: index 0 of three solutions reads "Solution 1 of
    // 3".
    if (n > 0 && i >= 0 && i < n && curve != NULL_TAG) {
        DSS_TEMP_display_curves(&curve, 1, -1);
        char text[kStatusTextSize + 1];
        STR_snprintf(text, sizeof text, nat110("Solution %d of %d: Type %d"), i + 1, n, type);
        mtStatusAreaImmediate(text);
    }
}

void AssignCornerUI::ShowNextSolution() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    const int n =
        builder ? builder->GetRouteAssignCornerBendCornerData()->GetRouteBendCornerDataNumSolutions() : 0;
    if (n < 1)
        return;
    DSS_REFRSH_refresh_display();
    // Steps forward and wraps round: with three solutions, index 2 goes to 3, which is past the
    // end, and becomes 0. A stored -1 starts at 0, while a lower one ends up at the last solution.
    int i = GetRouteAssignCornerSolutionIndex() + 1;
    if (i < 0)
        i = n - 1;
    else if (i > n - 1)
        i = 0;
    SetRouteAssignCornerSolutionIndex(i);
    ShowCurrentSolution();
}

void AssignCornerUI::CommitSolutionChoice() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    // The builder is told which solution the user sees, so that the curve made is the one shown.
    JAM::GetInterface<Routing::AssignCornerBuilderInterface>("Routing.AssignCornerBuilder")
        ->CommitSolutionChoice(builder, GetRouteAssignCornerSolutionIndex());
    if (builder->GetCornerType() == Cope)
        UpdateBuilderStockList();
}

// --- Radius range and handle ---------------------------------------------------------------

bool AssignCornerUI::ComputeValidRadiusRange(double* maximum, double* minimum) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder || !maximum || !minimum)
        return false;
    const Routing::BendCornerData* data = builder->GetRouteAssignCornerBendCornerData();
    // The measures are those the pair test stored, so the range belongs to the pair tested last.
    LengthFunctionData lines{data->GetRouteBendCornerDataLineDistance(),
                             data->GetRouteBendCornerDataLineWidth()};
    // Two arcs cannot close the offset below half the distance of the lines; a linear portion
    // between parallel lines lets any radius from 0.01 on do.
    *minimum = lines.d * 0.5;
    if (m_routeAssignCornerCornerBlock->GetRequireLinearSolution() &&
        data->GetRouteBendCornerSegmentsParallel())
        *minimum = 0.01;
    // The largest radius is where the S-bend's length runs out; without a change of sign over
    // the interval there is none, and the maximum stays 0 (which clamping ignores).
    *maximum = 0.0;
    double root = 0.0;
    // Searches between d/2 and w for the radius at which the two arcs use up the width exactly.
    // For d = 10 and w = 20 the leftover is 10 at radius 5 and about -6.46 at radius 20, and the
    // root is 12.5, which gives a range of 5 to 12.5. For w = 8 it is negative at both ends, so
    // there is no maximum. The minimum is already set by then, and callers may use it even though
    // the answer is false.
    if (SOLVE_function_root(&LengthFunction, &lines, lines.d * 0.5, lines.w, kZero, &root) != 0)
        return false;
    *maximum = root;
    return true;
}

void AssignCornerUI::ShowValidRadiusRange() {
    double maximum = 0.0, minimum = 0.0;
    // Without a largest radius there is no range to tell: the label goes rather than claim one.
    if (!ComputeValidRadiusRange(&maximum, &minimum)) {
        m_routeAssignCornerCornerBlock->SetValidRadiusRangeVisibility(false);
        return;
    }
    // The unit only selects the wording; the numbers are taken to be in the work part's unit and
    // are not converted.
    const int units = PART_ask_units(CONTEXT_ask_work_part());
    const char* format = units == 0   ? "Valid radius range is %.3f to %.3f mm."
                         : units == 1 ? "Valid radius range is %.3f to %.3f in."
                                      : nullptr;
    // In other units there is no range text; the label keeps what it showed.
    if (!format)
        return;
    char text[kStatusTextSize + 1];
    STR_snprintf(text, sizeof text, nat110(format), minimum, maximum);
    m_routeAssignCornerCornerBlock->SetValidRadiusRangeText(UString(text));
    m_routeAssignCornerCornerBlock->SetValidRadiusRangeVisibility(true);
}

void AssignCornerUI::ClampRadiusToValidRange() {
    double maximum = 0.0, minimum = 0.0;
    // The answer can be ignored because a limit that was not found stays 0 and is skipped below.
    // With a range of 5 to 12.5, a radius of 3 becomes 5, 20 becomes 12.5 and 7 stays; without a
    // maximum, 20 stays too.
    ComputeValidRadiusRange(&maximum, &minimum);
    CornerTypeUI* block = m_routeAssignCornerCornerBlock;
    const double r = block->GetRadius();
    if (r < minimum && minimum > 0.0)
        block->SetRadius(minimum);
    else if (r > maximum && maximum > 0.0)
        block->SetRadius(maximum);
}

// Puts the handle at the first control point and aims it at the second point's line, so that it
// lies across the offset the bend has to close.
void AssignCornerUI::PlaceRadiusHandle(tag_t first, tag_t second) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder || builder->GetCornerType() != SBend)
        return;
    Math::Point3 point;
    Math::Vector3 direction;
    builder->AskControlPointFrame(first, &point, &direction);
    tag_t curve = NULL_TAG;
    // Segments that belong to an S-bend are passed over, since an existing bend between the points
    // also ends here and the handle must aim at the line beyond it. If several remain, the last
    // one counts.
    for (tag_t segment : SegmentsAt(second)) {
        tag_t sbend = NULL_TAG;
        if (ES_ROUTE_ask_segment_sbend_crnr(segment, &sbend) == 0 && sbend == NULL_TAG)
            curve = segment;
    }
    if (curve == NULL_TAG)
        return;
    // Starts at the point itself, so the offset below has a defined value even if the projection
    // writes nothing.
    Math::Point3 projected = point;
    em015a(curve, &point, &projected, nullptr);
    Math::Vector3 toward;
    const Math::Vector3 offset = projected - point;
    // Only the direction of the offset is passed on; its length plays no part in the handle's
    // position.
    VEC3_unitize(&offset, Tolerance(), nullptr, &toward);
    m_routeAssignCornerCornerBlock->SetRadiusHandlePosition(point, toward);
}

void AssignCornerUI::UpdateRadiusHandle() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    tag_t a = GetFirstControlPoint();
    tag_t b = GetSecondControlPoint();
    // A segment counts here only if it already carries an S-bend corner. For another segment the
    // handle and the range label stay as they are.
    if (ROUTE_is_segment(a)) {
        tag_t sbend = NULL_TAG;
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        if (ES_ROUTE_ask_segment_sbend_crnr(a, &sbend) != 0 || sbend == NULL_TAG ||
            ES_ROUTE_ask_segment_end_objs(a, ends) != 0)
            return;
        a = ends[0];
        b = ends[1];
    }
    CornerTypeUI* block = m_routeAssignCornerCornerBlock;
    if (a != NULL_TAG && b != NULL_TAG && builder->GetBendMethod() != BendTable) {
        // The handle is made visible before it is placed. PlaceRadiusHandle has its own test of
        // the corner type and may leave the position unchanged.
        block->HideRadiusHandle(false);
        PlaceRadiusHandle(a, b);
    } else {
        // Without two ends, or with a bend table, there is no radius to drag: the solutions, the
        // range label and the handle go together, so none of them describes a pair that no longer
        // applies.
        builder->DiscardBendSolutions();
        block->SetValidRadiusRangeVisibility(false);
        block->HideRadiusHandle(true);
    }
}

// --- Elbows --------------------------------------------------------------------------------

bool AssignCornerUI::IsElbowValidForPoints(bool report) {
    // Checks the chosen elbow part against the two control points. With report false the same test
    // runs without messages, for callers that only need the answer.
    const tag_t a = GetFirstControlPoint();
    const tag_t b = GetSecondControlPoint();
    if (a == NULL_TAG || b == NULL_TAG)
        return false;
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return false;
    }
    Routing::CornerTypeBuilder* cornerTypeBuilder = builder->GetRouteAssignCornerCornerBlock();
    if (!cornerTypeBuilder) {
        ERROR_assertion_failed(kStem, __LINE__, "cornerTypeBuilder != NULL");
        return false;
    }
    const std::vector<Routing::CharacteristicList::Entry>& elbow =
        cornerTypeBuilder->ElbowPartCharacteristics();
    // No characteristics means there is no elbow part to judge; the answer is false without a
    // message.
    if (elbow.empty())
        return false;
    int index = 0;
    // The lookup returns 0 when it finds the title and then sets the index. Without the title,
    // angle stays null and the part is refused at the end as not being a 90 degree elbow.
    const bool hasAngle =
        ROUTE_find_title_in_charx(static_cast<int>(elbow.size()), elbow.data(), "ELBOW_ANG", &index) == 0;
    const Routing::CharacteristicList::Entry* angle =
        hasAngle ? &elbow[static_cast<std::size_t>(index)] : nullptr;
    // A part library may hold the angle as a whole number or as a real one, so the entry's type
    // decides which field is read.
    const double degrees = !angle ? 0.0
                           : angle->type == Routing::CharacteristicList::IntegerEntry
                               ? static_cast<double>(angle->integer)
                               : angle->real;
    if (angle && std::fabs(degrees - 90.0) <= kZero) {
        const auto* positionA = Geom::Find<ROUTE_position>(a);
        const auto* positionB = Geom::Find<ROUTE_position>(b);
        if (!positionA || !positionB)
            return false;
        // The list's first entry (not the angle's) is the elbow's size: it must fit in half the
        // span of the two control points.
        const Routing::CharacteristicList::Entry& first = elbow.front();
        const double size = first.type == Routing::CharacteristicList::IntegerEntry
                                ? static_cast<double>(first.integer)
                                : first.real;
        // For control points 10 apart the limit is 5: a size of 5 passes, also with rounding
        // within the tolerance, and 6 is refused.
        if (size > Tolerance() + Math::Distance(positionA->GetPosition(), positionB->GetPosition()) * 0.5) {
            if (report)
                LogRouteDiagnostic(UString("Too large elbow diameter"));
            return false;
        }
        return true;
    }
    if (report)
        LogRouteDiagnostic(
            UString("Not a valid part selection, select a elbow part with 90 degree elbow angle"));
    return false;
}

// A cut elbow can replace the kink where exactly two lines meet, provided that no corner is
// assigned there yet.
bool AssignCornerUI::IsCutElbowPoint(tag_t p) {
    if (p == NULL_TAG || !Geom::Find<ROUTE_control_point>(p))
        return false;
    if (ROUTE_ask_tag_corner_info(p, nullptr, nullptr))
        return false;
    const std::vector<tag_t> segments = SegmentsAt(p);
    if (segments.size() != 2)
        return false;
    for (tag_t segment : segments)
        if (!Geom::Find<Geom::Line>(segment))
            return false;
    double angle = 0.0;
    if (ROUTE_validate_cut_elbow_crn(p, &angle) != 0)
        return false;
    // The tolerance keeps an exact right angle valid when it is computed slightly above 90.
    return angle <= 90.0 + Tolerance();
}

void AssignCornerUI::ProcessUElbowPick(tag_t pick, bool first) {
    const tag_t p = ROUTE_ask_proto_object(pick);
    if (p == NULL_TAG)
        return;
    UICOMP_selection* selection = first ? m_routeAssignCornerStartObject : m_routeAssignCornerEndObject;
    // The highlight is taken off before the pick is judged, so a refused point does not stay lit
    // after its removal from the selection.
    UI_ROUTE_selobj_unhilite_tag(p);
    if (!IsCutElbowPoint(p)) {
        selection->remove(p);
        return;
    }
    UI_ROUTE_selobj_hilite_tag(p);
    // A single accepted point is left selected; how the two lie to each other can be judged only
    // once both are set.
    const tag_t a = GetFirstControlPoint();
    const tag_t b = GetSecondControlPoint();
    if (a == NULL_TAG || b == NULL_TAG)
        return;
    bool adjacent = false;
    for (tag_t segment : SegmentsAt(p)) {
        const Routing::SegmentParms* segParams = Routing::GetSegmentParms(segment);
        if (!segParams) {
            ERROR_assertion_failed(kStem, __LINE__, "segParams != NULL");
            continue;
        }
        for (int end = 0; end < 2; ++end) {
            const tag_t at = segParams->GetEndRCP(end);
            if ((first && at == b) || at == a)
                adjacent = true;
        }
    }
    if (adjacent) {
        UI_ROUTE_selobj_hilite_tag(a);
        UI_ROUTE_selobj_hilite_tag(b);
    } else {
        selection->remove(p);
    }
}

// --- U-bends -------------------------------------------------------------------------------

void AssignCornerUI::ProcessUBendSelection() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    // The picks are copied because the selection is emptied and then refilled with those that
    // qualify.
    const std::vector<tag_t> objects = builder->GetUBendSelectionObjects();
    if (objects.empty())
        return;
    m_uBendSelection->RemoveAll();
    UnhighlightObjects(objects);
    // Shared by the tests in the loop and logged once after it, so a large selection brings at
    // most one message.
    int reason = 0;
    for (tag_t object : objects) {
        const tag_t p = ROUTE_ask_proto_object(object);
        if (p == NULL_TAG)
            continue;
        const RouteSSHandler* handler = m_uBendSelection->GetRoutingObjects()->GetHandler();
        // Without a handler the standard method is assumed, under which control points are not put
        // back and only lines can qualify.
        const int method =
            handler ? const_cast<RouteSSHandler*>(handler)->GetCurrentMethodIndex() : RouteMethodStandard;
        if (!OM::ObjectOfTag(p))
            ERROR_raise(kStem, 2138, ROUTE_ERR_INVALID_SELECTED_OBJECT, "Invalid selected object");
        if (Geom::Find<ROUTE_control_point>(p) && method == RouteMethodPath) {
            const std::vector<tag_t> segments = SegmentsAt(p);
            if (segments.size() == 2 &&
                (ROUTE_IsEccentricLineSegment(segments[0]) || ROUTE_IsEccentricLineSegment(segments[1])))
                continue;
            bool qualifies = false;
            // One qualifying segment is enough to keep the point, but the loop still tests the
            // others, so the reason may come from a segment beside it.
            for (tag_t segment : segments)
                if (ROUTE_is_segment_qualifes_for_u_bend_corner(segment, &reason))
                    qualifies = true;
            if (qualifies)
                m_uBendSelection->Insert(p);
        } else if (Geom::Find<Geom::Line>(p) && !ROUTE_IsEccentricLineSegment(p) &&
                   ROUTE_is_segment_qualifes_for_u_bend_corner(p, &reason)) {
            m_uBendSelection->Insert(p);
            const Routing::SegmentParms* segParms = Routing::GetSegmentParms(p);
            if (!segParms) {
                ERROR_assertion_failed(kStem, __LINE__, "segParms != NULL");
                continue;
            }
            // The line now stands for the bend, so its two end points are taken out and the same
            // place is not selected twice.
            m_uBendSelection->Remove(segParms->GetEndRCP(0));
            m_uBendSelection->Remove(segParms->GetEndRCP(1));
        }
    }
    if (reason != 0)
        LogCodeText(reason);
    // The builder's list is asked again, so that the highlight shows what was kept and not what
    // was picked.
    HighlightObjects(builder->GetUBendSelectionObjects());
}

} // namespace Velt::RoutingUI
