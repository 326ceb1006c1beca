// Corners of routing paths: the kinds of corner a control point or a segment carries, the host's
// queries on them, and the record with which the routing preferences and the commands name the
// corner a control point gets.
//
// A control point carries at most one corner: a bend (by ratio to its stock's diameter or by
// radius), a miter (a plain Routing::Corner), a cope of the stocks meeting there, a mitered bend,
// or a bend the constraint solver holds at its angle. Besides it, a control point may carry any
// number of discontinuities (MultiSegmentCorner), each between segments meeting there. A spline
// segment may carry an S-bend corner, a line segment a U-bend corner. Their entity subtypes are those of
// EntityType::Corner (geom/EntityTypes.hpp); their codes of ROUTE_ask_tag_corner_info those of
// routing/Route.hpp.
#pragma once

#include "routing/Route.hpp"

#include <optional>
#include <string>
#include <vector>

namespace Velt::Routing {

// A bend at a control point: by ratio to the stock's diameter (HasRatio) or by radius, the radius
// given or taken from a bend radius table (BendTableName, empty when none).
class OldBendCorner : public Corner {
public:
    OldBendCorner(tag_t part, tag_t controlPoint, std::optional<double> ratio, double radius,
                  std::string bendTable = {})
        : Corner(part, controlPoint, BendCornerCode, Velt::EntitySubtype::BendCorner), m_ratio(ratio),
          m_radius(radius), m_bendTable(std::move(bendTable)) {}
    bool HasRatio() const { return m_ratio.has_value(); }
    // The ratio stored; 0 when the bend is by radius.
    double GetRatio() const { return m_ratio.value_or(0.0); }
    // The radius given; a bend by ratio answers its radius through ROUTE_ask_object_bend_radius.
    double GetRadius() const { return m_radius; }
    const std::string& BendTableName() const { return m_bendTable; }

private:
    friend struct host::RoutingAccess;
    std::optional<double> m_ratio;
    double m_radius;
    std::string m_bendTable;
};

// A bend the constraint solver holds at its angle (Edit Bend Angle changes it). As a host top
// object of its class it refers to its control point (OM_count_referencing_top_objects).
class ConstrainedBendCorner : public Corner {
public:
    ConstrainedBendCorner(tag_t part, tag_t controlPoint, double radius)
        : Corner(part, controlPoint, BendCornerCode, Velt::EntitySubtype::ConstrainedBendCorner),
          m_radius(radius) {}
    double GetRadius() const { return m_radius; }
    // The host class identifier of constrained bend corners.
    static int ClassId();

private:
    double m_radius;
};

// A bend laid as a number of straight miters.
class MiteredBendCorner : public Corner {
public:
    MiteredBendCorner(tag_t part, tag_t controlPoint, int miters, double radius)
        : Corner(part, controlPoint, MiteredBendCornerCode, Velt::EntitySubtype::MiteredBendCorner),
          m_miters(miters), m_radius(radius) {}
    int GetNumberOfMiters() const { return m_miters; }
    double GetRadius() const { return m_radius; }

private:
    int m_miters;
    double m_radius;
};

// The stocks meeting at a control point coped against each other, in cope order.
class CopeCorner : public Corner {
public:
    CopeCorner(tag_t part, tag_t controlPoint, std::vector<tag_t> stocks)
        : Corner(part, controlPoint, CopeCornerCode, Velt::EntitySubtype::CopeCorner),
          m_stocks(std::move(stocks)) {}
    const std::vector<tag_t>& Stocks() const { return m_stocks; }
    // The stocks as an SM_alloc array the caller frees (null when none) with their count.
    void AskStocks(int* count, tag_t** stocks) const;

private:
    friend struct host::RoutingAccess;
    std::vector<tag_t> m_stocks;
};

// An S-bend laid as a spline segment between two control points: its radius (or its ratio to
// the stock's diameter when by ratio) and its S-bend type (1 to 5).
class SBendCorner : public Corner {
public:
    SBendCorner(tag_t part, tag_t spline, bool byRatio, double value, int type)
        : Corner(part, NULL_TAG, SBendCornerCode, Velt::EntitySubtype::SBendCorner, spline),
          m_byRatio(byRatio), m_value(value), m_type(type) {}
    bool IsByRatio() const { return m_byRatio; }
    double GetValue() const { return m_value; }
    int GetSBendType() const { return m_type; }

private:
    bool m_byRatio;
    double m_value;
    int m_type;
};

// A U-bend laid on a line segment between two turns that bend the path back on itself.
class UBendCorner : public Corner {
public:
    UBendCorner(tag_t part, tag_t line, double radius)
        : Corner(part, NULL_TAG, UBendCornerCode, Velt::EntitySubtype::UBendCorner, line), m_radius(radius) {}
    double GetRadius() const { return m_radius; }

private:
    double m_radius;
};

// A discontinuity of a path at a control point, between two or more of the segments that end
// there, in the order given when it was made.
class MultiSegmentCorner : public Corner {
public:
    MultiSegmentCorner(tag_t part, tag_t controlPoint, std::vector<tag_t> segments)
        : Corner(part, controlPoint, DiscontinuityCornerCode, Velt::EntitySubtype::DiscontinuityCorner),
          m_segments(std::move(segments)) {}
    const std::vector<tag_t>& Segments() const { return m_segments; }
    // The segments as an SM_alloc array the caller frees (null when none) with their count.
    void AskSegments(int* count, tag_t** segments) const;

private:
    std::vector<tag_t> m_segments;
};

} // namespace Velt::Routing

// A corner as the routing preferences and the corner checks name it. Corner codes: -1 no
// corner, 0 a bend (by ratio to the stock's diameter when byRatio is set, else by radius), 1 a
// miter, 4 a bend whose radius a bend radius table gives (bendTableName); a command asking
// whether another corner fits sends -2.
struct ROUTE_corner_pref_s {
    int corner = -1;
    bool byRatio = false;
    double ratio = 0.0;
    double radius = 0.0;
    std::string bendTableName;
};

extern "C" {
// The corner at a control point and its entity subtype (EntitySubtype of EntityType::Corner):
// null and -1 when it has none. Either output may be null. Answers 0, or Geom::BadObjectCode for
// a tag that is no control point (outputs unchanged).
int ES_ROUTE_ask_rcp_corner(tag_t controlPoint, tag_t* corner, int* subtype);
// The corners at a control point that a corner command gives or takes away (its one corner; its
// discontinuities are asked with ES_ROUTE_ask_rcp_disc_corners), as an SM_alloc array the caller
// frees (null when none), and of those the copes. Answer as ES_ROUTE_ask_rcp_corner.
int ES_ROUTE_ask_rcp_corners(tag_t controlPoint, int* count, tag_t** corners);
int ES_ROUTE_ask_rcp_cope_corners(tag_t controlPoint, int* count, tag_t** corners);
// Of the corners at a control point: its discontinuities (in the order made), its bends (a bend,
// a constrained or a mitered bend) and its miters, each as an SM_alloc array the caller frees
// (null and 0 when none). Answer as ES_ROUTE_ask_rcp_corner; an occurrence answers for its
// prototype.
int ES_ROUTE_ask_rcp_disc_corners(tag_t controlPoint, int* count, tag_t** corners);
int ES_ROUTE_ask_rcp_bend_corners(tag_t controlPoint, int* count, tag_t** corners);
int ES_ROUTE_ask_rcp_miter_corners(tag_t controlPoint, int* count, tag_t** corners);
// Whether the control point is an end of a bend segment (an arc a bend is laid as, see
// host::SetBendSegment); false for another tag.
bool ROUTE_is_rcp_bend_seg_rcp(tag_t controlPoint);
// Whether the control point (or the prototype of an occurrence of one) carries a bend corner: a
// bend by ratio or radius, or a bend the constraint solver holds; false for another tag.
bool ROUTE_is_rcp_bend_corner(tag_t controlPoint);
// The bend radius of a control point with a bend (a bend, constrained or mitered bend), of such a
// corner or of a bend segment: a bend by ratio answers its ratio times the diameter of the first
// circular stock on its segments (its given radius when there is none). Answers 0, or
// Geom::BadObjectCode when the object has no bend (radius unchanged).
int ROUTE_ask_object_bend_radius(tag_t object, double* radius);

// The S-bend corner of a segment (null when none). Answers 0, or Geom::BadObjectCode for a tag
// that is no segment (corner unchanged).
int ES_ROUTE_ask_segment_sbend_crnr(tag_t segment, tag_t* corner);
// Of an S-bend corner or a segment carrying one: whether it is by ratio and its value (the ratio,
// else the radius), and its S-bend type (1 to 5). Answers 0, or Geom::BadObjectCode without an
// S-bend (outputs unchanged); either output may be null.
int ES_ROUTE_ask_object_sbend_radius(tag_t object, bool* byRatio, double* value);
int ES_ROUTE_ask_sbend_type(tag_t object, int* type);
// The U-bend corner of a segment (null when none). Answer as ES_ROUTE_ask_segment_sbend_crnr.
int ROUTE_ask_segment_ubend_crnr(tag_t segment, tag_t* corner);
// The corner a segment (or its occurrence) takes part in: its own S-bend or U-bend, else the bend
// it belongs to, else the corner at its start, else at its end; null when none, exactly when
// Routing::IsSegmentPartOfCorner is false and it carries no S-bend or U-bend. Answer as
// ES_ROUTE_ask_segment_sbend_crnr.
int ROUTE_ask_segment_corner(tag_t segment, tag_t* corner);
}

// Corner geometry: what the model's lines allow at a control point or on a segment. Each answer
// comes from the geometry unless a test has set the answer for that object (hostsim::Corners).
extern "C" {
// Whether the corner the record names fits at the control point: none (-1) fits anywhere; any
// other needs exactly two line segments meeting there at an angle (ROUTE_ERR_CORNER_NOT_AT_TURN);
// a bend (0) by ratio needs a ratio of at least 0.5 (no tolerance) (ROUTE_ERR_BEND_RATIO_TOO_SMALL) and a
// circular stock on those segments whose diameter it multiplies (ROUTE_ERR_BEND_RATIO_NO_DIAMETER); by radius
// a radius above the length tolerance (ROUTE_ERR_BEND_RADIUS_TOO_SMALL); a bend by table (4) a table name
// (ROUTE_ERR_NO_BEND_TABLE) and, when it gives a radius, that radius; a bend's tangent length r tan(turn / 2)
// must fit on both segments (ROUTE_ERR_BEND_DOES_NOT_FIT). A miter (1) or another corner (-2) needs only the
// turn. The code goes to errorCode (0 when it fits; may be null); a tag of no control point or a null record
// answers ROUTE_ERR_INVALID_SELECTED_OBJECT.
bool ROUTE__is_corner_valid_at_rcp(tag_t controlPoint, const ROUTE_corner_pref_s* corner, int* errorCode);
// Whether the segment may carry a U-bend: a line segment (not an eccentric one:
// ROUTE_ERR_UBEND_NOT_LINE) each of whose ends joins exactly one other line segment
// (ROUTE_ERR_UBEND_ENDS), the two leaving its ends in the same direction, side by side and not in
// line with it (ROUTE_ERR_UBEND_NOT_TURNED_BACK). The reason goes to reason (0 when it qualifies;
// may be null).
bool ROUTE_is_segment_qualifes_for_u_bend_corner(tag_t segment, int* reason);
// The angle in degrees by which the path turns at a control point where two line segments meet
// (0 straight on, 90 a square turn), the angle a cut elbow there must make. Answers 0;
// Geom::BadObjectCode for a tag of no control point, ROUTE_ERR_CORNER_NOT_AT_TURN where not two
// line segments meet (angle unchanged either way).
int ROUTE_validate_cut_elbow_crn(tag_t controlPoint, double* angle);
}
