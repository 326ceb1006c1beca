/*
 * Lays a spline segment that closes the gap between two routing objects, using journalled methods
 * that work on a heal data object known by its tag. CreateHealPathData makes the object,
 * SetHealPathData fills it, CreateHealSplineSegment turns its values into a spline path, and
 * Release deletes it. The values have to be set before the spline is created, or the call returns
 * NotSetCode. The work of each method sits in the lambda given to Invoke, whose return value is 0
 * on success.
 */
#include "geom/Geometry.hpp"
#include "routing/HealPath.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplinePathBuilder.hpp"

#include <optional>

namespace Velt::JAM {

using Math::Point3;

namespace {
InterfaceRegistration segmentManagerInterface("Routing.SegmentManager",
                                              [] { return new SegmentManagerInterface(); });
InterfaceRegistration healPathInterface("Routing.HealPath", [] { return new HealPathInterface(); });

// The cast checks the real class, so an object of another class gives null rather than a wrong
// pointer.
template <class T> T* findByTag(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// False also for a tag that is not a control point, which lets endControlPoint try its candidates
// without first checking what they are.
bool at(tag_t controlPoint, const Point3& position) {
    const auto* cp = findByTag<ROUTE_control_point>(controlPoint);
    return cp && Math::Distance(cp->GetPosition(), position) <= ROUTE_ask_length_tolerance();
}

// The control point the spline ends at on the object, made when needed; a port or curve it is
// made for is joined to it (connected or defined on).
tag_t endControlPoint(tag_t part, tag_t object, double parameter, const Point3& position) {
    // Candidates run from the most specific to the least: the object itself, the matching end of a
    // segment, the port's own point, then whatever the part already has at that position. A new
    // point is made only when all of them fail, so that no second one is stacked on the first.
    if (at(object, position))
        return object;
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    if (ROUTE_is_segment(object) && ES_ROUTE_ask_segment_end_objs(object, ends) == 0) {
        // The parameter tells which end is meant: 0.8 picks ends[1], while 0.5 or less picks
        // ends[0]. If that end is not at the position, the search goes on.
        const tag_t cp = ends[parameter > 0.5 ? 1 : 0];
        if (at(cp, position))
            return cp;
    }
    const auto* port = findByTag<ROUTE_port>(object);
    if (port && at(port->GetControlPoint(), position))
        return port->GetControlPoint();
    // A point found here is returned as it stands; the joining further down applies to newly made
    // points only.
    if (const tag_t existing = host::FindControlPointAt(part, position))
        return existing;
    ROUTE_control_point* made = host::CreateControlPoint(part, position);
    // A port that already has a control point elsewhere keeps it. Segments are left out of the
    // curve case, so a point made for one is not defined on it.
    if (port && port->GetControlPoint() == NULL_TAG)
        host::ConnectPort(object, made->Tag());
    else if (!port && !ROUTE_is_segment(object) && findByTag<Geom::Curve>(object))
        host::RoutingAccess::SetDefiningObject(*made, object);
    return made->Tag();
}
} // namespace

int SegmentManagerInterface::CreateHealPathData(tag_t part, tag_t* data) {
    return Invoke("CreateHealPathData", {TagValue{part}}, [&] {
        // Checked before the object is made, so a null pointer cannot leave behind data whose tag
        // nobody received.
        if (!data)
            return 1;
        auto* made = new Routing::HealPathData(part);
        OM::AdoptHostObject(made);
        *data = made->Tag();
        Result(TagValue{*data});
        return 0;
    });
}

int SegmentManagerInterface::CreateHealSplineSegment(tag_t part, tag_t start, tag_t end, tag_t data,
                                                     tag_t* segment) {
    return Invoke(
        "CreateHealSplineSegment", {TagValue{part}, TagValue{start}, TagValue{end}, TagValue{data}}, [&] {
            const auto* heal = findByTag<Routing::HealPathData>(data);
            if (!heal)
                return Geom::BadObjectCode;
            if (!heal->IsSet())
                return Routing::HealPathData::NotSetCode;
            const Routing::HealPathValues& v = heal->Values();
            Routing::SplinePathShape shape;
            shape.part = part;
            // Any method other than ByPoles is treated as ByPoints.
            shape.method = v.splineMethod == Routing::HealPathData::ByPoles
                               ? Routing::SplinePathBuilder::ByPoles
                               : Routing::SplinePathBuilder::ByPoints;
            // A direction without length gives that end no leg and a free spline end.
            const auto travel = [](const Math::Vector3& d) {
                return Math::Norm(d) > Geom::DistanceTolerance ? std::optional(Math::Unit(d)) : std::nullopt;
            };
            // The end direction is turned round because the path arrives there instead of leaving:
            // an endDirection of (-1,0,0) becomes an arrival of (1,0,0).
            const auto arrival = travel(-v.endDirection);
            shape.points = {{v.startOrigin, travel(v.startDirection), v.startExtension, 0.0},
                            {v.endPosition, arrival, 0.0, v.endExtension}};
            Point3 first, last;
            // The ends are worked out before any control point is looked up or made, so a shape
            // that fails here adds nothing to the part.
            if (const int status = Routing::SplinePathEnds(shape, &first, &last))
                return status;
            const tag_t from = endControlPoint(part, start, v.startParameter, first);
            const tag_t to = endControlPoint(part, end, v.endParameter, last);
            std::vector<tag_t> segments;
            tag_t spline = NULL_TAG;
            if (const int status = Routing::LaySplinePath(shape, from, to, &segments, &spline))
                return status;
            // The output is optional; the spline's tag is recorded as the result either way.
            if (segment)
                *segment = spline;
            Result(TagValue{spline});
            return 0;
        });
}

int HealPathInterface::SetHealPathData(tag_t data, const Point3& startOrigin, const Point3& endPosition,
                                       const Math::Vector3& startDirection, const Math::Vector3& endDirection,
                                       double startParameter, double endParameter, double startExtension,
                                       double endExtension, bool startReversed, bool endReversed,
                                       int healingMethod, int splineMethod) {
    return Invoke("SetHealPathData",
                  {TagValue{data}, startOrigin, endPosition, startDirection, endDirection, startParameter,
                   endParameter, startExtension, endExtension, startReversed, endReversed,
                   static_cast<long long>(healingMethod), static_cast<long long>(splineMethod)},
                  [&] {
                      auto* heal = findByTag<Routing::HealPathData>(data);
                      if (!heal)
                          return Geom::BadObjectCode;
                      // The values are matched by position, so this order must follow the fields
                      // of the values type. Neighbouring doubles or flags that trade places would
                      // still compile.
                      heal->Set({startOrigin, endPosition, startDirection, endDirection, startParameter,
                                 endParameter, startExtension, endExtension, startReversed, endReversed,
                                 healingMethod, splineMethod});
                      return 0;
                  });
}

// Only a tag that resolves to heal data is deleted; any other gets BadObjectCode.
int HealPathInterface::Release(tag_t data) {
    return Invoke("Release", {TagValue{data}}, [&] {
        auto* heal = findByTag<Routing::HealPathData>(data);
        if (!heal)
            return Geom::BadObjectCode;
        OM::DeleteObject(heal);
        return 0;
    });
}

} // namespace Velt::JAM
