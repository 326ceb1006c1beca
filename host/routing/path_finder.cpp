/*
 * Joins segments into paths and cuts them where their direction breaks, so that the pieces run
 * smoothly from source to target control point. The tangents on both sides of a joint decide where
 * to cut, read in the direction of travel and not in that of the curve. PathFinder keeps the paths
 * of its last build and answers by index from them. The stock transition state is shared, and a
 * build leaves the tile it was asked for there.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/PathFinder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockTransitionState.hpp"

namespace Velt::host {
StockTransitionState& stockTransitions() {
    static StockTransitionState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

namespace {

// Tangents closer than this (the sine of their angle) go on as one: the joint is C1.
constexpr double kTangentTolerance = 1e-6;

tag_t Prototype(tag_t object) {
    const tag_t prototype = Geom::PrototypeOf(object);
    return prototype != NULL_TAG ? prototype : object;
}

// The segment must be registered under its prototype and must not ride on another object, as
// Rides() tells.
bool IsPlainSegment(tag_t object) {
    const auto found = host::routing().segments.find(Prototype(object));
    return found != host::routing().segments.end() && !found->second.Rides();
}

// The unit direction the path goes along the segment at its index, at the segment's start along
// the path (leaving) or at its end (arriving).
Math::Vector3 Travel(const PathDef& path, int index, bool leaving) {
    const auto* curve = Geom::Find<Geom::Curve>(Prototype(path.GetSegment(index)));
    if (!curve)
        return {};
    const bool reversed = path.IsSegmentReversed(index);
    // Travel begins at the curve's start unless the segment is reversed. Leaving a reversed
    // segment therefore reads the tangent at the curve's end, and the negation below turns it to
    // the direction of travel.
    const bool atCurveStart = leaving != reversed;
    const Math::Vector3 tangent =
        Math::Unit(curve->DerivativeAt(atCurveStart ? curve->Start() : curve->End()));
    return reversed ? -tangent : tangent;
}

bool GoesOn(const PathDef& path, int index) {
    const Math::Vector3 in = Travel(path, index, false);
    const Math::Vector3 out = Travel(path, index + 1, true);
    // The sine alone would also accept a path that doubles back, so the dot product must be
    // positive. A segment without a curve gives a zero vector and counts as a break.
    return Math::Dot(in, out) > 0.0 && Math::Norm(Math::Cross(in, out)) <= kTangentTolerance;
}

// The path from its segment first up to (not including) last.
PathDef Part(const PathDef& path, int first, int last) {
    std::vector<tag_t> segments;
    std::vector<bool> reversed;
    for (int i = first; i < last; ++i) {
        segments.push_back(path.GetSegment(i));
        reversed.push_back(path.IsSegmentReversed(i));
    }
    const auto end = [&](int index, bool atStart) {
        const tag_t segment = path.GetSegment(index);
        // For a reversed segment the ends swap: its start along the path is end 1 and its finish
        // is end 0.
        return host::SegmentEnd(segment, (atStart != path.IsSegmentReversed(index)) ? 0 : 1);
    };
    return PathDef(std::move(segments), std::move(reversed), end(first, true), end(last - 1, false));
}

} // namespace

std::vector<PathDef> FindContinuousPaths(const std::vector<tag_t>& segments) {
    // A single segment that is not plain makes the whole request come back empty.
    for (tag_t segment : segments)
        if (!IsPlainSegment(segment))
            return {};
    std::vector<PathDef> found;
    for (const PathDef& formed : FormPaths(segments)) {
        // A path that closes on itself has no separate source and target and is left out.
        if (formed.GetSourceRcp() == formed.GetTargetRcp())
            continue;
        int first = 0;
        // Each break closes the piece before it. With four segments and a corner between the
        // second and third, i = 1 stores the range 0 to 2, and the remainder from 2 to 4 is added
        // after the loop.
        for (int i = 0; i + 1 < formed.Size(); ++i) {
            if (!GoesOn(formed, i)) {
                found.push_back(Part(formed, first, i + 1));
                first = i + 1;
            }
        }
        // Without a break the path is taken over as it was formed.
        found.push_back(first == 0 ? formed : Part(formed, first, formed.Size()));
    }
    return found;
}

// The path must have at least one segment, since neither index is checked here.
Math::Vector3 PathDirection(const PathDef& path, bool atSource) {
    return atSource ? Travel(path, 0, true) : Travel(path, path.Size() - 1, false);
}

int PathFinder::BuildPaths(const std::vector<tag_t>& segments, const char* tile) {
    // The old paths go and the tile is noted before the scripted status can return, so a failed
    // build leaves no earlier result behind. On success the return value is the number of paths.
    m_paths.clear();
    m_tile = tile ? tile : "";
    host::stockTransitions().soughtTile = m_tile;
    if (auto s = host::ScriptedStatus("Routing::PathFinder::BuildPaths"))
        return *s;
    m_paths = FindContinuousPaths(segments);
    return GetNumPaths();
}

bool PathFinder::BuildSinglePath(const std::vector<tag_t>& segments, PathDef& path) {
    host::ScriptedRaise("Routing::PathFinder::BuildSinglePath");
    path = PathDef();
    for (tag_t segment : segments)
        if (!IsPlainSegment(segment))
            return false;
    std::vector<PathDef> formed = FormPaths(segments);
    // The segments must form exactly one path that uses them all. Otherwise the path stays empty,
    // as it was reset above.
    if (formed.size() != 1 || formed.front().Size() != static_cast<int>(segments.size()))
        return false;
    path = std::move(formed.front());
    return true;
}

// The pointer leads into the stored paths and becomes invalid with the next BuildPaths. An index
// out of range gives null, which the two functions below turn into a null tag.
const PathDef* PathFinder::GetPath(int index) const {
    return index >= 0 && index < GetNumPaths() ? &m_paths[index] : nullptr;
}

tag_t PathFinder::GetSourceRcp(int path) const {
    if (host::ScriptedEmpty("Routing::PathFinder::GetSourceRcp"))
        return NULL_TAG;
    const PathDef* found = GetPath(path);
    return found ? found->GetSourceRcp() : NULL_TAG;
}

tag_t PathFinder::GetTargetRcp(int path) const {
    if (host::ScriptedEmpty("Routing::PathFinder::GetTargetRcp"))
        return NULL_TAG;
    const PathDef* found = GetPath(path);
    return found ? found->GetTargetRcp() : NULL_TAG;
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

int ES_ROUTE_ask_rcp_segments(tag_t controlPoint, int* count, tag_t** segments) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_segments"))
        return *s;
    if (!Geom::Find<ROUTE_control_point>(controlPoint))
        return Geom::BadObjectCode;
    const auto found = host::routing().segmentsAt.find(controlPoint);
    return host::answerArray(found == host::routing().segmentsAt.end() ? std::vector<tag_t>{} : found->second,
                             count, segments);
}

bool ROUTE_is_segment_really_interior(tag_t segment) {
    if (host::ScriptedEmpty("ROUTE_is_segment_really_interior"))
        return false;
    const auto found = host::routing().segments.find(Routing::Prototype(segment));
    return found != host::routing().segments.end() && found->second.builtInPath;
}

int ROUTE_stock_ask_stock_ports(tag_t stock, tag_t ports[2]) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_ask_stock_ports"))
        return *s;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid)
        return Geom::BadObjectCode;
    const std::vector<tag_t>& own = laid->GetPorts();
    // Both places are filled whatever the stock has, with null for a missing port. Ports after the
    // second are not reported.
    ports[0] = own.size() > 0 ? own[0] : NULL_TAG;
    ports[1] = own.size() > 1 ? own[1] : NULL_TAG;
    return 0;
}

int ES_ROUTE_ask_rcp_on_port(tag_t port, tag_t* controlPoint) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_on_port"))
        return *s;
    const auto* found = Geom::Find<ROUTE_port>(port);
    if (!found)
        return Geom::BadObjectCode;
    *controlPoint = found->GetControlPoint() != NULL_TAG
                        ? found->GetControlPoint()
                        : host::FindControlPointAt(found->Part(), found->GetPosition());
    return 0;
}

const char* ROUTE_ask_current_tile(void) {
    if (host::ScriptedEmpty("ROUTE_ask_current_tile"))
        return nullptr;
    // The text belongs to the shared state, so the pointer holds just until that string changes.
    // It is the tile member, not the soughtTile that BuildPaths writes.
    return host::stockTransitions().tile.c_str();
}

} // extern "C"
