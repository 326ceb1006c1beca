// What a command that makes routing objects one by one uses: control points made at positions
// or on objects (reusing an existing one there or not), default elbows and corners at control
// points, a control point attached to an object, the end control points of a segment, a line
// segment through two control points, and the constraint solver's locks.
//
// Positions handed to these operations are in geometry context 3 (the displayed part).
#pragma once

#include "base/Types.hpp"
#include "geom/Geometry.hpp"
#include "journal/JAM.hpp"
#include "routing/Corners.hpp"

#include <string>

namespace Velt::Routing {

// Whether a control point operation reuses an existing control point within the length tolerance
// of where it would make one.
enum ExistingPointMode { CreateNewPoint = 0, ReuseExistingPoint = 1 };

// A default elbow the host placed at a control point where two line segments meet at an angle.
class Elbow : public Geom::Entity {
public:
    Elbow(tag_t part, tag_t controlPoint, std::string identifier)
        : Geom::Entity(part), m_controlPoint(controlPoint), m_identifier(std::move(identifier)) {}
    int EntityType() const override { return Velt::EntityType::Elbow; }
    tag_t ControlPoint() const { return m_controlPoint; }
    // The library node the elbow was taken from.
    const std::string& Identifier() const { return m_identifier; }

private:
    tag_t m_controlPoint;
    std::string m_identifier;
};

// "Routing.ControlPointCollection": each operation takes the work part first and answers a
// status, whether an existing control point was found (1) or one was made (0), and the control
// point; a status leaves the outputs 0 and null.
class ControlPointCollectionInterface : public JAM::JournalledInterface {
public:
    ControlPointCollectionInterface() : JAM::JournalledInterface("Routing.ControlPointCollection") {}
    // At a position; Geom::BadObjectCode for an unknown mode.
    int CreateControlPoint(tag_t part, const Math::Point3& position, int mode, int* foundExisting,
                           tag_t* controlPoint);
    // On a curve (a segment, line, arc or spline, or a curve edge) at a normalized parameter, or on a port
    // (at its position, connected to it). The control point is defined on the object.
    // Geom::BadObjectCode for any other object.
    int CreateControlPointOnObject(tag_t part, tag_t object, double parameter, int mode, int* foundExisting,
                                   tag_t* controlPoint);
    // At the centre of a circular edge of a solid body, defined on the edge;
    // Geom::BadObjectCode for anything else.
    int CreateControlPointOnCircularEdge(tag_t part, tag_t edge, int mode, int* foundExisting,
                                         tag_t* controlPoint);
    // The part's control point nearest to the position within the tolerance, null when none is;
    // makes nothing. A null output answers 1.
    int FindControlPoint(tag_t part, const Math::Point3& position, double tolerance, tag_t* controlPoint);

private:
    template <class Place> int Placed(int* foundExisting, tag_t* controlPoint, Place place);
};

// "Routing.ControlPoint": operations on a control point, which comes first.
class ControlPointInterface : public JAM::JournalledInterface {
public:
    ControlPointInterface() : JAM::JournalledInterface("Routing.ControlPoint") {}
    // Places the application view's default elbow at the control point when it names one and two
    // line segments meet there at an angle; elbow is the placed elbow or null (also when one is
    // there already). Geom::BadObjectCode for a tag that is no control point.
    int AssignDefaultElbow(tag_t controlPoint, tag_t* elbow);
    // Defines the control point on the object, which holds it there from then on; attached is
    // the object. Geom::BadObjectCode for a tag that is no control point or no object.
    int AttachToObject(tag_t controlPoint, tag_t object, tag_t* attached);
};

// "Routing.ISegment".
class SegmentInterface : public JAM::JournalledInterface {
public:
    SegmentInterface() : JAM::JournalledInterface("Routing.ISegment") {}
    // Geom::BadObjectCode for a tag that is no segment (outputs null).
    int AskEndControlPoints(tag_t segment, tag_t* start, tag_t* end);
    // The positions of the segment's start and end. Geom::BadObjectCode for a tag that is no
    // segment (outputs left as they were).
    int AskSegmentPoints(tag_t segment, Math::Point3* first, Math::Point3* second);
    // The stocks laid on the segment, of every kind, in the order laid; the cableway layout views
    // over it, in the order made. Each answers the count and, when it is not 0, a new SM_alloc
    // array the caller frees with SM_free (null for none). Geom::BadObjectCode for a tag that is
    // no segment (0 and null); 1 for a null output.
    int AskStocks(tag_t segment, int* count, tag_t** stocks);
    int AskLayoutViews(tag_t segment, int* count, tag_t** views);
    // Locks the length of a line segment to a new lock expression holding the length it has
    // (SegmentLengthLock.hpp), which goes to expression; a segment locked already keeps its lock
    // and answers its lock expression (a lock without one gets one). Geom::BadObjectCode (null)
    // for a tag that is no line segment.
    int LockLength(tag_t segment, tag_t* expression);
    // Unlocks the segment's length; nothing for a length not locked. Geom::BadObjectCode for a
    // tag that is no segment.
    int UnlockLength(tag_t segment);
};

// The identifier of the application view's default elbow (empty for none), as the preferences
// family answers it; installed by that family when it loads.
void SetDefaultElbowSource(std::string (*source)());

} // namespace Velt::Routing

extern "C" {
// The existing-point mode of the collection for a logical "reuse" value.
int JAUTL_ROUTE_RCPC_convert_LGL_to_CE(bool reuse);
// Whether a collection's found flag says an existing control point was found.
bool JAUTL_ROUTE_RCPC_convert_FE_to_LGL(int foundExisting);
// A line segment from one control point to another. Answers 0 and the segment, or
// Geom::BadObjectCode (null) for a tag that is no control point or the same point twice.
int CP__create_segment_thru_rcps(tag_t from, tag_t to, tag_t* segment);
// Assigns the corner of the preference record at a control point where two line segments meet
// at an angle: for code 0 a bend by the record's ratio (by-ratio flag set) or by its radius, for
// 4 a bend of the record's radius and bend table, a miter for 1, nothing for -1. Answers 0
// (also when there is no such angle and nothing is assigned, or a corner is there), 1 for a null
// record or another code, or Geom::BadObjectCode for a tag that is no control point.
int JAUTL_ROUTING_CORNER_assign(tag_t controlPoint, const ROUTE_corner_pref_s* corner);
// Whether the object lies in a logical part (a part that shows routing without solids).
bool ROUTE_is_object_in_logical_part(tag_t object);
// Notes a new routing object for concurrent users of the part.
void ROUTE_log_concurrent(tag_t object);
// Has the constraint solver hold a control point on an object; the flag asks for a fixed
// (rather than sliding) lock. Answers 0, or Geom::BadObjectCode for a tag that is no control point.
int ROUTE_qtr3_lock_rcp_to_object(tag_t controlPoint, tag_t object, bool fixed);
}
