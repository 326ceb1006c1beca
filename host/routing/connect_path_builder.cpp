#include "part/Assembly.hpp"
#include "routing/ConnectPathBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <cstring>

namespace Velt {

ConnectPathBuilder::ConnectPathBuilder(tag_t part)
    : m_part(part), m_tolerance(host::routing().lengthTolerance) {}

std::vector<tag_t> ConnectPathBuilder::GetControlPoints() const {
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_bound));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

void ConnectPathBuilder::BindSelection(UICOMP_selection* block) { m_bound = block ? block->Tag() : NULL_TAG; }

bool ConnectPathBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name || std::strcmp(name, "tolerance") != 0)
        return false;
    if (value)
        *value = m_tolerance;
    return true;
}

bool ConnectPathBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (!name || std::strcmp(name, "tolerance") != 0 || !std::holds_alternative<double>(value))
        return false;
    m_tolerance = std::get<double>(value);
    return true;
}

int ConnectPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (!(m_tolerance > 0.0))
        return 1;
    for (const auto& group : host::DuplicateControlPointGroups(GetControlPoints(), m_tolerance)) {
        for (std::size_t i = 1; i < group.size(); ++i)
            host::MergeControlPoints(group.front(), group[i]);
    }
    const tag_t part = m_part != NULL_TAG ? m_part : CONTEXT_ask_work_part();
    for (const auto& group : host::DuplicateSegmentGroups(host::PartSegments(part), m_tolerance)) {
        const tag_t kept = group.front();
        for (std::size_t i = 1; i < group.size(); ++i) {
            const auto& segments = host::routing().segments;
            if (!segments.count(kept) || !segments.count(group[i]))
                continue;
            const host::SegmentData keptData = segments.at(kept);
            const host::SegmentData data = segments.at(group[i]);
            const auto* start = Geom::Find<ROUTE_control_point>(keptData.ends[0]);
            const auto* end = Geom::Find<ROUTE_control_point>(data.ends[0]);
            // Either way round: the end nearer the kept start joins it.
            const bool sameWay = Math::Distance(start->GetPosition(), end->GetPosition()) <= m_tolerance;
            host::MergeControlPoints(keptData.ends[0], data.ends[sameWay ? 0 : 1]);
            host::MergeControlPoints(keptData.ends[1], data.ends[sameWay ? 1 : 0]);
            if (segments.count(group[i]))
                host::DeleteModelObject(group[i]);
        }
    }
    return 0;
}

} // namespace Velt
