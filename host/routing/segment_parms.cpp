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

const SegmentParms* GetSegmentParms(tag_t segment) {
    if (host::ScriptedEmpty("Routing::GetSegmentParms"))
        return nullptr;
    if (host::routing().segments.count(segment) == 0)
        return nullptr;
    // A segment's parameters hold only its tag: those of a deleted segment answer no ends.
    static std::unordered_map<tag_t, SegmentParms> parms;
    return &parms.try_emplace(segment, segment).first->second;
}

} // namespace Velt::Routing
