#include "routing/Overstock.hpp"

#include "base/ScriptedFailures.hpp"
#include "routing/RoutingState.hpp"

#include <unordered_map>

namespace Velt::Routing {

tag_t SegmentParms::GetEndRCP(int end) const {
    const auto& segments = host::routing().segments;
    const auto found = segments.find(m_segment);
    if (found == segments.end() || end < 0 || end > 1)
        return NULL_TAG;
    return found->second.ends[end];
}

namespace {
const SegmentParms* parmsOf(tag_t segment) {
    if (host::routing().segments.count(segment) == 0)
        return nullptr;
    // A segment's parameters hold only its tag: those of a deleted segment answer no ends.
    static std::unordered_map<tag_t, SegmentParms> parms;
    return &parms.try_emplace(segment, segment).first->second;
}

// A segment occurrence has the parameters of the segment it shows.
const Geom::SmartObjectParms* modelledParms(tag_t object) { return parmsOf(host::PrototypeOf(object)); }
const bool g_parmsResolverInstalled = (Geom::SetModelledParmsResolver(&modelledParms), true);
} // namespace

const SegmentParms* GetSegmentParms(tag_t segment) {
    if (host::ScriptedEmpty("Routing::GetSegmentParms"))
        return nullptr;
    return parmsOf(segment);
}

} // namespace Velt::Routing
