/*
 * Joins picked line segments that continue each other in a straight line into single longer ones.
 * The selection lives in a collector sub-builder that is created and deleted with this builder; it
 * is filtered to curve segments of the part, and the commit then visits their control points.
 * Where a point does nothing but join two suitable picked segments, a new line replaces both and
 * the point is deleted. New ends are queued again, so a chain shrinks step by step.
 */
#include "routing/SimplifyPathBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "geom/Geometry.hpp"
#include "om/OM.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace Velt::Routing {

namespace {

constexpr const char* kSelectionBlock = "m_segmentCollector";

const host::SegmentData* Data(tag_t segment) {
    const auto& segments = host::routing().segments;
    const auto found = segments.find(segment);
    return found == segments.end() ? nullptr : &found->second;
}

Math::Point3 PositionOf(tag_t controlPoint) {
    const auto* point = Geom::Find<ROUTE_control_point>(controlPoint);
    return point ? point->GetPosition() : Math::Point3{};
}

// The segment must have a record, as the lookup is not checked for null. An end that matches
// neither side answers the first one.
tag_t OtherEnd(tag_t segment, tag_t end) {
    const host::SegmentData* data = Data(segment);
    return data->ends[0] == end ? data->ends[1] : data->ends[0];
}

// A line segment of the part that a simplification may take in: between two control points,
// carrying no stock, owned by no run.
bool Joinable(tag_t segment, tag_t part) {
    const host::SegmentData* data = Data(segment);
    const auto* line = Geom::Find<Geom::Line>(segment);
    // Equal ends are refused because such a segment has no second control point to join on to.
    return data && line && line->Part() == part && data->ends[0] != NULL_TAG && data->ends[1] != NULL_TAG &&
           data->ends[0] != data->ends[1] && host::StocksOver(segment).empty() &&
           host::routing().owningRun.count(segment) == 0;
}

// Whether nothing but the two segments holds the control point.
bool OnlyJoins(tag_t controlPoint) {
    const host::RoutingState& state = host::routing();
    const auto at = state.segmentsAt.find(controlPoint);
    const auto ports = state.portsAt.find(controlPoint);
    const auto discontinuities = state.discontinuitiesAt.find(controlPoint);
    // A port, a corner or a discontinuity at the point would lose its place if the point were
    // deleted, so any of them rules the join out.
    return at != state.segmentsAt.end() && at->second.size() == 2 &&
           (ports == state.portsAt.end() || ports->second.empty()) &&
           state.cornerAt.count(controlPoint) == 0 &&
           (discontinuities == state.discontinuitiesAt.end() || discontinuities->second.empty());
}

// Whether the two segments leave the control point in opposite directions along one line.
bool RunOnStraight(tag_t first, tag_t second, tag_t controlPoint) {
    const Math::Point3 at = PositionOf(controlPoint);
    const Math::Vector3 a = PositionOf(OtherEnd(first, controlPoint)) - at;
    const Math::Vector3 b = PositionOf(OtherEnd(second, controlPoint)) - at;
    const double lengths = Math::Norm(a) * Math::Norm(b);
    if (lengths <= 0.0)
        return false;
    // The cross product grows with both lengths, so scaling the limit by them makes this a test of
    // the angle alone. Legs (-2, 0, 0) and (3, 0, 0) give a dot product of -6 and pass; (2, 0, 0)
    // and (3, 0, 0) fold back on each other, give 6 and fail.
    return Math::Dot(a, b) < 0.0 &&
           Math::Norm(Math::Cross(a, b)) <= host::routing().lengthTolerance * 1e-3 * lengths;
}

} // namespace

SimplifyPathBuilder::SimplifyPathBuilder(tag_t part, const std::vector<tag_t>& objects) : m_part(part) {
    OM::AdoptHostObject(this);
    m_selection = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
}

SimplifyPathBuilder::~SimplifyPathBuilder() {
    if (OM::Object* selection = OM::ObjectOfTag(m_selection))
        OM::DeleteObject(selection);
}

RouteObjectCollectorBuilder* SimplifyPathBuilder::GetSegmentSelection() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_selection));
}

JAX_BUILDER* SimplifyPathBuilder::AskSubBuilder(const char* attribute) {
    if (std::string(attribute ? attribute : "") == kSelectionBlock)
        return GetSegmentSelection();
    return this;
}

std::vector<tag_t> SimplifyPathBuilder::Segments() const {
    std::vector<tag_t> segments;
    std::set<tag_t> seen;
    const RouteObjectCollectorBuilder* selection = GetSegmentSelection();
    for (tag_t object : selection ? selection->GetObjects() : std::vector<tag_t>{}) {
        const auto* curve = Geom::Find<Geom::Curve>(object);
        // The insertion into the set comes last, so only accepted objects are noted. A repeated
        // pick is dropped and the order of first picks is kept.
        if (Data(object) && curve && curve->Part() == m_part && seen.insert(object).second)
            segments.push_back(object);
    }
    return segments;
}

// Uses the same filter as the commit, so a selection that holds only unsuitable objects counts as
// empty.
int SimplifyPathBuilder::Validate() const {
    return Segments().empty() ? ROUTE_ERR_NO_SEGMENT_TO_SIMPLIFY : 0;
}

int SimplifyPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const std::vector<tag_t> picked = Segments();
    if (picked.empty())
        return ROUTE_ERR_NO_SEGMENT_TO_SIMPLIFY;
    // Holds the segments that may still be joined. It changes with each join, so a joined line
    // counts as picked while the two it replaced do not.
    std::set<tag_t> held(picked.begin(), picked.end());
    // Control points are visited in the order the picked segments reach them; a joined line takes
    // the place of its two segments and may be joined again at its ends.
    std::vector<tag_t> points;
    for (tag_t segment : picked)
        for (tag_t end : Data(segment)->ends)
            points.push_back(end);
    bool changed = false;
    // Goes by index because the loop body appends to the vector, which could invalidate iterators.
    // It ends because each join turns two segments into one.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const tag_t point = points[i];
        // A point is queued once for each segment that reaches it and may have been deleted since,
        // so its existence is checked before its neighbours.
        if (!Geom::Find<ROUTE_control_point>(point) || !OnlyJoins(point))
            continue;
        const std::vector<tag_t> both = host::routing().segmentsAt.at(point);
        // The joined line keeps the direction of the segment that runs into the control point.
        const bool firstRunsIn = Data(both[0])->ends[1] == point;
        // For segments 1 to 2 and 2 to 3 meeting at 2, the first is 1 to 2 whichever way the table
        // lists them, and the joined line runs 1 to 3.
        const tag_t first = firstRunsIn ? both[0] : both[1], second = firstRunsIn ? both[1] : both[0];
        // The straightness test comes last because it reads both segment records unchecked; the
        // tests before it have made sure that they exist.
        if (!held.count(first) || !held.count(second) || !Joinable(first, m_part) ||
            !Joinable(second, m_part) || !RunOnStraight(first, second, point))
            continue;
        // The outer ends have to be read now, while the two segments still have records.
        const tag_t from = OtherEnd(first, point), to = OtherEnd(second, point);
        const tag_t joined = host::CreateLineSegment(m_part, from, to)->Tag();
        held.erase(first);
        held.erase(second);
        held.insert(joined);
        // The segments go before the point they share, and only after the new line has taken hold
        // of the outer ends.
        host::DeleteModelObject(first);
        host::DeleteModelObject(second);
        host::DeleteModelObject(point);
        // Both ends are queued again, since an end that could not be joined before may now
        // continue the new line.
        points.push_back(from);
        points.push_back(to);
        changed = true;
    }
    // Finding nothing to join is no error: the commit returns 0 and leaves the model unmarked.
    if (changed)
        host::Touch();
    return 0;
}

} // namespace Velt::Routing
