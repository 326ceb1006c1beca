/*
 * Builds and changes a route model for tests, handing out tags instead of objects. Most methods
 * check the kind of the tags they get, pass the work to a host function and return the new
 * object's tag; others write directly to the shared tables behind host::routing(), host::geom(),
 * host::stock() and host::assembly(). Control points come first, segments join them, and stock,
 * corners and folds are then laid on those tags. Bad indexes and sizes throw ScriptError, while a
 * tag of the wrong kind goes to ERROR_raise. Where RememberEntry is used, it runs before the
 * change so that it meets the old entry.
 */
#include "control/model.hpp"
#include "control/hostsim.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/GeomState.hpp"
#include "om/DeletedTags.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutePaths.hpp"
#include "routing/RouteSweptFoldBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"
#include "routing/SweptStock.hpp"

namespace hostsim {

using namespace Velt;

namespace {
// NULL_TAG stands for the work part, which is asked for at each call and not kept, so the same
// script line can build in another part after the work part changes.
tag_t partOr(tag_t part) { return part != NULL_TAG ? part : CONTEXT_ask_work_part(); }

// Turns a tag into a reference of the wanted type, so callers need no null test of their own. The
// dereference at the end relies on ERROR_raise not returning. The text in what is used for the
// message only.
template <class T> T& need(tag_t tag, const char* what) {
    auto* object = Geom::Find<T>(tag);
    if (!object)
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u is not a %s", tag, what);
    return *object;
}
} // namespace

// In a path built by extend, segment i joins control points i and i + 1. Four control points
// therefore give three segments: segment(3) throws while controlPoint(3) still answers.
tag_t Path::segment(std::size_t i) const {
    if (i >= segments.size())
        throw ScriptError("path has no segment " + std::to_string(i));
    return segments[i];
}

tag_t Path::controlPoint(std::size_t i) const {
    if (i >= controlPoints.size())
        throw ScriptError("path has no control point " + std::to_string(i));
    return controlPoints[i];
}

tag_t Model::displayPart() const { return ASSY_ask_display_part(); }
tag_t Model::workPart() const { return CONTEXT_ask_work_part(); }

// Makes the first point here and leaves the rest to extend. The points (0,0,0), (10,0,0) and
// (10,5,0) give three control points and two line segments.
Path Model::linearPath(const std::vector<Math::Point3>& points, tag_t part) {
    // This has to come first: front() and begin() + 1 below are undefined on an empty list.
    if (points.size() < 2)
        throw ScriptError("a linear path needs two points");
    const tag_t first = controlPoint(points.front(), part);
    Path path = extend(first, {points.begin() + 1, points.end()});
    return path;
}

// The start point is reused, not copied, so the new lines connect to whatever already meets there.
// New points go into the start point's part, not the work part. An empty list gives a path with
// the start point and no segments.
Path Model::extend(tag_t fromControlPoint, const std::vector<Math::Point3>& points) {
    auto& from = need<ROUTE_control_point>(fromControlPoint, "route control point");
    Path path;
    path.controlPoints.push_back(fromControlPoint);
    for (const Math::Point3& p : points) {
        const tag_t next = controlPoint(p, from.Part());
        // The line is made before next is appended, because back() must still be the previous
        // point; the other order would join next to itself.
        path.segments.push_back(line(path.controlPoints.back(), next));
        path.controlPoints.push_back(next);
    }
    return path;
}

// All segments are checked before the path object is made, so a wrong tag leaves no
// half-registered alternative. An empty list passes the check.
tag_t Model::routeAlternative(const std::vector<tag_t>& segments) {
    for (tag_t segment : segments) {
        if (!host::routing().segments.count(segment))
            ERROR_raise("model", __LINE__, Geom::BadObjectCode, "routeAlternative: %u is not a segment",
                        segment);
    }
    const tag_t path = OM::AdoptHostObject(new Routing::RoutePath(segments));
    // As the host resolves a route path's tag: with an error once the path is deleted.
    OM::RaiseOnceDeleted(path);
    host::routing().manualRouteAlternatives.push_back(path);
    return path;
}

tag_t Model::controlPoint(const Math::Point3& at, tag_t part) {
    return host::CreateControlPoint(partOr(part), at)->Tag();
}

// The line is created in the part of the first control point; the second one is only checked for
// its kind.
tag_t Model::line(tag_t fromControlPoint, tag_t toControlPoint) {
    auto& from = need<ROUTE_control_point>(fromControlPoint, "route control point");
    need<ROUTE_control_point>(toControlPoint, "route control point");
    return host::CreateLineSegment(from.Part(), fromControlPoint, toControlPoint)->Tag();
}

tag_t Model::arc(tag_t fromControlPoint, tag_t toControlPoint, const Math::Point3& centre,
                 const Math::Vector3& normal) {
    auto& from = need<ROUTE_control_point>(fromControlPoint, "route control point");
    need<ROUTE_control_point>(toControlPoint, "route control point");
    return host::CreateArcSegment(from.Part(), fromControlPoint, toControlPoint, centre, normal)->Tag();
}

// The part is taken from the first segment, which is why an empty list is refused here;
// stockWithoutBodies is the way to get stock on no segments.
tag_t Model::stock(const std::vector<tag_t>& segments, const ROUTE_cross_section& section,
                   Routing::StockKind kind) {
    if (segments.empty())
        throw ScriptError("stock needs a segment");
    const tag_t part = need<Geom::Entity>(segments.front(), "segment").Part();
    return host::CreateStock(part, segments, section, kind)->Tag();
}

// Ties the elements to the segment in both directions: the segment lists its elements, and each
// element names the segment as its owner. The elements are also entered as condemned and blanked.
void Model::radialGeometry(tag_t segment, const std::vector<tag_t>& elements) {
    auto& routing = host::routing();
    if (!routing.segments.count(segment))
        throw ScriptError("radial geometry needs a segment");
    for (tag_t element : elements) {
        // The whole list is tested before anything is written, so a refused call changes no table.
        // An element that already has an owner is turned away, which keeps radialOwner at one
        // segment for each element.
        if (!Geom::Find<Geom::Entity>(element) || routing.radialOwner.count(element) || element == segment)
            throw ScriptError("radial geometry needs model entities of no other radial geometry");
    }
    routing.radialGeometry[segment] = elements;
    for (tag_t element : elements) {
        routing.radialOwner[element] = segment;
        host::geom().condemnedEntities.insert(element);
        Geom::SetBlanked(element, true);
    }
}

tag_t Model::rectStock(const std::vector<tag_t>& segments, double width, double height, double thickness) {
    // Writing the test as !(width > 0.0) also refuses NaN, since a comparison with NaN is false;
    // width <= 0.0 would let it through.
    if (!(width > 0.0) || !(height > 0.0) || thickness < 0.0)
        throw ScriptError("rectangular stock needs positive sides and a thickness of 0 or more");
    const tag_t laid = stock(segments, ROUTE_cross_section::Rectangle(width, height));
    // A thickness of 0 makes no further call and leaves the stock as stock() laid it. With sides
    // 40 and 20 and thickness 2, the section is set first and the thickness is then added to the
    // laid stock.
    if (thickness > 0.0)
        host::SetStockThickness(laid, thickness);
    return laid;
}

// Goes to CreateStock directly because stock() refuses an empty segment list. The part cannot come
// from a segment here, so it is the given one or the work part.
tag_t Model::stockWithoutBodies(tag_t part) {
    return host::CreateStock(partOr(part), {}, ROUTE_cross_section::Circle(10.0), Routing::StockKind::Stock)
        ->Tag();
}

std::vector<tag_t> Model::stockBodies(tag_t stock) const {
    return need<ROUTE_stock>(stock, "stock").GetBodies();
}
std::vector<tag_t> Model::stockPorts(tag_t stock) const {
    return need<ROUTE_stock>(stock, "stock").GetPorts();
}

// The index counts the stock's bodies, so a stock with two bodies takes 0 or 1. The plane is given
// the point (0,0,0) wherever the stock lies; a caller can choose only its normal.
tag_t Model::stockFace(tag_t stock, std::size_t segment, const Math::Vector3& normal) {
    const auto& laid = need<ROUTE_stock>(stock, "stock");
    if (segment >= laid.GetBodies().size())
        throw ScriptError("the stock has no body on segment " + std::to_string(segment));
    auto* body = Geom::Find<Geom::Body>(laid.GetBodies()[segment]);
    auto* face = Geom::Face::Plane(laid.Part(), {0, 0, 0}, normal);
    body->AddFace(face);
    return face->Tag();
}

// Adds an existing curve to the body as an edge and returns the tag it was given, so no new object
// comes from this call. A tag that is not a curve raises before the edge is added.
tag_t Model::stockEdge(tag_t stock, tag_t curve, std::size_t segment) {
    const auto& laid = need<ROUTE_stock>(stock, "stock");
    if (segment >= laid.GetBodies().size())
        throw ScriptError("the stock has no body on segment " + std::to_string(segment));
    Geom::Find<Geom::Body>(laid.GetBodies()[segment])->AddEdge(&need<Geom::Curve>(curve, "curve"));
    return curve;
}

// The part is settled in order: the one given, else the owner's, else the work part. A port with
// an owner in part A and no part argument therefore lands in A even while B is the work part.
tag_t Model::port(const Math::Point3& at, const Math::Vector3& align, tag_t owner, tag_t part) {
    if (part == NULL_TAG && owner != NULL_TAG)
        part = need<Geom::Entity>(owner, "port owner").Part();
    return host::CreatePort(partOr(part), at, align, owner)->Tag();
}

void Model::connect(tag_t port, tag_t controlPoint) { host::ConnectPort(port, controlPoint); }

tag_t Model::corner(tag_t controlPoint, int code) { return host::CreateCorner(controlPoint, code)->Tag(); }

// The ratio is left empty and the radius given; bendByRatio does the reverse, passing the ratio
// with a radius of 0.0 and no bend table.
tag_t Model::bend(tag_t controlPoint, double radius, const std::string& bendTable) {
    return host::CreateBendCorner(controlPoint, std::nullopt, radius, bendTable)->Tag();
}
tag_t Model::bendByRatio(tag_t controlPoint, double ratio) {
    return host::CreateBendCorner(controlPoint, ratio, 0.0)->Tag();
}
tag_t Model::miter(tag_t controlPoint) { return host::CreateMiterCorner(controlPoint)->Tag(); }
tag_t Model::miteredBend(tag_t controlPoint, int miters, double radius) {
    return host::CreateMiteredBendCorner(controlPoint, miters, radius)->Tag();
}
tag_t Model::constrainedBend(tag_t controlPoint, double radius) {
    return host::CreateConstrainedBendCorner(controlPoint, radius)->Tag();
}
tag_t Model::cope(tag_t controlPoint, const std::vector<tag_t>& stocks) {
    return host::CreateCopeCorner(controlPoint, stocks)->Tag();
}
// Segments given by the caller are used as they are. Without them, the first two in the table's
// order for this control point are taken: of a, b and c it picks a and b, of a single one just
// that, and for a point not in the table the list stays empty.
tag_t Model::discontinuity(tag_t controlPoint, const std::vector<tag_t>& segments) {
    std::vector<tag_t> between = segments;
    if (between.empty()) {
        const auto& at = host::routing().segmentsAt;
        // The lookup uses find because indexing the map would add an empty entry for a point that
        // has no segments. The explicit type on std::min is needed as its two arguments differ in
        // type.
        if (auto found = at.find(controlPoint); found != at.end())
            between.assign(found->second.begin(),
                           found->second.begin() + std::min<std::size_t>(2, found->second.size()));
    }
    return host::CreateDiscontinuityCorner(controlPoint, between)->Tag();
}
tag_t Model::sBend(tag_t spline, bool byRatio, double value, int type) {
    return host::CreateSBendCorner(spline, byRatio, value, type)->Tag();
}
tag_t Model::uBend(tag_t line, double radius) { return host::CreateUBendCorner(line, radius)->Tag(); }
void Model::bendSegment(tag_t arc, tag_t bend) { host::SetBendSegment(arc, bend); }

std::vector<tag_t> Model::stocksAt(tag_t controlPoint) const {
    need<ROUTE_control_point>(controlPoint, "route control point");
    return host::StocksAt(controlPoint);
}

// Being in the previewBends set is the flag itself, so setting the same state twice changes
// nothing further.
void Model::setPreviewBend(tag_t controlPoint, bool onPreviewBend) {
    need<ROUTE_control_point>(controlPoint, "route control point");
    auto& bends = host::routing().previewBends;
    host::RememberEntry(bends, controlPoint);
    if (onPreviewBend)
        bends.insert(controlPoint);
    else
        bends.erase(controlPoint);
}

// An unknown segment raises; indexing the table instead would create an entry for it. The iterator
// is used again after RememberEntry, so that call must leave it valid. setFold works the same way.
void Model::setBuiltInPath(tag_t segment, bool builtInPath) {
    auto found = host::routing().segments.find(segment);
    if (found == host::routing().segments.end())
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment", segment);
    host::RememberEntry(host::routing().segments, segment);
    found->second.builtInPath = builtInPath;
}

void Model::setFold(tag_t segment, bool fold) {
    auto found = host::routing().segments.find(segment);
    if (found == host::routing().segments.end())
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment", segment);
    host::RememberEntry(host::routing().segments, segment);
    found->second.fold = fold;
}

// The angles and the radius are passed on as given, with no conversion of units here.
tag_t Model::fold(tag_t segment, double rotation, double bendAngle, double startRotation, double radius) {
    Routing::RouteFoldObject::Values values;
    values.rotation = rotation;
    values.bendAngle = bendAngle;
    values.startRotation = startRotation;
    values.radius = radius;
    return Routing::CreateFold(segment, values)->Tag();
}

void Model::setLengthLocked(tag_t segment, bool locked) { host::SetSegmentLengthLocked(segment, locked); }

// Accepts any model entity, not just segments.
void Model::setDragged(tag_t object, bool dragged) {
    need<Geom::Entity>(object, "model object");
    host::RememberEntry(host::routing().dragged, object);
    if (dragged)
        host::routing().dragged.insert(object);
    else
        host::routing().dragged.erase(object);
}

// Members are checked before the run is created, so a wrong tag leaves no run behind. The run goes
// into the work part, whichever parts its members belong to.
tag_t Model::run(const std::vector<tag_t>& members) {
    for (tag_t m : members)
        need<Geom::Entity>(m, "model object");
    return host::CreateRun(CONTEXT_ask_work_part(), members)->Tag();
}

void Model::setRunIdentifier(tag_t run, const std::string& identifier, int type) {
    host::SetRunIdentifier(run, identifier, type);
}

// Answers a copy, so changing the result does not touch the model. An object without attributes
// and an unknown tag both give an empty map, not an error.
std::map<std::string, int> Model::userAttributes(tag_t object) const {
    const auto& all = host::geom().userAttributes;
    const auto found = all.find(object);
    return found == all.end() ? std::map<std::string, int>{} : found->second;
}

// Both lists are checked in full before the run is given either, so a bad item at the end of
// toItems does not leave only fromItems set.
void Model::setRunItems(tag_t run, const std::vector<tag_t>& fromItems, const std::vector<tag_t>& toItems) {
    for (tag_t item : fromItems)
        need<Geom::Entity>(item, "run item");
    for (tag_t item : toItems)
        need<Geom::Entity>(item, "run item");
    host::SetRunItems(run, fromItems, toItems);
}

tag_t Model::part(const std::string& name) { return host::CreatePart(name.c_str())->Tag(); }

tag_t Model::component(tag_t part, tag_t parent, const Math::Transform& placement) {
    return host::CreateComponent(part, parent, placement)->Tag();
}

// The map replaces the earlier one whole: a characteristic left out of charx is gone afterwards,
// not kept from the last call.
void Model::setCharacteristics(tag_t object, const Routing::CharxMap& charx) {
    need<Geom::Entity>(object, "part or component");
    host::stock().objectCharacteristics[object] = charx;
}

void Model::setScrewSeat(tag_t part, bool screwSeat) {
    need<Assy::Part>(part, "part");
    if (screwSeat)
        host::routing().screwSeatParts.insert(part);
    else
        host::routing().screwSeatParts.erase(part);
}

tag_t Model::instanceOf(tag_t component) const {
    return need<Assy::PartOccurrence>(component, "component").Instance();
}

tag_t Model::occurrence(tag_t prototype, tag_t component) {
    return host::CreateOccurrence(prototype, component);
}

void Model::setLoaded(tag_t part, bool loaded) {
    host::AssemblyAccess::SetLoaded(need<Assy::Part>(part, "part"), loaded);
}

void Model::setPositionVaried(tag_t component, bool varied) {
    host::AssemblyAccess::SetPositionVaried(need<Assy::PartOccurrence>(component, "component"), varied);
}

// The work part and the work occurrence are always written as a pair, with NULL_TAG clearing both.
// The component is checked before either is written, so a wrong tag leaves the old pair in place.
void Model::setWork(tag_t component) {
    auto& a = host::assembly();
    if (component == NULL_TAG) {
        a.workPart = NULL_TAG;
        a.workOccurrence = NULL_TAG;
    } else {
        auto& occ = need<Assy::PartOccurrence>(component, "component");
        // The work part is the part the component shows, not the one it is placed in; the latter
        // is what Part() gives in fittingOverstock.
        a.workPart = occ.ComponentPart();
        a.workOccurrence = component;
    }
    host::Touch();
}

// The flag is written only when a link is found, so a caller that passes one should set it
// beforehand or test the returned tag first. NULL_TAG means the object is not a linked copy.
tag_t Model::linkSource(tag_t copy, bool* associative) const {
    const auto& links = host::assembly().linkedCopies;
    auto found = links.find(copy);
    if (found == links.end())
        return NULL_TAG;
    if (associative)
        *associative = found->second.associative;
    return found->second.source;
}

host::ComponentConstraints Model::constraints(tag_t component) const {
    need<Assy::PartOccurrence>(component, "component");
    return host::ComponentConstraintsOf(component);
}

void Model::setFixed(tag_t component, bool fixed) {
    need<Assy::PartOccurrence>(component, "component");
    host::SetComponentFixed(component, fixed);
}

// Makes one overstock with its bodies in the part that holds the occurrence. With bodies = 2, the
// overstock lists two bodies, bodyFittingOverstock gains two entries leading back to it, and
// componentFittingOverstock gains one. A count of 0 or less gives an overstock without bodies.
tag_t Model::fittingOverstock(tag_t component, int bodies) {
    auto& occ = need<Assy::PartOccurrence>(component, "component");
    auto& s = host::routing();
    // Tested before anything is created, because a second overstock would overwrite the
    // component's entry and leave the first one unreachable from it.
    if (s.componentFittingOverstock.count(component))
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Component %u already has a fitting overstock",
                    component);
    auto* fo = Geom::Adopt(new Routing::FittingOverstock(occ.Part(), component));
    host::RecordCreated(fo);
    for (int i = 0; i < bodies; ++i) {
        auto* body = Geom::Adopt(new Geom::Body(occ.Part()));
        host::RecordCreated(body);
        host::RoutingAccess::Bodies(*fo).push_back(body->Tag());
        // RememberEntry must come before the assignment, since indexing the map in the next line
        // already creates the entry.
        host::RememberEntry(s.bodyFittingOverstock, body->Tag());
        s.bodyFittingOverstock[body->Tag()] = fo->Tag();
    }
    host::RememberEntry(s.componentFittingOverstock, component);
    s.componentFittingOverstock[component] = fo->Tag();
    host::Touch();
    return fo->Tag();
}

void Model::setOverstockDefiningDependants(tag_t component, bool has) {
    need<Assy::PartOccurrence>(component, "component");
    auto& set = host::routing().overstockDefiningComponents;
    host::RememberEntry(set, component);
    if (has)
        set.insert(component);
    else
        set.erase(component);
}

// The violation is a plain ReferencingObject that differs from others by its class id alone.
tag_t Model::designRuleViolation(const std::vector<tag_t>& referenced) {
    return referencingObject(Routing::DesignRuleViolationLocation::ClassId(), referenced);
}

tag_t Model::referencingObject(int classId, const std::vector<tag_t>& referenced) {
    return OM::AdoptHostObject(new Routing::ReferencingObject(classId, referenced));
}

// The points are checked before new runs, so a wrong tag raises while there is no object yet to
// clean up.
tag_t Model::stockOffset(const std::vector<tag_t>& points) {
    for (tag_t p : points)
        need<Geom::Point>(p, "point");
    return adoptStockOffset(new Routing::StockOffset(points));
}

// The single point is wrapped in a list so that adoptStockOffset can register both kinds of offset
// in the same way.
tag_t Model::stockOffsetPoint(tag_t point, tag_t base, tag_t direction, const std::string& expression) {
    need<Geom::Point>(point, "point");
    return adoptStockOffset(new Routing::StockOffsetPoint({point}, base, direction, expression));
}

// Shared last step of stockOffset and stockOffsetPoint: adopts the object, then maps each of its
// points to the new tag. A point used in a second offset is mapped to that later one from then on,
// as the entry is overwritten.
tag_t Model::adoptStockOffset(Routing::StockOffset* made) {
    const std::vector<tag_t>& points = made->Points();
    const tag_t offset = OM::AdoptHostObject(made);
    host::RecordCreated(made);
    for (tag_t p : points) {
        host::RememberEntry(host::routing().stockOffsetOf, p);
        host::routing().stockOffsetOf[p] = offset;
    }
    return offset;
}

tag_t Model::point(const Math::Point3& at, tag_t definingObject, tag_t part) {
    Geom::Point* p = Geom::CreatePoint(partOr(part), at);
    p->SetDefiningObject(definingObject);
    return p->Tag();
}

tag_t Model::body(tag_t part) { return Geom::Adopt(new Geom::Body(partOr(part)))->Tag(); }

namespace {
// Differs from a plain entity only in the type it reports. The unnamed namespace keeps the class
// to this file, so code elsewhere can recognise such an object by EntityType() but cannot name its
// class.
class PassThrough : public Geom::Entity {
public:
    using Geom::Entity::Entity;
    int EntityType() const override { return Velt::EntityType::RoutingPassThrough; }
};
} // namespace

tag_t Model::passThrough(tag_t part) { return Geom::Adopt(new PassThrough(partOr(part)))->Tag(); }

// A point has at most one constraint through this method: a second call for it raises before a new
// object is made.
tag_t Model::splineDataConstraint(tag_t point) {
    need<Geom::Point>(point, "point");
    auto& constraints = host::routing().splineConstraints;
    if (constraints.count(point))
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Point %u already has spline data", point);
    auto* made = new Routing::SplineDataConstraint(point);
    const tag_t constraint = OM::AdoptHostObject(made);
    host::RecordCreated(made);
    host::RememberEntry(constraints, point);
    constraints[point] = constraint;
    return constraint;
}

void Model::setSplineExtensionLine(tag_t line, bool extension) {
    need<Geom::Line>(line, "line");
    host::RememberEntry(host::routing().splineExtensionLines, line);
    if (extension)
        host::routing().splineExtensionLines.insert(line);
    else
        host::routing().splineExtensionLines.erase(line);
}

// A later call for the same segment replaces its curve. Both tags are checked before the table is
// touched.
void Model::setDraftingDropCurve(tag_t segment, tag_t curve) {
    if (!ROUTE_is_segment(segment))
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment", segment);
    need<Geom::Curve>(curve, "curve");
    host::RememberEntry(host::routing().draftingDropCurves, segment);
    host::routing().draftingDropCurves[segment] = curve;
}

int Model::searches() const { return host::routing().searches; }
bool Model::lastSearchAborted() const { return host::routing().lastSearchAborted; }
int Model::searchGraphBuilds() const { return host::routing().searchGraphBuilds; }

void Model::setLengthTolerance(double tolerance) { host::routing().lengthTolerance = tolerance; }

void Model::remove(tag_t object) { host::DeleteModelObject(object); }

void Model::move(tag_t controlPoint, const Math::Point3& to) { host::MoveControlPoint(controlPoint, to); }

void Model::transform(const std::vector<tag_t>& objects, const Math::Transform& transform) {
    host::TransformObjects(objects, transform);
}

// An entity can exist and still have no location, so a false answer from AskLocation raises;
// otherwise the caller would get a point that was never filled in.
Math::Point3 Model::position(tag_t object) const {
    Math::Point3 at;
    if (!need<Geom::Entity>(object, "model object").AskLocation(&at))
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u stands at no position", object);
    return at;
}

// Unlike the methods that use need, this treats a missing object as an answer and not an error, so
// a script can ask about a tag after remove.
bool Model::exists(tag_t object) const { return OM::ObjectOfTag(object) != nullptr; }

// Returns a copy taken now, which does not follow later changes to the model. A control point
// without an entry gives an empty list.
std::vector<tag_t> Model::segmentsAt(tag_t controlPoint) const {
    const auto& at = host::routing().segmentsAt;
    auto found = at.find(controlPoint);
    return found == at.end() ? std::vector<tag_t>{} : found->second;
}

std::vector<tag_t> Model::loggedToDelete() const { return host::assembly().loggedToDelete; }

unsigned long long Model::version() const { return host::routing().version; }

} // namespace hostsim
