/*
 * Makes model objects and views directly in the host's state and lets a scripted test read that
 * state back. The creating methods go through Geom and hand out tags, which later calls turn back
 * into typed objects with found, or into views with Geom::ViewOf. Grid, work coordinate and
 * expression setters write the snap and expression states, while Display mainly reads what was
 * shown, highlighted or blanked. These states are shared, so a change made through one control
 * object is visible through another.
 */
#include "control/GeometryControl.hpp"
#include "expr/ExprState.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "selection/SnapState.hpp"
#include "ui/UIState.hpp"

#include <cmath>
#include <stdexcept>

namespace hostsim {

using namespace Velt;

namespace {
// Resolves a tag to an object of the wanted type, or throws std::invalid_argument with a text such
// as "no face for tag 12". Callers can therefore use the reference without a null check.
template <class T> T& found(tag_t tag, const char* what) {
    T* object = Geom::Find<T>(tag);
    if (!object)
        throw std::invalid_argument(std::string("no ") + what + " for tag " + std::to_string(tag));
    return *object;
}

// Plane axes of an arc about normal: X along the model X axis (Y for a normal near X) made
// perpendicular to the normal, Y completing the right-handed frame.
void planeAxes(const Vector3& normal, Vector3* x, Vector3* y) {
    const Vector3 n = Math::Unit(normal);
    // A seed parallel to the normal would leave a zero vector after the subtraction, with no
    // direction to normalise, hence the switch to Y above 0.9. Normal (0,0,1) keeps seed X and
    // gives axes (1,0,0) and (0,1,0); normal (1,0,0) takes seed Y and gives (0,1,0) and (0,0,1).
    const Vector3 seed = std::fabs(n.x) > 0.9 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    *x = Math::Unit(seed - n * Math::Dot(seed, n));
    *y = Math::Cross(n, *x);
}
} // namespace

// --- Geometry -----------------------------------------------------------------------------

tag_t Geometry::point(const Point3& position, tag_t part) { return Geom::CreatePoint(part, position)->Tag(); }

tag_t Geometry::line(const Point3& start, const Point3& end, tag_t part) {
    return Geom::CreateLine(part, start, end)->Tag();
}

tag_t Geometry::arc(const Point3& centre, double radius, double startAngle, double endAngle,
                    const Vector3& normal, tag_t part) {
    // Both angles are measured from the x axis that planeAxes derives, so the normal alone decides
    // where angle 0 lies.
    Vector3 x, y;
    planeAxes(normal, &x, &y);
    return Geom::CreateArc(part, centre, x, y, radius, startAngle, endAngle)->Tag();
}

tag_t Geometry::circle(const Point3& centre, double radius, const Vector3& normal, tag_t part) {
    // A circle is an arc over the full turn, from 0 to 2 pi, so it shares the axes and start point
    // an arc with this normal would have.
    return arc(centre, radius, 0.0, 2.0 * Math::Pi, normal, part);
}

tag_t Geometry::planarFace(const Point3& origin, const Vector3& normal, tag_t part) {
    return Geom::Face::Plane(part, origin, normal)->Tag();
}

tag_t Geometry::cylindricalFace(const Point3& axisPoint, const Vector3& axis, double radius, tag_t part) {
    return Geom::Face::Cylinder(part, axisPoint, axis, radius)->Tag();
}

tag_t Geometry::body(const std::vector<tag_t>& faces, const std::vector<tag_t>& edges, bool facetted,
                     tag_t part) {
    auto* b = Geom::Adopt(new Geom::Body(part, facetted));
    // Faces go in before edges, both in the order given. A tag of the wrong type stops the build
    // with the exception from found.
    for (tag_t f : faces)
        b->AddFace(&found<Geom::Face>(f, "face"));
    for (tag_t e : edges)
        b->AddEdge(&found<Geom::Curve>(e, "curve"));
    return b->Tag();
}

tag_t Geometry::pointOnFace(tag_t face, const Point3& position, tag_t part) {
    const Geom::Face& f = found<Geom::Face>(face, "face");
    // The position is first moved onto the face, and the parameters are then taken from that moved
    // point, so the stored u and v describe the same place as the point itself.
    const Point3 onFace = f.Nearest(position);
    const auto [u, v] = f.Parameters(onFace);
    Geom::Point* p = Geom::CreatePoint(part, onFace);
    p->DefineOn(Geom::Point::Kind::OnSurface, face, u, v);
    return p->Tag();
}

tag_t Geometry::pointOnCurve(tag_t curve, const Point3& position, tag_t part) {
    const Geom::Curve& c = found<Geom::Curve>(curve, "curve");
    // The point is placed at the curve's closest parameter, not at the position given, so it lies
    // on the curve that DefineOn then names.
    Geom::Point* p = Geom::CreatePoint(part, c.PointAt(c.ClosestParameter(position)));
    p->DefineOn(Geom::Point::Kind::OnCurve, curve);
    return p->Tag();
}

tag_t Geometry::extractedPoint(tag_t source, const Transform& transform, tag_t part) {
    // The source is resolved before the transform object is made, so a bad tag throws without
    // leaving a stray transform in the part.
    const Geom::Point& s = found<Geom::Point>(source, "point");
    const tag_t x = xform(transform, part);
    // The new position is worked out once, from where the source is now. DefineExtracted then
    // records the source and the transform by tag.
    Geom::Point* p = Geom::CreatePoint(part, transform.Apply(s.Position()));
    p->DefineExtracted(source, x);
    return p->Tag();
}

tag_t Geometry::routeOffsetPoint(const Point3& position, tag_t part) {
    Geom::Point* p = Geom::CreatePoint(part, position);
    p->MarkRouteOffset();
    return p->Tag();
}

tag_t Geometry::routeOffsetPoint(const Point3& position, tag_t base, tag_t direction,
                                 const std::string& expression, tag_t part) {
    // The position is stored as given and is not computed here from base, direction and
    // expression, so it is up to the caller to keep them in step.
    Geom::Point* p = Geom::CreatePoint(part, position);
    p->DefineOffset(base, direction, expression);
    p->MarkRouteOffset();
    return p->Tag();
}

tag_t Geometry::direction(const Point3& origin, const Vector3& vector, tag_t part) {
    return Geom::CreateDirection(part, origin, vector)->Tag();
}

tag_t Geometry::xform(const Transform& transform, tag_t part) {
    return Geom::CreateXform(part, transform)->Tag();
}

Point3 Geometry::position(tag_t point) const { return found<Geom::Point>(point, "point").Position(); }

std::optional<int> Geometry::userAttribute(tag_t object, const std::string& title) const {
    // The lookup goes by object, then by title, and a miss at either level answers nullopt. It
    // uses find because operator[] would add an empty entry just by asking.
    const auto& all = host::geom().userAttributes;
    auto of = all.find(object);
    if (of == all.end())
        return std::nullopt;
    auto value = of->second.find(title);
    return value == of->second.end() ? std::nullopt : std::optional<int>(value->second);
}

void Geometry::setUserAttribute(tag_t object, const std::string& title, int value) {
    // Called just for its exception: without it the assignment below would create attributes for a
    // tag that names no object.
    found<Geom::Entity>(object, "object");
    host::geom().userAttributes[object][title] = value;
}

const std::vector<int>& Geometry::dumbStates() const { return host::geom().dumbStates; }

// --- Views --------------------------------------------------------------------------------

tag_t Views::work() const { return Geom::WorkView(); }

tag_t Views::add(const std::string& name, const Point3& origin, const Matrix3& orientation) {
    // The result is dropped, so this call matters only for its effect, and it has to come before
    // the new view joins the active ones.
    Geom::WorkView();
    const tag_t view = Geom::Adopt(new Geom::View(name, origin, orientation))->Tag();
    host::geom().activeViews.push_back(view);
    return view;
}

void Views::setWork(tag_t view) {
    // The view is looked up before its tag is stored, so if the lookup throws, the work view stays
    // as it was.
    Geom::ViewOf(view);
    host::geom().workView = view;
}

void Views::setScale(tag_t view, double scale) { Geom::ViewOf(view).SetScale(scale); }

void Views::setGrid(bool snapOn, double spacing) {
    // The spacing is stored even when snapping is turned off.
    host::snap().gridSnap = snapOn;
    host::snap().gridSpacing = spacing;
}

void Views::setWcs(const Point3& origin, const Matrix3& orientation) {
    host::snap().wcsOrigin = origin;
    host::snap().wcsOrientation = orientation;
}

// --- Display ------------------------------------------------------------------------------

const std::vector<host::TempDisplay>& Display::previews() const { return host::geom().temp; }

const std::vector<host::TemporaryCurve>& Display::rubberBand() const { return host::geom().rubberBand; }
void Display::eraseRubberBand() { host::geom().rubberBand.clear(); }
bool Display::condemned(tag_t entity) const { return host::geom().condemnedEntities.count(entity) != 0; }
// Three answers are possible: nullopt when no blank status was written for the object, otherwise
// the true or false that was written.
std::optional<bool> Display::writtenBlankStatus(tag_t object) const {
    const auto& written = host::geom().writtenBlankStatus;
    const auto found = written.find(object);
    return found == written.end() ? std::nullopt : std::optional<bool>(found->second);
}

bool Display::highlighted(tag_t object) const { return host::geom().highlights.count(object) != 0; }
const std::vector<host::MeasurementShown>& Display::measurementsShown() const {
    return host::measurementDisplay().shown;
}

bool Display::measurementDisplayed() const {
    // Deleted displays stay in the list with their flag set, so a list that isn't empty does not
    // yet mean something is displayed.
    for (const auto& display : host::measurementDisplay().displays) {
        if (!display->deleted)
            return true;
    }
    return false;
}

bool Display::blanked(tag_t object) const { return host::geom().blanked.count(object) != 0; }

const std::vector<host::RoutingHighlightCall>& Display::routingHighlights() const {
    return host::ui().routingHighlights;
}

int Display::currents() const { return host::geom().displayCurrents; }
int Display::refreshes() const { return host::geom().displayRefreshes; }

std::vector<tag_t> Display::highlightedObjects() const {
    std::vector<tag_t> out;
    // The count held with a tag is ignored, so a tag is listed once however high its count is.
    for (const auto& [tag, count] : host::geom().highlights)
        out.push_back(tag);
    return out;
}

// --- Expressions --------------------------------------------------------------------------

void Expressions::define(const std::string& name, double value, tag_t part) {
    // The key is the part together with the name, so two parts can hold the same name with
    // different values. Defining a name again in the same part replaces its value.
    host::expr().names[{part, name}] = value;
}

void Expressions::undefine(const std::string& name, tag_t part) { host::expr().names.erase({part, name}); }

} // namespace hostsim
