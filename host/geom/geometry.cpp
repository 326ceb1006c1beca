/*
 * Implements the geometric entities and the C queries that look them up by tag. Create functions
 * pass new entities to Adopt, queries fetch them with Find, and a tag of the wrong kind is
 * answered with an error code, false, zero or null. Curves and faces work out nearest points in
 * their own space, which MIN_point_object combines for whole bodies. Parts, prototypes, placements
 * and modelled parameters come from resolver functions that other code installs. Condemned points
 * wait in geom() until SweepCondemned ends them.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/GeomState.hpp"
#include "om/OMState.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velt::host {
// One state for the whole process, built on first use and shared with the display functions.
GeomState& geom() {
    static GeomState state;
    return state;
}

namespace {
bool (*g_condemnedInUse)(tag_t) = nullptr;
} // namespace

// With no test installed no point counts as in use, so a sweep deletes each condemned point that
// is still live.
bool CondemnedPointInUse(tag_t point) { return g_condemnedInUse && g_condemnedInUse(point); }
void SetCondemnedUseTest(bool (*inUse)(tag_t)) { g_condemnedInUse = inUse; }

// Ends the condemned points whose tags are first or higher. With 5, 9 and 12 condemned, a sweep
// from 9 takes 9 and 12 and leaves 5 waiting.
void SweepCondemned(tag_t first) {
    std::set<tag_t>& condemned = geom().condemned;
    // The tags are copied and taken out of the set before anything is deleted, so a change to the
    // set during a deletion cannot upset the loop.
    const std::vector<tag_t> ending(condemned.lower_bound(first), condemned.end());
    condemned.erase(condemned.lower_bound(first), condemned.end());
    for (tag_t point : ending) {
        // Looked up inside the loop because a point may be gone already, perhaps through an
        // earlier deletion. A point in use survives and is no longer condemned, so later sweeps
        // pass it by.
        OM::Object* live = OM::ObjectOfTag(point);
        if (live && !CondemnedPointInUse(point))
            OM::DeleteObject(live);
    }
}
} // namespace Velt::host

namespace Velt::Geom {

using namespace Math;

namespace {
// These stay null until their setters are called. The functions that read them test for that and
// answer null or false.
tag_t (*g_currentPartResolver)() = nullptr;
tag_t (*g_prototypeResolver)(tag_t) = nullptr;
bool (*g_placementResolver)(tag_t, Math::Transform*) = nullptr;
const SmartObjectParms* (*g_parmsResolver)(tag_t) = nullptr;

// Any unit vector perpendicular to v (v non-zero): the model axis least aligned with v, with its
// component along v removed.
Vector3 Perpendicular(const Vector3& v) {
    const Vector3 u = Unit(v);
    const double ax = std::fabs(u.x), ay = std::fabs(u.y), az = std::fabs(u.z);
    // The smallest component of a unit vector is at most about 0.577, so what remains of that axis
    // is at least about 0.816 long and can be normalised without losing accuracy. Ties go to x,
    // then y: for (0,0,2) the x axis is taken.
    const Vector3 axis = ax <= ay && ax <= az ? Vector3{1, 0, 0}
                         : ay <= az           ? Vector3{0, 1, 0}
                                              : Vector3{0, 0, 1};
    return Unit(axis - u * Dot(axis, u));
}
} // namespace

tag_t CurrentPart() { return g_currentPartResolver ? g_currentPartResolver() : NULL_TAG; }
void SetCurrentPartResolver(tag_t (*resolver)()) { g_currentPartResolver = resolver; }
tag_t PrototypeOf(tag_t object) { return g_prototypeResolver ? g_prototypeResolver(object) : NULL_TAG; }
void SetPrototypeResolver(tag_t (*resolver)(tag_t)) { g_prototypeResolver = resolver; }
bool PlacementOf(tag_t occurrence, Math::Transform* placement) {
    return g_placementResolver && g_placementResolver(occurrence, placement);
}
void SetPlacementResolver(bool (*resolver)(tag_t, Math::Transform*)) { g_placementResolver = resolver; }
const SmartObjectParms* ModelledParmsOf(tag_t object) {
    return g_parmsResolver ? g_parmsResolver(object) : nullptr;
}
void SetModelledParmsResolver(const SmartObjectParms* (*resolver)(tag_t)) { g_parmsResolver = resolver; }

// Finds the curve to evaluate for a tag and where it is shown. A tag that is itself a curve gets
// the identity; otherwise the prototype's curve is returned with the occurrence's placement. The
// placement pointer must not be null, as it is written first.
const Curve* SeenCurve(tag_t object, Math::Transform* placement) {
    *placement = Math::Transform::Identity();
    if (const Curve* curve = Find<Curve>(object))
        return curve;
    const Curve* shown = Find<Curve>(PrototypeOf(object));
    // A prototype curve without a placement counts as not seen, since there is no telling where to
    // show it.
    return shown && PlacementOf(object, placement) ? shown : nullptr;
}

// Stores the definition but works out no position. Fields of other kinds keep their old values, so
// check the kind before reading them.
void Point::DefineOn(Kind kind, tag_t object, double u, double v) {
    m_kind = kind;
    m_definingObject = object;
    m_u = u;
    m_v = v;
    m_smart = true;
}

// The source is stored twice, as the defining object and as the extract source, so a change must
// set both.
void Point::DefineExtracted(tag_t source, tag_t xform) {
    m_kind = Kind::Extracted;
    m_definingObject = source;
    m_source = source;
    m_xform = xform;
    m_smart = true;
}

void Point::DefineOffset(tag_t base, tag_t direction, std::string expression) {
    m_kind = Kind::Offset;
    m_offsetBase = base;
    m_offsetDirection = direction;
    m_expression = std::move(expression);
    m_smart = true;
}

// Clears the definition of each kind, not just the current one, because the Define functions leave
// one another's fields behind. The position is not touched here.
void Point::MakeDumb() {
    Entity::MakeDumb();
    m_kind = Kind::Plain;
    m_definingObject = m_source = m_xform = m_offsetBase = m_offsetDirection = NULL_TAG;
    m_u = m_v = 0.0;
    m_expression.clear();
}

// Gives the direction in which the curve bends, at right angles to the tangent. The result is a
// zero vector where the curve has no tangent, so callers can't count on unit length.
Vector3 Curve::NormalAt(double t) const {
    const Vector3 d1 = DerivativeAt(t);
    const Vector3 tangent = Unit(d1);
    if (tangent == Vector3{})
        return {};
    const Vector3 d2 = SecondDerivativeAt(t);
    // Takes out the part of the second derivative that is mere change of speed. For an arc of
    // radius 2 at angle 0, d1 is 2 along y and d2 is -2 along x, so the normal is -x, towards the
    // centre.
    const Vector3 bent = d2 - tangent * Dot(d2, tangent);
    if (Norm(bent) > DistanceTolerance)
        return Unit(bent);
    // A straight stretch has no bend to follow, so a fixed perpendicular is chosen to keep the
    // frame complete.
    return Perpendicular(tangent);
}

int Curve::EntityDetail() const {
    if (!m_body)
        return 0;
    // Anything but an arc counts as linear here, splines included.
    return CurveType() == CurveTypeArc ? EntityDetail::CircularEdge : EntityDetail::LinearEdge;
}

double Line::ClosestParameter(const Point3& p) const {
    const Vector3 d = m_end - m_start;
    const double lengthSquared = Dot(d, d);
    // A line without length has one point, so 0 is as good as any parameter and the division is
    // avoided.
    if (lengthSquared <= 0.0)
        return 0.0;
    // The line runs from 0 to 1. From (0,0,0) to (4,0,0), the point (6,1,0) gives 24 / 16 = 1.5,
    // which is clamped to 1.
    return std::clamp(Dot(p - m_start, d) / lengthSquared, 0.0, 1.0);
}

Arc::Arc(tag_t part, const Point3& centre, const Vector3& xAxis, const Vector3& yAxis, double radius,
         double startAngle, double endAngle)
    : Curve(part), m_centre(centre), m_radius(radius), m_start(startAngle), m_end(endAngle) {
    m_x = Unit(xAxis);
    // Removes the part of yAxis along m_x, so the axes passed in need not be at right angles: x
    // (1,0,0) with y (1,1,0) gives y (0,1,0). Parallel axes would leave nothing to normalise.
    m_y = Unit(yAxis - m_x * Dot(yAxis, m_x));
}

Point3 Arc::PointAt(double t) const { return m_centre + (m_x * std::cos(t) + m_y * std::sin(t)) * m_radius; }

Vector3 Arc::DerivativeAt(double t) const { return (m_y * std::cos(t) - m_x * std::sin(t)) * m_radius; }

Vector3 Arc::SecondDerivativeAt(double t) const {
    return (m_x * std::cos(t) + m_y * std::sin(t)) * -m_radius;
}

bool Arc::IsFullCircle() const { return std::fabs(m_end - m_start - 2.0 * Pi) <= 1e-10; }

// Works in the arc's plane, so height above it does not matter. The angle returned lies within the
// arc's limits, in the arc's own range rather than that of atan2.
double Arc::ClosestParameter(const Point3& p) const {
    const Vector3 q = p - m_centre;
    const double qx = Dot(q, m_x), qy = Dot(q, m_y);
    if (std::fabs(qx) <= DistanceTolerance && std::fabs(qy) <= DistanceTolerance)
        return m_start; // the centre: every point is as near
    double a = std::atan2(qy, qx);
    // atan2 answers between -Pi and Pi, while the arc may start anywhere. These loops bring the
    // angle into the turn that begins at m_start: on an arc from 3 to 4, an angle of -3 becomes
    // about 3.283 and is inside.
    while (a < m_start)
        a += 2.0 * Pi;
    while (a >= m_start + 2.0 * Pi)
        a -= 2.0 * Pi;
    if (IsFullCircle() || a <= m_end)
        return a;
    // The angle falls in the gap the arc leaves open, so the nearer end is taken, and the start if
    // both are equally near.
    return Distance(PointAt(m_start), p) <= Distance(PointAt(m_end), p) ? m_start : m_end;
}

// The reference direction is worked out from the argument and not from m_axis, so it does not
// depend on the order in which the members are initialised. It is the zero direction for
// Parameters.
Face::Face(tag_t part, const Point3& origin, const Vector3& axis, double radius)
    : Entity(part), m_origin(origin), m_axis(Unit(axis)), m_ref(Perpendicular(axis)), m_radius(radius) {}

Face* Face::Plane(tag_t part, const Point3& origin, const Vector3& normal) {
    return Adopt(new Face(part, origin, normal, 0.0));
}

Face* Face::Cylinder(tag_t part, const Point3& axisPoint, const Vector3& axis, double radius) {
    return Adopt(new Face(part, axisPoint, axis, radius));
}

// Treats the surface as unbounded. On a cylinder of radius 2 around z, the point (5,0,3) has its
// foot at (0,0,3) and its nearest point at (2,0,3).
Point3 Face::Nearest(const Point3& p) const {
    const Vector3 q = p - m_origin;
    if (IsPlanar())
        return p - m_axis * Dot(q, m_axis);
    const Point3 foot = m_origin + m_axis * Dot(q, m_axis);
    // On the axis itself all directions are equally near, so the reference direction is used to
    // give a repeatable answer.
    Vector3 radial = Unit(p - foot, DistanceTolerance);
    if (radial == Vector3{})
        radial = m_ref;
    return foot + radial * m_radius;
}

Vector3 Face::NormalAt(const Point3& p) const {
    if (IsPlanar())
        return m_axis;
    // Going through Nearest gives a point on the axis a normal too, the reference direction.
    // Normals of a cylinder point away from its axis.
    const Point3 onSurface = Nearest(p);
    const Point3 foot = m_origin + m_axis * Dot(onSurface - m_origin, m_axis);
    return Unit(onSurface - foot);
}

// A plane gives two lengths along m_ref and the direction across it; a cylinder gives an angle
// between -Pi and Pi, then the height along the axis. The point is first brought onto the surface.
std::pair<double, double> Face::Parameters(const Point3& p) const {
    const Vector3 q = Nearest(p) - m_origin;
    const Vector3 second = Cross(m_axis, m_ref);
    if (IsPlanar())
        return {Dot(q, m_ref), Dot(q, second)};
    return {std::atan2(Dot(q, second), Dot(q, m_ref)), Dot(q, m_axis)};
}

// Meets the surface with an endless line, so the hit may lie behind p. A hit is written just when
// the result is true.
bool Face::Intersect(const Point3& p, const Vector3& d, Point3* hit) const {
    if (IsPlanar()) {
        const double denominator = Dot(d, m_axis);
        // A line parallel to the plane has no single hit, even when it lies in it.
        if (std::fabs(denominator) <= DistanceTolerance)
            return false;
        *hit = p + d * (Dot(m_origin - p, m_axis) / denominator);
        return true;
    }
    // |w + s e| = r in the plane across the axis.
    const Vector3 w = (p - m_origin) - m_axis * Dot(p - m_origin, m_axis);
    // With the axial parts removed, the cylinder becomes a circle. If nothing of d is left, the
    // line runs along the axis and the test on a returns false before the division by it.
    const Vector3 e = d - m_axis * Dot(d, m_axis);
    const double a = Dot(e, e), b = 2.0 * Dot(w, e), c = Dot(w, w) - m_radius * m_radius;
    if (a <= DistanceTolerance)
        return false;
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return false;
    const double root = std::sqrt(discriminant);
    // The hit nearer to p wins. From (-5,0,0) along x at radius 2, a is 1, b is -10 and c is 21,
    // giving 3 and 7, so the hit is (-2,0,0). At equal distances s1 wins, the one backwards along
    // d.
    const double s1 = (-b - root) / (2.0 * a), s2 = (-b + root) / (2.0 * a);
    *hit = p + d * (std::fabs(s1) <= std::fabs(s2) ? s1 : s2);
    return true;
}

// The link is kept on both sides: the face learns its body and the body lists the face's tag.
// AddEdge does the same for edges.
void Body::AddFace(Face* face) {
    face->SetBody(Tag());
    m_faces.push_back(face->Tag());
}

void Body::AddEdge(Curve* edge) {
    edge->MakeEdgeOf(Tag());
    m_edges.push_back(edge->Tag());
}

Direction::Direction(tag_t part, const Point3& origin, const Vector3& vector)
    : Entity(part), m_origin(origin), m_vector(Unit(vector)) {}

Point* CreatePoint(tag_t part, const Point3& position) { return Adopt(new Point(part, position)); }

Line* CreateLine(tag_t part, const Point3& start, const Point3& end) {
    return Adopt(new Line(part, start, end));
}

Arc* CreateArc(tag_t part, const Point3& centre, const Vector3& xAxis, const Vector3& yAxis, double radius,
               double startAngle, double endAngle) {
    return Adopt(new Arc(part, centre, xAxis, yAxis, radius, startAngle, endAngle));
}

Direction* CreateDirection(tag_t part, const Point3& origin, const Vector3& vector) {
    return Adopt(new Direction(part, origin, vector));
}

Xform* CreateXform(tag_t part, const Transform& transform) { return Adopt(new Xform(part, transform)); }
Xform* CreateDynamicXform(tag_t part, const Transform& transform, const Point3& origin,
                          const Matrix3& orientation) {
    Xform* made = CreateXform(part, transform);
    made->MakeDynamic(origin, orientation);
    return made;
}

// Written row by row with the translation in the last column, at 3, 7 and 11. The bottom row is 0,
// 0, 0, 1.
void TransformToMatrix4(const Transform& transform, double matrix[16]) {
    const Vector3 t = transform.translation;
    const double translation[3] = {t.x, t.y, t.z};
    for (int r = 0; r < 3; ++r) {
        const Vector3& row = transform.rotation.rows[r];
        matrix[r * 4 + 0] = row.x;
        matrix[r * 4 + 1] = row.y;
        matrix[r * 4 + 2] = row.z;
        matrix[r * 4 + 3] = translation[r];
    }
    matrix[12] = matrix[13] = matrix[14] = 0.0;
    matrix[15] = 1.0;
}

} // namespace Velt::Geom

namespace Velt::Geom {

// The type pointer is required, the subtype pointer may be null. On a bad tag neither is written.
int AskEntityType(tag_t object, int* type, int* subtype) {
    const Entity* entity = Find<Entity>(object);
    if (!entity)
        return BadObjectCode;
    *type = entity->EntityType();
    if (subtype)
        *subtype = entity->EntitySubtype();
    return 0;
}

} // namespace Velt::Geom

using namespace Velt;
using namespace Velt::Geom;

extern "C" {

int RM_ask_entity_type(tag_t object, int* type) {
    if (auto s = Velt::host::ScriptedStatus("RM_ask_entity_type"))
        return *s;
    return AskEntityType(object, type, nullptr);
}

int RM_ask_entity_type_and_subtype(tag_t object, int* type, int* subtype) {
    if (auto s = Velt::host::ScriptedStatus("RM_ask_entity_type_and_subtype"))
        return *s;
    return AskEntityType(object, type, subtype);
}

// The result 0 means that no type was found; there is no separate error code.
int ES_ask_entity_type(tag_t object) {
    if (Velt::host::ScriptedEmpty("ES_ask_entity_type"))
        return 0;
    int type = 0;
    return AskEntityType(object, &type, nullptr) == 0 ? type : 0;
}

bool RM_is_object(tag_t object) {
    if (Velt::host::ScriptedEmpty("RM_is_object"))
        return false;
    return Find<Entity>(object) != nullptr;
}

bool RM_is_valid_displayable_entity(tag_t object) {
    if (Velt::host::ScriptedEmpty("RM_is_valid_displayable_entity"))
        return false;
    const auto* entity = Find<Entity>(object);
    // A blanked object is refused whatever its type, so the answer changes when it is blanked or
    // unblanked.
    if (!entity || IsBlanked(object))
        return false;
    switch (entity->EntityType()) {
    case EntityType::Part:
    case EntityType::Xform:
    case EntityType::Run:
    case EntityType::Stock:
        return false;
    default:
        return true;
    }
}

int ES_ask_coordinates_of_point(tag_t point, Math::Point3* position) {
    if (auto s = Velt::host::ScriptedStatus("ES_ask_coordinates_of_point"))
        return *s;
    const Geom::Point* p = Find<Geom::Point>(point);
    if (!p)
        return BadObjectCode;
    *position = p->Position();
    return 0;
}

int ES_create_point_in_part_condemn(tag_t part, const Math::Point3* position, tag_t* point) {
    if (auto s = Velt::host::ScriptedStatus("ES_create_point_in_part_condemn"))
        return *s;
    *point = CreatePoint(part, *position)->Tag();
    // The point is condemned from birth: the next sweep that covers its tag deletes it unless it
    // is in use by then.
    Velt::host::geom().condemned.insert(*point);
    return 0;
}

int POINT_set_coordinates(tag_t point, const Math::Point3* position) {
    if (auto s = Velt::host::ScriptedStatus("POINT_set_coordinates"))
        return *s;
    Geom::Point* p = Find<Geom::Point>(point);
    if (!p)
        return BadObjectCode;
    p->SetPosition(*position);
    return 0;
}

bool POINT_is_on_surface(tag_t point) {
    if (Velt::host::ScriptedEmpty("POINT_is_on_surface"))
        return false;
    const Geom::Point* p = Find<Geom::Point>(point);
    return p && p->GetKind() == Geom::Point::Kind::OnSurface;
}

bool POINT_is_extracted_point(tag_t point) {
    if (Velt::host::ScriptedEmpty("POINT_is_extracted_point"))
        return false;
    const Geom::Point* p = Find<Geom::Point>(point);
    return p && p->GetKind() == Geom::Point::Kind::Extracted;
}

bool POINT_is_route_offset(tag_t point) {
    if (Velt::host::ScriptedEmpty("POINT_is_route_offset"))
        return false;
    const Geom::Point* p = Find<Geom::Point>(point);
    return p && p->GetKind() == Geom::Point::Kind::RouteOffset;
}

int POINT_ask_surface_parms(tag_t point, tag_t* face, double parameters[2]) {
    if (auto s = Velt::host::ScriptedStatus("POINT_ask_surface_parms"))
        return *s;
    const Geom::Point* p = Find<Geom::Point>(point);
    if (!p)
        return BadObjectCode;
    // A point that is not on a surface is no error: it succeeds with a null face and zero
    // parameters. IP_ask_data_of_extract_so, in contrast, refuses points of another kind.
    const bool onSurface = p->GetKind() == Geom::Point::Kind::OnSurface;
    *face = onSurface ? p->DefiningObject() : NULL_TAG;
    if (parameters) {
        parameters[0] = onSurface ? p->U() : 0.0;
        parameters[1] = onSurface ? p->V() : 0.0;
    }
    return 0;
}

int IP_ask_data_of_extract_so(tag_t point, tag_t* source, tag_t* xform) {
    if (auto s = Velt::host::ScriptedStatus("IP_ask_data_of_extract_so"))
        return *s;
    const Geom::Point* p = Find<Geom::Point>(point);
    if (!p || p->GetKind() != Geom::Point::Kind::Extracted)
        return BadObjectCode;
    *source = p->ExtractSource();
    *xform = p->ExtractXform();
    return 0;
}

int ES_ask_coordinates_of_line(tag_t line, Math::Point3* start, Math::Point3* end) {
    if (auto s = Velt::host::ScriptedStatus("ES_ask_coordinates_of_line"))
        return *s;
    const Line* l = Find<Line>(line);
    if (!l)
        return BadObjectCode;
    *start = l->StartPoint();
    *end = l->EndPoint();
    return 0;
}

bool SO_is_so(tag_t object) {
    if (Velt::host::ScriptedEmpty("SO_is_so"))
        return false;
    const Entity* entity = Find<Entity>(object);
    // Modelled parameters are enough on their own, even for a tag that is not an entity here.
    return (entity && entity->IsSmart()) || ModelledParmsOf(object);
}

const SmartObjectParms* SO_ask_parms(tag_t object) {
    if (Velt::host::ScriptedEmpty("SO_ask_parms"))
        return nullptr;
    // Modelled parameters win over those the entity carries. The caller gets a pointer to existing
    // parameters, not a copy made for it.
    if (const SmartObjectParms* modelled = ModelledParmsOf(object))
        return modelled;
    const Entity* entity = Find<Entity>(object);
    return entity ? entity->Parms() : nullptr;
}

int SO_delete_parms(tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("SO_delete_parms"))
        return *s;
    Entity* entity = Find<Entity>(object);
    if (!entity)
        return BadObjectCode;
    entity->MakeDumb();
    return 0;
}

void RM_set_got_dumb_state(int state) {
    Velt::host::ScriptedRaise("RM_set_got_dumb_state");
    // States are appended, so the whole sequence of calls can be read back in order.
    host::geom().dumbStates.push_back(state);
}

int DIRR_ask_direction(tag_t direction, Math::Vector3* vector) {
    if (auto s = Velt::host::ScriptedStatus("DIRR_ask_direction"))
        return *s;
    const Direction* d = Find<Direction>(direction);
    if (!d)
        return BadObjectCode;
    *vector = d->Vector();
    return 0;
}

int DIRR_ask_origin(tag_t direction, Math::Point3* origin) {
    const Direction* d = Find<Direction>(direction);
    if (!d)
        return BadObjectCode;
    *origin = d->Origin();
    return 0;
}

int DIRR_flip_direction(tag_t direction) {
    Direction* d = Find<Direction>(direction);
    if (!d)
        return BadObjectCode;
    d->Reverse();
    return 0;
}

// Tries the object's own location first, then curve, face and body, and returns 1 if none of these
// fits.
int MIN_point_object(const Math::Point3* point, tag_t object, double, Math::Point3* nearest) {
    if (auto s = Velt::host::ScriptedStatus("MIN_point_object"))
        return *s;
    // An object with a location answers with it wherever the given point is.
    if (const Entity* located = Find<Entity>(object); located && located->AskLocation(nearest))
        return 0;
    if (const Curve* c = Find<Curve>(object)) {
        *nearest = c->PointAt(c->ClosestParameter(*point));
        return 0;
    }
    if (const Face* f = Find<Face>(object)) {
        *nearest = f->Nearest(*point);
        return 0;
    }
    if (const Body* b = Find<Body>(object)) {
        // Starting from infinity lets the first live face win and shows at the end whether there
        // was one. A body without live faces returns 1 and leaves nearest unwritten. Faces count
        // as unbounded, as in Face::Nearest.
        double best = std::numeric_limits<double>::infinity();
        for (tag_t faceTag : b->Faces()) {
            const Face* f = Find<Face>(faceTag);
            const Math::Point3 candidate = f ? f->Nearest(*point) : Math::Point3{};
            if (f && Math::Distance(candidate, *point) < best) {
                best = Math::Distance(candidate, *point);
                *nearest = candidate;
            }
        }
        return best < std::numeric_limits<double>::infinity() ? 0 : 1;
    }
    return 1;
}

bool FACET_is_body(tag_t object) {
    if (Velt::host::ScriptedEmpty("FACET_is_body"))
        return false;
    // An occurrence of a body is the kind of body its prototype is.
    for (tag_t prototype = PrototypeOf(object); prototype != NULL_TAG; prototype = PrototypeOf(object))
        object = prototype;
    // By now the tag is that of the last prototype in the chain, so nested occurrences are
    // resolved as well. The loop relies on that chain coming to an end.
    const Body* b = Find<Body>(object);
    return b && b->IsFacetted();
}
}

extern "C" {
int XFORM_ask_xform(tag_t xform, double matrix[16]) {
    if (auto s = Velt::host::ScriptedStatus("XFORM_ask_xform"))
        return *s;
    const auto* x = Velt::Geom::Find<Velt::Geom::Xform>(xform);
    if (!x || !matrix)
        return Velt::Geom::BadObjectCode;
    Velt::Geom::TransformToMatrix4(x->Value(), matrix);
    return 0;
}
}

extern "C" {

bool RM_is_entity(tag_t entity) {
    if (Velt::host::ScriptedEmpty("RM_is_entity"))
        return false;
    return Velt::Geom::Find<Velt::Geom::Entity>(entity) != nullptr;
}

int RM_condemn_entity(tag_t entity) {
    if (auto s = Velt::host::ScriptedStatus("RM_condemn_entity"))
        return *s;
    if (!Velt::Geom::Find<Velt::Geom::Entity>(entity))
        return Velt::Geom::BadObjectCode;
    // Marks the entity and does no more. This set is separate from the condemned points, so
    // SweepCondemned does not act on it.
    Velt::host::geom().condemnedEntities.insert(entity);
    return 0;
}

int RM_uncondemn_entity(tag_t entity) {
    if (auto s = Velt::host::ScriptedStatus("RM_uncondemn_entity"))
        return *s;
    if (!Velt::Geom::Find<Velt::Geom::Entity>(entity))
        return Velt::Geom::BadObjectCode;
    Velt::host::geom().condemnedEntities.erase(entity);
    return 0;
}

bool RM_is_entity_condemned(tag_t entity) {
    if (Velt::host::ScriptedEmpty("RM_is_entity_condemned"))
        return false;
    return Velt::host::geom().condemnedEntities.count(entity) != 0;
}

// Starts a walk through the entities of one type in a part. Pass the tag returned here to
// RM_next_entity_of_type as previous, and go on until NULL_TAG comes back.
tag_t RM_cycle_entities_by_type(tag_t part, int type) {
    if (Velt::host::ScriptedEmpty("RM_cycle_entities_by_type"))
        return NULL_TAG;
    return Velt::Geom::NextEntityOfType(part, type, NULL_TAG);
}

tag_t RM_next_entity_of_type(tag_t part, int type, tag_t previous) {
    if (Velt::host::ScriptedEmpty("RM_next_entity_of_type"))
        return NULL_TAG;
    return Velt::Geom::NextEntityOfType(part, type, previous);
}
}

tag_t Velt::Geom::NextEntityOfType(tag_t part, int type, tag_t previous) {
    const auto& tags = OM::om().tags;
    // Starts at the first tag above previous, which need not exist any more. With tags 3, 7 and 9,
    // a walk whose entity 7 was deleted goes on at 9, so callers may delete as they go.
    for (auto it = tags.upper_bound(previous); it != tags.end(); ++it) {
        // The table also holds objects that are not entities; the cast turns those into null and
        // they are passed over.
        const auto* entity = dynamic_cast<const Entity*>(it->second);
        if (entity && entity->Part() == part && entity->EntityType() == type)
            return it->first;
    }
    return NULL_TAG;
}
