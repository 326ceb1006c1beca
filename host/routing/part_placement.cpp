/*
 * Finds where placed parts, ports and stocks lie and moves a component so that one of its ports
 * lands on a wanted point. Tags are resolved through the shared assembly and routing state, and
 * geometry is then read either as a stock, taken as a tube about its segments, or as the bodies of
 * a component's part. The ray search passes one running best distance through its helpers, which
 * lower it as they find nearer crossings. Both placing functions end in the same rigid motion. The
 * entry points consult the scripted failures before they look at their arguments, so a scripted
 * answer wins over a bad argument.
 */
#include "routing/PartPlacement.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockData.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace Velt::Routing {

using Math::Point3;
using Math::Transform;
using Math::Vector3;

namespace {

// Below this a ray parameter or a length counts as zero.
constexpr double kTolerance = 1e-9;
// Points sampled along each curve of a body.
constexpr int kCurveSamples = 64;
// How near a point lies to a face to count as on it, or within its bounds.
constexpr double kBoundTolerance = 1e-6;

const host::AssemblyState::OccurrenceData* occurrenceOf(tag_t object) {
    const auto& all = host::assembly().occurrences;
    auto found = all.find(object);
    return found == all.end() ? nullptr : &found->second;
}

// An occurrence record decides first. A port without one is answered by its owner, provided that
// owner is a part occurrence; a port owned by anything else gives null.
tag_t partOccurrenceOf(tag_t object) {
    if (const auto* data = occurrenceOf(object))
        return data->partOccurrence;
    if (const auto* port = Geom::Find<ROUTE_port>(object))
        if (Geom::Find<Assy::PartOccurrence>(port->GetOwner()))
            return port->GetOwner();
    return NULL_TAG;
}

// Unknown components share one static empty list, so callers can loop without a check. For a known
// component the reference points into the routing state and must not be kept across changes to
// that table.
const std::vector<tag_t>& portsOf(tag_t component) {
    static const std::vector<tag_t> none;
    const auto& all = host::routing().componentPorts;
    auto found = all.find(component);
    return found == all.end() ? none : found->second;
}

// The component whose geometry stands for the object: a component itself, or the component an
// occurrence of one of its part's objects (a body, a face) lies in.
const Assy::PartOccurrence* componentOf(tag_t object) {
    if (const auto* component = Geom::Find<Assy::PartOccurrence>(object))
        return component;
    const auto* data = occurrenceOf(object);
    return data ? Geom::Find<Assy::PartOccurrence>(data->partOccurrence) : nullptr;
}

// The solid bodies of a part, in tag order.
std::vector<const Geom::Body*> bodiesOf(tag_t part) {
    std::vector<const Geom::Body*> bodies;
    // This walks the whole tag table and not just the objects of the part, so its cost grows with
    // everything that is loaded.
    for (const auto& [tag, object] : OM::om().tags)
        if (const auto* body = dynamic_cast<const Geom::Body*>(object); body && body->Part() == part)
            bodies.push_back(body);
    return bodies;
}

void addCurvePoints(tag_t curve, const Transform& placement, std::vector<Point3>* points) {
    const auto* c = Geom::Find<Geom::Curve>(curve);
    if (!c)
        return;
    // Both ends are included, which makes 65 points for 64 steps. On a curve running from 0 to 2,
    // i = 32 gives t = 1 and i = 64 gives exactly 2. What a curve does between two samples is not
    // seen.
    for (int i = 0; i <= kCurveSamples; ++i) {
        const double t = c->Start() + (c->End() - c->Start()) * i / kCurveSamples;
        points->push_back(placement.Apply(c->PointAt(t)));
    }
}

// A section that is not circular is treated as a tube as wide as the section: a width of 10 gives
// a radius of 5, whatever its height.
double stockRadius(const ROUTE_stock& stock) {
    const ROUTE_cross_section& section = stock.GetCrossSection();
    return (section.IsCircular() ? section.GetDiameter() : section.GetWidth()) / 2.0;
}

// What the object's geometry reaches: for a stock the points of its segments' surface lying
// towards the direction, for a component the points of its bodies and ports.
std::vector<Point3> extentPoints(tag_t object, const Vector3& direction) {
    std::vector<Point3> points;
    if (const auto* stock = Geom::Find<ROUTE_stock>(object)) {
        const double radius = stockRadius(*stock);
        for (tag_t segment : stock->GetSegments()) {
            std::vector<Point3> axis;
            addCurvePoints(segment, Transform::Identity(), &axis);
            const auto* curve = Geom::Find<Geom::Curve>(segment);
            // The axis points were sampled in order, so index i gives back the parameter each one
            // came from. If the segment is no curve, the list is empty and the null curve pointer
            // is not touched.
            for (std::size_t i = 0; i < axis.size(); ++i) {
                const double t =
                    curve->Start() + (curve->End() - curve->Start()) * static_cast<double>(i) / kCurveSamples;
                const Vector3 tangent = Math::Unit(curve->DerivativeAt(t));
                // Taking the tangent's share out of the direction leaves the part square to the
                // axis, and the radius along it reaches the surface point lying furthest that way.
                // With tangent (1,0,0) and direction (0.6,0.8,0) the remainder is (0,0.8,0), so a
                // radius of 5 moves the axis point by (0,5,0).
                const Vector3 across =
                    Math::Unit(direction - tangent * Math::Dot(direction, tangent), kTolerance);
                points.push_back(axis[i] + across * radius);
            }
        }
        return points;
    }
    const auto* component = componentOf(object);
    // An object that is neither stock nor tied to a component counts as a single point, if it has
    // a location. Otherwise the empty list tells the caller that there is nothing to measure.
    if (!component) {
        if (const auto* located = Geom::Find<Geom::Entity>(object)) {
            Point3 at;
            if (located->AskLocation(&at))
                points.push_back(at);
        }
        return points;
    }
    // Edges and face origins are in the part's own coordinates and need the component's placement.
    // The port positions added below are used as they are.
    const Transform placement = component->AbsolutePlacement();
    for (const Geom::Body* body : bodiesOf(component->ComponentPart())) {
        for (tag_t edge : body->Edges())
            addCurvePoints(edge, placement, &points);
        for (tag_t face : body->Faces())
            if (const auto* f = Geom::Find<Geom::Face>(face))
                points.push_back(placement.Apply(f->Origin()));
    }
    for (tag_t port : portsOf(component->Tag()))
        if (const auto* p = Geom::Find<ROUTE_port>(port))
            points.push_back(p->GetPosition());
    return points;
}

// The parameters s at which p + s d crosses the cylinder of the radius about the axis through
// axisPoint (a unit axis); none for a line along the axis or past the cylinder.
std::vector<double> cylinderCrossings(const Point3& p, const Vector3& d, const Point3& axisPoint,
                                      const Vector3& axis, double radius) {
    // Removing the axial share of both the offset and the direction reduces the problem to a
    // circle: |w + s e| = radius is a quadratic in s. For p = (-5,0,0), d = (1,0,0), the z axis
    // and radius 2, a = 1, b = -10 and c = 21, which gives s = 3 and s = 7.
    const Vector3 w = (p - axisPoint) - axis * Math::Dot(p - axisPoint, axis);
    const Vector3 e = d - axis * Math::Dot(d, axis);
    const double a = Math::Dot(e, e), b = 2.0 * Math::Dot(w, e), c = Math::Dot(w, w) - radius * radius;
    // A line along the axis has no share across it, and the division by 2a further down would
    // fail.
    if (a <= kTolerance)
        return {};
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return {};
    const double root = std::sqrt(discriminant);
    // The smaller parameter comes first because a is positive. A line that just touches the
    // cylinder gives the same value twice.
    return {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)};
}

// How far a face reaches, from the edges of its body that lie on it: a plane as far from its
// origin as those edges go (a disc's radius), a cylinder between the axial ends of those edges
// (its length). A face no edge lies on is not bounded.
struct FaceBounds {
    bool bounded = false;
    double low = 0.0, high = 0.0; // plane: 0 and the radius; cylinder: the axial range
};

// An edge counts as lying on the face by distance alone, so the sampled points of the whole body
// are tested against the face's plane or cylinder. Face and edges share the part's coordinates,
// hence the identity placement.
FaceBounds boundsOf(const Geom::Face& face, const Geom::Body& body) {
    std::vector<Point3> points;
    for (tag_t edge : body.Edges())
        addCurvePoints(edge, Transform::Identity(), &points);
    FaceBounds bounds;
    for (const Point3& point : points) {
        const Vector3 off = point - face.Origin();
        // For a plane this is the signed distance from it; for a cylinder it is the position along
        // the axis. Both readings need a unit axis.
        const double along = Math::Dot(off, face.Axis());
        double measure;
        if (face.IsPlanar()) {
            if (std::fabs(along) > kBoundTolerance)
                continue;
            measure = Math::Norm(off);
        } else {
            // Without its axial share the offset is the radial vector, whose length must match the
            // radius. With the z axis through the origin and radius 3, the point (3,0,7) has
            // radial length 3 and is kept with the measure 7.
            if (std::fabs(Math::Norm(off - face.Axis() * along) - face.Radius()) > kBoundTolerance)
                continue;
            measure = along;
        }
        // The first point kept starts the range instead of widening the default zeros; otherwise a
        // cylinder between 5 and 9 would come out as 0 to 9. A plane does start at 0, since its
        // reach is measured outwards from its origin.
        if (!bounds.bounded) {
            bounds = {true, face.IsPlanar() ? 0.0 : measure, measure};
            continue;
        }
        bounds.low = std::min(bounds.low, measure);
        bounds.high = std::max(bounds.high, measure);
    }
    return bounds;
}

// A planar face is taken as a disc about its origin, so a square of side 2 centred there accepts
// hits out to about 1.414. A face without bounds accepts any hit on its surface.
bool withinBounds(const Geom::Face& face, const FaceBounds& bounds, const Point3& hit) {
    if (!bounds.bounded)
        return true;
    const Vector3 off = hit - face.Origin();
    const double measure = face.IsPlanar() ? Math::Norm(off) : Math::Dot(off, face.Axis());
    return measure >= bounds.low - kBoundTolerance && measure <= bounds.high + kBoundTolerance;
}

// The smallest positive s at which p + s d crosses the face within its bounds, if smaller than
// *best.
void nearestCrossing(const Geom::Face& face, const Geom::Body& body, const Point3& p, const Vector3& d,
                     double* best) {
    const FaceBounds bounds = boundsOf(face, body);
    // Crossings behind the start or right at it are refused, and a tie keeps the face found
    // earlier. The cheap comparisons run before the bounds test.
    auto take = [&](double s) {
        if (s > kTolerance && s < *best && withinBounds(face, bounds, p + d * s))
            *best = s;
    };
    if (face.IsPlanar()) {
        // Along the normal, the distance to the plane divided by the ray's speed gives s: from z =
        // 4 to a plane at z = 10 with d = (0,0,1), s = 6 / 1 = 6. A ray parallel to the plane has
        // no speed along the normal and is passed over.
        const double denominator = Math::Dot(d, face.Axis());
        if (std::fabs(denominator) > kTolerance)
            take(Math::Dot(face.Origin() - p, face.Axis()) / denominator);
        return;
    }
    // Both crossings are offered, because the nearer one may fall outside the axial range while
    // the farther one lies within it.
    for (double s : cylinderCrossings(p, d, face.Origin(), face.Axis(), face.Radius()))
        take(s);
}

// The ray's first crossing with a stock's cylinder about one of its line segments.
void nearestStockCrossing(const ROUTE_stock& stock, const Point3& p, const Vector3& d, double* best) {
    const double radius = stockRadius(stock);
    for (tag_t segment : stock.GetSegments()) {
        // Segments that are not straight lines take no part in the search.
        const auto* line = Geom::Find<Geom::Line>(segment);
        if (!line)
            continue;
        const Vector3 along = line->EndPoint() - line->StartPoint();
        const double length = Math::Norm(along);
        // The division that makes the axis a unit vector needs a real length.
        if (length <= kTolerance)
            continue;
        const Vector3 axis = along / length;
        for (double s : cylinderCrossings(p, d, line->StartPoint(), axis, radius)) {
            // This is the hit's position along the segment. On a segment of length 100 a hit at 40
            // counts and one at 100.5 does not. The flat ends of the tube are not tested, just its
            // wall.
            const double at = Math::Dot((p + d * s) - line->StartPoint(), axis);
            if (s > kTolerance && s < *best && at >= -kTolerance && at <= length + kTolerance)
                *best = s;
        }
    }
}

// The rotation turning from onto to (both unit).
Math::Matrix3 turning(const Vector3& from, const Vector3& to) {
    // The cross product gives the axis of the turn, and its length is the sine of the angle. From
    // (1,0,0) to (0,1,0) the axis is (0,0,1), the sine 1 and the cosine 0, so atan2 gives a
    // quarter turn.
    const Vector3 axis = Math::Cross(from, to);
    const double sine = Math::Norm(axis), cosine = Math::Dot(from, to);
    if (sine > kTolerance)
        return Math::Matrix3::Rotation(axis, std::atan2(sine, cosine));
    // With no sine the vectors are parallel, and the sign of the cosine tells the same direction
    // from the opposite one.
    if (cosine > 0.0)
        return Math::Matrix3::Identity();
    // Opposite: half a turn about any axis across them.
    Vector3 across = Math::Cross(from, {1, 0, 0});
    // When from itself runs along x, its product with x vanishes, and y is then sure to lie across
    // it.
    if (Math::Norm(across) <= kTolerance)
        across = Math::Cross(from, {0, 1, 0});
    return Math::Matrix3::Rotation(across, Math::Pi);
}

// Moves the component so that the port stands at `at`, turned to point along `align` when given.
void placePort(tag_t component, const ROUTE_port& port, const Point3& at, const Vector3* align) {
    Transform motion;
    if (align)
        motion.rotation = turning(port.GetAlignVector(), Math::Unit(*align));
    // The rotation turns about the origin and carries the port along, so the translation covers
    // what is left to the target. With a quarter turn about z, a port at (2,0,0) goes to (0,2,0);
    // to stand at (5,1,0) it then needs the translation (5,-1,0).
    motion.translation = Math::AsVector(at) - motion.rotation * Math::AsVector(port.GetPosition());
    host::TransformObjects({component}, motion);
}

} // namespace

tag_t GetPartOccurrence(tag_t object) {
    if (host::ScriptedEmpty("Routing::GetPartOccurrence"))
        return NULL_TAG;
    return partOccurrenceOf(object);
}

// The value may be null when the caller just wants to know whether the characteristic exists. It
// is left untouched when the answer is false.
bool GetCharxValueFromPartOccurrence(tag_t partOccurrence, const UString& name,
                                     RouteCharacteristicValue* value) {
    if (host::ScriptedEmpty("Routing::GetCharxValueFromPartOccurrence"))
        return false;
    if (!Geom::Find<Assy::PartOccurrence>(partOccurrence))
        return false;
    const CharxMap carried = AskObjectCharacteristics(partOccurrence);
    auto entry = carried.find(name);
    if (entry == carried.end())
        return false;
    if (value)
        *value = entry->second;
    return true;
}

bool IsScrewSeat(tag_t instance) {
    if (host::ScriptedEmpty("Routing::IsScrewSeat"))
        return false;
    const auto* shown = Geom::Find<Assy::Instance>(instance);
    // The mark belongs to the child part, so instances of the same part share one answer.
    return shown && host::routing().screwSeatParts.count(shown->ChildPart()) != 0;
}

void FindAvailablePorts(tag_t partOccurrence, std::vector<tag_t>* ports) {
    host::ScriptedRaise("Routing::FindAvailablePorts");
    if (!ports)
        return;
    ports->clear();
    // A port is available while it has no control point. Tags that do not resolve to a port are
    // passed over.
    for (tag_t port : portsOf(partOccurrence))
        if (const auto* p = Geom::Find<ROUTE_port>(port); p && p->GetControlPoint() == NULL_TAG)
            ports->push_back(port);
}

// The port must belong to the component being moved. Returns 0 when the component was placed, and
// 1 when the axis is wanted but from and to coincide; in that case nothing has moved.
int AlignPartAlongPort(tag_t partOccurrence, tag_t port, const Point3& from, const Point3& to,
                       bool alignAxis) {
    if (auto s = host::ScriptedStatus("Routing::AlignPartAlongPort"))
        return *s;
    const auto* p = Geom::Find<ROUTE_port>(port);
    if (!p || p->GetOwner() != partOccurrence || !Geom::Find<Assy::PartOccurrence>(partOccurrence))
        return Geom::BadObjectCode;
    // The port looks back towards where the path came from. With from = (0,0,0) and to = (10,0,0)
    // it stands at x = 10 and points along -x.
    const Vector3 back = from - to;
    if (!alignAxis) {
        placePort(partOccurrence, *p, to, nullptr);
        return 0;
    }
    if (Math::Norm(back) <= kTolerance)
        return 1;
    placePort(partOccurrence, *p, to, &back);
    return 0;
}

int FindFarthestPointInGivenDirection(tag_t object, const Point3& from, const Vector3& direction,
                                      Point3* farthest) {
    if (auto s = host::ScriptedStatus("Routing::FindFarthestPointInGivenDirection"))
        return *s;
    const Vector3 d = Math::Unit(direction, kTolerance);
    // A direction too short to normalise is refused here, as a zero vector would make the reach of
    // any point 0.
    if (d == Vector3{} || !farthest)
        return 1;
    const std::vector<Point3> points = extentPoints(object, d);
    if (points.empty())
        return 1;
    // Starting at minus infinity lets an object wholly behind from give a negative reach. The
    // answer lies on the line through from and need not touch the object: from the origin along x,
    // the points (2,9,0) and (7,-3,0) give a reach of 7 and the result (7,0,0).
    double reach = -std::numeric_limits<double>::infinity();
    for (const Point3& point : points)
        reach = std::max(reach, Math::Dot(point - from, d));
    *farthest = from + d * reach;
    return 0;
}

void FindIntersectionPointAndAlignPart(const Point3& point, const Vector3& direction, tag_t object,
                                       tag_t partOccurrence, bool align, Point3* intersection) {
    host::ScriptedRaise("Routing::FindIntersectionPointAndAlignPart");
    const Vector3 d = Math::Unit(direction, kTolerance);
    // Infinity stands for no crossing yet. A zero direction skips the search and so ends in the
    // same error as a miss.
    double best = std::numeric_limits<double>::infinity();
    // A body that stock sweeps is met as its stock.
    const auto swept = host::routing().bodyStock.find(object);
    const tag_t stockTag = swept != host::routing().bodyStock.end() ? swept->second : object;
    if (d != Vector3{}) {
        if (const auto* stock = Geom::Find<ROUTE_stock>(stockTag)) {
            nearestStockCrossing(*stock, point, d, &best);
        } else if (const auto* component = componentOf(object)) {
            // In the component's part, where its faces are.
            const Transform placement = component->AbsolutePlacement();
            const Transform into = placement.Inverse();
            // Point and direction go through the same inverse placement, so a parameter s found in
            // the part marks the same spot on the original line. That is why best can be applied
            // to the untransformed point and d below.
            const Point3 p = into.Apply(point);
            const Vector3 e = into.ApplyVector(d);
            for (const Geom::Body* body : bodiesOf(component->ComponentPart()))
                for (tag_t face : body->Faces())
                    if (const auto* f = Geom::Find<Geom::Face>(face))
                        nearestCrossing(*f, *body, p, e, &best);
        }
    }
    // This must come before the hit is computed, since an infinite best gives no usable point.
    if (best == std::numeric_limits<double>::infinity())
        ERROR_raise("route", __LINE__, ROUTE_ERR_SCREW_SEAT_NO_INTERSECTION,
                    "The screw seat's line meets nothing of object %u", object);
    const Point3 hit = point + d * best;
    // Without a part occurrence, or when it has no ports, nothing is moved and no error is raised;
    // the intersection is still handed back. The first port listed is the one placed on the hit,
    // facing against the line.
    if (align && partOccurrence != NULL_TAG && !portsOf(partOccurrence).empty()) {
        const Vector3 into = -d;
        placePort(partOccurrence, *Geom::Find<ROUTE_port>(portsOf(partOccurrence).front()), hit, &into);
    }
    if (intersection)
        *intersection = hit;
}

} // namespace Velt::Routing

using namespace Velt;

tag_t ROUTE_ask_part_occ_of_instance(tag_t instance) {
    if (host::ScriptedEmpty("ROUTE_ask_part_occ_of_instance"))
        return NULL_TAG;
    const auto* shown = Geom::Find<Assy::Instance>(instance);
    return shown ? shown->PartOccurrence() : NULL_TAG;
}

tag_t ROUTE_remap_root_occ_to_work_occ(tag_t occurrence) {
    if (host::ScriptedEmpty("ROUTE_remap_root_occ_to_work_occ"))
        return NULL_TAG;
    // An object that is not itself an occurrence has nothing to map and gives null.
    const auto* data = Routing::occurrenceOf(occurrence);
    if (!data)
        return NULL_TAG;
    const tag_t work = host::assembly().workOccurrence;
    if (work == NULL_TAG || occurrence == work)
        return occurrence;
    const bool component = Geom::Find<Assy::PartOccurrence>(occurrence) != nullptr;
    // A component is owned by its parent, any other object by the part occurrence it lies in. The
    // comparisons with the work occurrence are made on that owner.
    const tag_t owner =
        component ? Geom::Find<Assy::PartOccurrence>(occurrence)->Parent() : data->partOccurrence;
    // Directly inside the work occurrence, a body or face is answered by its prototype, while a
    // component keeps its own tag. Deeper objects keep theirs too, and those outside the work
    // occurrence give null.
    if (owner == work)
        return component ? occurrence : data->prototype;
    return host::IsAtOrBelow(owner, work) ? occurrence : NULL_TAG;
}

bool ROUTE_is_rcp_at_port(tag_t controlPoint, tag_t* port) {
    if (host::ScriptedEmpty("ROUTE_is_rcp_at_port"))
        return false;
    const auto& at = host::routing().portsAt;
    auto found = at.find(controlPoint);
    if (found == at.end() || found->second.empty())
        return false;
    // When several ports share the control point, the first one recorded is given. The output is
    // left untouched when the answer is false.
    if (port)
        *port = found->second.front();
    return true;
}

tag_t ROUTE_ask_proto_object(tag_t object) {
    if (host::ScriptedEmpty("ROUTE_ask_proto_object"))
        return NULL_TAG;
    const auto* data = Routing::occurrenceOf(object);
    // An object without an occurrence record counts as its own prototype.
    return data ? data->prototype : object;
}

int ROUTE_find_port_occs(tag_t partOccurrence, int* count, tag_t** ports) {
    if (auto s = host::ScriptedStatus("ROUTE_find_port_occs"))
        return *s;
    if (!count || !ports || !Geom::Find<Assy::PartOccurrence>(partOccurrence))
        return Geom::BadObjectCode;
    // Ports that already have a control point are listed too, unlike in FindAvailablePorts.
    return host::answerArray(Routing::portsOf(partOccurrence), count, ports);
}

int ROUTE_ask_charx_str_value(tag_t object, const char* name, char* value, int size) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_charx_str_value"))
        return *s;
    if (!name || !value || size < 1)
        return Geom::BadObjectCode;
    // Emptying the buffer first means that the later failures leave an empty string and no stale
    // text.
    value[0] = '\0';
    const Routing::CharxMap carried = Routing::AskObjectCharacteristics(object);
    const auto found = carried.find(UString(name));
    if (found == carried.end() || found->second.GetType() != Routing::RouteCharacteristicValue::String)
        return ROUTE_ERR_NO_SUCH_STRING_CHARX;
    const std::string& text = found->second.GetUStringValue().str();
    // A text that does not fit is refused, never cut into another one.
    if (text.size() + 1 > static_cast<std::size_t>(size))
        return ROUTE_ERR_CHARX_VALUE_TOO_LONG;
    std::memcpy(value, text.c_str(), text.size() + 1);
    return 0;
}

int ROUTE_ask_destination_charx_from_object(tag_t object, int* count, PLIB_charx_s** charx) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_destination_charx_from_object"))
        return *s;
    if (!count || !charx)
        return 1;
    *count = 0;
    *charx = nullptr;
    const Routing::CharxMap carried = Routing::AskObjectCharacteristics(object);
    // Carrying no characteristics is a success with a count of 0 and a null array.
    if (carried.empty())
        return 0;
    *charx = static_cast<PLIB_charx_s*>(SM_alloc(sizeof(PLIB_charx_s) * carried.size()));
    int i = 0;
    for (const auto& [title, value] : carried) {
        PLIB_charx_s& entry = (*charx)[i++];
        // The entry starts as type 2 without a text, so the cases below set just what differs. The
        // array and the copied strings are not kept here; releasing them falls to the caller.
        entry = PLIB_charx_s{SM_string_copy(title.utf8_str()), 2, 0, 0.0, nullptr};
        switch (value.GetType()) {
        case Routing::RouteCharacteristicValue::Integer:
            entry.type = 0;
            entry.int_value = value.GetIntValue();
            break;
        case Routing::RouteCharacteristicValue::Real:
            entry.type = 1;
            entry.real_value = value.GetRealValue();
            break;
        case 3:
        case 4:
        case 5:
            // Value types 3, 4 and 5 become entry types 12, 13 and 14.
            entry.type = 9 + value.GetType();
            entry.str_value = SM_string_copy(value.GetUStringValue().utf8_str());
            break;
        default:
            entry.str_value = SM_string_copy(value.GetUStringValue().utf8_str());
            break;
        }
    }
    *count = i;
    return 0;
}

int ROUTE_AskAllCharx(tag_t object, int, Routing::CharxMap* charx) {
    if (auto s = host::ScriptedStatus("ROUTE_AskAllCharx"))
        return *s;
    if (!charx)
        return Geom::BadObjectCode;
    // The caller's map is added to and not cleared first, so entries from earlier calls stay in
    // it. The unnamed integer argument has no effect.
    for (const auto& entry : Routing::AskObjectCharacteristics(object))
        charx->insert(entry);
    return 0;
}
