/*
 * Keeps the routing model in one process-wide state of tag-keyed indices and holds them in step
 * with the objects as these are created, moved and deleted. Edits note the old value for undo
 * before writing the new one, then call Touch. DeleteModelObject is the common way out: it unhooks
 * an object according to its kind and calls itself for what depended on it. Moves are first
 * planned in a Motion and then applied in one go. The C functions near the end answer queries from
 * the same indices, after asking the scripted checks whether to answer at all.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/ControlPointState.hpp"
#include "routing/Corners.hpp"
#include "routing/OverstockState.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplinePathState.hpp"
#include "routing/StockState.hpp"
#include "selection/Selection.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>

namespace Velt::host {

// The state is built on the first call, so initializers of globals in other files can already use
// it.
RoutingState& routing() {
    static RoutingState state;
    return state;
}

namespace {
// The assembly's edits keep the routing model's indices and the search's adjacency right.
const bool g_assemblyHooksInstalled = (SetAssemblyHooks({&Touch, &DeleteModelObject}), true);
} // namespace

// The version comes from a counter that grows on each call and is not wound back: if an edit took
// it to 7, undoing that edit gives 8, not 6 again. A cache can therefore compare versions for
// equality.
void Touch() {
    static unsigned long long generation = 0;
    routing().version = ++generation;
    // Undo is a change as well: the adjacency built since must not be taken for the old one.
    if (Recording())
        Record([] { Touch(); });
}

namespace {

template <class T> T* find(tag_t tag) { return Geom::Find<T>(tag); }

void erase(std::vector<tag_t>& list, tag_t tag) { std::erase(list, tag); }

// Takes the tag out of one list of an index, recorded.
template <class Index> void eraseFrom(Index& index, tag_t key, tag_t tag) {
    // A missing key or a tag that is not listed returns before RememberEntry, so no undo entry is
    // made for a change that does not happen. A list that becomes empty stays under its key; a
    // caller that wants the key gone must call forget.
    auto found = index.find(key);
    if (found == index.end() ||
        std::find(found->second.begin(), found->second.end(), tag) == found->second.end())
        return;
    RememberEntry(index, key);
    erase(found->second, tag);
}

// Does not look for duplicates. The list is created if the key is new, and RememberEntry runs
// before that, while the index is still as it was.
template <class Index> void appendTo(Index& index, tag_t key, tag_t tag) {
    RememberEntry(index, key);
    index[key].push_back(tag);
}

// Removes a key of a map or set of an index, recorded.
template <class Index> void forget(Index& index, tag_t key) {
    // An absent key is a quiet no-op. The delete functions rely on this when they forget a tag in
    // indices that may hold nothing for it.
    if (index.count(key) == 0)
        return;
    RememberEntry(index, key);
    index.erase(key);
}

template <class Index, class Value> void assign(Index& index, tag_t key, const Value& value) {
    RememberEntry(index, key);
    index.insert_or_assign(key, value);
}

void removeObject(tag_t tag) { RemoveObject(OM::ObjectOfTag(tag)); }

// Returns the pointer it was given, so that a new object can be registered, recorded and used in
// one expression.
template <class T> T* adopt(T* object) {
    Geom::Adopt(object);
    RecordCreated(object);
    return object;
}

// Raises instead of returning null, so callers use the result unchecked. MakeSegment and
// ConnectPort call it for the check alone.
ROUTE_control_point* controlPoint(tag_t tag) {
    auto* cp = find<ROUTE_control_point>(tag);
    if (!cp)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a route control point", tag);
    return cp;
}

// Null means the tag is not a segment. The pointer leads into the map and dies with its entry, so
// look it up again after a call that may delete objects.
SegmentData* segmentData(tag_t tag) {
    auto found = routing().segments.find(tag);
    return found == routing().segments.end() ? nullptr : &found->second;
}

// An occurrence of an object the routing model knows stands for its prototype in the queries
// that do not depend on where the occurrence is.
tag_t prototypeOf(tag_t tag) {
    // A port or control point made by CreateOccurrence is an object in its own right, not an
    // ObjectOccurrence, so it comes back unchanged.
    if (find<Assy::ObjectOccurrence>(tag))
        return OCC_ask_prototype_of_occ(tag);
    return tag;
}

// Takes away what hangs on the segment (radial geometry, riders, corners) before unlisting the
// segment itself and taking its stocks off it. The curve object is left for DeleteModelObject to
// remove. The segment's entry goes last because its ends and stocks are read until then.
void deleteSegment(tag_t tag) {
    auto& s = routing();
    if (auto radial = s.radialGeometry.find(tag); radial != s.radialGeometry.end()) {
        for (tag_t element : radial->second)
            forget(s.radialOwner, element);
        forget(s.radialGeometry, tag);
    }
    if (auto riding = s.riders.find(tag); riding != s.riders.end()) {
        // The list is copied and its key forgotten before the riders go: each rider's own deletion
        // would otherwise edit the list being walked. It then finds no list under this segment and
        // leaves the index alone.
        const std::vector<tag_t> riders = riding->second;
        forget(s.riders, tag);
        for (tag_t rider : riders)
            DeleteModelObject(rider);
    }
    // Looked up only now, since deleting the riders re-enters the delete code.
    SegmentData* data = segmentData(tag);
    if (!data)
        return;
    if (data->segmentCorner != NULL_TAG) {
        DeleteModelObject(data->segmentCorner);
        // Deleting the corner can change the routing state, so the earlier pointer is not trusted
        // to have survived.
        data = segmentData(tag);
    }
    // A discontinuity between this segment and another goes with it.
    const tag_t ends[2] = {data->ends[0], data->ends[1]};
    for (tag_t end : ends) {
        auto disc = s.discontinuitiesAt.find(end);
        if (disc == s.discontinuitiesAt.end())
            continue;
        // Copied because deleting a corner can change the list held in the index.
        const std::vector<tag_t> corners = disc->second;
        for (tag_t c : corners) {
            const auto* held = find<Routing::MultiSegmentCorner>(c);
            if (held &&
                std::find(held->Segments().begin(), held->Segments().end(), tag) != held->Segments().end())
                DeleteModelObject(c);
        }
        data = segmentData(tag);
    }
    // A rider leaves the list of the segment it follows, and the key goes with the last rider.
    // When the followed segment is itself being deleted, its key is already gone and both steps do
    // nothing.
    if (data->Rides()) {
        eraseFrom(s.riders, data->follows, tag);
        if (auto left = s.riders.find(data->follows); left != s.riders.end() && left->second.empty())
            forget(s.riders, data->follows);
    }
    // A piggy-back segment was not listed under control points when it was created, so nothing is
    // found for it here.
    for (tag_t end : data->ends)
        eraseFrom(s.segmentsAt, end, tag);
    for (tag_t stock : data->stocks) {
        auto* st = find<ROUTE_stock>(stock);
        if (!st)
            continue;
        auto& segs = RoutingAccess::Segments(*st);
        auto& bodies = RoutingAccess::Bodies(*st);
        // Segments and bodies run in parallel: body i lies on segment i. With segments {10, 11,
        // 12} and bodies {20, 21, 22}, deleting segment 11 must leave {10, 12} and {20, 22}, so
        // both are erased at the same index.
        for (std::size_t i = 0; i < segs.size(); ++i) {
            if (segs[i] != tag)
                continue;
            const tag_t body = i < bodies.size() ? bodies[i] : NULL_TAG;
            RememberMember(*st, segs);
            RememberMember(*st, bodies);
            segs.erase(segs.begin() + static_cast<long>(i));
            if (i < bodies.size())
                bodies.erase(bodies.begin() + static_cast<long>(i));
            forget(s.bodyStock, body);
            removeObject(body);
            break;
        }
        // A stock with no segment left goes too. Its segment list is already empty then, so
        // deleteStock has no segment to visit and leaves the stocks list being walked here alone.
        if (segs.empty())
            DeleteModelObject(stock);
    }
    forget(s.segments, tag);
}

// Unhooks the stock from its segments, empties its own lists, and then deletes bodies, ports and
// abandoned piggy-back segments. The stock object itself is removed by DeleteModelObject after
// this returns.
void deleteStock(ROUTE_stock& stock) {
    auto& s = routing();
    DropStockFromCopes(stock.Tag());
    std::vector<tag_t> emptied; // piggy-back segments laid for stock that now carry none
    for (tag_t seg : stock.GetSegments()) {
        if (SegmentData* data = segmentData(seg)) {
            RememberEntry(s.segments, seg);
            erase(data->stocks, stock.Tag());
            // Only riders go with their last stock; an ordinary segment stays in the model without
            // any. The tag is collected for later because deleting it here would re-enter the
            // delete code in the middle of the walk.
            if (data->Rides() && data->stocks.empty())
                emptied.push_back(seg);
        }
    }
    // Copies, since the stock's lists are cleared before the deletions. With them cleared,
    // deletePort finds no entry for the port in the stock, and no loop runs over a list that is
    // shrinking.
    const std::vector<tag_t> bodies = stock.GetBodies();
    const std::vector<tag_t> ports = stock.GetPorts();
    for (auto* list :
         {&RoutingAccess::Segments(stock), &RoutingAccess::Bodies(stock), &RoutingAccess::Ports(stock)}) {
        RememberMember(stock, *list);
        list->clear();
    }
    for (tag_t body : bodies) {
        forget(s.bodyStock, body);
        removeObject(body);
    }
    for (tag_t port : ports)
        DeleteModelObject(port);
    // By now these segments carry no stock, so deleteSegment does not come back to the one being
    // deleted.
    for (tag_t seg : emptied)
        DeleteModelObject(seg);
}

// Takes the port out of the lists that may hold it: its control point's, its component's and its
// stock's. An owner is not both component and stock, and the step that does not fit finds nothing.
// The control point stays.
void deletePort(ROUTE_port& port) {
    auto& s = routing();
    eraseFrom(s.portsAt, port.GetControlPoint(), port.Tag());
    eraseFrom(s.componentPorts, port.GetOwner(), port.Tag());
    if (auto* stock = find<ROUTE_stock>(port.GetOwner())) {
        RememberMember(*stock, RoutingAccess::Ports(*stock));
        erase(RoutingAccess::Ports(*stock), port.Tag());
    }
}

void deleteControlPoint(tag_t tag) {
    auto& s = routing();
    if (auto at = s.segmentsAt.find(tag); at != s.segmentsAt.end()) {
        // Copied because each segment's deletion takes it out of this very list.
        const std::vector<tag_t> segments = at->second;
        for (tag_t seg : segments)
            DeleteModelObject(seg);
    }
    forget(s.segmentsAt, tag);
    DropSolverLocks(tag);
    if (auto at = s.portsAt.find(tag); at != s.portsAt.end()) {
        // Ports outlive their control point and are merely disconnected. No copy is needed here:
        // the loop changes the ports, not the index list.
        for (tag_t port : at->second) {
            if (auto* p = find<ROUTE_port>(port)) {
                RememberMember(*p, RoutingAccess::ControlPoint(*p));
                RoutingAccess::SetControlPoint(*p, NULL_TAG);
            }
        }
    }
    forget(s.portsAt, tag);
    forget(s.previewBends, tag);
    auto corner = s.cornerAt.find(tag);
    if (corner != s.cornerAt.end()) {
        // The corner's tag is read out before forget erases the entry it stands in.
        const tag_t c = corner->second;
        forget(s.cornerAt, tag);
        DeleteModelObject(c);
    }
    if (auto disc = s.discontinuitiesAt.find(tag); disc != s.discontinuitiesAt.end()) {
        const std::vector<tag_t> corners = disc->second;
        for (tag_t c : corners)
            DeleteModelObject(c);
    }
}

// Clears away what belongs to the component: its ports, its fitting overstock, then the
// occurrences in it and its child components. A child component passes through DeleteModelObject
// and so comes back here for its own contents. The instance goes last.
void deleteComponent(Assy::PartOccurrence& occ) {
    auto& s = routing();
    if (auto at = s.componentPorts.find(occ.Tag()); at != s.componentPorts.end()) {
        const std::vector<tag_t> ports = at->second;
        for (tag_t port : ports)
            DeleteModelObject(port);
    }
    forget(s.componentPorts, occ.Tag());
    forget(s.overstockDefiningComponents, occ.Tag());
    auto fo = s.componentFittingOverstock.find(occ.Tag());
    if (fo != s.componentFittingOverstock.end()) {
        const tag_t overstock = fo->second;
        // Forgotten before the overstock is deleted, so that deleteFittingOverstock, which forgets
        // the same key, finds nothing left to do.
        forget(s.componentFittingOverstock, occ.Tag());
        DeleteModelObject(overstock);
    }
    // The occurrences of objects in it, and its child components, go with it.
    std::vector<tag_t> within;
    // Tags are gathered first and deleted afterwards, since forgetEverywhere erases from this map
    // and would upset the walk.
    for (const auto& [tag, data] : assembly().occurrences) {
        if (tag != occ.Tag() &&
            (data.partOccurrence == occ.Tag() || OCC_ask_parent_part_occ(tag) == occ.Tag()))
            within.push_back(tag);
    }
    // Makes the deletions run in ascending tag order, whatever order the map gives. A tag that has
    // already gone with an earlier one is ignored by DeleteModelObject.
    std::sort(within.begin(), within.end());
    for (tag_t tag : within)
        DeleteModelObject(tag);
    DeleteModelObject(occ.Instance());
}

void deleteFittingOverstock(const Routing::FittingOverstock& fo) {
    auto& s = routing();
    for (tag_t body : fo.Bodies()) {
        forget(s.bodyFittingOverstock, body);
        removeObject(body);
    }
    forget(s.componentFittingOverstock, fo.Component());
}

// Clears the entries that do not depend on the object's kind, which is why DeleteModelObject calls
// it for each tag it removes, after the steps for particular kinds. These maps are cleared by key
// only; an entry that has the tag as its value stays.
void forgetEverywhere(tag_t tag) {
    auto& s = routing();
    auto run = s.owningRun.find(tag);
    if (run != s.owningRun.end()) {
        // The run may already be gone; the entry is forgotten either way.
        if (auto* r = find<Routing::Run>(run->second)) {
            RememberMember(*r, RoutingAccess::Members(*r));
            erase(RoutingAccess::Members(*r), tag);
        }
        forget(s.owningRun, tag);
    }
    forget(s.dragged, tag);
    forget(s.stockOffsetOf, tag);
    forget(s.splineExtensionLines, tag);
    forget(s.draftingDropCurves, tag);
    if (auto constraint = s.splineConstraints.find(tag); constraint != s.splineConstraints.end()) {
        // Read out before the entry it stands in is erased.
        const tag_t held = constraint->second;
        forget(s.splineConstraints, tag);
        removeObject(held);
    }
    auto& a = assembly();
    auto occ = a.occurrences.find(tag);
    if (occ != a.occurrences.end()) {
        // The prototype is read from the occurrence's entry, so this must come before that entry
        // is forgotten.
        eraseFrom(a.occurrencesOf, occ->second.prototype, tag);
        forget(a.occurrences, tag);
    }
    if (std::find(a.loggedToDelete.begin(), a.loggedToDelete.end(), tag) != a.loggedToDelete.end()) {
        RememberValue(a.loggedToDelete);
        erase(a.loggedToDelete, tag);
    }
}

tag_t* copyToArray(const std::vector<tag_t>& tags, int* count) {
    *count = static_cast<int>(tags.size());
    // An empty list gives a null array and a count of zero. Otherwise the array comes from
    // SM_alloc and is to be released with SM_free.
    if (tags.empty())
        return nullptr;
    auto* array = static_cast<tag_t*>(SM_alloc(tags.size() * sizeof(tag_t)));
    std::copy(tags.begin(), tags.end(), array);
    return array;
}

// Returns the id of a class already known by this name, and registers one otherwise. There is room
// for eight registrations in the process, and the ninth raises. This code passes five different
// names, so check the room before adding more.
int hostClassId(const char* name) {
    if (const OM::ClassInfo* cls = OM::FindClass(name))
        return cls->id;
    // A host class, registered once for the life of the process in storage that is never freed.
    struct Slot {
        // Raw storage with placement new means no destructor runs at exit, so a registrant stays
        // valid for code that runs late.
        alignas(OM::ClassRegistrant) unsigned char bytes[sizeof(OM::ClassRegistrant)];
    };
    static Slot slots[8];
    static int used = 0;
    if (used == 8)
        ERROR_raise("route", __LINE__, OM::UnknownClassCode, "Too many host classes: %s", name);
    auto* registrant = new (slots[used++].bytes)
        OM::ClassRegistrant(name, 0, nullptr, nullptr, 0, 0, 0, nullptr, "Velt::OM::TaggedObject",
                            "Velt::Host", 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
    return registrant->ClassIdentifier();
}

} // namespace

// Either output may be null. Without an array to hand over, the copy is freed here, so a caller
// can ask for the count alone. With one, the caller owns the result.
int answerArray(const std::vector<tag_t>& tags, int* count, tag_t** array) {
    int n = 0;
    tag_t* made = copyToArray(tags, &n);
    if (count)
        *count = n;
    if (array)
        *array = made;
    else
        SM_free(made);
    return 0;
}

ROUTE_control_point* CreateControlPoint(tag_t part, const Math::Point3& at) {
    auto* cp = adopt(new ROUTE_control_point(part, at));
    Touch();
    return cp;
}

// Turns an existing curve into a segment between two control points. The curve and both ends are
// checked before the first write, so a bad tag leaves the indices alone. The segment is then
// listed under both ends, which is how moves and deletions of a control point find it.
void MakeSegment(tag_t curve, tag_t from, tag_t to) {
    if (!find<Geom::Curve>(curve))
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a curve", curve);
    controlPoint(from);
    controlPoint(to);
    auto& s = routing();
    // Must come before the brackets below, which create the entry if it is absent.
    RememberEntry(s.segments, curve);
    SegmentData& data = s.segments[curve];
    data.ends[0] = from;
    data.ends[1] = to;
    appendTo(s.segmentsAt, from, curve);
    appendTo(s.segmentsAt, to, curve);
    Touch();
}

Geom::Line* CreateLineSegment(tag_t part, tag_t from, tag_t to) {
    // Reading the positions also checks both tags, before a line has been made.
    const Math::Point3 a = controlPoint(from)->GetPosition();
    const Math::Point3 b = controlPoint(to)->GetPosition();
    Geom::Line* line = Geom::CreateLine(part, a, b);
    RecordCreated(line);
    MakeSegment(line->Tag(), from, to);
    return line;
}

// Draws the arc from one control point to the other about the given centre, along the shorter way.
// The radius is measured from the start point; the end point gives only the angle, so it has to
// lie on the same circle.
Geom::Arc* CreateArcSegment(tag_t part, tag_t from, tag_t to, const Math::Point3& centre,
                            const Math::Vector3& normal) {
    const Math::Point3 a = controlPoint(from)->GetPosition();
    const Math::Point3 b = controlPoint(to)->GetPosition();
    const double radius = Math::Distance(a, centre);
    const Math::Vector3 x = Math::Unit(a - centre);
    // x points from the centre to the start, and y is a quarter turn on about the normal, so the
    // angle of the end can be read off with atan2.
    Math::Vector3 y = Math::Unit(Math::Cross(Math::Unit(normal), x));
    const Math::Vector3 toEnd = b - centre;
    double angle = std::atan2(Math::Dot(toEnd, y), Math::Dot(toEnd, x));
    // With the centre at (0,0), start (1,0), end (0,-1) and the normal along +z, the angle is -90
    // degrees. Turning y to (0,-1) makes it +90, so the arc still runs from 0 up to a positive
    // angle.
    if (angle < 0) {
        // The short way round turns the other sense about the normal.
        y = -y;
        angle = -angle;
    }
    Geom::Arc* arc = Geom::CreateArc(part, centre, x, y, radius, 0.0, angle);
    RecordCreated(arc);
    MakeSegment(arc->Tag(), from, to);
    return arc;
}

// A rider cannot itself be ridden on, so chains are one step deep; SegmentEnd and StocksOver rely
// on that. The new segment is given no ends of its own and is not listed under control points: it
// takes its ends from the segment it follows.
tag_t CreatePiggyBackSegment(tag_t part, tag_t followed) {
    const SegmentData* base = segmentData(followed);
    if (!base || base->Rides())
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is no segment to ride on", followed);
    auto& s = routing();
    auto* curve = adopt(new Geom::FollowingCurve(part, followed));
    RememberEntry(s.segments, curve->Tag());
    s.segments[curve->Tag()].follows = followed;
    appendTo(s.riders, followed, curve->Tag());
    Touch();
    return curve->Tag();
}

// Keeps the order of finding and drops repeats: stocks {5, 6} on the segment and {6, 7} on a rider
// give {5, 6, 7}. A tag that is no segment gives an empty list.
std::vector<tag_t> StocksOver(tag_t segment) {
    std::vector<tag_t> over;
    auto take = [&](tag_t on) {
        if (const SegmentData* data = segmentData(on))
            for (tag_t stock : data->stocks)
                if (std::find(over.begin(), over.end(), stock) == over.end())
                    over.push_back(stock);
    };
    take(segment);
    // What lies on the piggy-back segments riding on it lies over the segment as well.
    if (auto riding = routing().riders.find(segment); riding != routing().riders.end())
        for (tag_t rider : riding->second)
            take(rider);
    return over;
}

// A rider answers with the ends of the segment it follows. An unknown segment, or an end other
// than 0 or 1, gives NULL_TAG, so the result needs checking before use.
tag_t SegmentEnd(tag_t segment, int end) {
    const SegmentData* data = segmentData(segment);
    if (data && data->Rides())
        data = segmentData(data->follows);
    return data && (end == 0 || end == 1) ? data->ends[end] : NULL_TAG;
}

ROUTE_stock* CreateStock(tag_t part, const std::vector<tag_t>& segments, const ROUTE_cross_section& section,
                         Routing::StockKind kind) {
    if (kind == Routing::StockKind::Filler)
        return LayStock(new ROUTE_filler(part, section), segments);
    return LayStock(new ROUTE_stock(part, section, kind), segments);
}

// Takes ownership of the stock from the moment of the call: the unique_ptr holds it while the
// segments are checked and then gives it up to adopt. Each segment gets a body of its own, and the
// chain gets a port at each end.
ROUTE_stock* LayStock(ROUTE_stock* made, const std::vector<tag_t>& segments) {
    std::unique_ptr<ROUTE_stock> owned(made);
    for (tag_t seg : segments) {
        if (!segmentData(seg))
            ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment", seg);
    }
    auto& s = routing();
    const tag_t part = made->Part();
    auto* stock = adopt(owned.release());
    for (tag_t seg : segments) {
        // Segment and body are pushed together, which sets up the pairing by index that
        // deleteSegment and MoveStockSegment depend on.
        auto* body = adopt(new Geom::Body(part));
        RoutingAccess::Segments(*stock).push_back(seg);
        RoutingAccess::Bodies(*stock).push_back(body->Tag());
        assign(s.bodyStock, body->Tag(), stock->Tag());
        RememberEntry(s.segments, seg);
        segmentData(seg)->stocks.push_back(stock->Tag());
    }
    if (!segments.empty()) {
        // Read unscripted: a script meant for the library's ROUTE_ask_segment_end_props is not the
        // host's to use up.
        const auto end = [](tag_t segment, int which, Math::Point3* at, Math::Vector3* dir) {
            const auto* curve = find<Geom::Curve>(prototypeOf(segment));
            const double t = which == 0 ? curve->Start() : curve->End();
            *at = curve->PointAt(t);
            *dir = Math::Unit(curve->DerivativeAt(t));
        };
        Math::Point3 at;
        Math::Vector3 dir;
        // Both ports face out of the stock. For a straight run along +x from 0 to 10, the first
        // stands at 0 facing -x and the second at 10 facing +x. The curve's direction at its start
        // leads into the stock, hence the minus sign.
        end(segments.front(), 0, &at, &dir);
        ROUTE_port* first = CreatePort(part, at, -dir, stock->Tag());
        end(segments.back(), 1, &at, &dir);
        ROUTE_port* last = CreatePort(part, at, dir, stock->Tag());
        // The start port must be pushed first: placeStockEndPorts tells the two apart by position
        // in the list.
        for (ROUTE_port* port : {first, last}) {
            RoutingAccess::SetStockPort(*port, true);
            RoutingAccess::Ports(*stock).push_back(port->Tag());
        }
    }
    Touch();
    return stock;
}

namespace {
// The end ports stand where the stock's chain now ends.
void placeStockEndPorts(ROUTE_stock& stock) {
    // The counter serves as port index and as end number: port 0 goes to the start of the first
    // segment, port 1 to the end of the last. This rests on the order in which LayStock lists
    // them. A stock without segments keeps its ports where they are.
    const auto& segs = stock.GetSegments();
    const auto& ports = stock.GetPorts();
    for (std::size_t k = 0; k < ports.size() && k < 2 && !segs.empty(); ++k) {
        auto* port = find<ROUTE_port>(ports[k]);
        if (!port)
            continue;
        Math::Point3 position;
        Math::Vector3 direction;
        double parameter = 0;
        ROUTE_ask_segment_end_props(k == 0 ? segs.front() : segs.back(), static_cast<int>(k), &position,
                                    &direction, &parameter);
        RememberMember(*port, RoutingAccess::Position(*port));
        RememberMember(*port, RoutingAccess::Align(*port));
        RoutingAccess::Position(*port) = position;
        RoutingAccess::Align(*port) = Math::Unit(k == 0 ? -direction : direction);
    }
}
} // namespace

// Puts the stock on one segment in place of another. With segments {10, 11}, moving from 10 to 12
// gives {12, 11}; from NULL_TAG to 12 gives {10, 11, 12}; and from 10 to 11, which it already lies
// on, gives {11}.
void MoveStockSegment(tag_t stockTag, tag_t from, tag_t to) {
    auto* stock = find<ROUTE_stock>(stockTag);
    if (!stock)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a stock", stockTag);
    if (!segmentData(to) || (from != NULL_TAG && !segmentData(from)))
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u or %u is not a segment", from, to);
    auto& s = routing();
    auto& segs = RoutingAccess::Segments(*stock);
    auto& bodies = RoutingAccess::Bodies(*stock);
    RememberMember(*stock, segs);
    RememberMember(*stock, bodies);
    // Worked out before the lists change, because three later steps depend on whether the stock
    // was on the segment at the start.
    const bool onTo = std::find(segs.begin(), segs.end(), to) != segs.end();
    const auto at = std::find(segs.begin(), segs.end(), from);
    if (at != segs.end()) {
        // Kept as an index: erasing invalidates the iterator, and the new segment and body must go
        // in at the same place to keep the chain's order.
        const auto i = at - segs.begin();
        const tag_t oldBody = static_cast<std::size_t>(i) < bodies.size() ? bodies[i] : NULL_TAG;
        forget(s.bodyStock, oldBody);
        removeObject(oldBody);
        RememberEntry(s.segments, from);
        erase(segmentData(from)->stocks, stockTag);
        segs.erase(at);
        if (static_cast<std::size_t>(i) < bodies.size())
            bodies.erase(bodies.begin() + i);
        if (!onTo) {
            auto* body = adopt(new Geom::Body(stock->Part()));
            segs.insert(segs.begin() + i, to);
            bodies.insert(bodies.begin() + i, body->Tag());
            assign(s.bodyStock, body->Tag(), stockTag);
        }
    } else if (!onTo) {
        auto* body = adopt(new Geom::Body(stock->Part()));
        segs.push_back(to);
        bodies.push_back(body->Tag());
        assign(s.bodyStock, body->Tag(), stockTag);
    }
    if (!onTo) {
        RememberEntry(s.segments, to);
        segmentData(to)->stocks.push_back(stockTag);
    }
    // Needs the finished segment list, as the first or last segment may have changed.
    placeStockEndPorts(*stock);
    Touch();
}

// Lays an existing stock along a new chain while keeping its tag and its ports. All arguments are
// checked before anything changes. The list passed must be separate from the stock's own, which is
// cleared before the new one is walked.
void RelayStock(tag_t stockTag, const std::vector<tag_t>& segments, const ROUTE_cross_section& section) {
    auto* stock = find<ROUTE_stock>(stockTag);
    if (!stock)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a stock", stockTag);
    if (segments.empty())
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Stock %u laid on no segment", stockTag);
    for (tag_t seg : segments)
        if (!segmentData(seg))
            ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment", seg);
    auto& s = routing();
    auto& segs = RoutingAccess::Segments(*stock);
    auto& bodies = RoutingAccess::Bodies(*stock);
    RememberMember(*stock, segs);
    RememberMember(*stock, bodies);
    RoutingAccess::SetCrossSection(*stock, section);
    // Bodies are not reused: even a segment that the stock stays on gets a new one below.
    for (tag_t body : bodies) {
        forget(s.bodyStock, body);
        removeObject(body);
    }
    // A segment it stays on keeps the stock where it was among the segment's stocks.
    for (tag_t seg : segs)
        if (SegmentData* data = segmentData(seg);
            data && std::find(segments.begin(), segments.end(), seg) == segments.end()) {
            RememberEntry(s.segments, seg);
            erase(data->stocks, stockTag);
        }
    // The old chain is remembered to tell new segments from kept ones. Going from {1, 2} to {2,
    // 3}, segment 1 has lost the stock above, 2 keeps its one entry, and 3 gains one.
    const std::vector<tag_t> before = segs;
    segs.clear();
    bodies.clear();
    for (tag_t seg : segments) {
        auto* body = adopt(new Geom::Body(stock->Part()));
        segs.push_back(seg);
        bodies.push_back(body->Tag());
        assign(s.bodyStock, body->Tag(), stockTag);
        if (std::find(before.begin(), before.end(), seg) == before.end()) {
            RememberEntry(s.segments, seg);
            segmentData(seg)->stocks.push_back(stockTag);
        }
    }
    placeStockEndPorts(*stock);
    Touch();
}

// The direction is brought to unit length here. Only a component's port is listed under its owner;
// for a stock, the caller has to add the port to the stock's list, as LayStock does.
ROUTE_port* CreatePort(tag_t part, const Math::Point3& at, const Math::Vector3& align, tag_t owner) {
    auto* port = adopt(new ROUTE_port(part, at, Math::Unit(align)));
    RoutingAccess::SetOwner(*port, owner);
    if (find<Assy::PartOccurrence>(owner))
        appendTo(routing().componentPorts, owner, port->Tag());
    Touch();
    return port;
}

void ConnectPort(tag_t port, tag_t cp) {
    auto* p = find<ROUTE_port>(port);
    if (!p)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a port", port);
    controlPoint(cp);
    auto& s = routing();
    // A port has one control point at a time, so it leaves the old one's list first. This has to
    // read the old control point before SetControlPoint replaces it.
    eraseFrom(s.portsAt, p->GetControlPoint(), port);
    RememberMember(*p, RoutingAccess::ControlPoint(*p));
    RoutingAccess::SetControlPoint(*p, cp);
    appendTo(s.portsAt, cp, port);
    Touch();
}

Routing::Run* CreateRun(tag_t part, const std::vector<tag_t>& members) {
    auto& s = routing();
    // Checked first, so that a refused run leaves no member claimed.
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Looks just at the members before this one: {4, 5, 4} is refused at the third, where the
        // first 4 is found.
        const bool repeated = std::find(members.begin(), members.begin() + static_cast<long>(i),
                                        members[i]) != members.begin() + static_cast<long>(i);
        if (s.owningRun.count(members[i]) || repeated)
            ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Object %u already belongs to a run",
                        members[i]);
    }
    auto* run = adopt(new Routing::Run(part));
    for (tag_t member : members) {
        assign(s.owningRun, member, run->Tag());
        RoutingAccess::Members(*run).push_back(member);
    }
    Touch();
    return run;
}

// Shows a prototype inside a component. Ports and control points become objects of their own,
// placed by the component's absolute placement at this moment; other entities become an
// ObjectOccurrence that refers to the prototype. Since the copies hold their own positions,
// TransformObjects has to move them separately when the component moves.
tag_t CreateOccurrence(tag_t prototype, tag_t partOccurrence) {
    auto* occ = find<Assy::PartOccurrence>(partOccurrence);
    auto* proto = find<Geom::Entity>(prototype);
    if (!occ || !proto)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "No occurrence of %u in %u", prototype,
                    partOccurrence);
    const Math::Transform place = occ->AbsolutePlacement();
    const tag_t part = occ->Part();
    tag_t made = NULL_TAG;
    if (auto* port = dynamic_cast<ROUTE_port*>(proto)) {
        // A port with no owner falls to the component, and so gets listed among the component's
        // ports; otherwise the copy keeps the prototype's owner.
        const tag_t owner = port->GetOwner() == NULL_TAG ? partOccurrence : port->GetOwner();
        ROUTE_port* copy = CreatePort(part, place.Apply(port->GetPosition()),
                                      place.ApplyVector(port->GetAlignVector()), owner);
        RoutingAccess::SetStockPort(*copy, port->IsStockPort());
        RoutingAccess::SetExtension(*copy, port->GetExtensionLength());
        RoutingAccess::SetPortType(*copy, port->GetPortType());
        if (port->HasRotateVector()) {
            // Directions go through ApplyVector, positions through Apply.
            const Math::Vector3 rotate = place.ApplyVector(port->GetRotateVector());
            RoutingAccess::SetRotateVector(*copy, &rotate);
        }
        made = copy->Tag();
    } else if (auto* cp = dynamic_cast<ROUTE_control_point*>(proto)) {
        made = CreateControlPoint(part, place.Apply(cp->GetPosition()))->Tag();
    } else {
        made = adopt(new Assy::ObjectOccurrence(part, prototype, partOccurrence, proto->EntityType(),
                                                proto->EntitySubtype(), proto->EntityDetail()))
                   ->Tag();
    }
    RegisterOccurrence(prototype, made, partOccurrence);
    Touch();
    return made;
}

// Removes an object together with what depends on it. A tag with no object returns at once, which
// lets the cascades name an object more than once. The steps for each kind come before the removal
// because they read the object's lists and owners, and each looks the tag up again because an
// earlier step may have changed the model.
void DeleteModelObject(tag_t tag) {
    OM::Object* object = OM::ObjectOfTag(tag);
    if (!object)
        return;
    auto& s = routing();
    if (segmentData(tag))
        deleteSegment(tag);
    if (find<ROUTE_control_point>(tag))
        deleteControlPoint(tag);
    if (auto* overstock = find<ROUTE_overstock>(tag))
        DeleteOverstockParts(*overstock);
    if (auto* stock = find<ROUTE_stock>(tag))
        deleteStock(*stock);
    if (auto* port = find<ROUTE_port>(tag))
        deletePort(*port);
    if (auto* corner = find<Routing::Corner>(tag))
        ForgetCorner(*corner);
    if (auto* occ = find<Assy::PartOccurrence>(tag))
        deleteComponent(*occ);
    if (auto* run = find<Routing::Run>(tag)) {
        // The members outlive their run; they merely become free to join another.
        for (tag_t member : run->Members())
            forget(s.owningRun, member);
    }
    if (auto* fo = find<Routing::FittingOverstock>(tag))
        deleteFittingOverstock(*fo);
    DropPortConnectionParts(tag);
    forget(s.bodyStock, tag);
    forget(s.bodyFittingOverstock, tag);
    forgetEverywhere(tag);
    // The object may have gone with what it held together (a body with its stock).
    removeObject(tag);
    Touch();
}

// --- Moves ---------------------------------------------------------------------------------------

namespace {

// What a line or arc is, as a value that can be given back to it exactly.
struct CurveShape {
    bool arc = false;
    Math::Point3 start, end;    // a line
    Math::Point3 centre;        // an arc
    Math::Vector3 xAxis, yAxis; // an arc
    // For an arc, from and to are angles in radians, measured from xAxis towards yAxis.
    double radius = 0, from = 0, to = 0;
};

// Gives nothing for curves other than lines and arcs, such as the curve of a piggy-back segment.
// FollowControlPoints and followEnd refuse a move on that answer.
std::optional<CurveShape> shapeOf(const Geom::Curve& curve) {
    CurveShape shape;
    if (auto* line = dynamic_cast<const Geom::Line*>(&curve)) {
        shape.start = line->StartPoint();
        shape.end = line->EndPoint();
        return shape;
    }
    if (auto* arc = dynamic_cast<const Geom::Arc*>(&curve)) {
        shape.arc = true;
        shape.centre = arc->Centre();
        shape.xAxis = arc->XAxis();
        shape.yAxis = arc->YAxis();
        shape.radius = arc->Radius();
        shape.from = arc->Start();
        shape.to = arc->End();
        return shape;
    }
    return std::nullopt;
}

// The shape must have been read from a curve of the same kind, since a line uses just the ends and
// an arc just the other fields.
void reshape(Geom::Curve& curve, const CurveShape& shape) {
    if (auto* line = dynamic_cast<Geom::Line*>(&curve))
        line->SetEnds(shape.start, shape.end);
    else if (auto* arc = dynamic_cast<Geom::Arc*>(&curve))
        arc->Reshape(shape.centre, shape.xAxis, shape.yAxis, shape.radius, shape.from, shape.to);
}

// Transforms the fields of both kinds, as the unused ones do no harm. Radius and angles are
// carried over as they are, so the result holds for rigid transforms, not for scaling ones.
CurveShape moved(CurveShape shape, const Math::Transform& t) {
    shape.start = t.Apply(shape.start);
    shape.end = t.Apply(shape.end);
    shape.centre = t.Apply(shape.centre);
    shape.xAxis = t.ApplyVector(shape.xAxis);
    shape.yAxis = t.ApplyVector(shape.yAxis);
    return shape;
}

Math::Transform translation(const Math::Vector3& by) {
    Math::Transform t;
    t.translation = by;
    return t;
}

// Raised while a move is still being planned, before Motion::Apply has written anything.
[[noreturn]] void cannotFollow(tag_t segment, const char* why) {
    ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Segment %u cannot follow its control point: %s",
                segment, why);
}

// The segment's shape once end `moving` (0 start, 1 end) stands at `to` and the other stays.
CurveShape followEnd(tag_t segment, const Geom::Curve& curve, int moving, const Math::Point3& to) {
    const std::optional<CurveShape> old = shapeOf(curve);
    if (!old)
        cannotFollow(segment, "only lines and arcs follow");
    CurveShape shape = *old;
    if (!shape.arc) {
        (moving == 0 ? shape.start : shape.end) = to;
        return shape;
    }
    const double tolerance = ROUTE_ask_length_tolerance();
    // An arc keeps its fixed end and its tangent there; together with the new point these
    // determine one circle. That keeps it smooth against its neighbor at the fixed end, while the
    // radius, centre and sweep change.
    const double fixedT = moving == 0 ? curve.End() : curve.Start();
    const Math::Point3 fixed = curve.PointAt(fixedT);
    // Leaving the fixed end into the arc.
    const Math::Vector3 along = Math::Unit(curve.DerivativeAt(fixedT)) * (moving == 0 ? -1.0 : 1.0);
    const Math::Vector3 normal = Math::Unit(Math::Cross(shape.xAxis, shape.yAxis));
    const Math::Vector3 d = to - fixed;
    if (std::fabs(Math::Dot(d, normal)) > tolerance)
        cannotFollow(segment, "the new point is off the arc's plane");
    // The part of d at right angles to the tangent. If it vanishes, the point lies straight ahead
    // or behind and no finite circle fits, so the division below must not be reached.
    const Math::Vector3 side = d - along * Math::Dot(d, along);
    if (Math::Norm(side) <= tolerance)
        cannotFollow(segment, "the new point is on the tangent line of the other end");
    const Math::Vector3 inward = Math::Unit(side);
    // The centre lies on the inward normal, equally far from both ends, which gives this radius.
    // With the fixed end at (0,0), the tangent along +x and the new point at (1,1), d·d is 2 and
    // d·inward is 1, so the radius is 1 and the centre (0,1).
    const double radius = Math::Dot(d, d) / (2.0 * Math::Dot(d, inward));
    const Math::Point3 centre = fixed + inward * radius;
    // Swept from the fixed end along the tangent to the new point, turning about n.
    const Math::Vector3 x0 = Math::Unit(fixed - centre);
    const Math::Vector3 n = Math::Cross(x0, along);
    const Math::Vector3 r = to - centre;
    // atan2 answers between -180 and 180 degrees, while the arc must run forward along the
    // tangent. In the same setting, a new point at (-1,1) gives -90 degrees, which becomes a sweep
    // of 270.
    double sweep = std::atan2(Math::Dot(r, along), Math::Dot(r, x0));
    if (sweep <= 0)
        sweep += 2.0 * Math::Pi;
    shape.centre = centre;
    shape.radius = radius;
    if (moving == 1) {
        shape.xAxis = x0;
        shape.yAxis = along;
    } else {
        // Start at the new point and turn the other way about the normal to reach the fixed end.
        shape.xAxis = Math::Unit(r);
        // The sweep was measured from the fixed end, but here the arc's parameters start at the
        // new point, so it runs backwards over the same angle about the opposite normal.
        shape.yAxis = Math::Cross(-n, shape.xAxis);
    }
    shape.from = 0.0;
    shape.to = sweep;
    return shape;
}

// Works on the shape alone, so it gives the end of a planned curve as well as of the present one.
Math::Point3 shapePoint(const CurveShape& shape, int end) {
    if (!shape.arc)
        return end == 0 ? shape.start : shape.end;
    const double t = end == 0 ? shape.from : shape.to;
    return shape.centre + (shape.xAxis * std::cos(t) + shape.yAxis * std::sin(t)) * shape.radius;
}

// Points the way the parameter grows at both ends: into the curve at end 0, out of it at end 1.
// Callers compare a port's direction with it to learn which way the port faces.
Math::Vector3 shapeTangent(const CurveShape& shape, int end) {
    if (!shape.arc)
        return Math::Unit(shape.end - shape.start);
    const double t = end == 0 ? shape.from : shape.to;
    return Math::Unit(shape.yAxis * std::cos(t) - shape.xAxis * std::sin(t));
}

// Every change a move makes, worked out before anything changes so that a refused move leaves the
// model as it was.
struct Motion {
    // The maps hold finished new values by tag, not offsets, so an object reached along several
    // paths is still moved once.
    std::map<tag_t, Math::Point3> controlPoints;
    std::map<tag_t, CurveShape> curves;
    std::map<tag_t, std::pair<Math::Point3, Math::Vector3>> ports;
    // The rotate vectors of the ports carried rigidly (a port with one keeps it across a move).
    std::map<tag_t, Math::Vector3> rotates;
    std::map<tag_t, Math::Transform> placements;
    std::map<tag_t, Math::Point3> points;

    // The segments on moving control points follow them; the stock ports at the moved ends go
    // with the ends. A segment whose two ends move goes by `rigid`.
    void FollowControlPoints(const std::function<Math::Transform(tag_t)>& rigid) {
        auto& s = routing();
        // A set, because a segment with both ends moving is found under each of them.
        std::set<tag_t> segments;
        for (const auto& [cp, to] : controlPoints) {
            if (auto at = s.segmentsAt.find(cp); at != s.segmentsAt.end())
                segments.insert(at->second.begin(), at->second.end());
        }
        for (tag_t seg : segments) {
            const SegmentData& data = s.segments.at(seg);
            auto* curve = find<Geom::Curve>(seg);
            const bool moves[2] = {controlPoints.count(data.ends[0]) != 0,
                                   controlPoints.count(data.ends[1]) != 0};
            CurveShape shape;
            // With both ends moving, the whole shape is carried by the transform of the first end,
            // so `rigid` must give the same transform for both. With one end moving, followEnd
            // keeps the other in place.
            if (moves[0] && moves[1]) {
                const std::optional<CurveShape> old = shapeOf(*curve);
                if (!old)
                    cannotFollow(seg, "only lines and arcs follow");
                shape = moved(*old, rigid(data.ends[0]));
            } else {
                const int end = moves[0] ? 0 : 1;
                shape = followEnd(seg, *curve, end, controlPoints.at(data.ends[end]));
            }
            // The value is there: for a curve that has no shape, both branches above have already
            // raised.
            const CurveShape old = *shapeOf(*curve);
            curves[seg] = shape;
            for (tag_t stock : data.stocks) {
                auto* st = find<ROUTE_stock>(stock);
                for (tag_t port : st ? st->GetPorts() : std::vector<tag_t>{}) {
                    auto* p = find<ROUTE_port>(port);
                    for (int end = 0; end < 2 && p; ++end) {
                        // Stock ports are matched to the moving end by their present position,
                        // since a stock may span several segments and its ports stand at the ends
                        // of the whole chain.
                        if (!moves[end] || Math::Distance(p->GetPosition(), shapePoint(old, end)) >
                                               ROUTE_ask_length_tolerance())
                            continue;
                        // Keeps the way the port faced. A port at the start of a line along +x
                        // that faces -x gives a negative product, so it is turned to face against
                        // the new tangent as well.
                        const double sense =
                            Math::Dot(p->GetAlignVector(), shapeTangent(old, end)) < 0 ? -1.0 : 1.0;
                        // Assigned outright, so it replaces a place that CarryPort gave the port
                        // earlier in the plan.
                        ports[port] = {shapePoint(shape, end), shapeTangent(shape, end) * sense};
                    }
                }
            }
        }
    }

    // The free ports and stock ports connected to moving control points go with them (unless
    // already placed); a component's port stays on its component.
    void CarryConnectedPorts(const std::function<Math::Transform(tag_t)>& rigid) {
        // Has to run after FollowControlPoints: CarryPort skips ports already placed, so a stock
        // port keeps the direction that was fitted to its reshaped segment.
        auto& s = routing();
        for (const auto& [cp, to] : controlPoints) {
            auto at = s.portsAt.find(cp);
            if (at == s.portsAt.end())
                continue;
            for (tag_t port : at->second) {
                auto* p = find<ROUTE_port>(port);
                if (p && !find<Assy::PartOccurrence>(p->GetOwner()))
                    CarryPort(port, rigid(cp));
            }
        }
    }

    // The point a moving control point is defined by goes with it when nothing else holds it: a
    // plain point made on nothing or on that control point. A smart point, or one made on another
    // object, keeps the place its own definition gives it.
    void CarryDefiningPoints(const std::function<Math::Transform(tag_t)>& rigid) {
        for (const auto& [cp, to] : controlPoints) {
            auto* point = find<Geom::Point>(find<ROUTE_control_point>(cp)->GetDefiningObject());
            if (point && point->GetKind() == Geom::Point::Kind::Plain &&
                (point->DefiningObject() == NULL_TAG || point->DefiningObject() == cp))
                points[point->Tag()] = rigid(cp).Apply(point->Position());
        }
    }

    void CarryPort(tag_t port, const Math::Transform& t) {
        auto* p = find<ROUTE_port>(port);
        // The first placement stands, so a port that is reached both by itself and through its
        // control point is not moved twice. The rotate vector is taken along in the same step.
        if (p && !ports.count(port)) {
            ports[port] = {t.Apply(p->GetPosition()), t.ApplyVector(p->GetAlignVector())};
            if (p->HasRotateVector())
                rotates[port] = t.ApplyVector(p->GetRotateVector());
        }
    }

    // Writes the plan out, saving each old value before its new one goes in. All values were
    // computed beforehand, so the order of the loops does not affect the result. Touch is called
    // once for the whole move.
    void Apply() const {
        for (const auto& [cp, to] : controlPoints) {
            auto* moving = find<ROUTE_control_point>(cp);
            auto& position = RoutingAccess::Position(*moving);
            RememberMember(*moving, position);
            position = to;
        }
        for (const auto& [seg, shape] : curves) {
            auto* curve = find<Geom::Curve>(seg);
            // The old shape is captured as a value before the curve is changed, and undo gives it
            // back through reshape.
            RememberObject<Geom::Curve>(*curve,
                                        [old = *shapeOf(*curve)](Geom::Curve& c) { reshape(c, old); });
            reshape(*curve, shape);
        }
        for (const auto& [port, place] : ports) {
            auto* p = find<ROUTE_port>(port);
            RememberMember(*p, RoutingAccess::Position(*p));
            RememberMember(*p, RoutingAccess::Align(*p));
            RoutingAccess::Position(*p) = place.first;
            RoutingAccess::Align(*p) = place.second;
        }
        for (const auto& [port, rotate] : rotates) {
            auto* p = find<ROUTE_port>(port);
            RememberMember(*p, RoutingAccess::Rotate(*p));
            RoutingAccess::Rotate(*p) = rotate;
        }
        for (const auto& [occ, placement] : placements) {
            auto* component = find<Assy::PartOccurrence>(occ);
            auto& value = AssemblyAccess::Placement(*component);
            RememberMember(*component, value);
            value = placement;
        }
        for (const auto& [tag, to] : points) {
            auto* point = find<Geom::Point>(tag);
            RememberObject<Geom::Point>(*point,
                                        [old = point->Position()](Geom::Point& p) { p.SetPosition(old); });
            point->SetPosition(to);
        }
        Touch();
    }
};

} // namespace

// A segment whose other end is elsewhere is refitted by followEnd with that end held. Connected
// ports, other than those of components, and a plain defining point are shifted by the same
// vector.
void MoveControlPoint(tag_t cp, const Math::Point3& to) {
    const Math::Vector3 by = to - controlPoint(cp)->GetPosition();
    Motion motion;
    motion.controlPoints[cp] = to;
    auto shift = [&](tag_t) { return translation(by); };
    motion.FollowControlPoints(shift);
    motion.CarryConnectedPorts(shift);
    motion.CarryDefiningPoints(shift);
    motion.Apply();
}

// Gathers the control points, ports and components behind the given objects, plans the same
// transform for all of them, and applies it once. Segments and stocks are moved by way of their
// control points, so an unlisted neighbor that shares a control point is stretched to follow.
void TransformObjects(const std::vector<tag_t>& objects, const Math::Transform& transform) {
    auto& s = routing();
    Motion motion;
    std::set<tag_t> components;
    auto moveControlPoint = [&](tag_t cp) {
        // Computed from the present position, so naming a point twice gives the same target. A tag
        // that is no control point is passed over, which lets the occurrence loop below try each
        // tag.
        if (auto* p = find<ROUTE_control_point>(cp))
            motion.controlPoints[cp] = transform.Apply(p->GetPosition());
    };
    for (tag_t tag : objects) {
        if (find<ROUTE_control_point>(tag)) {
            moveControlPoint(tag);
        } else if (segmentData(tag)) {
            // For a piggy-back segment these are the ends of the segment it follows, so that one
            // moves.
            moveControlPoint(SegmentEnd(tag, 0));
            moveControlPoint(SegmentEnd(tag, 1));
        } else if (find<ROUTE_port>(tag)) {
            motion.CarryPort(tag, transform);
        } else if (auto* stock = find<ROUTE_stock>(tag)) {
            for (tag_t seg : stock->GetSegments()) {
                moveControlPoint(SegmentEnd(seg, 0));
                moveControlPoint(SegmentEnd(seg, 1));
            }
            for (tag_t port : stock->GetPorts())
                motion.CarryPort(port, transform);
        } else if (auto* occ = find<Assy::PartOccurrence>(tag); occ && occ->Parent() != NULL_TAG) {
            components.insert(tag);
        } else {
            // A root part occurrence, having no parent, ends up here as well. Nothing has been
            // written yet at this point.
            ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u cannot be transformed", tag);
        }
    }
    // A component takes its own placement and what lies in it and below it; one below another
    // moved component goes with its parent's placement.
    for (tag_t tag : components) {
        auto* occ = find<Assy::PartOccurrence>(tag);
        const bool belowMoved = std::any_of(components.begin(), components.end(), [&](tag_t other) {
            return other != tag && IsAtOrBelow(occ->Parent(), other);
        });
        if (!belowMoved) {
            auto* parent = find<Assy::PartOccurrence>(occ->Parent());
            const Math::Transform parentPlace = parent->AbsolutePlacement();
            // The stored placement is relative to the parent, so the moved absolute placement is
            // brought back through the parent's inverse. With the parent at x = 10 and the
            // component at 12, a shift of 5 gives 17 absolute and 7 stored.
            motion.placements[tag] = parentPlace.Inverse().After(transform.After(occ->AbsolutePlacement()));
        }
        // Carried even for a component that goes with its parent's placement, because ports hold
        // absolute positions of their own.
        if (auto ports = s.componentPorts.find(tag); ports != s.componentPorts.end()) {
            for (tag_t port : ports->second)
                motion.CarryPort(port, transform);
        }
    }
    for (const auto& [tag, data] : assembly().occurrences) {
        const bool within = std::any_of(components.begin(), components.end(), [&](tag_t c) {
            return tag != c && IsAtOrBelow(data.partOccurrence, c);
        });
        if (!within)
            continue;
        // Both calls are tried for each occurrence, and the one that does not fit its kind does
        // nothing. Other occurrences need no entry here.
        moveControlPoint(tag);
        motion.CarryPort(tag, transform);
        if (auto ports = s.componentPorts.find(tag); ports != s.componentPorts.end()) {
            for (tag_t port : ports->second)
                motion.CarryPort(port, transform);
        }
    }
    auto rigid = [&](tag_t) { return transform; };
    motion.FollowControlPoints(rigid);
    motion.CarryConnectedPorts(rigid);
    motion.CarryDefiningPoints(rigid);
    motion.Apply();
}

// Gives 0.0 for a tag that is no segment instead of raising.
double SegmentLength(tag_t segment) {
    auto* curve = ROUTE_is_segment(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
    return curve ? Geom::CurveLength(*curve) : 0.0;
}

} // namespace Velt::host

using namespace Velt;
using host::routing;

// Returns a copy, so a caller can delete segments while walking the result.
std::vector<tag_t> ROUTE_control_point::AskSegments() const {
    auto& at = routing().segmentsAt;
    auto found = at.find(Tag());
    return found == at.end() ? std::vector<tag_t>{} : found->second;
}

namespace Velt::Routing {

// A fitting overstock answers with itself, one of its bodies or its component with the overstock
// it belongs to.
tag_t FittingOverstockUtils::AskObjectFittingOverstock(tag_t object) {
    auto& s = routing();
    if (Geom::Find<FittingOverstock>(object))
        return object;
    for (auto* map : {&s.bodyFittingOverstock, &s.componentFittingOverstock}) {
        auto found = map->find(object);
        if (found != map->end())
            return found->second;
    }
    return NULL_TAG;
}

void FittingOverstockUtils::AskFittingOverstockBodies(tag_t fittingOverstock, std::vector<tag_t>& bodies) {
    bodies.clear();
    if (auto* fo = Geom::Find<FittingOverstock>(fittingOverstock))
        bodies = fo->Bodies();
}

bool PreviewConstrainedBendCorner::IsRCPOnPreviewBend(tag_t controlPoint) {
    return routing().previewBends.count(controlPoint) != 0;
}

StockOffset* StockOffset::FindStockOffset(tag_t point) {
    auto& of = routing().stockOffsetOf;
    auto found = of.find(point);
    // A stored tag whose object is of another type gives null, just as a missing entry does.
    return found == of.end() ? nullptr : dynamic_cast<StockOffset*>(OM::ObjectOfTag(found->second));
}

int DesignRuleViolationLocation::ClassId() {
    // The class is registered on the first call and the id kept, so it takes one of the slots only
    // when asked for. The two functions below do the same.
    static const int id = host::hostClassId("Velt::Routing::DesignRuleViolationLocation");
    return id;
}

int SplinePathExtension::ClassId() {
    static const int id = host::hostClassId("Velt::Routing::SplinePathExtension");
    return id;
}

int ConstrainedBendCorner::ClassId() {
    static const int id = host::hostClassId("Velt::Routing::ConstrainedBendCorner");
    return id;
}

SplineDataConstraint* ROUTE_GetSplineDataConstraint(tag_t point) {
    auto& constraints = routing().splineConstraints;
    auto found = constraints.find(point);
    return found == constraints.end() ? nullptr
                                      : dynamic_cast<SplineDataConstraint*>(OM::ObjectOfTag(found->second));
}

bool ROUTE_IsSplineExtensionLine(tag_t line) { return routing().splineExtensionLines.count(line) != 0; }

double GetSegmentLength(tag_t segment) {
    // The script is consulted here and not in SegmentLength, so a failure set under this name does
    // not strike host code that calls SegmentLength.
    host::ScriptedRaise("Routing::GetSegmentLength");
    return host::SegmentLength(segment);
}

// All items must be in the same run. Owners 5 and 5 give 5; owners 5 and 6, or 5 and none, give
// NULL_TAG, and so does an empty list.
tag_t GetUniqueRunOfTheGivenItems(const std::vector<tag_t>& items) {
    tag_t run = NULL_TAG;
    for (tag_t item : items) {
        const tag_t owner = ROUTE_run_return_owning_run(item);
        if (owner == NULL_TAG || (run != NULL_TAG && owner != run))
            return NULL_TAG;
        run = owner;
    }
    return run;
}

} // namespace Velt::Routing

tag_t Velt::Formboard::GetDraftingDropCurve(tag_t segment) {
    auto& curves = routing().draftingDropCurves;
    auto found = curves.find(segment);
    // The entry can outlast its curve, since forgetEverywhere clears this map by segment and not
    // by curve, so the object is looked up before its tag is returned.
    return found == curves.end() || !OM::ObjectOfTag(found->second) ? NULL_TAG : found->second;
}

extern "C" {

double ROUTE_ask_length_tolerance(void) {
    Velt::host::ScriptedRaise("ROUTE_ask_length_tolerance");
    return routing().lengthTolerance;
}

bool ROUTE_is_segment(tag_t object) {
    // The script comes before the model: when it asks for an empty answer, the object is not
    // looked at. The queries below follow this pattern, with a status code where they return one.
    if (Velt::host::ScriptedEmpty("ROUTE_is_segment"))
        return false;
    // Goes by the prototype, so an occurrence of a segment counts as one.
    return host::segmentData(host::prototypeOf(object)) != nullptr;
}

bool ROUTE_is_port(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_is_port"))
        return false;
    return Geom::Find<ROUTE_port>(host::prototypeOf(object)) != nullptr;
}

bool ROUTE_is_port_stock_port(tag_t port) {
    if (Velt::host::ScriptedEmpty("ROUTE_is_port_stock_port"))
        return false;
    auto* p = Geom::Find<ROUTE_port>(host::prototypeOf(port));
    return p && p->IsStockPort();
}

bool ROUTE_is_route_object(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_is_route_object"))
        return false;
    return host::IsRouteObject(object);
}
}

namespace Velt::host {
// Segments are ordinary curves by entity type, so the index is asked about them first; the other
// kinds are told by their type.
bool IsRouteObject(tag_t object) {
    const tag_t tag = host::prototypeOf(object);
    if (ROUTE_is_segment(tag))
        return true;
    auto* entity = Geom::Find<Geom::Entity>(tag);
    if (!entity)
        return false;
    switch (entity->EntityType()) {
    case EntityType::ControlPoint:
    case EntityType::Port:
    case EntityType::Stock:
    case EntityType::Corner:
    case EntityType::FittingOverstock:
    case EntityType::Run:
        return true;
    case EntityType::Component: {
        auto& ports = routing().componentPorts;
        auto found = ports.find(tag);
        // The list can be empty though the key exists, because eraseFrom leaves an emptied list
        // behind when a port is deleted.
        return found != ports.end() && !found->second.empty();
    }
    default:
        return false;
    }
}
} // namespace Velt::host

extern "C" {

bool ROUTE_is_body_stock(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_is_body_stock"))
        return false;
    const tag_t tag = host::prototypeOf(object);
    return Geom::Find<Geom::Body>(tag) && routing().bodyStock.count(tag);
}

bool ROUTE_is_segment_stock(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_is_segment_stock"))
        return false;
    auto* stock = Geom::Find<ROUTE_stock>(host::prototypeOf(object));
    // A stock laid on no segments does not count.
    return stock && !stock->GetSegments().empty();
}

bool ROUTE_IsBodyFittingOverstock(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_IsBodyFittingOverstock"))
        return false;
    const tag_t tag = host::prototypeOf(object);
    return Geom::Find<Geom::Body>(tag) && routing().bodyFittingOverstock.count(tag);
}

int ES_ROUTE_ask_segment_end_objs(tag_t segment, tag_t ends[2]) {
    if (auto s = Velt::host::ScriptedStatus("ES_ROUTE_ask_segment_end_objs"))
        return *s;
    const tag_t tag = host::prototypeOf(segment);
    // Both are checked before either end is written, so a failure leaves the caller's array as it
    // was.
    if (!host::segmentData(tag) || !ends)
        return Geom::BadObjectCode;
    ends[0] = host::SegmentEnd(tag, 0);
    ends[1] = host::SegmentEnd(tag, 1);
    return 0;
}

int ES_ROUTE_ask_segment_bend_crnr(tag_t segment, tag_t* corner) {
    if (auto s = Velt::host::ScriptedStatus("ES_ROUTE_ask_segment_bend_crnr"))
        return *s;
    const host::SegmentData* data = host::segmentData(host::prototypeOf(segment));
    if (!data || !corner)
        return Geom::BadObjectCode;
    *corner = data->bendCorner;
    return 0;
}

bool ES_ROUTE_is_segment_built_in_path(tag_t segment) {
    if (Velt::host::ScriptedEmpty("ES_ROUTE_is_segment_built_in_path"))
        return false;
    const host::SegmentData* data = host::segmentData(host::prototypeOf(segment));
    return data && data->builtInPath;
}

namespace {
// Counts stock on piggy-back segments too, by way of StocksOver. Without allKinds, only stocks of
// the kind Stock are kept, so fillers and space reservations drop out. A successful answer with no
// stocks is a count of zero, not an error.
int segmentStocks(tag_t segment, bool allKinds, int* count, tag_t** stocks) {
    const tag_t tag = host::prototypeOf(segment);
    if (!host::segmentData(tag))
        return Geom::BadObjectCode;
    std::vector<tag_t> out;
    for (tag_t stock : host::StocksOver(tag)) {
        auto* st = Geom::Find<ROUTE_stock>(stock);
        if (st && (allKinds || st->GetKind() == Routing::StockKind::Stock))
            out.push_back(stock);
    }
    return host::answerArray(out, count, stocks);
}
} // namespace

int ES_ROUTE_ask_segment_stock(tag_t segment, int* count, tag_t** stocks) {
    if (auto s = Velt::host::ScriptedStatus("ES_ROUTE_ask_segment_stock"))
        return *s;
    return segmentStocks(segment, false, count, stocks);
}

int ROUTE_ask_segment_all_stocks(tag_t segment, int* count, tag_t** stocks) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_segment_all_stocks"))
        return *s;
    return segmentStocks(segment, true, count, stocks);
}

// Outputs may be null if they are not wanted. The direction is the way the curve runs at both
// ends, so at end 0 it leads into the segment and has to be negated to point outward. An
// occurrence is answered with its prototype's geometry, not placed by the component.
int ROUTE_ask_segment_end_props(tag_t segment, int end, Math::Point3* position, Math::Vector3* direction,
                                double* parameter, double* fromStart) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_segment_end_props"))
        return *s;
    const tag_t tag = host::prototypeOf(segment);
    auto* curve = host::segmentData(tag) ? Geom::Find<Geom::Curve>(tag) : nullptr;
    if (!curve || (end != 0 && end != 1))
        return Geom::BadObjectCode;
    const double t = end == 0 ? curve->Start() : curve->End();
    if (position)
        *position = curve->PointAt(t);
    if (direction)
        *direction = Math::Unit(curve->DerivativeAt(t));
    if (parameter)
        *parameter = t;
    if (fromStart)
        *fromStart = end == 0 ? 0.0 : Geom::CurveLength(*curve);
    return 0;
}

int ROUTE_stock_ask_segments(tag_t stock, int* count, tag_t** segments) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_stock_ask_segments"))
        return *s;
    auto* st = Geom::Find<ROUTE_stock>(stock);
    return st ? host::answerArray(st->GetSegments(), count, segments) : Geom::BadObjectCode;
}

int ROUTE_stock_ask_bodies(tag_t stock, int* count, tag_t** bodies) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_stock_ask_bodies"))
        return *s;
    auto* st = Geom::Find<ROUTE_stock>(stock);
    return st ? host::answerArray(st->GetBodies(), count, bodies) : Geom::BadObjectCode;
}

bool ROUTE_ask_stock_dia(tag_t stock, double* diameter) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_stock_dia"))
        return false;
    auto* st = Geom::Find<ROUTE_stock>(stock);
    // A stock whose section is not circular has no diameter; the answer is then false and the
    // output stays untouched.
    if (!st || !st->GetCrossSection().IsCircular())
        return false;
    if (diameter)
        *diameter = st->GetCrossSection().GetDiameter();
    return true;
}

bool ROUTE_stock_ask_isSpaceReservation(tag_t stock) {
    if (Velt::host::ScriptedEmpty("ROUTE_stock_ask_isSpaceReservation"))
        return false;
    auto* st = Geom::Find<ROUTE_stock>(stock);
    return st && st->GetKind() == Routing::StockKind::SpaceReservation;
}

// Accepts the stock itself, one of its bodies, a face or edge of such a body, or one of its end
// ports. Faces and edges call this function again with their body, which is then found in
// bodyStock.
tag_t ROUTE_ask_object_stock(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_object_stock"))
        return NULL_TAG;
    const tag_t tag = host::prototypeOf(object);
    if (Geom::Find<ROUTE_stock>(tag))
        return tag;
    auto& bodies = routing().bodyStock;
    auto found = bodies.find(tag);
    if (found != bodies.end())
        return found->second;
    // A face or edge of a stock body.
    if (auto* face = Geom::Find<Geom::Face>(tag); face && face->Body() != NULL_TAG)
        return ROUTE_ask_object_stock(face->Body());
    if (auto* edge = Geom::Find<Geom::Curve>(tag); edge && edge->Body() != NULL_TAG)
        return ROUTE_ask_object_stock(edge->Body());
    // A port that is not a stock port may belong to something else, such as a component, so its
    // owner is not offered as a stock.
    if (auto* port = Geom::Find<ROUTE_port>(tag); port && port->IsStockPort())
        return port->GetOwner();
    return NULL_TAG;
}

// Finds a corner from itself, from the control point it sits at, or from a segment. If no corner
// is found the answer is false and the outputs are left alone.
bool ROUTE_ask_tag_corner_info(tag_t object, int* code, tag_t* corner) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_tag_corner_info"))
        return false;
    const tag_t tag = host::prototypeOf(object);
    auto& s = routing();
    tag_t found = NULL_TAG;
    if (Geom::Find<Routing::Corner>(tag)) {
        found = tag;
    } else if (auto at = s.cornerAt.find(tag); at != s.cornerAt.end()) {
        found = at->second;
    } else if (const host::SegmentData* data = host::segmentData(tag)) {
        // A segment's own corner goes before the bend corner it belongs to.
        found = data->segmentCorner != NULL_TAG ? data->segmentCorner : data->bendCorner;
    }
    auto* c = Geom::Find<Routing::Corner>(found);
    if (!c)
        return false;
    if (code)
        *code = c->Code();
    if (corner)
        *corner = c->Tag();
    return true;
}

tag_t ROUTE_run_return_owning_run(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_run_return_owning_run"))
        return NULL_TAG;
    auto& runs = routing().owningRun;
    // An occurrence can be a member of a run in its own right, so it is tried before its
    // prototype.
    for (tag_t tag : {object, host::prototypeOf(object)}) {
        auto found = runs.find(tag);
        if (found != runs.end())
            return found->second;
    }
    return NULL_TAG;
}

namespace {
// A curve or an edge of a body, as an occurrence shows it.
bool IsCurveOrEdgeOccurrence(const Assy::ObjectOccurrence& occurrence) {
    switch (occurrence.EntityType()) {
    case EntityType::Line:
    case EntityType::Arc:
    case EntityType::Conic:
    case EntityType::Spline:
        return true;
    // Edges share this type with other parts of a solid, so the subtype has to decide.
    case EntityType::Solid:
        return occurrence.EntitySubtype() == EntitySubtype::Edge ||
               occurrence.EntitySubtype() == EntitySubtype::CurveEdge;
    default:
        return false;
    }
}
} // namespace

// A control point or point answers with whatever it was made on, which may be NULL_TAG. The
// control point is tested first.
tag_t ROUTE_get_defining_object(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_get_defining_object"))
        return NULL_TAG;
    if (auto* cp = Geom::Find<ROUTE_control_point>(object))
        return cp->GetDefiningObject();
    if (auto* point = Geom::Find<Geom::Point>(object))
        return point->DefiningObject();
    // A port, a segment, a curve or an edge (or an occurrence of one) defines itself.
    if (Geom::Find<ROUTE_port>(object) || Geom::Find<Geom::Curve>(object))
        return object;
    if (auto* occurrence = Geom::Find<Assy::ObjectOccurrence>(object);
        occurrence && IsCurveOrEdgeOccurrence(*occurrence))
        return object;
    return NULL_TAG;
}

bool ROUTE_qtr3_is_being_dragged(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_qtr3_is_being_dragged"))
        return false;
    return routing().dragged.count(object) != 0;
}

namespace {
// The part occurrence an occurrence hangs from as the scope tests see it: an object occurrence's
// own component, a component's parent.
tag_t owningOccurrence(tag_t occurrence) {
    if (Geom::Find<Assy::PartOccurrence>(occurrence))
        return OCC_ask_parent_part_occ(occurrence);
    return OCC_ask_part_occurrence(occurrence);
}

tag_t workOccurrenceOrRoot() {
    // With no work occurrence set, the root component stands in for it.
    const tag_t work = CONTEXT_ask_work_occ();
    return work != NULL_TAG ? work : ASSY_ask_root_part_occ();
}
} // namespace

// Gives the object as seen from the work part. An object of the work part itself is returned as it
// is. For an occurrence, the answer depends on whether it hangs directly from the work occurrence,
// lies deeper, or lies outside, which gives NULL_TAG.
tag_t ROUTE_ask_object_in_work(tag_t object) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_object_in_work"))
        return NULL_TAG;
    auto* entity = Geom::Find<Geom::Entity>(object);
    if (!entity)
        return NULL_TAG;
    if (!OCC_is_occurrence(object))
        return entity->Part() == CONTEXT_ask_work_part() ? object : NULL_TAG;
    const tag_t work = workOccurrenceOrRoot();
    const tag_t owner = owningOccurrence(object);
    const bool component = Geom::Find<Assy::PartOccurrence>(object) != nullptr;
    // Directly in the work occurrence, an object is replaced by its prototype, since that is what
    // lives in the work part. Components stay as they are, and so does everything when the root is
    // the work occurrence. Below a child component the occurrence itself is returned.
    if (owner == work)
        return component || work == ASSY_ask_root_part_occ() ? object : OCC_ask_prototype_of_occ(object);
    return host::IsAtOrBelow(owner, work) ? object : NULL_TAG;
}

tag_t ROUTE_scope_object(tag_t object, int scope) {
    if (Velt::host::ScriptedEmpty("ROUTE_scope_object"))
        return NULL_TAG;
    return host::ScopeObject(object, scope);
}

// Unless a script sets the result, 1 accepts the object and 0 rejects it, unlike the neighboring
// functions, where 0 means success.
int UI_ROUTE_select_filter(tag_t object, int type, int subtype, int scope) {
    if (auto s = Velt::host::ScriptedStatus("UI_ROUTE_select_filter"))
        return *s;
    const auto* entity = Geom::Find<Geom::Entity>(object);
    if (!entity || entity->EntityType() != type || entity->EntitySubtype() != subtype)
        return 0;
    return host::IsRouteObject(object) && host::ScopeObject(object, scope) != NULL_TAG ? 1 : 0;
}
}

namespace Velt::host {
// Scopes other than the two work part ones let the object through unchanged. Unlike
// ROUTE_ask_object_in_work, this does not swap an occurrence for its prototype: it returns the
// object it was given or NULL_TAG. Objects below a child component pass only with
// WorkPartAndComponents.
tag_t ScopeObject(tag_t object, int scope) {
    auto* entity = Geom::Find<Geom::Entity>(object);
    if (!entity)
        return NULL_TAG;
    if (scope != SelectionScope::WorkPart && scope != SelectionScope::WorkPartAndComponents)
        return object;
    if (!OCC_is_occurrence(object))
        return entity->Part() == CONTEXT_ask_work_part() ? object : NULL_TAG;
    const tag_t work = workOccurrenceOrRoot();
    const tag_t owner = owningOccurrence(object);
    if (owner == work)
        return object;
    return scope == SelectionScope::WorkPartAndComponents && host::IsAtOrBelow(owner, work) ? object
                                                                                            : NULL_TAG;
}
} // namespace Velt::host

extern "C" {

// Picks the nearest segment and reports the point on it as a fraction of its parameter range, 0 at
// the start and 1 at the end. Tags that are not segments are skipped, and if none is left the
// result is 1 with the outputs unwritten.
int RSS_get_closest_point_on_segments(int count, const tag_t* segments, const Math::Point3* point,
                                      bool withinSegments, tag_t* closestSegment, Math::Point3* closestPoint,
                                      double* parameter) {
    if (auto s = Velt::host::ScriptedStatus("RSS_get_closest_point_on_segments"))
        return *s;
    if (!segments || !point)
        return 1;
    // Negative means that nothing has been found yet. On equal distances the earlier segment
    // stays, since the comparison is strict.
    double best = -1;
    const Geom::Curve* nearest = nullptr;
    tag_t bestSegment = NULL_TAG;
    double bestParameter = 0;
    for (int i = 0; i < count; ++i) {
        auto* curve = ROUTE_is_segment(segments[i]) ? Geom::Find<Geom::Curve>(segments[i]) : nullptr;
        if (!curve)
            continue;
        const double t = curve->ClosestParameter(*point);
        const double d = Math::Distance(curve->PointAt(t), *point);
        if (best < 0 || d < best) {
            best = d;
            nearest = curve;
            bestSegment = segments[i];
            bestParameter = t;
        }
    }
    if (!nearest)
        return 1;
    const double span = nearest->End() - nearest->Start();
    // A curve with no parameter range answers 0 rather than dividing by zero.
    double answer = span != 0 ? (bestParameter - nearest->Start()) / span : 0.0;
    Math::Point3 at = nearest->PointAt(bestParameter);
    const double length = Geom::CurveLength(*nearest);
    // The segment has already been chosen by its real extent; only the answer on it is extended.
    if (!withinSegments && length > 0) {
        // Past an end, the curve goes on straight along its tangent there.
        for (const int end : {0, 1}) {
            const double t = end == 0 ? nearest->Start() : nearest->End();
            if (bestParameter != t)
                continue;
            const Math::Vector3 outward = Math::Unit(nearest->DerivativeAt(t)) * (end == 0 ? -1.0 : 1.0);
            const Math::Point3 tip = nearest->PointAt(t);
            // How far the point lies past the tip, measured along the outward tangent. A value of
            // zero or less means the tip is nearest but the point is not beyond it.
            const double beyond = Math::Dot(*point - tip, outward);
            if (beyond <= 0)
                continue;
            at = tip + outward * beyond;
            // Past an end the fraction counts in curve lengths. On a line from x = 0 to 10, the
            // point (12, 3) lies 2 beyond and gives 1.2 at (12, 0), and (-5, 0) gives -0.5.
            answer = end == 0 ? -beyond / length : 1.0 + beyond / length;
        }
    }
    if (closestSegment)
        *closestSegment = bestSegment;
    if (closestPoint)
        *closestPoint = at;
    if (parameter)
        *parameter = answer;
    return 0;
}

bool ROUTE_part_has_overstockdefining_dependent_rcps(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("ROUTE_part_has_overstockdefining_dependent_rcps"))
        return false;
    return routing().overstockDefiningComponents.count(partOccurrence) != 0;
}
}

// Set while globals are initialized, so an initializer in another file may run before it and still
// see zero. ROUTE_stock::ClassId avoids that by registering on first use.
int BCURVEClassId = Velt::host::hostClassId("BCURVE");

int ROUTE_stock::ClassId() {
    static const int id = Velt::host::hostClassId("ROUTE_stock");
    return id;
}

// The class id decides what counts as a reference: a stock refers to its slave component, a
// formboard segment to the end of its radial geometry, a constrained bend corner to its control
// point, and other classes to the objects in their Referenced list.
std::vector<tag_t> Velt::host::ReferencingTopObjects(tag_t object, int classId) {
    std::vector<tag_t> found;
    if (classId == ROUTE_stock::ClassId()) {
        // A stock shown as a component refers to its slave component.
        const auto& componentStock = stock().componentStock;
        if (auto laid = componentStock.find(object);
            laid != componentStock.end() && SlaveComponentOf(laid->second) == object)
            found.push_back(laid->second);
        return found;
    }
    if (classId == BCURVEClassId) {
        // A formboard segment refers to the last element of its radial geometry.
        for (const auto& [segment, elements] : routing().radialGeometry) {
            // Only the last element counts; for elements {30, 31, 32}, asking about 31 finds
            // nothing.
            if (!elements.empty() && elements.back() == object)
                found.push_back(segment);
        }
        return found;
    }
    const bool bends = classId == Routing::ConstrainedBendCorner::ClassId();
    for (OM::Object* live : OM::LiveObjects()) {
        if (bends) {
            const auto* bend = dynamic_cast<const Routing::ConstrainedBendCorner*>(live);
            if (bend && bend->ControlPoint() == object)
                found.push_back(bend->Tag());
            // When bend corners are asked for, the general reference test below is skipped for all
            // objects.
            continue;
        }
        const auto* referencing = dynamic_cast<const Routing::ReferencingObject*>(live);
        if (!referencing || referencing->HostClassId() != classId)
            continue;
        const auto& refs = referencing->Referenced();
        if (std::find(refs.begin(), refs.end(), object) != refs.end())
            found.push_back(referencing->Tag());
    }
    // Puts the answer in tag order, independent of the order in which live objects are listed.
    std::sort(found.begin(), found.end());
    return found;
}

int OM_count_referencing_top_objects(tag_t object, int classId) {
    if (Velt::host::ScriptedEmpty("OM_count_referencing_top_objects"))
        return 0;
    return static_cast<int>(Velt::host::ReferencingTopObjects(object, classId).size());
}
