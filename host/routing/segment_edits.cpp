// Model edits of a single segment: its length lock and leaving a shared end.
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>

namespace Velt::host {

namespace {

SegmentData& segmentOrRaise(tag_t segment) {
    auto found = routing().segments.find(segment);
    if (found == routing().segments.end())
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment", segment);
    return found->second;
}

} // namespace

void SetSegmentLengthLocked(tag_t segment, bool locked) {
    SegmentData& data = segmentOrRaise(segment);
    if (data.lengthLocked == locked)
        return;
    RememberEntry(routing().segments, segment);
    data.lengthLocked = locked;
    // An unlocked length no longer follows a lock expression.
    if (!locked)
        data.lengthExpression = NULL_TAG;
    Touch();
}

ROUTE_control_point* DetachSegmentEnd(tag_t segment, int end) {
    SegmentData& data = segmentOrRaise(segment);
    if (end != 0 && end != 1)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Segment %u has no end %d", segment, end);
    const tag_t shared = data.ends[end];
    const auto* old = Geom::Find<ROUTE_control_point>(shared);
    if (!old)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Segment %u has no control point at end %d",
                    segment, end);
    auto& s = routing();
    ROUTE_control_point* own = CreateControlPoint(old->Part(), old->GetPosition());
    RememberEntry(s.segmentsAt, shared);
    std::erase(s.segmentsAt[shared], segment);
    RememberEntry(s.segmentsAt, own->Tag());
    s.segmentsAt[own->Tag()].push_back(segment);
    RememberEntry(s.segments, segment);
    data.ends[end] = own->Tag();
    // A bend at the old control point no longer takes the segment in.
    if (const auto* bend = Geom::Find<Routing::Corner>(data.bendCorner);
        bend && bend->ControlPoint() == shared)
        data.bendCorner = NULL_TAG;
    Touch();
    return own;
}

} // namespace Velt::host
