// The spline path builder and its journalled interface "Routing.SplinePathBuilder": a path laid
// along a spline through defining points, with straight extension legs where a point is given an
// extension direction and lengths.
//
// The path's shape: a point with an extension direction is passed along that direction (turned
// to the path's sense of travel), straight from its back length behind it to its forward length
// ahead of it; the spline runs from leg to leg through the points without a direction. Control
// points stand at the path's two ends and wherever a leg meets the spline or another leg; the
// ends are made (or found among the part's control points) when asked for or at commit, so that
// a caller can attach or lock them first. Commit lays the segments through the model edits of
// RoutingState.hpp; a builder destroyed before its commit takes back the control points it made.
#pragma once

#include "geom/Math.hpp"
#include "journal/Builder.hpp"

#include <optional>
#include <vector>

namespace Velt::Routing {

// One defining point of a spline path.
struct SplineDefiningPoint {
    tag_t point = NULL_TAG; // the point object it was given as; null when given as a position
    Math::Point3 position;
    // Its extension: a direction object and the expressions of the lengths ahead of and behind
    // it; each may be null (no direction: no legs; no expression: length 0).
    tag_t direction = NULL_TAG;
    tag_t forward = NULL_TAG;
    tag_t back = NULL_TAG;
};

// The geometry of a spline path. Shared by the builder and the segment manager, which lays a
// healing spline the same way.
struct SplinePathShape {
    struct Point {
        Math::Point3 position;
        // The sense in which the path passes the point along its legs, when it has them.
        std::optional<Math::Vector3> travel;
        double forward = 0.0, back = 0.0;
    };
    tag_t part = NULL_TAG;
    std::vector<Point> points;
    int method = 1; // SplinePathBuilder::ByPoles or ByPoints
    // Where an end has no direction, it continues the segment already ending at its control point.
    bool createTangency = false;
};

class SplinePathBuilder : public JAX_BUILDER {
public:
    static constexpr const char* kFullName = "Velt::Routing::SplinePathBuilder";
    static constexpr int ByPoles = 0;
    static constexpr int ByPoints = 1;
    // Commit and the end control points need two defining points.
    static constexpr int TooFewPointsCode = 1525101;
    // A point at the place of its neighbour, a leg that ends where the next begins: no spline.
    static constexpr int CoincidentPointsCode = 1525210;

    // The builder of a new path (spline null) or of the path of an existing spline.
    SplinePathBuilder(tag_t part, tag_t spline);
    ~SplinePathBuilder() override;
    const char* BuilderClassName() const override { return "SplinePathBuilder"; }
    tag_t Part() const { return m_part; }
    tag_t EditedSpline() const { return m_spline; }

    int Method() const { return m_method; }
    bool LockToSelected() const { return m_lockToSelected; }
    bool CreateTangency() const { return m_createTangency; }
    // In spline order.
    const std::vector<SplineDefiningPoint>& DefiningPoints() const { return m_points; }
    // The spline segment of the last commit (the first, when extension legs split the path), null
    // before one.
    tag_t GetRouteSegment() const { return m_routeSegment; }
    // Every segment of the last commit, in path order.
    const std::vector<tag_t>& CommittedSegments() const { return m_committed; }

    // --- What the journalled operations apply --------------------------------------------------
    // Appends a defining point; CoincidentPointsCode (nothing added) at the last point's place.
    int ApplyAddPosition(const Math::Point3& position, int* index);
    // Adds an object standing at one position (a point, a control point, a port) as a defining
    // point: appended (placement 0), or where it lengthens the path least (placement 1: before
    // the first point, between two, or after the last). Geom::BadObjectCode for another object,
    // CoincidentPointsCode at a defining point's place (nothing added either way).
    int ApplyAddPoint(tag_t point, int placement, int* index);
    // 1 for a method other than ByPoles and ByPoints (unchanged).
    int ApplySetMethod(int method);
    void ApplySetLockToSelected(bool lock) { m_lockToSelected = lock; }
    void ApplySetCreateTangency(bool tangency) { m_createTangency = tangency; }
    // Geom::BadObjectCode, changing nothing, for an index past the points, a direction that is no
    // direction object or a length that is no expression (null tags clear).
    int ApplySetExtension(int index, tag_t direction, tag_t forward, tag_t back);
    int ApplyAskExtension(int index, tag_t* direction, tag_t* forward, tag_t* back) const;
    // The control points at the path's two ends, made or found now; TooFewPointsCode or
    // CoincidentPointsCode (none made) when there is no path yet.
    int ApplyAskEndControlPoints(tag_t* first, tag_t* last);

protected:
    int DoCommit(tag_t* result) override;

private:
    struct End {
        tag_t controlPoint = NULL_TAG;
        bool owned = false; // made by the builder, taken back unless committed
    };
    void ReleaseEnds();
    // The shape as the points give it: each direction turned to the path's sense of travel past
    // its point, each length the value of its expression.
    SplinePathShape Shape() const;

    tag_t m_part;
    int m_method = ByPoints;
    bool m_createTangency = false;
    std::vector<SplineDefiningPoint> m_points;
    tag_t m_spline;
    bool m_lockToSelected = false;
    End m_ends[2];
    tag_t m_routeSegment = NULL_TAG;
    std::vector<tag_t> m_committed;
};

// The segments of a spline path, laid through the model edits: legs and spline pieces in path
// order, control points reused where the given end control points (either may be null) or the
// part's existing ones stand, made elsewhere. Answers 0 and the segments, or the builder's status
// for a shape that gives no path, having made nothing.
int LaySplinePath(const SplinePathShape& shape, tag_t firstControlPoint, tag_t lastControlPoint,
                  std::vector<tag_t>* segments, tag_t* spline);
// Where the path of the shape starts and ends; the builder's status when it gives no path.
int SplinePathEnds(const SplinePathShape& shape, Math::Point3* start, Math::Point3* end);

SplinePathBuilder* MakeSplinePathBuilder(tag_t part, tag_t spline);

} // namespace Velt::Routing

namespace Velt::JAM {

// "Routing.SplinePathBuilder": each operation takes the builder first and answers a status (1 for
// a null builder).
class SplinePathBuilderInterface : public JournalledInterface {
public:
    SplinePathBuilderInterface() : JournalledInterface("Routing.SplinePathBuilder") {}
    // Appends a defining point at the position; its index goes to index.
    int AddSplinePosition(Routing::SplinePathBuilder* builder, const Math::Point3& position, int* index);
    int AddSplinePoint(Routing::SplinePathBuilder* builder, tag_t point, int placement, int* index);
    int SetSplineMethod(Routing::SplinePathBuilder* builder, int method);
    int SetSplineLockToSelected(Routing::SplinePathBuilder* builder, bool lock);
    int SetSplineCreateTangency(Routing::SplinePathBuilder* builder, bool tangency);
    int SetSplinePointExtension(Routing::SplinePathBuilder* builder, int index, tag_t direction,
                                tag_t forward, tag_t back);
    int AskSplinePointExtension(Routing::SplinePathBuilder* builder, int index, tag_t* direction,
                                tag_t* forward, tag_t* back);
    int AskSplineEndControlPoints(Routing::SplinePathBuilder* builder, tag_t* first, tag_t* last);
    // The spline segment of the last commit (null before one).
    int AskSplineSegment(Routing::SplinePathBuilder* builder, tag_t* segment);
};

} // namespace Velt::JAM
