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
//
// Editing: points are inserted where they lengthen the path least, moved (a drag only reshapes
// until it ends), removed, and locked to the control point or port they were picked on while
// the lock setting is on (the constraint solver holds them there, SplineConstraints.hpp) until
// detached. A shape constraint holds the path to a length by sagging its free points (neither
// ends, nor locked, nor with legs) along the down direction, or away from the chord of its ends;
// the sag depth is found by bisection, each step one linear evaluation of the path. A commit
// keeps the path's definition with its spline segment (SplinePathState.hpp); a builder made for
// that spline loads it, and its commit lays the path again in place of the old one, moving the
// old path's stock onto the new spline segment.
#pragma once

#include "base/UString.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"

#include <optional>
#include <string>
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
    // The control point or port the point was picked on while the path was locked to selected
    // objects: the point follows it until detached. Null when free.
    tag_t lockedTo = NULL_TAG;
    tag_t constraint = NULL_TAG; // the constraint solver's hold of it on lockedTo
    // How the point was made (its point object's "STOCK_OFFSET_POINT_METHOD"): 0 a plain point,
    // 1 offset along a direction from a base point, 2 offset from a surface; the base point,
    // direction and distance text of its stock offset for 1 and 2.
    int definitionMethod = 0;
    tag_t basePoint = NULL_TAG;
    tag_t offsetDirection = NULL_TAG;
    std::string offsetExpression;
};

// The shape constraint of a spline path: what its length is held to. The length expressions
// are the user's; the constraint stays as entered when it cannot be met.
struct SplineShapeConstraint {
    static constexpr int None = 0, Length = 1, LengthWithSlack = 2, Slack = 3;
    static constexpr int SlackPercent = 0, SlackAdded = 1;
    int type = None;
    tag_t expression = NULL_TAG; // the length (Length, LengthWithSlack) or the slack (Slack)
    tag_t direction = NULL_TAG;  // the down direction the path sags along (LengthWithSlack, Slack)
    int slackMode = SlackPercent;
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
    bool AddPointsOnSubdivide() const { return m_addPointsOnSubdivide; }
    const SplineShapeConstraint& ShapeConstraint() const { return m_constraint; }
    // The index of the point being dragged, or -1.
    int DraggedPoint() const { return m_dragged; }

    // --- What a dialog reads directly (no journal line) ----------------------------------------
    // The whole path's length, spline and extension legs, as the shape now stands (the sag of
    // the shape constraint included); 0 with fewer than two points or no path.
    double SplineLength() const;
    // The least length a fixed length with slack can have: the polyline through the defining
    // points and legs.
    double MinimumLength() const;
    // The last length or slack constraint could not be met (the target is below the least
    // length, or no point is free to sag).
    bool LengthConstraintUnsatisfied() const { return m_unsatisfied; }
    // The defining points' objects in spline order (null for a point given as a position).
    std::vector<tag_t> DefiningPointTags() const;
    // The extension direction of point index as a vector (the direction object's, or zero when
    // it has none) and its length expressions; false outside the points.
    bool AskEndDirection(int index, Math::Vector3* direction, tag_t* forward, tag_t* back) const;
    // The point is locked to a defining object (a control point or port) that Detach can free.
    bool IsPointDetachable(int index) const;
    // Where the length note stands: the path's mid-length point; none with fewer than two
    // points or no path.
    std::optional<Math::Point3> LengthNotePoint() const;
    struct LengthWithSlack {
        tag_t expression = NULL_TAG;
        bool set = false;
        tag_t direction = NULL_TAG;
    };
    LengthWithSlack LengthWithSlackState() const;
    // The constraint-solver spline object: a tagged host object made with the builder and ended
    // with it; ROUTE_qtr3_get_spline_type and Routing::ROUTE_GetSplineShapeType read it.
    tag_t GetQTRSpline() const { return m_qtrSpline; }
    // The stock of the edited path's segment (null for a new path or one without stock).
    tag_t EditedStock() const { return m_editedStock; }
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
    // Moves point index to where the object stands (the object becomes the point's);
    // Geom::BadObjectCode for an index past the points or an object without a position,
    // CoincidentPointsCode at another point's place; nothing moved on a failure. While
    // dragging only the shape follows; the end of the drag fixes it.
    int ApplyMovePoint(int index, tag_t point, bool dragging);
    // Geom::BadObjectCode for an index past the points.
    int ApplyRemovePoint(int index);
    void ApplySetAddPointsOnSubdivide(bool add) { m_addPointsOnSubdivide = add; }
    // Geom::BadObjectCode (nothing changed) for a length that is no expression or a direction
    // that is no direction object; a target that cannot be met is kept and reported through
    // LengthConstraintUnsatisfied.
    int ApplySetLength(tag_t lengthExpression);
    int ApplySetLengthWithSlack(tag_t lengthExpression, tag_t downDirection);
    // Mode SlackPercent (percent of the natural length) or SlackAdded (a length added to it);
    // Geom::BadObjectCode for another mode.
    int ApplySetSlack(int mode, tag_t expression, tag_t direction);
    void ApplyClearShape();
    // Geom::BadObjectCode for an index past the points or a drag under way.
    int ApplyBeginDrag(int index);
    // Fixes the dragged point where the object stands; Geom::BadObjectCode with no drag.
    int ApplyEndDrag(tag_t point);
    // Frees point index from its defining object; Geom::BadObjectCode when it is not detachable.
    int ApplyDetach(int index);
    int ApplyAskPointDefinition(int index, int* method, tag_t* basePoint, tag_t* offsetDirection,
                                UString* expression) const;
    // Drops transient state (a drag under way) before a commit; with no points left the builder
    // is back to making a new path (the edited path is no longer its to replace).
    void ApplyResetState();

protected:
    int DoCommit(tag_t* result) override;

private:
    friend class QTRSpline;
    struct End {
        tag_t controlPoint = NULL_TAG;
        bool owned = false; // made by the builder, taken back unless committed
    };
    void ReleaseEnds();
    // The shape as the points give it: each direction turned to the path's sense of travel past
    // its point, each length the value of its expression; the free points sagged by the depth
    // solved for the shape constraint (none while there is none).
    SplinePathShape Shape() const;
    SplinePathShape ShapeAt(double sagDepth) const;
    // Where a point stands now: on the object it is locked to, else where it was given.
    Math::Point3 PositionOf(const SplineDefiningPoint& point) const;
    // How far each point moves per unit of sag depth: along the constraint's down direction, or
    // away from the chord of the path's ends without one, weighted 0 at the ends and 1 midway;
    // zero for the points that are not free (the ends, points with legs, locked points).
    std::vector<Math::Vector3> SagOffsets() const;
    // Solves the sag depth for the shape constraint (bisection on the depth); sets
    // m_unsatisfied and leaves the natural shape when it cannot be met.
    void SolveShape();
    // A point's object: whether it is locked (and to what) as the lock setting stands.
    void Hold(SplineDefiningPoint& point);
    void Release(SplineDefiningPoint& point);
    void LoadEditedPath();
    // Takes the edited path out of the model for the new one laid with its spline segment: its
    // stock moved onto that segment, its segments, extension objects, definition and the control
    // points only it held gone.
    void ReplaceEditedPath(tag_t spline);

    tag_t m_part;
    int m_method = ByPoints;
    bool m_createTangency = false;
    std::vector<SplineDefiningPoint> m_points;
    tag_t m_spline;
    bool m_lockToSelected = false;
    End m_ends[2];
    tag_t m_routeSegment = NULL_TAG;
    std::vector<tag_t> m_committed;
    bool m_addPointsOnSubdivide = false;
    SplineShapeConstraint m_constraint;
    bool m_unsatisfied = false;
    double m_sagDepth = 0.0; // solved for the constraint
    int m_dragged = -1;
    tag_t m_qtrSpline = NULL_TAG;
    tag_t m_editedStock = NULL_TAG;
    std::vector<tag_t> m_editedSegments;   // replaced by the commit of an edited path
    std::vector<tag_t> m_editedExtensions; // the edited path's extension objects
    std::vector<Math::Vector3> m_sagOffsets;
};

// The segments of a spline path, laid through the model edits: legs and spline pieces in path
// order, control points reused where the given end control points (either may be null) or the
// part's existing ones stand, made elsewhere. Answers 0 and the segments, or the builder's status
// for a shape that gives no path, having made nothing.
// owners, when given, receives for each segment the index of the shape point whose leg it is (-1
// for a spline piece).
int LaySplinePath(const SplinePathShape& shape, tag_t firstControlPoint, tag_t lastControlPoint,
                  std::vector<tag_t>* segments, tag_t* spline, std::vector<int>* owners = nullptr);
// The path's length (legs and spline pieces) and the polyline through its nodes and spline
// points; the builder's status when the shape gives no path.
int SplinePathLengths(const SplinePathShape& shape, double* length, double* polyline);
// The point halfway along the path; the builder's status when the shape gives no path.
int SplinePathMidPoint(const SplinePathShape& shape, Math::Point3* at);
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

    // --- Editing the defining points ------------------------------------------------------
    // Non-zero, nothing moved, at another point's place (CoincidentPointsCode) or for a bad
    // index or object (Geom::BadObjectCode).
    int MoveSplinePoint(Routing::SplinePathBuilder* builder, int index, tag_t point, bool dragging);
    int RemoveSplinePoint(Routing::SplinePathBuilder* builder, int index);
    int BeginSplinePointDrag(Routing::SplinePathBuilder* builder, int index);
    int EndSplinePointDrag(Routing::SplinePathBuilder* builder, tag_t point);
    int DetachSplinePoint(Routing::SplinePathBuilder* builder, int index);
    // The point's method (0 plain, 1 along a direction, 2 from a surface), base point, offset
    // direction and offset expression text (empty for method 0).
    int AskSplinePointDefinition(Routing::SplinePathBuilder* builder, int index, int* method,
                                 tag_t* basePoint, tag_t* offsetDirection, UString* expression);
    int SetSplineAddPointsOnSubdivide(Routing::SplinePathBuilder* builder, bool add);
    // Transient state dropped (see SplinePathBuilder::ApplyResetState).
    int ResetSplineState(Routing::SplinePathBuilder* builder);

    // --- The shape constraint -------------------------------------------------------------
    int SetSplineLengthWithSlack(Routing::SplinePathBuilder* builder, tag_t lengthExpression,
                                 tag_t downDirection);
    int SetSplineLength(Routing::SplinePathBuilder* builder, tag_t lengthExpression);
    int ClearSplineShape(Routing::SplinePathBuilder* builder);
    // A fixed length (with or without slack): its expression, whether one is set, and the down
    // direction (null without slack); null, false, null otherwise.
    int AskSplineLengthConstraint(Routing::SplinePathBuilder* builder, tag_t* expression, bool* set,
                                  tag_t* direction);
    // Mode 0: the expression is a percent of the natural length; 1: a length added to it.
    int SetSplineSlack(Routing::SplinePathBuilder* builder, int mode, tag_t expression, tag_t direction);
    // set false (the other outputs unchanged) when the shape is no slack.
    int AskSplineSlack(Routing::SplinePathBuilder* builder, bool* set, int* mode, tag_t* expression,
                       tag_t* direction);

    // The stock of the edited path's segment; null for a new path or one without stock.
    int AskSplineStock(Routing::SplinePathBuilder* builder, tag_t* stock);
};

} // namespace Velt::JAM
