/*
 * Answers yes-or-no questions about a segment's place in the routing model, reading the shared
 * tables of segments, ports and corners without changing them. A segment belongs to a corner
 * through its own bend or through a corner at one of its ends, and to a part when one component
 * has ports at both ends. A tag that is not a segment answers false.
 */
#include "routing/SegmentRoles.hpp"

#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <vector>

namespace Velt::Routing {

namespace {

using host::routing;

const host::SegmentData* segmentData(tag_t segment) {
    auto found = routing().segments.find(segment);
    return found == routing().segments.end() ? nullptr : &found->second;
}

// The components whose ports are connected to the control point.
std::vector<tag_t> componentsAt(tag_t controlPoint) {
    std::vector<tag_t> components;
    auto at = routing().portsAt.find(controlPoint);
    if (at == routing().portsAt.end())
        return components;
    for (tag_t port : at->second) {
        const auto* p = Geom::Find<ROUTE_port>(port);
        // A port whose owner is not a component is left out. A component with two ports here is
        // listed twice, which does not disturb the membership test of the caller.
        if (p && Geom::Find<Assy::PartOccurrence>(p->GetOwner()))
            components.push_back(p->GetOwner());
    }
    return components;
}

// One component must be connected at both ends: 50 at one end and 50 and 60 at the other gives
// true, while 50 and 60 alone at opposite ends gives false.
bool runsThroughPart(const host::SegmentData& data) {
    const std::vector<tag_t> first = componentsAt(data.ends[0]);
    const std::vector<tag_t> second = componentsAt(data.ends[1]);
    for (tag_t component : first) {
        if (std::find(second.begin(), second.end(), component) != second.end())
            return true;
    }
    return false;
}

} // namespace

bool IsSegmentPartOfCorner(tag_t segment) {
    if (host::ScriptedEmpty("Routing::IsSegmentPartOfCorner"))
        return false;
    const host::SegmentData* data = segmentData(segment);
    if (!data)
        return false;
    // The bend is recorded on the segment itself, so it is asked before the corner table is
    // searched by control point.
    if (data->bendCorner != NULL_TAG)
        return true;
    for (tag_t end : data->ends) {
        if (routing().cornerAt.count(end) > 0)
            return true;
    }
    return false;
}

bool IsSegmentPartOfPart(tag_t segment) {
    if (host::ScriptedEmpty("Routing::IsSegmentPartOfPart"))
        return false;
    const host::SegmentData* data = segmentData(segment);
    return data && runsThroughPart(*data);
}

} // namespace Velt::Routing

extern "C" bool ES_ROUTE_is_segment_interior(tag_t segment) {
    if (Velt::host::ScriptedEmpty("ES_ROUTE_is_segment_interior"))
        return false;
    // An occurrence is first traced to its prototype, since the segment table is asked by that
    // tag. The length-lock question below looks up the tag exactly as given.
    const Velt::host::SegmentData* data = Velt::Routing::segmentData(Velt::host::PrototypeOf(segment));
    return data && (data->builtInPath || Velt::Routing::runsThroughPart(*data));
}

extern "C" bool ROUTE_qtr3_is_length_locked(tag_t segment) {
    if (Velt::host::ScriptedEmpty("ROUTE_qtr3_is_length_locked"))
        return false;
    auto found = Velt::host::routing().segments.find(segment);
    return found != Velt::host::routing().segments.end() && found->second.lengthLocked;
}
