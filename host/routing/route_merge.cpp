/*
 * Folds one control point into another: a segment joining the two is deleted, the merged point is
 * moved onto the kept one, its segments and ports are handed over, and it is then deleted.
 */
#include "routing/RoutingState.hpp"

#include <algorithm>

namespace Velt::host {

namespace {
ROUTE_control_point& ControlPointOf(tag_t tag) {
    auto* cp = Geom::Find<ROUTE_control_point>(tag);
    if (!cp)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a route control point", tag);
    return *cp;
}

// Returns a copy, because the loops below delete segments and edit the index they walk.
template <class Index> std::vector<tag_t> ListAt(const Index& index, tag_t key) {
    auto found = index.find(key);
    return found == index.end() ? std::vector<tag_t>{} : found->second;
}
} // namespace

void MergeControlPoints(tag_t keep, tag_t merged) {
    const ROUTE_control_point& kept = ControlPointOf(keep);
    // Called for its check alone, before anything changes.
    ControlPointOf(merged);
    if (keep == merged)
        return;
    RoutingState& s = routing();
    // A segment from one to the other would shrink to nothing.
    for (tag_t segment : ListAt(s.segmentsAt, merged)) {
        const SegmentData& data = s.segments.at(segment);
        if ((data.ends[0] == keep && data.ends[1] == merged) ||
            (data.ends[0] == merged && data.ends[1] == keep))
            DeleteModelObject(segment);
    }
    // Done while the segments and ports still belong to the merged point, so that they follow it.
    MoveControlPoint(merged, kept.GetPosition());
    for (tag_t segment : ListAt(s.segmentsAt, merged)) {
        RememberEntry(s.segments, segment);
        for (tag_t& end : s.segments.at(segment).ends) {
            if (end == merged)
                end = keep;
        }
        RememberEntry(s.segmentsAt, keep);
        s.segmentsAt[keep].push_back(segment);
    }
    RememberEntry(s.segmentsAt, merged);
    s.segmentsAt.erase(merged);
    for (tag_t port : ListAt(s.portsAt, merged)) {
        if (auto* p = Geom::Find<ROUTE_port>(port)) {
            RememberMember(*p, RoutingAccess::ControlPoint(*p));
            RoutingAccess::SetControlPoint(*p, keep);
        }
        RememberEntry(s.portsAt, keep);
        s.portsAt[keep].push_back(port);
    }
    RememberEntry(s.portsAt, merged);
    s.portsAt.erase(merged);
    // Comes last: with its index entries gone, deleting the point no longer takes the segments
    // with it.
    DeleteModelObject(merged);
}

} // namespace Velt::host
