// Host geometry objects: points, curves (lines and arcs, also as body edges), faces, bodies,
// directions and transforms, with the host's queries on them. Each object lives in the tag
// table; its entity type and subtype are what RM_ask_entity_type answers.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Math.hpp"
#include "om/OM.hpp"

#include <string>
#include <utility>
#include <vector>

namespace Velt::Geom {

// Status of a query given a tag of the wrong kind of object.
inline constexpr int BadObjectCode = 640003;
// Distances below this count as zero in the geometric constructions.
inline constexpr double DistanceTolerance = 1e-9;

// The parameters a smart object is defined by, where the host models them as an object of their
// own (SO_ask_parms); each kind of parameters is a class of its own, told apart by its type.
class SmartObjectParms {
public:
    virtual ~SmartObjectParms() = default;
};

// The parameters of an xform made by a dynamic motion (CreateDynamicXform): the frame the motion
// was defined in (its base origin and orientation, rows the axes) when it made the xform.
class XformDynamicParms : public SmartObjectParms {
public:
    Math::Point3 origin;
    Math::Matrix3 orientation = Math::Matrix3::Identity();
};

// Base of every geometric object of the host.
class Entity : public OM::VersionedObject {
public:
    explicit Entity(tag_t part) : m_part(part) {}
    virtual int EntityType() const = 0;
    virtual int EntitySubtype() const { return 0; }
    // The finer kind a selection filter triple may name (see EdgeDetail...); 0 when none.
    virtual int EntityDetail() const { return 0; }
    // Where an object that stands at one position (a point, a control point, a port) stands;
    // false for any other object. Snapping and point blocks take such objects as points.
    virtual bool AskLocation(Math::Point3*) const { return false; }
    tag_t Part() const { return m_part; }
    // A smart object is defined by parameters (other objects); a dumb one by its own data only.
    bool IsSmart() const { return m_smart; }
    // Drops the parameters; the object keeps its current data.
    virtual void MakeDumb() { m_smart = false; }
    // The parameters object of a smart object whose parameters the host models as one; null for
    // others and for a dumb object.
    virtual const SmartObjectParms* Parms() const { return nullptr; }

protected:
    bool m_smart = false;

private:
    tag_t m_part;
};

// The object of a tag as a T, or null when the tag names no such object.
template <class T> T* Find(tag_t tag) { return dynamic_cast<T*>(Velt::OM::ObjectOfTag(tag)); }

// Puts a new host object into the tag table; the host owns it from then on.
template <class T> T* Adopt(T* object) {
    OM::AdoptHostObject(object);
    return object;
}

class Xform : public Entity {
public:
    Xform(tag_t part, const Math::Transform& transform) : Entity(part), m_transform(transform) {}
    int EntityType() const override { return Velt::EntityType::Xform; }
    const Math::Transform& Value() const { return m_transform; }
    // Makes the xform one a dynamic motion defines in the frame (smart, with XformDynamicParms).
    void MakeDynamic(const Math::Point3& origin, const Math::Matrix3& orientation) {
        m_smart = true;
        m_dynamic.origin = origin;
        m_dynamic.orientation = orientation;
    }
    const SmartObjectParms* Parms() const override { return m_smart ? &m_dynamic : nullptr; }

private:
    Math::Transform m_transform;
    XformDynamicParms m_dynamic;
};

class Point : public Entity {
public:
    enum class Kind { Plain, OnCurve, OnSurface, Extracted, Offset, RouteOffset };
    Point(tag_t part, const Math::Point3& position) : Entity(part), m_position(position) {}
    int EntityType() const override { return Velt::EntityType::Point; }
    bool AskLocation(Math::Point3* position) const override {
        *position = m_position;
        return true;
    }

    const Math::Point3& Position() const { return m_position; }
    void SetPosition(const Math::Point3& position) { m_position = position; }
    Kind GetKind() const { return m_kind; }
    // The object the point was made on (a curve, a face, a control point...), or null.
    tag_t DefiningObject() const { return m_definingObject; }
    void SetDefiningObject(tag_t object) { m_definingObject = object; }

    // A smart point on a curve or face; a face point keeps its surface parameters.
    void DefineOn(Kind kind, tag_t object, double u = 0.0, double v = 0.0);
    // A smart point extracted from a point of another part through a transform.
    void DefineExtracted(tag_t source, tag_t xform);
    // A smart point offset from base along direction by the value of an expression text.
    void DefineOffset(tag_t base, tag_t direction, std::string expression);
    // A point the routing model keeps at an offset along a path.
    void MarkRouteOffset() { m_kind = Kind::RouteOffset; }

    double U() const { return m_u; }
    double V() const { return m_v; }
    tag_t ExtractSource() const { return m_source; }
    tag_t ExtractXform() const { return m_xform; }
    tag_t OffsetBase() const { return m_offsetBase; }
    tag_t OffsetDirection() const { return m_offsetDirection; }
    const std::string& OffsetExpression() const { return m_expression; }
    void MakeDumb() override;

private:
    Math::Point3 m_position;
    Kind m_kind = Kind::Plain;
    tag_t m_definingObject = NULL_TAG;
    double m_u = 0, m_v = 0;
    tag_t m_source = NULL_TAG;
    tag_t m_xform = NULL_TAG;
    tag_t m_offsetBase = NULL_TAG;
    tag_t m_offsetDirection = NULL_TAG;
    std::string m_expression;
};

// Curve types of the evaluator.
inline constexpr int CurveTypeLine = 1;
inline constexpr int CurveTypeArc = 3;

// A bounded curve with parameter t in [Start(), End()]. A curve that belongs to a body is an
// edge: entity type 70, subtype 3.
class Curve : public Entity {
public:
    explicit Curve(tag_t part) : Entity(part) {}
    virtual int CurveType() const = 0;
    virtual double Start() const = 0;
    virtual double End() const = 0;
    virtual Math::Point3 PointAt(double t) const = 0;
    // First and second derivatives with respect to t.
    virtual Math::Vector3 DerivativeAt(double t) const = 0;
    virtual Math::Vector3 SecondDerivativeAt(double t) const = 0;
    // The parameter of the curve point nearest to p.
    virtual double ClosestParameter(const Math::Point3& p) const = 0;
    // A principal normal where the curvature gives none (a line): any unit vector perpendicular
    // to the tangent.
    Math::Vector3 NormalAt(double t) const;

    void MakeEdgeOf(tag_t body) { m_body = body; }
    tag_t Body() const { return m_body; }
    int EntityType() const override { return m_body ? EntityType::Solid : OwnType(); }
    int EntitySubtype() const override { return m_body ? EntitySubtype::Edge : 0; }
    int EntityDetail() const override;

protected:
    virtual int OwnType() const = 0;

private:
    tag_t m_body = NULL_TAG;
};

// The segment from start (t = 0) to end (t = 1).
class Line : public Curve {
public:
    Line(tag_t part, const Math::Point3& start, const Math::Point3& end)
        : Curve(part), m_start(start), m_end(end) {}
    int CurveType() const override { return CurveTypeLine; }
    double Start() const override { return 0.0; }
    double End() const override { return 1.0; }
    Math::Point3 PointAt(double t) const override { return m_start + (m_end - m_start) * t; }
    Math::Vector3 DerivativeAt(double) const override { return m_end - m_start; }
    Math::Vector3 SecondDerivativeAt(double) const override { return {}; }
    double ClosestParameter(const Math::Point3& p) const override;
    const Math::Point3& StartPoint() const { return m_start; }
    const Math::Point3& EndPoint() const { return m_end; }
    void SetEnds(const Math::Point3& start, const Math::Point3& end) {
        m_start = start;
        m_end = end;
    }

protected:
    int OwnType() const override { return EntityType::Line; }

private:
    Math::Point3 m_start, m_end;
};

// The arc centre + r (cos t X + sin t Y) for t from start to end angle (radians); a full
// circle spans 2 pi.
class Arc : public Curve {
public:
    Arc(tag_t part, const Math::Point3& centre, const Math::Vector3& xAxis, const Math::Vector3& yAxis,
        double radius, double startAngle, double endAngle);
    int CurveType() const override { return CurveTypeArc; }
    double Start() const override { return m_start; }
    double End() const override { return m_end; }
    Math::Point3 PointAt(double t) const override;
    Math::Vector3 DerivativeAt(double t) const override;
    Math::Vector3 SecondDerivativeAt(double t) const override;
    double ClosestParameter(const Math::Point3& p) const override;
    const Math::Point3& Centre() const { return m_centre; }
    const Math::Vector3& XAxis() const { return m_x; }
    const Math::Vector3& YAxis() const { return m_y; }
    Math::Vector3 Normal() const { return Math::Cross(m_x, m_y); }
    double Radius() const { return m_radius; }
    bool IsFullCircle() const;
    // Gives the arc new data, taken as it is: the axes must be orthonormal already (as those of
    // another arc are), so that an arc given back its own data is the same arc to the last bit.
    void Reshape(const Math::Point3& centre, const Math::Vector3& xAxis, const Math::Vector3& yAxis,
                 double radius, double startAngle, double endAngle) {
        m_centre = centre;
        m_x = xAxis;
        m_y = yAxis;
        m_radius = radius;
        m_start = startAngle;
        m_end = endAngle;
    }

protected:
    int OwnType() const override { return EntityType::Arc; }

private:
    Math::Point3 m_centre;
    Math::Vector3 m_x, m_y;
    double m_radius, m_start, m_end;
};

// A curve that lies on another curve: the same points for the same parameters, so that it stays
// on that curve however the curve is moved or reshaped. Without the other curve (deleted) it is
// a single point at the origin.
class FollowingCurve : public Curve {
public:
    FollowingCurve(tag_t part, tag_t followed) : Curve(part), m_followed(followed) { m_smart = true; }
    tag_t Followed() const { return m_followed; }
    const Curve* FollowedCurve() const {
        const Curve* curve = Find<Curve>(m_followed);
        return curve != this ? curve : nullptr;
    }
    int CurveType() const override { return FollowedCurve() ? FollowedCurve()->CurveType() : CurveTypeLine; }
    double Start() const override { return FollowedCurve() ? FollowedCurve()->Start() : 0.0; }
    double End() const override { return FollowedCurve() ? FollowedCurve()->End() : 1.0; }
    Math::Point3 PointAt(double t) const override {
        return FollowedCurve() ? FollowedCurve()->PointAt(t) : Math::Point3{};
    }
    Math::Vector3 DerivativeAt(double t) const override {
        return FollowedCurve() ? FollowedCurve()->DerivativeAt(t) : Math::Vector3{};
    }
    Math::Vector3 SecondDerivativeAt(double t) const override {
        return FollowedCurve() ? FollowedCurve()->SecondDerivativeAt(t) : Math::Vector3{};
    }
    double ClosestParameter(const Math::Point3& p) const override {
        return FollowedCurve() ? FollowedCurve()->ClosestParameter(p) : 0.0;
    }

protected:
    int OwnType() const override {
        return FollowedCurve() ? FollowedCurve()->EntityType() : EntityType::Line;
    }

private:
    tag_t m_followed;
};

// A face of a body: an unbounded plane or cylinder. Its direction at a point is its outward
// normal at the surface point nearest to that point.
class Face : public Entity {
public:
    static Face* Plane(tag_t part, const Math::Point3& origin, const Math::Vector3& normal);
    static Face* Cylinder(tag_t part, const Math::Point3& axisPoint, const Math::Vector3& axis,
                          double radius);
    int EntityType() const override { return Velt::EntityType::Solid; }
    int EntitySubtype() const override { return EntitySubtype::Face; }
    // A face of a solid, plane or cylinder alike: the filter tells faces from bodies and edges,
    // not one surface from another.
    int EntityDetail() const override { return EntityDetail::SolidFace; }

    bool IsPlanar() const { return m_radius <= 0.0; }
    // A cylinder's radius; 0 for a plane.
    double Radius() const { return IsPlanar() ? 0.0 : m_radius; }
    // The plane's origin and normal, or a point on the cylinder's axis and the axis.
    const Math::Point3& Origin() const { return m_origin; }
    const Math::Vector3& Axis() const { return m_axis; }
    Math::Point3 Nearest(const Math::Point3& p) const;
    Math::Vector3 NormalAt(const Math::Point3& p) const;
    // Surface parameters of the surface point nearest to p.
    std::pair<double, double> Parameters(const Math::Point3& p) const;
    // The first crossing of the line p + s d (s any sign, nearest to p) with the surface.
    bool Intersect(const Math::Point3& p, const Math::Vector3& d, Math::Point3* hit) const;
    void SetBody(tag_t body) { m_body = body; }
    tag_t Body() const { return m_body; }
    // The colour the face is shown in, an index of the host's palette; 0 while it has none of its
    // own and shows its body's.
    int Color() const { return m_color; }
    void SetColor(int color) { m_color = color; }

private:
    Face(tag_t part, const Math::Point3& origin, const Math::Vector3& axis, double radius);
    Math::Point3 m_origin;
    Math::Vector3 m_axis; // plane normal, or cylinder axis
    Math::Vector3 m_ref;  // a unit vector perpendicular to the axis: the u direction
    double m_radius;
    tag_t m_body = NULL_TAG;
    int m_color = 0;
};

class Body : public Entity {
public:
    explicit Body(tag_t part, bool facetted = false) : Entity(part), m_facetted(facetted) {}
    // A facetted body (a mesh) is an entity of a type of its own.
    int EntityType() const override {
        return m_facetted ? Velt::EntityType::FacetBody : Velt::EntityType::Solid;
    }
    int EntitySubtype() const override { return EntitySubtype::Body; }
    bool IsFacetted() const { return m_facetted; }
    // Makes the face or curve a part of this body.
    void AddFace(Face* face);
    void AddEdge(Curve* edge);
    const std::vector<tag_t>& Faces() const { return m_faces; }
    const std::vector<tag_t>& Edges() const { return m_edges; }

private:
    bool m_facetted;
    std::vector<tag_t> m_faces, m_edges;
};

// A direction: an origin and a unit vector. A smart direction is defined by a face at a point
// or by another direction under a transform.
class Direction : public Entity {
public:
    Direction(tag_t part, const Math::Point3& origin, const Math::Vector3& vector);
    int EntityType() const override { return Velt::EntityType::Direction; }
    const Math::Point3& Origin() const { return m_origin; }
    const Math::Vector3& Vector() const { return m_vector; }
    void Reverse() { m_vector = -m_vector; }
    void DefineBy(tag_t first, tag_t second) {
        m_smart = true;
        m_definedBy = {first, second};
    }
    std::pair<tag_t, tag_t> DefinedBy() const { return m_definedBy; }

private:
    Math::Point3 m_origin;
    Math::Vector3 m_vector;
    std::pair<tag_t, tag_t> m_definedBy{NULL_TAG, NULL_TAG};
};

// Constructions the host's model builders and journalled collections use.
Point* CreatePoint(tag_t part, const Math::Point3& position);
Line* CreateLine(tag_t part, const Math::Point3& start, const Math::Point3& end);
// The circle through nothing but its centre, axes and radius; angles in radians.
Arc* CreateArc(tag_t part, const Math::Point3& centre, const Math::Vector3& xAxis, const Math::Vector3& yAxis,
               double radius, double startAngle, double endAngle);
Direction* CreateDirection(tag_t part, const Math::Point3& origin, const Math::Vector3& vector);
Xform* CreateXform(tag_t part, const Math::Transform& transform);
// The xform a dynamic motion defined in the frame makes: smart, its parameters XformDynamicParms
// (SO_ask_parms).
Xform* CreateDynamicXform(tag_t part, const Math::Transform& transform, const Math::Point3& origin = {},
                          const Math::Matrix3& orientation = Math::Matrix3::Identity());
// The 4 x 4 matrix (MTX4_invert's layout) of a transform as a rigid motion.
void TransformToMatrix4(const Math::Transform& transform, double matrix[16]);

// The part into which a point component puts the points it makes; answered by the part model
// once it installs a resolver (null tag until then).
tag_t CurrentPart();
void SetCurrentPartResolver(tag_t (*resolver)());

// The object an occurrence shows (its prototype), null for an object that is no occurrence;
// answered by the part model once it installs a resolver (null tag until then).
tag_t PrototypeOf(tag_t object);
void SetPrototypeResolver(tag_t (*resolver)(tag_t object));

// Where an occurrence shows its prototype: the placement of its component in the displayed part;
// false for an object that is no occurrence in a component. Answered by the part model once it
// installs a resolver (false until then).
bool PlacementOf(tag_t occurrence, Math::Transform* placement);
void SetPlacementResolver(bool (*resolver)(tag_t occurrence, Math::Transform* placement));

// The parameters of an object that a family above keeps with it (a routing segment's, also for
// its occurrence), null for any other; answered by that family once it installs a resolver (null
// until then). Such an object is a smart object.
const SmartObjectParms* ModelledParmsOf(tag_t object);
void SetModelledParmsResolver(const SmartObjectParms* (*resolver)(tag_t object));

// The curve (or edge) an object is, or that an occurrence shows, with the placement it is seen
// under (the identity for the curve itself); null for any other object.
const Curve* SeenCurve(tag_t object, Math::Transform* placement);

// What RM_ask_entity_type_and_subtype answers (the subtype left out when null), for the host's
// own use: a failure scripted for the library's call of it is not used up by the host's.
int AskEntityType(tag_t object, int* type, int* subtype);
// The entity of the part and type after previous in tag order (the first for the null tag); the
// null tag when there is none. RM_next_entity_of_type's walk, for the host's own use.
tag_t NextEntityOfType(tag_t part, int type, tag_t previous);

} // namespace Velt::Geom

extern "C" {
// Entity type (and subtype) of any geometric object; answers BadObjectCode for another tag.
int RM_ask_entity_type(tag_t object, int* type);
int RM_ask_entity_type_and_subtype(tag_t object, int* type, int* subtype);
// The same entity type as the answer itself; 0 for a tag that names no geometric object.
int ES_ask_entity_type(tag_t object);
// Whether the tag names an object of the model (a geometric object of any type).
bool RM_is_object(tag_t object);
// Whether the object is drawn in the graphics window by itself: a model object that is not
// blanked and is none of those the display shows through others or not at all (parts, xforms,
// runs, and stocks, which their bodies show).
bool RM_is_valid_displayable_entity(tag_t object);

// Whether the tag names a model entity (a geometric object of any type), as the routing model's
// walks take it.
bool RM_is_entity(tag_t entity);
// Condemning: a condemned entity stays in the model but is out of its displays and picks until
// it is uncondemned (the host's way of hiding one layout of a geometry while another shows).
// Each answers 0, or BadObjectCode for a tag of no model entity; condemning a condemned entity,
// or uncondemning one that is not, changes nothing.
int RM_condemn_entity(tag_t entity);
int RM_uncondemn_entity(tag_t entity);
bool RM_is_entity_condemned(tag_t entity);
// A walk over the model entities of a part of one entity type, in tag order: the first one, then
// the one after each (the null tag when there is none).
tag_t RM_cycle_entities_by_type(tag_t part, int type);
tag_t RM_next_entity_of_type(tag_t part, int type, tag_t previous);

// Points. Each answers 0, or BadObjectCode when the tag names no point (outputs unchanged).
int ES_ask_coordinates_of_point(tag_t point, Velt::Math::Point3* position);
int ES_create_point_in_part_condemn(tag_t part, const Velt::Math::Point3* position, tag_t* point);
int POINT_set_coordinates(tag_t point, const Velt::Math::Point3* position);
bool POINT_is_on_surface(tag_t point);
bool POINT_is_extracted_point(tag_t point);
bool POINT_is_route_offset(tag_t point);
// The base point, direction and expression text (SM_alloc'ed; the caller frees it) a route
// offset point keeps; BadObjectCode for another tag (outputs unchanged).
int POINT_route_offset_ask_data(tag_t point, tag_t* base, tag_t* direction, char** expression);
// The face a point lies on and its surface parameters; the null tag for another point.
int POINT_ask_surface_parms(tag_t point, tag_t* face, double parameters[2]);
// The source point and the transform of an extracted point.
int IP_ask_data_of_extract_so(tag_t point, tag_t* source, tag_t* xform);

// Lines.
int ES_ask_coordinates_of_line(tag_t line, Velt::Math::Point3* start, Velt::Math::Point3* end);

// Smart objects. A routing segment (and its occurrence) is one, defined by its control points.
bool SO_is_so(tag_t object);
// The parameters object of a smart object, of the class of its kind: Routing::SegmentParms for a
// routing segment or its occurrence, Geom::XformDynamicParms for an xform a dynamic motion made;
// null for a smart object whose parameters the host keeps otherwise, a dumb object or another
// tag. The host owns it.
const Velt::Geom::SmartObjectParms* SO_ask_parms(tag_t object);
int SO_delete_parms(tag_t object);
// Tells the host whether the objects it just made dumb keep the "dumb" state for undo.
void RM_set_got_dumb_state(int state);

// Directions.
int DIRR_ask_direction(tag_t direction, Velt::Math::Vector3* vector);
// Whether the direction object is defined on a curve (along its tangent); false for any other tag.
bool DIRR_is_on_curve(tag_t direction);
int DIRR_ask_origin(tag_t direction, Velt::Math::Point3* origin);
int DIRR_flip_direction(tag_t direction);

// The point of object nearest to point: an object standing at a position (a point, a control
// point), a curve or edge, a face or a body. Answers 0, or 1 when the object is none of these
// (nearest unchanged).
int MIN_point_object(const Velt::Math::Point3* point, tag_t object, double tolerance,
                     Velt::Math::Point3* nearest);
// Whether the object is a facetted body.
bool FACET_is_body(tag_t object);
}

extern "C" {
// The xform's 4 x 4 matrix (MTX4_invert's layout). Answers 0, or Geom::BadObjectCode for a tag
// that is no xform (matrix unchanged).
int XFORM_ask_xform(tag_t xform, double matrix[16]);
}
