/*
 * Works out and draws, at each cursor move, replacement geometry for a picked curve, starting at
 * its anchored end. The constructor gathers what stays fixed (curve length, bend radius,
 * evaluator), while ComputeOrientation derives the preview plane and the direction into the curve,
 * and runs again when the anchor flips. A preview call takes the anchor point and, except for bend
 * removal, projects the cursor onto that plane. It then tests its limits, fills m_result and sets
 * m_drawn last, so a call that gives up early leaves m_drawn false. GetResult hands out the
 * record, which is meaningful only after a preview has drawn.
 */
#include "RoutingUI_FormboardModifyPathPreview.hpp"

#include "base/Base.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "geom/Solve.hpp"
#include "geom/TemporaryCurves.hpp"
#include "geom/View.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "routing/FormboardGeometry.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"

#include <algorithm>
#include <cmath>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_FormboardModifyPathPreview";
// The unit-vector tolerance of the orientation's derivatives.
constexpr double kUnitTolerance = 1e-10;
// The quarter turn that finds the arc's centre on the bisector; the host's own constant, a hair
// below the exact one.
constexpr double kQuarterTurn = 1.5707963267948954;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kHalfTurn = 3.141592653589793;
constexpr double kThird = 0.3333333333333333;
// The bend method whose radius a bend radius table gives.
constexpr int kTableCornerMethod = 4;
// The least factor of a bend radius that is a multiple of the stock diameter.
constexpr double kLeastRadiusFactor = 0.5;
constexpr int kSplineThroughPoints = 1;
// The tessellation type the host draws previews in.
constexpr int kTessellateByChord = 0;

// A failed query gives type 0, so callers that test for a line or an arc take their fallback
// branch instead of seeing an error.
int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

// The status of the unitizing call is dropped here. Where a missing direction must stop the work,
// as in PreviewLine, VEC3_unitize is called directly and its status tested.
Math::Vector3 UnitOf(const Math::Vector3& v, double tolerance) {
    Math::Vector3 unit;
    VEC3_unitize(&v, tolerance, nullptr, &unit);
    return unit;
}

// Callers compare this with a squared tolerance, which saves the square root.
double SquaredLength(const Math::Vector3& v) { return Math::Dot(v, v); }

// The length of a spline evaluator over its parameter range 0 to 1.
double SplineLength(EVC_p_t spline) {
    double length = 0.0;
    const double whole[2] = {0.0, 1.0};
    ev_crv_length(spline, whole, 0.0, &length);
    return length;
}

} // namespace

// The bend radius is computed in the body because it needs m_previewTolerance, which is
// initialized after m_bendRadius. The evaluator must exist before ComputeOrientation runs, since
// the tangents of a curve that is not a line are read from it.
FormboardModifyPathPreview::FormboardModifyPathPreview(tag_t geometry, int anchorEnd)
    : m_geometry(geometry), m_planeNormal{}, m_anchorDirection{}, m_anchorEnd(anchorEnd), m_curveLength(0.0),
      m_bendRadius(0.0), m_curve(nullptr), m_result{}, m_lengthReached(false),
      m_previewTolerance(ROUTE_ask_length_tolerance()) {
    m_bendRadius = ComputeBendRadius();
    EVC_initialize(m_geometry, &m_curve);
    m_result = FormboardPreviewResult{};
    m_lengthReached = false;
    ROUTE_compute_curve_length(m_geometry, &m_curveLength);
    ComputeOrientation();
}

// The evaluator is the one resource freed here, which is why copying is deleted: two objects
// holding the same m_curve would free it twice.
FormboardModifyPathPreview::~FormboardModifyPathPreview() {
    if (m_curve)
        EVC_free(m_curve);
}

// The record is copied field by field, so a field added to it must be added here too. The fillet
// is built anew from its radius and three points, not assigned.
FormboardPreviewResult FormboardModifyPathPreview::GetResult() const {
    const Routing::FilletCurve& fillet = m_result.fillet;
    FormboardPreviewResult copy;
    copy.fillet =
        Routing::FilletCurve(fillet.GetRadius(), fillet.GetPoint(0), fillet.GetPoint(1), fillet.GetPoint(2));
    copy.endPoint = m_result.endPoint;
    copy.arcCenter = m_result.arcCenter;
    copy.bendRadius = m_result.bendRadius;
    copy.endDirection = m_result.endDirection;
    copy.screenPoint = m_result.screenPoint;
    copy.planeNormal = m_result.planeNormal;
    copy.splineStartTangent = m_result.splineStartTangent;
    return copy;
}

// Subtracting from 1 swaps 0 and 1, the two values the end may have, as it also indexes
// two-element arrays. Length, bend radius and evaluator do not depend on the end, so only the
// orientation is redone. The last result stays until the next preview call.
void FormboardModifyPathPreview::FlipAnchorEnd() {
    m_anchorEnd = 1 - m_anchorEnd;
    ComputeOrientation();
}

// The anchor is looked up afresh at each call, by kind of geometry: a segment through its end
// objects, a line or arc through its own end coordinates. A query that fails returns the point as
// it was default-constructed, with no error raised here.
Math::Point3 FormboardModifyPathPreview::GetAnchorPoint() const {
    Math::Point3 anchor;
    if (ROUTE_is_segment(m_geometry)) {
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        if (ES_ROUTE_ask_segment_end_objs(m_geometry, ends) == 0)
            Routing::GetPositionInContext(ends[m_anchorEnd], &anchor);
        return anchor;
    }
    const int type = EntityTypeOf(m_geometry);
    if (type == EntityType::Line) {
        Math::Point3 ends[2];
        if (ES_ask_coordinates_of_line(m_geometry, &ends[0], &ends[1]) == 0)
            anchor = ends[m_anchorEnd];
        return anchor;
    }
    if (type == EntityType::Arc) {
        Math::Point3 ends[2];
        if (em20(m_geometry, ends) == 0)
            anchor = m_anchorEnd == 0 ? ends[0] : ends[1];
        return anchor;
    }
    ERROR_note(kStem, __LINE__, "Unknown selected geometry!");
    return Math::Point3{};
}

// The snapped position is found in view coordinates first and then mapped to model coordinates,
// because the plane through the anchor is given in model space.
Math::Point3 FormboardModifyPathPreview::GetCursorPoint(const QVUI_selection_s* cursor,
                                                        const Math::Point3& anchor) const {
    const tag_t view = UIPOS_ask_view(cursor);
    Math::Point3 inView, mapped;
    UIPOS_in_view_with_snap(cursor, view, &inView);
    map505(view, &inView, &mapped);
    Math::Point3 onPlane = mapped;
    // The normal is passed twice, as the direction of the move and as the plane's own normal, so
    // the point drops perpendicularly onto the plane.
    h635(&mapped, &m_planeNormal, &anchor, &m_planeNormal, &onPlane);
    return onPlane;
}

// A segment is its own owner. For radial geometry the owner is found backwards: the last element
// of the radial list is asked which objects of the BCURVE class refer to it, and the segment among
// them is taken. The null tag means that no owner was found, and callers test for it.
tag_t FormboardModifyPathPreview::GetOwningSegment() const {
    if (ROUTE_is_segment(m_geometry))
        return m_geometry;
    const std::vector<tag_t> bondGeom =
        Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj(m_geometry);
    if (ERROR_ask_checking_level() > 0 && !(bondGeom.size() > 3))
        ERROR_assertion_failed(kStem, __LINE__, "bondGeom.size() > 3");
    if (bondGeom.empty())
        return NULL_TAG;
    int count = 0;
    tag_t* referencing = nullptr;
    if (OM_ask_referencing_top_objects(bondGeom.back(), BCURVEClassId, &count, &referencing) != 0)
        return NULL_TAG;
    std::vector<tag_t> segments;
    for (int i = 0; i < count; ++i) {
        if (ROUTE_is_segment(referencing[i]))
            segments.push_back(referencing[i]);
    }
    SM_free(referencing);
    // One owner is expected, and more than one is reported only when checking is on. If execution
    // carries on, the last one found is returned.
    if (ERROR_ask_checking_level() > 0 && segments.size() > 1)
        ERROR_assertion_failed(kStem, __LINE__, "segment == NULL_TAG");
    return segments.empty() ? NULL_TAG : segments.back();
}

// Sets the preview plane's normal and the direction that leads from the anchor into the geometry.
// A curve that is not a line defines its plane by its own end tangents. A line has no plane of its
// own, so a neighbouring segment at the anchored end supplies the second direction.
void FormboardModifyPathPreview::ComputeOrientation() {
    const double tolerance = m_previewTolerance;
    if (EntityTypeOf(m_geometry) != EntityType::Line) {
        const Math::Point3 anchor = GetAnchorPoint();
        double limits[2] = {0.0, 0.0};
        EVC_ask_curve_limits(m_curve, limits);
        Math::Point3 start, end;
        Math::Vector3 d0, d1;
        EVC_evaluate(m_curve, 1, limits[0], &start, &d0);
        EVC_evaluate(m_curve, 1, limits[1], &end, &d1);
        d0 = UnitOf(d0, kUnitTolerance);
        d1 = UnitOf(d1, kUnitTolerance);
        // For a quarter arc from (1,0,0) to (0,1,0), the tangents (0,1,0) and (-1,0,0) give the
        // normal (0,0,1). Parallel end tangents span no plane and leave the normal to the fallback
        // at the end.
        m_planeNormal = UnitOf(Math::Cross(d0, d1), kUnitTolerance);
        // An anchor away from the start point is the far end, where the tangent points out of the
        // curve and must be reversed. In the quarter arc, anchoring the end gives (1,0,0).
        m_anchorDirection = Math::Distance(anchor, start) > tolerance ? d1 * -1.0 : d0;
    } else {
        const tag_t segment = GetOwningSegment();
        const int other = 1 - m_anchorEnd;
        Math::Point3 ends[2];
        if (!ROUTE_is_segment(m_geometry))
            ES_ask_coordinates_of_line(m_geometry, &ends[0], &ends[1]);
        else
            ES_ROUTE_ask_segment_end_pnts(segment, ends);
        // This vector spans the whole line and is not unitized, unlike the curve case, so code
        // using m_anchorDirection may rely on its direction but not on its length.
        m_anchorDirection = ends[other] - ends[m_anchorEnd];
        m_planeNormal = Math::Vector3{};
        tag_t controlPoints[2] = {NULL_TAG, NULL_TAG};
        int count = 0;
        tag_t* neighbours = nullptr;
        if (segment != NULL_TAG && ES_ROUTE_ask_segment_end_objs(segment, controlPoints) == 0 &&
            ES_ROUTE_ask_rcp_segments(controlPoints[m_anchorEnd], &count, &neighbours) == 0) {
            for (int i = 0; i < count; ++i) {
                if (neighbours[i] == segment)
                    continue;
                tag_t shared = NULL_TAG;
                int neighbourEnd = 0;
                if (ROUTE_ask_segments_common_rcp(segment, neighbours[i], &shared, nullptr, &neighbourEnd) !=
                    0)
                    continue;
                Math::Vector3 tangent;
                double fromStart = 0.0;
                if (ROUTE_ask_segment_end_props(neighbours[i], neighbourEnd, nullptr, &tangent, nullptr,
                                                &fromStart) != 0)
                    continue;
                // The neighbour's tangent is reversed when it does not meet the shared point with
                // its start. This decides the sign of the normal: a line along (1,0,0) with
                // tangent (0,1,0) gives (0,0,1), with the reversed tangent (0,0,-1).
                if (std::fabs(fromStart) > tolerance)
                    tangent = tangent * -1.0;
                m_planeNormal = UnitOf(Math::Cross(m_anchorDirection, tangent), tolerance);
                // A neighbour in line with the segment spans no plane with it, so the search goes
                // on to the next one and stops at the first that gives a usable normal.
                if (SquaredLength(m_planeNormal) > tolerance * tolerance)
                    break;
            }
        }
        SM_free(neighbours);
    }
    // Without a curved shape or an angled neighbour there is no natural plane, so the Z axis
    // serves as normal. The cursor projection and the arc's rotation both need a normal that is
    // not zero.
    if (SquaredLength(m_planeNormal) <= tolerance * tolerance)
        m_planeNormal = Math::Vector3{0.0, 0.0, 1.0};
}

// Gives 0 when there is no owning segment, when the stock query fails, or when no stock has a
// diameter above the tolerance.
double FormboardModifyPathPreview::GetLargestStockDiameter() const {
    double largest = 0.0;
    const tag_t segment = GetOwningSegment();
    int count = 0;
    tag_t* stocks = nullptr;
    if (segment == NULL_TAG || ES_ROUTE_ask_segment_stock(segment, &count, &stocks) != 0)
        return largest;
    for (int i = 0; i < count; ++i) {
        double diameter = 0.0;
        // A diameter must beat the largest so far by more than the tolerance. With a tolerance of
        // 0.001, 5.0005 does not replace 5.0.
        if (ROUTE_ask_stock_dia(stocks[i], &diameter) && diameter > largest + m_previewTolerance)
            largest = diameter;
    }
    SM_free(stocks);
    return largest;
}

// The corner preference picks the source: a table looked up by the largest stock diameter, a
// multiple of that diameter, or a fixed radius.
double FormboardModifyPathPreview::ComputeBendRadius() const {
    ROUTE_corner_pref_s preference;
    ROUTE_ask_prefs_corner_pref(&preference);
    double bendRadius = 0.0;
    if (preference.corner == kTableCornerMethod) {
        ROUTE_ask_corner_pref_table_rad(&preference, GetLargestStockDiameter(), &bendRadius);
    } else if (preference.byRatio) {
        // A ratio of 0.3 is raised to 0.5, so a stock diameter of 8 gives a radius of 4, while a
        // ratio of 2 gives 16. A ratio within the tolerance below 0.5 is kept as it is.
        const double factor = preference.ratio < kLeastRadiusFactor - m_previewTolerance ? kLeastRadiusFactor
                                                                                         : preference.ratio;
        bendRadius = GetLargestStockDiameter() * factor;
    } else {
        bendRadius = preference.radius;
    }
    if (ERROR_ask_checking_level() > 0 && !(bendRadius > m_previewTolerance))
        ERROR_assertion_failed(kStem, __LINE__, "EQ_is_gt(bendRadius, 0.0, previewTolerance)");
    return bendRadius;
}

void FormboardModifyPathPreview::PreviewLine(const QVUI_selection_s* cursor) {
    m_drawn = false;
    const Math::Point3 anchor = GetAnchorPoint();
    const Math::Point3 at = GetCursorPoint(cursor, anchor);
    Math::Vector3 along;
    const Math::Vector3 toCursor = at - anchor;
    // A cursor on the anchor point gives the line no direction.
    if (VEC3_unitize(&toCursor, m_previewTolerance, nullptr, &along) != 0)
        return;
    // With the anchor at the origin, the cursor at (3,4,0) and a length of 10, the direction is
    // (0.6,0.8,0) and the end (6,8,0). The cursor sets the direction only, not the length.
    const Math::Point3 end = anchor + along * m_curveLength;
    OGP_line(UIPOS_ask_view(cursor), &anchor, &end);
    m_result.endPoint = end;
    // The end direction points from the free end back into the new geometry, and the other
    // previews keep the same sense.
    m_result.endDirection = along * -1.0;
    m_result.screenPoint = at;
    m_result.planeNormal = m_planeNormal;
    m_drawn = true;
}

// The arc leaves the anchor along the anchor direction and bends towards the cursor. Its centre is
// where the perpendicular bisector of the chord from anchor to cursor meets the plane through the
// anchor square to that direction. With the anchor at the origin, direction (1,0,0) and cursor
// (1,1,0), the centre is (0,1,0) and the radius 1.
void FormboardModifyPathPreview::PreviewArc(const QVUI_selection_s* cursor) {
    m_drawn = false;
    const double tolerance = m_previewTolerance;
    const Math::Point3 anchor = GetAnchorPoint();
    const Math::Point3 at = GetCursorPoint(cursor, anchor);
    const Math::Vector3 chord = at - anchor;
    Math::Matrix3 rotation;
    MTX3_rot_about_axis(&m_planeNormal, kQuarterTurn, &rotation);
    const Math::Point3 middle = anchor + chord * 0.5;
    Math::Vector3 across;
    MTX3_vec_multiply(&chord, &rotation, &across);
    const Math::Point3 onBisector = middle + across;
    Math::Point3 centre;
    // A cursor on the anchor direction's line puts the centre nowhere.
    if (ROUTE_plane_line_intersect(&anchor, &m_anchorDirection, &middle, &onBisector, &centre) != 0)
        return;
    m_result.arcCenter = centre;
    const double radius = Math::Distance(anchor, centre);
    // The frame's x axis runs from the centre to the anchor, so the anchor sits at angle 0, or
    // equally at a full turn.
    const Math::Vector3 x = UnitOf(anchor - centre, kUnitTolerance);
    Math::Vector3 y;
    MTX3_vec_multiply(&x, &rotation, &y);
    Math::Matrix3 frame;
    MTX3_init_x_y_z(&x, &y, &m_planeNormal, &frame);
    if (!(radius > 0.0))
        return;
    const double sweep = m_curveLength / radius;
    // The arc must not close on itself nor be tighter than the bend radius. For a length of 10, a
    // radius of 1.5 would need a sweep of 6.67, more than a full turn, and is refused; a radius of
    // 2 sweeps 5 and passes if the bend radius allows it.
    if (!(sweep < kFullTurn - tolerance && radius > m_bendRadius - tolerance))
        return;
    double angle = 0.0;
    VEC3_angle_between(&m_anchorDirection, &chord, &m_planeNormal, &angle);
    // A chord half a turn or more from the anchor direction, measured about the normal, puts the
    // centre on the other side, where rising angles would run backwards from the anchor. The arc
    // then ends at the anchor instead: a sweep of 1.5 runs from about 4.783 to 6.283.
    const bool otherSide = angle >= kHalfTurn + tolerance;
    const double startAngle = otherSide ? kFullTurn - sweep : 0.0;
    const double endAngle = otherSide ? kFullTurn : sweep;
    // The arc's curve gives its free end; without it the arc is neither shown nor recorded, so
    // that what the user sees is what a pick would hand on.
    double numbers[15] = {startAngle, endAngle, centre.x, centre.y, centre.z};
    // The array holds the two angles, the centre at 2 to 4, the frame's rows at 5 to 13 and the
    // radius at 14.
    for (int row = 0; row < 3; ++row) {
        numbers[5 + 3 * row] = frame.rows[row].x;
        numbers[6 + 3 * row] = frame.rows[row].y;
        numbers[7 + 3 * row] = frame.rows[row].z;
    }
    numbers[14] = radius;
    ev05_arc_s record;
    EVC_p_t arc = nullptr;
    if (ev05p0(numbers, &record) != 0 || ev05p1(&record, &arc) != 0)
        return;
    double limits[2] = {0.0, 0.0};
    EVC_ask_curve_limits(arc, limits);
    double atAnchor = 0.0;
    EVC_ask_closest_point(arc, &anchor, &atAnchor, nullptr);
    // The anchor may lie at either limit, depending on the side chosen above, so the free end is
    // whichever limit the anchor is not at.
    const double farEnd = std::fabs(atAnchor - limits[0]) <= tolerance ? limits[1] : limits[0];
    Math::Point3 end;
    Math::Vector3 derivative;
    EVC_evaluate(arc, 1, farEnd, &end, &derivative);
    EVC_free(arc);
    OGP_arc(UIPOS_ask_view(cursor), &centre, radius, startAngle, endAngle, &frame);
    m_result.screenPoint = at;
    m_result.planeNormal = m_planeNormal;
    m_result.bendRadius = m_bendRadius;
    m_result.endPoint = end;
    // On the other side the free end is the arc's start, where the derivative already points into
    // the arc; otherwise it points out and is reversed.
    m_result.endDirection = otherSide ? derivative : derivative * -1.0;
    m_drawn = true;
}

void FormboardModifyPathPreview::PreviewRadialBend(const QVUI_selection_s* cursor,
                                                   const Math::Point3& pickPosition) {
    m_drawn = false;
    const double tolerance = m_previewTolerance;
    const Math::Point3 anchor = GetAnchorPoint();
    const Math::Point3 at = GetCursorPoint(cursor, anchor);
    Routing::FilletCurve fillet;
    // The status is preset to 1 so that the test below passes only if the recomputation sets it to
    // 0. Radius and points must be in place before that call.
    fillet.SetStatus(1);
    fillet.SetRadius(m_bendRadius);
    fillet.SetPoints(anchor, pickPosition, at);
    fillet.ReComputeFilletData();
    if (fillet.GetStatus() != 0)
        return;
    const Math::Point3 first = fillet.GetFirstTangentPoint();
    const Math::Point3 second = fillet.GetSecondTangentPoint();
    const Math::Point3 centre = fillet.GetCenter();
    const Math::Matrix3 frame = fillet.GetArcFrame();
    const double sweep = fillet.GetSweepAngle();
    // What the first leg and the bend leave over goes to the second leg. With a length of 100, a
    // pick 40 from the anchor and a right-angle bend of radius 10, the first leg is 30, the arc
    // about 15.71 and the rest about 54.29.
    const double remaining = m_curveLength - Math::Distance(anchor, first) - sweep * m_bendRadius;
    // The first tangent point must also lie ahead of the anchor. A right-angle bend of radius 10
    // picked 5 from the anchor would start 5 behind it, so nothing is drawn.
    if (!(remaining >= tolerance && Math::Dot(first - anchor, m_anchorDirection) >= tolerance))
        return;
    const tag_t view = UIPOS_ask_view(cursor);
    const Math::Vector3 away = UnitOf(at - second, tolerance);
    const Math::Point3 end = second + away * remaining;
    OGP_line(view, &anchor, &first);
    OGP_arc(view, &centre, m_bendRadius, 0.0, sweep, &frame);
    OGP_line(view, &second, &end);
    m_result.endPoint = end;
    m_result.endDirection = away * -1.0;
    m_result.fillet = fillet;
    m_result.screenPoint = at;
    m_result.planeNormal = m_planeNormal;
    m_drawn = true;
}

// The cursor supplies only the view to draw in; the resulting line is the same wherever it stands.
void FormboardModifyPathPreview::PreviewRemoveRadialBend(const QVUI_selection_s* cursor) {
    m_drawn = false;
    const std::vector<tag_t> radial =
        Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj(m_geometry);
    if (radial.empty())
        return;
    // Only an arc between two elements has the neighbours the removal joins.
    std::size_t position = 0;
    // The search leaves out the first and last elements, so position 0 is free to mean that the
    // arc was not found.
    for (std::size_t i = 1; i + 1 < radial.size(); ++i) {
        if (radial[i] == m_geometry) {
            position = i;
            break;
        }
    }
    if (position == 0)
        return;
    // End 0 of the arc adjoins the element before it in the list and end 1 the element after it,
    // so flipping the anchor swaps which neighbour is extended and which is replaced.
    const tag_t nearNeighbour = m_anchorEnd == 0 ? radial[position - 1] : radial[position + 1];
    const tag_t farNeighbour = m_anchorEnd == 0 ? radial[position + 1] : radial[position - 1];
    const Math::Point3 anchor = GetAnchorPoint();
    Math::Point3 ends[2];
    if (ES_ask_coordinates_of_line(nearNeighbour, &ends[0], &ends[1]) != 0)
        return;
    // The direction runs from the near line's other end to the anchor. For a line from (0,0,0) to
    // (10,0,0) anchored at (10,0,0), an arc length of 5 and a far length of 7 put the new end at
    // (22,0,0).
    const Math::Vector3 fromNear =
        Math::Distance(anchor, ends[0]) <= m_previewTolerance ? anchor - ends[1] : anchor - ends[0];
    const Math::Vector3 along = UnitOf(fromNear, m_previewTolerance);
    double arcLength = 0.0, farLength = 0.0;
    ROUTE_compute_curve_length(m_geometry, &arcLength);
    ROUTE_compute_curve_length(farNeighbour, &farLength);
    const Math::Point3 end = anchor + along * (arcLength + farLength);
    OGP_line(UIPOS_ask_view(cursor), &anchor, &end);
    m_result.endPoint = end;
    m_result.endDirection = along * -1.0;
    m_result.planeNormal = m_planeNormal;
    m_drawn = true;
}

// Returns how far the piece from the curve's start to offset u exceeds the target. For a spline of
// length 10 and a target of 8 it goes from -8 at u = 0 to 2 at u = 1, the change of sign the root
// finder needs.
double FormboardModifyPathPreview::CurveLengthResidual(double u, void* data) {
    const auto* target = static_cast<const CurveLengthTarget*>(data);
    double limits[2] = {0.0, 0.0};
    EVC_ask_curve_limits(target->curve, limits);
    double length = 0.0;
    const double piece[2] = {limits[0], limits[0] + u};
    ev_crv_length(target->curve, piece, 0.0, &length);
    return length - target->length;
}

// The curve is built up to twice: once from the fixed points to see whether they already reach the
// length, then with the cursor added. That second curve is extended or trimmed to the picked
// geometry's length.
void FormboardModifyPathPreview::PreviewSpline(const QVUI_selection_s* cursor,
                                               const std::vector<Math::Point3>& definingPoints) {
    m_drawn = false;
    const double tolerance = m_previewTolerance;
    const Math::Point3 anchor = GetAnchorPoint();
    std::vector<Math::Point3> points{anchor};
    const double extension = Routing::ROUTE_GetSmallExtensionValue(0);
    double atAnchor = 0.0;
    em36(m_geometry, &anchor, &atAnchor);
    Math::Point3 ignored;
    Math::Vector3 tangent;
    EVC_evaluate(m_curve, 1, atAnchor, &ignored, &tangent);
    // A parameter above zero means the anchor is the curve's far end, where the tangent must be
    // turned to lead into the curve.
    if (atAnchor > tolerance)
        tangent = tangent * -1.0;
    tangent = UnitOf(tangent, tolerance);
    m_result.splineStartTangent = tangent;
    // Three points close to the anchor along the tangent hold the spline to the original direction
    // as it leaves. An extension of 3 puts them 1, 2 and 3 away.
    for (int i = 1; i <= 3; ++i)
        points.push_back(anchor + tangent * (i * extension * kThird));
    points.insert(points.end(), definingPoints.begin(), definingPoints.end());

    EVC_p_t spline = Routing::ROUTE_CreateEVCSpline(kSplineThroughPoints, points, false, false);
    if (!spline)
        return;
    // Measured before the cursor joins the points, so it tells whether the picks alone suffice,
    // not whether the cursor's position would.
    m_lengthReached = SplineLength(spline) > m_curveLength - tolerance;
    EVC_free(spline);

    const Math::Point3 at = GetCursorPoint(cursor, anchor);
    // A cursor resting on the last point is left out, as it would put the same point into the
    // spline twice.
    if (Math::Distance(at, points.back()) > tolerance)
        points.push_back(at);
    spline = Routing::ROUTE_CreateEVCSpline(kSplineThroughPoints, points, false, false);
    if (!spline)
        return;
    double length = SplineLength(spline);
    // A spline that is too short gets one more point straight ahead of its end: at 80 of 100, the
    // point lies 20 further on. Passing through it can change the shape, so the length is measured
    // again and may still need trimming.
    if (length < m_curveLength - tolerance) {
        Math::Point3 end;
        Math::Vector3 endTangent;
        EVC_evaluate_unit_vectors(spline, 1.0, &end, &endTangent, nullptr, nullptr);
        points.push_back(end + UnitOf(endTangent, tolerance) * (m_curveLength - length));
        EVC_free(spline);
        spline = Routing::ROUTE_CreateEVCSpline(kSplineThroughPoints, points, false, false);
        if (!spline)
            return;
        length = SplineLength(spline);
    }
    if (length > m_curveLength + tolerance) {
        CurveLengthTarget target{spline, m_curveLength};
        double reached = 1.0;
        EVC_p_t trimmed = nullptr;
        // The solver's tolerance is one of the parameter: taken as the length tolerance over the
        // spline's length, the trimmed length lands within the length tolerance.
        const double parameterTolerance = tolerance / length;
        // A length the spline does not pass through has no trim: nothing is shown.
        if (SOLVE_function_root(&CurveLengthResidual, &target, 0.0, 1.0, parameterTolerance, &reached) != 0 ||
            crvtrm_edit_curve(spline, 0.0, reached, &trimmed) != 0) {
            EVC_free(spline);
            return;
        }
        EVC_free(spline);
        // The trimmed curve takes over the variable once the untrimmed one is freed, so the single
        // free at the end releases whichever curve was drawn.
        spline = trimmed;
    }
    Math::Point3 end;
    Math::Vector3 derivative;
    EVC_evaluate(spline, 1, 1.0, &end, &derivative);
    m_result.endPoint = end;
    m_result.endDirection = derivative * -1.0;
    m_result.planeNormal = m_planeNormal;
    OGP_tess_curve_p_t tessellation = nullptr;
    if (OGP_init_tess_curve(spline, kTessellateByChord, &tessellation) == 0) {
        OGP_tess_curve(DSS_VIEW_ask_work_view(), tessellation, nullptr);
        OGP_free_tess_curve(tessellation);
        m_drawn = true;
    }
    EVC_free(spline);
}

} // namespace Velt::RoutingUI
