/*
 * Builds a path of straight segments from control points set one after another. A point starts as
 * a preview, is placed once it gets a definition, and on commit neighbouring placed points are
 * joined by segments, which then receive stock, port connections and corners. In eccentric mode a
 * pending point stands in for the last placed one, which is kept aside until the mode is left or
 * the path is committed. Each point records whether it owns its route control point, which decides
 * what is deleted with it. The C functions check tags, then call the interface, which runs the
 * builder's Apply methods.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/GeomState.hpp"
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "part/UndoLog.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathCreationState.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Velt::Routing {

namespace {

// Whether the model stands on a condemned point: a control point (of the model or of a builder)
// defined by it, or a point made on it.
bool condemnedPointInUse(tag_t point) {
    // Walks the live objects and stops at the first user found, so a point that nobody uses costs
    // a full pass.
    for (OM::Object* object : OM::LiveObjects()) {
        if (const auto* rcp = dynamic_cast<const ROUTE_control_point*>(object)) {
            if (rcp->GetDefiningObject() == point)
                return true;
        } else if (const auto* cp = dynamic_cast<const PathControlPoint*>(object)) {
            if (cp->GetDefiningPoint() == point || cp->GetDefiningObject() == point)
                return true;
        } else if (const auto* other = dynamic_cast<const Geom::Point*>(object)) {
            if (other->DefiningObject() == point || other->OffsetBase() == point ||
                other->ExtractSource() == point)
                return true;
        }
    }
    return false;
}

// Initialising this constant is what installs the test, before any function of this file is called
// on purpose. The comma expression drops the result of the setter and yields true.
const bool g_condemnedUseTestInstalled = (host::SetCondemnedUseTest(&condemnedPointInUse), true);

// The order must match the flags array in LinearPathSettings::Flag, which pairs name and member by
// index: entry 4, lockLength, has to meet m_lockLength there.
constexpr const char* kSettingsFlags[] = {"assignDefaultCorner",  "assignDefaultElbow", "allowCutElbow",
                                          "lockToSelectedObject", "lockLength",         "lockAngle"};

// Answers null both when the tag has no object and when the object is of another type, so callers
// need a single test.
template <class T> T* findByTag(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// The route control point a defining point or object stands on, when it is one of the model.
tag_t existingControlPoint(tag_t object) {
    if (findByTag<ROUTE_control_point>(object))
        return object;
    // Looks one step back only: the object the point was made on, not what that object may itself
    // be defined by.
    if (const auto* point = findByTag<Geom::Point>(object);
        point && findByTag<ROUTE_control_point>(point->DefiningObject()))
        return point->DefiningObject();
    return NULL_TAG;
}

// The same lookup for ports: the port itself, or the port a point was made on. DoCommit uses it to
// find the control points that need connecting.
tag_t portOf(tag_t object) {
    if (findByTag<ROUTE_port>(object))
        return object;
    if (const auto* point = findByTag<Geom::Point>(object);
        point && findByTag<ROUTE_port>(point->DefiningObject()))
        return point->DefiningObject();
    return NULL_TAG;
}

} // namespace

// --- Settings objects ---------------------------------------------------------------------------

bool* LinearPathSettings::Flag(const char* name) {
    bool* flags[] = {&m_assignDefaultCorner,  &m_assignDefaultElbow, &m_allowCutElbow,
                     &m_lockToSelectedObject, &m_lockLength,         &m_lockAngle};
    for (std::size_t i = 0; i < std::size(kSettingsFlags); ++i) {
        if (name && std::strcmp(name, kSettingsFlags[i]) == 0)
            return flags[i];
    }
    return nullptr;
}

bool LinearPathSettings::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    // Flag hands out a writable pointer for the setter's sake, so const is cast away for the
    // lookup. The flag is only read here.
    const bool* flag = const_cast<LinearPathSettings*>(this)->Flag(name);
    if (!flag)
        return false;
    if (value)
        *value = *flag;
    return true;
}

bool LinearPathSettings::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    bool* flag = Flag(name);
    // A value that does not hold a bool is refused and not converted, so an integer 1 does not
    // switch a flag on.
    if (!flag || !std::holds_alternative<bool>(value))
        return false;
    *flag = std::get<bool>(value);
    return true;
}

int ElbowSnapSettings::StatusCode() const {
    // The tolerance must lie above 0 and no higher than 90: 90.0 passes, while 0.0 and 90.5 answer
    // InvalidToleranceCode. NaN fails the first comparison and is refused as well.
    return m_angleTolerance > 0.0 && m_angleTolerance <= 90.0 ? 0 : InvalidToleranceCode;
}

bool ElbowSnapSettings::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name)
        return false;
    if (std::strcmp(name, "snapToElbowAngles") == 0) {
        if (value)
            *value = m_snapToElbowAngles;
        return true;
    }
    if (std::strcmp(name, "angleTolerance") == 0) {
        if (value)
            *value = m_angleTolerance;
        return true;
    }
    return false;
}

bool ElbowSnapSettings::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (!name)
        return false;
    if (std::strcmp(name, "snapToElbowAngles") == 0 && std::holds_alternative<bool>(value)) {
        m_snapToElbowAngles = std::get<bool>(value);
        return true;
    }
    if (std::strcmp(name, "angleTolerance") == 0 && std::holds_alternative<double>(value)) {
        // Stored as given, without a range check. A value such as 120.0 is taken here and is
        // reported by StatusCode.
        m_angleTolerance = std::get<double>(value);
        return true;
    }
    return false;
}

// --- Control points -----------------------------------------------------------------------------

PathControlPoint::PathControlPoint(LinearPathBuilder* owner, const Math::Point3& position)
    : m_owner(owner), m_position(position) {}

// Deletes the route control point only while it is owned, so ownership must be given up first when
// that object is to outlive this one.
PathControlPoint::~PathControlPoint() { ReleaseRcp(); }

bool PathControlPoint::IsAt(const Math::Point3& position) const {
    // Positions match within the routing length tolerance, limit included, not by exact equality.
    return Math::Distance(m_position, position) <= ROUTE_ask_length_tolerance();
}

// The stored position changes in any case, but the route control point moves only when this object
// owns it. A borrowed one keeps its place.
void PathControlPoint::MoveTo(const Math::Point3& position) {
    m_position = position;
    if (auto* rcp = findByTag<ROUTE_control_point>(m_rcp); rcp && m_ownsRcp) {
        // Placed anew, not moved with its definition: the point it was defined by stays put.
        host::RoutingAccess::SetDefiningObject(*rcp, NULL_TAG);
        host::MoveControlPoint(m_rcp, position);
    }
}

// Handing in the same tag again can drop ownership but not gain it: an owned point stays owned
// only if the new call says owned too. A different tag first releases the old one, which deletes
// it if it was owned.
void PathControlPoint::UseRcp(tag_t rcp, bool owned) {
    if (rcp == m_rcp) {
        m_ownsRcp = m_ownsRcp && owned;
        return;
    }
    ReleaseRcp();
    m_rcp = rcp;
    m_ownsRcp = owned;
}

void PathControlPoint::ReleaseRcp() {
    if (m_ownsRcp && m_rcp != NULL_TAG)
        host::DeleteModelObject(m_rcp);
    // Clearing both fields makes a second release do nothing, so the destructor can follow an
    // earlier release.
    m_rcp = NULL_TAG;
    m_ownsRcp = false;
}

// Answers the direction in which the path arrives at this point, taken from the leg before it or
// else from a segment on a borrowed route control point. The position is filled in even when the
// answer is false; the direction is then left untouched.
bool PathControlPoint::AskPositionAndDirection(Math::Point3* position, Math::Vector3* direction) const {
    if (position)
        *position = m_position;
    const PathControlPointList* path = m_owner ? m_owner->GetPathControlPointList() : nullptr;
    if (path) {
        // Starts at 1 because the first point has no leg leading to it. With points at (0,0,0) and
        // (10,0,0), the second answers (1,0,0).
        for (int i = 1; i < path->Count(); ++i) {
            if (path->At(i) != this)
                continue;
            const Math::Vector3 along = Math::Unit(m_position - path->At(i - 1)->GetPosition(), 1e-10);
            // A zero vector means the leg gives no direction, as when both points coincide. The
            // search then goes on to the segments instead of answering a direction of no length.
            if (Math::Norm(along) > 0.0) {
                if (direction)
                    *direction = along;
                return true;
            }
        }
    }
    // A path that starts on an existing route control point goes on along its segment.
    if (!m_ownsRcp && m_rcp != NULL_TAG) {
        auto* rcp = findByTag<ROUTE_control_point>(m_rcp);
        // When the route control point no longer exists the list is empty and the loop is skipped.
        for (tag_t segment : rcp ? rcp->AskSegments() : std::vector<tag_t>{}) {
            tag_t ends[2] = {NULL_TAG, NULL_TAG};
            if (ES_ROUTE_ask_segment_end_objs(segment, ends) != 0)
                continue;
            // End 0 is assumed unless the object at end 1 is this route control point.
            const int end = ends[1] == m_rcp ? 1 : 0;
            Math::Point3 at;
            Math::Vector3 tangent;
            double parameter = 0.0;
            if (ROUTE_ask_segment_end_props(segment, end, &at, &tangent, &parameter) != 0)
                continue;
            // The tangent at end 0 is turned round so that the direction leads out of the segment
            // at either end: a tangent of (1,0,0) at end 0 becomes (-1,0,0), and at end 1 it stays
            // as it is.
            const Math::Vector3 away = Math::Unit(end == 1 ? tangent : -tangent, 1e-10);
            if (Math::Norm(away) > 0.0) {
                if (direction)
                    *direction = away;
                return true;
            }
        }
    }
    return false;
}

bool PathControlPoint::AskPositionAndAxes(Math::Point3* position, Math::Matrix3* axes) const {
    Math::Vector3 direction;
    if (!AskPositionAndDirection(position, &direction))
        return false;
    // The second axis is the one of the model's axes least parallel to the direction.
    const Math::Vector3 candidates[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    Math::Vector3 other = candidates[0];
    // The strict comparison keeps the earlier axis on a tie. For the direction (0,0,1) the
    // products are 1, 0 and 0, so (0,1,0) replaces the first candidate and (1,0,0) does not
    // replace it in turn. An axis parallel to the direction could not span a frame with it.
    for (const auto& c : candidates) {
        if (std::abs(Math::Dot(c, direction)) < std::abs(Math::Dot(other, direction)))
            other = c;
    }
    Math::Matrix3 frame;
    if (MTX3_init(&direction, &other, &frame) != 0)
        return false;
    if (axes)
        *axes = frame;
    return true;
}

// An index outside the list, such as -1 or Count(), answers null, so callers may probe without
// checking the range first.
PathControlPoint* PathControlPointList::At(int index) const {
    return index >= 0 && index < Count() ? m_points[static_cast<std::size_t>(index)] : nullptr;
}

bool PathControlPointList::IsOnObject(int index) const {
    const PathControlPoint* cp = At(index);
    return cp && (cp->GetConstrainObject() != NULL_TAG || cp->IsOnExistingControlPoint());
}

// --- The builder ----------------------------------------------------------------------------------

LinearPathBuilder::LinearPathBuilder(tag_t part) : m_part(part) {}

LinearPathBuilder::~LinearPathBuilder() {
    ClearPreviewDisplay();
    // The points are gathered in a local list and the members emptied before anything is deleted,
    // so no member list holds a deleted point while the others go. m_pending is not gathered
    // because it is also among the previews and would be deleted twice.
    std::vector<PathControlPoint*> all = m_placed;
    all.insert(all.end(), m_previews.begin(), m_previews.end());
    if (m_replaced)
        all.push_back(m_replaced);
    m_placed.clear();
    m_previews.clear();
    m_pending = m_replaced = nullptr;
    for (PathControlPoint* cp : all)
        OM::DeleteObject(cp);
}

// Stock builder and settings are held as tags and looked up on each call, so one that has been
// deleted meanwhile reads as null and not as a stale pointer.
JAX_BUILDER* LinearPathBuilder::GetStockBuilder() const { return findByTag<JAX_BUILDER>(m_stockBuilder); }
LinearPathSettings* LinearPathBuilder::GetSettings() const {
    return findByTag<LinearPathSettings>(m_settings);
}
ElbowSnapSettings* LinearPathBuilder::GetElbowSnapSettings() const {
    return findByTag<ElbowSnapSettings>(m_elbowSnap);
}

// Finds the builder from its settings object by scanning the live objects, since the settings hold
// no link back that is used here. If two builders share the settings, the first one met is
// answered.
LinearPathBuilder* LinearPathBuilder::GetOwningBuilder(const JAX_BUILDER* settings) {
    if (!settings)
        return nullptr;
    for (OM::Object* object : OM::LiveObjects()) {
        auto* builder = dynamic_cast<LinearPathBuilder*>(object);
        if (builder && (builder->m_settings == settings->Tag() || builder->m_elbowSnap == settings->Tag()))
            return builder;
    }
    return nullptr;
}

// Each query refreshes only the list it answers, so asking for the placed points does not walk
// every control point's route control point.
void LinearPathBuilder::RebuildPointLists() const {
    m_controlPoints.m_points = m_placed;
    m_pathControlPoints.m_points = m_placed;
    // Placed points come first and previews after them. AskPositionAndDirection depends on this
    // order, as it takes the entry before a point as the start of its leg.
    m_pathControlPoints.m_points.insert(m_pathControlPoints.m_points.end(), m_previews.begin(),
                                        m_previews.end());
}

// Collects the route control points that would be deleted with the placed points or with the point
// kept aside. Borrowed ones are left out, and so are those of previews.
void LinearPathBuilder::RebuildOwnRcps() const {
    m_ownRcps.clear();
    for (const PathControlPoint* cp : m_placed) {
        if (cp->m_ownsRcp && cp->m_rcp != NULL_TAG)
            m_ownRcps.push_back(cp->m_rcp);
    }
    if (m_replaced && m_replaced->m_ownsRcp && m_replaced->m_rcp != NULL_TAG)
        m_ownRcps.push_back(m_replaced->m_rcp);
}

// The answer points to a member list that is refilled on each call, so a later query changes what
// an earlier caller still holds. An empty path answers null, not an empty list.
const PathControlPointList* LinearPathBuilder::GetControlPointList() const {
    m_controlPoints.m_points = m_placed;
    return m_placed.empty() ? nullptr : &m_controlPoints;
}

const PathControlPointList* LinearPathBuilder::GetPathControlPointList() const {
    RebuildPointLists();
    return m_pathControlPoints.Count() == 0 ? nullptr : &m_pathControlPoints;
}

PathControlPoint* LinearPathBuilder::GetPreviewControlPoint(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_previews.size()
               ? m_previews[static_cast<std::size_t>(index)]
               : nullptr;
}

PathControlPoint* LinearPathBuilder::GetLastControlPoint() const {
    return m_placed.empty() ? nullptr : m_placed.back();
}

int LinearPathBuilder::NumControlPoints() const {
    // The point kept aside in eccentric mode is not counted; a pending eccentric point is, being
    // one of the previews.
    return static_cast<int>(m_placed.size() + m_previews.size());
}

const std::vector<tag_t>* LinearPathBuilder::GetObjectList(int index) const {
    if (index != 0)
        return nullptr;
    // List 0 is the only one there is, and it is gathered afresh for each query.
    RebuildOwnRcps();
    return &m_ownRcps;
}

bool LinearPathBuilder::MovePreviewControlPoint(const Math::Point3& position) {
    // Only the first preview moves. In eccentric mode that is the pending point when there is one,
    // because Fix puts it at the front. The drawing is not refreshed here.
    PathControlPoint* cp = GetPreviewControlPoint(0);
    if (!cp)
        return false;
    cp->MoveTo(position);
    return true;
}

void LinearPathBuilder::ClearPreviewDisplay() {
    // Label 0 stands for nothing drawn, which makes repeated calls harmless.
    if (m_previewLabel != 0)
        DSS_TEMP_delete_by_label(m_previewLabel);
    m_previewLabel = 0;
}

void LinearPathBuilder::UpdatePreview() {
    ClearPreviewDisplay();
    if (m_previews.empty())
        return;
    std::vector<Math::Point3> legs;
    // The last placed point leads the list, so the drawn line runs from the end of the path to the
    // previews.
    if (const PathControlPoint* last = GetLastControlPoint())
        legs.push_back(last->GetPosition());
    for (const PathControlPoint* cp : m_previews)
        legs.push_back(cp->GetPosition());
    // The drawing calls stay between opening and ending this label, because ClearPreviewDisplay
    // removes the drawing by it.
    m_previewLabel = DSS_TEMP_new_label();
    // Markers are drawn for the previews only, so a leading placed point is stepped over. With one
    // placed point and two previews the list has 3 entries, and 2 markers start at index 1.
    DSS_TEMP_display_markers(legs.data() + (legs.size() - m_previews.size()),
                             static_cast<int>(m_previews.size()), 1, Assy::WorkContext);
    // A single preview on an empty path gets its marker but no line.
    if (legs.size() > 1)
        DSS_TEMP_display_polyline(legs.data(), static_cast<int>(legs.size()), Assy::WorkContext);
    DSS_TEMP_end_label();
}

// Drops each reference the builder holds before deleting the point, so neither a list nor a member
// is left pointing to it. Null is accepted, so callers can pass m_pending or m_replaced without a
// test. The pointer comes by value and therefore survives the clearing of the very member it was
// read from.
void LinearPathBuilder::Destroy(PathControlPoint* cp) {
    if (!cp)
        return;
    std::erase(m_placed, cp);
    std::erase(m_previews, cp);
    if (m_pending == cp)
        m_pending = nullptr;
    if (m_replaced == cp)
        m_replaced = nullptr;
    OM::DeleteObject(cp);
}

void LinearPathBuilder::RemovePreviewControlPoints() {
    // Works on a copy, because Destroy erases from m_previews during the loop. A pending eccentric
    // point is among the previews and goes with them.
    const std::vector<PathControlPoint*> previews = m_previews;
    for (PathControlPoint* cp : previews)
        Destroy(cp);
    ClearPreviewDisplay();
}

int LinearPathBuilder::StatusCode() const {
    // A pending eccentric point counts as placed, since DoCommit places it before making segments.
    // One placed point and one pending point give 2 and pass.
    const std::size_t placed = m_placed.size() + (m_pending ? 1 : 0);
    return placed >= 2 ? 0 : TooFewPointsCode;
}

// Removes previews, placed points and the point kept aside, together with the route control points
// they own. The eccentric mode, the add-new switch and the attached settings stay as they are.
void LinearPathBuilder::Cancel() {
    Velt::host::ScriptedRaise("LinearPathBuilder::Cancel");
    RemovePreviewControlPoints();
    const std::vector<PathControlPoint*> placed = m_placed;
    for (PathControlPoint* cp : placed)
        Destroy(cp);
    Destroy(m_replaced);
    m_takenBack = m_eccentricPlaced = false;
}

// Accepts the tag of a control point of this builder or the tag of the route control point behind
// it. Previews are searched before placed points, so if both stand on the same route control point
// the preview is answered. A tag that matches neither raises an error, so callers use the answer
// without a null test.
PathControlPoint* LinearPathBuilder::Resolve(tag_t tag) const {
    auto owned = [this](PathControlPoint* cp) {
        return std::find(m_placed.begin(), m_placed.end(), cp) != m_placed.end() ||
               std::find(m_previews.begin(), m_previews.end(), cp) != m_previews.end();
    };
    if (auto* cp = findByTag<PathControlPoint>(tag); cp && owned(cp))
        return cp;
    // A null tag must not reach the comparison, where it would match a point that has no route
    // control point.
    if (tag != NULL_TAG) {
        for (PathControlPoint* cp : m_previews) {
            if (cp->GetRCP() == tag)
                return cp;
        }
        for (PathControlPoint* cp : m_placed) {
            if (cp->GetRCP() == tag)
                return cp;
        }
    }
    ERROR_raise("route", __LINE__, Geom::BadObjectCode,
                "Tag %u is no control point of the linear path builder", tag);
}

void LinearPathBuilder::ApplySetElbowSnapSettings(ElbowSnapSettings* settings) {
    m_elbowSnap = settings ? settings->Tag() : NULL_TAG;
}

void LinearPathBuilder::ApplySetLinearPathSettings(LinearPathSettings* settings) {
    m_settings = settings ? settings->Tag() : NULL_TAG;
}

void LinearPathBuilder::ApplySetPathStockBuilder(JAX_BUILDER* stockBuilder) {
    m_stockBuilder = stockBuilder ? stockBuilder->Tag() : NULL_TAG;
}

PathControlPoint* LinearPathBuilder::ApplyAddPreviewControlPoint(const Math::Point3& position) {
    auto* cp = new PathControlPoint(this, position);
    OM::AdoptHostObject(cp);
    OM::ObjectAccess::SetOwner(cp, this);
    // Marked as owned, so the route control point made for the preview disappears with it if the
    // preview is dropped.
    cp->UseRcp(host::CreateControlPoint(m_part, position)->Tag(), true);
    m_previews.push_back(cp);
    return cp;
}

void LinearPathBuilder::ApplySetDefiningPoint(tag_t controlPoint, tag_t point) {
    PathControlPoint* cp = Resolve(controlPoint);
    Math::Point3 at = cp->m_position;
    // Tested before any field is written, so a tag that is not a point leaves the control point as
    // it was.
    if (ES_ask_coordinates_of_point(point, &at) != 0)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a point", point);
    cp->m_definingPoint = point;
    cp->m_definingObject = NULL_TAG;
    cp->m_defined = true;
    // When the point stands on a route control point of the model, that one is shared without
    // ownership, and its position is taken in place of the point's own coordinates.
    if (const tag_t existing = existingControlPoint(point)) {
        cp->UseRcp(existing, false);
        if (const auto* rcp = findByTag<ROUTE_control_point>(existing))
            at = rcp->GetPosition();
    }
    // The move has to come before the definition is set, because MoveTo clears the defining object
    // of an owned route control point.
    cp->MoveTo(at);
    if (auto* rcp = findByTag<ROUTE_control_point>(cp->m_rcp); rcp && cp->m_ownsRcp)
        host::RoutingAccess::SetDefiningObject(*rcp, point);
    // Must stay the last step: Fix may hand the definition to another point and destroy cp.
    Fix(cp);
}

void LinearPathBuilder::ApplySetDefiningObject(tag_t controlPoint, const Math::Point3& position,
                                               tag_t object) {
    PathControlPoint* cp = Resolve(controlPoint);
    cp->m_definingPoint = NULL_TAG;
    cp->m_definingObject = object;
    cp->m_defined = true;
    // The given position holds unless the object leads to a route control point of the model,
    // whose own position then replaces it.
    Math::Point3 at = position;
    if (const tag_t existing = existingControlPoint(object)) {
        cp->UseRcp(existing, false);
        if (const auto* rcp = findByTag<ROUTE_control_point>(existing))
            at = rcp->GetPosition();
    } else if (!cp->m_ownsRcp) {
        // Taken off the existing control point it stood on: it needs one of its own again.
        cp->UseRcp(host::CreateControlPoint(m_part, position)->Tag(), true);
    }
    // As with a defining point, the move clears the old definition, so the new one is written
    // after it.
    cp->MoveTo(at);
    if (auto* rcp = findByTag<ROUTE_control_point>(cp->m_rcp); rcp && cp->m_ownsRcp)
        host::RoutingAccess::SetDefiningObject(*rcp, object);
    Fix(cp);
}

// Decides what a preview becomes once it is defined: the pending point in eccentric mode, a new
// definition for an existing point when the add-new switch is off, and otherwise a new placed
// point. In the second case cp is destroyed, so callers must not use it afterwards.
void LinearPathBuilder::Fix(PathControlPoint* cp) {
    if (!cp->m_preview)
        return; // a placed control point redefined where it stands
    if (m_eccentricMode) {
        // The pending point was redefined directly and already carries its new definition.
        if (cp == m_pending)
            return;
        if (m_pending && !m_addNew) {
            // Redefinition: the eccentric point takes the new definition.
            m_pending->m_position = cp->m_position;
            m_pending->m_definingPoint = cp->m_definingPoint;
            m_pending->m_definingObject = cp->m_definingObject;
            // The pending point first releases its former route control point, deleting it if
            // owned, and then takes over the one from cp.
            m_pending->UseRcp(cp->m_rcp, cp->m_ownsRcp);
            // The route control point now belongs to the pending point. Without clearing these two
            // fields, destroying cp would delete the object just handed over.
            cp->m_rcp = NULL_TAG;
            cp->m_ownsRcp = false;
            Destroy(cp);
            return;
        }
        // A further point is being added, so the earlier pending one is settled and joins the
        // placed points ahead of it.
        if (m_pending)
            PlacePendingEccentricPoint();
        m_pending = cp;
        // Moved to the front so that it follows directly after the last placed point, both in the
        // drawn line and when a direction is worked out. It stays a preview until
        // PlacePendingEccentricPoint runs.
        std::erase(m_previews, cp);
        m_previews.insert(m_previews.begin(), cp);
        m_eccentricPlaced = true;
        return;
    }
    PathControlPoint* last = GetLastControlPoint();
    // On an empty path there is nothing to redefine, so the preview is placed even when the
    // add-new switch is off.
    if (!m_addNew && last) {
        // Not a new control point: the last placed one takes the preview's definition.
        last->m_position = cp->m_position;
        last->m_definingPoint = cp->m_definingPoint;
        last->m_definingObject = cp->m_definingObject;
        last->m_defined = true;
        last->UseRcp(cp->m_rcp, cp->m_ownsRcp);
        // Cleared for the same reason as in the eccentric case: the last point holds the route
        // control point now.
        cp->m_rcp = NULL_TAG;
        cp->m_ownsRcp = false;
        Destroy(cp);
        return;
    }
    std::erase(m_previews, cp);
    // From here on Fix returns early for this point, so defining it again changes it where it
    // stands and adds nothing to the path.
    cp->m_preview = false;
    m_placed.push_back(cp);
}

// Turns the pending point into an ordinary placed one and records the current eccentric parent
// segment under its tag. DoCommit later moves that record to the segment starting at this point.
// Without a pending point nothing happens, so callers need no test.
void LinearPathBuilder::PlacePendingEccentricPoint() {
    PathControlPoint* cp = m_pending;
    if (!cp)
        return;
    m_pending = nullptr;
    std::erase(m_previews, cp);
    cp->m_preview = false;
    m_placed.push_back(cp);
    host::pathCreation().eccentricStarts[cp->Tag()] = m_eccentricParent;
}

// In eccentric mode a second call reverses the first. With A and B placed, the first call keeps B
// aside and leaves A; the second destroys the pending point, if there is one, and puts B back.
// Outside that mode the last placed point is destroyed for good.
void LinearPathBuilder::ApplyRemoveLastNonPreviewControlPoint() {
    if (m_eccentricMode && m_takenBack) {
        // The eccentric point is the path's last point now: taking it back gives back the point
        // it stood in for, not the one before.
        Destroy(m_pending);
        // The exchange empties m_replaced as the point returns to the list. Held in both places,
        // it would be deleted twice by the destructor.
        if (PathControlPoint* replaced = std::exchange(m_replaced, nullptr))
            m_placed.push_back(replaced);
        m_takenBack = m_eccentricPlaced = false;
        UpdatePreview();
        return;
    }
    PathControlPoint* last = GetLastControlPoint();
    if (!last)
        return;
    if (m_eccentricMode) {
        // Kept aside: the eccentric point takes its place, and its position stays known.
        std::erase(m_placed, last);
        // m_replaced has room for one point, so one still held there is destroyed before it is
        // overwritten.
        Destroy(m_replaced);
        m_replaced = last;
        m_takenBack = true;
        m_eccentricPlaced = false;
        return;
    }
    // The record is keyed by the tag of the point, so it is erased while that tag can still be
    // read.
    host::pathCreation().eccentricStarts.erase(last->Tag());
    Destroy(last);
}

// Changes no data. It redraws the preview, which is also how previews added or moved since the
// last drawing become visible.
void LinearPathBuilder::ApplySettingChanged() { UpdatePreview(); }

// Answers the route control point of the first placed point. With nothing placed, the pending
// eccentric point serves as the start, and without that the answer is null.
tag_t LinearPathBuilder::ApplyAskStartControlPoint() const {
    const PathControlPoint* first = m_placed.empty() ? m_pending : m_placed.front();
    return first ? first->GetRCP() : NULL_TAG;
}

// While this is off, the next preview that gets a definition replaces that of the pending or last
// placed point and does not lengthen the path.
void LinearPathBuilder::ApplySetAddNewControlPoint(bool addNew) { m_addNew = addNew; }

void LinearPathBuilder::ApplySetEccentricBranchMode(bool eccentric) {
    // Only leaving the mode settles its state: the pending point is placed and the point kept
    // aside is destroyed for good. Switching the mode on, or repeating the current value, does no
    // more than set the flag.
    if (m_eccentricMode && !eccentric) {
        PlacePendingEccentricPoint();
        Destroy(m_replaced);
        m_takenBack = m_eccentricPlaced = false;
    }
    m_eccentricMode = eccentric;
}

PathControlPoint* LinearPathBuilder::GetEccentricReplacedControlPoint() const {
    // Until a point has been taken back, the last placed one is the one an eccentric point would
    // replace.
    return m_takenBack ? m_replaced : GetLastControlPoint();
}

// False only in the gap between taking back the last point and defining the eccentric one. With
// nothing taken back there is nothing to wait for, and the answer is true.
bool LinearPathBuilder::IsEccentricPointPlaced() const { return !m_takenBack || m_eccentricPlaced; }

// Read when a pending point is placed, so a point placed earlier keeps the parent recorded for it
// at that time.
void LinearPathBuilder::ApplySetEccentricParentSegment(tag_t segment) { m_eccentricParent = segment; }

int LinearPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // Tested before anything is altered, so a path with too few points keeps its previews and its
    // point kept aside.
    const int status = StatusCode();
    if (status != 0)
        return status;
    // The pending point is still one of the previews. It has to be placed before they are
    // destroyed, or the path would lose it.
    PlacePendingEccentricPoint();
    RemovePreviewControlPoints();
    Destroy(m_replaced);

    m_committed.clear();
    // Three placed points give two segments, 0 to 1 and 1 to 2. Writing i + 1 on the left avoids
    // subtracting from an unsigned size, which would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < m_placed.size(); ++i)
        m_committed.push_back(
            host::CreateLineSegment(m_part, m_placed[i]->GetRCP(), m_placed[i + 1]->GetRCP())->Tag());
    // Stock is laid only by a PathStockBuilder. With another kind of builder attached, or none,
    // the path is committed without stock.
    if (auto* stockBuilder = dynamic_cast<PathStockBuilder*>(GetStockBuilder())) {
        try {
            stockBuilder->LayStock(m_committed);
        } catch (const Error::Exception& failure) {
            // No half-made path: the segments go again and the path under construction stays.
            for (tag_t segment : m_committed)
                host::DeleteModelObject(segment);
            m_committed.clear();
            // Ports, corners and ownership have not been touched yet, which is why removing the
            // segments is enough to return to the placed points. The previews and the point kept
            // aside are already gone.
            return failure.Code();
        }
    }
    auto& eccentric = host::pathCreation().eccentricStarts;
    // Segment i starts at placed point i, so one index serves both lists. A record held by the
    // last placed point finds no segment and is dropped further down.
    for (std::size_t i = 0; i < m_committed.size(); ++i) {
        if (auto found = eccentric.find(m_placed[i]->Tag()); found != eccentric.end()) {
            auto& segments = host::pathCreation().eccentricSegments;
            // Has to run before the assignment, so that it meets the entry as it was before this
            // commit.
            host::RememberEntry(segments, m_committed[i]);
            segments[m_committed[i]] = found->second;
        }
    }
    // Start, end and inner points are treated alike; a point that does not lead to a port gives a
    // null tag and is passed over.
    for (PathControlPoint* cp : m_placed) {
        if (const tag_t port = portOf(cp->GetConstrainObject()))
            host::ConnectPort(port, cp->GetRCP());
    }
    const LinearPathSettings* settings = GetSettings();
    if (settings && settings->AssignDefaultCorner()) {
        // Only inner points can have a corner: with four placed points these are indices 1 and 2.
        // One that already has corner information is skipped, so a shared route control point does
        // not get a second corner.
        for (std::size_t i = 1; i + 1 < m_placed.size(); ++i) {
            const tag_t rcp = m_placed[i]->GetRCP();
            if (!ROUTE_ask_tag_corner_info(rcp, nullptr, nullptr))
                host::CreateCorner(rcp, BendCornerCode);
        }
    }
    // The route control points now belong to the model; a new path starts from nothing.
    for (PathControlPoint* cp : m_placed) {
        // Without this, destroying the points below would delete the route control points at the
        // ends of the new segments.
        cp->m_ownsRcp = false;
        eccentric.erase(cp->Tag());
    }
    const std::vector<PathControlPoint*> placed = m_placed;
    for (PathControlPoint* cp : placed)
        Destroy(cp);
    m_takenBack = m_eccentricPlaced = false;
    // StatusCode required two points, so there is at least one segment and front() is valid.
    if (result)
        *result = m_committed.front();
    return 0;
}

LinearPathBuilder* MakeLinearPathBuilder(tag_t part) {
    auto* builder = new LinearPathBuilder(part);
    // Adoption is done here because the constructor does not do it; a builder made with plain new
    // would lack it.
    OM::AdoptHostObject(builder);
    return builder;
}

LinearPathSettings* MakeLinearPathSettings(tag_t part) {
    auto* settings = new LinearPathSettings(part);
    OM::AdoptHostObject(settings);
    return settings;
}

ElbowSnapSettings* MakeElbowSnapSettings(tag_t part) {
    auto* settings = new ElbowSnapSettings(part);
    OM::AdoptHostObject(settings);
    return settings;
}

} // namespace Velt::Routing

// --- "Routing.LinearPathBuilder" --------------------------------------------------------------------

namespace Velt::JAM {

namespace {
// The name has to equal the one direct() asks for further down.
InterfaceRegistration linearPathBuilderInterface("Routing.LinearPathBuilder",
                                                 [] { return new LinearPathBuilderInterface(); });

// Turns a null object into the null tag, so that a call with a null builder or null settings can
// still be described to Invoke.
TagValue tagOf(const OM::Object* object) { return TagValue{object ? object->Tag() : NULL_TAG}; }

// Runs the operation on a builder; a null builder answers 1 and changes nothing.
template <class F> int onBuilder(Routing::LinearPathBuilder* builder, F apply) {
    if (!builder)
        return 1;
    apply(*builder);
    return 0;
}
} // namespace

// The methods of this interface share one shape: the operation's name and arguments go to Invoke
// as data, the work goes as a callable, and onBuilder turns a null builder into status 1.
int LinearPathBuilderInterface::SetElbowSnapSettings(Routing::LinearPathBuilder* builder,
                                                     Routing::ElbowSnapSettings* settings) {
    return Invoke("SetElbowSnapSettings", {tagOf(builder), tagOf(settings)}, [&] {
        return onBuilder(builder, [&](auto& b) { b.ApplySetElbowSnapSettings(settings); });
    });
}

int LinearPathBuilderInterface::AskPathStockBuilder(Routing::LinearPathBuilder* builder,
                                                    JAX_BUILDER** stockBuilder) {
    // Cleared before Invoke, so the caller reads null and not an old value when the builder is
    // null.
    if (stockBuilder)
        *stockBuilder = nullptr;
    return Invoke("AskPathStockBuilder", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            if (stockBuilder)
                *stockBuilder = b.GetStockBuilder();
            // Passed on even when the caller gave no place for the answer.
            Result(tagOf(b.GetStockBuilder()));
        });
    });
}

int LinearPathBuilderInterface::SetPathStockBuilder(Routing::LinearPathBuilder* builder,
                                                    JAX_BUILDER* stockBuilder) {
    return Invoke("SetPathStockBuilder", {tagOf(builder), tagOf(stockBuilder)}, [&] {
        return onBuilder(builder, [&](auto& b) { b.ApplySetPathStockBuilder(stockBuilder); });
    });
}

int LinearPathBuilderInterface::AskLinearPathSettings(Routing::LinearPathBuilder* builder,
                                                      Routing::LinearPathSettings** settings) {
    if (settings)
        *settings = nullptr;
    return Invoke("AskLinearPathSettings", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            if (settings)
                *settings = b.GetSettings();
            Result(tagOf(b.GetSettings()));
        });
    });
}

int LinearPathBuilderInterface::SetLinearPathSettings(Routing::LinearPathBuilder* builder,
                                                      Routing::LinearPathSettings* settings) {
    return Invoke("SetLinearPathSettings", {tagOf(builder), tagOf(settings)}, [&] {
        return onBuilder(builder, [&](auto& b) { b.ApplySetLinearPathSettings(settings); });
    });
}

int LinearPathBuilderInterface::AddPreviewControlPoint(Routing::LinearPathBuilder* builder,
                                                       const Math::Point3& position, tag_t* controlPoint) {
    if (controlPoint)
        *controlPoint = NULL_TAG;
    return Invoke("AddPreviewControlPoint", {tagOf(builder), position}, [&] {
        return onBuilder(builder, [&](auto& b) {
            // The answer is the tag of the control point and not that of its route control point.
            // Both are understood by Resolve when the point is given its definition later.
            const Routing::PathControlPoint* made = b.ApplyAddPreviewControlPoint(position);
            if (controlPoint)
                *controlPoint = made->Tag();
            Result(tagOf(made));
        });
    });
}

int LinearPathBuilderInterface::SetControlPointDefiningPoint(Routing::LinearPathBuilder* builder,
                                                             tag_t controlPoint, tag_t point) {
    // A tag that is not a control point of this builder, or not a point, raises an error inside
    // the builder; it does not come back as a status from the callable.
    return Invoke(
        "SetControlPointDefiningPoint", {tagOf(builder), TagValue{controlPoint}, TagValue{point}},
        [&] { return onBuilder(builder, [&](auto& b) { b.ApplySetDefiningPoint(controlPoint, point); }); });
}

int LinearPathBuilderInterface::SetControlPointDefiningObject(Routing::LinearPathBuilder* builder,
                                                              tag_t controlPoint,
                                                              const Math::Point3& position, tag_t object) {
    return Invoke("SetControlPointDefiningObject",
                  {tagOf(builder), TagValue{controlPoint}, position, TagValue{object}}, [&] {
                      return onBuilder(builder, [&](auto& b) {
                          b.ApplySetDefiningObject(controlPoint, position, object);
                      });
                  });
}

int LinearPathBuilderInterface::RemoveLastNonPreviewControlPoint(Routing::LinearPathBuilder* builder) {
    return Invoke("RemoveLastNonPreviewControlPoint", {tagOf(builder)}, [&] {
        return onBuilder(builder, [](auto& b) { b.ApplyRemoveLastNonPreviewControlPoint(); });
    });
}

int LinearPathBuilderInterface::SettingChanged(Routing::LinearPathBuilder* builder) {
    return Invoke("SettingChanged", {tagOf(builder)},
                  [&] { return onBuilder(builder, [](auto& b) { b.ApplySettingChanged(); }); });
}

int LinearPathBuilderInterface::AskStartControlPoint(Routing::LinearPathBuilder* builder,
                                                     tag_t* controlPoint) {
    if (controlPoint)
        *controlPoint = NULL_TAG;
    return Invoke("AskStartControlPoint", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            // Asked once, so the caller and Result are given the same tag.
            const tag_t start = b.ApplyAskStartControlPoint();
            if (controlPoint)
                *controlPoint = start;
            Result(TagValue{start});
        });
    });
}

int LinearPathBuilderInterface::SetAddNewControlPoint(Routing::LinearPathBuilder* builder, bool addNew) {
    return Invoke("SetAddNewControlPoint", {tagOf(builder), addNew},
                  [&] { return onBuilder(builder, [&](auto& b) { b.ApplySetAddNewControlPoint(addNew); }); });
}

int LinearPathBuilderInterface::SetEccentricBranchMode(Routing::LinearPathBuilder* builder, bool eccentric) {
    return Invoke("SetEccentricBranchMode", {tagOf(builder), eccentric}, [&] {
        return onBuilder(builder, [&](auto& b) { b.ApplySetEccentricBranchMode(eccentric); });
    });
}

int LinearPathBuilderInterface::AskEccentricParentSegment(Routing::LinearPathBuilder* builder,
                                                          tag_t* segment) {
    if (segment)
        *segment = NULL_TAG;
    return Invoke("AskEccentricParentSegment", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            if (segment)
                *segment = b.GetEccentricParentSegment();
            Result(TagValue{b.GetEccentricParentSegment()});
        });
    });
}

int LinearPathBuilderInterface::SetEccentricParentSegment(Routing::LinearPathBuilder* builder,
                                                          tag_t segment) {
    return Invoke("SetEccentricParentSegment", {tagOf(builder), TagValue{segment}}, [&] {
        return onBuilder(builder, [&](auto& b) { b.ApplySetEccentricParentSegment(segment); });
    });
}

} // namespace Velt::JAM

// --- The direct functions --------------------------------------------------------------------------

namespace {

using Velt::Geom::BadObjectCode;
using Velt::Routing::LinearPathBuilder;

// The C functions use the same interface methods as other callers, but fetch the interface through
// the unjournalled getter.
Velt::JAM::LinearPathBuilderInterface* direct() {
    return Velt::JAM::GetUnjournalledInterface<Velt::JAM::LinearPathBuilderInterface>(
        "Routing.LinearPathBuilder");
}

template <class T> T* objectOfTag(tag_t tag) { return dynamic_cast<T*>(Velt::OM::ObjectOfTag(tag)); }

// An object to attach, or none for the null tag; false for a tag of another kind.
template <class T> bool attachable(tag_t tag, T** object) {
    *object = tag == NULL_TAG ? nullptr : objectOfTag<T>(tag);
    // A null object alone does not tell the two cases apart. For the null tag the answer is true
    // and the caller detaches what was set; for a tag of another kind the answer is false and the
    // caller must change nothing.
    return tag == NULL_TAG || *object;
}

tag_t tagOfObject(const Velt::OM::Object* object) { return object ? object->Tag() : NULL_TAG; }

// The scripted status of the function, else the bad-object status for a tag that names no linear
// path builder, else what the builder's operation answers.
template <class F> int onBuilderOfTag(const char* function, tag_t builder, F apply) {
    if (auto s = Velt::host::ScriptedStatus(function))
        return *s;
    LinearPathBuilder* found = objectOfTag<LinearPathBuilder>(builder);
    // The operation runs only with a builder that was found, so the interface's status for a null
    // builder does not arise on this way in.
    return found ? apply(found) : BadObjectCode;
}

// The same for an operation that answers a tag: null until the builder answers.
template <class F> int askBuilderOfTag(const char* function, tag_t builder, tag_t* answer, F ask) {
    if (answer)
        *answer = NULL_TAG;
    return onBuilderOfTag(function, builder, [&](LinearPathBuilder* b) { return ask(b, answer); });
}

} // namespace

extern "C" {

int JA_ROUTE_LPB_set_elbow_snap_settings(tag_t builder, tag_t settings) {
    return onBuilderOfTag("JA_ROUTE_LPB_set_elbow_snap_settings", builder, [&](LinearPathBuilder* b) {
        Velt::Routing::ElbowSnapSettings* attached = nullptr;
        // The null tag detaches the current settings, while a tag of another kind answers
        // BadObjectCode and leaves them attached.
        return attachable(settings, &attached) ? direct()->SetElbowSnapSettings(b, attached) : BadObjectCode;
    });
}

int JA_ROUTE_LPB_ask_path_stock_builder(tag_t builder, tag_t* stockBuilder) {
    return askBuilderOfTag("JA_ROUTE_LPB_ask_path_stock_builder", builder, stockBuilder,
                           [](LinearPathBuilder* b, tag_t* answer) {
                               // The interface answers an object and this function a tag, so the
                               // answer passes through a local. If nothing is attached it stays
                               // null and becomes the null tag.
                               Velt::JAX_BUILDER* found = nullptr;
                               const int status = direct()->AskPathStockBuilder(b, &found);
                               if (answer)
                                   *answer = tagOfObject(found);
                               return status;
                           });
}

int JA_ROUTE_LPB_set_path_stock_builder(tag_t builder, tag_t stockBuilder) {
    return onBuilderOfTag("JA_ROUTE_LPB_set_path_stock_builder", builder, [&](LinearPathBuilder* b) {
        Velt::JAX_BUILDER* attached = nullptr;
        return attachable(stockBuilder, &attached) ? direct()->SetPathStockBuilder(b, attached)
                                                   : BadObjectCode;
    });
}

int JA_ROUTE_LPB_ask_linear_path_settings(tag_t builder, tag_t* settings) {
    return askBuilderOfTag("JA_ROUTE_LPB_ask_linear_path_settings", builder, settings,
                           [](LinearPathBuilder* b, tag_t* answer) {
                               Velt::Routing::LinearPathSettings* found = nullptr;
                               const int status = direct()->AskLinearPathSettings(b, &found);
                               if (answer)
                                   *answer = tagOfObject(found);
                               return status;
                           });
}

int JA_ROUTE_LPB_set_linear_path_settings(tag_t builder, tag_t settings) {
    return onBuilderOfTag("JA_ROUTE_LPB_set_linear_path_settings", builder, [&](LinearPathBuilder* b) {
        Velt::Routing::LinearPathSettings* attached = nullptr;
        return attachable(settings, &attached) ? direct()->SetLinearPathSettings(b, attached) : BadObjectCode;
    });
}

int JA_ROUTE_LPB_add_preview_control_point(tag_t builder, const double position[3], tag_t* controlPoint) {
    return askBuilderOfTag("JA_ROUTE_LPB_add_preview_control_point", builder, controlPoint,
                           [&](LinearPathBuilder* b, tag_t* answer) {
                               // Answered before any element is read. A bad builder tag has been
                               // reported by then, so it takes precedence over a null position.
                               if (!position)
                                   return 1;
                               return direct()->AddPreviewControlPoint(
                                   b, Velt::Math::Point3{position[0], position[1], position[2]}, answer);
                           });
}

// Only the builder tag is checked here. The other two are checked by the builder itself, which
// raises an error for a bad one.
int JA_ROUTE_LPB_set_control_point_defining_point(tag_t builder, tag_t controlPoint, tag_t point) {
    return onBuilderOfTag(
        "JA_ROUTE_LPB_set_control_point_defining_point", builder,
        [&](LinearPathBuilder* b) { return direct()->SetControlPointDefiningPoint(b, controlPoint, point); });
}

int JA_ROUTE_LPB_set_control_point_defining_object(tag_t builder, tag_t controlPoint,
                                                   const double position[3], tag_t object) {
    return onBuilderOfTag(
        "JA_ROUTE_LPB_set_control_point_defining_object", builder, [&](LinearPathBuilder* b) {
            // The array has to be tested here, because the interface takes the position by
            // reference and can no longer tell that none was given.
            if (!position)
                return 1;
            return direct()->SetControlPointDefiningObject(
                b, controlPoint, Velt::Math::Point3{position[0], position[1], position[2]}, object);
        });
}

int JA_ROUTE_LPB_remove_last_non_preview_control_point(tag_t builder) {
    return onBuilderOfTag("JA_ROUTE_LPB_remove_last_non_preview_control_point", builder,
                          [](LinearPathBuilder* b) { return direct()->RemoveLastNonPreviewControlPoint(b); });
}

int JA_ROUTE_LPB_setting_changed(tag_t builder) {
    return onBuilderOfTag("JA_ROUTE_LPB_setting_changed", builder,
                          [](LinearPathBuilder* b) { return direct()->SettingChanged(b); });
}

int JA_ROUTE_LPB_ask_start_control_point(tag_t builder, tag_t* controlPoint) {
    return askBuilderOfTag(
        "JA_ROUTE_LPB_ask_start_control_point", builder, controlPoint,
        [](LinearPathBuilder* b, tag_t* answer) { return direct()->AskStartControlPoint(b, answer); });
}

int JA_ROUTE_LPB_set_add_new_control_point(tag_t builder, bool addNew) {
    return onBuilderOfTag("JA_ROUTE_LPB_set_add_new_control_point", builder,
                          [&](LinearPathBuilder* b) { return direct()->SetAddNewControlPoint(b, addNew); });
}

int JA_ROUTE_LPB_set_eccentric_branch_mode(tag_t builder, bool eccentric) {
    return onBuilderOfTag("JA_ROUTE_LPB_set_eccentric_branch_mode", builder, [&](LinearPathBuilder* b) {
        // Passing false can lengthen the path: with one placed point and one pending point, the
        // pending one joins it and two are placed afterwards.
        return direct()->SetEccentricBranchMode(b, eccentric);
    });
}

int JA_ROUTE_LPB_ask_eccentric_parent_segment(tag_t builder, tag_t* segment) {
    return askBuilderOfTag(
        "JA_ROUTE_LPB_ask_eccentric_parent_segment", builder, segment,
        [](LinearPathBuilder* b, tag_t* answer) { return direct()->AskEccentricParentSegment(b, answer); });
}

int JA_ROUTE_LPB_set_eccentric_parent_segment(tag_t builder, tag_t segment) {
    return onBuilderOfTag("JA_ROUTE_LPB_set_eccentric_parent_segment", builder, [&](LinearPathBuilder* b) {
        // To take effect, the parent must be set before the eccentric point is placed, which
        // happens when a further point is added, when the mode is left or on commit.
        return direct()->SetEccentricParentSegment(b, segment);
    });
}

} // extern "C"
