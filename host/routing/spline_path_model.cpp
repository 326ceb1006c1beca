// The model state of committed spline paths, the constraint solver's spline and positioning
// constraints, and the path queries of SplineConstraints.hpp.
#include "base/ScriptedFailures.hpp"
#include "geom/Curve.hpp"
#include "om/OMState.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/SplinePathState.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace Velt::host {

// One state object serves every caller, built on the first call. The functions that look up,
// record and forget paths all work on its paths map, so a change made through one is seen by the
// others at once.
SplinePathState& splinePaths() {
    static SplinePathState state;
    return state;
}

// Returns a pointer into the map itself, not a copy, or null when the spline has no record. Don't
// hold it across ForgetSplinePath for the same tag, which destroys the record.
const SplinePathRecord* FindSplinePath(tag_t spline) {
    const auto& paths = splinePaths().paths;
    const auto found = paths.find(spline);
    return found == paths.end() ? nullptr : &found->second;
}

void RecordSplinePath(tag_t spline, SplinePathRecord record) {
    auto& paths = splinePaths().paths;
    // Must come before the assignment: afterwards the map no longer shows the earlier record, or
    // that there was none.
    RememberEntry(paths, spline);
    paths.insert_or_assign(spline, std::move(record));
}

void ForgetSplinePath(tag_t spline) {
    auto& paths = splinePaths().paths;
    // Again ahead of the change, while the record is still in the map. Erasing a tag that has no
    // record does nothing.
    RememberEntry(paths, spline);
    paths.erase(spline);
}

} // namespace Velt::host

namespace Velt::Routing {

namespace {
// Gives null both when the tag resolves to no object and when the object is of another type, so
// callers need a single check.
template <class T> T* findByTag(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// The positioning constraints that exist, by constrained object. A constraint an undoable edit
// ended is only out of the tag table, and stays listed until it is destroyed.
std::map<tag_t, std::set<const PositioningConstraint*>>& constraintsByObject() {
    // The pointers don't own the constraints. The constructor adds each one and the destructor
    // takes it out, which keeps dangling pointers from being listed.
    static std::map<tag_t, std::set<const PositioningConstraint*>> index;
    return index;
}

// The live constraints on the object, in tag order.
std::vector<tag_t> constraintsOn(tag_t object) {
    std::vector<tag_t> found;
    const auto& index = constraintsByObject();
    if (const auto listed = index.find(object); listed != index.end()) {
        for (const PositioningConstraint* constraint : listed->second) {
            // An ended constraint is still listed, but its tag no longer resolves to it. Comparing
            // the pointers leaves it out, even if the tag were to resolve to something else.
            if (OM::ObjectOfTag(constraint->Tag()) == constraint)
                found.push_back(constraint->Tag());
        }
    }
    // The set is ordered by pointer, which can differ from run to run, so the tags are sorted to
    // give a stable order.
    std::sort(found.begin(), found.end());
    return found;
}

// The count and SM_alloc array of a list of tags.
void handOut(const std::vector<tag_t>& tags, int* count, tag_t** array) {
    // Either output may be null and is then skipped; without an array pointer no array is made.
    if (count)
        *count = static_cast<int>(tags.size());
    if (array)
        *array = host::HostTagArray(tags);
}
} // namespace

PositioningConstraint::PositioningConstraint(tag_t constrained, tag_t object, int type)
    : m_constrained(constrained), m_object(object), m_type(type) {
    // The destructor looks the entry up under the same m_constrained, so that value must not
    // change while the constraint exists.
    constraintsByObject()[m_constrained].insert(this);
}

PositioningConstraint::~PositioningConstraint() {
    auto& index = constraintsByObject();
    if (const auto listed = index.find(m_constrained); listed != index.end()) {
        listed->second.erase(this);
        // Dropping the emptied set keeps objects without constraints out of the index.
        if (listed->second.empty())
            index.erase(listed);
    }
}

int QTRSpline::Method() const { return m_builder->Method(); }
int QTRSpline::ShapeType() const { return m_builder->ShapeConstraint().type; }

int ROUTE_GetSplineShapeType(tag_t spline) {
    if (host::ScriptedEmpty("Routing::ROUTE_GetSplineShapeType"))
        return SplineShapeConstraint::None;
    const auto* qtr = findByTag<QTRSpline>(spline);
    // -1 means the tag is not a QTRSpline, which differs from the None given for a scripted empty
    // result.
    return qtr ? qtr->ShapeType() : -1;
}

tag_t ROUTE_GetExtensionObjForPoint(tag_t point) {
    // A null tag is turned away before the scan, where it could match an extension whose own point
    // is null.
    if (host::ScriptedEmpty("Routing::ROUTE_GetExtensionObjForPoint") || point == NULL_TAG)
        return NULL_TAG;
    // Walks the live objects one by one and stops at the first match, so the cost grows with their
    // number.
    for (OM::Object* live : OM::LiveObjects()) {
        if (const auto* extension = dynamic_cast<const SplinePathExtension*>(live);
            extension && extension->Point() == point)
            return extension->Tag();
    }
    return NULL_TAG;
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

int ROUTE_qtr3_get_spline_type(tag_t spline, int* type) {
    if (auto s = host::ScriptedStatus("ROUTE_qtr3_get_spline_type"))
        return *s;
    const auto* qtr = Routing::findByTag<Routing::QTRSpline>(spline);
    if (!qtr)
        return Geom::BadObjectCode;
    if (type)
        *type = qtr->Method();
    return 0;
}

int ROUTE_qtr3_get_all_constraints(tag_t object, int* count, tag_t** constraints) {
    if (auto s = host::ScriptedStatus("ROUTE_qtr3_get_all_constraints"))
        return *s;
    // Only the null tag is an error here. An object with no live constraints gives status 0 and a
    // count of 0.
    if (object == NULL_TAG)
        return Geom::BadObjectCode;
    Routing::handOut(Routing::constraintsOn(object), count, constraints);
    return 0;
}

int ROUTE_qtr3_get_object_constrainted_ports(tag_t object, int* count, tag_t** ports) {
    if (auto s = host::ScriptedStatus("ROUTE_qtr3_get_object_constrainted_ports"))
        return *s;
    if (object == NULL_TAG)
        return Geom::BadObjectCode;
    std::vector<tag_t> found;
    // Keeps only tags that resolve to a ROUTE_port, each once, in the order first found. If a
    // constraint gives port 7 and portsAt lists 7 and 9, the result is 7, 9.
    const auto add = [&](tag_t port) {
        if (Geom::Find<ROUTE_port>(port) && std::find(found.begin(), found.end(), port) == found.end())
            found.push_back(port);
    };
    // The result of Find is used unchecked, relying on constraintsOn to return only tags that
    // still resolve to their constraint.
    for (tag_t constraint : Routing::constraintsOn(object))
        add(Geom::Find<Routing::PositioningConstraint>(constraint)->Object());
    if (const auto* point = Geom::Find<Geom::Point>(object))
        add(point->DefiningObject());
    if (const auto* cp = Geom::Find<ROUTE_control_point>(object)) {
        add(cp->GetDefiningObject());
        // Looked up with find, so asking about a control point that has no ports adds no entry to
        // the shared routing state.
        if (const auto at = host::routing().portsAt.find(object); at != host::routing().portsAt.end()) {
            for (tag_t port : at->second)
                add(port);
        }
    }
    Routing::handOut(found, count, ports);
    return 0;
}

int ZKPOS_constraint_ask_type(tag_t constraint, int* type) {
    if (auto s = host::ScriptedStatus("ZKPOS_constraint_ask_type"))
        return *s;
    const auto* held = Geom::Find<Routing::PositioningConstraint>(constraint);
    if (!held)
        return Geom::BadObjectCode;
    if (type)
        *type = held->Type();
    return 0;
}

bool ROUTE_reverse_add_dir(tag_t segment, const Math::Point3* point, const Math::Vector3* direction) {
    if (host::ScriptedEmpty("ROUTE_reverse_add_dir"))
        return false;
    const auto* curve = Geom::Find<Geom::Curve>(segment);
    // The curve must also be registered as a routing segment; any other curve gives false, the
    // same answer as "not reversed".
    if (!curve || !point || !direction || !host::routing().segments.count(segment))
        return false;
    const Math::Vector3 travel = curve->DerivativeAt(curve->ClosestParameter(*point));
    // Only the sign counts, so neither vector needs unit length. Travel (1,0,0) with direction
    // (-2,0,0) gives -2 and true; a perpendicular direction gives 0 and false.
    return Math::Dot(travel, *direction) < 0.0;
}

bool DIRR_is_on_curve(tag_t direction) {
    if (host::ScriptedEmpty("DIRR_is_on_curve"))
        return false;
    const auto* given = Geom::Find<Geom::Direction>(direction);
    // Only the first of the direction's defining objects is tested; a curve in another position
    // does not count.
    return given && Geom::Find<Geom::Curve>(given->DefinedBy().first) != nullptr;
}
}

int OM_ask_referencing_top_objects(tag_t object, int classId, int* count, tag_t** objects) {
    if (auto s = host::ScriptedStatus("OM_ask_referencing_top_objects"))
        return *s;
    // Both outputs are required here, although handOut itself would accept nulls.
    if (!count || !objects)
        return 1;
    Routing::handOut(host::ReferencingTopObjects(object, classId), count, objects);
    return 0;
}
