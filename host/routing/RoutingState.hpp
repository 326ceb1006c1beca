// Internal state of the routing model, shared with the host's routing builders and the
// test-control API. Not for library code.
#pragma once

#include "part/UndoLog.hpp"
#include "routing/Corners.hpp"
#include "routing/Route.hpp"

#include <optional>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velt::host {

// What the model knows of a curve that is a segment.
struct SegmentData {
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    bool builtInPath = false;
    tag_t bendCorner = NULL_TAG;
    // The S-bend (on a spline) or U-bend (on a line) corner the segment carries.
    tag_t segmentCorner = NULL_TAG;
    bool fold = false;         // a fold of a flattened harness
    std::vector<tag_t> stocks; // of every kind, in the order laid
    bool lengthLocked = false;
    // The expression a length lock holds the segment to (SegmentLengthLock.hpp); null for none.
    tag_t lengthExpression = NULL_TAG;
    // A piggy-back segment: the curve it follows (another segment or a wireframe curve).
    tag_t follows = NULL_TAG;
    // A piggy-back segment the host laid under a stock (CreatePiggyBackSegment) rides on the
    // segment it follows: it joins no control point of its own, and the route search reaches it
    // only through that segment.
    bool Rides() const { return follows != NULL_TAG && ends[0] == NULL_TAG && ends[1] == NULL_TAG; }
};

// What the model knows of a port beyond its position, alignment and extension length.
struct PortDetails {
    double backExtension = 0.0;
    // How deep a path's end goes into the port along its alignment.
    double engagement = 0.0;
    bool terminal = false;
    bool displayable = true;
    // Its string attributes by title ("R$$NPS": the characteristic that sizes the port).
    std::map<std::string, std::string> attributes;
};

struct RoutingState {
    double lengthTolerance = 0.0254;
    // Segments by curve tag.
    std::unordered_map<tag_t, SegmentData> segments;
    // Control point -> segments ending there, in joining order.
    std::unordered_map<tag_t, std::vector<tag_t>> segmentsAt;
    // Body (or face, edge) -> the stock it belongs to.
    std::unordered_map<tag_t, tag_t> bodyStock;
    std::map<tag_t, tag_t> bodyFittingOverstock;
    std::map<tag_t, tag_t> componentFittingOverstock;
    // Part -> the faces of it qualified to carry overstock (Overstock Faces).
    std::map<tag_t, std::set<tag_t>> overstockFaces;
    // Control point -> its corner.
    std::map<tag_t, tag_t> cornerAt;
    // Control point -> its discontinuities, in the order made.
    std::map<tag_t, std::vector<tag_t>> discontinuitiesAt;
    std::set<tag_t> previewBends;
    std::set<tag_t> dragged;
    std::set<tag_t> overstockDefiningComponents;
    // Object -> the run that owns it.
    std::unordered_map<tag_t, tag_t> owningRun;
    // Control point -> the ports connected to it.
    std::map<tag_t, std::vector<tag_t>> portsAt;
    // Component (part occurrence) -> its ports.
    std::map<tag_t, std::vector<tag_t>> componentPorts;
    // Point -> its spline data constraint.
    std::map<tag_t, tag_t> splineConstraints;
    std::set<tag_t> splineExtensionLines;
    // Segment -> the curve that shows it in a formboard drawing.
    std::map<tag_t, tag_t> draftingDropCurves;
    // Point -> the stock offset it belongs to.
    std::map<tag_t, tag_t> stockOffsetOf;
    // Segment -> the piggy-back segments riding on it (SegmentData::Rides), in the order made.
    std::map<tag_t, std::vector<tag_t>> riders;
    // Wireframe curve -> the segments built on it (that follow it), in the order made.
    std::map<tag_t, std::vector<tag_t>> curveSegments;
    // Port (its prototype) -> its details; a port without an entry has the defaults.
    std::map<tag_t, PortDetails> portDetails;
    // Parts that are screw seats (Routing::IsScrewSeat of their instances).
    std::set<tag_t> screwSeatParts;
    // Changed by every change of connectivity (never to a value it had before), so that
    // derived data is rebuilt once per change instead of once per query.
    unsigned long long version = 0;
    // The route search's adjacency, built for searchGraphVersion.
    std::shared_ptr<struct SearchGraph> searchGraph;
    unsigned long long searchGraphVersion = ~0ull;
    int searchGraphBuilds = 0;
    int searches = 0;
    // The abort checker the route search polls.
    bool (*abortChecker)(void*) = nullptr;
    void* abortClientData = nullptr;
    bool lastSearchAborted = false;
    // The route paths manual routes choose among (ManualRouteBuilder.hpp), in the order declared.
    std::vector<tag_t> manualRouteAlternatives;
    // The subdivision type last set on a subdivide-segment builder: where the next one starts, as
    // the host keeps a builder's settings from one use to the next.
    int lastSubdivisionType = 0;
    // Segment -> its radial geometry in a formboard layout (FormboardModifyPathBuilder.hpp): the
    // lines, bend arcs and splines that show it laid out radially, the last of them the curve the
    // segment refers to; and each element -> the segment whose geometry holds it.
    std::map<tag_t, std::vector<tag_t>> radialGeometry;
    std::map<tag_t, tag_t> radialOwner;
};

RoutingState& routing();

// The tags as an SM_alloc array the caller frees (null when empty) with their count; either
// output may be null (the array is then not kept). Answers 0.
int answerArray(const std::vector<tag_t>& tags, int* count, tag_t** array);
// The host top objects of the class that refer to the object, ascending by tag: the referencing
// objects of that class identifier, or the constrained bend corners at a control point.
std::vector<tag_t> ReferencingTopObjects(tag_t object, int classId);

// Writes of the model, for the test-control API and the host's routing builders.
struct RoutingAccess {
    static void SetPosition(ROUTE_position& p, const Math::Point3& at) { p.m_position = at; }
    // Recorded for undo, as every write of the model.
    static void SetDefiningObject(ROUTE_control_point& cp, tag_t object) {
        RememberMember(cp, cp.m_definingObject);
        cp.m_definingObject = object;
    }
    static void SetOwner(ROUTE_port& port, tag_t owner) { port.m_owner = owner; }
    static void SetPortType(ROUTE_port& port, int type) { port.m_type = type; }
    static void SetStockPort(ROUTE_port& port, bool stockPort) { port.m_stockPort = stockPort; }
    static void SetControlPoint(ROUTE_port& port, tag_t cp) { port.m_controlPoint = cp; }
    static void SetExtension(ROUTE_port& port, double length) { port.m_extension = length; }
    static Math::Point3& Position(ROUTE_position& p) { return p.m_position; }
    static Math::Vector3& Align(ROUTE_port& port) { return port.m_align; }
    static tag_t& ControlPoint(ROUTE_port& port) { return port.m_controlPoint; }
    static Math::Vector3& Rotate(ROUTE_port& port) { return port.m_rotate; }
    // Gives the port a rotate vector (made normal to its align vector) or, with none, takes it
    // away; recorded for undo.
    static void SetRotateVector(ROUTE_port& port, const Math::Vector3* rotate) {
        RememberMember(port, port.m_rotate);
        RememberMember(port, port.m_hasRotate);
        port.m_hasRotate = rotate != nullptr;
        port.m_rotate =
            rotate ? Math::Unit(*rotate - port.m_align * Math::Dot(*rotate, port.m_align)) : Math::Vector3{};
    }
    static std::vector<tag_t>& Segments(ROUTE_stock& s) { return s.m_segments; }
    static std::vector<tag_t>& Bodies(ROUTE_stock& s) { return s.m_bodies; }
    static std::vector<tag_t>& Ports(ROUTE_stock& s) { return s.m_ports; }
    static std::vector<tag_t>& Members(Routing::Run& r) { return r.m_members; }
    static std::string& Identifier(Routing::Run& r) { return r.m_identifier; }
    static int& RunType(Routing::Run& r) { return r.m_type; }
    static std::vector<tag_t>& FromItems(Routing::Run& r) { return r.m_fromItems; }
    static std::vector<tag_t>& ToItems(Routing::Run& r) { return r.m_toItems; }
    static std::vector<tag_t>& Bodies(Routing::FittingOverstock& f) { return f.m_bodies; }
    static std::vector<tag_t>& BaseFaces(Routing::FittingOverstock& f) { return f.m_baseFaces; }
    static int& ApplicationType(Routing::FittingOverstock& f) { return f.m_type; }
    static int& TrimMethod(Routing::FittingOverstock& f) { return f.m_trimMethod; }
    static Routing::FittingOverstockTrim& Trim(Routing::FittingOverstock& f) { return f.m_trim; }
    static Routing::CharxMap& Characteristics(Routing::FittingOverstock& f) { return f.m_characteristics; }
    // The stock's display and orientation, recorded for undo.
    static void SetStyle(ROUTE_stock& s, int style) { Write(s, s.m_style, style); }
    static void SetFlip(ROUTE_stock& s, bool flip) { Write(s, s.m_flip, flip); }
    static void SetProfileFlag(ROUTE_stock& s, int flag) { Write(s, s.m_profileFlag, flag); }
    static void SetRotation(ROUTE_stock& s, double radians) { Write(s, s.m_rotation, radians); }
    static void SetAnchor(ROUTE_stock& s, tag_t anchor) { Write(s, s.m_anchor, anchor); }
    static void SetCrossSection(ROUTE_stock& s, const ROUTE_cross_section& section) {
        Write(s, s.m_section, section);
    }
    // A cope's stocks, recorded for undo.
    static std::vector<tag_t>& CopeStocks(Routing::CopeCorner& cope) { return cope.m_stocks; }

private:
    template <class T> static void Write(ROUTE_stock& s, T& member, T value) {
        RememberMember(s, member);
        member = value;
    }
};

// Model edits shared by the test-control API and the host's builders. Each keeps every index
// consistent and bumps the version, and while an undo mark is live records how to take itself
// back (part/UndoLog.hpp), so that undoing to the mark restores the model exactly. An edit that
// raises has changed nothing.
ROUTE_control_point* CreateControlPoint(tag_t part, const Math::Point3& at);
// Lays the fitting overstock (again) over the base faces: its old bodies go, one new body per
// face, and it keeps the faces, characteristics, type, trim method and trim planes.
void LayFittingOverstock(Routing::FittingOverstock& fo, const std::vector<tag_t>& faces,
                         const Routing::CharxMap& charx, int type, int trimMethod,
                         const Routing::FittingOverstockTrim& trim);
// A line segment between two control points; raises for a tag that is no control point.
Geom::Line* CreateLineSegment(tag_t part, tag_t from, tag_t to);
// An arc segment between two control points on the circle through both about centre, in the
// plane with the given normal, turning the short way.
Geom::Arc* CreateArcSegment(tag_t part, tag_t from, tag_t to, const Math::Point3& centre,
                            const Math::Vector3& normal);
// Makes an existing curve a segment between two control points.
void MakeSegment(tag_t curve, tag_t from, tag_t to);
// What a spline segment between two control points is laid through: by points, the points it
// passes through between them and the directions it leaves the first and reaches the last along
// (free ends without); by poles, its inner poles, an end direction putting a pole on it a third of
// the way to the other end.
struct SplineShape {
    bool byPoles = false;
    std::vector<Math::Point3> inner;
    std::optional<Math::Vector3> startDirection, endDirection;
};
// A spline segment of the shape between two control points; raises, making nothing, for a tag
// that is no control point or a shape no spline takes (coinciding points, a zero direction).
Geom::Curve* CreateSplineSegment(tag_t part, tag_t from, tag_t to, const SplineShape& shape);
// The poles (by poles) or the points passed through (by points) of the spline of the shape from
// start to end, as CreateSplineSegment lays it.
std::vector<Math::Point3> SplineCurvePoints(const Math::Point3& start, const Math::Point3& end,
                                            const SplineShape& shape);
// A control point of the part within the length tolerance of the position (the lowest tag when
// several are), or null.
tag_t FindControlPointAt(tag_t part, const Math::Point3& at);
// Removes an object from the model and the tag table, and everything that only it held
// together: a segment's stock body, a stock's bodies and ports, a corner at a deleted control
// point. Unknown tags are ignored. While a mark is live the objects removed are kept detached,
// so that undo brings them back with their tags.
void DeleteModelObject(tag_t object);
void Touch();
// Moves a control point and what hangs on it: the ends of its segments, the free ports and stock
// ports connected to it (by the same displacement), the stock ports at the moved segment ends (to
// the new end, along the new tangent) and the point it is defined by when that is a plain point
// made on nothing or on the control point. A line follows by moving its end. An arc keeps its
// plane and its tangent at the end that stays: it becomes the arc of that plane leaving the fixed
// end along the same tangent and reaching the new point; a new point off the plane, on the
// tangent line or at the fixed end gives no such arc and raises. A segment of any other curve
// raises. Stock bodies keep no geometry of their own here (their segment and cross-section are
// their shape), so they follow their segments. Raises for a tag that is no control point.
//
// A component's port is fixed to its component: it stays where it is, still connected, and only
// moves with its component (TransformObjects). A smart point defining the control point (on a
// curve, offset, extracted) or a point made on another object keeps the place its definition
// gives it; other points made on the moved segments or control point, and stock offset points,
// stay where they are.
void MoveControlPoint(tag_t controlPoint, const Math::Point3& to);
// Moves a set of objects rigidly: control points; segments (with their end control points);
// ports; stock (with its segments and ports); components (their placement, and the port and
// control point occurrences in them and below them, with the component ports). A segment with
// only one end in the set follows that end as in MoveControlPoint; the free and stock ports
// connected to a moved control point, and its defining point, move with it as there, and a
// component's ports only with their component. Raises, changing nothing, for a tag of any other
// object, the root part occurrence, or a segment that cannot follow.
void TransformObjects(const std::vector<tag_t>& objects, const Math::Transform& transform);
// A stock of the kind along the segments with one solid body per segment and a stock port at
// each end of its chain; raises for a tag that is no segment.
ROUTE_stock* CreateStock(tag_t part, const std::vector<tag_t>& segments, const ROUTE_cross_section& section,
                         Routing::StockKind kind);
// A piggy-back segment riding on a segment: a curve lying on the segment's curve (it follows the
// segment's moves and reshapes), between no control points of its own; its end objects are the
// segment's. It goes when the segment goes, and when the last stock laid on it goes. Raises,
// making nothing, for a tag that is no segment or is itself a piggy-back segment.
tag_t CreatePiggyBackSegment(tag_t part, tag_t followed);
// The stocks of every kind that lie over a segment, each once: its own in the order laid, then
// those on the piggy-back segments riding on it. Empty for a tag that is no segment.
std::vector<tag_t> StocksOver(tag_t segment);
// The control point at an end (0, 1) of a segment; a riding piggy-back segment answers its
// followed segment's. Null for a tag that is no segment.
tag_t SegmentEnd(tag_t segment, int end);
// Lays a stock object another part of the family made (an overstock) as CreateStock lays its own,
// taking it over; raises for a tag that is no segment, deleting the object.
ROUTE_stock* LayStock(ROUTE_stock* stock, const std::vector<tag_t>& segments);
// Lays an existing stock anew along the segments with the section, keeping its tag, kind, display
// and orientation: new bodies, its end ports moved to the new chain's ends. Raises, changing
// nothing, for a tag that is no stock, no segment or no segments.
void RelayStock(tag_t stock, const std::vector<tag_t>& segments, const ROUTE_cross_section& section);
// A port owned by a component or stock (or by nothing).
ROUTE_port* CreatePort(tag_t part, const Math::Point3& at, const Math::Vector3& align, tag_t owner);
// Joins a port to a control point (moving nothing).
void ConnectPort(tag_t port, tag_t controlPoint);
// A corner at a control point of the kind a code of ROUTE_ask_tag_corner_info names (a bend by
// radius 0, a miter, a cope of no stocks, a mitered bend of one miter; Routing::BendCornerCode's
// segments at the control point belong to it). Raises, changing nothing, for a control point
// that has a corner, a tag that is none or a code of no corner at a control point.
Routing::Corner* CreateCorner(tag_t controlPoint, int code);
// The corner kinds of routing/Corners.hpp, each raising as CreateCorner. A bend by ratio keeps
// the ratio (radius 0); a cope's stocks must each lie on a segment ending at the control point,
// each once.
Routing::OldBendCorner* CreateBendCorner(tag_t controlPoint, std::optional<double> ratio, double radius,
                                         const std::string& bendTable = {});
Routing::Corner* CreateMiterCorner(tag_t controlPoint);
Routing::MiteredBendCorner* CreateMiteredBendCorner(tag_t controlPoint, int miters, double radius);
Routing::ConstrainedBendCorner* CreateConstrainedBendCorner(tag_t controlPoint, double radius);
Routing::CopeCorner* CreateCopeCorner(tag_t controlPoint, const std::vector<tag_t>& stocks);
// A discontinuity at a control point between two or more of the segments ending there, each
// once, in the order given; a control point carries any number of them beside its one corner.
// Raises, changing nothing, for a tag of no control point or segments that do not so qualify.
// A discontinuity goes with its control point and with any of its segments.
Routing::MultiSegmentCorner* CreateDiscontinuityCorner(tag_t controlPoint,
                                                       const std::vector<tag_t>& segments);
// Gives a cope its stocks in a new order or new stocks (checked as CreateCopeCorner), recorded.
void SetCopeStocks(tag_t cope, const std::vector<tag_t>& stocks);
// An S-bend corner on a spline segment (type 1 to 5), a U-bend corner on a line segment. Raises,
// changing nothing, for another segment, one that carries such a corner, or a type out of range.
Routing::SBendCorner* CreateSBendCorner(tag_t spline, bool byRatio, double value, int type);
Routing::UBendCorner* CreateUBendCorner(tag_t line, double radius);
// Makes an arc segment a bend segment of a bend at a control point (the arc the bend is laid as):
// its end control points are then bend segment control points (ROUTE_is_rcp_bend_seg_rcp). Raises
// for a tag that is no arc segment or a corner that is no bend.
void SetBendSegment(tag_t arc, tag_t bend);
// For DeleteModelObject: a corner going leaves its control point and segments (recorded); a
// stock going leaves the copes it was coped in.
void ForgetCorner(const Routing::Corner& corner);
void DropStockFromCopes(tag_t stock);
// The object an occurrence shows, followed down to one that is no occurrence; any other object
// is itself. Unscripted, for the host's corner queries.
tag_t PrototypeOf(tag_t object);
// The stocks (of kind Stock) laid on the segments that end at the control point, ascending by
// tag; empty for a tag of no control point.
std::vector<tag_t> StocksAt(tag_t controlPoint);
Routing::Run* CreateRun(tag_t part, const std::vector<tag_t>& members);
// A run's identifier and type, and its from- and to-items; recorded for undo. Raise for a tag
// that is no run.
void SetRunIdentifier(tag_t run, const std::string& identifier, int type);
void SetRunItems(tag_t run, const std::vector<tag_t>& fromItems, const std::vector<tag_t>& toItems);
// Makes the two runs one: into takes the members of from (which goes) and the identifier, the
// characteristics of the run attributesOf (into or from) and the items given; recorded for undo.
// Raises for tags that are no runs or the same run.
void IntegrateRuns(tag_t into, tag_t from, const std::string& identifier, tag_t attributesOf,
                   const std::vector<tag_t>& fromItems, const std::vector<tag_t>& toItems);
// Gives the members (of the run) to a new run of the run's part and type under the identifier,
// with the items given, and the user attributes the holder carries; the run keeps its other
// members and takes its own items given. Recorded for undo; raises for a tag that is no run.
// Answers the new run.
tag_t SplitRun(tag_t run, const std::vector<tag_t>& moved, const std::string& identifier, tag_t attributesOf,
               const std::vector<tag_t>& keptFromItems, const std::vector<tag_t>& keptToItems,
               const std::vector<tag_t>& movedFromItems, const std::vector<tag_t>& movedToItems);
// The members of the run the model joins to its first member without passing the cut (segments,
// stocks standing for their segments, components, control points, ports); the rest of its members
// lie beyond the cut. Empty when the first member is cut or the tag is no run.
std::vector<tag_t> RunMembersBeforeCut(tag_t run, const std::vector<tag_t>& cut);
// The run that owns the object as the host itself asks it (the unscripted twin of
// ROUTE_run_return_owning_run): a run stands for itself, a component for the run of its first
// port that has one.
tag_t RunOfObject(tag_t object);
// The length of a segment as the host itself measures it (the unscripted twin of
// Routing::GetSegmentLength); 0 for another tag.
double SegmentLength(tag_t segment);
// Whether the model joins an object of the first run to an object of the second (the route
// search's connectivity, without its scripts); false when either is no run.
bool RunsConnected(tag_t first, tag_t second);
// Locks or unlocks the length of a segment; raises for a tag that is no segment.
void SetSegmentLengthLocked(tag_t segment, bool locked);
// Gives the segment a new control point of its own at its end (0 start, 1 end) in place of the
// one it shares there: the segment no longer connects to the segments, ports and corner of the
// old control point, which keeps them (a bend there lets the segment go). Raises for a tag that is no segment
// or another end.
ROUTE_control_point* DetachSegmentEnd(tag_t segment, int end);
// An occurrence of prototype in the part occurrence: a control point or port occurrence is one
// of its own kind placed by the component's placement, anything else an Assy::ObjectOccurrence.
tag_t CreateOccurrence(tag_t prototype, tag_t partOccurrence);
// ROUTE_scope_object and ROUTE_is_route_object for the host's own use.
tag_t ScopeObject(tag_t object, int scope);
bool IsRouteObject(tag_t object);

// Merging duplicates (ConnectPathBuilder). Joins the merged control point into the kept one: a
// segment between the two goes, the merged point moves onto the kept one (its segments and ports
// carried along as MoveControlPoint does), its segments and ports then end at the kept point and
// it is deleted. Raises, changing nothing, for a tag that is no control point; the same tag twice
// does nothing.
void MergeControlPoints(tag_t keep, tag_t merged);
// Records that a segment was made along a wireframe curve (ES_ROUTE_ask_curve_segments).
void AddCurveSegment(tag_t curve, tag_t segment);

// Duplicate groups, each in tag order, groups ordered by their first tag; an object within the
// tolerance of any member of a group belongs to it. Control points: by position. Segments: by
// their two end positions, either way round. Tags of other objects are left out.
std::vector<std::vector<tag_t>> DuplicateControlPointGroups(const std::vector<tag_t>& points,
                                                            double tolerance);
std::vector<std::vector<tag_t>> DuplicateSegmentGroups(const std::vector<tag_t>& segments, double tolerance);
// The control points and segments of a part (not occurrences), in tag order.
std::vector<tag_t> PartControlPoints(tag_t part);
// The tags as an SM_alloc array for a caller to free; null when there are none.
tag_t* HostTagArray(const std::vector<tag_t>& tags);
std::vector<tag_t> PartSegments(tag_t part);

} // namespace Velt::host
