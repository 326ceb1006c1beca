/*
 * Turns an ordered list of defining points into a laid route path of straight legs and spline
 * segments. The builder holds the points with their directions, locks and length constraint; Shape
 * resolves them to plain positions, layOut cuts those into pieces, and the free functions measure,
 * halve or lay the pieces. Edits to points or constraint lead to SolveShape, which looks for the
 * sag that gives the wanted length and leaves it in m_sagOffsets and m_sagDepth for later Shape
 * calls. DoCommit lays the path, carries stock over from the path it replaces, and records the
 * points for later editing. The interface at the end exposes these steps as named calls.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/Expression.hpp"
#include "geom/GeomState.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "routing/BuilderExpressions.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "routing/SplinePathState.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace Velt::Routing {

using Math::Point3;
using Math::Vector3;

namespace {

// Null comes back both when the lookup finds nothing and when the object is of another type, so
// one test covers existence and kind.
template <class T> T* findByTag(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

SplineDefiningPoint definingPoint(tag_t point, const Point3& position) {
    SplineDefiningPoint made;
    made.point = point;
    made.position = position;
    return made;
}

// What joins one node of the path to the next: a straight leg, or a spline through the inner
// points, leaving and arriving along the directions where there are.
struct Piece {
    bool leg = false;
    std::vector<Point3> inner;
    std::optional<Vector3> startDirection, endDirection;
    // Stays -1 on spline pieces, so that they match no point when DoCommit gathers the legs of
    // each point.
    int owner = -1; // the shape point whose leg it is
};

// The path as nodes (where control points stand) and the pieces between them: piece i joins
// node i to node i + 1.
struct Layout {
    std::vector<Point3> nodes;
    std::vector<Piece> pieces;
};

// Walks the points once, collecting inner points in a chain until a node point closes it. Take A
// at (0,0), B at (5,5) and C at (10,0), where C travels along +x with back 2 and forward 3: the
// nodes are A, (8,0), C and (13,0), and the pieces are a spline through B followed by two legs.
// There is one node more than there are pieces, and out is written on success alone.
int layOut(const SplinePathShape& shape, Layout* out) {
    const auto& points = shape.points;
    const std::size_t n = points.size();
    if (n < 2)
        return SplinePathBuilder::TooFewPointsCode;
    const double tolerance = ROUTE_ask_length_tolerance();
    Layout layout;
    Piece chain;
    for (std::size_t i = 0; i < n; ++i) {
        const SplinePathShape::Point& point = points[i];
        const Point3& p = point.position;
        // A middle point without a direction is merely passed through. The first and last points
        // become nodes even without one, because the path needs control points at its ends.
        if (!point.travel && i > 0 && i + 1 < n) {
            chain.inner.push_back(p);
            continue;
        }
        // An extension no longer than the tolerance counts as none, which keeps legs of
        // practically no length out of the layout.
        const bool back = point.travel && point.back > tolerance;
        const bool forward = point.travel && point.forward > tolerance;
        // The chain must be closed before this point's node is added: the spline then ends at the
        // far end of the back leg if there is one, otherwise at the point itself, and arrives
        // along the travel direction either way.
        if (i > 0) {
            chain.endDirection = point.travel;
            layout.pieces.push_back(chain);
        }
        layout.nodes.push_back(back ? p - *point.travel * point.back : p);
        const int owner = static_cast<int>(i);
        if (back) {
            layout.pieces.push_back({true, {}, {}, {}, owner});
            layout.nodes.push_back(p);
        }
        if (forward) {
            layout.pieces.push_back({true, {}, {}, {}, owner});
            layout.nodes.push_back(p + *point.travel * point.forward);
        }
        // The next spline starts along the same travel direction in which the previous one
        // arrived, so the path runs through the point and its legs without a kink.
        chain = Piece{false, {}, point.travel, {}, -1};
    }
    // A path that runs back onto itself within a piece gives no spline.
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        std::vector<Point3> run{layout.nodes[i]};
        run.insert(run.end(), layout.pieces[i].inner.begin(), layout.pieces[i].inner.end());
        run.push_back(layout.nodes[i + 1]);
        // Neighbours along the run are compared, nothing else. A path may therefore return to an
        // earlier place, as in A, B, C, A, as long as no single step is within the tolerance.
        for (std::size_t k = 0; k + 1 < run.size(); ++k) {
            if (Math::Distance(run[k], run[k + 1]) <= tolerance)
                return SplinePathBuilder::CoincidentPointsCode;
        }
    }
    *out = std::move(layout);
    return 0;
}

// The direction in which a segment leaves the control point, or none when none ends there.
std::optional<Vector3> awayAlongSegment(tag_t controlPoint) {
    const auto found = host::routing().segmentsAt.find(controlPoint);
    if (found == host::routing().segmentsAt.end() || found->second.empty())
        return std::nullopt;
    // Where several segments meet, the first one listed stands for the neighbour.
    const tag_t segment = found->second.front();
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    ES_ROUTE_ask_segment_end_objs(segment, ends);
    const int end = ends[0] == controlPoint ? 0 : 1;
    Point3 at;
    Vector3 tangent;
    double parameter = 0.0;
    if (ROUTE_ask_segment_end_props(segment, end, &at, &tangent, &parameter) != 0)
        return std::nullopt;
    // The tangent is taken to run from end 0 towards end 1. At end 0 it already points away from
    // the control point; at end 1 it has to be turned round.
    return end == 0 ? tangent : -tangent;
}

// Measuring and laying both get their shape data here, so a new shape property has to be passed on
// in this one place.
host::SplineShape curveShape(const SplinePathShape& shape, const Piece& piece) {
    return {shape.method == SplinePathBuilder::ByPoles, piece.inner, piece.startDirection,
            piece.endDirection};
}

// The curve of a spline piece, outside the model, and its length.
std::unique_ptr<Geom::Curve> pieceCurve(const SplinePathShape& shape, const Layout& layout, std::size_t i) {
    const Piece& piece = layout.pieces[i];
    const std::vector<Point3> points =
        host::SplineCurvePoints(layout.nodes[i], layout.nodes[i + 1], curveShape(shape, piece));
    // With poles the computed points are the control polygon, and the end directions act through
    // SplineCurvePoints. With points the curve goes through them, and the directions are also
    // handed to the interpolating spline itself.
    if (shape.method == SplinePathBuilder::ByPoles)
        return std::make_unique<Geom::Spline>(shape.part, points);
    return std::make_unique<Geom::InterpolatingSpline>(shape.part, points, piece.startDirection,
                                                       piece.endDirection);
}

} // namespace

// Gives two measures from one layout: the length along the curves and legs, and the length of the
// straight run through the same points, which SolveShape uses as its least length. Points (0,0),
// (3,4) and (6,0) give a polyline of 5 + 5 = 10. Either output may be null, and neither is written
// when layOut fails.
int SplinePathLengths(const SplinePathShape& shape, double* length, double* polyline) {
    Layout layout;
    if (const int status = layOut(shape, &layout))
        return status;
    double total = 0.0, least = 0.0;
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const Piece& piece = layout.pieces[i];
        Point3 from = layout.nodes[i];
        for (const Point3& p : piece.inner) {
            least += Math::Distance(from, p);
            from = p;
        }
        least += Math::Distance(from, layout.nodes[i + 1]);
        total += piece.leg ? Math::Distance(layout.nodes[i], layout.nodes[i + 1])
                           : Geom::CurveLength(*pieceCurve(shape, layout, i));
    }
    if (length)
        *length = total;
    if (polyline)
        *polyline = least;
    return 0;
}

// Finds the place at half the path's length, not at half its parameter or point count. With pieces
// of length 2, 10 and 4 the half is 8; the first piece uses up 2, and the remaining 6 falls 6/10
// along the second.
int SplinePathMidPoint(const SplinePathShape& shape, Point3* at) {
    Layout layout;
    if (const int status = layOut(shape, &layout))
        return status;
    std::vector<double> lengths;
    std::vector<std::unique_ptr<Geom::Curve>> curves(layout.pieces.size());
    double total = 0.0;
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        // Legs keep a null curve, so an entry may be dereferenced only after the leg case has been
        // dealt with.
        if (!layout.pieces[i].leg)
            curves[i] = pieceCurve(shape, layout, i);
        lengths.push_back(layout.pieces[i].leg ? Math::Distance(layout.nodes[i], layout.nodes[i + 1])
                                               : Geom::CurveLength(*curves[i]));
        total += lengths.back();
    }
    double left = total / 2.0;
    std::size_t i = 0;
    // Stopping at the last piece keeps the index valid when rounding leaves a little more than the
    // sum of the pieces.
    while (i + 1 < lengths.size() && left > lengths[i]) {
        left -= lengths[i];
        ++i;
    }
    // The clamp takes up the same rounding, and a piece of length zero gives its start instead of
    // a division by zero.
    const double share = lengths[i] > 0.0 ? std::clamp(left / lengths[i], 0.0, 1.0) : 0.0;
    if (layout.pieces[i].leg) {
        *at = layout.nodes[i] + (layout.nodes[i + 1] - layout.nodes[i]) * share;
        return 0;
    }
    if (const auto* through = dynamic_cast<const Geom::InterpolatingSpline*>(curves[i].get())) {
        // The piece of the spline holding the half, then the parameter within it by bisection.
        const auto& knots = through->Knots();
        std::size_t k = 0;
        double within = left;
        // Knots number one more than the pieces between them, so the bound leaves k at the last
        // piece at most and knots[k + 1] stays readable.
        while (k + 2 < knots.size() && within > through->PieceLength(k)) {
            within -= through->PieceLength(k);
            ++k;
        }
        // Length does not grow evenly with the parameter, hence the search. It runs over a local
        // range of 0 to 1 within piece k, and fifty halvings come close to the precision of a
        // double. The result is then scaled to the knot interval: a local 0.25 between knots 2 and
        // 4 becomes 2.5.
        double lo = 0.0, hi = 1.0;
        for (int step = 0; step < 50; ++step) {
            const double mid = (lo + hi) / 2.0;
            (through->PieceLength(k, 0.0, mid) < within ? lo : hi) = mid;
        }
        *at = through->PointAt(knots[k] + (knots[k + 1] - knots[k]) * (lo + hi) / 2.0);
        return 0;
    }
    // What remains is the pole curve, which is searched as a whole over parameters 0 to 1 because
    // there is no table of piece lengths to narrow it down first.
    const Geom::Curve& curve = *curves[i];
    double lo = 0.0, hi = 1.0;
    for (int step = 0; step < 40; ++step) {
        const double mid = (lo + hi) / 2.0;
        (Geom::CurveLength(curve, 0.0, mid) < left ? lo : hi) = mid;
    }
    *at = curve.PointAt((lo + hi) / 2.0);
    return 0;
}

// The ends of the path are not necessarily the first and last points, since extensions reach
// beyond them. A first point at x = 0 that travels along +x with back 5 makes the path start at x
// = -5.
int SplinePathEnds(const SplinePathShape& shape, Point3* start, Point3* end) {
    Layout layout;
    if (const int status = layOut(shape, &layout))
        return status;
    *start = layout.nodes.front();
    *end = layout.nodes.back();
    return 0;
}

// Lays the pieces in path order; owners, when asked for, runs parallel to segments. Either end
// control point may be null, in which case it is found or made like the inner ones. Nothing is
// created until the layout has succeeded.
int LaySplinePath(const SplinePathShape& shape, tag_t firstControlPoint, tag_t lastControlPoint,
                  std::vector<tag_t>* segments, tag_t* spline, std::vector<int>* owners) {
    Layout layout;
    if (const int status = layOut(shape, &layout))
        return status;
    std::vector<tag_t> controlPoints(layout.nodes.size(), NULL_TAG);
    controlPoints.front() = firstControlPoint;
    controlPoints.back() = lastControlPoint;
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        // An existing control point at a node is reused, so the new path joins whatever already
        // ends there.
        if (controlPoints[i] == NULL_TAG)
            controlPoints[i] = host::FindControlPointAt(shape.part, layout.nodes[i]);
    }
    // Neighbours have to be read before this path lays its own segments, or a control point could
    // answer with a segment of the new path. A direction given by the user wins, and legs already
    // have theirs. When the path is one piece, first and last are the same object and it may
    // receive both directions.
    if (shape.createTangency) {
        Piece& first = layout.pieces.front();
        if (!first.leg && !first.startDirection && controlPoints.front() != NULL_TAG) {
            // The neighbour's direction points from the joint back into the neighbour, so the path
            // has to leave the opposite way. At the other end no sign change is needed: a
            // neighbour leaving along +x is met smoothly by a path arriving along +x.
            if (auto away = awayAlongSegment(controlPoints.front()))
                first.startDirection = -*away;
        }
        Piece& last = layout.pieces.back();
        if (!last.leg && !last.endDirection && controlPoints.back() != NULL_TAG)
            last.endDirection = awayAlongSegment(controlPoints.back());
    }
    // Creation waits until here so that the tangency step sees only control points that were given
    // or already stood at a node.
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        if (controlPoints[i] == NULL_TAG)
            controlPoints[i] = host::CreateControlPoint(shape.part, layout.nodes[i])->Tag();
    }
    std::vector<tag_t> made;
    tag_t firstSpline = NULL_TAG;
    if (owners)
        owners->clear();
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const Piece& piece = layout.pieces[i];
        if (owners)
            owners->push_back(piece.owner);
        if (piece.leg) {
            made.push_back(
                host::CreateLineSegment(shape.part, controlPoints[i], controlPoints[i + 1])->Tag());
            continue;
        }
        made.push_back(host::CreateSplineSegment(shape.part, controlPoints[i], controlPoints[i + 1],
                                                 curveShape(shape, piece))
                           ->Tag());
        // The first spline segment stands for the whole path. There is one in any layout, because
        // layOut closes a spline chain at each node point after the first and a path has at least
        // two points.
        if (firstSpline == NULL_TAG)
            firstSpline = made.back();
    }
    *segments = std::move(made);
    *spline = firstSpline;
    return 0;
}

// Starts from one of three sources: a recorded path with its settings, an interpolating spline by
// its points, or a pole spline by its poles. Another tag, such as null, leaves the list empty for
// a new path. Without a record m_editedSegments stays empty, so the first commit lays a path
// without replacing anything.
SplinePathBuilder::SplinePathBuilder(tag_t part, tag_t spline) : m_part(part), m_spline(spline) {
    m_qtrSpline = OM::AdoptHostObject(new QTRSpline(this));
    if (host::FindSplinePath(spline)) {
        LoadEditedPath();
        GivePointObjects();
        return;
    }
    // A spline laid otherwise is taken up as its own points (or poles) make it.
    if (const auto* through = findByTag<Geom::InterpolatingSpline>(spline)) {
        for (const Point3& p : through->Points())
            m_points.push_back(definingPoint(NULL_TAG, p));
    } else if (const auto* poles = findByTag<Geom::Spline>(spline)) {
        m_method = ByPoles;
        for (const Point3& p : poles->Poles())
            m_points.push_back(definingPoint(NULL_TAG, p));
    }
    GivePointObjects();
}

void SplinePathBuilder::GivePointObjects() {
    // Whoever edits the path works on point objects: a point known by its position alone gets one.
    for (SplineDefiningPoint& point : m_points) {
        if (point.point != NULL_TAG)
            continue;
        point.point = Geom::CreatePoint(m_part, point.position)->Tag();
        // Noted so that the destructor can delete the points if nothing is committed; DoCommit
        // empties the list once a laid path refers to them.
        m_madePoints.push_back(point.point);
    }
}

// Takes back what the builder put in the model for itself: uncommitted end control points,
// positioning constraints, its helper spline object and the points it made. What a commit has
// handed over is no longer in these lists and stays.
SplinePathBuilder::~SplinePathBuilder() {
    // A drag still running is noted under the builder's tag with the index of its point, so that
    // it can be known after the builder is gone.
    if (m_dragged >= 0)
        host::splinePaths().endedInDrag[Tag()] = m_dragged;
    ReleaseEnds();
    for (SplineDefiningPoint& point : m_points)
        Release(point);
    if (OM::Object* qtr = OM::ObjectOfTag(m_qtrSpline))
        OM::DeleteObject(qtr);
    for (tag_t made : m_madePoints) {
        if (OM::ObjectOfTag(made))
            host::DeleteModelObject(made);
    }
}

// Requires a record for m_spline, which is dereferenced unchecked; the constructor looks for it
// first.
void SplinePathBuilder::LoadEditedPath() {
    const host::SplinePathRecord& record = *host::FindSplinePath(m_spline);
    m_points = record.points;
    m_method = record.method;
    m_lockToSelected = record.lockToSelected;
    m_createTangency = record.createTangency;
    m_addPointsOnSubdivide = record.addPointsOnSubdivide;
    m_constraint = record.constraint;
    m_editedSegments = record.segments;
    m_editedExtensions = record.extensions;
    m_routeSegment = m_spline;
    for (SplineDefiningPoint& point : m_points) {
        // The record names the locked object but carries no constraint object, because DoCommit
        // clears that field. A new constraint is made here if the object still exists; if it is
        // gone, the point stays free at its recorded position.
        const tag_t object = point.lockedTo;
        point.lockedTo = NULL_TAG;
        point.constraint = NULL_TAG;
        if (findByTag<Geom::Entity>(object)) {
            point.lockedTo = object;
            point.constraint = OM::AdoptHostObject(new PositioningConstraint(point.point, object));
        }
    }
    if (const auto found = host::routing().segments.find(m_spline); found != host::routing().segments.end()) {
        for (tag_t stock : found->second.stocks) {
            const auto* laid = findByTag<ROUTE_stock>(stock);
            // Other kinds lying on the segment are passed over, and the first match in the
            // segment's list is taken as the path's stock.
            if (laid &&
                (laid->GetKind() == StockKind::Stock || laid->GetKind() == StockKind::SpaceReservation)) {
                m_editedStock = stock;
                break;
            }
        }
    }
    // The sag is not part of the record, so it is worked out again from the points and the
    // constraint.
    SolveShape();
}

// A locked point follows its object: the object's present location wins over the stored position,
// which serves when there is no lock or the object gives no location. Code that reads
// point.position directly misses such movement.
Point3 SplinePathBuilder::PositionOf(const SplineDefiningPoint& point) const {
    Point3 at;
    if (const auto* object = findByTag<Geom::Entity>(point.lockedTo); object && object->AskLocation(&at))
        return at;
    return point.position;
}

SplinePathShape SplinePathBuilder::Shape() const { return ShapeAt(m_sagDepth); }

// Resolves the points for a trial depth without changing the builder, which lets SolveShape try
// many depths. Depth 0 gives the path as the points alone make it.
SplinePathShape SplinePathBuilder::ShapeAt(double sagDepth) const {
    SplinePathShape shape;
    shape.part = m_part;
    shape.method = m_method;
    shape.createTangency = m_createTangency;
    const std::size_t n = m_points.size();
    std::vector<Point3> at(n);
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = PositionOf(m_points[i]);
        // The offsets are empty whenever no sag is in force, so the size check lets points stand
        // unmoved.
        if (sagDepth != 0.0 && i < m_sagOffsets.size())
            at[i] += m_sagOffsets[i] * sagDepth;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const SplineDefiningPoint& point = m_points[i];
        SplinePathShape::Point resolved{at[i], std::nullopt, 0.0, 0.0};
        if (const auto* direction = findByTag<Geom::Direction>(point.direction); direction && n >= 2) {
            // The chord stands for the way the path runs at this point: to the next point at the
            // start, from the previous one at the end, and between both neighbours in the middle.
            const Vector3 chord = i == 0       ? at[1] - at[i]
                                  : i + 1 == n ? at[i] - at[n - 2]
                                               : at[i + 1] - at[i - 1];
            // A picked direction may point either way, so it is turned to agree with the chord.
            // Direction (-1,0,0) with chord (10,0,0) has a dot product of -10 and becomes (1,0,0).
            // Forward and back then mean ahead and behind along the path, whichever way the
            // direction was picked.
            resolved.travel =
                Math::Dot(direction->Vector(), chord) < 0 ? -direction->Vector() : direction->Vector();
            resolved.forward = host::ExpressionValue(point.forward);
            resolved.back = host::ExpressionValue(point.back);
        }
        shape.points.push_back(resolved);
    }
    return shape;
}

// Gives the movement of each point for a sag depth of 1; ShapeAt scales it by the depth. The ends
// get zero, and with fewer than three points nothing can move. Distances are taken along the
// straight run through the points without sag.
std::vector<Vector3> SplinePathBuilder::SagOffsets() const {
    const std::size_t n = m_points.size();
    std::vector<Vector3> offsets(n);
    if (n < 3)
        return offsets;
    std::vector<Point3> at(n);
    std::vector<double> along(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = PositionOf(m_points[i]);
        if (i > 0)
            along[i] = along[i - 1] + Math::Distance(at[i - 1], at[i]);
    }
    const double total = along.back();
    if (total <= 0.0)
        return offsets;
    std::optional<Vector3> down;
    if (const auto* direction = findByTag<Geom::Direction>(m_constraint.direction);
        direction && Math::Norm(direction->Vector()) > 0.0)
        down = Math::Unit(direction->Vector());
    // Without a down direction the path bulges away from the chord of its ends (straight down
    // where a point lies on that chord).
    const Vector3 chord = at[n - 1] - at[0];
    // A closed path has no chord, so x stands in as the axis to keep the calculation defined.
    const Vector3 axis = Math::Norm(chord) > 0.0 ? Math::Unit(chord) : Vector3{1.0, 0.0, 0.0};
    // Removes the part along the chord, leaving the movement at right angles to it.
    const auto across = [&](const Vector3& v) { return v - axis * Math::Dot(v, axis); };
    Vector3 fallback = across({0.0, 0.0, -1.0});
    // With a vertical chord nothing of straight down is left, so x, which is then across it, is
    // used. This has to come before Unit, which would otherwise get a vector of almost no length.
    if (Math::Norm(fallback) <= 1e-9)
        fallback = across({1.0, 0.0, 0.0});
    fallback = Math::Unit(fallback);
    const double tolerance = ROUTE_ask_length_tolerance();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const SplineDefiningPoint& point = m_points[i];
        // Locked points must stay on their object, and points with a direction keep their place
        // too, so the sag is carried by the other inner points.
        if (point.lockedTo != NULL_TAG || findByTag<Geom::Direction>(point.direction))
            continue;
        const double t = along[i] / total;
        // A parabola that is 0 at both ends and 1 halfway. On a run of length 10, a point at 5 has
        // t = 0.5 and weight 1, while one at 2.5 has t = 0.25 and weight 4 * 0.25 * 0.75 = 0.75.
        const double weight = 4.0 * t * (1.0 - t);
        const Vector3 off = across(at[i] - at[0]);
        offsets[i] = (down ? *down : Math::Norm(off) > tolerance ? Math::Unit(off) : fallback) * weight;
    }
    return offsets;
}

// Finds the sag depth at which the path has the length its constraint asks for. Old results are
// cleared first, so each early return leaves the path without sag. m_unsatisfied is set when a
// target exists but cannot be met, and stays false when there is no constraint or no path yet.
void SplinePathBuilder::SolveShape() {
    m_sagDepth = 0.0;
    m_unsatisfied = false;
    m_sagOffsets.clear();
    if (m_constraint.type == SplineShapeConstraint::None)
        return;
    double natural = 0.0, least = 0.0;
    if (SplinePathLengths(ShapeAt(0.0), &natural, &least) != 0)
        return; // no path yet: nothing to hold to a length
    const double value = host::ExpressionValue(m_constraint.expression);
    double target = value;
    // Slack is relative to the path without sag. With a natural length of 200 and a value of 5,
    // percent mode asks for 210 and added mode for 205. The two length constraints use the value
    // as it is.
    if (m_constraint.type == SplineShapeConstraint::Slack)
        target = m_constraint.slackMode == SplineShapeConstraint::SlackPercent
                     ? natural * (1.0 + value / 100.0)
                     : natural + value;
    const double tolerance = ROUTE_ask_length_tolerance();
    // A target below the straight run through the points is given up at once, without a search.
    if (target < least - tolerance) {
        m_unsatisfied = true;
        return;
    }
    if (std::fabs(target - natural) <= tolerance * 1e-3)
        return;
    m_sagOffsets = SagOffsets();
    const bool free = std::any_of(m_sagOffsets.begin(), m_sagOffsets.end(),
                                  [](const Vector3& v) { return Math::Norm(v) > 0.0; });
    // No point can move. That is still acceptable if the natural length is already within the
    // tolerance of the target.
    if (!free) {
        m_sagOffsets.clear();
        m_unsatisfied = std::fabs(target - natural) > tolerance;
        return;
    }
    // If no path can be laid out at some depth, the length counts as 0. While lengthening, that
    // reads as moving away from the target and ends the bracketing.
    const auto lengthAt = [&](double depth) {
        double length = 0.0;
        SplinePathLengths(ShapeAt(depth), &length, nullptr);
        return length;
    };
    // The length grows with the depth along the sag (and shrinks with it the other way, until
    // the points cross the chord): bracket the target by doubling, then bisect.
    const double sense = target > natural ? 1.0 : -1.0;
    const auto reached = [&](double length) { return sense > 0 ? length >= target : length <= target; };
    // The first step is one hundredth of the polyline length, with a floor of 0.01 for very short
    // paths. A polyline of 500 starts at depth 5 and goes on to 10, 20 and so on. Shortening uses
    // the same steps with a negative sign.
    double lo = 0.0, hi = sense * std::max(least, 1.0) * 0.01;
    double previous = natural;
    bool bracketed = false;
    for (int step = 0; step < 60 && !bracketed; ++step) {
        const double length = lengthAt(hi);
        if (reached(length)) {
            bracketed = true;
        } else if (sense * (length - previous) <= 0.0) {
            break; // no longer approaching the target
        } else {
            // The depth just tried fell short, so it becomes the near side of the bracket before
            // the step is doubled.
            previous = length;
            lo = hi;
            hi *= 2.0;
        }
    }
    if (!bracketed) {
        m_sagOffsets.clear();
        m_unsatisfied = true;
        return;
    }
    double length = 0.0;
    // lo stays on the side that falls short and hi on the side that has reached the target. For
    // shortening, hi is the smaller number, which the midpoint does not mind.
    for (int step = 0; step < 100; ++step) {
        const double mid = (lo + hi) / 2.0;
        length = lengthAt(mid);
        (reached(length) ? hi : lo) = mid;
        if (std::fabs(length - target) <= tolerance * 1e-4)
            break;
    }
    m_sagDepth = (lo + hi) / 2.0;
    // The length is measured once more at the final depth, because the search may also end on a
    // jump in length instead of the target. A miss clears the sag so that the builder does not
    // keep a shape that answers no constraint.
    if (std::fabs(lengthAt(m_sagDepth) - target) > tolerance) {
        m_sagDepth = 0.0;
        m_sagOffsets.clear();
        m_unsatisfied = true;
    }
}

// Locks a point to what it was picked on, if locking is switched on. Control points and ports can
// hold a point directly; a picked point object is held through the control point or port that
// defines it. The old constraint goes first, so calling this again on the same point does not
// leave two.
void SplinePathBuilder::Hold(SplineDefiningPoint& point) {
    Release(point);
    if (!m_lockToSelected || point.point == NULL_TAG)
        return;
    const auto lockable = [](tag_t object) {
        return findByTag<ROUTE_control_point>(object) || findByTag<ROUTE_port>(object);
    };
    tag_t object = NULL_TAG;
    if (lockable(point.point))
        object = point.point;
    else if (const auto* picked = findByTag<Geom::Point>(point.point);
             picked && lockable(picked->DefiningObject()))
        object = picked->DefiningObject();
    if (object == NULL_TAG)
        return;
    point.lockedTo = object;
    point.constraint = OM::AdoptHostObject(new PositioningConstraint(point.point, object));
}

// Drops the lock but leaves position as it was, so the point falls back to its stored place. A
// caller that wants to keep the current place must store it beforehand, as ApplyDetach does.
void SplinePathBuilder::Release(SplineDefiningPoint& point) {
    if (OM::Object* constraint = OM::ObjectOfTag(point.constraint))
        OM::DeleteObject(constraint);
    point.constraint = NULL_TAG;
    point.lockedTo = NULL_TAG;
}

// Deletes just the control points this builder created; those found in the model are let go.
// Clearing the entries makes a second call harmless.
void SplinePathBuilder::ReleaseEnds() {
    for (End& end : m_ends) {
        if (end.owned && findByTag<ROUTE_control_point>(end.controlPoint))
            host::DeleteModelObject(end.controlPoint);
        end = End{};
    }
}

namespace {
// Where an object standing at one position (a point, a control point, a port) stands.
std::optional<Point3> locationOf(tag_t object) {
    Point3 at;
    const auto* entity = findByTag<Geom::Entity>(object);
    if (!entity || !entity->AskLocation(&at))
        return std::nullopt;
    return at;
}

// How a point was made: its method attribute and, for an offset, its stock offset's definition.
void define(SplineDefiningPoint& point) {
    // Old values are cleared before anything is looked up, so a point moved onto a plain object
    // does not keep the offset definition of its former one.
    point.definitionMethod = 0;
    point.basePoint = point.offsetDirection = NULL_TAG;
    point.offsetExpression.clear();
    const auto& attributes = host::geom().userAttributes;
    const auto of = attributes.find(point.point);
    if (of == attributes.end())
        return;
    const auto method = of->second.find("STOCK_OFFSET_POINT_METHOD");
    if (method == of->second.end() || method->second == 0)
        return;
    point.definitionMethod = method->second;
    // The stock offset that made the point, else the offset the point itself was defined by.
    if (const auto* offset = dynamic_cast<StockOffsetPoint*>(StockOffset::FindStockOffset(point.point))) {
        point.basePoint = offset->BasePoint();
        point.offsetDirection = offset->Direction();
        point.offsetExpression = offset->Expression();
    } else if (const auto* offsetPoint = findByTag<Geom::Point>(point.point);
               offsetPoint && offsetPoint->OffsetBase() != NULL_TAG) {
        point.basePoint = offsetPoint->OffsetBase();
        point.offsetDirection = offsetPoint->OffsetDirection();
        point.offsetExpression = offsetPoint->OffsetExpression();
    }
}
} // namespace

int SplinePathBuilder::ApplyAddPosition(const Point3& position, int* index) {
    // The new position is appended, so the last point is its one neighbour and the one compared.
    // The point gets no object and no lock; its tag stays null.
    if (!m_points.empty() &&
        Math::Distance(PositionOf(m_points.back()), position) <= ROUTE_ask_length_tolerance())
        return CoincidentPointsCode;
    m_points.push_back(definingPoint(NULL_TAG, position));
    if (index)
        *index = static_cast<int>(m_points.size()) - 1;
    SolveShape();
    return 0;
}

// Refuses the point before changing anything if it has no location or lies within the tolerance of
// an existing one. Placement 1 seeks the place that lengthens the straight run least; other values
// append. On success index receives the place actually used.
int SplinePathBuilder::ApplyAddPoint(tag_t point, int placement, int* index) {
    const std::optional<Point3> located = locationOf(point);
    if (!located)
        return Geom::BadObjectCode;
    const Point3 position = *located;
    const double tolerance = ROUTE_ask_length_tolerance();
    std::vector<Point3> at;
    at.reserve(m_points.size());
    for (const SplineDefiningPoint& existing : m_points) {
        at.push_back(PositionOf(existing));
        if (Math::Distance(at.back(), position) <= tolerance)
            return CoincidentPointsCode;
    }
    std::size_t where = m_points.size();
    if (placement == 1 && !m_points.empty()) {
        // The added length of each place: before the first, between neighbours, after the last.
        double least = Math::Distance(at.back(), position);
        if (Math::Distance(position, at.front()) < least) {
            least = Math::Distance(position, at.front());
            where = 0;
        }
        // With points (0,0) and (10,0) and a new one at (4,3), appending adds about 6.71 and
        // putting it first adds 5, but between them it adds 5 + 6.71 - 10 = 1.71, so it goes to
        // index 1. The strict comparison keeps the earlier candidate on a tie.
        for (std::size_t i = 0; i + 1 < at.size(); ++i) {
            const double added = Math::Distance(at[i], position) + Math::Distance(position, at[i + 1]) -
                                 Math::Distance(at[i], at[i + 1]);
            if (added < least) {
                least = added;
                where = i + 1;
            }
        }
    }
    SplineDefiningPoint made = definingPoint(point, position);
    define(made);
    Hold(made);
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(where), std::move(made));
    // Inserting at or before the dragged point shifts it by one; the drag index has to follow or
    // the drag would end on another point. With no drag the index is -1 and is left alone.
    if (m_dragged >= static_cast<int>(where))
        ++m_dragged;
    if (index)
        *index = static_cast<int>(where);
    SolveShape();
    return 0;
}

// Checks everything before it touches the point, so a refused move leaves the path unchanged.
// While dragging, SolveShape is not run, and the sag found earlier stays in use until the drag
// ends.
int SplinePathBuilder::ApplyMovePoint(int index, tag_t point, bool dragging) {
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return Geom::BadObjectCode;
    const std::optional<Point3> located = locationOf(point);
    if (!located)
        return Geom::BadObjectCode;
    const double tolerance = ROUTE_ask_length_tolerance();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        // The point's own old place is left out of the comparison, so it may move by less than the
        // tolerance.
        if (static_cast<int>(i) != index && Math::Distance(PositionOf(m_points[i]), *located) <= tolerance)
            return CoincidentPointsCode;
    }
    SplineDefiningPoint& moved = m_points[static_cast<std::size_t>(index)];
    moved.point = point;
    moved.position = *located;
    // As long as a lock is set, PositionOf answers with the locked object's place, so the lock has
    // to go for the point to follow the drag.
    if (dragging) {
        // Only the shape follows a drag; it is fixed (defined and locked again) when it ends.
        Release(moved);
        return 0;
    }
    define(moved);
    Hold(moved);
    SolveShape();
    return 0;
}

int SplinePathBuilder::ApplyRemovePoint(int index) {
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return Geom::BadObjectCode;
    // The constraint object is known through the point alone, so it is deleted before the point is
    // erased.
    Release(m_points[static_cast<std::size_t>(index)]);
    m_points.erase(m_points.begin() + index);
    // Removing the dragged point ends the drag; removing an earlier one shifts the index. With
    // point 3 being dragged, removing point 1 makes it 2.
    if (m_dragged == index)
        m_dragged = -1;
    else if (m_dragged > index)
        --m_dragged;
    SolveShape();
    return 0;
}

int SplinePathBuilder::ApplyBeginDrag(int index) {
    // One drag at a time: a second start is refused until the first has ended.
    if (index < 0 || index >= static_cast<int>(m_points.size()) || m_dragged >= 0)
        return Geom::BadObjectCode;
    m_dragged = index;
    m_dragStart = m_points[static_cast<std::size_t>(index)];
    return 0;
}

int SplinePathBuilder::ApplyEndDrag(tag_t point) {
    if (m_dragged < 0)
        return Geom::BadObjectCode;
    const int dragged = m_dragged;
    // A drag ends however its last place turns out: refused, the point goes back to where the drag
    // took it from, so that the next drag can begin.
    m_dragged = -1;
    const int status = ApplyMovePoint(dragged, point, false);
    if (status != 0) {
        // Definition and lock are built anew from the restored tag instead of being copied,
        // because a dragging move deletes the constraint that the copy names. The caller still
        // receives the status of the refusal.
        SplineDefiningPoint& moved = m_points[static_cast<std::size_t>(dragged)];
        moved.point = m_dragStart.point;
        moved.position = m_dragStart.position;
        define(moved);
        Hold(moved);
        SolveShape();
    }
    return status;
}

int SplinePathBuilder::ApplyDetach(int index) {
    if (!IsPointDetachable(index))
        return Geom::BadObjectCode;
    SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    // The place must be read while the lock is still set, since PositionOf gets it from the locked
    // object. The point then stays where it is seen and no longer follows that object.
    point.position = PositionOf(point);
    Release(point);
    SolveShape();
    return 0;
}

// Ends a running drag by fixing the point where it now is, unlike a refused ApplyEndDrag, which
// sends it back to its start.
void SplinePathBuilder::ApplyResetState() {
    if (m_dragged >= 0) {
        SplineDefiningPoint& dragged = m_points[static_cast<std::size_t>(m_dragged)];
        define(dragged);
        Hold(dragged);
        m_dragged = -1;
    }
    if (m_points.size() < 2) {
        // No path left to replace: what is committed next is a new path.
        m_spline = NULL_TAG;
        m_routeSegment = NULL_TAG;
        m_editedSegments.clear();
        m_editedExtensions.clear();
        m_editedStock = NULL_TAG;
    }
    SolveShape();
}

int SplinePathBuilder::ApplySetMethod(int method) {
    if (method != ByPoles && method != ByPoints)
        return 1;
    m_method = method;
    SolveShape();
    return 0;
}

// Tags of the wrong type are refused before anything is stored; null is allowed for each. Clearing
// the direction switches off both extensions, because ShapeAt reads their expressions only when
// there is a direction.
int SplinePathBuilder::ApplySetExtension(int index, tag_t direction, tag_t forward, tag_t back) {
    if (index < 0 || index >= static_cast<int>(m_points.size()) ||
        (direction != NULL_TAG && !findByTag<Geom::Direction>(direction)) ||
        (forward != NULL_TAG && !findByTag<Expr::Expression>(forward)) ||
        (back != NULL_TAG && !findByTag<Expr::Expression>(back)))
        return Geom::BadObjectCode;
    SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    point.direction = direction;
    point.forward = forward;
    point.back = back;
    SolveShape();
    return 0;
}

// The three outputs must not be null here. The interface passes its own locals and deals with
// optional outputs itself.
int SplinePathBuilder::ApplyAskExtension(int index, tag_t* direction, tag_t* forward, tag_t* back) const {
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return Geom::BadObjectCode;
    const SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    *direction = point.direction;
    *forward = point.forward;
    *back = point.back;
    return 0;
}

namespace {
bool isExpressionOrNull(tag_t tag, bool nullAllowed) {
    return tag == NULL_TAG ? nullAllowed : findByTag<Expr::Expression>(tag) != nullptr;
}
bool isDirectionOrNull(tag_t tag) { return tag == NULL_TAG || findByTag<Geom::Direction>(tag); }
} // namespace

// Stores no down direction, so SagOffsets lets the path bulge away from the chord of its ends.
int SplinePathBuilder::ApplySetLength(tag_t lengthExpression) {
    if (!isExpressionOrNull(lengthExpression, false))
        return Geom::BadObjectCode;
    m_constraint = SplineShapeConstraint{SplineShapeConstraint::Length, lengthExpression, NULL_TAG,
                                         SplineShapeConstraint::SlackPercent};
    SolveShape();
    return 0;
}

// A null down direction is accepted and gives the same bulge as a plain length; a non-null one
// must be a direction.
int SplinePathBuilder::ApplySetLengthWithSlack(tag_t lengthExpression, tag_t downDirection) {
    if (!isExpressionOrNull(lengthExpression, false) || !isDirectionOrNull(downDirection))
        return Geom::BadObjectCode;
    m_constraint = SplineShapeConstraint{SplineShapeConstraint::LengthWithSlack, lengthExpression,
                                         downDirection, SplineShapeConstraint::SlackPercent};
    SolveShape();
    return 0;
}

int SplinePathBuilder::ApplySetSlack(int mode, tag_t expression, tag_t direction) {
    // The expression is required, whereas the direction may be null. The mode is checked as well,
    // since SolveShape would treat an unknown one as an added length.
    if ((mode != SplineShapeConstraint::SlackPercent && mode != SplineShapeConstraint::SlackAdded) ||
        !isExpressionOrNull(expression, false) || !isDirectionOrNull(direction))
        return Geom::BadObjectCode;
    m_constraint = SplineShapeConstraint{SplineShapeConstraint::Slack, expression, direction, mode};
    SolveShape();
    return 0;
}

void SplinePathBuilder::ApplyClearShape() {
    m_constraint = SplineShapeConstraint{};
    SolveShape();
}

int SplinePathBuilder::ApplyAskPointDefinition(int index, int* method, tag_t* basePoint,
                                               tag_t* offsetDirection, UString* expression) const {
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return Geom::BadObjectCode;
    const SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    if (method)
        *method = point.definitionMethod;
    if (basePoint)
        *basePoint = point.basePoint;
    if (offsetDirection)
        *offsetDirection = point.offsetDirection;
    if (expression)
        *expression = UString(point.offsetExpression);
    return 0;
}

// Measures the path with its sag. Zero stands for a path that cannot be laid out, such as one with
// fewer than two points.
double SplinePathBuilder::SplineLength() const {
    double length = 0.0;
    return SplinePathLengths(Shape(), &length, nullptr) == 0 ? length : 0.0;
}

double SplinePathBuilder::MinimumLength() const {
    double least = 0.0;
    // Measured without sag, because that is the length SolveShape compares its target with.
    return SplinePathLengths(ShapeAt(0.0), nullptr, &least) == 0 ? least : 0.0;
}

std::vector<tag_t> SplinePathBuilder::DefiningPointTags() const {
    std::vector<tag_t> tags;
    tags.reserve(m_points.size());
    for (const SplineDefiningPoint& point : m_points)
        tags.push_back(point.point);
    return tags;
}

// Gives the direction as picked, not turned to the way the path runs as in ShapeAt. Without a
// direction the vector is the default one and the result is still true; false means a bad index.
bool SplinePathBuilder::AskEndDirection(int index, Vector3* direction, tag_t* forward, tag_t* back) const {
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return false;
    const SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    const auto* given = findByTag<Geom::Direction>(point.direction);
    if (direction)
        *direction = given ? given->Vector() : Vector3{};
    if (forward)
        *forward = point.forward;
    if (back)
        *back = point.back;
    return true;
}

bool SplinePathBuilder::IsPointDetachable(int index) const {
    return index >= 0 && index < static_cast<int>(m_points.size()) &&
           m_points[static_cast<std::size_t>(index)].lockedTo != NULL_TAG;
}

std::optional<Point3> SplinePathBuilder::LengthNotePoint() const {
    Point3 at;
    if (m_points.size() < 2 || SplinePathMidPoint(Shape(), &at) != 0)
        return std::nullopt;
    return at;
}

// For other constraint types the default state is returned, so a plain length or a slack
// constraint is not reported here.
SplinePathBuilder::LengthWithSlack SplinePathBuilder::LengthWithSlackState() const {
    if (m_constraint.type != SplineShapeConstraint::LengthWithSlack)
        return {};
    return {m_constraint.expression, true, m_constraint.direction};
}

// Keeps the control points for both ends in m_ends, so repeated calls give the same tags until an
// end moves beyond the tolerance. This may create control points in the model; they belong to the
// builder until DoCommit takes them over or ReleaseEnds deletes them.
int SplinePathBuilder::ApplyAskEndControlPoints(tag_t* first, tag_t* last) {
    Point3 at[2];
    if (const int status = SplinePathEnds(Shape(), &at[0], &at[1]))
        return status;
    const double tolerance = ROUTE_ask_length_tolerance();
    for (int k = 0; k < 2; ++k) {
        End& end = m_ends[k];
        const auto* held = findByTag<ROUTE_control_point>(end.controlPoint);
        // Tested by place as well as by tag, since an edit may have moved the path's end since the
        // last call.
        if (held && Math::Distance(held->GetPosition(), at[k]) <= tolerance)
            continue;
        if (end.owned && held)
            host::DeleteModelObject(end.controlPoint);
        // A control point that is already there is preferred and marked as not owned, so the
        // builder will not delete it later.
        end = End{host::FindControlPointAt(m_part, at[k]), false};
        if (end.controlPoint != NULL_TAG)
            continue;
        ROUTE_control_point* made = host::CreateControlPoint(m_part, at[k]);
        end = End{made->Tag(), true};
        // Locked to what was picked: the end stays on the point it was given as.
        const tag_t picked = (k == 0 ? m_points.front() : m_points.back()).point;
        if (m_lockToSelected && picked != NULL_TAG)
            host::RoutingAccess::SetDefiningObject(*made, picked);
    }
    *first = m_ends[0].controlPoint;
    *last = m_ends[1].controlPoint;
    return 0;
}

// Clears away the path the builder was editing once the new one is laid. The order matters: stock
// and overstock move to the new spline first, then extensions and segments are deleted, and unused
// control points go last, when it is clear what still holds them.
void SplinePathBuilder::ReplaceEditedPath(tag_t spline) {
    auto& routing = host::routing();
    // The stock of the old path goes onto the new spline segment before the old segments go.
    std::vector<tag_t> stocks;
    // Gathered without repeats because one stock may lie over several of the old segments.
    for (tag_t old : m_editedSegments) {
        if (const auto found = routing.segments.find(old); found != routing.segments.end()) {
            for (tag_t stock : found->second.stocks) {
                if (std::find(stocks.begin(), stocks.end(), stock) == stocks.end())
                    stocks.push_back(stock);
            }
        }
    }
    for (tag_t stock : stocks) {
        const auto* laid = findByTag<ROUTE_stock>(stock);
        if (!laid)
            continue;
        // Taken as a copy, since moving the stock may change its list of segments during the loop.
        const std::vector<tag_t> on = laid->GetSegments();
        for (tag_t old : on) {
            if (std::find(m_editedSegments.begin(), m_editedSegments.end(), old) != m_editedSegments.end())
                host::MoveStockSegment(stock, old, spline);
        }
    }
    // Overstock over the old path lies over the new spline segment, on a piggy-back segment of its
    // own there, before the old path's piggy-back segments go with the old segments.
    std::map<tag_t, tag_t> riderOnSpline; // stock -> its piggy-back segment on the new spline
    for (tag_t old : m_editedSegments) {
        const auto riding = routing.riders.find(old);
        if (riding == routing.riders.end())
            continue;
        // Riders and their stocks are copied too, because creating and moving segments below may
        // change the tables they come from.
        const std::vector<tag_t> riders = riding->second;
        for (tag_t rider : riders) {
            const auto data = routing.segments.find(rider);
            if (data == routing.segments.end())
                continue;
            const std::vector<tag_t> carried = data->second.stocks;
            for (tag_t stock : carried) {
                // A stock gets one piggy-back segment on the new spline however many it had
                // before: if it rode on two old segments, the first creates the new rider and the
                // second moves onto the same one.
                auto [at, added] = riderOnSpline.try_emplace(stock, NULL_TAG);
                if (added)
                    at->second = host::CreatePiggyBackSegment(m_part, spline);
                host::MoveStockSegment(stock, rider, at->second);
            }
        }
    }
    for (tag_t extension : m_editedExtensions)
        host::DeleteModelObject(extension);
    std::vector<tag_t> ends;
    for (tag_t old : m_editedSegments) {
        if (const auto found = routing.segments.find(old); found != routing.segments.end()) {
            // The ends have to be noted before the segment is deleted, because they are read from
            // its record.
            ends.insert(ends.end(), found->second.ends, found->second.ends + 2);
            host::DeleteModelObject(old);
        }
    }
    // Control points only the old path held together go with it.
    for (tag_t end : ends) {
        const auto at = routing.segmentsAt.find(end);
        // Checked after the old segments are gone, so what is still listed belongs to something
        // else, including the new path where it reuses a control point. An inner control point
        // appears twice in the list, once for each segment that met there.
        const bool used = at != routing.segmentsAt.end() && !at->second.empty();
        const auto ports = routing.portsAt.find(end);
        const bool connected = ports != routing.portsAt.end() && !ports->second.empty();
        if (!used && !connected && findByTag<ROUTE_control_point>(end))
            host::DeleteModelObject(end);
    }
    if (m_spline != NULL_TAG)
        host::ForgetSplinePath(m_spline);
}

// Lays the path, gives extension objects to points with legs, replaces the edited path and then
// records the new one. The end control points come first because laying needs them. If either step
// fails, the edited path has not been touched and result stays null.
int SplinePathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    tag_t first = NULL_TAG, last = NULL_TAG;
    if (const int status = ApplyAskEndControlPoints(&first, &last))
        return status;
    const SplinePathShape shape = Shape();
    std::vector<tag_t> segments;
    std::vector<int> owners;
    tag_t spline = NULL_TAG;
    if (const int status = LaySplinePath(shape, first, last, &segments, &spline, &owners))
        return status;
    // The end control points are the model's now.
    for (End& end : m_ends)
        end = End{};
    // An extension object for each point with legs, referring to its leg lines.
    std::vector<tag_t> extensions;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        std::vector<tag_t> legs;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            // Owners runs parallel to segments, so a match marks a leg of point i. A point has at
            // most two: back, then forward.
            if (owners[k] == static_cast<int>(i))
                legs.push_back(segments[k]);
        }
        if (legs.empty())
            continue;
        auto* extension = new SplinePathExtension(m_points[i].point, legs);
        OM::AdoptHostObject(extension);
        host::RecordCreated(extension);
        extensions.push_back(extension->Tag());
    }
    // This needs the new spline to exist, as the old stock moves onto it, and comes before
    // recording, so the old record is dropped before the new one is written.
    if (!m_editedSegments.empty())
        ReplaceEditedPath(spline);
    host::SplinePathRecord record;
    record.points = m_points;
    // The record has to stand without the builder, so it takes the present positions, without sag,
    // and drops the constraints, which the destructor deletes. lockedTo is kept, so that
    // LoadEditedPath can lock the points again.
    for (SplineDefiningPoint& point : record.points) {
        point.position = PositionOf(point);
        point.constraint = NULL_TAG;
    }
    record.method = m_method;
    record.lockToSelected = m_lockToSelected;
    record.createTangency = m_createTangency;
    record.addPointsOnSubdivide = m_addPointsOnSubdivide;
    record.constraint = m_constraint;
    record.segments = segments;
    record.extensions = extensions;
    if (spline != NULL_TAG)
        host::RecordSplinePath(spline, std::move(record));
    // The builder goes on editing the path it laid: a second commit replaces it again.
    m_madePoints.clear(); // the laid path keeps them
    m_spline = spline;
    m_editedSegments = segments;
    m_editedExtensions = std::move(extensions);
    // Moved from last, after the record and m_editedSegments have taken their copies.
    m_committed = std::move(segments);
    m_routeSegment = spline;
    if (result)
        *result = spline;
    return 0;
}

SplinePathBuilder* MakeSplinePathBuilder(tag_t part, tag_t spline) {
    auto* builder = new SplinePathBuilder(part, spline);
    OM::AdoptHostObject(builder);
    return builder;
}

} // namespace Velt::Routing

// --- "Routing.SplinePathBuilder" --------------------------------------------------------------------

namespace Velt::JAM {

namespace {
// Runs during static initialisation and registers a factory under the interface name.
InterfaceRegistration splinePathBuilderInterface("Routing.SplinePathBuilder",
                                                 [] { return new SplinePathBuilderInterface(); });

// Lets a call with a null builder still be passed to Invoke with its arguments, as a null tag.
TagValue tagOf(const OM::Object* object) { return TagValue{object ? object->Tag() : NULL_TAG}; }

// A null builder gives status 1 without running the call, so the lambdas below can take a
// reference.
template <class F> int onBuilder(Routing::SplinePathBuilder* builder, F apply) {
    return builder ? apply(*builder) : 1;
}
} // namespace

// Sets the pattern for the calls that follow: Invoke gets the name, the inputs and the body.
// Outputs are collected in locals and written, together with Result, only when the status is 0, so
// on failure the caller's variables keep their values and may also be null.
int SplinePathBuilderInterface::AddSplinePosition(Routing::SplinePathBuilder* builder,
                                                  const Math::Point3& position, int* index) {
    return Invoke("AddSplinePosition", {tagOf(builder), position}, [&] {
        return onBuilder(builder, [&](auto& b) {
            int added = -1;
            const int status = b.ApplyAddPosition(position, &added);
            if (status == 0) {
                if (index)
                    *index = added;
                Result(static_cast<long long>(added));
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::AddSplinePoint(Routing::SplinePathBuilder* builder, tag_t point,
                                               int placement, int* index) {
    return Invoke("AddSplinePoint", {tagOf(builder), TagValue{point}, static_cast<long long>(placement)},
                  [&] {
                      return onBuilder(builder, [&](auto& b) {
                          int added = -1;
                          const int status = b.ApplyAddPoint(point, placement, &added);
                          if (status == 0) {
                              if (index)
                                  *index = added;
                              Result(static_cast<long long>(added));
                          }
                          return status;
                      });
                  });
}

int SplinePathBuilderInterface::SetSplineMethod(Routing::SplinePathBuilder* builder, int method) {
    return Invoke("SetSplineMethod", {tagOf(builder), static_cast<long long>(method)},
                  [&] { return onBuilder(builder, [&](auto& b) { return b.ApplySetMethod(method); }); });
}

int SplinePathBuilderInterface::SetSplineLockToSelected(Routing::SplinePathBuilder* builder, bool lock) {
    return Invoke("SetSplineLockToSelected", {tagOf(builder), lock}, [&] {
        // The setter reports no failure, so the body returns 0 and the one error left is a null
        // builder. The other plain setters work the same way.
        return onBuilder(builder, [&](auto& b) {
            b.ApplySetLockToSelected(lock);
            return 0;
        });
    });
}

int SplinePathBuilderInterface::SetSplineCreateTangency(Routing::SplinePathBuilder* builder, bool tangency) {
    return Invoke("SetSplineCreateTangency", {tagOf(builder), tangency}, [&] {
        return onBuilder(builder, [&](auto& b) {
            b.ApplySetCreateTangency(tangency);
            return 0;
        });
    });
}

int SplinePathBuilderInterface::SetSplinePointExtension(Routing::SplinePathBuilder* builder, int index,
                                                        tag_t direction, tag_t forward, tag_t back) {
    return Invoke("SetSplinePointExtension",
                  {tagOf(builder), static_cast<long long>(index), TagValue{direction}, TagValue{forward},
                   TagValue{back}},
                  [&] {
                      return onBuilder(builder, [&](auto& b) {
                          return b.ApplySetExtension(index, direction, forward, back);
                      });
                  });
}

int SplinePathBuilderInterface::AskSplinePointExtension(Routing::SplinePathBuilder* builder, int index,
                                                        tag_t* direction, tag_t* forward, tag_t* back) {
    return Invoke("AskSplinePointExtension", {tagOf(builder), static_cast<long long>(index)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            tag_t d = NULL_TAG, f = NULL_TAG, k = NULL_TAG;
            const int status = b.ApplyAskExtension(index, &d, &f, &k);
            if (status == 0) {
                // Each output is optional for the caller, but the three results are reported in
                // fixed order regardless of which were asked for.
                for (auto [out, value] : {std::pair{direction, d}, {forward, f}, {back, k}}) {
                    if (out)
                        *out = value;
                }
                Result(TagValue{d});
                Result(TagValue{f});
                Result(TagValue{k});
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::AskSplineEndControlPoints(Routing::SplinePathBuilder* builder, tag_t* first,
                                                          tag_t* last) {
    // More than a query: the builder may create or delete end control points to answer it.
    return Invoke("AskSplineEndControlPoints", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            tag_t ends[2] = {NULL_TAG, NULL_TAG};
            const int status = b.ApplyAskEndControlPoints(&ends[0], &ends[1]);
            if (status == 0) {
                if (first)
                    *first = ends[0];
                if (last)
                    *last = ends[1];
                Result(TagValue{ends[0]});
                Result(TagValue{ends[1]});
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::AskSplineSegment(Routing::SplinePathBuilder* builder, tag_t* segment) {
    return Invoke("AskSplineSegment", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            if (segment)
                *segment = b.GetRouteSegment();
            Result(TagValue{b.GetRouteSegment()});
            return 0;
        });
    });
}

namespace {
long long asInt(int value) { return static_cast<long long>(value); }
} // namespace

int SplinePathBuilderInterface::MoveSplinePoint(Routing::SplinePathBuilder* builder, int index, tag_t point,
                                                bool dragging) {
    // With dragging set, the point follows without being locked and the length is not solved
    // again; EndSplinePointDrag does both.
    return Invoke("MoveSplinePoint", {tagOf(builder), asInt(index), TagValue{point}, dragging}, [&] {
        return onBuilder(builder, [&](auto& b) { return b.ApplyMovePoint(index, point, dragging); });
    });
}

int SplinePathBuilderInterface::RemoveSplinePoint(Routing::SplinePathBuilder* builder, int index) {
    return Invoke("RemoveSplinePoint", {tagOf(builder), asInt(index)},
                  [&] { return onBuilder(builder, [&](auto& b) { return b.ApplyRemovePoint(index); }); });
}

int SplinePathBuilderInterface::BeginSplinePointDrag(Routing::SplinePathBuilder* builder, int index) {
    return Invoke("BeginSplinePointDrag", {tagOf(builder), asInt(index)},
                  [&] { return onBuilder(builder, [&](auto& b) { return b.ApplyBeginDrag(index); }); });
}

int SplinePathBuilderInterface::EndSplinePointDrag(Routing::SplinePathBuilder* builder, tag_t point) {
    return Invoke("EndSplinePointDrag", {tagOf(builder), TagValue{point}},
                  [&] { return onBuilder(builder, [&](auto& b) { return b.ApplyEndDrag(point); }); });
}

int SplinePathBuilderInterface::DetachSplinePoint(Routing::SplinePathBuilder* builder, int index) {
    return Invoke("DetachSplinePoint", {tagOf(builder), asInt(index)},
                  [&] { return onBuilder(builder, [&](auto& b) { return b.ApplyDetach(index); }); });
}

int SplinePathBuilderInterface::AskSplinePointDefinition(Routing::SplinePathBuilder* builder, int index,
                                                         int* method, tag_t* basePoint,
                                                         tag_t* offsetDirection, UString* expression) {
    return Invoke("AskSplinePointDefinition", {tagOf(builder), asInt(index)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            int m = 0;
            tag_t base = NULL_TAG, direction = NULL_TAG;
            UString text;
            const int status = b.ApplyAskPointDefinition(index, &m, &base, &direction, &text);
            if (status == 0) {
                if (method)
                    *method = m;
                if (basePoint)
                    *basePoint = base;
                if (offsetDirection)
                    *offsetDirection = direction;
                if (expression)
                    *expression = text;
                Result(asInt(m));
                Result(TagValue{base});
                Result(TagValue{direction});
                Result(text.str());
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::SetSplineAddPointsOnSubdivide(Routing::SplinePathBuilder* builder, bool add) {
    return Invoke("SetSplineAddPointsOnSubdivide", {tagOf(builder), add}, [&] {
        return onBuilder(builder, [&](auto& b) {
            b.ApplySetAddPointsOnSubdivide(add);
            return 0;
        });
    });
}

int SplinePathBuilderInterface::ResetSplineState(Routing::SplinePathBuilder* builder) {
    return Invoke("ResetSplineState", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            b.ApplyResetState();
            return 0;
        });
    });
}

int SplinePathBuilderInterface::SetSplineLengthWithSlack(Routing::SplinePathBuilder* builder,
                                                         tag_t lengthExpression, tag_t downDirection) {
    return Invoke("SetSplineLengthWithSlack",
                  {tagOf(builder), TagValue{lengthExpression}, TagValue{downDirection}}, [&] {
                      return onBuilder(builder, [&](auto& b) {
                          return b.ApplySetLengthWithSlack(lengthExpression, downDirection);
                      });
                  });
}

int SplinePathBuilderInterface::SetSplineLength(Routing::SplinePathBuilder* builder, tag_t lengthExpression) {
    return Invoke("SetSplineLength", {tagOf(builder), TagValue{lengthExpression}}, [&] {
        return onBuilder(builder, [&](auto& b) { return b.ApplySetLength(lengthExpression); });
    });
}

int SplinePathBuilderInterface::ClearSplineShape(Routing::SplinePathBuilder* builder) {
    return Invoke("ClearSplineShape", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            b.ApplyClearShape();
            return 0;
        });
    });
}

int SplinePathBuilderInterface::AskSplineLengthConstraint(Routing::SplinePathBuilder* builder,
                                                          tag_t* expression, bool* set, tag_t* direction) {
    return Invoke("AskSplineLengthConstraint", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            const Routing::SplineShapeConstraint& c = b.ShapeConstraint();
            // Both length constraints count as set, whereas a slack constraint is reported as not
            // set with null tags. The direction is given for the form with slack alone.
            const bool fixed = c.type == Routing::SplineShapeConstraint::Length ||
                               c.type == Routing::SplineShapeConstraint::LengthWithSlack;
            const tag_t e = fixed ? c.expression : NULL_TAG;
            const tag_t d =
                c.type == Routing::SplineShapeConstraint::LengthWithSlack ? c.direction : NULL_TAG;
            if (expression)
                *expression = e;
            if (set)
                *set = fixed;
            if (direction)
                *direction = d;
            Result(TagValue{e});
            Result(fixed);
            Result(TagValue{d});
            return 0;
        });
    });
}

int SplinePathBuilderInterface::SetSplineSlack(Routing::SplinePathBuilder* builder, int mode,
                                               tag_t expression, tag_t direction) {
    return Invoke(
        "SetSplineSlack", {tagOf(builder), asInt(mode), TagValue{expression}, TagValue{direction}}, [&] {
            return onBuilder(builder, [&](auto& b) { return b.ApplySetSlack(mode, expression, direction); });
        });
}

int SplinePathBuilderInterface::AskSplineSlack(Routing::SplinePathBuilder* builder, bool* set, int* mode,
                                               tag_t* expression, tag_t* direction) {
    return Invoke("AskSplineSlack", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            const Routing::SplineShapeConstraint& c = b.ShapeConstraint();
            const bool slack = c.type == Routing::SplineShapeConstraint::Slack;
            if (set)
                *set = slack;
            Result(slack);
            // Without a slack constraint the other outputs are left as they were and a single
            // result is reported, so callers must look at set before reading the rest.
            if (slack) {
                if (mode)
                    *mode = c.slackMode;
                if (expression)
                    *expression = c.expression;
                if (direction)
                    *direction = c.direction;
                Result(asInt(c.slackMode));
                Result(TagValue{c.expression});
                Result(TagValue{c.direction});
            }
            return 0;
        });
    });
}

int SplinePathBuilderInterface::AskSplineStock(Routing::SplinePathBuilder* builder, tag_t* stock) {
    return Invoke("AskSplineStock", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            if (stock)
                *stock = b.EditedStock();
            Result(TagValue{b.EditedStock()});
            return 0;
        });
    });
}

} // namespace Velt::JAM
