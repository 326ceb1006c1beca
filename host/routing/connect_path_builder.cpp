#include "part/Assembly.hpp"
#include "routing/ConnectPathBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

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

namespace {

// The merges a commit makes, planned on the model as it stands. A point merged is never listed
// again: later pairs name the point it went into, so every merge is between two live points and
// the writes cannot be refused part-way.
struct MergePlan {
    std::vector<std::pair<tag_t, tag_t>> merges; // (kept, merged)
    std::vector<tag_t> deletedSegments;
    std::map<tag_t, tag_t> mergedInto;

    tag_t Resolve(tag_t point) const {
        for (auto found = mergedInto.find(point); found != mergedInto.end(); found = mergedInto.find(point))
            point = found->second;
        return point;
    }
    Math::Point3 Position(tag_t point) const {
        return Geom::Find<ROUTE_control_point>(Resolve(point))->GetPosition();
    }
    void Merge(tag_t keep, tag_t merged) {
        keep = Resolve(keep);
        merged = Resolve(merged);
        if (keep == merged)
            return;
        merges.emplace_back(keep, merged);
        mergedInto[merged] = keep;
    }
};

} // namespace

int ConnectPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (!(m_tolerance > 0.0))
        return 1;
    MergePlan plan;
    for (const auto& group : host::DuplicateControlPointGroups(GetControlPoints(), m_tolerance)) {
        for (std::size_t i = 1; i < group.size(); ++i)
            plan.Merge(group.front(), group[i]);
    }
    const tag_t part = m_part != NULL_TAG ? m_part : CONTEXT_ask_work_part();
    const auto& segments = host::routing().segments;
    for (const auto& group : host::DuplicateSegmentGroups(host::PartSegments(part), m_tolerance)) {
        const host::SegmentData& kept = segments.at(group.front());
        for (std::size_t i = 1; i < group.size(); ++i) {
            const host::SegmentData& data = segments.at(group[i]);
            auto apart = [&](int keptEnd, int end) {
                return Math::Distance(plan.Position(kept.ends[keptEnd]), plan.Position(data.ends[end]));
            };
            // Each end joins the kept end it lies nearer, whichever way round the duplicate runs.
            const bool sameWay = apart(0, 0) + apart(1, 1) <= apart(0, 1) + apart(1, 0);
            plan.Merge(kept.ends[0], data.ends[sameWay ? 0 : 1]);
            plan.Merge(kept.ends[1], data.ends[sameWay ? 1 : 0]);
            plan.deletedSegments.push_back(group[i]);
        }
    }
    for (const auto& [keep, merged] : plan.merges)
        host::MergeControlPoints(keep, merged);
    // A duplicate may have gone already, shrunk to nothing by a merge.
    for (tag_t segment : plan.deletedSegments) {
        if (segments.count(segment))
            host::DeleteModelObject(segment);
    }
    return 0;
}

} // namespace Velt
