// What the model's lines allow for corners: a corner's fit at a control point, a U-bend on a
// segment, the turn a cut elbow makes.
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Math.hpp"
#include "routing/CornerGeometryState.hpp"
#include "routing/Corners.hpp"
#include "routing/PathCreation.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Velt::host {

// One state for the whole process, built on first use. Its maps hold preset answers that the
// queries below consult before they work from geometry.
CornerGeometryState& cornerGeometry() {
    static CornerGeometryState state;
    return state;
}

namespace {

bool isLineSegment(tag_t seg) {
    const auto* curve = Geom::Find<Geom::Curve>(seg);
    return routing().segments.count(seg) && curve && curve->EntityType() == EntityType::Line;
}

std::vector<tag_t> segmentsAt(tag_t cp) {
    auto found = routing().segmentsAt.find(cp);
    return found == routing().segmentsAt.end() ? std::vector<tag_t>{} : found->second;
}

// The tag must name an existing control point, since the lookup result is used directly.
Math::Point3 positionOf(tag_t cp) { return Geom::Find<ROUTE_control_point>(cp)->GetPosition(); }

// The end of the segment that is not the control point.
tag_t farEnd(tag_t seg, tag_t cp) {
    const tag_t start = SegmentEnd(seg, 0);
    return start == cp ? SegmentEnd(seg, 1) : start;
}

// Where two line segments meet at a control point: the unit directions away from it along each,
// their lengths, and the angle the path turns there (radians, 0 straight on).
struct Turn {
    Math::Vector3 away[2];
    double length[2] = {0.0, 0.0};
    double angle = 0.0;
    tag_t segments[2] = {NULL_TAG, NULL_TAG};
};

// Gives nothing unless exactly two line segments, both longer than zero, meet at the point. A
// point with three segments therefore has no turn, whatever their directions.
std::optional<Turn> turnAt(tag_t cp) {
    const std::vector<tag_t> segs = segmentsAt(cp);
    if (segs.size() != 2 || !isLineSegment(segs[0]) || !isLineSegment(segs[1]))
        return std::nullopt;
    Turn turn;
    const Math::Point3 at = positionOf(cp);
    for (int i = 0; i < 2; ++i) {
        const auto* far = Geom::Find<ROUTE_control_point>(farEnd(segs[i], cp));
        if (!far)
            return std::nullopt;
        const Math::Vector3 along = far->GetPosition() - at;
        turn.length[i] = Math::Norm(along);
        // A zero length would make the division below meaningless.
        if (turn.length[i] <= 0.0)
            return std::nullopt;
        turn.away[i] = along / turn.length[i];
        turn.segments[i] = segs[i];
    }
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    const double cosine = std::clamp(Math::Dot(turn.away[0], turn.away[1]), -1.0, 1.0);
    // Both directions point away from the corner, so a straight path has them opposed: cosine -1,
    // acos Pi, turn 0. Perpendicular legs give cosine 0 and a turn of Pi/2.
    turn.angle = Math::Pi - std::acos(cosine);
    return turn;
}

// The diameter of the first circular stock on the segments.
std::optional<double> diameterOn(const tag_t (&segments)[2]) {
    for (tag_t seg : segments) {
        for (tag_t stock : StocksOver(seg)) {
            const auto* st = Geom::Find<ROUTE_stock>(stock);
            if (st && st->GetCrossSection().IsCircular())
                return st->GetCrossSection().GetDiameter();
        }
    }
    return std::nullopt;
}

// Returns 0 when the corner fits, else the first error met. Code -1 passes even where there is no
// turn; codes other than -1, 0 and 4 pass once a turn exists.
int cornerFit(tag_t cp, const ROUTE_corner_pref_s& corner) {
    if (corner.corner == -1)
        return 0;
    const std::optional<Turn> turn = turnAt(cp);
    const double tolerance = routing().lengthTolerance;
    if (!turn || turn->angle <= 1e-9)
        return ROUTE_ERR_CORNER_NOT_AT_TURN;
    double radius = 0.0;
    if (corner.corner == 0) {
        if (corner.byRatio) {
            // At ratio 0.5 the bend radius equals half the stock's diameter; the small margin lets
            // 0.5 itself through despite rounding.
            if (corner.ratio < 0.5 - 1e-9)
                return ROUTE_ERR_BEND_RATIO_TOO_SMALL;
            const std::optional<double> diameter = diameterOn(turn->segments);
            if (!diameter)
                return ROUTE_ERR_BEND_RATIO_NO_DIAMETER;
            radius = corner.ratio * *diameter;
        } else {
            if (corner.radius < tolerance)
                return ROUTE_ERR_BEND_RADIUS_TOO_SMALL;
            radius = corner.radius;
        }
    } else if (corner.corner == 4) {
        if (corner.bendTableName.empty())
            return ROUTE_ERR_NO_BEND_TABLE;
        radius = corner.radius;
    } else {
        return 0;
    }
    // The arc starts this far from the corner on each leg. With radius 50 and a turn of 90
    // degrees, tan(45 degrees) is 1, so the shorter leg has to be at least 50 long, less the
    // tolerance.
    const double tangent = radius * std::tan(0.5 * turn->angle);
    if (tangent > std::min(turn->length[0], turn->length[1]) + tolerance)
        return ROUTE_ERR_BEND_DOES_NOT_FIT;
    return 0;
}

// Needs a line segment with no eccentric parent and just one other segment, also a line, at each
// end.
int uBendFit(tag_t seg) {
    if (!isLineSegment(seg) || ROUTE_ask_eccentric_parent_segment(seg) != NULL_TAG)
        return ROUTE_ERR_UBEND_NOT_LINE;
    Math::Vector3 away[2];
    const tag_t ends[2] = {SegmentEnd(seg, 0), SegmentEnd(seg, 1)};
    for (int i = 0; i < 2; ++i) {
        const std::vector<tag_t> segs = segmentsAt(ends[i]);
        if (segs.size() != 2)
            return ROUTE_ERR_UBEND_ENDS;
        const tag_t other = segs[0] == seg ? segs[1] : segs[0];
        const auto* far = Geom::Find<ROUTE_control_point>(farEnd(other, ends[i]));
        if (!isLineSegment(other) || !far)
            return ROUTE_ERR_UBEND_ENDS;
        away[i] = Math::Unit(far->GetPosition() - positionOf(ends[i]));
    }
    const Math::Vector3 along = Math::Unit(positionOf(ends[1]) - positionOf(ends[0]));
    const double sameWay = Math::Dot(away[0], away[1]);
    // The neighbours must run off in the same direction, and not along the segment itself. For a
    // segment from (0,0) to (4,0) with neighbours going to (0,3) and (4,5), both directions are
    // (0,1): their product is 1, the product with the segment is 0, and the bend is accepted.
    if (sameWay < 1.0 - 1e-9 || std::fabs(Math::Dot(away[0], along)) > 1.0 - 1e-9)
        return ROUTE_ERR_UBEND_NOT_TURNED_BACK;
    return 0;
}

} // namespace
} // namespace Velt::host

using namespace Velt;

bool ROUTE__is_corner_valid_at_rcp(tag_t controlPoint, const ROUTE_corner_pref_s* corner, int* errorCode) {
    if (host::ScriptedEmpty("ROUTE__is_corner_valid_at_rcp"))
        return false;
    const tag_t cp = host::PrototypeOf(controlPoint);
    // This code stands when there is no preset answer and either the corner is null or the tag is
    // no control point.
    int code = ROUTE_ERR_INVALID_SELECTED_OBJECT;
    const auto& set = host::cornerGeometry().cornerValidity;
    // A preset answer wins over the geometry, even when corner is null.
    if (auto found = set.find(cp); found != set.end())
        code = found->second.holds ? 0 : found->second.code;
    else if (corner && Geom::Find<ROUTE_control_point>(cp))
        code = host::cornerFit(cp, *corner);
    if (errorCode)
        *errorCode = code;
    return code == 0;
}

bool ROUTE_is_segment_qualifes_for_u_bend_corner(tag_t segment, int* reason) {
    if (host::ScriptedEmpty("ROUTE_is_segment_qualifes_for_u_bend_corner"))
        return false;
    const tag_t seg = host::PrototypeOf(segment);
    const auto& set = host::cornerGeometry().uBendQualification;
    int code = 0;
    if (auto found = set.find(seg); found != set.end())
        code = found->second.holds ? 0 : found->second.code;
    else
        code = host::uBendFit(seg);
    if (reason)
        *reason = code;
    return code == 0;
}

int ROUTE_validate_cut_elbow_crn(tag_t controlPoint, double* angle) {
    if (auto s = host::ScriptedStatus("ROUTE_validate_cut_elbow_crn"))
        return *s;
    const tag_t cp = host::PrototypeOf(controlPoint);
    if (!Geom::Find<ROUTE_control_point>(cp))
        return Geom::BadObjectCode;
    const auto& set = host::cornerGeometry().cutElbowAngles;
    double degrees = 0.0;
    if (auto found = set.find(cp); found != set.end()) {
        degrees = found->second;
    } else {
        const std::optional<host::Turn> turn = host::turnAt(cp);
        if (!turn)
            return ROUTE_ERR_CORNER_NOT_AT_TURN;
        // A straight path succeeds here with 0 degrees, whereas cornerFit rejects it; a
        // right-angled turn gives 90.
        degrees = turn->angle * Math::RadiansToDegrees;
    }
    if (angle)
        *angle = degrees;
    return 0;
}
