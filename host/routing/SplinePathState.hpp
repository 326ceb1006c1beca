// Internal state of the spline paths laid by the spline path builder, shared with the test-control
// API. Not for library code.
//
// A committed spline path keeps its definition with its spline segment, so that a builder made
// for that spline edits the path as it was defined (its points with their definitions and
// extensions, its method, settings and shape constraint) instead of the bare curve. Every write
// is a model edit: undo takes it back with the segments it describes.
#pragma once

#include "routing/SplinePathBuilder.hpp"

#include <map>
#include <vector>

namespace Velt::host {

struct SplinePathRecord {
    std::vector<Routing::SplineDefiningPoint> points; // constraint tags not kept
    int method = Routing::SplinePathBuilder::ByPoints;
    bool lockToSelected = false, createTangency = false, addPointsOnSubdivide = false;
    Routing::SplineShapeConstraint constraint;
    std::vector<tag_t> segments;   // in path order
    std::vector<tag_t> extensions; // Routing::SplinePathExtension objects
};

struct SplinePathState {
    std::map<tag_t, SplinePathRecord> paths; // by spline segment
    // Per part: the default down direction handed out.
    std::map<tag_t, tag_t> downDirections;
    // Builders that ended with a drag under way (begun and never ended): builder tag -> the
    // dragged point's index.
    std::map<tag_t, int> endedInDrag;
};

SplinePathState& splinePaths();
// The definition kept for a spline segment, or null.
const SplinePathRecord* FindSplinePath(tag_t spline);
void RecordSplinePath(tag_t spline, SplinePathRecord record);
void ForgetSplinePath(tag_t spline);

// Puts the stock on segment to in place of segment from (or after its segments when it is not on
// from): a body for the new segment, none for the old, the stock's end ports moved to its ends.
// Raises for a tag that is no stock or no segment.
void MoveStockSegment(tag_t stock, tag_t from, tag_t to);

} // namespace Velt::host
