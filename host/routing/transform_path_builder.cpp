/*
 * Moves or copies a selected routing path, with its control points, segments, ports, stock and
 * components, and exposes the builder to callers through journalled interface functions. Refresh
 * turns the selection into the object list and derives from it the moved control points, the
 * stretched segments and the collision candidates, which dragging, preview and commit then read. A
 * move happens live: BeginDrag opens it, Drag shifts the objects step by step under an undo mark,
 * and DoCommit keeps the result. A copy is made only in DoCommit, one set of new objects per
 * repetition of the copy transform. Destroying the builder undoes whatever was changed since the
 * last commit.
 */
#include "routing/TransformPathBuilder.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/PreviewBody.hpp"
#include "library/CharacteristicListMap.hpp"
#include "om/TagSet.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/Clash.hpp"
#include "part/PositioningNetwork.hpp"
#include "part/Undo.hpp"
#include "part/UpdateFailures.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace Velt::Routing {

namespace {

using JAM::TagValue;

// A null name matches nothing, which lets the attribute and bound value lookups below take a null
// name without a test of their own.
bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }

// The pointer is borrowed from the routing state's own table, and null means the tag is no
// segment. Callers use that null as their type test.
const host::SegmentData* SegmentOf(tag_t tag) {
    const auto found = host::routing().segments.find(tag);
    return found == host::routing().segments.end() ? nullptr : &found->second;
}

// A tag that is no control point gives a default point rather than an error, so a caller that must
// tell the two apart has to test the tag first.
Math::Point3 PositionOf(tag_t controlPoint) {
    const auto* cp = Geom::Find<ROUTE_control_point>(controlPoint);
    return cp ? cp->GetPosition() : Math::Point3{};
}

// The tag is looked up at the moment of deletion, so a null tag, or one whose object has already
// gone, is passed over.
void DeleteIfLive(tag_t tag) {
    if (OM::Object* object = OM::ObjectOfTag(tag))
        OM::DeleteObject(object);
}

// The root part occurrence is refused although it is an occurrence like the others: it stands for
// the whole assembly, not for something placed in it.
bool Transformable(tag_t tag) {
    return Geom::Find<ROUTE_control_point>(tag) || SegmentOf(tag) || Geom::Find<ROUTE_port>(tag) ||
           Geom::Find<ROUTE_stock>(tag) ||
           (Geom::Find<Assy::PartOccurrence>(tag) && tag != ASSY_ask_root_part_occ());
}

// Positions bucketed in cells of the tolerance's size, so that those within the tolerance of a
// point are found in the 27 cells about its own.
class PositionGrid {
public:
    // A tolerance of zero would make CellOf divide by zero, so the cells then get size 1. The
    // distance test still uses the tolerance itself, and only coincident points match.
    PositionGrid(const std::vector<Math::Point3>& positions, double tolerance)
        : m_tolerance(tolerance), m_cell(tolerance > 0.0 ? tolerance : 1.0) {
        for (const Math::Point3& p : positions)
            m_cells[CellOf(p)].push_back(p);
    }
    // With a tolerance of 0.5, x = 1.2 falls in cell 2 and x = 0.9 in cell 1. They are only 0.3
    // apart, so looking in the point's own cell alone would miss the match. Points more than one
    // cell away on an axis are further off than the tolerance.
    bool HasWithin(const Math::Point3& p) const {
        const Cell at = CellOf(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto found = m_cells.find({at[0] + dx, at[1] + dy, at[2] + dz});
                    if (found == m_cells.end())
                        continue;
                    // Sharing a neighbouring cell is not enough, since two such points can be
                    // almost two cell sizes apart on each axis. The true distance decides, and a
                    // distance equal to the tolerance counts as within.
                    for (const Math::Point3& q : found->second)
                        if (Math::Distance(p, q) <= m_tolerance)
                            return true;
                }
        return false;
    }

private:
    using Cell = std::array<long long, 3>;
    Cell CellOf(const Math::Point3& p) const {
        // floor keeps the cells equally wide on both sides of zero. The cast alone would truncate,
        // putting -0.4 and 0.4 both in cell 0.
        return {static_cast<long long>(std::floor(p.x / m_cell)),
                static_cast<long long>(std::floor(p.y / m_cell)),
                static_cast<long long>(std::floor(p.z / m_cell))};
    }
    double m_tolerance;
    double m_cell;
    std::map<Cell, std::vector<Math::Point3>> m_cells;
};

} // namespace

// The order matters: the collector must exist before Refresh reads the selection from it, and the
// undo mark is set before anything can be moved. The collector is held by tag and looked up at
// each use.
TransformPathBuilder::TransformPathBuilder(tag_t part, const std::vector<tag_t>& objects) : m_part(part) {
    OM::AdoptHostObject(this);
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
    m_mark = UNDO_set_mark(UNDO_invisible, "Transform Path");
    Refresh();
}

TransformPathBuilder::~TransformPathBuilder() {
    EndDrag();
    // A mark stands only while there are changes no commit kept.
    if (m_mark != 0) {
        // The undo needs the mark, so the mark is deleted only afterwards. After a commit with no
        // later drag m_mark is 0, and the committed positions stay.
        UNDO_undo_to_mark(m_mark);
        UNDO_delete_mark(m_mark);
    }
    for (tag_t owned : {m_collector, m_motion, m_network, m_list})
        DeleteIfLive(owned);
}

RouteObjectCollectorBuilder* TransformPathBuilder::GetPathSelection() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_collector));
}

void TransformPathBuilder::ClearObjects() {
    m_objects.clear();
    m_movedPoints.clear();
    m_stretched.clear();
}

// Rebuilds everything derived from the selection, in order of dependence: the object list, then
// the moved points that MovedSet yields from it, then the stretched segments, then the candidates.
// Call it after the selection or the extension setting changes, because the derived sets do not
// follow by themselves.
void TransformPathBuilder::Refresh() {
    ClearObjects();
    if (const RouteObjectCollectorBuilder* selection = GetPathSelection()) {
        // Duplicates are dropped through the set while the vector keeps the order of selection.
        // That order counts: RefreshCandidates takes the second characteristics source from the
        // first object of the list.
        std::set<tag_t> taken;
        for (tag_t object : selection->GetObjects()) {
            if (Transformable(object) && taken.insert(object).second)
                m_objects.push_back(object);
        }
    }
    for (tag_t object : MovedSet()) {
        if (Geom::Find<ROUTE_control_point>(object))
            m_movedPoints.insert(object);
        if (const host::SegmentData* data = SegmentOf(object)) {
            m_movedPoints.insert(data->ends[0]);
            m_movedPoints.insert(data->ends[1]);
        }
    }
    // A segment with one end moving and the other fixed changes its length or direction instead of
    // moving rigidly. With segments A-B, B-C and C-D and only B-C selected, B and C move, so A-B
    // and C-D are stretched. A segment with both ends among the moved points is not.
    for (tag_t point : m_movedPoints) {
        const auto at = host::routing().segmentsAt.find(point);
        if (at == host::routing().segmentsAt.end())
            continue;
        for (tag_t segment : at->second) {
            const host::SegmentData* data = SegmentOf(segment);
            if (data && (!m_movedPoints.count(data->ends[0]) || !m_movedPoints.count(data->ends[1])))
                m_stretched.insert(segment);
        }
    }
    RefreshCandidates();
}

// Only records the change. The object list stays as it was until Refresh reads the collector
// again.
void TransformPathBuilder::SelectionChanged(const std::vector<tag_t>& added,
                                            const std::vector<tag_t>& removed) {
    m_lastAdded = added;
    m_lastRemoved = removed;
}

// The motion is made on first request and again if its object has gone. DoCommit looks it up
// directly instead, so a commit without a manipulator creates none.
Modl::ModlMotion* TransformPathBuilder::GetTransform() {
    if (auto* motion = Geom::Find<Modl::ModlMotion>(m_motion))
        return motion;
    m_motion = Modl::CreateMotion()->Tag();
    return Geom::Find<Modl::ModlMotion>(m_motion);
}

// The builder owns the motion it holds, so a replaced one is deleted here and the last one in the
// destructor. Setting the same tag again must not delete it, hence the comparison.
void TransformPathBuilder::SetTransformTag(tag_t motion) {
    if (motion != m_motion)
        DeleteIfLive(m_motion);
    m_motion = motion;
}

// The objects a drag moves rigidly: the object list, and with extension segments on and the list
// one path, the segments at its two ends (the path's own excepted) with their far control points.
std::vector<tag_t> TransformPathBuilder::MovedSet() const {
    std::vector<tag_t> moved = m_objects;
    if (!m_extensionSegments)
        return moved;
    // Each segment toggles its two ends in the set, so a point met an even number of times drops
    // out. For A-B and B-C, B is inserted and then erased, leaving the ends A and C. A closed loop
    // leaves none and so gains no extension segments.
    std::set<tag_t> points, own;
    for (tag_t object : m_objects) {
        if (const host::SegmentData* data = SegmentOf(object)) {
            own.insert(object);
            for (tag_t end : data->ends) {
                if (!points.insert(end).second)
                    points.erase(end); // an inner control point joins two segments of the path
            }
        }
    }
    // Starting from the objects already listed prevents a double entry, for example when one
    // extension segment joins both ends of the path. An object listed twice could be transformed
    // twice.
    std::set<tag_t> taken(moved.begin(), moved.end());
    for (tag_t end : points) {
        const auto at = host::routing().segmentsAt.find(end);
        if (at == host::routing().segmentsAt.end())
            continue;
        for (tag_t segment : at->second) {
            if (!own.count(segment) && taken.insert(segment).second)
                moved.push_back(segment);
        }
    }
    return moved;
}

// Creates the network on first use and returns the same one until it is released. The answer can
// be NULL_TAG, which is why Drag tests the network before using it.
tag_t TransformPathBuilder::AskPositioningNetwork() {
    if (host::ScriptedEmpty("Routing::TransformPathBuilder::AskPositioningNetwork"))
        return NULL_TAG;
    if (!GetNetwork())
        m_network = (new COMPOS_network())->Tag();
    return m_network;
}

COMPOS_network* TransformPathBuilder::GetNetwork() const {
    return dynamic_cast<COMPOS_network*>(OM::ObjectOfTag(m_network));
}

void TransformPathBuilder::ReleasePositioningNetwork() {
    DeleteIfLive(m_network);
    m_network = NULL_TAG;
}

// Resets m_applied to identity, so the transforms given to Drag count from where the objects stand
// at this moment. The moved objects are also entered in the shared routing state as being dragged,
// until EndDrag takes them out.
void TransformPathBuilder::BeginDrag() {
    AskPositioningNetwork();
    m_dragging = true;
    m_applied = Math::Transform::Identity();
    for (tag_t object : MovedSet())
        host::routing().dragged.insert(object);
}

// Starts from the current positions of the points, so during a drag it must be given the remaining
// step and not the total transform, or the part already applied would count twice.
std::vector<Math::Point3> TransformPathBuilder::PositionsAfter(const Math::Transform& transform) const {
    std::vector<Math::Point3> positions;
    for (tag_t point : m_movedPoints)
        positions.push_back(transform.Apply(PositionOf(point)));
    return positions;
}

void TransformPathBuilder::Apply(const Math::Transform& transform) {
    const std::vector<tag_t> moved = MovedSet();
    if (!moved.empty())
        host::TransformObjects(moved, transform);
}

void TransformPathBuilder::Drag(const Math::Transform& transform) {
    // A drag is one of a begun drag only: the interface refuses it otherwise.
    if (!m_dragging)
        return;
    // The step from where the objects stand now to where the transform puts them.
    const Math::Transform step = transform.After(m_applied.Inverse());
    COMPOS_network* network = GetNetwork();
    const bool heldBack = host::ClashHoldsBack(PositionsAfter(step));
    // The flag is written on each drag, not just on a clash, so that it clears as soon as a step
    // is free again.
    if (network)
        network->SetHeldBack(heldBack);
    if (heldBack)
        return;
    // A commit deletes the mark and leaves 0, so the first step after it sets a new one. It must
    // precede Apply, or that step could not be taken back.
    if (m_mark == 0)
        m_mark = UNDO_set_mark(UNDO_invisible, "Transform Path");
    Apply(step);
    m_applied = transform;
    // An identity step moves nothing, so the network is not told of a change.
    if (network && !(step == Math::Transform::Identity()))
        network->SetChanged();
}

// Leaves the objects where the drag put them; only the destructor takes uncommitted movement back.
// Calling it with no drag under way is allowed, as both the destructor and DoCommit do.
void TransformPathBuilder::EndDrag() {
    m_dragging = false;
    for (tag_t object : MovedSet())
        host::routing().dragged.erase(object);
}

// Besides ending the drag, it forgets the applied transform and the held back flag, both of which
// belong to the selection that was being dragged.
void TransformPathBuilder::ResetDragForSelection() {
    EndDrag();
    m_applied = Math::Transform::Identity();
    if (COMPOS_network* network = GetNetwork())
        network->SetHeldBack(false);
}

// The outputs are cleared before any test, so a caller gets zero and null whenever there is
// nothing to show. Bodies are made for the segments of the list only, and only for a copy with
// preview on and a transform other than identity, since an identity copy would lie on its
// original.
void TransformPathBuilder::PreviewBody(int* count, tag_t** bodies) {
    if (count)
        *count = 0;
    if (bodies)
        *bodies = nullptr;
    if (!count || !bodies || !m_preview || !IsCopy() || m_copyTransform == Math::Transform::Identity())
        return;
    std::vector<tag_t> made;
    for (tag_t object : m_objects) {
        if (SegmentOf(object))
            made.push_back(Geom::Adopt(new Geom::PreviewBody(
                                           m_part, object, Geom::PreviewBody::Shape{"CIRCULAR", 1, 1}, false))
                               ->Tag());
    }
    *count = static_cast<int>(made.size());
    *bodies = host::HostTagArray(made);
}

// Finds the segments of the part that have an end within the length tolerance of a moved point. A
// move is tested where the points stand now, because Drag has already shifted them; a copy is
// tested where its first repetition would land, because the originals stay.
void TransformPathBuilder::RefreshCandidates() {
    m_candidates.clear();
    const Math::Transform at = IsCopy() ? m_copyTransform : Math::Transform::Identity();
    const PositionGrid positions(PositionsAfter(at), host::routing().lengthTolerance);
    const std::set<tag_t> listed(m_objects.begin(), m_objects.end());
    for (tag_t segment : host::PartSegments(m_part)) {
        // Listed and stretched segments have ends at the moved points themselves, so in a move
        // they would always be found as collisions with their own path.
        if (listed.count(segment) || m_stretched.count(segment))
            continue;
        const host::SegmentData* data = SegmentOf(segment);
        for (tag_t end : data->ends) {
            if (positions.HasWithin(PositionOf(end)))
                m_candidates.insert(segment);
        }
    }
    // A collision object that is still a candidate is kept across refreshes. Otherwise the
    // candidate with the lowest tag takes its place, or NULL_TAG if there is none.
    if (!m_candidates.count(m_collision))
        m_collision = m_candidates.empty() ? NULL_TAG : *m_candidates.begin();
    const auto& charx = host::stock().objectCharacteristics;
    const auto first = charx.find(m_collision);
    // The first source is the collision object's characteristics and the second those of the first
    // listed object. They are copies taken now, so later changes in the stock state show only
    // after another refresh.
    m_firstSource = first == charx.end() ? CharxMap{} : first->second;
    const auto second = m_objects.empty() ? charx.end() : charx.find(m_objects.front());
    m_secondSource = second == charx.end() ? CharxMap{} : second->second;
}

// The candidates are recomputed first, because points may have moved since the last Refresh. If
// the tag given is no set, the refresh still happens and nothing is inserted.
void TransformPathBuilder::CollectCollisionCandidates(tag_t set) {
    host::ScriptedRaise("Routing::TransformPathBuilder::CollectCollisionCandidates");
    RefreshCandidates();
    if (auto* s = dynamic_cast<OM::Set*>(OM::ObjectOfTag(set))) {
        for (tag_t candidate : m_candidates)
            s->Insert(candidate);
    }
}

// Takes over the list given: the previous one is deleted unless it is the same object, and a null
// list just drops it.
void TransformPathBuilder::SetCharacteristicList(CharacteristicList* list) {
    const tag_t given = list ? list->Tag() : NULL_TAG;
    if (given != m_list)
        DeleteIfLive(m_list);
    m_list = given;
}

CharacteristicList* TransformPathBuilder::GetCharacteristicList() const {
    return dynamic_cast<CharacteristicList*>(OM::ObjectOfTag(m_list));
}

// Answers a frame for the given objects: the origin is the position of the control point with the
// lowest tag, or the first component's origin if there are no points. The axes follow the segment
// with the lowest tag, and without a segment they stay identity. It returns 1, with default
// outputs, when no object gives a position. Either output may be null.
int TransformPathBuilder::AskDefaultOrientation(const std::set<tag_t>& objects, Math::Point3* origin,
                                                Math::Matrix3* orientation) const {
    if (origin)
        *origin = Math::Point3{};
    if (orientation)
        *orientation = Math::Matrix3::Identity();
    std::vector<tag_t> points;
    tag_t firstSegment = NULL_TAG;
    std::optional<Math::Point3> componentOrigin;
    for (tag_t object : objects) {
        if (Geom::Find<ROUTE_control_point>(object))
            points.push_back(object);
        if (const host::SegmentData* data = SegmentOf(object)) {
            points.push_back(data->ends[0]);
            if (firstSegment == NULL_TAG)
                firstSegment = object;
        }
        if (const auto* c = Geom::Find<Assy::PartOccurrence>(object); c && !componentOrigin)
            componentOrigin = Math::AsPoint(c->AbsolutePlacement().translation);
    }
    if (points.empty() && !componentOrigin)
        return 1;
    const Math::Point3 at =
        points.empty() ? *componentOrigin : PositionOf(*std::min_element(points.begin(), points.end()));
    if (origin)
        *origin = at;
    if (firstSegment != NULL_TAG && orientation) {
        const host::SegmentData* data = SegmentOf(firstSegment);
        const Math::Vector3 x = Math::Unit(PositionOf(data->ends[1]) - PositionOf(data->ends[0]));
        // The cross product needs an up direction that is not parallel to x, so an almost vertical
        // segment uses the Y axis. For x = (1,0,0), up is Z, y becomes (0,1,0) and z (0,0,1). For
        // x = (0,0,1), up is Y, y becomes (1,0,0) and z (0,1,0).
        const Math::Vector3 up =
            std::fabs(x.z) > 1.0 - 1e-9 ? Math::Vector3{0, 1, 0} : Math::Vector3{0, 0, 1};
        const Math::Vector3 y = Math::Unit(Math::Cross(up, x));
        *orientation = Math::Matrix3::FromRows(x, y, Math::Cross(x, y));
    }
    return 0;
}

void TransformPathBuilder::DetermineDynamicTransform(const Math::Point3& baseOrigin,
                                                     const Math::Matrix3& baseOrientation,
                                                     const Math::Point3& origin,
                                                     const Math::Matrix3& orientation,
                                                     double transform[16]) const {
    // A frame's rows are its axes: local v lies at rowsᵀ v + origin. The motion takes the base
    // frame's local coordinates onto the same coordinates of the given frame.
    Math::Transform t;
    // The rotation must come first, since the translation is what remains after the base origin
    // has been rotated. With base origin (1,0,0), identity base axes and a target at zero turned
    // 90 degrees about z, the base origin rotates to (0,1,0), so the translation is (0,-1,0).
    t.rotation = orientation.Transposed() * baseOrientation;
    t.translation = Math::AsVector(origin) - t.rotation * Math::AsVector(baseOrigin);
    Geom::TransformToMatrix4(t, transform);
}

// Set 0 holds the moved or original objects and set n the nth copy of the last successful commit.
// An index out of range gives an empty vector.
std::vector<tag_t> TransformPathBuilder::GetResultSet(int index) const {
    if (index < 0 || index >= GetResultSetCount())
        return {};
    return m_results[static_cast<std::size_t>(index)];
}

// Every name other than the path selection, null included, is answered with the builder itself.
JAX_BUILDER* TransformPathBuilder::AskSubBuilder(const char* attribute) {
    if (Named(attribute, "m_pathSelection"))
        return GetPathSelection();
    return this;
}

// The table is built from the members on each call, so it holds their current values. A null value
// pointer is allowed and merely asks whether the name is known.
bool TransformPathBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::map<std::string, UI::FW::PropertyValue> values = {
        {"moveOrCopyOption", m_copyOption},
        {"numberOfCopies", m_numberOfCopies},
        {"checkForDuplicates", m_checkForDuplicates},
        {"acrossAssemblies", m_acrossAssemblies},
        {"moveWithExtensionSegments", m_moveWithExtensionSegments},
        {"copyConnectedParts", m_copyConnectedPartsChosen},
        {"copyAttr", m_copyAttr}};
    const auto found = values.find(name ? name : "");
    if (found == values.end())
        return false;
    if (value)
        *value = found->second;
    return true;
}

// The value's type must fit the name: a bool given for "numberOfCopies" is refused with false, and
// nothing changes. Integers and flags need separate loops because their member pointers differ in
// type. The two flags for extension segments and connected parts store the bound choice only;
// MovedSet and DoCommit read m_extensionSegments and m_copyConnectedParts.
bool TransformPathBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        for (auto [bound, member] : {std::pair{"moveOrCopyOption", &TransformPathBuilder::m_copyOption},
                                     std::pair{"numberOfCopies", &TransformPathBuilder::m_numberOfCopies},
                                     std::pair{"copyAttr", &TransformPathBuilder::m_copyAttr}}) {
            if (Named(name, bound)) {
                this->*member = *number;
                return true;
            }
        }
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        for (auto [bound, member] :
             {std::pair{"checkForDuplicates", &TransformPathBuilder::m_checkForDuplicates},
              std::pair{"acrossAssemblies", &TransformPathBuilder::m_acrossAssemblies},
              std::pair{"moveWithExtensionSegments", &TransformPathBuilder::m_moveWithExtensionSegments},
              std::pair{"copyConnectedParts", &TransformPathBuilder::m_copyConnectedPartsChosen}}) {
            if (Named(name, bound)) {
                this->*member = *flag;
                return true;
            }
        }
    }
    return false;
}

int TransformPathBuilder::Validate() const { return m_objects.empty() ? 1 : 0; }

// Settles a move, or creates the copies, and stores the result sets. The result tag stays NULL_TAG
// even on success; the objects are fetched through GetResultSet. A failure returns before the
// results, the drag or the undo mark are touched.
int TransformPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int missing = Validate())
        return missing;
    std::vector<std::vector<tag_t>> results = {MovedSet()};
    if (IsCopy()) {
        std::vector<tag_t> copied = m_objects;
        if (m_copyConnectedParts) {
            for (tag_t point : m_movedPoints) {
                const auto at = host::routing().portsAt.find(point);
                if (at == host::routing().portsAt.end())
                    continue;
                for (tag_t port : at->second) {
                    const auto* p = Geom::Find<ROUTE_port>(port);
                    const tag_t owner = p && p->Owner() ? p->Owner()->Tag() : NULL_TAG;
                    // A part with ports on two moved points is met twice, and one that was
                    // selected is already in the list. The search keeps each to one copy.
                    if (Geom::Find<Assy::PartOccurrence>(OCC_ask_part_occurrence(owner)) &&
                        std::find(copied.begin(), copied.end(), OCC_ask_part_occurrence(owner)) ==
                            copied.end())
                        copied.push_back(OCC_ask_part_occurrence(owner));
                }
            }
        }
        // Copies of segments are made as lines, so a segment of another shape stops the commit.
        // The whole list is checked before the first object is created, so that no half of a copy
        // is left behind.
        for (tag_t object : copied) {
            if (SegmentOf(object) && !Geom::Find<Geom::Line>(object))
                return Geom::BadObjectCode;
        }
        Math::Transform by = Math::Transform::Identity();
        // The transform accumulates: with 100 along x and three copies they land at 100, 200 and
        // 300. A count of zero or less makes none and leaves only set 0.
        for (int copy = 1; copy <= m_numberOfCopies; ++copy) {
            by = m_copyTransform.After(by);
            // The map belongs to one copy, so segments that share a control point share its copy
            // too. A-B and B-C yield three new points, not four, and the copied path stays
            // connected.
            std::map<tag_t, tag_t> points;
            const auto pointCopy = [&](tag_t point) {
                auto [it, made] = points.emplace(point, NULL_TAG);
                if (made)
                    it->second = host::CreateControlPoint(m_part, by.Apply(PositionOf(point)))->Tag();
                return it->second;
            };
            std::vector<tag_t> made;
            for (tag_t object : copied) {
                if (Geom::Find<ROUTE_control_point>(object))
                    made.push_back(pointCopy(object));
                else if (const host::SegmentData* data = SegmentOf(object)) {
                    const tag_t from = pointCopy(data->ends[0]), to = pointCopy(data->ends[1]);
                    made.push_back(host::CreateLineSegment(m_part, from, to)->Tag());
                } else if (const auto* c = Geom::Find<Assy::PartOccurrence>(object)) {
                    made.push_back(
                        host::CreateComponent(c->ComponentPart(), c->Parent(), by.After(c->Placement()))
                            ->Tag());
                }
            }
            // Points created only as segment ends are added to the set as well. Those that were
            // selected themselves are already in it.
            for (const auto& [original, copyOf] : points) {
                if (std::find(made.begin(), made.end(), copyOf) == made.end())
                    made.push_back(copyOf);
            }
            results.push_back(made);
        }
    }
    if (!m_copied.empty()) {
        for (const auto& set : results) {
            for (tag_t object : set) {
                if (!SegmentOf(object))
                    continue;
                // The entry is remembered before it is overwritten, so what is kept is the old
                // state. Set 0 is included, so the originals of a copy receive the characteristics
                // too.
                host::RememberEntry(host::stock().objectCharacteristics, object);
                for (const auto& [name, value] : m_copied)
                    host::stock().objectCharacteristics[object][name] = value;
            }
        }
    }
    m_results = std::move(results);
    EndDrag();
    // A committed move is where the motion starts again: the manipulator stays where it stands
    // and a later drag carries the objects on from the committed position.
    if (auto* motion = Geom::Find<Modl::ModlMotion>(m_motion); motion && !IsCopy()) {
        // The base frame is computed from the motion's transform and delta rotation, so resetting
        // the transform has to come last. With the base at zero and a move of 10 along x, the base
        // ends at 10 and the transform at identity.
        const Math::Transform& moved = motion->AskTransform();
        motion->SetBaseOrigin(moved.Apply(motion->AskBaseOrigin()));
        motion->SetBaseOrientation(motion->AskBaseOrientation() * motion->AskDeltaRotation());
        motion->SetTransform(Math::Transform::Identity());
    }
    host::EndUpdate();
    // The commit settles the positions: the changes stay with the marks before, and only a later
    // drag is changed again (and taken back when the builder goes uncommitted after it).
    if (m_mark != 0)
        UNDO_delete_mark(m_mark);
    m_mark = 0;
    if (COMPOS_network* network = GetNetwork())
        network->Settle();
    return 0;
}

// --- "Routing.TransformPathBuilder" ------------------------------------------------------------

namespace {

// A null builder becomes NULL_TAG, so the arguments can be put together before the call itself
// refuses the null.
JAM::Value Builder(const TransformPathBuilder* b) { return TagValue{b ? b->Tag() : NULL_TAG}; }

// A journalled transform: the builder, the translation and the rotation's three rows.
std::vector<JAM::Value> TransformArguments(const TransformPathBuilder* b, const Math::Vector3& t,
                                           const Math::Matrix3& r) {
    return {Builder(b), t, r.rows[0], r.rows[1], r.rows[2]};
}

// A null pointer or a count below one gives an empty vector, so the arguments can be journalled
// before SelectionChanged has checked them.
std::vector<tag_t> Tags(int count, const tag_t* tags) {
    return tags && count > 0 ? std::vector<tag_t>(tags, tags + count) : std::vector<tag_t>{};
}

} // namespace

int TransformPathBuilderInterface::BeginDrag(TransformPathBuilder* builder) {
    return Invoke("BeginDrag", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->BeginDrag();
        return 0;
    });
}

int TransformPathBuilderInterface::Drag(TransformPathBuilder* builder, const Math::Vector3& translation,
                                        const Math::Matrix3& rotation) {
    return Invoke("Drag", TransformArguments(builder, translation, rotation), [&] {
        // The builder would silently ignore a drag that was not begun; here the caller gets 1
        // instead.
        if (!builder || !builder->IsDragging())
            return 1;
        builder->Drag(Math::Transform{rotation, translation});
        return 0;
    });
}

int TransformPathBuilderInterface::EndDrag(TransformPathBuilder* builder) {
    return Invoke("EndDrag", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->EndDrag();
        return 0;
    });
}

int TransformPathBuilderInterface::ResetDragForSelection(TransformPathBuilder* builder) {
    return Invoke("ResetDragForSelection", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->ResetDragForSelection();
        return 0;
    });
}

int TransformPathBuilderInterface::SetCopyTransform(TransformPathBuilder* builder,
                                                    const Math::Vector3& translation,
                                                    const Math::Matrix3& rotation) {
    return Invoke("SetCopyTransform", TransformArguments(builder, translation, rotation), [&] {
        if (!builder)
            return 1;
        builder->SetCopyTransform(Math::Transform{rotation, translation});
        return 0;
    });
}

int TransformPathBuilderInterface::GetResultSet(TransformPathBuilder* builder, int index, int* count,
                                                tag_t** objects) {
    return Invoke("GetResultSet", {Builder(builder), static_cast<long long>(index)}, [&] {
        if (count)
            *count = 0;
        if (objects)
            *objects = nullptr;
        // The index is tested here although the builder tests it as well, because the builder
        // answers a bad index with an empty vector, which a caller could not tell from an empty
        // set.
        if (!builder || !count || !objects || index < 0 || index >= builder->GetResultSetCount())
            return 1;
        const std::vector<tag_t> set = builder->GetResultSet(index);
        Result(set);
        return host::answerArray(set, count, objects);
    });
}

int TransformPathBuilderInterface::ExtensionSegmentsOn(TransformPathBuilder* builder) {
    return Invoke("ExtensionSegmentsOn", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->SetExtensionSegments(true);
        return 0;
    });
}

int TransformPathBuilderInterface::ExtensionSegmentsOff(TransformPathBuilder* builder) {
    return Invoke("ExtensionSegmentsOff", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->SetExtensionSegments(false);
        return 0;
    });
}

int TransformPathBuilderInterface::AskState(TransformPathBuilder* builder, int* state) {
    return Invoke("AskState", {Builder(builder)}, [&] {
        if (!builder || !state)
            return 1;
        *state = builder->GetState();
        Result(static_cast<long long>(*state));
        return 0;
    });
}

int TransformPathBuilderInterface::AskObjectCount(TransformPathBuilder* builder, int* count) {
    return Invoke("AskObjectCount", {Builder(builder)}, [&] {
        if (!builder || !count)
            return 1;
        *count = static_cast<int>(builder->GetObjectList().size());
        Result(static_cast<long long>(*count));
        return 0;
    });
}

int TransformPathBuilderInterface::CopyConnectedPartsOff(TransformPathBuilder* builder) {
    return Invoke("CopyConnectedPartsOff", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->SetCopyConnectedParts(false);
        return 0;
    });
}

int TransformPathBuilderInterface::CopyConnectedPartsOn(TransformPathBuilder* builder) {
    return Invoke("CopyConnectedPartsOn", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->SetCopyConnectedParts(true);
        return 0;
    });
}

int TransformPathBuilderInterface::SelectionChanged(TransformPathBuilder* builder, int addedCount,
                                                    const tag_t* added, int removedCount,
                                                    const tag_t* removed) {
    const std::vector<tag_t> in = Tags(addedCount, added), out = Tags(removedCount, removed);
    return Invoke(
        "SelectionChanged",
        {Builder(builder), static_cast<long long>(addedCount), in, static_cast<long long>(removedCount), out},
        [&] {
            // A zero count may come with a null array, but a positive count may not. A refused
            // call leaves the last recorded change as it was.
            if (!builder || addedCount < 0 || removedCount < 0 || (addedCount > 0 && !added) ||
                (removedCount > 0 && !removed))
                return 1;
            builder->SelectionChanged(in, out);
            return 0;
        });
}

int TransformPathBuilderInterface::Refresh(TransformPathBuilder* builder) {
    return Invoke("Refresh", {Builder(builder)}, [&] {
        if (!builder)
            return 1;
        builder->Refresh();
        return 0;
    });
}

int TransformPathBuilderInterface::SetCollisionObject(TransformPathBuilder* builder, tag_t object) {
    return Invoke("SetCollisionObject", {Builder(builder), TagValue{object}}, [&] {
        if (!builder)
            return 1;
        // NULL_TAG is accepted as no collision object, and any other tag must belong to a live
        // object. Whether it is among the candidates is not tested here, and the next refresh
        // replaces a collision object that is not.
        if (object != NULL_TAG && !OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
        builder->SetCollisionObject(object);
        return 0;
    });
}

int TransformPathBuilderInterface::SetCharacteristicList(TransformPathBuilder* builder,
                                                         CharacteristicList* list) {
    return Invoke("SetCharacteristicList", {Builder(builder), TagValue{list ? list->Tag() : NULL_TAG}}, [&] {
        if (!builder)
            return 1;
        builder->SetCharacteristicList(list);
        return 0;
    });
}

namespace {
// Constructed during static initialisation, which ties the interface name to the function that
// creates it; no other code here refers to the object.
JAM::InterfaceRegistration transformPathBuilderInterface("Routing.TransformPathBuilder",
                                                         [] { return new TransformPathBuilderInterface(); });
} // namespace

} // namespace Velt::Routing

extern "C" {
// An occurrence is answered with its own tag and a tag of any other kind with NULL_TAG. Only the
// kind of object is checked.
tag_t ROUTE_ask_part_occ_in_displayed_part(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_part_occ_in_displayed_part"))
        return NULL_TAG;
    return Velt::Geom::Find<Velt::Assy::PartOccurrence>(partOccurrence) ? partOccurrence : NULL_TAG;
}
}
