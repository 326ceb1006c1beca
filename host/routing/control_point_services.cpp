/*
 * Creates and finds routing control points, ties them to objects, and puts elbows, corners and
 * solver locks on them; it also answers what segments hold. The collection's creating operations
 * funnel into one placement helper, which reuses or makes the point, and a wrapper writes their
 * outputs and journals the results. Interface operations run inside Invoke, while the C functions
 * at the end first consult the scripted failures. Elbows and locks live in one shared state
 * object, and its entries are remembered for undo before they change. Segments and corners are
 * read from the routing state.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OMState.hpp"
#include "part/UndoLog.hpp"
#include "routing/CablewaysState.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/ControlPointState.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Velt::host {
// Removes the locks held on one control point, however many there are. The search beforehand
// avoids remembering an undo value when nothing would change, and the value has to be remembered
// before the erase to hold the old list.
void DropSolverLocks(tag_t controlPoint) {
    auto& locks = controlPoints().solverLocks;
    if (std::none_of(locks.begin(), locks.end(),
                     [&](const SolverLock& lock) { return lock.controlPoint == controlPoint; }))
        return;
    RememberValue(locks);
    std::erase_if(locks, [&](const SolverLock& lock) { return lock.controlPoint == controlPoint; });
}

ControlPointState& controlPoints() {
    // Built on the first call, so code running during static initialisation can use it without
    // depending on the order of source files.
    static ControlPointState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

using Geom::BadObjectCode;
using Geom::Find;
using JAM::TagValue;

namespace {

// Null until SetDefaultElbowSource is called; while it is null, AssignDefaultElbow makes no elbow
// and still succeeds.
std::string (*g_defaultElbow)() = nullptr;

// Gives the first live point of the part within tolerance in the order of the live objects, not
// the nearest one as FindControlPoint does.
tag_t existingControlPointAt(tag_t part, const Math::Point3& at) {
    const double tolerance = ROUTE_ask_length_tolerance();
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* cp = dynamic_cast<const ROUTE_control_point*>(object);
        if (cp && cp->Part() == part && Math::Distance(cp->GetPosition(), at) <= tolerance)
            return cp->Tag();
    }
    return NULL_TAG;
}

// Finds or makes the control point, defining a new one on the object; answers the status.
int placeControlPoint(tag_t part, const Math::Point3& at, int mode, tag_t definingObject, int* found,
                      tag_t* out) {
    *found = 0;
    *out = NULL_TAG;
    // An unknown mode is refused before anything is created.
    if (mode != CreateNewPoint && mode != ReuseExistingPoint)
        return BadObjectCode;
    // In create mode no search is made, so a second point can be placed exactly where one already
    // stands.
    tag_t cp = mode == ReuseExistingPoint ? existingControlPointAt(part, at) : NULL_TAG;
    const bool existing = cp != NULL_TAG;
    if (!existing) {
        ROUTE_control_point* made = host::CreateControlPoint(part, at);
        // Just a newly made point is given the defining object; a reused one keeps whatever it
        // had.
        if (definingObject != NULL_TAG)
            host::RoutingAccess::SetDefiningObject(*made, definingObject);
        cp = made->Tag();
    }
    *found = existing ? 1 : 0;
    *out = cp;
    return 0;
}

// The two line segments that meet at the control point at an angle, if that is what meets there.
bool linesMeetAtAngle(tag_t cp) {
    const auto& at = host::routing().segmentsAt;
    const auto found = at.find(cp);
    // With one segment there is no corner, and with three or more it would be unclear which two
    // form it.
    if (found == at.end() || found->second.size() != 2)
        return false;
    Math::Vector3 away[2];
    for (int i = 0; i < 2; ++i) {
        const auto* line = Find<Geom::Line>(found->second[i]);
        const auto* point = Find<ROUTE_control_point>(cp);
        if (!line || !point)
            return false;
        // The segments may start or end at the control point, so the end farther from it is taken.
        // Both directions then point away from the corner, whichever way the lines were drawn.
        const Math::Point3 far = Math::Distance(line->PointAt(0.0), point->GetPosition()) <
                                         Math::Distance(line->PointAt(1.0), point->GetPosition())
                                     ? line->PointAt(1.0)
                                     : line->PointAt(0.0);
        away[i] = Math::Unit(far - point->GetPosition(), 1e-10);
    }
    // The cross product of two unit vectors has the length of the sine of their angle. A right
    // angle gives 1, while a straight run through the point gives 0 and so does a line folded back
    // on itself, and neither of these counts as an angle.
    return Math::Norm(Math::Cross(away[0], away[1])) > 1e-9;
}

} // namespace

// Runs a placement for a collection operation: its outputs and journalled results.
template <class Place>
int ControlPointCollectionInterface::Placed(int* foundExisting, tag_t* controlPoint, Place place) {
    // Local outputs let the placement write freely when the caller passes null for either one. A
    // failed placement still sets the caller's outputs, but journals no results.
    int found = 0;
    tag_t cp = NULL_TAG;
    const int status = place(&found, &cp);
    if (foundExisting)
        *foundExisting = found;
    if (controlPoint)
        *controlPoint = cp;
    if (status == 0) {
        Result(static_cast<long long>(found));
        Result(TagValue{cp});
    }
    return status;
}

void SetDefaultElbowSource(std::string (*source)()) { g_defaultElbow = source; }

int ControlPointCollectionInterface::CreateControlPoint(tag_t part, const Math::Point3& position, int mode,
                                                        int* foundExisting, tag_t* controlPoint) {
    return Invoke("CreateControlPoint", {TagValue{part}, position, static_cast<long long>(mode)}, [&] {
        return Placed(foundExisting, controlPoint, [&](int* found, tag_t* cp) {
            return placeControlPoint(part, position, mode, NULL_TAG, found, cp);
        });
    });
}

int ControlPointCollectionInterface::FindControlPoint(tag_t part, const Math::Point3& position,
                                                      double tolerance, tag_t* controlPoint) {
    return Invoke("FindControlPoint", {TagValue{part}, position, tolerance}, [&] {
        if (!controlPoint)
            return 1;
        *controlPoint = NULL_TAG;
        // The limit shrinks to the best distance so far. Starting at the tolerance with <= admits
        // a point exactly on the limit, and of two equally near points the later one wins. With a
        // tolerance of 1 and points at 0.8 and 0.3, both are taken in turn and the second stays.
        double nearest = tolerance;
        for (tag_t candidate : host::PartControlPoints(part)) {
            const auto* cp = Find<ROUTE_control_point>(candidate);
            // A candidate that does not resolve gets a distance just beyond the limit, so it fails
            // the comparison below.
            const double distance = cp ? Math::Distance(cp->GetPosition(), position) : nearest + 1.0;
            if (distance <= nearest) {
                nearest = distance;
                *controlPoint = candidate;
            }
        }
        // Finding nothing is a success with a null tag, so callers must check the tag and not just
        // the status.
        Result(TagValue{*controlPoint});
        return 0;
    });
}

int ControlPointCollectionInterface::CreateControlPointOnObject(tag_t part, tag_t object, double parameter,
                                                                int mode, int* foundExisting,
                                                                tag_t* controlPoint) {
    return Invoke("CreateControlPointOnObject",
                  {TagValue{part}, TagValue{object}, parameter, static_cast<long long>(mode)}, [&] {
                      return Placed(foundExisting, controlPoint, [&](int* found, tag_t* cp) {
                          // A port has a single position, so the parameter is ignored and not even
                          // range checked for it.
                          if (const auto* port = Find<ROUTE_port>(object)) {
                              const int status =
                                  placeControlPoint(part, port->GetPosition(), mode, object, found, cp);
                              // A port that already has a control point keeps it, even when the
                              // point placed here is a different one.
                              if (status == 0 && port->GetControlPoint() == NULL_TAG)
                                  host::ConnectPort(object, *cp);
                              return status;
                          }
                          const auto* curve = Find<Geom::Curve>(object);
                          if (!curve || parameter < 0.0 || parameter > 1.0)
                              return BadObjectCode;
                          // The parameter is a fraction from 0 to 1 of the curve's own range: with
                          // a range from 2 to 6, a parameter of 0.25 gives t = 3.
                          const double t = curve->Start() + parameter * (curve->End() - curve->Start());
                          return placeControlPoint(part, curve->PointAt(t), mode, object, found, cp);
                      });
                  });
}

int ControlPointCollectionInterface::CreateControlPointOnCircularEdge(tag_t part, tag_t edge, int mode,
                                                                      int* foundExisting,
                                                                      tag_t* controlPoint) {
    return Invoke("CreateControlPointOnCircularEdge",
                  {TagValue{part}, TagValue{edge}, static_cast<long long>(mode)}, [&] {
                      return Placed(foundExisting, controlPoint, [&](int* found, tag_t* cp) {
                          // The arc must belong to a body, which rules out wireframe arcs. The
                          // point goes to the centre of the arc, not onto the edge, and the edge
                          // becomes its defining object.
                          const auto* arc = Find<Geom::Arc>(edge);
                          if (!arc || arc->Body() == NULL_TAG)
                              return BadObjectCode;
                          return placeControlPoint(part, arc->Centre(), mode, edge, found, cp);
                      });
                  });
}

int ControlPointInterface::AssignDefaultElbow(tag_t controlPoint, tag_t* elbow) {
    return Invoke("AssignDefaultElbow", {TagValue{controlPoint}}, [&] {
        if (elbow)
            *elbow = NULL_TAG;
        const auto* cp = Find<ROUTE_control_point>(controlPoint);
        if (!cp)
            return BadObjectCode;
        auto& state = host::controlPoints();
        const std::string identifier = g_defaultElbow ? g_defaultElbow() : std::string();
        // With no default elbow, an elbow already there or no angle between two lines, there is
        // nothing to assign. This counts as success with a null tag, so calling again for the same
        // point adds no second elbow.
        if (identifier.empty() || state.elbowAt.count(controlPoint) || !linesMeetAtAngle(controlPoint)) {
            Result(TagValue{NULL_TAG});
            return 0;
        }
        auto* made = Geom::Adopt(new Elbow(cp->Part(), controlPoint, identifier));
        host::RecordCreated(made);
        // Remembered while the entry is still absent, so that undo can bring that state back.
        host::RememberEntry(state.elbowAt, controlPoint);
        state.elbowAt[controlPoint] = made->Tag();
        host::Touch();
        Result(TagValue{made->Tag()});
        if (elbow)
            *elbow = made->Tag();
        return 0;
    });
}

int ControlPointInterface::AttachToObject(tag_t controlPoint, tag_t object, tag_t* attached) {
    return Invoke("AttachToObject", {TagValue{controlPoint}, TagValue{object}}, [&] {
        if (attached)
            *attached = NULL_TAG;
        auto* cp = Find<ROUTE_control_point>(controlPoint);
        // A point cannot be its own defining object. Other live objects are accepted whatever
        // their type, and an earlier defining object is replaced.
        if (!cp || !OM::ObjectOfTag(object) || object == controlPoint)
            return BadObjectCode;
        host::RoutingAccess::SetDefiningObject(*cp, object);
        host::Touch();
        Result(TagValue{object});
        if (attached)
            *attached = object;
        return 0;
    });
}

int SegmentInterface::AskEndControlPoints(tag_t segment, tag_t* start, tag_t* end) {
    return Invoke("AskEndControlPoints", {TagValue{segment}}, [&] {
        // Cleared before the lookup, so a tag that is no segment leaves null tags and not old
        // values. Either output may be left out by the caller.
        if (start)
            *start = NULL_TAG;
        if (end)
            *end = NULL_TAG;
        const auto found = host::routing().segments.find(segment);
        if (found == host::routing().segments.end())
            return BadObjectCode;
        Result(TagValue{found->second.ends[0]});
        Result(TagValue{found->second.ends[1]});
        if (start)
            *start = found->second.ends[0];
        if (end)
            *end = found->second.ends[1];
        return 0;
    });
}

int SegmentInterface::AskSegmentPoints(tag_t segment, Math::Point3* first, Math::Point3* second) {
    return Invoke("AskSegmentPoints", {TagValue{segment}}, [&] {
        const auto found = host::routing().segments.find(segment);
        if (found == host::routing().segments.end())
            return BadObjectCode;
        // Both ends must resolve before an output is written, so on failure the caller's points
        // stay as they were, unlike the tags of AskEndControlPoints.
        const auto* start = Find<ROUTE_position>(found->second.ends[0]);
        const auto* end = Find<ROUTE_position>(found->second.ends[1]);
        if (!start || !end)
            return BadObjectCode;
        Result(start->GetPosition());
        Result(end->GetPosition());
        if (first)
            *first = start->GetPosition();
        if (second)
            *second = end->GetPosition();
        return 0;
    });
}

namespace {
// A segment's tags of one kind answered as an array; a tag that is no segment answers none.
template <class Of> int answerSegmentTags(tag_t segment, int* count, tag_t** array, Of of) {
    if (count)
        *count = 0;
    if (array)
        *array = nullptr;
    if (!count || !array)
        return 1;
    const auto found = host::routing().segments.find(segment);
    if (found == host::routing().segments.end())
        return BadObjectCode;
    return host::answerArray(of(found->second), count, array);
}
} // namespace

int SegmentInterface::AskStocks(tag_t segment, int* count, tag_t** stocks) {
    return Invoke("AskStocks", {TagValue{segment}}, [&] {
        const int status = answerSegmentTags(segment, count, stocks,
                                             [](const host::SegmentData& data) { return data.stocks; });
        // Status 0 implies that neither pointer was null, since the helper answers 1 otherwise;
        // the journalled copy relies on that.
        if (status == 0)
            Result(std::vector<tag_t>(*stocks, *stocks + *count));
        return status;
    });
}

int SegmentInterface::AskLayoutViews(tag_t segment, int* count, tag_t** views) {
    return Invoke("AskLayoutViews", {TagValue{segment}}, [&] {
        const int status = answerSegmentTags(segment, count, views, [segment](const host::SegmentData&) {
            std::vector<tag_t> live;
            // The views are kept with the harness data and not with the segment data passed in.
            // Views that no longer exist are dropped from the answer, and a segment without
            // harness data answers an empty list with success.
            if (const host::HarnessSegment* harness = host::HarnessOf(segment))
                for (tag_t view : harness->layoutViews)
                    if (OM::ObjectOfTag(view))
                        live.push_back(view);
            return live;
        });
        if (status == 0)
            Result(std::vector<tag_t>(*views, *views + *count));
        return status;
    });
}

namespace {
// These statics register a factory under each interface name as the program starts; the strings
// are the lookup keys, so changing one breaks whoever asks by that name.
JAM::InterfaceRegistration controlPointCollection("Routing.ControlPointCollection",
                                                  [] { return new ControlPointCollectionInterface(); });
JAM::InterfaceRegistration controlPointInterface("Routing.ControlPoint",
                                                 [] { return new ControlPointInterface(); });
JAM::InterfaceRegistration segmentInterface("Routing.ISegment", [] { return new SegmentInterface(); });
} // namespace

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

// Maps the caller's reuse flag to the mode that the placement operations take. A scripted empty
// answer means a new point, whatever the flag says.
int JAUTL_ROUTE_RCPC_convert_LGL_to_CE(bool reuse) {
    if (host::ScriptedEmpty("JAUTL_ROUTE_RCPC_convert_LGL_to_CE"))
        return Routing::CreateNewPoint;
    return reuse ? Routing::ReuseExistingPoint : Routing::CreateNewPoint;
}

bool JAUTL_ROUTE_RCPC_convert_FE_to_LGL(int foundExisting) {
    if (host::ScriptedEmpty("JAUTL_ROUTE_RCPC_convert_FE_to_LGL"))
        return false;
    return foundExisting != 0;
}

int CP__create_segment_thru_rcps(tag_t from, tag_t to, tag_t* segment) {
    // Cleared ahead of the scripted failure, so a forced error also leaves a null tag.
    if (segment)
        *segment = NULL_TAG;
    if (auto s = host::ScriptedStatus("CP__create_segment_thru_rcps"))
        return *s;
    const auto* start = Geom::Find<ROUTE_control_point>(from);
    // Both ends must be control points and must differ, as a segment from a point to itself has no
    // length. The new line goes into the part of the first point.
    if (!start || !Geom::Find<ROUTE_control_point>(to) || from == to)
        return Geom::BadObjectCode;
    const tag_t made = host::CreateLineSegment(start->Part(), from, to)->Tag();
    if (segment)
        *segment = made;
    return 0;
}

int JAUTL_ROUTING_CORNER_assign(tag_t controlPoint, const ROUTE_corner_pref_s* corner) {
    if (auto s = host::ScriptedStatus("JAUTL_ROUTING_CORNER_assign"))
        return *s;
    // Leaves -1, 0, 1 and 4 as accepted kinds; 2, 3, 5 and -2 are refused. The kind is judged
    // before the control point, so a bad kind returns 1 even with a bad tag.
    if (!corner || corner->corner < -1 || corner->corner == 2 || corner->corner == 3 || corner->corner > 4)
        return 1;
    if (!Geom::Find<ROUTE_control_point>(controlPoint))
        return Geom::BadObjectCode;
    // Kind -1 asks for no corner, but is answered after the tag check, so a bad control point is
    // still reported.
    if (corner->corner == -1)
        return 0;
    // An existing corner is left as it is, and a point without two lines at an angle gets none;
    // both count as success, so the status does not tell whether a corner was made.
    if (host::routing().cornerAt.count(controlPoint) != 0 || !Routing::linesMeetAtAngle(controlPoint))
        return 0;
    // Kind 1 makes a miter and 4 a bend with a radius and a bend table. What remains is kind 0, a
    // bend sized by ratio or by radius depending on byRatio.
    if (corner->corner == 1)
        host::CreateMiterCorner(controlPoint);
    else if (corner->corner == 4)
        host::CreateBendCorner(controlPoint, std::nullopt, corner->radius, corner->bendTableName);
    else if (corner->byRatio)
        host::CreateBendCorner(controlPoint, corner->ratio, 0.0);
    else
        host::CreateBendCorner(controlPoint, std::nullopt, corner->radius);
    return 0;
}

bool ROUTE_is_object_in_logical_part(tag_t object) {
    if (host::ScriptedEmpty("ROUTE_is_object_in_logical_part"))
        return false;
    const auto* entity = Geom::Find<Geom::Entity>(object);
    // The test is on the object's part, so objects of one part share the same answer; a tag that
    // is no geometric entity answers false.
    return entity && host::controlPoints().logicalParts.count(entity->Part()) > 0;
}

void ROUTE_log_concurrent(tag_t object) {
    host::ScriptedRaise("ROUTE_log_concurrent");
    host::controlPoints().concurrentLog.push_back(object);
}

int ROUTE_qtr3_lock_rcp_to_object(tag_t controlPoint, tag_t object, bool fixed) {
    if (auto s = host::ScriptedStatus("ROUTE_qtr3_lock_rcp_to_object"))
        return *s;
    if (!Geom::Find<ROUTE_control_point>(controlPoint))
        return Geom::BadObjectCode;
    // The lock is appended without looking for an earlier one, so a point may hold several;
    // DropSolverLocks removes them together. The list is remembered for undo before it grows.
    auto& locks = host::controlPoints().solverLocks;
    host::RememberValue(locks);
    locks.push_back({controlPoint, object, fixed});
    return 0;
}
}
