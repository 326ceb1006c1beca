// Test control of the routing model and the assembly: build paths, stock, ports, runs, parts,
// components and occurrences in a few lines, and set the host's states that the model's queries
// answer from. Every call raises the host error (Error::Exception) for a tag of the wrong kind
// and leaves the model as it was.
#pragma once

#include "part/AssemblyState.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplinePathState.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hostsim {

// A path as built: its control points in order and the segments between them (segment i joins
// control points i and i + 1).
struct Path {
    std::vector<tag_t> controlPoints;
    std::vector<tag_t> segments;
    // ScriptError for an index out of range.
    tag_t segment(std::size_t i) const;
    tag_t controlPoint(std::size_t i) const;
    tag_t start() const { return controlPoint(0); }
    tag_t end() const { return controlPoint(controlPoints.size() - 1); }
};

// What Model::drawSvg drew: the objects of each kind, each counted once (it appears in both views).
struct ModelDrawing {
    int controlPoints = 0;
    int segments = 0;
    int stocks = 0;
    int ports = 0;
    int components = 0;
    int twists = 0;
};

// How Model::drawSvg draws: the text each object is labelled with (control points, ports and
// segments; "#tag" for a control point or port without one, nothing for such a segment), the
// objects drawn (all when empty: else the control points, segments, ports and components named,
// and the stocks on the segments named with their twists), and notes written beside control
// points (such as the corner one carries).
struct DrawingOptions {
    std::map<tag_t, std::string> labels;
    std::set<tag_t> only;
    std::map<tag_t, std::string> notes;
};

// What makes a reducer: its part's sizes at its two ends ("NPS" at the main end, "NPS_BRANCH"
// at the branch end), whether its part has the part-library type of a reducer (10) or is a
// two-port part of type 0 that is one by carrying "NPS_BRANCH", which port attribute names the
// characteristic sizing each port ("R$$NPS" or "NPS"; the NPS port's names "NPS", the branch
// port's "NPS_BRANCH"), and whether the branch port is made (listed) first.
struct ReducerSpec {
    double nps = 4.0;
    double npsBranch = 2.0;
    bool reducerPartType = true;
    std::string attribute = "R$$NPS";
    bool branchPortFirst = false;
};

struct Reducer {
    tag_t component = NULL_TAG;
    tag_t npsPort = NULL_TAG;
    tag_t branchPort = NULL_TAG;
};

class Model {
public:
    // The displayed part; the work part unless setWork chose a component.
    tag_t displayPart() const;
    tag_t workPart() const;

    // New control points at the points (two or more), joined by line segments, in the work part
    // unless another part is given.
    Path linearPath(const std::vector<Velt::Math::Point3>& points, tag_t part = NULL_TAG);
    // Line segments from an existing control point through new control points at the points.
    Path extend(tag_t fromControlPoint, const std::vector<Velt::Math::Point3>& points);
    tag_t controlPoint(const Velt::Math::Point3& at, tag_t part = NULL_TAG);
    // A path of the route search along the segments in that order, declared as one of the
    // alternatives manual routes choose among (after those declared before). Raises for a tag
    // that names no segment.
    tag_t routeAlternative(const std::vector<tag_t>& segments);
    tag_t line(tag_t fromControlPoint, tag_t toControlPoint);
    // An arc segment about centre from one control point to the other, the short way round.
    tag_t arc(tag_t fromControlPoint, tag_t toControlPoint, const Velt::Math::Point3& centre,
              const Velt::Math::Vector3& normal = {0, 0, 1});
    // A spline segment from one control point to the other, laid as the shape says.
    tag_t spline(tag_t fromControlPoint, tag_t toControlPoint, const Velt::host::SplineShape& shape = {});

    // Gives a formboard segment its radial geometry (routing/FormboardModifyPathBuilder.hpp): the
    // lines, bend arcs and splines in order, the last the curve the segment refers to. At rest
    // the segment shows and its geometry is hidden: each element condemned and blanked. Raises
    // for a tag of no segment, an element of no model entity or one already radial.
    void radialGeometry(tag_t segment, const std::vector<tag_t>& elements);

    // Stock along the segments: one body per segment, stock ports at both ends of the chain.
    tag_t stock(const std::vector<tag_t>& segments,
                const ROUTE_cross_section& section = ROUTE_cross_section::Circle(10.0),
                Velt::Routing::StockKind kind = Velt::Routing::StockKind::Stock);
    // Rectangular stock of width by height along the segments (as stock lays it), swept as sheet of
    // that thickness (routing/SweptStock.hpp); a thickness of 0 leaves it the smaller side. Raises,
    // making nothing, for sides or a thickness that are not positive.
    tag_t rectStock(const std::vector<tag_t>& segments, double width, double height, double thickness = 0.0);
    // Stock of the work part (or another part) laid on no segment: it has no bodies and no ports.
    tag_t stockWithoutBodies(tag_t part = NULL_TAG);
    std::vector<tag_t> stockBodies(tag_t stock) const;
    std::vector<tag_t> stockPorts(tag_t stock) const;
    // A planar face of the stock's body on its segment of that index, facing normal (the colour
    // command picks such faces).
    tag_t stockFace(tag_t stock, std::size_t segment = 0, const Velt::Math::Vector3& normal = {0, 0, 1});
    // Makes the curve an edge of the stock's body on its segment of that index (an edge of stock
    // that a path cannot start from); answers the curve.
    tag_t stockEdge(tag_t stock, tag_t curve, std::size_t segment = 0);

    // A port of a component (owner) or of nothing, in the owner's part or the work part.
    tag_t port(const Velt::Math::Point3& at, const Velt::Math::Vector3& align, tag_t owner = NULL_TAG,
               tag_t part = NULL_TAG);
    void connect(tag_t port, tag_t controlPoint);
    // What a path leaving the port keeps (see routing/PathEndQueries.hpp): its extension length
    // and back extension, its engagement depth, and whether it is a terminal or shown at all.
    void setPortExtensions(tag_t port, double extension, double backExtension);
    void setPortEngagement(tag_t port, double depth);
    void setPortTerminal(tag_t port, bool terminal);
    void setPortDisplayable(tag_t port, bool displayable);
    // A string attribute of the port (ROUTE_get_port_attr), replacing the one of that title.
    void setPortAttribute(tag_t port, const std::string& title, const std::string& value);
    // A reducer between two control points (see ReducerSpec): a component of a part of its own
    // with one port connected to each control point, standing at its position and pointing away
    // from the other. Raises for a tag that is no control point.
    Reducer reducer(tag_t npsControlPoint, tag_t branchControlPoint, const ReducerSpec& spec = {});
    // A line segment built on a free curve of the geometry (a line, an arc, a spline: between new
    // control points at its ends), which the curve then carries.
    tag_t segmentOnCurve(tag_t line);

    // A corner at a control point (Velt::Routing::BendCornerCode, CopeCornerCode, ...); a bend's
    // segments at the control point belong to it. A second corner at one point raises.
    tag_t corner(tag_t controlPoint, int code);
    // The corner kinds (routing/Corners.hpp), each raising as corner does: a bend by radius or
    // by ratio to the stock's diameter (a bend table named or not), a miter, a mitered bend, a
    // bend the constraint solver holds, a cope of stocks meeting at the control point (in cope
    // order, each once), an S-bend on a spline segment (by ratio or radius; type 1 to 5), a
    // U-bend on a line segment; an arc segment made a bend segment of a bend.
    tag_t bend(tag_t controlPoint, double radius, const std::string& bendTable = {});
    tag_t bendByRatio(tag_t controlPoint, double ratio);
    tag_t miter(tag_t controlPoint);
    tag_t miteredBend(tag_t controlPoint, int miters, double radius);
    tag_t constrainedBend(tag_t controlPoint, double radius);
    tag_t cope(tag_t controlPoint, const std::vector<tag_t>& stocks);
    // A discontinuity at a control point between segments ending there (two or more, each once);
    // a control point may carry several beside its one corner. Without segments: between the
    // first two segments joined there.
    tag_t discontinuity(tag_t controlPoint, const std::vector<tag_t>& segments = {});
    tag_t sBend(tag_t spline, bool byRatio, double value, int type);
    tag_t uBend(tag_t line, double radius);
    void bendSegment(tag_t arc, tag_t bend);
    // The stocks (of kind Stock) meeting at a control point (on its segments), ascending by tag.
    std::vector<tag_t> stocksAt(tag_t controlPoint) const;
    void setPreviewBend(tag_t controlPoint, bool onPreviewBend);
    void setBuiltInPath(tag_t segment, bool builtInPath);
    // Makes the segment a fold segment (or a plain one again).
    void setFold(tag_t segment, bool fold);
    // A fold of swept stock on the segment (routing/RouteSweptFoldBuilder.hpp), which becomes a
    // fold segment: its stored rotation (negative: reversed), bend angle, start rotation (degrees)
    // and bend radius. Raises for a tag that is no segment.
    tag_t fold(tag_t segment, double rotation, double bendAngle, double startRotation, double radius);
    // Locks or unlocks a segment's length, as an earlier edit would have; raises for a tag that is
    // no segment.
    void setLengthLocked(tag_t segment, bool locked);
    void setDragged(tag_t object, bool dragged);
    // A run owning the members; a member already in a run raises.
    tag_t run(const std::vector<tag_t>& members);
    // A run's identifier and type (ROUTE_run_ask_run_id_and_type_of_run), and the items it runs
    // from and to (ports or components, ROUTE_run::AskItems); raise for a tag that is no run.
    void setRunIdentifier(tag_t run, const std::string& identifier, int type = 0);
    void setRunItems(tag_t run, const std::vector<tag_t>& fromItems, const std::vector<tag_t>& toItems);
    // The integer user attributes an object carries now, by title (none for a tag of no object).
    std::map<std::string, int> userAttributes(tag_t object) const;

    // A part file (loaded) and the components that show it.
    tag_t part(const std::string& name);
    // A component of part under parent (null: the displayed part's root), placed by placement.
    tag_t component(tag_t part, tag_t parent = NULL_TAG,
                    const Velt::Math::Transform& placement = Velt::Math::Transform::Identity());
    tag_t instanceOf(tag_t component) const;
    // The occurrence of an object of the component's part in the component.
    tag_t occurrence(tag_t prototype, tag_t component);
    // The characteristics a part or component carries (Routing::GetCharxValueFromPartOccurrence,
    // ROUTE_AskAllCharx), replacing those it had.
    void setCharacteristics(tag_t object, const Velt::Routing::CharxMap& charx);
    // Makes the part a screw seat (Routing::IsScrewSeat of its instances), or no longer.
    void setScrewSeat(tag_t part, bool screwSeat);
    // An unloaded part's objects are stubs.
    void setLoaded(tag_t part, bool loaded);
    void setPositionVaried(tag_t component, bool varied);
    // Makes the component's part the work part and the component the work occurrence; null
    // makes the displayed part the work part again.
    void setWork(tag_t component);

    // The object a linked copy in the work part was made from, and whether the link is
    // associative; null when the object is no linked copy.
    tag_t linkSource(tag_t copy, bool* associative = nullptr) const;
    // What holds a component (the solver's locks of its ports against the ports they are
    // connected to, and whether it is fixed: grounded), and fixing it as an earlier placement
    // would have.
    Velt::host::ComponentConstraints constraints(tag_t component) const;
    void setFixed(tag_t component, bool fixed);

    // A fitting overstock over the component with that many bodies.
    tag_t fittingOverstock(tag_t component, int bodies);
    void setOverstockDefiningDependants(tag_t component, bool has);
    // Host top objects that refer to objects: a design-rule violation location, or an object of
    // any host class identifier.
    tag_t designRuleViolation(const std::vector<tag_t>& referenced);
    tag_t referencingObject(int classId, const std::vector<tag_t>& referenced);
    // A stock offset made of the points.
    tag_t stockOffset(const std::vector<tag_t>& points);
    // A stock offset of one point that keeps the base point, direction and expression it was made from.
    tag_t stockOffsetPoint(tag_t point, tag_t base, tag_t direction, const std::string& expression);
    // A point of the work part (or another part), defined on an object or on nothing.
    tag_t point(const Velt::Math::Point3& at, tag_t definingObject = NULL_TAG, tag_t part = NULL_TAG);
    // A solid body of the work part (or another part) that nothing in the routing model holds.
    tag_t body(tag_t part = NULL_TAG);
    // An object of the work part (or another part) of the entity type the routing-object pick
    // filter takes as it is (EntityType::RoutingPassThrough).
    tag_t passThrough(tag_t part = NULL_TAG);

    // Spline paths: a point constrained by spline data (answers the constraint), an extension
    // line; formboard: the drafting curve that shows a segment.
    tag_t splineDataConstraint(tag_t point);
    void setSplineExtensionLine(tag_t line, bool extension);
    void setDraftingDropCurve(tag_t segment, tag_t curve);
    // Stock data that define a bundle; an object (stock, segment) flexed in the kinds (bits) given.
    void setBundle(tag_t stockData, bool bundle);
    void setFlexed(tag_t object, int kinds);
    // The definition a committed spline path keeps with its spline segment (null for none).
    const Velt::host::SplinePathRecord* splinePath(tag_t spline) const;

    // The route search: how many searches ran, whether the last one was stopped, and how many
    // times its adjacency was built (once per model change at most).
    int searches() const;
    bool lastSearchAborted() const;
    int searchGraphBuilds() const;

    void setLengthTolerance(double tolerance);
    // Deletes an object as the host would, with whatever only it held together.
    void remove(tag_t object);
    // Moves a control point with the segment ends, ports and stock ports on it (see
    // host::MoveControlPoint: an arc that cannot follow raises and nothing moves).
    void move(tag_t controlPoint, const Velt::Math::Point3& to);
    // Moves control points, segments, ports, stock and components rigidly, with what hangs on
    // them (see host::TransformObjects).
    void transform(const std::vector<tag_t>& objects, const Velt::Math::Transform& transform);
    // Where a control point, port or point stands; raises for another object.
    Velt::Math::Point3 position(tag_t object) const;
    bool exists(tag_t object) const;
    // The segments that end at the control point, in the order they were made.
    std::vector<tag_t> segmentsAt(tag_t controlPoint) const;
    std::vector<tag_t> loggedToDelete() const;
    // Changes whenever the model's connectivity changes.
    unsigned long long version() const;

    // The displayed part's model as an SVG picture: plan (X, Y) and elevation (X, Z) side by side,
    // each fitted to the model's extent, with control points (labelled by tag), segments, stock
    // bands labelled with their size, port alignments and component origins with their part
    // names. Objects of other parts show through their occurrences only. An empty model gives
    // the two empty frames. Reads the model, changes nothing.
    std::string svg(ModelDrawing* drawn = nullptr) const;
    std::string svg(ModelDrawing* drawn, const DrawingOptions& options) const;
    // Writes svg() to the file; ScriptError when it cannot be written.
    ModelDrawing drawSvg(const std::string& file) const;
    ModelDrawing drawSvg(const std::string& file, const DrawingOptions& options) const;

private:
    // Adopts a stock offset and indexes its points.
    static tag_t adoptStockOffset(Velt::Routing::StockOffset* made);
};

} // namespace hostsim
