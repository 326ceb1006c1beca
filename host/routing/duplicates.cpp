/*
 * Finds control points and segments that coincide within a tolerance, and lists the segments of a
 * part or those recorded for a curve. The query functions check their arguments, gather tags from
 * the part or the caller's array, run them through the grouping code and copy the answer into
 * SM_alloc memory that the caller then owns. Routing data comes from the shared routing() state,
 * which AddCurveSegment alone changes here. Where a scripted status is set, it is returned before
 * any argument is looked at.
 */
#include "routing/Duplicates.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "routing/CurveSegments.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <numeric>

namespace Velt::host {

namespace {

// Single-linkage groups of the items under "near", in the order of their first members.
template <class Near> std::vector<std::vector<tag_t>> Groups(std::vector<tag_t> items, Near near) {
    // A tag passed twice must count once, or it would form a group with itself. Sorting also makes
    // index order tag order, so groups and their members come out in ascending tags.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::vector<std::size_t> root(items.size());
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](std::size_t i) {
        // Each step points an item at its grandparent, which shortens later walks to the root.
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    // Tests every pair, so the cost grows with the square of the item count. The lower root wins a
    // merge, which keeps a group's root at its first member. Nearness chains: with tolerance 1,
    // points at 0, 0.8 and 1.6 on a line form one group although the outer two are 1.6 apart.
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (near(items[i], items[j]))
                root[std::max(find(i), find(j))] = std::min(find(i), find(j));
        }
    }
    // Members are collected at the index of their root; the slots of other items stay empty and
    // are dropped together with the single items.
    std::vector<std::vector<tag_t>> groups(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        groups[find(i)].push_back(items[i]);
    std::erase_if(groups, [](const std::vector<tag_t>& g) { return g.size() < 2; });
    return groups;
}

tag_t PartOrWork(tag_t part) { return part != NULL_TAG ? part : CONTEXT_ask_work_part(); }

// A distance equal to the tolerance counts as near, so tolerance 0 still matches points at the
// same position.
bool Near(const Math::Point3& a, const Math::Point3& b, double tolerance) {
    return Math::Distance(a, b) <= tolerance;
}

// The outer array and the tag array in each list are separate allocations;
// ROUTE_free_array_of_tag_lists releases both levels. No groups give a null pointer.
ROUTE_tag_list_p_t ToLists(const std::vector<std::vector<tag_t>>& groups) {
    if (groups.empty())
        return nullptr;
    auto* lists = static_cast<ROUTE_tag_list_p_t>(SM_alloc(groups.size() * sizeof(ROUTE_tag_list_s)));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        lists[i].count = static_cast<int>(groups[i].size());
        lists[i].tags = HostTagArray(groups[i]);
    }
    return lists;
}

int AnswerGroups(const std::vector<std::vector<tag_t>>& groups, int* groupCount, ROUTE_tag_list_p_t* lists) {
    *groupCount = static_cast<int>(groups.size());
    *lists = ToLists(groups);
    return 0;
}

std::vector<tag_t> TagsOf(int count, const tag_t* tags) {
    return tags && count > 0 ? std::vector<tag_t>(tags, tags + count) : std::vector<tag_t>{};
}

} // namespace

// Tags that are not control points are dropped first, so the comparison can use the result of Find
// without testing it.
std::vector<std::vector<tag_t>> DuplicateControlPointGroups(const std::vector<tag_t>& points,
                                                            double tolerance) {
    std::vector<tag_t> known;
    for (tag_t p : points) {
        if (Geom::Find<ROUTE_control_point>(p))
            known.push_back(p);
    }
    return Groups(known, [tolerance](tag_t a, tag_t b) {
        return Near(Geom::Find<ROUTE_control_point>(a)->GetPosition(),
                    Geom::Find<ROUTE_control_point>(b)->GetPosition(), tolerance);
    });
}

// Compares end positions only: two segments with the same ends count as duplicates whatever their
// curves do in between. Segments that are unknown or lack a control point at either end are left
// out.
std::vector<std::vector<tag_t>> DuplicateSegmentGroups(const std::vector<tag_t>& segments, double tolerance) {
    auto endsOf = [](tag_t segment, Math::Point3 ends[2]) {
        auto found = routing().segments.find(segment);
        if (found == routing().segments.end())
            return false;
        for (int i = 0; i < 2; ++i) {
            const auto* cp = Geom::Find<ROUTE_control_point>(found->second.ends[i]);
            if (!cp)
                return false;
            ends[i] = cp->GetPosition();
        }
        return true;
    };
    std::vector<tag_t> known;
    for (tag_t s : segments) {
        Math::Point3 ends[2];
        if (endsOf(s, ends))
            known.push_back(s);
    }
    // The ends are matched in both orders, since duplicates may run in opposite directions. The
    // results of endsOf can be ignored here because the loop above kept only segments for which it
    // succeeds.
    return Groups(known, [&](tag_t a, tag_t b) {
        Math::Point3 p[2], q[2];
        endsOf(a, p);
        endsOf(b, q);
        return (Near(p[0], q[0], tolerance) && Near(p[1], q[1], tolerance)) ||
               (Near(p[0], q[1], tolerance) && Near(p[1], q[0], tolerance));
    });
}

std::vector<tag_t> PartControlPoints(tag_t part) {
    std::vector<tag_t> points;
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* cp = dynamic_cast<const ROUTE_control_point*>(object);
        if (cp && cp->Part() == part && !OCC_is_occurrence(cp->Tag()))
            points.push_back(cp->Tag());
    }
    return points;
}

std::vector<tag_t> PartSegments(tag_t part) {
    std::vector<tag_t> segments;
    for (const auto& [segment, data] : routing().segments) {
        const auto* curve = Geom::Find<Geom::Entity>(segment);
        if (curve && curve->Part() == part && !OCC_is_occurrence(segment) && !data.Rides())
            segments.push_back(segment);
    }
    // Gives callers ascending tags whatever order the segment table is walked in.
    std::sort(segments.begin(), segments.end());
    return segments;
}

tag_t* HostTagArray(const std::vector<tag_t>& tags) {
    if (tags.empty())
        return nullptr;
    auto* array = static_cast<tag_t*>(SM_alloc(tags.size() * sizeof(tag_t)));
    std::copy(tags.begin(), tags.end(), array);
    return array;
}

void AddCurveSegment(tag_t curve, tag_t segment) {
    auto& index = routing().curveSegments;
    // Must come before index[curve], which creates a missing entry: RememberEntry has to meet the
    // index as it was before the change.
    RememberEntry(index, curve);
    index[curve].push_back(segment);
}

} // namespace Velt::host

using namespace Velt;

int ROUTE_ask_part_duplicate_rcps(tag_t part, double tolerance, int* groupCount, ROUTE_tag_list_p_t* groups) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_part_duplicate_rcps"))
        return *s;
    if (tolerance < 0.0 || !groupCount || !groups)
        return 1;
    const tag_t owner = host::PartOrWork(part);
    return host::AnswerGroups(host::DuplicateControlPointGroups(host::PartControlPoints(owner), tolerance),
                              groupCount, groups);
}

// Answers just the number of groups, so there is nothing for the caller to free. A null array or a
// count of zero or less is treated as no points and gives 0.
int ROUTE__find_duplicate_rcps(int count, const tag_t* points, double tolerance, int* groupCount) {
    if (auto s = host::ScriptedStatus("ROUTE__find_duplicate_rcps"))
        return *s;
    if (tolerance < 0.0 || !groupCount)
        return 1;
    *groupCount =
        static_cast<int>(host::DuplicateControlPointGroups(host::TagsOf(count, points), tolerance).size());
    return 0;
}

int ROUTE_ask_part_segs(tag_t part, int* count, tag_t** segments) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_part_segs"))
        return *s;
    if (!count || !segments)
        return 1;
    const std::vector<tag_t> all = host::PartSegments(host::PartOrWork(part));
    *count = static_cast<int>(all.size());
    *segments = host::HostTagArray(all);
    return 0;
}

int ROUTE_find_duplicate_segs(int count, const tag_t* segments, double tolerance, int* groupCount,
                              ROUTE_tag_list_p_t* groups) {
    if (auto s = host::ScriptedStatus("ROUTE_find_duplicate_segs"))
        return *s;
    if (tolerance < 0.0 || !groupCount || !groups)
        return 1;
    return host::AnswerGroups(host::DuplicateSegmentGroups(host::TagsOf(count, segments), tolerance),
                              groupCount, groups);
}

// The count must be the one returned with the lists, as it decides how many inner arrays are
// freed. They go first because they can be reached only through the outer array.
void ROUTE_free_array_of_tag_lists(int count, ROUTE_tag_list_p_t lists) {
    host::ScriptedRaise("ROUTE_free_array_of_tag_lists");
    if (!lists)
        return;
    for (int i = 0; i < count; ++i)
        SM_free(lists[i].tags);
    SM_free(lists);
}

int ES_ROUTE_ask_curve_segments(tag_t curve, int* count, tag_t** segments) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_curve_segments"))
        return *s;
    if (!Geom::Find<Geom::Curve>(curve))
        return Geom::BadObjectCode;
    std::vector<tag_t> live;
    if (auto found = host::routing().curveSegments.find(curve);
        found != host::routing().curveSegments.end()) {
        // The index can still name segments that have left the segment table, so those are
        // filtered out of the answer.
        for (tag_t segment : found->second) {
            if (host::routing().segments.count(segment))
                live.push_back(segment);
        }
    }
    // Either output may be null when the caller wants just the other. A curve without live
    // segments gives count 0 and a null array.
    if (count)
        *count = static_cast<int>(live.size());
    if (segments)
        *segments = host::HostTagArray(live);
    return 0;
}

// There is no status to return here, so a scripted failure is raised instead.
double EQ_ask_length_tolerance(void) {
    host::ScriptedRaise("EQ_ask_length_tolerance");
    return host::routing().lengthTolerance;
}
