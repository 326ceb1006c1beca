// Duplicates among given lists of objects (what a transform or its copies made coincide) and
// their resolution.
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/TagSet.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "routing/Duplicates.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <set>

namespace Velt::host {

namespace {

// A null array or a count of zero or less reads as an empty list, so callers can loop without
// checks of their own.
std::vector<tag_t> Members(const ROUTE_tag_list_s& list) {
    return list.tags && list.count > 0 ? std::vector<tag_t>(list.tags, list.tags + list.count)
                                       : std::vector<tag_t>{};
}

bool IsControlPoint(tag_t tag) { return Geom::Find<ROUTE_control_point>(tag) != nullptr; }
bool IsSegment(tag_t tag) { return routing().segments.count(tag) > 0; }

// The groups of coinciding objects of the part, control points and segments.
struct PartGroups {
    std::vector<std::vector<tag_t>> controlPoints, segments;

    // Both groupings are worked out once, here; later changes to the part do not show in them.
    PartGroups(tag_t part, double tolerance)
        : controlPoints(DuplicateControlPointGroups(PartControlPoints(part), tolerance)),
          segments(DuplicateSegmentGroups(PartSegments(part), tolerance)) {}

    // Null means the object coincides with nothing. The pointer leads into this PartGroups and is
    // valid only as long as that lives.
    const std::vector<tag_t>* GroupOf(tag_t object) const {
        for (const auto* groups : {&controlPoints, &segments}) {
            for (const auto& group : *groups) {
                if (std::find(group.begin(), group.end(), object) != group.end())
                    return &group;
            }
        }
        return nullptr;
    }
};

// No groups give null, not an empty array. Otherwise the array comes from SM_alloc and each list
// gets its own tag array.
ROUTE_tag_list_p_t Lists(const std::vector<std::vector<tag_t>>& groups) {
    if (groups.empty())
        return nullptr;
    auto* lists = static_cast<ROUTE_tag_list_p_t>(SM_alloc(groups.size() * sizeof(ROUTE_tag_list_s)));
    for (std::size_t i = 0; i < groups.size(); ++i)
        lists[i] = ROUTE_tag_list_s{static_cast<int>(groups[i].size()), HostTagArray(groups[i])};
    return lists;
}

// The first member that has an owning part decides for all the lists; the work part is the
// fallback when none has one.
tag_t PartOf(int count, const ROUTE_tag_list_s* lists) {
    for (int i = 0; i < count; ++i) {
        for (tag_t member : Members(lists[i])) {
            if (const tag_t part = OwningPart(member))
                return part;
        }
    }
    return CONTEXT_ask_work_part();
}

} // namespace

} // namespace Velt::host

using namespace Velt;

extern "C" {

int ROUTE_alloc_array_of_tag_lists(int count, ROUTE_tag_list_p_t* lists) {
    if (auto s = host::ScriptedStatus("ROUTE_alloc_array_of_tag_lists"))
        return *s;
    if (!lists || count < 0)
        return 1;
    *lists = nullptr;
    // A count of 0 is valid and leaves the output null.
    if (count > 0) {
        *lists = static_cast<ROUTE_tag_list_p_t>(
            SM_alloc(sizeof(ROUTE_tag_list_s) * static_cast<std::size_t>(count)));
        // The fresh memory is filled with empty lists, so an entry can be read before
        // ROUTE_alloc_tag_list has given it tags.
        std::fill(*lists, *lists + count, ROUTE_tag_list_s{});
    }
    return 0;
}

int ROUTE_alloc_tag_list(int count, ROUTE_tag_list_p_t list) {
    if (auto s = host::ScriptedStatus("ROUTE_alloc_tag_list"))
        return *s;
    if (!list || count < 0)
        return 1;
    list->count = count;
    list->tags = nullptr;
    if (count > 0) {
        list->tags = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * static_cast<std::size_t>(count)));
        std::fill(list->tags, list->tags + count, NULL_TAG);
    }
    return 0;
}

// Returns how many sets hold at least one listed object, control-point and segment sets together.
// 0 stands for no duplicates and also for arguments it cannot work with.
int ROUTE_find_part_duplicate_sets(tag_t part, int count, const ROUTE_tag_list_s* lists, double tolerance,
                                   ROUTE_tag_list_p_t* duplicates, int* controlPointSetCount,
                                   ROUTE_tag_list_p_t* controlPointSets, int* segmentSetCount,
                                   ROUTE_tag_list_p_t* segmentSets) {
    if (host::ScriptedEmpty("ROUTE_find_part_duplicate_sets"))
        return 0;
    // Cleared before the arguments are checked, so the early returns below leave null and 0 in
    // whichever outputs were given.
    for (ROUTE_tag_list_p_t* out : {duplicates, controlPointSets, segmentSets}) {
        if (out)
            *out = nullptr;
    }
    for (int* out : {controlPointSetCount, segmentSetCount}) {
        if (out)
            *out = 0;
    }
    if (!duplicates || !controlPointSetCount || !controlPointSets || !segmentSetCount || !segmentSets ||
        count <= 0 || !lists || tolerance < 0.0)
        return 0;
    const tag_t owner = part != NULL_TAG ? part : CONTEXT_ask_work_part();
    const host::PartGroups groups(owner, tolerance);
    std::set<tag_t> listed;
    for (int i = 0; i < count; ++i) {
        for (tag_t member : host::Members(lists[i]))
            listed.insert(member);
    }
    // One listed member is enough for a group to count, and the group is then returned whole, with
    // its unlisted members.
    const auto holdsListed = [&](const std::vector<tag_t>& group) {
        return std::any_of(group.begin(), group.end(), [&](tag_t t) { return listed.count(t) > 0; });
    };
    std::vector<std::vector<tag_t>> pointSets, segmentGroups;
    std::copy_if(groups.controlPoints.begin(), groups.controlPoints.end(), std::back_inserter(pointSets),
                 holdsListed);
    std::copy_if(groups.segments.begin(), groups.segments.end(), std::back_inserter(segmentGroups),
                 holdsListed);
    const int found = static_cast<int>(pointSets.size() + segmentGroups.size());
    if (found == 0)
        return 0;
    std::vector<std::vector<tag_t>> perList(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::vector<tag_t> members = host::Members(lists[i]);
        for (tag_t member : members) {
            const std::vector<tag_t>* group = groups.GroupOf(member);
            // A member is reported only if its group reaches beyond its own list. With lists {A,
            // B} and {C}, group {A, C} reports A for the first and C for the second. Group {A, B}
            // reports neither, yet still counts as a set.
            if (group && std::any_of(group->begin(), group->end(), [&](tag_t other) {
                    return std::find(members.begin(), members.end(), other) == members.end();
                }))
                perList[static_cast<std::size_t>(i)].push_back(member);
        }
    }
    *duplicates = static_cast<ROUTE_tag_list_p_t>(SM_alloc(sizeof(ROUTE_tag_list_s) * perList.size()));
    // Each input list gets an entry at its own index, even an empty one, because
    // UI_ROUTE_resolve_duplicates reads this array with the same count as the lists.
    for (std::size_t i = 0; i < perList.size(); ++i)
        (*duplicates)[i] =
            ROUTE_tag_list_s{static_cast<int>(perList[i].size()), host::HostTagArray(perList[i])};
    *controlPointSetCount = static_cast<int>(pointSets.size());
    *controlPointSets = host::Lists(pointSets);
    *segmentSetCount = static_cast<int>(segmentGroups.size());
    *segmentSets = host::Lists(segmentGroups);
    return found;
}

// Picks which duplicates are to go and adds them to deleteSet; it deletes nothing itself. The
// lists serve only to find the part, while the candidates come from duplicates.
int UI_ROUTE_resolve_duplicates(int count, const ROUTE_tag_list_s* lists, const ROUTE_tag_list_s* duplicates,
                                tag_t deleteSet) {
    if (auto s = host::ScriptedStatus("UI_ROUTE_resolve_duplicates"))
        return *s;
    if (count > 0 && (!lists || !duplicates))
        return 1;
    auto* set = dynamic_cast<OM::Set*>(OM::ObjectOfTag(deleteSet));
    // Tested before the count, so a bad set is reported even when there are no lists.
    if (!set)
        return Geom::BadObjectCode;
    if (count <= 0)
        return 0;
    // Coincidence is judged anew with the routing state's length tolerance, which need not be the
    // one the duplicates were found with.
    const host::PartGroups groups(host::PartOf(count, lists), host::routing().lengthTolerance);
    // True when the object has to stay: it has no group, or all the others of its group are
    // already in the set, so deleting it too would leave nothing in that place.
    const auto othersGo = [&](tag_t object) {
        const std::vector<tag_t>* group = groups.GroupOf(object);
        return !group || std::all_of(group->begin(), group->end(),
                                     [&](tag_t other) { return other == object || set->Contains(other); });
    };
    std::vector<tag_t> points;
    for (int i = 0; i < count; ++i) {
        for (tag_t d : host::Members(duplicates[i])) {
            // The set grows as the loop runs, so order decides which one stays. If S1 and S2
            // coincide and both are listed, S1 goes in because S2 is still outside; for S2 the
            // only other is S1, already in, so S2 stays.
            if (host::IsSegment(d) && !othersGo(d))
                set->Insert(d);
            else if (host::IsControlPoint(d))
                points.push_back(d);
        }
    }
    // A control point is left for the merge unless nothing would hold on to it any more.
    for (tag_t point : points) {
        // Points wait for this second pass because the test needs the decision on every listed
        // segment. A point without an entry here has no segments to hold it.
        const auto at = host::routing().segmentsAt.find(point);
        const bool segmentsGo =
            at == host::routing().segmentsAt.end() ||
            std::all_of(at->second.begin(), at->second.end(), [&](tag_t s) { return set->Contains(s); });
        // Say S1 ends at P1, S2 at the coinciding P2, and only S1 is in the set. P1 then goes in
        // as long as P2 is outside, while P2 is kept by S2.
        if (segmentsGo && !othersGo(point))
            set->Insert(point);
    }
    return 0;
}
}
