// The routing model: route control points, segments (lines, arcs and splines of the geometry
// family joined at control points), ports, stock with its cross-section and bodies, runs,
// corners and bends, and the host's queries on them. One model answers every query; tests
// build it through hostsim::Model.
//
// Entity types: 220 route control point, 221 port, 224 stock, 172 fitting overstock; segments
// are curves (3 line, 5 arc, 9 spline) known to the model as segments.
#pragma once

#include "base/Types.hpp"
#include "geom/Geometry.hpp"
#include "library/Characteristics.hpp"

#include <string>
#include <vector>

namespace Velt::host {
struct RoutingAccess;
} // namespace Velt::host

namespace Velt::Routing {

// What a stock is laid as.
enum class StockKind { Stock, Overstock, Filler, SpaceReservation };

// Corner codes of ROUTE_ask_tag_corner_info: the kind of corner an object has or is. A bend the
// constraint solver holds at its angle answers BendCornerCode as any bend does; the other kinds
// answer their entity subtype (geom/EntityTypes.hpp, EntitySubtype of EntityType::Corner). The
// corner kinds themselves are in routing/Corners.hpp.
inline constexpr int BendCornerCode = 0;
inline constexpr int MiterCornerCode = 1;
inline constexpr int CopeCornerCode = 2;
inline constexpr int MiteredBendCornerCode = 3;
inline constexpr int SBendCornerCode = 5;
inline constexpr int UBendCornerCode = 6;
inline constexpr int DiscontinuityCornerCode = 7;

} // namespace Velt::Routing

// The cross-section a stock sweeps along its segments.
class ROUTE_cross_section {
public:
    enum class Shape { Circular, Rectangular, FlatOval, General };
    ROUTE_cross_section() = default;
    static ROUTE_cross_section Circle(double diameter) {
        return {Shape::Circular, diameter, diameter, diameter};
    }
    static ROUTE_cross_section Rectangle(double width, double height) {
        return {Shape::Rectangular, 0.0, width, height};
    }
    static ROUTE_cross_section FlatOval(double width, double height) {
        return {Shape::FlatOval, 0.0, width, height};
    }

    Shape GetShape() const { return m_shape; }
    bool IsCircular() const { return m_shape == Shape::Circular; }
    double GetDiameter() const { return m_diameter; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }

private:
    ROUTE_cross_section(Shape shape, double diameter, double width, double height)
        : m_shape(shape), m_diameter(diameter), m_width(width), m_height(height) {}
    Shape m_shape = Shape::Circular;
    double m_diameter = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
};

// An object of the routing model with a position.
class ROUTE_position : public Velt::Geom::Entity {
public:
    ROUTE_position(tag_t part, const Velt::Math::Point3& position)
        : Velt::Geom::Entity(part), m_position(position) {}
    const Velt::Math::Point3& GetPosition() const { return m_position; }
    // It stands at one position: a pick or an existing-point snap on it lands there.
    bool AskLocation(Velt::Math::Point3* position) const override {
        *position = m_position;
        return true;
    }

private:
    friend struct Velt::host::RoutingAccess;
    Velt::Math::Point3 m_position;
};

// A route control point: where segments meet and paths start and end.
class ROUTE_control_point : public ROUTE_position {
public:
    using ROUTE_position::ROUTE_position;
    int EntityType() const override { return Velt::EntityType::ControlPoint; }
    // The segments that end at this control point, in the order they were joined.
    std::vector<tag_t> AskSegments() const;
    // The object the control point is defined on (a point, a port, a curve), or null.
    tag_t GetDefiningObject() const { return m_definingObject; }

private:
    friend struct Velt::host::RoutingAccess;
    tag_t m_definingObject = NULL_TAG;
};

// A port: a connection point of a part or stock, with an alignment direction.
class ROUTE_port : public ROUTE_position {
public:
    ROUTE_port(tag_t part, const Velt::Math::Point3& position, const Velt::Math::Vector3& align)
        : ROUTE_position(part, position), m_align(align) {}
    int EntityType() const override { return Velt::EntityType::Port; }
    const Velt::Math::Vector3& GetAlignVector() const { return m_align; }
    // The component or stock the port belongs to, or null for a free port.
    tag_t GetOwner() const { return m_owner; }
    // A port at an end of a stock (as opposed to a part's port).
    bool IsStockPort() const { return m_stockPort; }
    // The control point the port is connected to, or null.
    tag_t GetControlPoint() const { return m_controlPoint; }
    double GetExtensionLength() const { return m_extension; }
    // The port's type bits (ES_ROUTE_ask_port_type).
    int GetPortType() const { return m_type; }
    // The direction the port is clocked from about its align vector, normal to it; only when
    // HasRotateVector (routing/PortConnections.hpp).
    const Velt::Math::Vector3& GetRotateVector() const { return m_rotate; }
    bool HasRotateVector() const { return m_hasRotate; }

private:
    friend struct Velt::host::RoutingAccess;
    Velt::Math::Vector3 m_align;
    Velt::Math::Vector3 m_rotate;
    bool m_hasRotate = false;
    tag_t m_owner = NULL_TAG;
    bool m_stockPort = false;
    tag_t m_controlPoint = NULL_TAG;
    double m_extension = 0.0;
    int m_type = 0;
};

// Stock laid along segments; each segment it covers has a solid body.
class ROUTE_stock : public Velt::Geom::Entity {
public:
    ROUTE_stock(tag_t part, const ROUTE_cross_section& section, Velt::Routing::StockKind kind)
        : Velt::Geom::Entity(part), m_section(section), m_kind(kind) {}
    int EntityType() const override { return Velt::EntityType::Stock; }
    // The host class identifier of stock, as OM_ask_referencing_top_objects takes it: a stock
    // refers to its slave component.
    static int ClassId();
    const ROUTE_cross_section& GetCrossSection() const { return m_section; }
    Velt::Routing::StockKind GetKind() const { return m_kind; }
    const std::vector<tag_t>& GetSegments() const { return m_segments; }
    const std::vector<tag_t>& GetBodies() const { return m_bodies; }
    const std::vector<tag_t>& GetPorts() const { return m_ports; }
    // How the stock is shown and oriented (routing/StockDisplay.hpp): its style (0 centerline,
    // 1 simple solid, 2 detailed solid), flip, profile at the path end, rotation about the path
    // in radians, and the anchor its cross section is placed by (null: none).
    int GetStyle() const { return m_style; }
    bool GetFlip() const { return m_flip; }
    int GetProfileFlag() const { return m_profileFlag; }
    double GetRotation() const { return m_rotation; }
    tag_t GetAnchor() const { return m_anchor; }

protected:
    // The overstock family keeps these of its overstocks as any stock's.
    int m_style = 1;
    bool m_flip = false;
    int m_profileFlag = 0; // 1: the profile is laid at the path end
    double m_rotation = 0.0;
    tag_t m_anchor = NULL_TAG;

private:
    friend struct Velt::host::RoutingAccess;
    ROUTE_cross_section m_section;
    Velt::Routing::StockKind m_kind;
    std::vector<tag_t> m_segments;
    std::vector<tag_t> m_bodies;
    std::vector<tag_t> m_ports;
};

// Filler stock: stock of kind Filler that fills the room between the stocks of a bundle.
class ROUTE_filler : public ROUTE_stock {
public:
    ROUTE_filler(tag_t part, const ROUTE_cross_section& section)
        : ROUTE_stock(part, section, Velt::Routing::StockKind::Filler) {}
};

namespace Velt::Routing {

// A corner at a control point (a bend, a miter, a cope, a mitered bend) or on a segment (an
// S-bend on a spline, a U-bend on a line). Its entity subtype tells the kind; a miter is a plain
// Corner, the other kinds are the classes of routing/Corners.hpp.
class Corner : public Geom::Entity {
public:
    Corner(tag_t part, tag_t controlPoint, int code, int subtype, tag_t segment = NULL_TAG)
        : Geom::Entity(part), m_controlPoint(controlPoint), m_segment(segment), m_code(code),
          m_subtype(subtype) {}
    int EntityType() const override { return Velt::EntityType::Corner; }
    int EntitySubtype() const override { return m_subtype; }
    // The control point it is at; null for a corner on a segment.
    tag_t ControlPoint() const { return m_controlPoint; }
    // The segment an S-bend or U-bend lies on; null for a corner at a control point.
    tag_t Segment() const { return m_segment; }
    // Its code of ROUTE_ask_tag_corner_info.
    int Code() const { return m_code; }

private:
    tag_t m_controlPoint;
    tag_t m_segment;
    int m_code;
    int m_subtype;
};

// A run: the routing objects routed together, with the specification they were routed with.
// A run has an identifier (empty until one is given) and a type, and the items it runs from and
// to (ports or components, in the order given).
class Run : public Geom::Entity {
public:
    // The kinds of AskItems.
    static constexpr int FromItems = 1;
    static constexpr int ToItems = 2;

    explicit Run(tag_t part) : Geom::Entity(part) {}
    int EntityType() const override { return Velt::EntityType::Run; }
    const std::vector<tag_t>& Members() const { return m_members; }
    const std::string& Identifier() const { return m_identifier; }
    int RunType() const { return m_type; }
    const std::vector<tag_t>& FromItemList() const { return m_fromItems; }
    const std::vector<tag_t>& ToItemList() const { return m_toItems; }
    // The from-items (FromItems) or to-items (ToItems) as an SM_alloc array the caller frees
    // (null when none). Answers 0, or 1 (outputs empty) for another kind or a null output.
    int AskItems(int kind, int* count, tag_t** items) const;

private:
    friend struct host::RoutingAccess;
    std::vector<tag_t> m_members;
    std::string m_identifier;
    int m_type = 0;
    std::vector<tag_t> m_fromItems;
    std::vector<tag_t> m_toItems;
};

// What a fitting overstock laid on partial faces keeps of its trim: the plane tags (a second
// one only between planes).
struct FittingOverstockTrim {
    tag_t firstPlane = NULL_TAG;
    tag_t secondPlane = NULL_TAG;
};

// Overstock laid over the faces of a fitting (a component): one body over each of its base faces
// (faces of the component as the assembly shows them), laid as the whole part (type 0), on whole
// faces (1) or on faces trimmed by planes (2; trim method 0 one plane, 1 between two planes).
class FittingOverstock : public Geom::Entity {
public:
    FittingOverstock(tag_t part, tag_t component) : Geom::Entity(part), m_component(component) {}
    int EntityType() const override { return Velt::EntityType::FittingOverstock; }
    tag_t Component() const { return m_component; }
    const std::vector<tag_t>& Bodies() const { return m_bodies; }
    const std::vector<tag_t>& BaseFaces() const { return m_baseFaces; }
    int ApplicationType() const { return m_type; }
    int TrimMethod() const { return m_trimMethod; }
    // What the overstock keeps for partial faces (its trim planes).
    const FittingOverstockTrim* PartialFaceData() const { return &m_trim; }
    // The characteristics of the overstock laid.
    const CharxMap& Characteristics() const { return m_characteristics; }

private:
    friend struct host::RoutingAccess;
    tag_t m_component;
    std::vector<tag_t> m_bodies;
    std::vector<tag_t> m_baseFaces;
    int m_type = 0;
    int m_trimMethod = 0;
    FittingOverstockTrim m_trim;
    CharxMap m_characteristics;
};

namespace FittingOverstockUtils {
// The fitting overstock a body (or the component) belongs to, or null.
tag_t AskObjectFittingOverstock(tag_t object);
// The bodies of a fitting overstock; empty for another tag.
void AskFittingOverstockBodies(tag_t fittingOverstock, std::vector<tag_t>& bodies);
// Whether overstock may be laid on the part: a part whose faces were qualified (Overstock Faces),
// or a component of such a part. False for any other tag.
bool IsPartQualifiedForOverstockApplication(tag_t partOrComponent);
// The fitting overstock laid over the component, or null.
tag_t AskComponentFittingOverstock(tag_t component);
// The fitting overstock that lies on the face (one of its base faces) or that the body belongs
// to, or null.
tag_t AskFittingOverstockFromBody(tag_t faceOrBody);
// The base faces of a fitting overstock; empty for another tag.
void AskFittingOstockBaseFaces(tag_t fittingOverstock, std::vector<tag_t>& faces);
// Blanks (true) or shows again (false) the bodies of a fitting overstock; nothing for another tag.
void BlankFittingOverstock(tag_t fittingOverstock, bool blank);
} // namespace FittingOverstockUtils

// The default overstock the part table of the part (or of a component's part) specifies into
// *overstock: 0 when there is one; ROUTE_ERR_NO_DEFAULT_OVERSTOCK (overstock emptied) when there
// is none or the tag is no part or component; 1 for a null output.
int Routing_GetDefaultOverstock(tag_t partOrComponent, CharxMap* overstock);

// A bend shown while a path is being created, not yet made.
class PreviewConstrainedBendCorner {
public:
    static bool IsRCPOnPreviewBend(tag_t controlPoint);
};

// The points that a stock-offset construction made or took.
class StockOffset : public OM::TaggedObject {
public:
    explicit StockOffset(std::vector<tag_t> points) : m_points(std::move(points)) {}
    const std::vector<tag_t>& Points() const { return m_points; }
    // The stock offset a point belongs to, or null.
    static StockOffset* FindStockOffset(tag_t point);

private:
    std::vector<tag_t> m_points;
};

// A stock offset that keeps how its point was made: the base point, the direction and the
// distance expression.
class StockOffsetPoint : public StockOffset {
public:
    StockOffsetPoint(std::vector<tag_t> points, tag_t base, tag_t direction, std::string expression)
        : StockOffset(std::move(points)), m_base(base), m_direction(direction),
          m_expression(std::move(expression)) {}
    tag_t BasePoint() const { return m_base; }
    tag_t Direction() const { return m_direction; }
    const std::string& Expression() const { return m_expression; }

private:
    tag_t m_base;
    tag_t m_direction;
    std::string m_expression;
};

// A host object that may refer to other objects (the OM's top objects of a host class, such as
// Routing::DesignRuleViolationLocation), counted by OM_count_referencing_top_objects.
class ReferencingObject : public OM::TaggedObject {
public:
    ReferencingObject(int classId, std::vector<tag_t> referenced)
        : m_classId(classId), m_referenced(std::move(referenced)) {}
    int HostClassId() const { return m_classId; }
    const std::vector<tag_t>& Referenced() const { return m_referenced; }

private:
    int m_classId;
    std::vector<tag_t> m_referenced;
};

class DesignRuleViolationLocation {
public:
    // The host class identifier of design-rule violation locations.
    static int ClassId();
};
// The extension of a committed spline path at one defining point: refers to the leg lines the
// path has there.
class SplinePathExtension : public ReferencingObject {
public:
    SplinePathExtension(tag_t point, std::vector<tag_t> legLines)
        : ReferencingObject(ClassId(), std::move(legLines)), m_point(point) {}
    static int ClassId();
    tag_t Point() const { return m_point; }

private:
    tag_t m_point;
};

// The spline data a point of a spline path is constrained by.
class SplineDataConstraint : public OM::TaggedObject {
public:
    explicit SplineDataConstraint(tag_t point) : m_point(point) {}
    tag_t Point() const { return m_point; }

private:
    tag_t m_point;
};
// The constraint of a point, or null.
SplineDataConstraint* ROUTE_GetSplineDataConstraint(tag_t point);
// Whether the line extends a spline path beyond its end.
bool ROUTE_IsSplineExtensionLine(tag_t line);

// The length of a segment; 0 for another tag.
double GetSegmentLength(tag_t segment);
// The one run that owns every given item, or null (also for an empty list).
tag_t GetUniqueRunOfTheGivenItems(const std::vector<tag_t>& items);

} // namespace Velt::Routing

// The run class as the host's run queries name it.
using ROUTE_run = Velt::Routing::Run;

namespace Velt::Formboard {
// The curve that shows a segment in a formboard drawing, or null.
tag_t GetDraftingDropCurve(tag_t segment);
} // namespace Velt::Formboard

extern "C" {
// The host's length tolerance.
double ROUTE_ask_length_tolerance(void);

bool ROUTE_is_segment(tag_t object);
bool ROUTE_is_port(tag_t object);
bool ROUTE_is_port_stock_port(tag_t port);
// A routing object: a segment, control point, port, stock, corner, fitting overstock, or a
// component that carries ports.
bool ROUTE_is_route_object(tag_t object);
bool ROUTE_is_body_stock(tag_t object);
bool ROUTE_is_segment_stock(tag_t object);
bool ROUTE_IsBodyFittingOverstock(tag_t object);

// Segments. Each answers non-zero for a tag that is no segment, outputs unchanged.
// The two end control points, start first.
int ES_ROUTE_ask_segment_end_objs(tag_t segment, tag_t ends[2]);
// The bend corner the segment belongs to (null when none).
int ES_ROUTE_ask_segment_bend_crnr(tag_t segment, tag_t* corner);
bool ES_ROUTE_is_segment_built_in_path(tag_t segment);
// The stocks (not overstock, filler or space reservation) on the segment; an SM_alloc array the
// caller frees (null when there are none).
int ES_ROUTE_ask_segment_stock(tag_t segment, int* count, tag_t** stocks);
// Every stock on the segment, of every kind.
int ROUTE_ask_segment_all_stocks(tag_t segment, int* count, tag_t** stocks);
// At end 0 (start) or 1 (end): the position, the unit tangent in the segment's direction, the
// curve's parameter there, and the length along the segment from its start to that end (0 at end
// 0, the segment's length at end 1), by which a caller tells which end it holds whatever the
// curve's parametrisation. Any output may be null.
int ROUTE_ask_segment_end_props(tag_t segment, int end, Velt::Math::Point3* position,
                                Velt::Math::Vector3* direction, double* parameter,
                                double* fromStart = nullptr);

// Stock. Arrays are SM_alloc'ed, freed by the caller, null when empty.
int ROUTE_stock_ask_segments(tag_t stock, int* count, tag_t** segments);
int ROUTE_stock_ask_bodies(tag_t stock, int* count, tag_t** bodies);
// The diameter of a circular stock; false (diameter unchanged) otherwise.
bool ROUTE_ask_stock_dia(tag_t stock, double* diameter);
bool ROUTE_stock_ask_isSpaceReservation(tag_t stock);
// The stock a body, face, edge or stock port belongs to, and a stock itself; null otherwise.
tag_t ROUTE_ask_object_stock(tag_t object);

// Corners: true when the object is a corner, a control point with a corner, a segment with an
// S-bend or U-bend corner or a segment of a bend; the code (BendCornerCode, ...) and corner go to
// the outputs (either may be null).
bool ROUTE_ask_tag_corner_info(tag_t object, int* code, tag_t* corner);

// The run that owns the object, or null.
tag_t ROUTE_run_return_owning_run(tag_t object);
// The run's identifier as a new SM_alloc string the caller frees, and its type. Answers 0, or
// Geom::BadObjectCode (outputs unchanged) for a tag that is no run or a null output.
int ROUTE_run_ask_run_id_and_type_of_run(tag_t run, char** runId, int* runType);
// Whether a run of the part (null: the work part) has the identifier, compared as it stands; the
// first such run (in tag order) goes to run (may be null), else null.
bool ROUTE_run_does_run_exist(const char* runId, tag_t part, tag_t* run);
// Whether the item is one of the run's from- or to-items, or a port of a component that is one;
// false for a tag that is no run.
bool ROUTE_RUN_IsFromToItemOfRun(tag_t run, tag_t item);
// The port the work part keeps for a port occurrence of a component (the stand-in keeps one port
// for a port occurrence and its extraction: the occurrence itself); null for a port that is no
// occurrence and for any other object.
tag_t ROUTE_ask_extract_port_of_occ(tag_t port);
// The port occurrence an extracted port stands for (the port itself in the stand-in); null for a
// port that stands for no occurrence and for any other object.
tag_t ROUTE_get_port_occ_from_port(tag_t port);
// The object a point or control point is defined on, or null; a port, a segment, a curve or an
// edge (also as an occurrence) is its own defining object. Null for anything else.
tag_t ROUTE_get_defining_object(tag_t object);
// Whether the constraint solver is dragging the object now.
bool ROUTE_qtr3_is_being_dragged(tag_t object);
// Whether a segment ending at the control point is a fold segment.
bool ROUTE_IsFoldConnectedControlPoint(tag_t controlPoint);

// The object as the work part sees it: an object of the work part is itself; an occurrence in
// the work occurrence is its prototype; an occurrence below the work occurrence stays an
// occurrence; anything else has none (null).
tag_t ROUTE_ask_object_in_work(tag_t object);
// The object when it lies within the scope (a Velt::SelectionScope: the work part; the work part
// and its components; any other value: everywhere), else null.
tag_t ROUTE_scope_object(tag_t object, int scope);
// The routing application's pick filter: 1 when the object is a routing object (a component
// with ports included) of that entity type and subtype lying within the scope (as
// ROUTE_scope_object takes it), else 0.
int UI_ROUTE_select_filter(tag_t object, int type, int subtype, int scope);

// Of the segments, the one nearest to point, the point's projection onto it and that point's
// parameter on the segment's curve (0 at its end 0, 1 at its end 1). Within the segments (the
// flag true) the projection is the nearest point of the segment; otherwise the parameter is not
// bounded: a point beyond an end of the nearest segment projects onto the curve continued along
// its tangent there, below 0 or above 1 by the distance beyond in units of the curve's length.
// Any output may be null. Answers 0, or 1 when none of the tags is a segment (outputs unchanged).
int RSS_get_closest_point_on_segments(int count, const tag_t* segments, const Velt::Math::Point3* point,
                                      bool withinSegments, tag_t* closestSegment,
                                      Velt::Math::Point3* closestPoint, double* parameter);

// Whether the part occurrence holds control points whose overstock other objects depend on.
bool ROUTE_part_has_overstockdefining_dependent_rcps(tag_t partOccurrence);
}

// The host class of the B-curves formboard segments are: a segment with radial geometry
// (routing/FormboardModifyPathBuilder.hpp) refers to its geometry's last element.
extern int BCURVEClassId;
// How many host top objects of the class refer to the object.
int OM_count_referencing_top_objects(tag_t object, int classId);
// The host top objects of the class that refer to the object, oldest first, as an SM_alloc array
// the caller frees (null when none). Answers 0, or 1 for a null output.
int OM_ask_referencing_top_objects(tag_t object, int classId, int* count, tag_t** objects);
